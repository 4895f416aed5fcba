// The receipt wizard's small dialogs.

#include "zarn/ip/ReceiptDialogs.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/LikePattern.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/ReceiptWizard.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/sqlstatements/SQLLines.h"
#include "zarn/ui/Prompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QApplication>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

// Wraps a narrow literal as a QString. The bytes are taken as Latin-1, so a UTF-8 literal with
// characters beyond that set would come out garbled.
QString ds(const char *s)
{
    return QLatin1String(s);
}

// Builds a button whose caption comes from the string table. The object name is the fixed
// identifier and does not change with the caption.
QPushButton *dialogButton(QWidget *parent, const char *name, int caption)
{
    auto *b = new QPushButton(LoadZarnResString(caption), parent);
    b->setObjectName(QLatin1String(name));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Return in an edit
    // field would then click it. The quantity dialogs handle Return themselves in their event
    // filters, so this has to stay off.
    b->setAutoDefault(false);
    return b;
}

// Format for quantities shown in labels and lists. It works without a system module too, falling
// back to a fixed two-decimal pattern.
QString qtyDisplayFormat()
{
    return dmSys() ? dmSys()->GetQtyDisplayFormat() : ds(",0.00");
}
// Format for a quantity put into an edit field. Its fallback has no leading comma, unlike the
// display format.
QString qtyEditFormat()
{
    return dmSys() ? dmSys()->GetQtyFormat() : ds("0.00");
}
QString fmt(Money m, const QString &format)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), format);
}

// A quantity typed into a receipt dialog, by the one rule of a line's
// quantity (6097, 6048, 16041), to the decimals quantities show.
Money typedQty(const QString &text)
{
    // A negative QTYDEC counts as 0 decimals. With no system module the line default
    // kLineQtyDecimals applies.
    const int decimals = dmSys() ? qMax(0, dmSys()->Sys()[ds("QTYDEC")].asInteger()) : orders::kLineQtyDecimals;
    return Money::fromDouble(orders::TypedLineQuantity(text, decimals));
}
// What is being typed, as it stands: nothing while it is no quantity yet.
std::optional<Money> typingQty(const QString &text)
{
    // Half-typed text is normal while the user is still typing, so the exception becomes an empty
    // result here. The exit handlers call typedQty directly because they do want the message.
    try {
        return typedQty(text);
    } catch (const EZarnException &) {
        return std::nullopt;
    }
}

// True when rounding to 0 decimals changes nothing: 12.00 is whole, 12.50 is not.
bool whole(Money m)
{
    return m == m.rounded(0);
}

} // namespace

// ---- quantity difference -------------------------------------------------------

TfrmWizard3DiffQty::TfrmWizard3DiffQty(bool customerMode, const TDiffQtyRec &diff, bool wholeOnly, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), diff_(diff), wholeOnly_(wholeOnly), qtyFormat_(qtyDisplayFormat())
{
    setObjectName(ds("frmWizard3DiffQty"));
    setWindowTitle(ds("Different  Quantity Arrived"));
    auto *top = new QVBoxLayout(this);
    // The codes are the values stored in TDiffQtyRec::Action, in display order. Customer mode
    // leaves out 2 and 4 and puts 8 before 6.
    const QList<int> codes = customerMode ? QList<int>{1, 3, 5, 8, 6} : QList<int>{1, 2, 3, 4, 5, 6};
    rgAction = new QGroupBox(ds("Action to Take"), this);
    rgAction->setObjectName(ds("rgAction"));
    actions = new QButtonGroup(this);
    auto *al = new QVBoxLayout(rgAction);
    for (int code : codes) {
        auto *r = new QRadioButton(DiffActionText(code), rgAction);
        r->setObjectName(QStringLiteral("rgAction%1").arg(code));
        // The button id is the action code itself, so idClicked hands ChooseAction the code with
        // no lookup table between them.
        actions->addButton(r, code);
        al->addWidget(r);
    }
    // Height grows with the number of choices: five give 14 * 5 + 20 = 90 and six give 104. The
    // dialog's own minimum height is derived from this value at the end of the constructor.
    rgAction->setMinimumHeight(14 * int(codes.size()) + 20);
    top->addWidget(rgAction);
    auto *grid = new QGridLayout;
    lblOld = new QLabel(ds("Old Quantity :"), this);
    lblOldQty = new QLabel(fmt(diff.OrderedQty, qtyFormat_), this);
    lblOldQty->setObjectName(ds("lblOldQty"));
    lblNew = new QLabel(ds("New Quantity :"), this);
    edNew = new QLineEdit(fmt(diff.OrderedQty, qtyFormat_), this);
    edNew->setObjectName(ds("edNew"));
    edNew->setAccessibleName(ds("New Quantity"));
    lblNew->setBuddy(edNew);
    // The filter catches Return and loss of focus on the edit field, which is where the typed
    // quantity gets its full check.
    edNew->installEventFilter(this);
    grid->addWidget(lblOld, 0, 0);
    grid->addWidget(lblOldQty, 0, 1);
    grid->addWidget(lblNew, 1, 0);
    grid->addWidget(edNew, 1, 1);
    top->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    bbnHelp = dialogButton(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnOK = dialogButton(this, "bbnOK", 2000);
    bbnCancel = dialogButton(this, "bbnCancel", 2001);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    // OK stays off until ChooseAction or typed() finds an acceptable state.
    bbnOK->setEnabled(false);
    // Connected after the field received its starting text, so filling it in does not run typed().
    connect(actions, &QButtonGroup::idClicked, this, &TfrmWizard3DiffQty::ChooseAction);
    connect(edNew, &QLineEdit::textChanged, this, &TfrmWizard3DiffQty::typed);
    // Clicking OK repeats the full check, since typed() judges silently while edNewExit() can say
    // what is wrong. An item that did not arrive has no quantity to check and is accepted
    // directly.
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        if (diff_.Action != daNotArrived && !edNewExit())
            return;
        accept();
    });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    setMinimumHeight(rgAction->minimumHeight() + 64);
}

