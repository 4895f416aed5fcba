/*
 * Holds the modal dialogs of order entry: splitting a quantity, naming a new job, giving a reason
 * for a deletion, assigning deposits to a document, and choosing orders and then their lines for
 * conversion. Plain functions build a form on the stack, run it through ui::prompter() and turn an
 * accepted form into a result or a database change. For conversion, ExecutePickOrders yields order
 * numbers, and ExecutePickOrderLines shows those as a tree and copies the ticks into a TOEOrders.
 * Splits made inside the deposit and line dialogs are committed at once, so a later Cancel does
 * not undo them.
 */
#include "zarn/orders/OrderEntryDialogs.h"

#include "../pricing/PricingSupport.h"
#include "zarn/orders/DocumentTotals.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/NumberText.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/ConvertOrders.h"
#include "zarn/orders/DocumentGuards.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/OEOrders.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/OEUtil.h"
#include "zarn/sqlstatements/LedgerSQL.h"
#include "zarn/sqlstatements/SQLBuilders.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QDate>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zarn::orders {

using db::Money;

namespace {



// OK and Cancel beside or below the content; OK named bbnOK.
QPushButton *addButtons(QDialog *dlg, QBoxLayout *into, Qt::Orientation o = Qt::Vertical)
{
    // Cancel is wired to reject here, but OK is returned unconnected, because some dialogs accept
    // at once while others must first run a check that can refuse.
    auto *buttons = new QDialogButtonBox(o, dlg);
    QPushButton *ok = buttons->addButton(LoadZarnResString(2000), QDialogButtonBox::AcceptRole);
    ok->setObjectName(s("bbnOK"));
    ok->setAutoDefault(false);
    QPushButton *cancel = buttons->addButton(LoadZarnResString(2001), QDialogButtonBox::RejectRole);
    cancel->setObjectName(s("bbnCancel"));
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    into->addWidget(buttons);
    return ok;
}

// Shows a refusal raised by a check and keeps the dialog open.
void guarded(const std::function<void()> &work)
{
    // The work runs inside Qt slots, and an exception must not travel through Qt's signal
    // dispatch, so it ends here as a message. Something thrown that does not derive from
    // std::exception would still pass.
    try {
        work();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
}

} // namespace

// ---- Split Item ---------------------------------------------------------------------

TfrmSplitQty::TfrmSplitQty(Money qty, Money maxQty, QWidget *parent) : QDialog(parent), limit_(qMin(qty, maxQty))
{
    // limit_ is the smaller of the line's quantity and the caller's maximum: with 10 and 6 it is
    // 6, which is both the text offered at the start and the largest amount bbnOKClick accepts.
    setObjectName(s("frmSplitQty"));
    setWindowTitle(s("Split Item"));
    auto *outer = new QHBoxLayout(this);
    auto *box = new QGroupBox(s("Amount to Split"), this);
    auto *row = new QHBoxLayout(box);
    row->addWidget(new QLabel(s("Quantity :"), box));
    edQty = new QLineEdit(priceText(limit_), box);
    edQty->setObjectName(s("edQty"));
    row->addWidget(edQty);
    outer->addWidget(box);
    bbnOK = addButtons(this, outer);
    connect(bbnOK, &QPushButton::clicked, this, [this] { guarded([this] { bbnOKClick(); }); });
    connect(edQty, &QLineEdit::textChanged, this, [this] { bbnOK->setEnabled(!edQty->text().trimmed().isEmpty()); });
    // Enter goes through the button rather than straight to accept(), so a typed quantity meets
    // the same range check as a click.
    connect(edQty, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK->isEnabled())
            bbnOK->click();
    });
}

// Parses the edit's text afresh on each call and keeps no copy, so it serves the check on OK as
// well as the caller reading the form after it has closed.
Money TfrmSplitQty::GetQty() const
{
    return Money::fromDouble(TypedLineQuantity(edQty->text()));
}

// Enters a value and presses OK in one step, along the path a user takes. setText emits
// textChanged before it returns, so the button's enabled state already reflects the new text when
// it is tested.
void TfrmSplitQty::enterText(const QString &text)
{
    edQty->setText(text);
    if (bbnOK->isEnabled())
        bbnOK->click();
}

// Accepts amounts above zero up to and including limit_. With a limit of 6, 0 is refused with
// message 6013, 6.5 with 6016, and 6 passes. A refusal leaves by exception before accept(), so the
// dialog stays open with the text as typed.
void TfrmSplitQty::bbnOKClick()
{
    const Money v = GetQty();
    if (v <= Money())
        throw EZarnException(6013, {}, {0});
    if (v > limit_)
        throw EZarnException(6016, {}, {priceText(limit_)});
    accept();
}

