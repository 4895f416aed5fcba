/*
 * Runs a modeless window for browsing and editing the named texts in MSGTEXTS and for passing them
 * to the letter writer window. The names are held in memory while the text of the current one is
 * read from the database each time it is shown. Typing moves the form from Browse to Edit or
 * Insert; Post writes the change and Reload brings it back to Browse. Moving, starting a new row
 * and closing go through Post first, so a failed save stops them. One shared form is kept, reached
 * through two callbacks that must be installed before the editor dialogs can use it.
 */
#include "LetterText.h"
#include "zarn/cm/DocCreate.h"

#include "zarn/base/TblSys.h"
#include "zarn/cm/ZarnWriter.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zarn::cm {

namespace {

using letters::s;

// The size of MSGTEXTS.SHORTDESC.
constexpr int ShortDescSize = 25;

// The form has a parent that may destroy it, so a QPointer is used: it turns null by itself
// instead of dangling.
QPointer<TfrmDocCreate> g_form;

} // namespace

// Builds the widgets, wires them and loads the first row. The order matters: Reload writes to the
// edit fields and sets button states, so the widgets must exist before it runs.
TfrmDocCreate::TfrmDocCreate(db::ConnectionPtr con, const QStringList &headerLines, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), header_(headerLines)
{
    setObjectName(s("frmDocCreate"));
    setWindowTitle(s("Document Create"));
    setModal(false);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(LoadZarnResString(362), this));
    dbeShortDesc = new QLineEdit(this);
    dbeShortDesc->setObjectName(s("dbeShortDesc"));
    // Typed names stop at 25 characters. Post trims the name, which can only shorten it, so the
    // limit still holds when the row is written.
    dbeShortDesc->setMaxLength(ShortDescSize);
    top->addWidget(dbeShortDesc, 1);
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With auto default off, Enter in the name field does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    navFirst = button(s("navFirst"), s("|<"));
    navPrior = button(s("navPrior"), s("<"));
    navNext = button(s("navNext"), s(">"));
    navLast = button(s("navLast"), s(">|"));
    for (QPushButton *b : {navFirst, navPrior, navNext, navLast}) {
        b->setMaximumWidth(32);
        top->addWidget(b);
    }
    cbReadOnly = new QCheckBox(s("Read Only"), this);
    cbReadOnly->setObjectName(s("cbReadOnly"));
    cbReadOnly->setChecked(true);
    top->addWidget(cbReadOnly);
    outer->addLayout(top);
    dbmText = new QPlainTextEdit(this);
    dbmText->setObjectName(s("dbmText"));
    outer->addWidget(dbmText, 1);
    auto *buttons = new QGridLayout;
    bbnQuoteDetails = button(s("bbnQuoteDetails"), LoadZarnResString(2113));
    bbnOK = button(s("bbnOK"), LoadZarnResString(2000));
    bbnNew = button(s("bbnNew"), LoadZarnResString(2048));
    bbnDelete = button(s("bbnDelete"), LoadZarnResString(2004));
    bbnCancel = button(s("bbnCancel"), LoadZarnResString(2001));
    bbnHelp = button(s("bbnHelp"), LoadZarnResString(2003));
    bbnCopyText = button(s("bbnCopyText"), LoadZarnResString(2114));
    bbnShowWP = button(s("bbnShowWP"), LoadZarnResString(2115));
    int n = 0;
    for (QPushButton *b : {bbnCopyText, bbnQuoteDetails, bbnShowWP, bbnNew, bbnDelete, bbnOK, bbnCancel, bbnHelp}) {
        // Fills rows of four: bbnCopyText is n = 0 at row 0, column 0, and bbnDelete is n = 4 at
        // row 1, column 0.
        buttons->addWidget(b, n / 4, n % 4);
        ++n;
    }
    outer->addLayout(buttons);
    resize(520, 320);

    // Wraps a member function so that clicks run through ui::runGuarded. The slot pointer is
    // captured by value because the lambda outlives this constructor.
    const auto guarded = [this](void (TfrmDocCreate::*slot)()) {
        return [this, slot] { ui::runGuarded([this, slot] { (this->*slot)(); }); };
    };
    connect(bbnOK, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnOKClick));
    connect(bbnCancel, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnCancelClick));
    connect(bbnNew, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnNewClick));
    connect(bbnDelete, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnDeleteClick));
    connect(cbReadOnly, &QCheckBox::clicked, this, guarded(&TfrmDocCreate::cbReadOnlyClick));
    connect(bbnCopyText, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnCopyTextClick));
    connect(bbnQuoteDetails, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnQuoteDetailsClick));
    connect(bbnShowWP, &QPushButton::clicked, this, guarded(&TfrmDocCreate::bbnShowWPClick));
    connect(navFirst, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { MoveTo(0); }); });
    connect(navPrior, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { MoveTo(current_ - 1); }); });
    connect(navNext, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { MoveTo(current_ + 1); }); });
    connect(navLast, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { MoveTo(int(rows_.size()) - 1); }); });
    connect(dbeShortDesc, &QLineEdit::textEdited, this, &TfrmDocCreate::FieldEdited);
    // QPlainTextEdit emits textChanged for changes made by code as well, unlike
    // QLineEdit::textEdited. The loading_ flag lets FieldEdited tell the two apart.
    connect(dbmText, &QPlainTextEdit::textChanged, this, &TfrmDocCreate::FieldEdited);

    Reload({});
    cbReadOnlyClick();
    const TfrmZarnWP *writer = ZarnWriter();
    WriterShown(writer && writer->isVisible());
    dbeShortDesc->setFocus();
}