// Makes an action current and resets the quantity for it. It can also be called directly:
// setChecked does not emit idClicked, so ticking the button here does not call back into this
// method.
void TfrmWizard3DiffQty::ChooseAction(int code)
{
    if (auto *b = actions->button(code))
        b->setChecked(true);
    // Clearing a filled field fires typed() at once, still under the previous action. The OK state
    // that call sets is overwritten further down, so the enabling must stay after this line.
    edNew->clear();
    diff_.Action = quint8(code);
    const bool quantity = code != daNotArrived;
    lblOld->setEnabled(quantity);
    lblOldQty->setEnabled(quantity);
    lblNew->setEnabled(quantity);
    edNew->setEnabled(quantity);
    // daNotArrived is complete without a quantity, so OK opens immediately and the new quantity is
    // zero. For any other action OK waits for typed().
    bbnOK->setEnabled(code == daNotArrived);
    if (code == daNotArrived)
        diff_.NewQty = Money();
}

// Runs on every text change and sets the OK button without showing messages. With 10 ordered, an
// action for which below(code) holds accepts 9 but not 10, and one for which above(code) holds
// accepts 11 but not 10. Under wholeOnly_, 9.5 is refused in both cases.
void TfrmWizard3DiffQty::typed()
{
    const int code = diff_.Action;
    const auto m = typingQty(edNew->text());
    // Code 0 means no action is chosen yet, and no quantity is acceptable then. The test of m
    // comes before it is dereferenced, since unreadable text gives an empty optional.
    bool ok = code != 0 && m && *m >= Money() && (!wholeOnly_ || whole(*m));
    if (ok && below(code))
        ok = *m < diff_.OrderedQty;
    if (ok && above(code))
        ok = *m > diff_.OrderedQty;
    if (code == daNotArrived)
        ok = true;
    bbnOK->setEnabled(ok);
    // The quantity is stored just when the state is acceptable. After a bad keystroke diff_ keeps
    // the last good value while OK is disabled.
    if (ok && m)
        diff_.NewQty = code == daNotArrived ? Money() : *m;
}

// The full check, run on Return, on leaving the field and on OK. It returns true just when the
// quantity has been stored and an action is chosen. Negative and out-of-range values are reported;
// an empty field, or a fraction where whole quantities are required, returns false without a
// message.
bool TfrmWizard3DiffQty::edNewExit()
{
    const QString text = edNew->text().trimmed();
    if (text.isEmpty())
        return false;
    const int code = diff_.Action;
    try {
        const Money m = typedQty(text);
        if (m < Money())
            throw EZarnException(6013, {}, {ds("0")});
        // The limit itself does not pass: with 10 ordered, typing 10 under such an action raises
        // 6347, and the message carries the ordered quantity in display format.
        if (below(code) && !(m < diff_.OrderedQty))
            throw EZarnException(6347, {}, {fmt(diff_.OrderedQty, qtyFormat_)});
        if (above(code) && !(m > diff_.OrderedQty))
            throw EZarnException(6348, {}, {fmt(diff_.OrderedQty, qtyFormat_)});
        if (wholeOnly_ && !whole(m))
            return false;
        diff_.NewQty = m;
        bbnOK->setEnabled(code != 0);
        return code != 0;
    } catch (const EZarnException &e) {
        // OK is switched off before the message appears, and focus goes back afterwards so the
        // user can correct the entry.
        bbnOK->setEnabled(false);
        ui::showError(e);
        edNew->setFocus();
        return false;
    }
}

// Watches the edit field for Return and for loss of focus, then passes other events on to QDialog.
bool TfrmWizard3DiffQty::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edNew && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Focus moves to OK just when the quantity passes. The key is consumed either way, so
            // it never reaches the dialog's own Return handling.
            if (edNewExit())
                bbnOK->setFocus();
            return true;
        }
    }
    if (watched == edNew && event->type() == QEvent::FocusOut) {
        const auto *f = static_cast<QFocusEvent *>(event);
        // Qt has already switched the focus widget when it delivers FocusOut, so this is the
        // widget gaining focus, or null if there is none.
        QWidget *next = QApplication::focusWidget();
        const bool towardsActions = next && rgAction->isAncestorOf(next);
        // Three ways of leaving skip the check. Another window taking over includes the error
        // message itself, which would otherwise start the check again. A popup such as the context
        // menu is a passing loss of focus. Moving to the action buttons is skipped because
        // choosing an action clears the quantity anyway.
        if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason && !towardsActions)
            edNewExit();
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the dialog on a copy of the record and writes the action and new quantity back on
// acceptance. After a cancel the caller's record is unchanged.
bool ShowDiffQty(bool customerMode, TDiffQtyRec &diff, bool wholeOnly)
{
    TfrmWizard3DiffQty dialog(customerMode, diff, wholeOnly);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    diff.Action = dialog.Result().Action;
    // Whatever the dialog last held, an item that did not arrive is handed back with quantity
    // zero.
    diff.NewQty = diff.Action == daNotArrived ? Money() : dialog.Result().NewQty;
    return true;
}