// Zero means the user cancelled. It cannot be confused with an amount confirmed by OK, since
// bbnOKClick refuses zero, so callers can treat it as "no split".
Money ExecuteSplitQtyDialog(Money qty, Money maxQty)
{
    TfrmSplitQty form(qty, maxQty, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return Money();
    return form.GetQty();
}

// ---- Job Description ----------------------------------------------------------------------

TfrmNewJob::TfrmNewJob(const QString &defaultText, QWidget *parent) : QDialog(parent)
{
    setObjectName(s("frmNewJob"));
    setWindowTitle(s("Job Description"));
    auto *outer = new QHBoxLayout(this);
    auto *box = new QGroupBox(s("Job Description"), this);
    auto *row = new QHBoxLayout(box);
    edJobDesc = new QLineEdit(box);
    edJobDesc->setObjectName(s("edJobDesc"));
    // The limit follows the width of the column the text is stored in, and the default is cut to
    // the same 25 characters, so a longer proposal is shortened before the user sees it.
    edJobDesc->setMaxLength(25); // JOBS.DESC
    edJobDesc->setMinimumWidth(240);
    edJobDesc->setText(defaultText.left(25));
    row->addWidget(edJobDesc);
    outer->addWidget(box);
    bbnOK = addButtons(this, outer);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    const auto update = [this] { bbnOK->setEnabled(!edJobDesc->text().trimmed().isEmpty()); };
    connect(edJobDesc, &QLineEdit::textChanged, this, update);
    connect(edJobDesc, &QLineEdit::returnPressed, this, [this] {
        if (bbnOK->isEnabled())
            bbnOK->click();
    });
    // The default text was set before textChanged was connected, so the button's state has to be
    // worked out once by hand. A blank default therefore opens with OK disabled.
    update();
}

// Gives the text as typed, spaces included; trimming is used just to decide whether it is blank.
QString TfrmNewJob::Description() const { return edJobDesc->text(); }

void TfrmNewJob::enterText(const QString &text)
{
    edJobDesc->setText(text);
    if (bbnOK->isEnabled())
        bbnOK->click();
}

// The blank test is repeated after the dialog closes because an accepted result need not have come
// from the OK button. description is written on success alone, so after a cancel the caller's
// string still holds what it had.
bool AskNewJobDescription(const QString &defaultText, QString &description)
{
    TfrmNewJob form(defaultText, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted || form.Description().trimmed().isEmpty())
        return false;
    description = form.Description();
    return true;
}

// Returns the new job's number, or an empty string when the user gives no description; in that
// case no number is drawn and no row is added. A failure while numbering or storing is raised as
// message 6073 with the original exception attached as its cause.
QString CreateNewJobDialog(const QString &defaultText)
{
    QString description;
    if (!AskNewJobDescription(defaultText, description))
        return {};
    try {
        // The number (which may be typed by hand) first, then the row on its own.
        db::ConnectionPtr con = programConnection();
        db::Table jobs(con, s("JOBS"));
        jobs.open();
        jobs.append();
        // The counter fills JOBNO directly in the appended row, so this has to come after append()
        // and before the number is read back and the row posted.
        SysNumbers().SetNextJobNumber(jobs[s("JOBNO")]);
        jobs[s("DESC")].setAsString(description);
        const QString jobNo = jobs[s("JOBNO")].asString();
        jobs.post();
        return jobNo;
    } catch (...) {
        throw EZarnException(6073, {152}, {}, std::current_exception());
    }
}

// ---- Delete Invoice -----------------------------------------------------------------

TfrmDeleteInvoice::TfrmDeleteInvoice(const QString &docNumber, const QString &docType, QWidget *parent)
    : QDialog(parent)
{
    // The document type arrives as stored text and is turned into a TDocType to find the name
    // shown in the title.
    setObjectName(s("frmDeleteInvoice"));
    setWindowTitle(s("Delete ") + GetDocName(GetDocType(docType)) + s(" # : ") + docNumber.trimmed());
    // Without the close button in the title bar the user leaves through OK, Cancel or Escape, and
    // the last two both reject.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *outer = new QVBoxLayout(this);
    dbmReason = new QPlainTextEdit(this);
    dbmReason->setObjectName(s("dbmReason"));
    outer->addWidget(new QLabel(s("Reason :"), this));
    outer->addWidget(dbmReason);
    bbnOK = addButtons(this, outer, Qt::Horizontal);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    // A reason made of nothing but spaces or line breaks counts as missing, so OK stays disabled
    // for it.
    const auto update = [this] { bbnOK->setEnabled(!dbmReason->toPlainText().trimmed().isEmpty()); };
    connect(dbmReason, &QPlainTextEdit::textChanged, this, update);
    update();
}

// Setting the text fires textChanged at once, so a blank reason has already disabled OK by the
// time it is tested and the dialog then stays open.
void TfrmDeleteInvoice::enterText(const QString &text)
{
    dbmReason->setPlainText(text);
    if (bbnOK->isEnabled())
        bbnOK->click();
}

// Asks for the reason and records it in DelInvoices; the document itself is not touched here. True
// means the record has been written and the caller may go on with the deletion, false means the
// user backed out and nothing was stored.
bool ExecuteDeleteDocumentDialog(const QString &docNumber, const QString &docType, const QString &userName)
{
    TfrmDeleteInvoice form(docNumber, docType, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted || form.dbmReason->toPlainText().trimmed().isEmpty())
        return false;
    // The user name is cut to ten characters for its column, while the reason is stored exactly as
    // typed, untrimmed. The date is the local date of this machine, not the server's.
    programConnection()->execute(s("INSERT INTO DelInvoices (NUMBER, TYPE, [USER], [DATE], REASON) "
                                     "VALUES (:N, :T, :U, :D, :R)"),
                                 {{s("N"), docNumber},
                                  {s("T"), docType},
                                  {s("U"), userName.left(10)},
                                  {s("D"), QDate::currentDate()},
                                  {s("R"), form.dbmReason->toPlainText()}});
    return true;
}

// ---- Confirm Deposits for Invoice ------------------------------------------------------

TfrmPayTransfer::TfrmPayTransfer(db::ConnectionPtr con, const QString &customerID, const QString &docKind,
                                 const QString &docNumber, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), customerID_(customerID), docKind_(docKind), docNumber_(docNumber)
{
    // Lets the user tick unassigned payments of one customer and split them. Ticks are kept as
    // references in ticked_ and not in the rows, which refresh() throws away and builds again
    // after each change. Ticking writes nothing; Transfer() does that after the dialog is
    // accepted.
    setObjectName(s("frmPayTransfer"));
    setWindowTitle(s("Confirm Deposits for Invoice"));
    auto *outer = new QHBoxLayout(this);
    dbgPayments = new QTreeWidget(this);
    dbgPayments->setObjectName(s("dbgPayments"));
    dbgPayments->setRootIsDecorated(false);
    dbgPayments->setHeaderLabels({LoadZarnResString(3002), LoadZarnResString(3007), LoadZarnResString(3003),
                                  LoadZarnResString(3202)});
    dbgPayments->setMinimumWidth(460);
    // A custom menu is used so that Split can be enabled or disabled from the current rows just
    // before the menu opens.
    dbgPayments->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(dbgPayments);
    bbnOK = addButtons(this, outer);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(dbgPayments, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *it) { Toggle(it->data(0, Qt::UserRole).toString()); });
    // Space ticks or unticks the current payment, as a double click does.
    auto *tick = new QAction(s("Tick"), this);
    tick->setObjectName(s("actTick"));
    tick->setShortcut(Qt::Key_Space);
    // Limits the Space key to moments when the list has the focus, so Space still presses a
    // focused button. For this to work the action must belong to the list, which is why it is
    // added to dbgPayments below.
    tick->setShortcutContext(Qt::WidgetShortcut);
    connect(tick, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *it = dbgPayments->currentItem())
            Toggle(it->data(0, Qt::UserRole).toString());
    });
    dbgPayments->addAction(tick);
    auto *split = new QAction(s("Split"), this);
    split->setObjectName(s("mniSplit"));
    connect(split, &QAction::triggered, this, [this] {
        QTreeWidgetItem *it = dbgPayments->currentItem();
        if (!it)
            return;
        // The amount is asked for before Split() runs, so no transaction is open while the user
        // thinks. The reference is read from the row as an argument, because Split() ends in
        // refresh(), which deletes the row behind the pointer.
        db::Money amount;
        if (!InputCurrency(s("New Amount"), s("New Amount"), amount, true, false))
            return;
        guarded([&] { Split(it->data(0, Qt::UserRole).toString(), amount); });
    });
    addAction(split);
    connect(dbgPayments, &QWidget::customContextMenuRequested, this, [this, split](const QPoint &at) {
        QMenu menu;
        menu.addAction(split);
        split->setEnabled(dbgPayments->topLevelItemCount() > 0);
        menu.exec(dbgPayments->viewport()->mapToGlobal(at));
    });
    // Comes last because it fills the columns and sets the state of bbnOK, both of which must
    // exist by now.
    refresh();
}

