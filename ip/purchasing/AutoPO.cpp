/*
 * Finds items whose available stock has fallen below their minimum, lets the user tick them, and
 * makes one purchase order per vendor for the ticked ones. The window works in two steps: item
 * classes are chosen first, then AutoPOCandidates fills rows_, which the table shows and ToggleRow
 * changes. On the second OK, MakeAutoPOs turns the ticked rows into a batch and runs it. The
 * candidates come sorted by vendor, and MakeAutoPOs relies on that order to group them. ticks_ has
 * to match the ticked flags in rows_, since it decides whether OK is enabled.
 */
#include "zarn/ip/AutoPO.h"

#include "zarn/ip/MakePOs.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString ra(const char *s) { return QLatin1String(s); }

// A null figure counts as 0, so an item without a maximum or on-order quantity still takes part in
// the arithmetic.
double autoNum(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

// One grouped query: key -> summed value.
QHash<QString, double> sums(db::Connection &con, const QString &sql)
{
    QHash<QString, double> out;
    // shared_from_this needs a connection that is already owned by a shared pointer; one made on
    // the stack would fail here.
    db::Query q(con.shared_from_this());
    q.setSql(sql);
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.insert(q.fields().at(0)->asString(), autoNum(q.fields().at(1)->value()));
    return out;
}

} // namespace

// Reads the items that could be reordered, works out what is available of each and keeps those
// below their minimum. An empty class list means no class filter, not an empty result.
QList<TAutoCandidate> AutoPOCandidates(db::Connection &con, const QStringList &classes)
{
    // Items without a positive minimum, discontinued items and items with a blank vendor never
    // become candidates: the first have no level to fall below, the last no one to order from.
    QString sql = ra("SELECT I.Vendor, I.Item, I.[Max], I.OnHand, I.OnOrder, I.Factor, I.Cost, I.TaxableBuy, I.[Desc], "
                     "I.[Min], I.Type, I.BuffCost_A, I.UOfMOrders FROM Item I WHERE Type IN (")
                  + ITsToString(TItemTypes{itProduct, itStockItem})
                  + ra(") AND I.[Min] > 0 AND ((DISCONTD = FALSE) OR (DISCONTD IS NULL)) "
                       "AND I.Vendor IS NOT NULL AND TRIM(I.Vendor) <> ''");
    db::Params params;
    if (!classes.isEmpty()) {
        QStringList places;
        // Each class gets its own parameter, :C0, :C1 and so on, so a class code never becomes
        // part of the SQL text.
        for (int i = 0; i < classes.size(); ++i) {
            places << ra(":C%1").arg(i);
            params.insert(ra("C%1").arg(i), classes[i]);
        }
        sql += ra(" AND I.CLASS IN (") + places.join(ra(", ")) + ra(")");
    }
    // The order matters beyond display: MakeAutoPOs opens a new order at each change of vendor, so
    // scattered rows of one vendor would end up in several orders.
    sql += ra(" ORDER BY I.VENDOR, I.ITEM");

    // Stock and reservations of every item at once, never one query per item.
    const QHash<QString, double> rolls =
        sums(con, ra("SELECT PARENTITEM, SUM(ONHAND) FROM ITEM WHERE TYPE IN (") + ITsToString(TItemTypes{itRollStock})
                      + ra(") AND PARENTITEM IS NOT NULL GROUP BY PARENTITEM"));
    // Lines of type 'O' all count as reserved. Lines of type 'I' count only while their header is
    // neither posted nor complete, with a null flag read as not set.
    const QHash<QString, double> reserved = sums(
        con, ra("SELECT D.Item, SUM(D.QtyShip) FROM OEDet D LEFT OUTER JOIN OE O ON D.Number = O.Number AND D.Type = O.Type "
                "WHERE D.Type = 'O' OR (D.Type = 'I' AND (O.POSTED IS NULL OR O.POSTED = FALSE) "
                "AND (O.COMPLETE IS NULL OR O.COMPLETE = FALSE)) GROUP BY D.Item"));

    QList<TAutoCandidate> out;
    db::Query q(con.shared_from_this());
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        TAutoCandidate c;
        c.vendor = q[ra("Vendor")].asString();
        c.item = q[ra("Item")].asString();
        c.type = q[ra("Type")].asInteger();
        c.max = autoNum(q[ra("Max")].value());
        c.min = autoNum(q[ra("Min")].value());
        c.onOrder = autoNum(q[ra("OnOrder")].value());
        const double ownOnHand = autoNum(q[ra("OnHand")].value());
        // A product's stock is the sum of the rolls that name it as parent, or 0 without any. Its
        // own OnHand is taken as reservations with the sign turned: -120 there means 120 reserved.
        if (IsInvProduct(c.type)) {
            c.onhand = rolls.value(c.item);
            c.reserved = -ownOnHand;
        } else if (IsStockItem(c.type)) {
            // A stock item holds its own quantity, so only its reservations come from the grouped
            // query, and none found gives 0.
            c.onhand = ownOnHand;
            c.reserved = reserved.value(c.item);
        }
        // Available is on hand plus on order less reserved. With 100, 50 and 120 that is 30, which
        // is below a minimum of 40, so the item stays in the list. An item exactly at its minimum
        // is left out.
        if (!(c.onhand + c.onOrder - c.reserved < c.min))
            continue;
        // Fills up to the maximum, not just to the minimum: with a maximum of 200 and 30
        // available, 170 are to be added. This is in stock units; the purchase factor is applied
        // later.
        c.toAdd = c.max - (c.onOrder + c.onhand - c.reserved);
        c.desc = q[ra("Desc")].asString();
        c.cost = q[ra("Cost")].isNull() ? Money() : q[ra("Cost")].asMoney();
        c.taxable = q[ra("TaxableBuy")].asString();
        c.factor = autoNum(q[ra("Factor")].value());
        c.uofm = q[ra("UOfMOrders")].asString();
        c.buffCost = q[ra("BuffCost_A")].isNull() ? Money() : q[ra("BuffCost_A")].asMoney();
        out << c;
    }
    return out;
}

