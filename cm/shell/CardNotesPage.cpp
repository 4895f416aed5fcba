// The card's "Notes" page: the notes memo, which notes it shows, and the
// stamp written when it is entered.

#include "zarn/cm/ContactEdt.h"

#include "CardPageParts.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBlock>
#include <QVBoxLayout>

namespace zarn::cm {

using namespace cardparts;

// The short date, two blanks, the time on the 24-hour clock and the user in upper case, ending for
// example in "14:07:09 - ADMIN".
QString CardNotesStamp(const QDateTime &moment, const QString &userName)
{
    return moment.date().toString(db::shortDateFormat()) + QStringLiteral("  ") +
           moment.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + userName.toUpper();
}

// Puts the stamp into notes itself and returns the position for the caret, where the new note is
// to be typed.
int StampNotes(QString &notes, const QString &stamp, bool reverse)
{
    if (reverse) {
        notes = stamp + QStringLiteral("\n\n\n") + notes;
        // One past the stamp is the start of the first empty line below it. A stamp of 20
        // characters gives 21, and a second empty line parts the new note from the old ones.
        return int(stamp.size()) + 1;
    }
    // The stamp starts on a line of its own, but empty notes get no blank line above it. "Called"
    // and a stamp of 20 characters make 6 + 1 + 20, so the caret goes to 27, the end.
    if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
        notes += QLatin1Char('\n');
    notes += stamp;
    return int(notes.size());
}

void TfrmContactEdt::buildNotesPage(QWidget *page)
{
    auto *l = static_cast<QVBoxLayout *>(page->layout());
    auto *top = new QHBoxLayout;
    whichNotes_ = new QComboBox(page);
    whichNotes_->setObjectName(QStringLiteral("cbWhichNotes"));
    whichNotes_->addItems({IsCustomer() ? QStringLiteral("Customer's Notes") : QStringLiteral("Prospect's Notes"),
                           QStringLiteral("Appro Docket Notes")});
    top->addWidget(ui::buddyLabel(QStringLiteral("Which Notes"), whichNotes_, page));
    top->addWidget(whichNotes_);
    top->addStretch();
    l->addLayout(top);
    notes_ = new ui::DBMemo(names_.get(), QStringLiteral("NOTES"), QStringLiteral("Notes"), page);
    notes_->setObjectName(QStringLiteral("dbmNotes"));
    // Lets the card see the memo's events before the memo does.
    notes_->installEventFilter(this);
    l->addWidget(notes_, 1);
    connect(whichNotes_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The same memo is bound to another field of the same record. Index 0 is NOTES here and in
        // EnterNotes(), so the two must change together.
        ui::runGuarded([&] { notes_->bind(names_.get(), i == 0 ? QStringLiteral("NOTES") : QStringLiteral("APPRONOTES")); });
    });
}

// Stamps the chosen notes and puts the caret by the stamp. The record is left in edit state and
// not posted here.
void TfrmContactEdt::EnterNotes()
{
    const QString id = CurrentID();
    if (id.isEmpty())
        return;
    // The names table must stand on the row chosen in the list, or the stamp would go to somebody
    // else. It is moved only while browsing, and if the row cannot be found nothing is written.
    if (names_->state() == db::DataSetState::Browse && names_->fieldByName(QStringLiteral("ID")).asString() != id &&
        !locateNames(id))
        return;
    const QString field = whichNotes_->currentIndex() == 0 ? QStringLiteral("NOTES") : QStringLiteral("APPRONOTES");
    if (names_->state() == db::DataSetState::Browse)
        names_->edit();
    const bool reverse = dmSys()->Sys()[QStringLiteral("ReverseNotes")].asBoolean();
    QString text = (*names_)[field].asString();
    const int caret = StampNotes(text, CardNotesStamp(QDateTime::currentDateTime(), CurrentModuleUser().userName), reverse);
    (*names_)[field].setAsString(text);
    // The memo may already show the new text through its field; it is set by hand only if it does
    // not.
    if (notes_->toPlainText() != text)
        notes_->setPlainText(text);
    QTextCursor cursor = notes_->textCursor();
    // The memo's text can be shorter than the field's, for instance if line ends are stored as two
    // characters, and Qt refuses a position past the end.
    cursor.setPosition(qMin(caret, int(notes_->toPlainText().size())));
    notes_->setTextCursor(cursor);
}

} // namespace zarn::cm