// Rebuilds the list from AR and paints ticked_ onto it. A payment is offered while it has type UN,
// has no document type in OEDT and still has its full amount as balance, so one that is assigned
// or partly used drops out.
void TfrmPayTransfer::refresh()
{
    db::Query q(con_, s("SELECT A.\"DATE\", A.\"DESC\", A.BAL, A.REFERENCE FROM AR A WHERE TYPE = 'UN' AND OEDT IS NULL "
                          "AND BAL = AMT AND A.ID = :ID ORDER BY A.REFERENCE"));
    q.setParam(s("ID"), customerID_);
    q.open();
    // The selection is remembered by reference, since clear() deletes the items and a kept pointer
    // would dangle. If that payment is no longer listed, the search below leaves index 0 and the
    // first row becomes current.
    const QString current = dbgPayments->currentItem() ? dbgPayments->currentItem()->data(0, Qt::UserRole).toString() : QString();
    dbgPayments->clear();
    for (q.first(); !q.eof(); q.next()) {
        const QString ref = q[s("REFERENCE")].asString();
        auto *it = new QTreeWidgetItem(dbgPayments, {q[s("DATE")].asDate().toString(Qt::ISODate), q[s("DESC")].asString(),
                                                     priceText(q[s("BAL")].asMoney()),
                                                     ticked_.contains(ref) ? s("\u2714") : QString()});
        // The displayed columns do not include the reference, so it travels here as hidden data.
        // Toggling, splitting and restoring the selection find their payment through this role.
        it->setData(0, Qt::UserRole, ref);
        it->setTextAlignment(2, Qt::AlignRight);
        it->setTextAlignment(3, Qt::AlignCenter);
    }
    bbnOK->setEnabled(!ticked_.isEmpty());
    int at = 0;
    for (int i = 0; i < dbgPayments->topLevelItemCount(); ++i)
        if (dbgPayments->topLevelItem(i)->data(0, Qt::UserRole).toString() == current)
            at = i;
    if (dbgPayments->topLevelItemCount() > 0)
        dbgPayments->setCurrentItem(dbgPayments->topLevelItem(at));
}

// Lets the caller skip the dialog when the customer has nothing to assign.
bool TfrmPayTransfer::HasPayments() const { return dbgPayments->topLevelItemCount() > 0; }