// Collects all orders in a batch first and runs it once at the end, so the questions are over
// before the run starts. Returns the order numbers, or an empty list when the dispatch question is
// declined or no row is ticked.
QStringList MakeAutoPOs(TdmSys &sys, const QList<TAutoCandidate> &rows, const TPOBulkAsk &ask, const QString &userName)
{
    TPODispatch d;
    if (!ask.dispatch(d))
        return {};
    const int decimals = qMax(0, sys.Sys()[ra("QTYDEC")].asInteger());
    // Everything asked first: each vendor's number and extras.
    TPOBatch batch(sys, d, QString(), userName, true);
    QString vendor;
    // Needed because vendor starts empty: without it, a first row with an empty vendor would look
    // like a continuation and no order would be opened for it.
    bool first = true;
    for (const TAutoCandidate &c : rows) {
        if (!c.ticked)
            continue;
        // Unticked rows have been skipped by now, so a vendor without a ticked row is not asked
        // about and uses no number.
        if (first || c.vendor != vendor) {
            first = false;
            vendor = c.vendor;
            const QString number = ask.number();
            QList<int> extras;
            // Declining the extras drops only the extras; the order itself goes on.
            if (!ask.extras(vendor, extras))
                extras.clear();
            batch.StartOrder(vendor, number, extras);
        }
        // f is a divisor below, and a null Factor arrives here as 0, which is why it passes
        // through DivideOK. The line itself keeps the factor as stored.
        const double f = DivideOK(c.factor);
        sqlstatements::TIPDetInsertValues v;
        v.Item = c.item;
        v.Desc = c.desc;
        v.Factor = c.factor;
        v.UofM = c.uofm;
        v.BuffCost = c.buffCost;
        v.Taxable = c.taxable;
        // Turns the shortage into purchase units. With a maximum of 200, 30 available and f of 10,
        // the quantity is 17; a cost of 2.50 per stock unit becomes 25.00, and the line extends to
        // 425.00. The quantity is rounded first, so the extension agrees with the quantity on the
        // order.
        v.Qty = RoundToXDP((c.max - (c.onhand + c.onOrder - c.reserved)) / f, decimals);
        v.Cost = c.cost.multipliedBy(f);
        v.Extend = RoundTo2DP(v.Cost.multipliedBy(v.Qty));
        // The tax is computed from the cost of one purchase unit, not from the extended amount.
        v.FedTax = batch.TaxOf(v.Cost, c.taxable);
        batch.AddLine(v);
    }
    batch.Finish();
    if (batch.Numbers().isEmpty())
        return {};
    // Whatever fails in the run reaches the user under one message, with the first exception kept
    // inside it as the cause.
    try {
        RunPOBatch(sys, batch.Lines());
    } catch (...) {
        throw EZarnException(QStringLiteral("Unable to make Purchase Orders"), std::current_exception());
    }
    return batch.Numbers();
}