// Rereads the names and selects keep, dropping any unsaved edit by returning to Browse. Callers
// that care about the edit must post it first.
void TfrmDocCreate::Reload(const QString &keep)
{
    rows_.clear();
    db::Query q(con_, s("SELECT SHORTDESC FROM MSGTEXTS ORDER BY SHORTDESC"));
    q.open();
    for (; !q.eof(); q.next())
        rows_ << q[s("SHORTDESC")].asString();
    q.close();
    // indexOf gives -1 for a name that isn't listed, which max turns into row 0; current_ is -1
    // only when the list is empty.
    current_ = rows_.isEmpty() ? -1 : std::max<int>(0, int(rows_.indexOf(keep)));
    state_ = State::Browse;
    ShowRow();
}

void TfrmDocCreate::ShowRow()
{
    // Filling the fields must not look like typing, or showing a row would put the form into Edit.
    loading_ = true;
    if (current_ >= 0) {
        const QVariantList row = con_->row(s("SELECT SHORTDESC, TEXT FROM MSGTEXTS WHERE SHORTDESC = :S"),
                                           {{s("S"), rows_[current_]}});
        dbeShortDesc->setText(row.value(0).toString());
        dbmText->setPlainText(row.value(1).toString());
    } else {
        dbeShortDesc->clear();
        dbmText->clear();
    }
    loading_ = false;
    StateChange();
}

// Out-of-range targets are ignored, so the callers need no checks: Prior on row 0 asks for -1 and
// stays put. If Post throws, current_ is left as it was.
void TfrmDocCreate::MoveTo(int row)
{
    if (rows_.isEmpty() || row < 0 || row >= rows_.size())
        return;
    // Leaving a row saves its edit, as a cursor's scroll does.
    Post();
    current_ = row;
    ShowRow();
}

void TfrmDocCreate::FieldEdited()
{
    // Only the first keystroke of an edit gets past this test. Later ones return here, so
    // editedKey_ keeps the name the row had before it was changed.
    if (loading_ || cbReadOnly->isChecked() || state_ != State::Browse)
        return;
    if (current_ < 0) {
        // Typing into an empty list starts a new row.
        state_ = State::Insert;
    } else {
        state_ = State::Edit;
        // The UPDATE finds its row by this name. Renaming ABC to ABD still needs WHERE SHORTDESC =
        // ABC.
        editedKey_ = rows_[current_];
    }
    StateChange();
}

// Derives what the user may do from the Read Only box, state_ and current_, so it has to be called
// after any of them changes.
void TfrmDocCreate::StateChange()
{
    const bool writable = !cbReadOnly->isChecked();
    dbeShortDesc->setReadOnly(!writable);
    dbmText->setReadOnly(!writable);
    const bool browsing = state_ == State::Browse;
    bbnNew->setEnabled(browsing && writable);
    bbnDelete->setEnabled(browsing && writable && current_ >= 0);
}