QStringList TfrmPayTransfer::References() const
{
    QStringList out;
    for (int i = 0; i < dbgPayments->topLevelItemCount(); ++i)
        out << dbgPayments->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

// removeOne reports whether the reference was there, so one call both unticks a ticked payment and
// detects an unticked one, which is then added. The rebuild afterwards shows the mark and updates
// OK.
void TfrmPayTransfer::Toggle(const QString &reference)
{
    if (!ticked_.removeOne(reference))
        ticked_ << reference;
    refresh();
}

// Divides one payment into two. The existing row keeps the entered amount and the reference, and a
// new row takes the rest: 100 split at 30 leaves 30 under the old reference and 70 under the new
// one. Ticks go by reference, so a ticked payment stays ticked with its smaller amount while the
// new part starts unticked.
void TfrmPayTransfer::Split(const QString &reference, Money amount)
{
    db::Query q(con_, s("SELECT * FROM AR WHERE REFERENCE = :R AND TYPE = 'UN'"));
    q.setParam(s("R"), reference);
    q.open();
    // If the reference no longer names exactly one open payment, nothing is split and the list is
    // left as it is.
    if (q.isEmpty() || q.recordCount() != 1)
        return;
    const Money balance = q[s("BAL")].asMoney();
    // An amount equal to the balance is refused too, as it would leave a second payment of zero.
    if (amount >= balance)
        throw EZarnException(s("Amount is more then Payment Balance."));
    // Read before the update below overwrites AMT, since the rest is computed from the original
    // amount.
    const Money old = q[s("AMT")].asMoney();
    // The number before the unit of work: the counter writes on its own.
    const QString newRef = RightJustify(TSysNumbers(con_).NextReference(6).trimmed(), 6);
    db::Transaction tx(*con_);
    // AMT and BAL get the same value here and in the new row. Both parts thus still meet the BAL =
    // AMT condition of refresh() and Transfer(); changing one column alone would make the payment
    // vanish from the list.
    con_->execute(s("UPDATE AR SET AMT = :A, BAL = :A WHERE REFERENCE = :R AND TYPE = 'UN'"),
                  {{s("A"), QVariant::fromValue(amount)}, {s("R"), reference}});
    // The rest, a payment of its own under the new reference.
    sqlstatements::TARInsertValues rest;
    rest.Batch = q[s("BATCH")].asString();
    rest.Entity = q[s("ENTITY")].asString();
    rest.ID = q[s("ID")].asString();
    rest.Reference = newRef;
    rest.Type = s("UN");
    rest.Desc = q[s("DESC")].asString();
    rest.Date = q[s("DATE")].asDate();
    rest.Amt = rest.Bal = old - amount;
    sqlstatements::TSQLStatement insert;
    sqlstatements::ARInsertSQL(rest, insert);
    con_->execute(insert.Text, insert.Params);
    tx.commit();
    refresh();
}

// Assigns the ticked payments to the document as one unit. An exception before the commit leaves
// through the transaction, so a payment that can no longer be taken stops the whole assignment and
// not just its own part.
void TfrmPayTransfer::Transfer()
{
    db::Transaction tx(*con_);
    // The document is held until the unit ends: its delete waits for this
    // unit and then gives the deposits back, or has already taken it.
    const db::Params doc{{s("N"), docNumber_}, {s("T"), docKind_}};
    // Setting ID to itself changes no data; the statement is there for the row lock and for the
    // row count. A count other than 1 means the document is not there to receive deposits.
    if (con_->execute(s("UPDATE OE SET ID = ID WHERE NUMBER = :N AND TYPE = :T"), doc) != 1)
        throw EZarnException(16080, {}, {GetDocName(GetDocType(docKind_)), docNumber_.trimmed()});
    for (const QString &ref : ticked_) {
        const db::Params key{{s("R"), ref}};
        // A ticked reference that no longer names exactly one UN row is passed over without a
        // message. That differs from the case below, where the row exists but has been assigned or
        // used in the meantime, which is an error.
        if (con_->scalar(s("SELECT COUNT(*) FROM AR WHERE REFERENCE = :R AND TYPE = 'UN'"), key).toInt() != 1)
            continue;
        // Only while it is still free and whole, as it was offered.
        if (con_->execute(s("UPDATE AR SET INVNO = :N, OEDT = :T WHERE REFERENCE = :R AND TYPE = 'UN' "
                            "AND OEDT IS NULL AND BAL = AMT"),
                          {{s("N"), docNumber_}, {s("T"), docKind_}, {s("R"), ref}})
            != 1)
            throw EZarnException(16081, {}, {ref.trimmed()});
    }
    // An optional hook that runs while the document and payment rows are written but not yet
    // committed; an exception from it prevents the commit.
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

// Shows nothing when there are no free payments. Note the argument order: the form takes the kind
// before the number, the reverse of this function, and as both are strings the compiler would not
// notice a swap. Errors from Transfer() go to the caller, as the dialog has closed by then.
void ExecuteDepositTransferDialog(const QString &customerID, const QString &docNumber, const QString &docKind)
{
    TfrmPayTransfer form(programConnection(), customerID, docKind, docNumber, ui::dialogOwner());
    if (form.HasPayments() && ui::prompter().runModal(form) == QDialog::Accepted)
        form.Transfer();
}

// ---- Order choice ------------------------------------------------------------------------

TfrmPickOrders::TfrmPickOrders(db::ConnectionPtr con, const QString &customerID, TDocType fromKind, TDocType newKind,
                               QWidget *parent)
    : QDialog(parent), con_(std::move(con)), fromKind_(fromKind)
{
    setObjectName(s("frmPickOrders"));
    setWindowTitle(QStringLiteral("Select %1 to Make %2 From").arg(GetDocNames(fromKind), GetDocName(newKind)));
    auto *outer = new QHBoxLayout(this);
    dbgOrders = new QTreeWidget(this);
    dbgOrders->setObjectName(s("dbgOrders"));
    dbgOrders->setRootIsDecorated(false);
    dbgOrders->setHeaderLabels({LoadZarnResString(3021), LoadZarnResString(3007), LoadZarnResString(3023),
                                LoadZarnResString(3000), LoadZarnResString(3196)});
    dbgOrders->setMinimumWidth(520);
    outer->addWidget(dbgOrders);
    bbnOK = addButtons(this, outer);
    // The dialog closes only once the ticked orders pass the check, so the user can untick a
    // refused order and try again with the other ticks intact.
    connect(bbnOK, &QPushButton::clicked, this, [this] {
        if (CheckSelection())
            accept();
    });
    auto *all = new QAction(s("All"), this);
    all->setObjectName(s("mniAll"));
    connect(all, &QAction::triggered, this, [this] { SetTicked(Offered()); });
    auto *none = new QAction(s("None"), this);
    none->setObjectName(s("mniNone"));
    connect(none, &QAction::triggered, this, [this] { SetTicked({}); });
    dbgOrders->addActions({all, none});
    dbgOrders->setContextMenuPolicy(Qt::ActionsContextMenu);
    // bbnOK has to exist before this connection, because filling the rows below already emits
    // itemChanged and runs the handler.
    connect(dbgOrders, &QTreeWidget::itemChanged, this, [this] { bbnOK->setEnabled(!Ticked().isEmpty()); });

    // The inner join leaves out orders whose job number has no row in JOBS, and orders with a
    // subtotal of zero are not offered. The total shown includes tax. Sorting by job number,
    // highest first, keeps the orders of one job together.
    db::Query q(con_, s("SELECT O.NUMBER, J.\"DESC\", O.SUBTOTAL + O.FEDTAX AS TOTAL, O.JOBNO, O.COMPLETE "
                          "FROM OE O INNER JOIN JOBS J ON O.JOBNO = J.JOBNO WHERE O.TYPE = :T AND O.SUBTOTAL <> 0 "
                          "AND O.ID = :ID ORDER BY O.JOBNO DESC, O.NUMBER"));
    q.setParam(s("T"), sDocType(fromKind));
    q.setParam(s("ID"), customerID);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(dbgOrders, {q[s("NUMBER")].asString().trimmed(), q[s("DESC")].asString(),
                                                   priceText(q[s("TOTAL")].asMoney()), q[s("JOBNO")].asString(),
                                                   q[s("COMPLETE")].asBoolean() ? s("\u2714") : QString()});
        // The number is shown trimmed but kept here as stored, because CheckOrder compares it with
        // the key as the database holds it.
        it->setData(0, Qt::UserRole, q[s("NUMBER")].asString());
        it->setCheckState(0, Qt::Unchecked);
    }
    bbnOK->setEnabled(false);
}

// Returns the listed order numbers in their stored form and in display order, ticked or not.
QStringList TfrmPickOrders::Offered() const
{
    QStringList out;
    for (int i = 0; i < dbgOrders->topLevelItemCount(); ++i)
        out << dbgOrders->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

// Makes the ticks match the given list exactly: an order that is not named is unticked, so an
// empty list clears the selection. Numbers may be given as stored or trimmed.
void TfrmPickOrders::SetTicked(const QStringList &numbers)
{
    for (int i = 0; i < dbgOrders->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = dbgOrders->topLevelItem(i);
        const QString n = it->data(0, Qt::UserRole).toString();
        it->setCheckState(0, numbers.contains(n) || numbers.contains(n.trimmed()) ? Qt::Checked : Qt::Unchecked);
    }
    // Needed even though itemChanged updates OK as well, because that signal is not sent when no
    // tick actually changes.
    bbnOK->setEnabled(!Ticked().isEmpty());
}

QStringList TfrmPickOrders::Ticked() const
{
    QStringList out;
    for (int i = 0; i < dbgOrders->topLevelItemCount(); ++i)
        if (dbgOrders->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << dbgOrders->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return out;
}

// Checks that an order can be converted and throws if not. A missing order stops the check at
// once, whereas faults in its data are collected, so the user sees them together in one message.
// The lock test comes before that message is raised, so an order in use is reported as such first.
void TfrmPickOrders::CheckOrder(const QString &number)
{
    db::Connection &con = *con_;
    const QString type = sDocType(fromKind_);
    db::Query oe(con_, s("SELECT SALESMAN, ENTITY, JOBNO FROM OE WHERE NUMBER = :N AND TYPE = :T"));
    oe.setParam(s("N"), number);
    oe.setParam(s("T"), type);
    oe.open();
    if (oe.isEmpty())
        throw EZarnException(6006, {335});
    QStringList problems;
    // A blank value and a value with no matching row get different messages. Table and column
    // names cannot be bound as parameters and are inserted into the text, so they must remain
    // literals from this function; the value itself is bound.
    const auto check = [&](const QString &value, const char *table, const char *field, int word) {
        if (value.trimmed().isEmpty())
            problems << FormatZarnMessage(6105, {word}, {});
        else if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :V").arg(QLatin1String(table), QLatin1String(field)),
                             {{s("V"), value}})
                      .toInt())
            problems << FormatZarnMessage(6006, {word}, {});
    };
    check(oe[s("SALESMAN")].asString(), "SALESMEN", "SALESMAN", 344);
    // The entity is checked only when the system works with several accounts; otherwise a blank or
    // unknown one is no obstacle.
    if (con.scalar(s("SELECT MULTIACCT FROM Sys")).toBool())
        check(oe[s("ENTITY")].asString(), "ENTITY", "ENTITY", 90);
    check(oe[s("JOBNO")].asString(), "JOBS", "JOBNO", 152);
    // Left joins keep lines whose item or vendor no longer exists. Their joined columns are then
    // null, which is how the loop below tells a missing row from an inactive or discontinued one.
    db::Query lines(con_, s("SELECT d.ITEM, d.PARENTVEND, i.ITEM AS FOUND, i.DISCONTD, v.ID AS VENDOR, v.INACTIVE "
                              "FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.ITEM LEFT JOIN VEND v ON v.ID = d.PARENTVEND "
                              "WHERE d.NUMBER = :N AND d.TYPE = :T"));
    lines.setParam(s("N"), number);
    lines.setParam(s("T"), type);
    lines.open();
    if (lines.isEmpty())
        problems << LoadZarnResString(6392);
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString item = lines[s("ITEM")].asString().trimmed();
        if (item.isEmpty())
            problems << FormatZarnMessage(6105, {139}, {});
        else if (lines[s("FOUND")].isNull())
            problems << FormatZarnMessage(6118, {139}, {item});
        else if (lines[s("DISCONTD")].asBoolean())
            problems << FormatZarnMessage(6396, {item});
        // A line need not name a vendor, so a blank one is accepted. This test is separate from
        // the item test, so one line can add both an item problem and a vendor problem.
        if (!lines[s("PARENTVEND")].asString().trimmed().isEmpty()) {
            if (lines[s("VENDOR")].isNull())
                problems << FormatZarnMessage(6397, {item});
            else if (lines[s("INACTIVE")].asBoolean())
                problems << FormatZarnMessage(6566, {item});
        }
    }
    // An order another program has open is refused now, naming its holder,
    // rather than halfway through the conversion; the edit only tests the
    // record lock and is dropped again, nothing is written.
    db::Table held(con_, s("OE"));
    held.setIndexName(s("PK_NUMBER_TYPE"));
    held.open();
    if (held.findKey({number, type})) {
        // With a TdmSys available the edit goes through its EditRecord, otherwise through the
        // table's own edit(). Either way the record must be released by the cancel below.
        if (TdmSys *sys = dmSys())
            sys->EditRecord(held);
        else
            held.edit();
        held.cancel();
    }
    if (!problems.isEmpty()) {
        // Each problem ends with a comma and the last with a stop: a message
        // that has its own stop gives it up rather than end in ".," or "..".
        for (QString &p : problems)
            while (p.endsWith(QLatin1Char('.')))
                p.chop(1);
        // For the problems "A." and "B" the stops go first, then joining and trimming gives "A,",
        // a line break and "B.", so the list closes with a single stop.
        throw EZarnException(6537, {}, {number.trimmed(), (s("\r") + problems.join(s(",\r")) + s(".")).trimmed()});
    }
}

