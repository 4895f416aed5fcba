// Ledger writes: the memo form's change of an open invoice's number (AP
// INVNO); no amount changes, so nothing is posted.
#include "zarn/ledgers/MemBatch.h"

#include "MemoText.h"

#include "zarn/ledgers/MemoEdit.h"
#include "zarn/base/DocPick.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/MaskEdit.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace zarn::ledgers {

// Named apart from the other units of the library, which share a unity unit.
namespace membatch {

using namespace memotext;


constexpr int kGeneralLedger = 6; // the module table's index of the ledger program



} // namespace membatch

using namespace membatch;

// Builds the form, connects it and loads the first code. receivables fixes the ledger for the
// form's life: AR shows a customer's items, while AP lets the user choose between vendors and
// customers. The account is offered in the memo dialogs if the general ledger is installed.
TfrmMemo::TfrmMemo(bool receivables, QWidget *parent)
    : QWidget(parent), receivables_(receivables), showAccount_(ModuleInstalled(kGeneralLedger))
{
    setObjectName(rs("frmMemo"));
    setWindowTitle(rs("DR/CR Memos"));
    // The form frees itself when closed; OpenDrCrMemos relies on this and keeps no pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *record = new QGroupBox;
    auto *top = new QHBoxLayout;
    auto *select = new QGroupBox(rs("Select"));
    auto *selectLay = new QHBoxLayout(select);
    rbVendors = new QRadioButton(rs("Vendors"));
    rbVendors->setObjectName(rs("rbVendors"));
    rbCustomers = new QRadioButton(rs("Customers"));
    rbCustomers->setObjectName(rs("rbCustomers"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(rbVendors);
    choice->addButton(rbCustomers);
    // Checked before the group's signal is connected, and buttonClicked answers to clicks alone,
    // so this clears nothing.
    rbVendors->setChecked(true);
    selectLay->addWidget(rbVendors);
    selectLay->addWidget(rbCustomers);
    // In receivables the choice is hidden, and customers() is true whatever button is checked.
    select->setVisible(!receivables_);
    top->addWidget(select);
    edID = new ui::MaskEdit;
    edID->setObjectName(rs("edID"));
    edID->setEditMask(rs("999999;0; "));
    edID->setMaximumWidth(90);
    auto *idLabel = new QLabel(LoadZarnResString(3015));
    idLabel->setBuddy(edID);
    top->addWidget(idLabel);
    top->addWidget(edID);
    lblCompany = new QLabel;
    lblCompany->setObjectName(rs("lblCompany"));
    lblCompany->setMinimumWidth(260);
    top->addWidget(lblCompany, 1);
    auto *recordLay = new QVBoxLayout(record);
    recordLay->addLayout(top);

    // The six columns must keep the same order in the headings, in the fields table below and in
    // the cells that fill() writes.
    dbgItems = new QTableWidget(0, 6);
    dbgItems->setObjectName(rs("dbgItems"));
    dbgItems->setAccessibleName(receivables_ ? rs("Customer's items") : rs("Vendor's items"));
    dbgItems->setHorizontalHeaderLabels({LoadZarnResString(3036), LoadZarnResString(receivables_ ? 3084 : 3147),
                                         LoadZarnResString(3002), LoadZarnResString(3007), LoadZarnResString(3003),
                                         LoadZarnResString(3076)});
    dbgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItems->verticalHeader()->hide();
    dbgItems->horizontalHeader()->setStretchLastSection(true);
    dbgItems->setMinimumSize(660, 240);
    recordLay->addWidget(dbgItems);
    // The items are the ledger's posted rows, shown only: Enter walks their
    // cells, and nothing here writes them (F5 has no cell to put a result in).
    QList<ui::LineGridColumn> columns;
    // Each column as wide as its stored width (a date's ten, an amount's
    // 9,999,999.99), so the ledger's longest description shows whole.
    const std::pair<const char *, int> fields[] = {{"INVNODISP", 8}, {"TYPE", 2},  {"DATE", 10},
                                                   {"DESC", 40},     {"AMT", 13}, {"BALDISP", 13}};
    for (int c = 0; c < 6; ++c)
        columns << ui::LineGridColumn(QLatin1String(fields[c].first), ui::CellKind::ReadOnly).at(c).chars(fields[c].second);
    new ui::LineGridEditor(dbgItems, columns, this);
    ui::widenToColumns(*dbgItems);

    bbnOK = button("bbnOK", 2000);
    bbnAdd = button("bbnAdd", 2006);
    bbnEdit = button("bbnEdit", 2027);
    bbnDelete = button("bbnDelete", 2004);
    bbnHelp = button("bbnHelp", 2003);
    bbnPick = button("bbnPick", 2002);
    bbnHelp->setEnabled(false);
    // Pick belongs to the ID box: clicking it leaves the focus there.
    bbnPick->setFocusPolicy(Qt::NoFocus);
    // Enabled by the focus handler below once the ID box has the focus.
    bbnPick->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bbnOK, bbnAdd, bbnEdit, bbnDelete, bbnHelp, bbnPick})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(record);
    lay->addLayout(buttons);

    // A code belongs to one table, so switching between vendors and customers drops it together
    // with its items. With box and code_ both empty, leaving the box starts no lookup.
    connect(choice, &QButtonGroup::buttonClicked, this, [this] {
        code_.clear();
        edID->clear();
        lblCompany->clear();
        items_.clear();
        fill();
    });
    // editingFinished comes on leaving the box even if nothing was typed. Comparing trimmed values
    // avoids a needless reload: "12" equals a stored code of four blanks and 12. After a refused
    // code the two still differ, so leaving the box checks it again.
    connect(edID, &QLineEdit::editingFinished, this, [this] {
        if (edID->value().trimmed() != code_.trimmed())
            enterCode(edID->value());
    });
    // The signal covers the whole application. Focus going to another window or to nothing is
    // ignored, so Pick keeps its state until the focus lands on a control of this form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            bbnPick->setEnabled(now == edID);
    });
    // The filter covers the ID box and both radio buttons, which gives them Enter as a way to the
    // next control.
    for (QWidget *w : {static_cast<QWidget *>(edID), static_cast<QWidget *>(rbVendors), static_cast<QWidget *>(rbCustomers)})
        w->installEventFilter(this);
    // Actions that may throw run guarded, so an error becomes a message and does not escape
    // through Qt's signal handling.
    connect(bbnPick, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { pick(); }); });
    connect(bbnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(bbnAdd, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { add(); }); });
    connect(bbnEdit, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { edit(); }); });
    connect(bbnDelete, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { remove(); }); });
    connect(dbgItems, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
    // In receivables a double click adds a memo, or edits the one there. Payables has a context
    // menu for the invoice number instead; the action is created before the first items load,
    // because updateButtons() sets its state.
    if (receivables_) {
        connect(dbgItems, &QTableWidget::cellDoubleClicked, this, [this] { ui::runGuarded([this] { add(); }); });
    } else {
        mniChangeInvNo = new QAction(rs("Change Invoice Number"), dbgItems);
        mniChangeInvNo->setObjectName(rs("mniChangeInvNo"));
        dbgItems->addAction(mniChangeInvNo);
        dbgItems->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(mniChangeInvNo, &QAction::triggered, this, [this] { ui::runGuarded([this] { changeInvoiceNumber(); }); });
    }

    // The first vendor's (customer's) code shown, selected.
    const QString first = dmSys()->MainCon()
                              ->scalar(receivables_ ? rs("SELECT MIN(ID) FROM CUST") : rs("SELECT MIN(ID) FROM VEND"))
                              .toString();
    // With no vendors or customers on file the form opens empty.
    if (!first.isEmpty())
        enterCode(first);
    // Typing then replaces the code shown.
    edID->selectAll();
    updateButtons();
}