void TfrmDocCreate::cbReadOnlyClick()
{
    // The pending edit is saved as the cursor closes and reopens on the same row.
    if (state_ != State::Browse)
        Post();
    StateChange();
}

void TfrmDocCreate::bbnNewClick()
{
    if (cbReadOnly->isChecked())
        return;
    Post();
    // Clearing the text emits textChanged, which is kept from counting as an edit of the current
    // row.
    loading_ = true;
    dbeShortDesc->clear();
    dbmText->clear();
    loading_ = false;
    state_ = State::Insert;
    StateChange();
    dbeShortDesc->setFocus();
}

void TfrmDocCreate::bbnDeleteClick()
{
    if (cbReadOnly->isChecked() || current_ < 0 || state_ != State::Browse)
        return;
    if (ui::prompter().message(ui::MessageKind::Confirm, 5002, FormatZarnMessage(5002, {26}, {}),
                               ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    // The name is copied because Reload empties rows_.
    const QString key = rows_[current_];
    db::Transaction tx(*con_);
    con_->execute(s("DELETE FROM MSGTEXTS WHERE SHORTDESC = :S"), {{s("S"), key}});
    tx.commit();
    const int at = current_;
    Reload({});
    if (!rows_.isEmpty()) {
        // Selects the row that followed the deleted one, or the new last row. Deleting index 4 of
        // 5 leaves 4 rows, and min(4, 3) gives 3.
        current_ = std::min<int>(at, int(rows_.size()) - 1);
        ShowRow();
    }
}

// Saves the pending insert or edit and does nothing in Browse. On failure it throws before Reload,
// so state_ and the typed text stay and the user can correct them.
void TfrmDocCreate::Post()
{
    if (state_ == State::Browse)
        return;
    const QString shortDesc = dbeShortDesc->text().trimmed();
    const QString text = dbmText->toPlainText();
    QString missing;
    if (shortDesc.isEmpty())
        missing += LoadZarnResString(362) + QLatin1Char(',');
    if (text.trimmed().isEmpty())
        missing += LoadZarnResString(363) + QLatin1Char(',');
    if (!missing.isEmpty()) {
        // Each missing field added its caption and a comma; the last comma becomes a full stop, so
        // two captions A and B read "A,B."
        missing[missing.size() - 1] = QLatin1Char('.');
        throw EZarnException(6009, {}, {missing});
    }
    const bool inserting = state_ == State::Insert;
    // Counts rows that already hold the new name. For an insert any match counts; for an edit the
    // row's own old name is left out, so saving ABC with only its text changed is not a clash.
    const auto inUse = [&] {
        return con_->scalar(s("SELECT COUNT(*) FROM MSGTEXTS WHERE SHORTDESC = :S AND (:NEW = 1 OR SHORTDESC <> :OLD)"),
                            {{s("S"), shortDesc}, {s("NEW"), inserting ? 1 : 0}, {s("OLD"), editedKey_}})
                   .toInt()
               > 0;
    };
    if (inUse())
        throw EZarnException(6004, {362});
    try {
        db::Transaction tx(*con_);
        // Checked again inside the writing unit: another user may have taken
        // the name, or removed the row, since the window showed it.
        if (inUse())
            throw EZarnException(6004, {362});
        if (inserting) {
            // An update must touch exactly one row. Zero means the row under editedKey_ is gone,
            // and the throw leaves the transaction uncommitted.
            con_->execute(s("INSERT INTO MSGTEXTS (SHORTDESC, TEXT) VALUES (:S, :T)"), {{s("S"), shortDesc}, {s("T"), text}});
        } else if (con_->execute(s("UPDATE MSGTEXTS SET SHORTDESC = :S, TEXT = :T WHERE SHORTDESC = :OLD"),
                                 {{s("S"), shortDesc}, {s("T"), text}, {s("OLD"), editedKey_}})
                   != 1) {
            throw EZarnException(8081, {}, {editedKey_});
        }
        tx.commit();
    } catch (const db::DbError &) {
        // Another user's unit that took the name at the same moment ends in
        // the unique index: refused as a name in use, the unit rolled back.
        if (inUse())
            throw EZarnException(6004, {362});
        throw;
    }
    // Passing the saved name selects the row at its new place in the sorted list.
    Reload(shortDesc);
}

// With an edit pending, the first press saves and leaves the window open; the next one closes it.
void TfrmDocCreate::bbnOKClick()
{
    if (state_ != State::Browse) {
        Post();
        return;
    }
    close();
}

void TfrmDocCreate::bbnCancelClick()
{
    close();
}

void TfrmDocCreate::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Escape with reject(). Calling close() instead sends the key through
    // closeEvent, where the pending edit is saved.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmDocCreate::closeEvent(QCloseEvent *event)
{
    // Every close saves a pending edit first; a failed save keeps the form.
    try {
        Post();
    } catch (const std::exception &e) {
        event->ignore();
        ui::showError(e);
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmDocCreate::bbnCopyTextClick()
{
    TfrmZarnWP *writer = ZarnWriter();
    if (!writer)
        return;
    if (!writer->isVisible()) {
        writer->show();
        activateWindow();
    }
    // The text travels by way of the clipboard, so whatever the user had there is replaced.
    dbmText->selectAll();
    dbmText->copy();
    writer->ThePage->paste();
}

void TfrmDocCreate::bbnQuoteDetailsClick()
{
    TfrmZarnWP *writer = ZarnWriter();
    if (!writer)
        return;
    // Builds four blank lines, the date, another blank line and the non-empty header lines. With
    // one header line set, that makes seven lines, which replace the writer's whole document.
    QStringList lines(4, s(" "));
    lines << QLocale().toString(QDate::currentDate(), QLocale::LongFormat) << s(" ");
    for (const QString &line : header_)
        if (!line.isEmpty())
            lines << line;
    QTextCursor c(writer->ThePage->document());
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.insertText(lines.join(QLatin1Char('\n')));
}

void TfrmDocCreate::bbnShowWPClick()
{
    if (TfrmZarnWP *writer = ZarnWriter(); writer && !writer->isVisible())
        writer->show();
    else if (!writer)
        ShowZarnWriter();
}

// Copying and quoting need a visible writer, while the show button is of use only when it is
// hidden.
void TfrmDocCreate::WriterShown(bool shown)
{
    bbnCopyText->setEnabled(shown);
    bbnQuoteDetails->setEnabled(shown);
    bbnShowWP->setEnabled(!shown);
}

TfrmDocCreate *DocCreateForm()
{
    return g_form.data();
}

// Answers only key 117. An existing form is reused, and one that is already visible is just
// raised.
void ShowDocCreate(int key, const QString &hint)
{
    if (key != 117)
        return;
    try {
        if (!g_form) {
            QStringList header(12, QString());
            header[0] = hint;
            g_form = new TfrmDocCreate(dmSys()->MainCon(), header, ui::dialogOwner());
            g_form->setWindowFlag(Qt::Window);
        }
        ShowZarnWriter();
        if (TfrmZarnWP *writer = ZarnWriter()) {
            // This runs on every call, so the connection is made unique; otherwise WriterShown
            // would run several times per change.
            QObject::connect(writer, &TfrmZarnWP::shownChanged, g_form.data(), &TfrmDocCreate::WriterShown,
                             Qt::UniqueConnection);
            // The signal reports later changes only, so the present state is set by hand.
            g_form->WriterShown(writer->isVisible());
        }
        if (g_form->isVisible())
            g_form->raise();
        else
            g_form->show();
        g_form->activateWindow();
    } catch (...) {
        // A failure discards the form, even one that existed before, so the next call builds a new
        // one. Deleting a null pointer is harmless if creation itself failed.
        delete g_form.data();
        g_form = nullptr;
        throw;
    }
}

// Destroys the form directly without a close event, so Post is not run and a pending edit is
// dropped.
void CloseDocCreate()
{
    delete g_form.data();
    g_form = nullptr;
}

void InstallDocumentCreate()
{
    orders::EditorDialogAnswers().documentCreate = ShowDocCreate;
    orders::EditorDialogAnswers().closeDocumentCreate = CloseDocCreate;
}

} // namespace zarn::cm