// Checks the ticked orders in list order and stops at the first that fails, so one message is
// shown at a time. With nothing ticked it returns true, which is why callers test for an empty
// selection themselves.
bool TfrmPickOrders::CheckSelection()
{
    try {
        for (const QString &n : Ticked())
            CheckOrder(n);
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
    return true;
}

// Runs the same form again after a failed check, so the ticks are still there on the next round.
// numbers is assigned on success alone; after a cancel it keeps its earlier content.
bool ExecutePickOrders(const QString &customerID, QStringList &numbers, TDocType fromKind, TDocType newKind)
{
    TfrmPickOrders form(programConnection(), customerID, fromKind, newKind, ui::dialogOwner());
    // An answer that closes the dialog without its OK still passes the check.
    while (ui::prompter().runModal(form) == QDialog::Accepted) {
        if (form.Ticked().isEmpty() || !form.CheckSelection())
            continue;
        numbers = form.Ticked();
        return true;
    }
    return false;
}

// ---- Order-line choice -----------------------------------------------------------------------

namespace {

// The tree has three levels, and a node's level is stored with it as its kind. NodeKeyRole then
// holds the order number, the line's RecordNo or the CutID. StatusRole is set on lines, where a
// non-blank value means the line cannot be split.
enum TNodeKind { nkOrder = 0, nkLine = 1, nkCut = 2 };
constexpr int KindRole = Qt::UserRole;
constexpr int NodeKeyRole = Qt::UserRole + 1;
constexpr int QtyRole = Qt::UserRole + 2;
constexpr int StatusRole = Qt::UserRole + 3;

QString nodeKey(const QTreeWidgetItem *it)
{
    return QStringLiteral("%1:%2").arg(it->data(0, KindRole).toInt()).arg(it->data(0, NodeKeyRole).toString());
}

} // namespace

TfrmPickOrderLines::TfrmPickOrderLines(db::ConnectionPtr con, const QStringList &numbers, TDocType fromKind,
                                       TDocType newKind, QWidget *parent)
    : QDialog(parent), con_(std::move(con)), numbers_(numbers), fromKind_(fromKind)
{
    // An empty selection is refused before any widget is built, and the exception reaches the
    // caller of ExecutePickOrderLines.
    if (numbers.isEmpty())
        throw EZarnException(s("There are no %s Selected."), {GetDocNames(fromKind)});
    setObjectName(s("frmPickOrderLines"));
    setWindowTitle(QStringLiteral("Pick %1 Lines to add to the New %2").arg(GetDocName(fromKind), GetDocName(newKind)));
    auto *outer = new QHBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("%1 Details").arg(GetDocName(fromKind)), this);
    auto *inner = new QVBoxLayout(box);
    chkList = new QTreeWidget(box);
    chkList->setObjectName(s("chkList"));
    chkList->setHeaderLabels({LoadZarnResString(3007), LoadZarnResString(139), s("Qty"), LoadZarnResString(3023)});
    chkList->setMinimumWidth(640);
    chkList->setMinimumHeight(320);
    chkList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    chkList->header()->setStretchLastSection(false);
    inner->addWidget(chkList);
    outer->addWidget(box);
    bbnOK = addButtons(this, outer);
    connect(bbnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(chkList, &QTreeWidget::itemChanged, this, [this] { updateOK(); });
    auto *split = new QAction(s("Split"), this);
    split->setObjectName(s("actSplit"));
    connect(split, &QAction::triggered, this, [this] {
        QTreeWidgetItem *it = chkList->currentItem();
        if (!it)
            return;
        // The keys are read from the node as arguments because a successful split rebuilds the
        // tree and deletes it; the pointer must not be used after either call returns.
        guarded([&] {
            if (it->data(0, KindRole).toInt() == nkLine)
                SplitLine(it->parent()->data(0, NodeKeyRole).toString(), it->data(0, NodeKeyRole).toInt());
            else if (it->data(0, KindRole).toInt() == nkCut)
                SplitCut(it->data(0, NodeKeyRole).toInt());
        });
    });
    connect(chkList, &QTreeWidget::currentItemChanged, this, [this, split](QTreeWidgetItem *it) {
        // Lines on a purchase order and kits are not split here.
        bool on = it && it->data(0, KindRole).toInt() != nkOrder;
        // The status is blank for an ordinary line that is not on a purchase order. A cut has no
        // status of its own, so the one of the line above it decides.
        if (on && it->data(0, KindRole).toInt() == nkLine)
            on = it->data(0, StatusRole).toString().trimmed().isEmpty();
        if (on && it->data(0, KindRole).toInt() == nkCut)
            on = it->parent()->data(0, StatusRole).toString().trimmed().isEmpty();
        split->setEnabled(on);
    });
    chkList->addAction(split);
    chkList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Runs after the connections and after bbnOK is created, since it ends by setting that
    // button's state.
    FillTree();
}

// Rebuilds the whole tree from the database, at the start and after each split, and carries the
// user's unticked nodes over. On the first call the tree is empty, so everything starts ticked.
void TfrmPickOrderLines::FillTree()
{
    QSet<QString> unticked;
    // Nodes without children are enough to remember, because an order or line with children
    // derives its state from them. What was unticked is stored rather than what was ticked, so a
    // node that did not exist before comes up ticked.
    for (QTreeWidgetItemIterator it(chkList); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->checkState(0) == Qt::Unchecked)
            unticked.insert(nodeKey(*it));
    // Blocks itemChanged while nodes are added, which would otherwise run updateOK on a half-built
    // tree; it is called once by hand at the end instead.
    const QSignalBlocker quiet(chkList);
    chkList->clear();
    const QString type = sDocType(fromKind_);
    // Turns a percentage into a fraction, so 15 becomes 0.15. A line without a matching tax rate
    // has a null here and counts as untaxed.
    const auto rate = [](const db::DataSet &q) { return q[s("RATE")].isNull() ? 0.0 : q[s("RATE")].asFloat() / 100; };
    for (const QString &number : numbers_) {
        db::Query oe(con_, s("SELECT o.NUMBER, o.SUBTOTAL, o.FEDTAX, o.TAXINCL, j.\"DESC\" FROM OE o "
                               "LEFT JOIN JOBS j ON o.JOBNO = j.JOBNO WHERE o.TYPE = :T AND o.NUMBER = :N"));
        oe.setParam(s("T"), type);
        // The number may come in trimmed or padded, so it is brought to the eight-character form
        // before the lookup. An order that is not found is left out of the tree without a message.
        oe.setParam(s("N"), RightJustify(number.trimmed(), 8));
        oe.open();
        if (oe.isEmpty())
            continue;
        const bool taxIncl = oe[s("TAXINCL")].asBoolean();
        // On tax-inclusive orders the stored subtotal is without tax, so the tax is added for
        // display; otherwise the subtotal is shown as it is.
        const Money value = taxIncl ? (oe[s("SUBTOTAL")].asMoney() + oe[s("FEDTAX")].asMoney()).rounded(2)
                                    : oe[s("SUBTOTAL")].asMoney();
        auto *order = new QTreeWidgetItem(chkList, {QStringLiteral("%1 # %2 - %3")
                                                        .arg(GetDocName(fromKind_), oe[s("NUMBER")].asString().trimmed(),
                                                             oe[s("DESC")].asString().trimmed()),
                                                    QString(), QString(), priceText(value)});
        QFont bold = order->font(0);
        bold.setBold(true);
        order->setFont(0, bold);
        order->setForeground(0, Qt::red);
        order->setData(0, KindRole, nkOrder);
        order->setData(0, NodeKeyRole, oe[s("NUMBER")].asString());
        // With auto-tristate, ticking the order ticks its lines, and a mixed set of lines shows as
        // partially checked. FillOrders relies on that third state to tell a whole order from a
        // part.
        order->setFlags(order->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        order->setCheckState(0, Qt::Checked);
        // Kit components have a ParentRec and are left out here, so a kit appears as one line and
        // can be picked only as a whole.
        db::Query lines(con_, s("SELECT d.Item, d.QtyShip, d.\"Desc\", d.RecordNo, d.Price, d.POStatus, d.Rounding, "
                                  "g.Rate, i.TYPE AS ITEMTYPE FROM OEDet d LEFT JOIN GSTRates g ON d.Taxable = g.ID "
                                  "LEFT JOIN ITEM i ON i.ITEM = d.Item WHERE d.Number = :N AND d.Type = :T "
                                  "AND d.ParentRec IS NULL ORDER BY d.ListOrder"));
        lines.setParam(s("N"), oe[s("NUMBER")].asString());
        lines.setParam(s("T"), type);
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            const double qty = lines[s("QtyShip")].asFloat();
            double unit = lines[s("Price")].asFloat();
            if (IsKit(lines[s("ITEMTYPE")].asInteger())) {
                // A kit's unit price is built from its components.
                db::Query kits(con_, s("SELECT d.Price, d.QtyShip, d.Rounding, g.Rate FROM OEDet d LEFT JOIN GSTRates g "
                                         "ON d.Taxable = g.ID WHERE d.Number = :N AND d.Type = :T AND d.ParentRec = :R"));
                kits.setParam(s("N"), oe[s("NUMBER")].asString());
                kits.setParam(s("T"), type);
                kits.setParam(s("R"), lines[s("RecordNo")].asFloat());
                kits.open();
                unit = 0;
                // Component quantities cover the whole line, so each is divided by the kit
                // quantity. For 2 kits made of 4 pieces at 10 and 2 at 5, the unit price is 10*4/2
                // + 5*2/2 = 25 and the line is worth 50.
                for (kits.first(); !kits.eof(); kits.next()) {
                    const double part = taxIncl ? kits[s("Price")].asFloat() * (1 + rate(kits)) - kits[s("Rounding")].asFloat()
                                                : kits[s("Price")].asFloat();
                    // A kit of quantity 0 has no share to give.
                    if (!qFuzzyIsNull(qty))
                        unit += part * kits[s("QtyShip")].asFloat() / qty;
                }
            } else if (taxIncl) {
                // Adds tax to the stored price and takes off the stored rounding difference. A
                // price of 8.70 at 15 percent gives 10.005, and a rounding of 0.005 brings it back
                // to 10.00.
                unit = unit * (1 + rate(lines)) - lines[s("Rounding")].asFloat();
            }
            auto *line = new QTreeWidgetItem(order, {lines[s("Desc")].asString().trimmed(),
                                                     lines[s("Item")].asString().trimmed(), QString::number(qty),
                                                     priceText(Money::fromDouble(RoundTo2DP(unit * qty)))});
            line->setData(0, KindRole, nkLine);
            line->setData(0, NodeKeyRole, lines[s("RecordNo")].asInteger());
            line->setData(0, QtyRole, qty);
            // "K" gives a kit a non-blank status, so the one test for a blank status excludes both
            // kits and lines on a purchase order from splitting.
            line->setData(0, StatusRole, IsKit(lines[s("ITEMTYPE")].asInteger()) ? s("K") : lines[s("POStatus")].asString());
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
            // nodeKey reads the kind and key from the node, so both must be set before this line;
            // the same holds for the cuts below.
            line->setCheckState(0, unticked.contains(nodeKey(line)) ? Qt::Unchecked : Qt::Checked);
            db::Query cuts(con_, s("SELECT Quantity, LocnDesc, CutID FROM ItemCuts WHERE Number = :N AND Type = :T "
                                     "AND ParentRec = :R ORDER BY CutID"));
            cuts.setParam(s("N"), oe[s("NUMBER")].asString());
            cuts.setParam(s("T"), type);
            cuts.setParam(s("R"), lines[s("RecordNo")].asFloat());
            cuts.open();
            for (cuts.first(); !cuts.eof(); cuts.next()) {
                const double cq = cuts[s("Quantity")].asFloat();
                auto *cut = new QTreeWidgetItem(line, {s("    ") + cuts[s("LocnDesc")].asString().trimmed(), QString(),
                                                       QString::number(cq),
                                                       priceText(Money::fromDouble(RoundTo2DP(cq * lines[s("Price")].asFloat())))});
                QFont italic = cut->font(0);
                italic.setItalic(true);
                cut->setFont(0, italic);
                cut->setData(0, KindRole, nkCut);
                cut->setData(0, NodeKeyRole, cuts[s("CutID")].asInteger());
                cut->setData(0, QtyRole, cq);
                cut->setFlags(cut->flags() | Qt::ItemIsUserCheckable);
                cut->setCheckState(0, unticked.contains(nodeKey(cut)) ? Qt::Unchecked : Qt::Checked);
            }
        }
    }
    // Quantities and values line up on the right.
    for (QTreeWidgetItemIterator it(chkList); *it; ++it)
        for (int c = 2; c < 4; ++c)
            (*it)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    chkList->expandAll();
    for (int c = 1; c < 4; ++c)
        chkList->resizeColumnToContents(c);
    updateOK();
}

// A partially checked order counts as chosen, so one ticked line or cut anywhere is enough to
// enable OK.
void TfrmPickOrderLines::updateOK()
{
    bool any = false;
    for (int i = 0; i < chkList->topLevelItemCount(); ++i)
        any = any || chkList->topLevelItem(i)->checkState(0) != Qt::Unchecked;
    bbnOK->setEnabled(any);
}

// Copies the ticks into picked, replacing what it held. Unticked nodes are left out, and Whole is
// true only for a fully ticked node: an order with one of its two lines unticked is added with
// Whole false and a single line whose Whole is true. Quantities are passed for cuts alone; a line
// is identified by its RecordNo.
void TfrmPickOrderLines::FillOrders(TOEOrders &picked) const
{
    picked.Clear();
    for (int i = 0; i < chkList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *o = chkList->topLevelItem(i);
        if (o->checkState(0) == Qt::Unchecked)
            continue;
        TOEOrder *order = picked.Add();
        order->Number = o->data(0, NodeKeyRole).toString();
        order->Whole = o->checkState(0) == Qt::Checked;
        for (int l = 0; l < o->childCount(); ++l) {
            const QTreeWidgetItem *li = o->child(l);
            if (li->checkState(0) == Qt::Unchecked)
                continue;
            TOEDetailLine *line = order->Add();
            line->RecordNo = li->data(0, NodeKeyRole).toInt();
            line->Whole = li->checkState(0) == Qt::Checked;
            for (int c = 0; c < li->childCount(); ++c) {
                const QTreeWidgetItem *ci = li->child(c);
                if (ci->checkState(0) != Qt::Checked)
                    continue;
                TOECutLine *cut = line->Add();
                cut->CutID = ci->data(0, NodeKeyRole).toInt();
                cut->Quantity = Money::fromDouble(ci->data(0, QtyRole).toDouble());
            }
        }
    }
}

// Divides one order line into two and commits at once. Refusals, questions, the new record number
// and both amounts come before the transaction, so no lock is held while a user decides. False
// means the user backed out or the amount would not divide the line, and nothing has changed.
bool TfrmPickOrderLines::SplitLine(const QString &number, int recordNo)
{
    db::Connection &con = *con_;
    const QString type = sDocType(fromKind_);
    const db::Params key{{s("N"), number}, {s("T"), type}, {s("R"), recordNo}};
    db::Query q(con_, s("SELECT d.*, i.TYPE AS ITEMTYPE, i.ITEM AS FOUND FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.Item "
                          "WHERE d.Number = :N AND d.Type = :T AND d.RecordNo = :R"));
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {161});
    if (q[s("FOUND")].isNull())
        throw EZarnException(6006, {139});
    if (IsKit(q[s("ITEMTYPE")].asInteger()))
        throw EZarnException(6310, {139, 387});
    // Every question before the unit of work.
    const bool hasCuts = con.scalar(s("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key)
                             .toInt() > 0;
    // Cuts describe the undivided quantity and cannot be shared out between two lines, so they are
    // removed after a warning. A line without cuts is split without this question.
    if (hasCuts
        && ui::prompter().message(ui::MessageKind::Warning, -1,
                                  s("Splitting this line will remove the cuts.\rAre you sure you wish to proceed?"),
                                  ui::Button::Yes | ui::Button::No)
               != ui::Button::Yes)
        return false;
    // Both quantities are rounded to two decimals so the comparison below is exact. Zero means no
    // split, and the full quantity would leave an empty line behind, so both end here.
    const Money qty = q[s("QtyShip")].asMoney().rounded(2);
    const Money part = ExecuteSplitQty(qty, qty).rounded(2);
    if (part.isZero() || part == qty)
        return false;
    const double newRec = TSysNumbers(con_).NextLineRecordNo(type, number);
    // For a line of 10 split at 4, the existing line keeps 6 and the new one gets 4.
    const double left = RoundTo2DP((qty - part).toDouble());
    // Both parts' amounts on the document's terms, from the line as it stands.
    const Money leftAmount = StoredLineAmountBeforeTax(con, number, type, recordNo, left);
    const Money partAmount = StoredLineAmountBeforeTax(con, number, type, recordNo, part.toDouble());
    {
        db::Transaction tx(con);
        // Tracks must go before the cuts, because the inner select finds them through ItemCuts;
        // after the cuts were deleted it would match nothing and the tracks would stay behind.
        con.execute(s("DELETE FROM tracks WHERE CutID IN (SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T "
                        "AND ParentRec = :R)"),
                    key);
        con.execute(s("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
        con.execute(s("UPDATE OEDet SET QtyShip = :Q, Extend = :E WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{s("Q"), left}, {s("E"), QVariant::fromValue(leftAmount)}, {s("N"), number}, {s("T"), type},
                     {s("R"), recordNo}});
        sqlstatements::TOEDetInsertValues v;
        v.Number = number;
        v.Type = type;
        v.RecordNo = newRec;
        // The new line takes its description, prices and tax codes from the row as read before the
        // split; quantity, amount and record number are its own. A column that should survive a
        // split must be copied here or just below, otherwise it keeps the default of the insert
        // values.
        for (const auto &[field, target] : {std::pair{"Item", &v.Item}, {"Desc", &v.Desc}, {"Taxable", &v.Taxable},
                                            {"TaxableBuy", &v.TaxableBuy}, {"ParentVend", &v.ParentVend},
                                            {"DspUnitOfM", &v.DspUnitOfM}})
            *target = q[s(field)].asString();
        v.Price = q[s("Price")].asMoney();
        v.Cost = q[s("Cost")].asMoney();
        v.SalesCost = q[s("SalesCost")].asMoney();
        v.RRP = q[s("RRP")].asMoney();
        v.DspFactor = q[s("DspFactor")].asFloat();
        v.Discount = q[s("Discount")].asFloat();
        v.ItemLoc = q[s("ItemLoc")].asInteger();
        v.OnSale = q[s("OnSale")].asBoolean();
        v.SaleDate = q[s("SaleDate")].asDate();
        v.Rounding = q[s("Rounding")].asFloat();
        v.QtyShip = part.toDouble();
        v.Extend = partAmount;
        v.ListOrder = con.scalar(s("SELECT COALESCE(MAX(ListOrder), 0) FROM OEDet WHERE Number = :N AND Type = :T"),
                                 {{s("N"), number}, {s("T"), type}})
                          .toInt();
        sqlstatements::TSQLStatement st;
        sqlstatements::OEDetInsertSQL(v, st);
        con.execute(st.Text, st.Params);
        // The customer's work in progress moves once, by the change of the order's total.
        const db::Params doc{{s("N"), number}, {s("T"), type}};
        const auto total = [&] {
            return Money::fromDouble(con.scalar(s("SELECT COALESCE(SUBTOTAL, 0) + COALESCE(FEDTAX, 0) FROM OE "
                                                    "WHERE NUMBER = :N AND TYPE = :T"),
                                                doc)
                                         .toDouble());
        };
        // Must be read before the recalculation overwrites the totals. Two separately rounded
        // lines can differ from the one they replace: if the total goes from 100.00 to 100.01, WIP
        // rises by 0.01. Doing this in the same transaction keeps the order and the customer's
        // balance in step.
        const Money before = total();
        RecalcDocumentTotalsOn(con_, number, type, false);
        const Money change = total() - before;
        if (!change.isZero())
            con.execute(s("UPDATE CustBal SET WIP = COALESCE(WIP, 0) + :D WHERE CUSTID = (SELECT ID FROM OE "
                            "WHERE NUMBER = :N AND TYPE = :T)"),
                        {{s("D"), QVariant::fromValue(change)}, {s("N"), number}, {s("T"), type}});
        tx.commit();
    }
    // Reads the tree again after the commit, so it shows stored data; if the split fails, the
    // exception passes this by and the tree keeps its earlier state.
    FillTree();
    return true;
}

// Divides one cut into two under the same line: a cut of 5 split at 2 becomes 3 and 2. The sum
// stays the same, so the line's quantity and the order's totals need no change, unlike in
// SplitLine.
bool TfrmPickOrderLines::SplitCut(int cutID)
{
    db::Connection &con = *con_;
    db::Query q(con_, s("SELECT * FROM ItemCuts WHERE CutID = :C"));
    q.setParam(s("C"), cutID);
    q.open();
    if (q.isEmpty())
        throw EZarnException(6006, {351});
    const Money qty = q[s("Quantity")].asMoney().rounded(2);
    const Money part = ExecuteSplitQty(qty, qty).rounded(2);
    if (part.isZero() || part == qty)
        return false;
    const double newCut = TSysNumbers(con_).NextCutNumber();
    // The tick has to be read now, since FillTree discards the nodes. A cut that is not in the
    // tree counts as ticked, matching the state new nodes get.
    const bool wasTicked = [&] {
        for (QTreeWidgetItemIterator it(chkList); *it; ++it)
            if ((*it)->data(0, KindRole).toInt() == nkCut && (*it)->data(0, NodeKeyRole).toInt() == cutID)
                return (*it)->checkState(0) == Qt::Checked;
        return true;
    }();
    {
        db::Transaction tx(con);
        con.execute(s("UPDATE ItemCuts SET Quantity = :Q WHERE CutID = :C"),
                    {{s("Q"), RoundTo2DP((qty - part).toDouble())}, {s("C"), cutID}});
        sqlstatements::TItemCutInsertValues v;
        v.Type = q[s("Type")].asString();
        v.Number = q[s("Number")].asString();
        v.Item = q[s("Item")].asString();
        v.CutLocn = q[s("CutLocn")].asString();
        v.LocnDesc = q[s("LocnDesc")].asString();
        v.Vendor = q[s("Vendor")].asString();
        // The same parent record keeps both parts under one line, and the track and location are
        // carried over as well; only quantity and CutID differ.
        v.ParentRec = q[s("ParentRec")].asFloat();
        v.TrackID = q[s("TrackID")].asInteger();
        v.Quantity = part.toDouble();
        v.CutID = newCut;
        sqlstatements::TSQLStatement st;
        sqlstatements::AddItemCutsInsertSQL(v, st);
        con.execute(st.Text, st.Params);
        tx.commit();
    }
    FillTree();
    // FillTree ticks the new cut because it was not among the remembered nodes. If the original
    // was unticked, its split-off part is unticked here, so a split does not add goods to the
    // selection. Signals are live again by now, so OK follows through itemChanged.
    if (!wasTicked)
        for (QTreeWidgetItemIterator it(chkList); *it; ++it)
            if ((*it)->data(0, KindRole).toInt() == nkCut && (*it)->data(0, NodeKeyRole).toInt() == int(newCut))
                (*it)->setCheckState(0, Qt::Unchecked);
    return true;
}

// On cancel picked is left untouched, though splits made in the dialog remain in the database. An
// empty list of numbers makes the form's constructor throw before anything is shown.
bool ExecutePickOrderLines(const QStringList &numbers, TOEOrders &picked, TDocType fromKind, TDocType newKind)
{
    TfrmPickOrderLines form(programConnection(), numbers, fromKind, newKind, ui::dialogOwner());
    if (ui::prompter().runModal(form) != QDialog::Accepted)
        return false;
    form.FillOrders(picked);
    return true;
}

// Registers these dialogs as the answers the editor and order code call, so it must run before one
// of them is needed. The order and line pickers are not registered here; they are called by name.
void InstallOrderEntryDialogs()
{
    EditorDialogAnswers().convertOrders = ExecuteConvertOrders;
    EditorDialogAnswers().depositTransfer = ExecuteDepositTransferDialog;
    EditorDialogAnswers().jobDescription = CreateNewJobDialog;
    OrderDialogAnswers().deleteDocument = ExecuteDeleteDocumentDialog;
    OrderDialogAnswers().splitQty = ExecuteSplitQtyDialog;
}

} // namespace zarn::orders