// ---- the window --------------------------------------------------------------

namespace {
// The order here must match both the header labels in the constructor and the cells in showRow.
// The figures from acMin to acToAdd must stay together, as showRow aligns them as a range, and
// acCount must stay last because it sets the number of columns.
enum AutoCol { acItem, acImIndex, acDesc, acMin, acMax, acOnhand, acOnOrder, acReserved, acToAdd, acAddIt, acCount };
}

// Builds both steps at once, with the item list hidden until the first OK. The signals that lead
// to updateOK are connected last, after bbnOK exists and the classes are filled in.
TfrmAutoGenerate::TfrmAutoGenerate(QWidget *parent) : QDialog(parent), ask_(DefaultPOBulkAsk(BulkSys()))
{
    setObjectName(ra("frmAutoGenerate"));
    setWindowTitle(ra("Auto Generate Purchase Orders"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    gbClasses = new QGroupBox(LoadZarnResString(3145), this);
    gbClasses->setObjectName(ra("rptItemClass"));
    auto *cl = new QVBoxLayout(gbClasses);
    ckbAll = new QCheckBox(LoadZarnResString(140), gbClasses);
    ckbAll->setObjectName(ra("ckbAll"));
    ckbAll->setChecked(true);
    cl->addWidget(ckbAll);
    rptItemClass = new QListWidget(gbClasses);
    rptItemClass->setObjectName(ra("lbItemClass"));
    rptItemClass->setAccessibleName(LoadZarnResString(3145));
    cl->addWidget(rptItemClass);
    {
        db::Query q(BulkSys().MainCon());
        q.setSql(ra("SELECT I.CLASS, I.CLASSDESC FROM ITEMCLASS I WHERE 0=0 ORDER BY I.CLASS"));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto *it = new QListWidgetItem(q[ra("CLASS")].asString().trimmed() + ra("  ") + q[ra("CLASSDESC")].asString(),
                                           rptItemClass);
            // The visible text is trimmed and joined with the description, so the code is kept
            // beside it exactly as read, for fillList to use in the query.
            it->setData(Qt::UserRole, q[ra("CLASS")].asString());
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
    }
    // Matches ckbAll, which starts ticked; from then on its toggled handler keeps the list enabled
    // only while it is off.
    rptItemClass->setEnabled(false);
    root->addWidget(gbClasses, 1);

    gbItems = new QGroupBox(ra("Items that are less then Minimum Onhand"), this);
    gbItems->setObjectName(ra("gbItems"));
    auto *il = new QVBoxLayout(gbItems);
    auto *vendRow = new QHBoxLayout;
    vendRow->addWidget(new QLabel(ra("Vendor # :"), gbItems));
    lblVendor = new QLabel(gbItems);
    lblVendor->setObjectName(ra("lblVendor"));
    lblVendor->setMinimumWidth(60);
    vendRow->addWidget(lblVendor);
    vendRow->addSpacing(20);
    vendRow->addWidget(new QLabel(ra("Company :"), gbItems));
    lblCompany = new QLabel(gbItems);
    lblCompany->setObjectName(ra("lblCompany"));
    vendRow->addWidget(lblCompany, 1);
    il->addLayout(vendRow);
    dbgList = new QTableWidget(0, acCount, gbItems);
    dbgList->setObjectName(ra("dbgList"));
    dbgList->setAccessibleName(gbItems->title());
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgList->setHorizontalHeaderLabels({LoadZarnResString(3008), ra(" "), LoadZarnResString(3037), ra("Min."), ra("Max."),
                                        LoadZarnResString(3087), LoadZarnResString(3157), ra("Reservered"), ra("Adding"),
                                        LoadZarnResString(3202)});
    // The figures take what they show, the description the rest, so the
    // tick column stays in sight at the window's size.
    dbgList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dbgList->horizontalHeader()->setSectionResizeMode(acDesc, QHeaderView::Stretch);
    dbgList->verticalHeader()->hide();
    dbgList->setContextMenuPolicy(Qt::CustomContextMenu);
    il->addWidget(dbgList);
    pmList = new QMenu(this);
    QAction *all = pmList->addAction(LoadZarnResString(140));
    all->setObjectName(ra("mniAll"));
    QAction *none = pmList->addAction(ra("None"));
    none->setObjectName(ra("mniNone"));
    addAction(all);
    addAction(none);
    connect(all, &QAction::triggered, this, [this] { mniAllClick(true); });
    connect(none, &QAction::triggered, this, [this] { mniAllClick(false); });
    // A scroll area reports this position relative to its viewport, so the viewport has to map it;
    // mapping from the table itself would shift the menu by the header.
    connect(dbgList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmList->popup(dbgList->viewport()->mapToGlobal(p)); });
    connect(dbgList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ToggleRow(row); });
    connect(dbgList, &QTableWidget::currentCellChanged, this, [this] { currentChanged(); });
    gbItems->hide();
    root->addWidget(gbItems, 1);

    auto *buttons = new QHBoxLayout;
    bbnPick = new QPushButton(LoadZarnResString(2002), this);
    bbnPick->setObjectName(ra("bbnPick"));
    bbnPick->setEnabled(false);
    buttons->addWidget(bbnPick);
    buttons->addStretch(1);
    bbnOK = new QPushButton(LoadZarnResString(2000), this);
    bbnOK->setObjectName(ra("bbnOK"));
    bbnCancel = new QPushButton(LoadZarnResString(2001), this);
    bbnCancel->setObjectName(ra("bbnCancel"));
    bbnHelp = new QPushButton(LoadZarnResString(2003), this);
    bbnHelp->setObjectName(ra("bbnHelp"));
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnCancel);
    buttons->addWidget(bbnHelp);
    root->addLayout(buttons);
    connect(bbnOK, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { bbnOKClick(); }); });
    connect(bbnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ckbAll, &QCheckBox::toggled, this, [this](bool on) {
        rptItemClass->setEnabled(!on);
        updateOK();
    });
    connect(rptItemClass, &QListWidget::itemChanged, this, [this] { updateOK(); });
    resize(420, 360);
    updateOK();
}

