/*
 * Runs the common course of a purge: ask for a cut-off date, find what falls under it, offer a
 * report, ask for confirmation and then purge. The dialog's names, warning height and button
 * layout come from the Look passed in, while Candidates, Report and Purge do the ledger's own
 * work. bbnOKClick drives them in that order and hands the same list of references to both report
 * and purge.
 */
#include "zarn/ledgers/PurgeDialog.h"

#include "MemoText.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarn::ledgers {

namespace {
constexpr int kNothingToPurge = 5175, kPurgeNow = 5176, kPurging = 5177, kSearching = 5000;
using memotext::button;
} // namespace

TPurgeDialog::TPurgeDialog(const Look &look, QWidget *parent) : QDialog(parent)
{
    setObjectName(look.objectName);
    setWindowTitle(look.title);
    warning = new QTextEdit;
    warning->setObjectName(look.warningName);
    warning->setReadOnly(true);
    // A screen reader names the warning by its heading.
    warning->setAccessibleName(LoadZarnResString(5171));
    // The message texts are escaped so that characters such as < or & show as text. All five
    // places are filled by one arg call, so a percent sign with a digit inside a message is not
    // taken for a place. The fifth, the optional gap, stands right after the heading.
    warning->setHtml(QStringLiteral("<p style=\"color:red; font-family:Arial; font-size:14pt; font-weight:bold\">%1</p>%5"
                                    "<p style=\"font-family:Arial; font-size:8pt\">%2</p>"
                                    "<p style=\"font-family:Arial; font-size:8pt\"><b>%3</b> %4</p>")
                         .arg(LoadZarnResString(5171).toHtmlEscaped(), LoadZarnResString(5172).toHtmlEscaped(),
                              LoadZarnResString(5173).toHtmlEscaped(), LoadZarnResString(5174).toHtmlEscaped(),
                              look.gapAfterHeading ? QStringLiteral("<p></p>") : QString()));
    warning->setMaximumHeight(look.warningHeight);
    auto *cut = new QGroupBox(QStringLiteral("Cut Off Date"));
    auto *cutRow = new QHBoxLayout(cut);
    // Proposes 1 January of the current year: on any day of 2024 the field opens with 1 January
    // 2024, in the short date format that bbnOKClick parses.
    edDate = new QLineEdit(QDate(QDate::currentDate().year(), 1, 1).toString(db::shortDateFormat()));
    edDate->setObjectName(QStringLiteral("edDate"));
    auto *label = new QLabel(QStringLiteral("Date :"));
    label->setBuddy(edDate);
    cutRow->addWidget(label);
    cutRow->addWidget(edDate);
    auto *options = new QGroupBox(QStringLiteral("Options"));
    auto *optionRows = new QVBoxLayout(options);
    ckbShowReport = new QCheckBox(QStringLiteral("Show Report of Invoices"));
    ckbShowReport->setObjectName(QStringLiteral("ckbShowReport"));
    ckbShowReport->setChecked(true);
    optionRows->addWidget(ckbShowReport);
    bbnPick = button("bbnPick", 2002);
    bbnOK = button("bbnOK", 2000);
    bbnCancel = button("bbnCancel", 2001);
    bbnHelp = button("bbnHelp", 2003);
    bbnPick->setEnabled(false);
    bbnHelp->setEnabled(false);
    auto *body = new QVBoxLayout;
    body->addWidget(warning);
    body->addWidget(cut);
    body->addWidget(options);
    // The side column puts OK first and Pick third, while the bottom row starts with Pick. The
    // order of adding also sets the order on screen.
    if (look.buttonsAtSide) {
        auto *side = new QVBoxLayout;
        for (QPushButton *b : {bbnOK, bbnCancel, bbnPick, bbnHelp})
            side->addWidget(b);
        side->addStretch(1);
        auto *outer = new QHBoxLayout(this);
        outer->addLayout(body, 1);
        outer->addLayout(side);
    } else {
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {bbnPick, bbnOK, bbnCancel, bbnHelp})
            buttons->addWidget(b);
        auto *outer = new QVBoxLayout(this);
        outer->addLayout(body);
        outer->addLayout(buttons);
    }

    // Only blank text turns OK off. Whether the text is a date is checked on the click, so
    // half-typed dates do not make the button flicker.
    connect(edDate, &QLineEdit::textChanged, this, [this] { bbnOK->setEnabled(!edDate->text().trimmed().isEmpty()); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Pick must stay enabled while it takes the focus itself, or it would be switched off
        // before its own click arrives.
        if (now != bbnPick)
            bbnPick->setEnabled(now == edDate);
    });
    connect(bbnPick, &QPushButton::clicked, this, [this] {
        ui::runGuarded([this] {
            const QDate d = PickCalendar2(edDate->text());
            if (d.isValid())
                edDate->setText(d.toString(db::shortDateFormat()));
        });
    });
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    CenterFormOnScreen(this);
}

// Throws on an unreadable date and leaves the dialog open; the other paths that return normally
// close it with accept, even if nothing was purged. Acceptance therefore does not tell the caller
// that records were removed.
void TPurgeDialog::bbnOKClick()
{
    const QDate cutOff = QDate::fromString(edDate->text().trimmed(), db::shortDateFormat());
    if (!cutOff.isValid()) {
        // The field is focused and selected before the throw, so the user can type over the bad
        // date once the message is gone.
        edDate->setFocus();
        edDate->selectAll();
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    }
    db::Connection &con = *dmSys()->MainCon();
    QStringList refs;
    {
        PleaseWait(LoadZarnResString(kSearching));
        // The guard ends the wait notice even if Candidates throws. The enclosing block ends it
        // before the next message or report appears.
        const auto ended = qScopeGuard([] { PleaseWaitEnd(); });
        refs = Candidates(con, cutOff);
    }
    if (refs.isEmpty()) {
        ui::showMessage(ui::MessageKind::Info, kNothingToPurge, LoadZarnResString(kNothingToPurge));
        accept();
        return;
    }
    // The report comes before the question, so the user can see what is about to go before
    // agreeing.
    if (ckbShowReport->isChecked())
        Report(refs, cutOff);
    if (ui::confirm(kPurgeNow, LoadZarnResString(kPurgeNow))) {
        PleaseWait(LoadZarnResString(kPurging));
        const auto ended = qScopeGuard([] { PleaseWaitEnd(); });
        // Purges the list found above without searching again, so what was reported is what gets
        // passed on.
        Purge(con, refs, cutOff);
    }
    accept();
}

} // namespace zarn::ledgers