bool TfrmMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on as Tab does; leaving the ID box looks its code up.
            focusNextChild();
            return true;
        }
    }
    // The double click picks if the box already has the focus; otherwise it is handled as an
    // ordinary click.
    if (watched == edID && event->type() == QEvent::MouseButtonDblClick && edID->hasFocus()) {
        ui::runGuarded([this] { pick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Tells which table a code belongs to. In payables with Customers chosen, the items still come
// from AP but are found by customer.
bool TfrmMemo::customers() const
{
    return receivables_ || rbCustomers->isChecked();
}

// Decides which items can carry a memo: IN in payables; IN, LC and UN in receivables. The buttons,
// the balance column and hasMemo all go by it.
bool TfrmMemo::takesMemo(const Item &item) const
{
    const QString t = item.type.trimmed();
    if (!receivables_)
        return t == QLatin1String("IN");
    return t == QLatin1String("IN") || t == QLatin1String("LC") || t == QLatin1String("UN");
}

// Looks up a code and shows its items. An unknown or inactive one gives a message, puts the focus
// back in the box and returns false, with code_ and the items left as they were.
bool TfrmMemo::enterCode(const QString &typed)
{
    db::Connection &con = *dmSys()->MainCon();
    // Codes are compared right-justified to six places, so "12" becomes four blanks and 12.
    const QString code = RightJustify(typed.trimmed(), 6);
    const QString table = customers() ? rs("CUST") : rs("VEND");
    db::Query q(con.shared_from_this(), rs("SELECT ID, COMPANY, InActive FROM %1 WHERE ID = :ID").arg(table));
    q.setParam(rs("ID"), code);
    q.open();
    const bool found = !q.eof();
    const bool inactive = found && q[rs("InActive")].asBoolean();
    // The values are copied out first, because the query is closed before a message can appear.
    const QString company = found ? q[rs("COMPANY")].asString().trimmed() : QString();
    q.close();
    if (!found || inactive) {
        // Thrown inside the guard so that the message is shown here and the function can go on to
        // return false.
        ui::runGuarded([&] {
            if (!found)
                throw EZarnException(6006, {customers() ? 27 : 29});
            throw EZarnException(customers() ? 6545 : 6564);
        });
        edID->setFocus();
        return false;
    }
    // code_ is set before reload(), which reads it. The box gets the same value, so leaving it
    // does not look the code up again.
    code_ = code;
    edID->setValue(code_);
    lblCompany->setText(company);
    reload();
    return true;
}

// Rebuilds items_ from the database and redraws the table; it runs after each change so that memo
// marks and balances are current. An empty code leaves the list empty.
void TfrmMemo::reload()
{
    items_.clear();
    if (!code_.isEmpty()) {
        db::Connection &con = *dmSys()->MainCon();
        // The outer join keeps items without a memo, whose MEMOREF is then null. Receivables
        // selects an empty CUSTID so that one loop can read both results.
        const QString sql =
            receivables_
                ? rs("SELECT A.REFERENCE, A.INVNO, A.\"TYPE\", A.\"DATE\", A.\"DESC\", A.AMT, A.BAL, A.ENTITY, A.ID, "
                     "'' AS CUSTID, M.REFERENCE AS MEMOREF, M.DRCR AS MEMODRCR, M.AMT AS MEMOAMT "
                     "FROM AR A LEFT OUTER JOIN ARMemo M ON M.REFERENCE = A.REFERENCE WHERE A.ID = :C "
                     "ORDER BY A.\"DATE\", A.REFERENCE")
                : rs("SELECT A.REFERENCE, A.INVNO, A.\"TYPE\", A.\"DATE\", A.\"DESC\", A.AMT, A.BAL, A.ENTITY, A.ID, "
                     "A.CUSTID, M.REFERENCE AS MEMOREF, M.DRCR AS MEMODRCR, M.AMT AS MEMOAMT "
                     "FROM AP A LEFT OUTER JOIN APMemo M ON M.REFERENCE = A.REFERENCE WHERE A.%1 = :C "
                     "ORDER BY A.\"DATE\", A.REFERENCE")
                      .arg(customers() ? rs("CUSTID") : rs("ID"));
        db::Query q(con.shared_from_this(), sql);
        q.setParam(rs("C"), code_);
        q.open();
        for (; !q.eof(); q.next()) {
            Item it;
            it.reference = q[rs("REFERENCE")].asString();
            it.invNo = q[rs("INVNO")].asString();
            it.type = q[rs("TYPE")].asString();
            it.date = q[rs("DATE")].asDate();
            it.desc = q[rs("DESC")].asString();
            it.amount = q[rs("AMT")].asMoney();
            it.balance = q[rs("BAL")].asMoney();
            it.entity = q[rs("ENTITY")].asString();
            // In receivables this ID is the customer's, and add() passes it on as such.
            it.vendor = q[rs("ID")].asString();
            it.customer = q[rs("CUSTID")].asString();
            // A memo row counts if the item's type takes memos; on another type it is ignored, so
            // the item is neither marked red nor open to Edit.
            it.hasMemo = !q[rs("MEMOREF")].asString().isEmpty() && takesMemo(it);
            it.memoDrCr = q[rs("MEMODRCR")].asString();
            it.memoAmount = q[rs("MEMOAMT")].asMoney();
            items_.push_back(it);
        }
    }
    fill();
}

// Redraws the table from items_, with row r showing items_[r]; the other methods depend on that
// match to find the selected item.
void TfrmMemo::fill()
{
    // Read before the rows are removed, as that loses the current row.
    const int keep = std::max(0, dbgItems->currentRow());
    dbgItems->setRowCount(0);
    dbgItems->setRowCount(int(items_.size()));
    for (int r = 0; r < int(items_.size()); ++r) {
        const Item &it = items_[size_t(r)];
        const QString t = it.type.trimmed();
        // The number is shown for invoices, and in receivables for UN items as well; other types
        // leave the cell blank.
        const bool shownNumber = t == QLatin1String("IN") || (receivables_ && t == QLatin1String("UN"));
        QString balance;
        if (takesMemo(it)) {
            db::Money b = it.balance;
            // The receivables list shows the balance the memo leaves.
            if (receivables_ && it.hasMemo)
                b = MemoNewBalance(t, it.memoDrCr, it.balance, it.memoAmount).value_or(b);
            balance = moneyText(b);
        }
        const QStringList cells{shownNumber ? it.invNo.trimmed() : QString(), t, it.date.toString(db::shortDateFormat()),
                                it.desc.trimmed(), moneyText(it.amount), balance};
        for (int c = 0; c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells[c]);
            // The last two columns are amounts.
            if (c >= 4)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Red marks an item that has a memo.
            if (it.hasMemo)
                cell->setForeground(Qt::red);
            dbgItems->setItem(r, c, cell);
        }
    }
    if (!items_.empty())
        dbgItems->setCurrentCell(std::min(keep, int(items_.size()) - 1), 0);
    // Needed for an empty list, where no cell becomes current to trigger the update.
    updateButtons();
}

// Gives -1 if there is no selection or the row has no item. The upper bound matters while fill()
// clears the table, since items_ may already be shorter than the rows still shown.
int TfrmMemo::currentRow() const
{
    const int r = dbgItems->currentRow();
    return r >= 0 && r < int(items_.size()) ? r : -1;
}

void TfrmMemo::setCurrentRow(int row)
{
    dbgItems->setCurrentCell(row, 0);
    updateButtons();
}

// Add and Edit exclude each other: an item that takes a memo offers Add without one, and Edit and
// Delete with one. Without a selected item all of them are off.
void TfrmMemo::updateButtons()
{
    const int r = currentRow();
    const bool memoItem = r >= 0 && takesMemo(items_[size_t(r)]);
    const bool has = memoItem && items_[size_t(r)].hasMemo;
    bbnAdd->setEnabled(memoItem && !has);
    bbnEdit->setEnabled(has);
    bbnDelete->setEnabled(has);
    // Null in receivables, where the action is not created.
    if (mniChangeInvNo)
        mniChangeInvNo->setEnabled(memoItem);
}

// Works in payables alone, where the action exists, and for items it is enabled for.
void TfrmMemo::changeInvoiceNumber()
{
    const int r = currentRow();
    if (r < 0 || !mniChangeInvNo || !mniChangeInvNo->isEnabled())
        return;
    QString number = items_[size_t(r)].invNo.trimmed();
    if (!InputText(rs("Enter new Invoice Number"), rs("Invoice #"), number, 8))
        return;
    // Stored in upper case and right-aligned to eight, so "a12" becomes five blanks and A12. The
    // type test in the statement keeps other records with that reference unchanged.
    dmSys()->MainCon()->execute(rs("UPDATE AP SET INVNO = :N WHERE REFERENCE = :R AND \"TYPE\" = 'IN'"),
                                {{rs("N"), number.trimmed().toUpper().rightJustified(8)},
                                 {rs("R"), items_[size_t(r)].reference}});
    reload();
}

// Reached from the button and, in receivables, from a double click on any item, so it makes its
// own checks: an item with a memo goes to edit(), and one that cannot take a memo is stopped by
// the disabled button.
void TfrmMemo::add()
{
    const int r = currentRow();
    if (r < 0)
        return;
    // A copy, so the reference used after the dialog does not depend on items_.
    const Item it = items_[size_t(r)];
    if (it.hasMemo) {
        edit();
        return;
    }
    if (!bbnAdd->isEnabled())
        return;
    // The first ID is the customer in both ledgers. Receivables takes it from vendor, where
    // reload() put the item's ID, and passes the type; payables passes customer and vendor and
    // leaves the type empty.
    const bool saved = receivables_ ? AddDrCrMemo(showAccount_, true, it.vendor, QString(), it.reference, it.entity,
                                                  it.type, it.balance)
                                    : AddDrCrMemo(showAccount_, false, it.customer, it.vendor, it.reference, it.entity,
                                                  QString(), it.balance);
    if (!saved)
        return;
    // A memo without an amount is no memo.
    dmSys()->MainCon()->execute(
        rs("DELETE FROM %1 WHERE REFERENCE = :R AND (AMT IS NULL OR AMT = 0)").arg(receivables_ ? rs("ARMemo") : rs("APMemo")),
        {{rs("R"), it.reference}});
    reload();
    dbgItems->setFocus();
}

// The list is read again only if the dialog reports a change.
void TfrmMemo::edit()
{
    const int r = currentRow();
    if (r < 0 || !items_[size_t(r)].hasMemo)
        return;
    const Item it = items_[size_t(r)];
    if (EditDrCrMemo(showAccount_, receivables_, it.reference, it.entity, it.balance))
        reload();
}

// Deletes the memo after confirmation; the ledger item itself stays, and the reload shows it
// without the red mark.
void TfrmMemo::remove()
{
    const int r = currentRow();
    if (r < 0 || !items_[size_t(r)].hasMemo)
        return;
    if (!ui::confirm(5002, FormatZarnMessage(5002, {kMemo}, {})))
        return;
    dmSys()->MainCon()->execute(
        rs("DELETE FROM %1 WHERE REFERENCE = :R").arg(receivables_ ? rs("ARMemo") : rs("APMemo")),
        {{rs("R"), items_[size_t(r)].reference}});
    reload();
}

// Runs the customer or vendor list and passes the choice to enterCode(), so a picked code gets the
// same checks as a typed one. Dismissing the list changes nothing.
void TfrmMemo::pick()
{
    const db::ConnectionPtr con = dmSys()->MainCon()->shared_from_this();
    QString picked;
    if (customers()) {
        picked = code_;
        if (!picklists::CallCustomerPick(con, picked, dmSys()->MultiAcct(), CurrentModuleUser().entity, false, receivables_))
            return;
    } else {
        QVariant result;
        if (!PickRecordRes(con,
                           rs("SELECT V.ID, V.COMPANY, V.ADDR1, V.CITY, A.BALANCE FROM VEND V LEFT OUTER JOIN APAGING A "
                              "ON V.ID = A.ID WHERE (NOT V.ID IS NULL)"),
                           rs("Vendor"), rs("ID"), result, 0, {3015, 3016, 3017, 3064, 3076},
                           {rs("V.ID"), rs("V.COMPANY"), rs("V.ADDR1"), rs("V.CITY"), rs("A.BALANCE")}, {}))
            return;
        picked = result.toString();
    }
    enterCode(picked);
    dbgItems->setFocus();
}

// Shows the form as a tracked child of the module's main window, or as a window of its own if
// there is none.
void OpenDrCrMemos(bool receivables)
{
    TModuleMainWindow *main = TModuleMainWindow::Current();
    auto *form = new TfrmMemo(receivables);
    if (main) {
        main->trackWindow(QStringLiteral("Memo"), form);
        main->ShowChildCentred(form);
    } else {
        form->show();
    }
}

} // namespace zarn::ledgers