// In the first step OK needs either all classes or at least one ticked class; in the second, at
// least one ticked item. The first rule also protects fillList, where an empty selection would
// mean every class.
void TfrmAutoGenerate::updateOK()
{
    if (step_ == 1) {
        bool any = ckbAll->isChecked();
        for (int i = 0; !any && i < rptItemClass->count(); ++i)
            any = rptItemClass->item(i)->checkState() == Qt::Checked;
        bbnOK->setEnabled(any);
    } else {
        bbnOK->setEnabled(ticks_ > 0);
    }
}

void TfrmAutoGenerate::fillList()
{
    QStringList classes;
    if (!ckbAll->isChecked())
        for (int i = 0; i < rptItemClass->count(); ++i)
            if (rptItemClass->item(i)->checkState() == Qt::Checked)
                classes << rptItemClass->item(i)->data(Qt::UserRole).toString();
    rows_ = AutoPOCandidates(*BulkSys().MainCon(), classes);
    filling_ = true;
    dbgList->setRowCount(int(rows_.size()));
    // Counted anew from the rows just read, because ToggleRow afterwards only adds or subtracts
    // one.
    ticks_ = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        if (rows_[r].ticked)
            ++ticks_;
        showRow(r);
    }
    filling_ = false;
    if (!rows_.isEmpty())
        dbgList->setCurrentCell(0, acItem);
    // Called directly as well, since an empty list selects no cell and the vendor labels would
    // otherwise keep their old text.
    currentChanged();
}