// ---- roll split ----------------------------------------------------------------

TfrmWizard3SplitRoll::TfrmWizard3SplitRoll(const picklists::TCurrencyList &pieces, bool allowMany, bool wholeOnly,
                                           Money quantity, QWidget *parent)
    : QDialog(parent ? parent : ui::dialogOwner()), allowMany_(allowMany), wholeOnly_(wholeOnly), quantity_(quantity),
      qtyFormat_(qtyDisplayFormat())
{
    setObjectName(ds("frmWizard3SplitRoll"));
    setWindowTitle(ds("Wizard Split Roll"));
    // The dialog edits its own copy of the pieces, and the caller's list is refilled in
    // SplitRollQuantities after OK.
    for (int i = 0; i < pieces.Count(); ++i)
        pieces_ << pieces.Get(i);
    // Sets up the rule the other methods keep: unused_ equals quantity_ minus the sum of pieces_.
    // With 100 available and pieces of 40 and 35, unused_ is 25. It turns negative when the pieces
    // add up to too much.
    unused_ = quantity_;
    for (Money p : pieces_)
        unused_ -= p;
    auto *top = new QVBoxLayout(this);
    gbRolls = new QGroupBox(ds("Rolls"), this);
    auto *gl = new QVBoxLayout(gbRolls);
    lbRolls = new QListWidget(gbRolls);
    lbRolls->setObjectName(ds("lbRolls"));
    lbRolls->setAccessibleName(ds("Rolls"));
    gl->addWidget(lbRolls);
    top->addWidget(gbRolls);
    auto *grid = new QGridLayout;
    lblAvailable = new QLabel(fmt(quantity_, ds(",0.0000")), this);
    lblAvailable->setObjectName(ds("lblAvailable"));
    lblUnused = new QLabel(this);
    lblUnused->setObjectName(ds("lblUnused"));
    edQty = new QLineEdit(this);
    edQty->setObjectName(ds("edQty"));
    edQty->setAccessibleName(ds("Quantity"));
    // Limits typing to digits and points, so no sign or thousands separator can be entered. The
    // pattern still lets several points through, so deciding what is a number is left to typedQty.
    edQty->setValidator(new QRegularExpressionValidator(QRegularExpression(ds("[0-9.]*")), edQty));
    edQty->installEventFilter(this);
    auto *qtyLabel = new QLabel(ds("Quantity :"), this);
    qtyLabel->setBuddy(edQty);
    grid->addWidget(new QLabel(ds("Available :"), this), 0, 0);
    grid->addWidget(lblAvailable, 0, 1);
    grid->addWidget(new QLabel(ds("Un-used :"), this), 1, 0);
    grid->addWidget(lblUnused, 1, 1);
    grid->addWidget(qtyLabel, 2, 0);
    grid->addWidget(edQty, 2, 1);
    top->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    bbnAdd = dialogButton(this, "bbnAdd", 2083);
    bbnDelete = dialogButton(this, "bbnDelete", 2044);
    bbnHelp = dialogButton(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnOK = dialogButton(this, "bbnOK", 2000);
    bbnCancel = dialogButton(this, "bbnCancel", 2001);
    for (auto *b : {bbnAdd, bbnDelete, bbnHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    for (int i = 0; i < pieces_.size(); ++i)
        lbRolls->addItem(pieceLine(i));
    showUnused(unused_);
    // The row signal is not connected yet, so the first piece is loaded by a direct call. With no
    // pieces the field stays disabled until bbnAddClick creates one.
    if (!pieces_.isEmpty())
        SelectPiece(0);
    else
        edQty->setEnabled(false);
    setButtons();
    connect(lbRolls, &QListWidget::currentRowChanged, this, &TfrmWizard3SplitRoll::SelectPiece);
    // textEdited fires for user input and not for setText, so loading a piece into the field does
    // not count as typing.
    connect(edQty, &QLineEdit::textEdited, this, &TfrmWizard3SplitRoll::TypePiece);
    connect(bbnAdd, &QPushButton::clicked, this, &TfrmWizard3SplitRoll::bbnAddClick);
    connect(bbnDelete, &QPushButton::clicked, this, &TfrmWizard3SplitRoll::bbnDeleteClick);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (edQty->isEnabled())
        edQty->setFocus();
}

// The index is the zero-based position in pieces_, and the user sees it counted from 1.
QString TfrmWizard3SplitRoll::pieceLine(int index) const
{
    return FormatZarnMessage(14122, {index + 1, fmt(pieces_[index], qtyFormat_)});
}

// Changes the label and nothing else. TypePiece uses it to show a provisional figure while unused_
// keeps the committed one.
void TfrmWizard3SplitRoll::showUnused(Money unused)
{
    lblUnused->setText(fmt(unused, ds(",0.0000")));
}

// Derives the three buttons from the committed state. OK needs the pieces to use up the quantity
// exactly, and Delete needs at least two pieces so that one remains. OK must be set first because
// the rule for Add reads its enabled state.
void TfrmWizard3SplitRoll::setButtons()
{
    bbnOK->setEnabled(unused_.isZero());
    bbnDelete->setEnabled(pieces_.size() > 1);
    bbnAdd->setEnabled(!bbnOK->isEnabled() && (allowMany_ || pieces_.isEmpty()));
}

// Brings the current row and the edit field to the given piece. An index outside pieces_ is
// ignored, which covers the -1 that the list reports when no row is current.
void TfrmWizard3SplitRoll::SelectPiece(int index)
{
    if (index < 0 || index >= pieces_.size())
        return;
    // setCurrentRow can call this method again through currentRowChanged. Restoring the previous
    // flag value, not plain false, keeps the outer call marked as loading after the inner one
    // returns.
    const bool was = std::exchange(loading_, true);
    if (lbRolls->currentRow() != index)
        lbRolls->setCurrentRow(index);
    edQty->setText(fmt(pieces_[index], qtyEditFormat()));
    loading_ = was;
}

// Previews the typed quantity in the row, the unused label and the buttons. pieces_ and unused_
// stay as they were until edQtyExit commits the value.
void TfrmWizard3SplitRoll::TypePiece(const QString &text)
{
    if (loading_)
        return;
    // Does nothing when the signal delivers the field's own text; it matters for a direct call
    // with other text. setText does not emit textEdited, so there is no recursion.
    if (edQty->text() != text)
        edQty->setText(text);
    const int i = lbRolls->currentRow();
    if (i < 0)
        return;
    // An empty field is previewed as if the piece were zero: with unused_ 0 and a piece of 40, the
    // label shows 40. OK and Add stay off until there is a quantity again.
    if (text.trimmed().isEmpty()) {
        lbRolls->item(i)->setText(FormatZarnMessage(14123, {i + 1}));
        showUnused(unused_ + pieces_[i]);
        bbnOK->setEnabled(false);
        bbnAdd->setEnabled(false);
        return;
    }
    const auto m = typingQty(text);
    if (!m)
        return;
    lbRolls->item(i)->setText(FormatZarnMessage(14122, {i + 1, fmt(*m, qtyFormat_)}));
    // Takes the committed piece out and puts the typed one in. With unused_ 25 and a piece of 35,
    // typing 60 gives 25 + 35 - 60 = 0 and OK opens; typing 70 gives -10 and it stays off.
    const Money shown = unused_ + pieces_[i] - *m;
    showUnused(shown);
    bbnOK->setEnabled(shown.isZero());
    // Unlike setButtons, this also holds Add back while a fraction is typed and whole quantities
    // are required.
    bbnAdd->setEnabled(!bbnOK->isEnabled() && (allowMany_ || lbRolls->count() == 0) && (whole(*m) || !wholeOnly_));
}

// Commits the typed quantity to the selected piece. Zero and negative values are refused with
// 6013, and any failure happens before pieces_ or unused_ is touched. With no row selected there
// is nothing to commit and the result is true.
bool TfrmWizard3SplitRoll::edQtyExit()
{
    const int i = lbRolls->currentRow();
    if (i < 0)
        return true;
    try {
        const Money m = typedQty(edQty->text());
        if (m <= Money())
            throw EZarnException(6013, {}, {ds("0")});
        // The difference must be taken before the piece is overwritten, because it needs the old
        // value. Changing a piece from 35 to 60 takes 25 off unused_.
        unused_ += pieces_[i] - m;
        pieces_[i] = m;
        lbRolls->item(i)->setText(pieceLine(i));
        showUnused(unused_);
        setButtons();
        return true;
    } catch (const EZarnException &e) {
        ui::showError(e);
        edQty->setFocus();
        return false;
    }
}

void TfrmWizard3SplitRoll::bbnAddClick()
{
    // The new piece starts at zero, so unused_ still balances without an update. The row has to be
    // in the list before SelectPiece can make it current.
    pieces_ << Money();
    lbRolls->addItem(pieceLine(int(pieces_.size()) - 1));
    SelectPiece(int(pieces_.size()) - 1);
    edQty->setText(fmt(Money(), qtyEditFormat()));
    edQty->setEnabled(true);
    edQty->setFocus();
    // The zero piece is only a placeholder, so OK waits until a quantity has been typed for it.
    bbnOK->setEnabled(false);
    bbnDelete->setEnabled(pieces_.size() > 1);
}

void TfrmWizard3SplitRoll::bbnDeleteClick()
{
    const int i = lbRolls->currentRow();
    if (i < 0 || i >= pieces_.size())
        return;
    // The deleted piece's quantity returns to unused_, which has to happen while the piece can
    // still be read from pieces_.
    unused_ += pieces_[i];
    pieces_.removeAt(i);
    {
        // takeItem can change the current row and so call SelectPiece. pieces_ has already shrunk
        // by then, so the bounds check there works with the new size.
        const bool was = std::exchange(loading_, true);
        // takeItem gives up the list's ownership of the item, hence the delete.
        delete lbRolls->takeItem(i);
        // The piece number is part of each row's text, so the rows are rewritten: after deleting
        // the second of three, the former third reads as number 2.
        for (int n = 0; n < pieces_.size(); ++n)
            lbRolls->item(n)->setText(pieceLine(n));
        loading_ = was;
    }
    SelectPiece(0);
    showUnused(unused_);
    // OK goes off here whatever unused_ is, and is judged again when a quantity is typed or the
    // field is left.
    bbnOK->setEnabled(false);
    bbnDelete->setEnabled(pieces_.size() > 1);
    bbnAdd->setEnabled(allowMany_ || pieces_.isEmpty());
}

bool TfrmWizard3SplitRoll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edQty) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Return only moves the focus. The FocusOut this causes is what runs edQtyExit, so
                // the piece is committed once.
                lbRolls->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto *f = static_cast<QFocusEvent *>(event);
            // Another window, such as the error message, or a popup taking the focus does not
            // commit the piece.
            if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason)
                edQtyExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Passes the split back through the same list it was given. The list is cleared and refilled on OK
// alone, so a cancel keeps the caller's pieces.
bool SplitRollQuantities(picklists::TCurrencyList &pieces, bool allowMany, bool wholeOnly, Money quantity)
{
    TfrmWizard3SplitRoll dialog(pieces, allowMany, wholeOnly, quantity);
    if (ui::prompter().runModal(dialog) != QDialog::Accepted)
        return false;
    pieces.Clear();
    for (Money p : dialog.Pieces())
        pieces.Add(p);
    return true;
}

// ---- roll pick -----------------------------------------------------------------

TfrmPickRollItem::TfrmPickRollItem(db::ConnectionPtr conn, const QString &product, bool multiLoc, bool multiAcct,
                                   std::optional<Money> minQty)
    : TDocPickBase(std::move(conn)), ckbZeroStock(new QCheckBox(ds("Zero Stock"))), product_(product), minQty_(minQty)
{
    MultiLoc = multiLoc;
    MultiAcct = multiAcct;
    ckbZeroStock->setObjectName(ds("ckbZeroStock"));
    // Rolls without stock are listed until the user clears the box; SetSQL reads its state each
    // time it builds the query.
    ckbZeroStock->setChecked(true);
    AddFilterBox(ckbZeroStock);
}

// Declares the search choices, grid columns and captions. The entity columns and entity search
// depend on MultiAcct, the location name on MultiLoc. The caption list names them in every case,
// while the column list decides what is shown.
void TfrmPickRollItem::SetUpColumns()
{
    using picklists::FindKind;
    const auto m = [](int n) { return LoadZarnResString(n); };
    QList<picklists::PickChoice> choices{
        {m(3008), ds("I.Item"), FindKind::Text, ds("UPPER(I.Item)")},
        {m(3007), ds("I.\"Desc\""), FindKind::Text, ds("UPPER(I.\"Desc\")")},
        {m(3089), ds("I.SupplyLot"), FindKind::Text, ds("UPPER(I.SupplyLot)")},
        {m(3114), ds("I.LocalRefNo"), FindKind::Text, ds("UPPER(I.LocalRefNo)")},
    };
    if (MultiAcct)
        choices << picklists::PickChoice{m(3006), ds("E.\"Desc\""), FindKind::Text, ds("UPPER(E.\"Desc\")")};
    QList<picklists::PickColumn> columns{{ds("Item")}, {ds("Desc")}, {ds("OnHand")}, {ds("SupplyLot")},
                                         {ds("BinLocation")}, {ds("LocalRefNo")}};
    if (MultiAcct)
        columns << picklists::PickColumn{ds("Entity")} << picklists::PickColumn{ds("EntityDesc")};
    if (MultiLoc)
        columns << picklists::PickColumn{ds("ShortName")};
    ApplyDesign({ds("Roll Item"), ds("Roll Item"), ds("Item"), columns,
                 {{ds("Item"), m(3008)}, {ds("Desc"), m(3007)}, {ds("OnHand"), m(3087)}, {ds("SupplyLot"), m(3089)},
                  {ds("BinLocation"), m(3115)}, {ds("LocalRefNo"), m(3114)}, {ds("Entity"), m(3133)},
                  {ds("EntityDesc"), m(3006)}, {ds("ShortName"), m(3131)}},
                 choices, 1});
    SetFieldFormat(ds("OnHand"), ds(",0.00"));
}

// Builds the roll query for one product, whose rolls are the items of type 1 that name it as
// ParentItem. With MultiLoc the stock comes from ItemDet, so a roll gives one row per location
// record; otherwise it comes from the item itself.
void TfrmPickRollItem::SetSQL()
{
    const QString on = MultiLoc ? ds("D.OnHand") : ds("I.OnHand");
    QStringList sql;
    if (MultiLoc)
        sql << QStringLiteral("SELECT I.Item, I.\"Desc\", D.OnHand, I.SupplyLot, D.BinLocation, I.LocalRefNo, I.Entity, "
                              "E.\"Desc\" EntityDesc, D.ItemLoc, L.ShortName, %1 SortFld")
                   .arg(SortExpr())
            << ds("FROM Item I LEFT OUTER JOIN Entity E ON I.Entity = E.Entity LEFT OUTER JOIN ItemDet D ON I.Item = D.Item "
                  "LEFT OUTER JOIN ItemLocations L ON L.ItemLoc = D.ItemLoc");
    else
        sql << QStringLiteral("SELECT I.Item, I.\"Desc\", I.OnHand, I.SupplyLot, I.BinLocation, I.LocalRefNo, I.Entity, "
                              "E.\"Desc\" EntityDesc, 0 ItemLoc, %1 SortFld")
                   .arg(SortExpr())
            << ds("FROM Item I LEFT OUTER JOIN Entity E ON I.Entity = E.Entity");
    sql << ds("WHERE I.Type = 1") << ds("AND I.ParentItem = :Product");
    db::Params params{{ds("Product"), product_}};
    // A column name cannot be a bound parameter, so it is put into the text while the limit itself
    // is bound. With MultiLoc the line becomes "AND D.OnHand >= :MinQty". A roll with no ItemDet
    // row has a null stock there, and the comparison drops it.
    if (minQty_) {
        sql << QStringLiteral("AND %1 >= :MinQty").arg(on);
        params.insert(ds("MinQty"), minQty_->toDouble());
    }
    if (!ckbZeroStock->isChecked())
        sql << QStringLiteral("AND %1 > 0").arg(on);
    // From here there are two statements: one narrowed by the find text and one without it. Both
    // go to OpenWithFallback, each with its own parameters, so :Find is bound only where it
    // occurs.
    QStringList found = sql;
    db::Params foundParams = params;
    const QString find = FindText();
    if (const auto choice = FindChoice(); choice && !find.isEmpty()) {
        // The find text matches itself: "%" and "_" are no wildcards here.
        found << QStringLiteral("AND UPPER(%1) LIKE :Find").arg(choice->column);
        foundParams.insert(ds("Find"), db::LikePattern::Contains(find));
    }
    // The order clause must come last, after the optional conditions have been added to either
    // statement.
    found << OrderLine();
    sql << OrderLine();
    OpenWithFallback(found, foundParams, sql, params);
}

// Gives the item of the current row, or an empty string when the query is closed or found nothing.
QString TfrmPickRollItem::Roll() const
{
    return qryList_->isActive() && !qryList_->isEmpty() ? (*qryList_)[ds("Item")].asString() : QString();
}

int TfrmPickRollItem::ItemLoc() const
{
    return qryList_->isActive() && !qryList_->isEmpty() ? (*qryList_)[ds("ItemLoc")].asInteger() : 0;
}

static bool pickRoll(const db::ConnectionPtr &conn, const QString &product, bool multiLoc, int &itemLoc, QString &roll,
                     bool multiAcct, std::optional<Money> minQty)
{
    // The outputs are reset before the form opens, so a cancelled pick leaves an empty roll and
    // location 0 rather than the caller's earlier values.
    roll.clear();
    itemLoc = 0;
    auto form = picklists::TDocPickBase::Create<TfrmPickRollItem>(conn, product, multiLoc, multiAcct, minQty);
    form->SetPickCaption(ds("Roll Item"));
    form->SetShowIfEmpty(false);
    if (!form->ShowPick())
        return false;
    roll = form->Roll();
    itemLoc = multiLoc ? form->ItemLoc() : 0;
    return true;
}

bool PickRollItem(const db::ConnectionPtr &conn, const QString &product, bool multiLoc, int &itemLoc, QString &roll,
                  bool multiAcct)
{
    // No minimum quantity is given, so SetSQL leaves that condition out. PickRollItemWithQty
    // differs in this argument alone.
    return pickRoll(conn, product, multiLoc, itemLoc, roll, multiAcct, std::nullopt);
}

bool PickRollItemWithQty(const db::ConnectionPtr &conn, const QString &product, bool multiLoc, int &itemLoc,
                         QString &roll, bool multiAcct, Money minQty)
{
    return pickRoll(conn, product, multiLoc, itemLoc, roll, multiAcct, minQty);
}

// ---- warnings ------------------------------------------------------------------

TfrmWarnings::TfrmWarnings(const QStringList &list, QWidget *parent) : QDialog(parent ? parent : ui::dialogOwner())
{
    setObjectName(ds("frmWarnings"));
    setWindowTitle(ds("Warning"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(ds("The Following Warnings were found."), this));
    lbWarnings = new QListWidget(this);
    lbWarnings->setObjectName(ds("lbWarnings"));
    lbWarnings->setAccessibleName(ds("Warnings"));
    lbWarnings->addItems(list);
    top->addWidget(lbWarnings);
    top->addWidget(new QLabel(ds("Do you wish to Proceed ?"), this));
    auto *buttons = new QHBoxLayout;
    bbnHelp = dialogButton(this, "bbnHelp", 2003);
    bbnHelp->setEnabled(false);
    bbnYes = dialogButton(this, "bbnYes", 2084);
    bbnNo = dialogButton(this, "bbnNo", 2085);
    buttons->addWidget(bbnHelp);
    buttons->addStretch();
    buttons->addWidget(bbnYes);
    buttons->addWidget(bbnNo);
    top->addLayout(buttons);
    connect(bbnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbnNo, &QPushButton::clicked, this, &QDialog::reject);
    resize(440, 350);
}

// Yes gives mrYes. Every other way of closing, Escape included, gives mrNo, so the caller proceeds
// on an explicit Yes.
int ShowWarnings(const QStringList &list)
{
    TfrmWarnings dialog(list);
    return ui::prompter().runModal(dialog) == QDialog::Accepted ? mrYes : mrNo;
}

// ---- cut split -----------------------------------------------------------------

TfrmWizardSplitCuts::TfrmWizardSplitCuts(QWidget *owner, Money factor, int recordNo, const QString &kind,
                                         const QString &number, const QString &docType)
    : QDialog(owner ? owner : ui::dialogOwner()), factor_(factor), recordNo_(recordNo), kind_(kind), number_(number),
      docType_(docType)
{
    setObjectName(ds("frmWizardSplitCuts"));
    setWindowTitle(ds("IP Receipting Wizard - Split Cuts"));
    // Unlike the format helpers, this dialog has no fallback for a missing system module: dmSys()
    // must exist before it is created.
    db::Connection &con = *dmSys()->MainCon();
    // The order line must exist, or the constructor throws 6006 before building any widgets, and
    // the caller gets an exception instead of a dialog.
    if (con.row(ds("SELECT RECORDNO FROM OEDET WHERE NUMBER = :N AND TYPE = :T AND RECORDNO = :R"),
                {{ds("N"), number}, {ds("T"), docType}, {ds("R"), recordNo}})
            .isEmpty())
        throw EZarnException(6006, {161});
    auto *top = new QVBoxLayout(this);
    gbCuts = new QGroupBox(ds("Pick Cuts to move"), this);
    auto *gl = new QVBoxLayout(gbCuts);
    dbgCuts = new QTableWidget(gbCuts);
    dbgCuts->setObjectName(ds("dbgCuts"));
    dbgCuts->setAccessibleName(gbCuts->title());
    dbgCuts->setColumnCount(4);
    dbgCuts->setHorizontalHeaderLabels({LoadZarnResString(3202), ds("Qty Order"), ds("Qty Ship"), LoadZarnResString(3007)});
    dbgCuts->horizontalHeader()->setStretchLastSection(true);
    dbgCuts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgCuts->setSelectionBehavior(QAbstractItemView::SelectRows);
    gl->addWidget(dbgCuts);
    top->addWidget(gbCuts);
    const QString qf = qtyDisplayFormat();
    db::Query q(con.shared_from_this(), ds("SELECT CutID, Quantity, LocnDesc FROM ItemCuts WHERE Number = :N AND Type = :T "
                                           "AND ParentRec = :R ORDER BY CutID"));
    q.setParam(ds("N"), number);
    q.setParam(ds("T"), docType);
    q.setParam(ds("R"), recordNo);
    q.setReadOnly(true);
    q.open();
    const double divisor = DivideOK(factor_.toDouble());
    for (q.first(); !q.eof(); q.next()) {
        const int r = dbgCuts->rowCount();
        dbgCuts->insertRow(r);
        const Money qty = Money::fromDouble(q[ds("Quantity")].asFloat());
        // IDs are appended in the same order as the grid rows, so a row number is also the index
        // into cutIDs_. ToggleCut depends on this, so the grid must not be sorted without
        // reordering the list.
        cutIDs_ << q[ds("CutID")].asFloat();
        dbgCuts->setItem(r, 0, new QTableWidgetItem(QString()));
        // The ordered figure is the cut's quantity divided by the factor. With a divisor of 12, a
        // cut of 30 shows 2.50 ordered and 30 shipped.
        dbgCuts->setItem(r, 1, new QTableWidgetItem(fmt(RoundTo2DP(qty.dividedBy(divisor)), qf)));
        dbgCuts->setItem(r, 2, new QTableWidgetItem(fmt(qty, qf)));
        dbgCuts->setItem(r, 3, new QTableWidgetItem(q[ds("LocnDesc")].asString()));
    }
    cutCount_ = int(cutIDs_.size());
    auto *buttons = new QHBoxLayout;
    bbnOK = dialogButton(this, "bbnOK", 2000);
    bbnCancel = dialogButton(this, "bbnCancel", 2001);
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    top->addLayout(buttons);
    connect(dbgCuts, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleCut(row); });
    connect(bbnOK, &QPushButton::clicked, this, &TfrmWizardSplitCuts::bbnOKClick);
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setOK();
    resize(520, 300);
}

// Flips one cut between staying and moving. ticked_ holds the choice by cut ID and is what
// MoveCuts works from; the check mark in the first column just displays it.
void TfrmWizardSplitCuts::ToggleCut(int row)
{
    if (row < 0 || row >= cutIDs_.size())
        return;
    const qint32 id = qint32(cutIDs_[row]);
    const bool on = ticked_.IndexOf(id) < 0;
    if (on)
        ticked_.Add(id);
    else
        ticked_.Remove(id);
    dbgCuts->item(row, 0)->setText(on ? QString(QChar(0x2713)) : QString());
    setOK();
}

// At least one cut must move and at least one must stay. Of three cuts, one or two may be ticked;
// a line with a single cut can never be split, since moving it would leave the old line without
// cuts.
bool TfrmWizardSplitCuts::OKAllowed() const
{
    return cutCount_ > 0 && ticked_.Count() > 0 && ticked_.Count() < cutCount_;
}

void TfrmWizardSplitCuts::setOK()
{
    bbnOK->setEnabled(OKAllowed());
}

// Splits the order line in two: inserts a copy that carries the ticked cuts' quantity, reduces the
// old line by the same amount and points the cuts at the new record. The statements are collected
// first and run together, with the commit as the last step, so an exception before it means
// nothing has been committed.
void TfrmWizardSplitCuts::MoveCuts()
{
    TdmSys &sys = *dmSys();
    db::Connection &main = *sys.MainCon();
    // The record number is taken before the unit of work begins.
    const double newRecord = TSysNumbers(sys).NextLineRecordNo(docType_, number_);
    // The work runs on a cloned connection with its own user name, which keeps this transaction
    // apart from whatever the main connection is doing.
    auto con = main.clone();
    con->setUserName(ds("Program"));
    db::Transaction tx(*con);
    // The line is read inside the unit of work; its update below is guarded
    // by the quantity read here, so a change made meanwhile elsewhere fails
    // the split instead of being overwritten.
    const QVariantList line = con->row(
        ds("SELECT ITEM, \"DESC\", TAXABLE, TaxableBuy, ParentVend, POSTATUS, PONUMBER, DspUnitOfM, RRP, DspFactor, "
           "Discount, ItemLoc, OnSale, SaleDate, Rounding, PRICE, COST, SALESCOST, QTYSHIP FROM OEDET "
           "WHERE NUMBER = :N AND TYPE = :T AND RECORDNO = :R"),
        {{ds("N"), number_}, {ds("T"), docType_}, {ds("R"), recordNo_}});
    if (line.isEmpty())
        throw EZarnException(6006, {161});
    const auto money = [](const QVariant &v) { return Money::fromDouble(v.toDouble()); };
    // The moved quantity is added up from ItemCuts inside the transaction, not from the figures in
    // the grid, which date from when the dialog opened.
    Money moved;
    for (int i = 0; i < ticked_.Count(); ++i)
        moved += Money::fromDouble(
            con->scalar(ds("SELECT Quantity FROM ItemCuts WHERE CutID = :C"), {{ds("C"), ticked_.Get(i)}}).toDouble());
    sqlstatements::TOEDetInsertValues v;
    v.Number = number_;
    v.Type = docType_;
    // The indexes follow the column order of the SELECT above, from ITEM at 0 to QTYSHIP at 18.
    // Adding or moving a column there means renumbering here.
    v.Item = line[0].toString();
    v.Desc = line[1].toString();
    v.Taxable = line[2].toString();
    v.TaxableBuy = line[3].toString();
    v.ParentVend = line[4].toString();
    v.POStatus = line[5].toString();
    v.PONumber = line[6].toString();
    v.DspUnitOfM = line[7].toString();
    v.RRP = money(line[8]);
    v.DspFactor = line[9].toDouble();
    v.Discount = line[10].toDouble();
    v.ItemLoc = line[11].toInt();
    v.OnSale = line[12].toBool();
    v.SaleDate = line[13].toDate();
    v.Rounding = line[14].toDouble();
    const Money price = money(line[15]);
    v.Price = price;
    v.Cost = money(line[16]);
    v.SalesCost = money(line[17]);
    v.QtyShip = moved.toDouble();
    v.Extend = RoundTo2DP(price.multipliedBy(moved.toDouble()));
    v.RecordNo = newRecord;
    sqlstatements::TSQLStatement insert;
    sqlstatements::OEDetInsertSQL(v, insert);
    sqlstatements::TSQLLines lines;
    lines.AddSQL(insert);
    const Money left = RoundTo2DP(money(line[18]) - moved);
    lines.AddSQL(ds("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R "
                    "AND QtyShip = :Old"),
                 {{ds("Q"), left.toDouble()},
                  {ds("E"), QVariant::fromValue(RoundTo2DP(price.multipliedBy(left.toDouble())))},
                  {ds("N"), number_},
                  {ds("T"), docType_},
                  {ds("R"), recordNo_},
                  {ds("Old"), line[18]}});
    for (int i = 0; i < ticked_.Count(); ++i) {
        // Only a cut still on the line moves.
        lines.AddSQL(ds("UPDATE ItemCuts SET ParentRec = :P WHERE CutID = :C AND Number = :N AND Type = :T AND ParentRec = :R"),
                     {{ds("P"), newRecord}, {ds("C"), ticked_.Get(i)}, {ds("N"), number_}, {ds("T"), docType_},
                      {ds("R"), recordNo_}});
        // A multi order's line follows its cut onto the new line.
        if (kind_ == QLatin1String("M"))
            lines.AddSQL(ds("UPDATE IPDet SET PORecordNo = :P WHERE CUTID = :C"),
                         {{ds("P"), newRecord}, {ds("C"), ticked_.Get(i)}}, true);
    }
    sqlstatements::RunSQLLines(lines, *con);
    tx.commit();
}

// Asks for confirmation, then moves the cuts. The dialog closes as accepted only after MoveCuts
// has returned.
void TfrmWizardSplitCuts::bbnOKClick()
{
    if (!OKAllowed())
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, -1, ds("Are you sure you want to move these Cuts to a new Detail line?"),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    try {
        MoveCuts();
    } catch (const std::exception &) {
        // Any failure, a missing line or a database error alike, is shown under one general
        // message with the original exception attached. The dialog stays open with its ticks in
        // place.
        ui::showError(EZarnException(ds("Unable to split Detail line."), std::current_exception()));
        return;
    }
    done(QDialog::Accepted);
}

} // namespace zarn::ip