void TfrmAutoGenerate::showRow(int r)
{
    const TAutoCandidate &c = rows_[r];
    const QString fmt = BulkSys().GetQtyDisplayFormat();
    auto qty = [&](double v) { return db::formatValue(db::FieldType::Double, QVariant(v), fmt); };
    const QStringList cells = {c.item.trimmed(), GetItemTypeName(c.type), c.desc, qty(c.min), qty(c.max), qty(c.onhand),
                               qty(c.onOrder), qty(c.reserved), qty(c.toAdd), c.ticked ? ra("Yes") : ra("No")};
    for (int col = 0; col < acCount; ++col) {
        // The table takes ownership of each new item and deletes the one it replaces, so a row can
        // be redrawn as often as needed.
        auto *it = new QTableWidgetItem(cells[col]);
        if (col >= acMin && col <= acToAdd)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (col == acAddIt)
            it->setCheckState(c.ticked ? Qt::Checked : Qt::Unchecked);
        dbgList->setItem(r, col, it);
    }
}

void TfrmAutoGenerate::currentChanged()
{
    const int r = dbgList->currentRow();
    // The current row is -1 when nothing is selected, and can lie outside rows_ while the table
    // and the list differ in length.
    if (r < 0 || r >= rows_.size()) {
        lblVendor->clear();
        lblCompany->clear();
        return;
    }
    lblVendor->setText(rows_[r].vendor.trimmed());
    lblCompany->setText(BulkSys()
                            .MainCon()
                            ->scalar(ra("SELECT Company FROM VEND WHERE ID = :V"), {{ra("V"), rows_[r].vendor}})
                            .toString());
}

// The one place where a tick changes after the list is filled. It moves the flag, the count, the
// row's display and the OK button together; setting the flag elsewhere would leave ticks_ wrong.
void TfrmAutoGenerate::ToggleRow(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].ticked = !rows_[row].ticked;
    ticks_ += rows_[row].ticked ? 1 : -1;
    showRow(row);
    updateOK();
}

// ToggleRow flips a row, so rows that already have the wanted state must be skipped. The selected
// row is set again at the end.
void TfrmAutoGenerate::mniAllClick(bool all)
{
    const int current = dbgList->currentRow();
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].ticked != all)
            ToggleRow(r);
    if (current >= 0)
        dbgList->setCurrentCell(current, acItem);
}

// The first click moves to the item list, the second makes the orders. step_ goes to 2 before the
// list is filled, so updateOK then judges by ticks_.
void TfrmAutoGenerate::bbnOKClick()
{
    if (step_ == 1) {
        step_ = 2;
        gbClasses->hide();
        bbnPick->hide();
        gbItems->show();
        resize(760, 420);
        // If the query fails the window stays in the second step. The button is brought up to date
        // before the error goes on to runGuarded, which the click handler wraps around this
        // method.
        try {
            fillList();
        } catch (...) {
            updateOK();
            throw;
        }
        updateOK();
        return;
    }
    if (ticks_ <= 0)
        return;
    made_ = MakeAutoPOs(BulkSys(), rows_, ask_, CurrentModuleUser().userName);
    // Closes the window even when made_ came back empty, for example after a declined dispatch
    // question; an exception from MakeAutoPOs keeps it open.
    accept();
}

// Asks before the window is built, so a No costs no query of the item classes.
void AutoGeneratePOs()
{
    if (!ui::confirm(14001, LoadZarnResString(14001)))
        return;
    QWidget *owner = TModuleMainWindow::Current();
    TfrmAutoGenerate form(owner);
    ui::prompter().runModal(form);
}

} // namespace zarn::ip
