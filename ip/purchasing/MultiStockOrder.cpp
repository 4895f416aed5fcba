/*
 * Lets the user collect items to buy in a grid and raises one purchase order for each vendor among
 * them. TMultiStockRules keeps the lines in a work table of its own and hangs handlers on its
 * fields, which fill a line from its item, keep the amounts in step and check the line before it
 * is posted. The window binds its grid to that table and turns its actions into calls on the
 * rules. Make groups the lines by vendor, runs them as one batch and empties the list, after which
 * the window shows the new orders and offers to print them. The handlers share the flag inCost_,
 * which keeps values set by code from starting another recalculation.
 */
#include "zarn/ip/MultiStockOrder.h"

#include "zarn/ip/MakePOs.h"
#include "zarn/ip/POFactorPicks.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/orders/EditorDialogs.h"
#include "zarn/orders/ItemPick.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/orders/PurchaseOrderRaise.h"
#include "zarn/picklists/CustomerVendorPicks.h"
#include "zarn/picklists/SetupBatchPeriodPicks.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/GridColumns.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ip {

namespace {

QString rs2(const char *s) { return QLatin1String(s); }

// These three treat null as zero or blank, so a check such as <= 0 covers an unset value as well
// as a zero one.
double msNumber(const db::Field &f) { return f.isNull() ? 0.0 : f.asFloat(); }
Money msMoney(const db::Field &f) { return f.isNull() ? Money() : f.asMoney(); }
bool msBlank(const db::Field &f) { return f.isNull() || f.asString().trimmed().isEmpty(); }

} // namespace

// Creates the work table, opens it and attaches the rules. The name comes from the system module
// and is kept, because the destructor needs it to drop the table.
TMultiStockRules::TMultiStockRules(TdmSys &sys, const QString &userName, QObject *parent)
    : QObject(parent), sys_(sys), userName_(userName), ask_(DefaultPOBulkAsk(sys))
{
    // The questions that EnterPOItem may have to ask while an item is entered: which order factor
    // to use, and which price from a spreadsheet.
    itemAsk_.orderFactor = [this](const QString &item, int &id) { return CallPickOrderFactor(sys_.MainCon(), item, id); };
    itemAsk_.excelPrice = [](const QString &file, const QString &item, const QString &desc) {
        return orders::PickExcelPrice(file, item, desc);
    };
    db::Connection &con = *sys_.MainCon();
    tableName_ = sys_.NextTempTableName();
    // Taxable holds a tax code as wide as the codes themselves.
    con.execute(rs2("CREATE TABLE %1 (Item VARCHAR(15), \"Desc\" VARCHAR(32), Qty DOUBLE PRECISION, "
                    "Cost DOUBLE PRECISION, Extend DOUBLE PRECISION, UOfM VARCHAR(6), BuffCost DOUBLE PRECISION, "
                    "Factor DOUBLE PRECISION, Taxable VARCHAR(3), Vendor VARCHAR(6))")
                    .arg(tableName_));
    tblDetails_ = std::make_unique<db::Table>(sys_.MainCon(), tableName_);
    db::Table &t = *tblDetails_;
    // These three exist only in the data set, not in the table created above; onCalcFields works
    // them out for each line.
    t.addCalculatedField(rs2("FactorDisplay"), db::FieldType::String, 60);
    t.addCalculatedField(rs2("VendDSP"), db::FieldType::String, 35);
    t.addCalculatedField(rs2("UsesFactor"), db::FieldType::Boolean);
    t.open();
    attach();
}

TMultiStockRules::~TMultiStockRules()
{
    // An open edit is cancelled and the table object released before the DROP, so that nothing
    // still holds the table. Exceptions stop here, because one that left a destructor would end
    // the program.
    try {
        if (tblDetails_->state() != db::DataSetState::Browse)
            tblDetails_->cancel();
        tblDetails_.reset();
        sys_.MainCon()->execute(rs2("DROP TABLE %1").arg(tableName_));
    } catch (const std::exception &) {
        // the table goes with its connection anyway
    }
}

// Installs labels, formats and all the rules of a line. Field handlers deal with single entries
// and let blanks through, so that a line can be filled in any order; beforePost then insists on
// the required fields.
void TMultiStockRules::attach()
{
    db::Table &t = *tblDetails_;
    const QString qtyFmt = sys_.GetQtyDisplayFormat();
    const QString priceFmt = sys_.GetPriceDisplayFormat();
    t[rs2("Item")].displayLabel = LoadZarnResString(3008);
    t[rs2("Desc")].displayLabel = LoadZarnResString(3007);
    t[rs2("UOfM")].displayLabel = LoadZarnResString(3143);
    t[rs2("Qty")].displayLabel = LoadZarnResString(3038);
    t[rs2("Taxable")].displayLabel = LoadZarnResString(3125);
    t[rs2("Cost")].displayLabel = LoadZarnResString(3039);
    t[rs2("Extend")].displayLabel = LoadZarnResString(3040);
    t[rs2("Qty")].displayFormat = qtyFmt;
    t[rs2("Cost")].displayFormat = priceFmt;
    t[rs2("Extend")].displayFormat = priceFmt;
    t[rs2("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    t[rs2("Item")].onSetText = [](db::Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            f.clear();
        else
            f.setAsString(POItemKey(text));
    };
    // A new item fills the rest of its line. The flag is up meanwhile so that the changes made
    // here do not each run costChanged; one call at the end brings the extension up to date. The
    // earlier flag value is put back rather than false, which leaves an outer update in charge
    // when the item is set from within one.
    t[rs2("Item")].onValidate = [this](db::Field &f) {
        if (msBlank(f))
            return;
        db::DataSet &line = f.dataSet();
        const bool was = inCost_;
        inCost_ = true;
        try {
            const TPOItemFacts facts = EnterPOItem(*sys_.MainCon(), itemAsk_, line, f.asString());
            // Cut to the width of the Desc column in the work table.
            line[rs2("Desc")].setAsString(facts.desc.left(32));
            line[rs2("Taxable")].setAsString(facts.taxableBuy);
            // The vendor's key as stored, leading blanks and all.
            line[rs2("Vendor")].setAsString(
                sys_.MainCon()->scalar(rs2("SELECT VENDOR FROM ITEM WHERE ITEM = :I"), {{rs2("I"), facts.item}}).toString());
        } catch (...) {
            inCost_ = was;
            throw;
        }
        inCost_ = was;
        costChanged(line, false);
    };
    for (const char *name : {"Qty", "Cost"}) {
        t[rs2(name)].onSetText = [this](db::Field &f, const QString &text) { NumberSetText(f, text); };
        // Null passes, so an entry can be emptied while editing; zero and negative numbers are
        // refused at once.
        t[rs2(name)].onValidate = [](db::Field &f) {
            if (!f.isNull() && f.asFloat() <= 0)
                throw EZarnException(6013, {}, {QStringLiteral("0")});
        };
    }
    // Only a new quantity may fetch another price. A cost typed by hand changes the extension and
    // is otherwise left as entered.
    t[rs2("Qty")].onChange = [this](db::Field &f) { costChanged(f.dataSet(), true); };
    t[rs2("Cost")].onChange = [this](db::Field &f) { costChanged(f.dataSet(), false); };
    t[rs2("Taxable")].onSetText = [](db::Field &f, const QString &text) {
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            f.clear();
        else
            f.setAsString(code);
    };
    // A code must have a purchase tax rate. Blank is accepted here and caught by beforePost.
    t[rs2("Taxable")].onValidate = [this](db::Field &f) {
        if (!msBlank(f) && !orders::PurchaseTaxRate(*sys_.MainCon(), f.asString()))
            throw EZarnException(6006, {219});
    };
    // Gathers everything that is missing and raises it as one message, so the user need not post
    // again to learn of the next gap. Each caption is added with a comma, and the last comma
    // becomes the full stop. An exception from here keeps the line from being posted.
    t.beforePost = [this](db::DataSet &ds) {
        QList<int> missing;
        if (msBlank(ds[rs2("Item")]))
            missing << 139;
        if (msNumber(ds[rs2("Qty")]) <= 0)
            missing << 302;
        if (msNumber(ds[rs2("Cost")]) <= 0)
            missing << 310;
        if (msBlank(ds[rs2("Taxable")]))
            missing << 219;
        if (!missing.isEmpty()) {
            QString list;
            for (int l : missing)
                list += QLatin1Char('\r') + LoadZarnResString(l) + QLatin1Char(',');
            list.chop(1);
            list += QLatin1Char('.');
            throw EZarnException(6009, {}, {list});
        }
        const QVariant popUp =
            sys_.MainCon()->scalar(rs2("SELECT POPUP FROM ITEM WHERE ITEM = :I"), {{rs2("I"), ds[rs2("Item")].asString()}});
        // For an item with POPUP set, the cost for one selling unit is derived from the line's
        // cost: 18.00 with a factor of 12 gives 1.50.
        if (popUp.toBool())
            ds[rs2("BuffCost")].setAsMoney(RoundTo2DP(msMoney(ds[rs2("Cost")]).dividedBy(DivideOK(msNumber(ds[rs2("Factor")])))));
    };
    // Builds the texts shown under the grid. With a factor of 12, a quantity of 2 and the units
    // BOX and EACH, in a format that shows whole numbers, the factor text is "1 BOX = 12 EACH. 2
    // BOX = 24 EACH."; without a quantity only the first sentence appears. A blank or unknown item
    // gives an empty text. Each calculation queries the database for the item and the vendor.
    t.onCalcFields = [this, qtyFmt](db::DataSet &ds) {
        const QString item = ds[rs2("Item")].asString();
        const bool has = !item.trimmed().isEmpty();
        const QVariantList it =
            has ? sys_.MainCon()->row(rs2("SELECT UOFMSales FROM ITEM WHERE ITEM = :I"), {{rs2("I"), item}}) : QVariantList();
        ds[rs2("UsesFactor")].setAsBoolean(!it.isEmpty() && POItemUsesFactor(*sys_.MainCon(), item));
        QString text;
        if (!it.isEmpty()) {
            auto q = [&](double v) { return db::formatValue(db::FieldType::Double, QVariant(v), qtyFmt); };
            const double factor = msNumber(ds[rs2("Factor")]);
            const double qty = msNumber(ds[rs2("Qty")]);
            text = QStringLiteral("1 %1 = %2 %3.").arg(ds[rs2("UOfM")].asString(), q(factor), it[0].toString());
            if (qty != 0)
                text += QLatin1Char(' ')
                        + QStringLiteral("%1 %2 = %3 %4.").arg(q(qty), ds[rs2("UOfM")].asString(), q(qty * factor),
                                                               it[0].toString());
        }
        ds[rs2("FactorDisplay")].setAsString(text);
        // The vendor is looked up by the key as stored, leading blanks included; the trimmed form
        // serves only for display and for the test on empty.
        const QString stored = ds[rs2("Vendor")].asString();
        const QString vendor = stored.trimmed();
        const QString company =
            vendor.isEmpty()
                ? QString()
                : sys_.MainCon()->scalar(rs2("SELECT Company FROM VEND WHERE ID = :V"), {{rs2("V"), stored}}).toString();
        ds[rs2("VendDSP")].setAsString(vendor.isEmpty() ? QString() : QStringLiteral("%1 - %2").arg(vendor, company));
    };
}

// Takes what was typed into Qty or Cost: blank clears the field, text that is no number raises
// 6087, and the rest is rounded to two decimals. The range check is left to onValidate.
void TMultiStockRules::NumberSetText(db::Field &f, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        f.clear();
        return;
    }
    const std::optional<Money> m = Money::parse(text.trimmed());
    if (!m)
        throw EZarnException(6087);
    f.setAsFloat(RoundTo2DP(m->toDouble()));
}

// Brings a line's amounts up to date after a change. The extension always follows cost and
// quantity; when the quantity changed on an item that uses factors, the band for that quantity may
// also replace the unit, BuffCost and cost. For a quantity of 10, a band cost of 1.40 and a band
// factor of 12 make the cost 16.80 and the extension 168.00.
void TMultiStockRules::costChanged(db::DataSet &line, bool qtyChanged)
{
    // Writing Cost below fires its onChange, which leads back here; the flag ends that round at
    // once.
    if (inCost_)
        return;
    inCost_ = true;
    try {
        const double qty = msNumber(line[rs2("Qty")]);
        line[rs2("Extend")].setAsMoney(RoundTo2DP(msMoney(line[rs2("Cost")]).multipliedBy(qty)));
        const QString item = line[rs2("Item")].asString();
        const double factor = msNumber(line[rs2("Factor")]);
        if (qtyChanged && factor != 0 && qty != 0 && !item.trimmed().isEmpty() && POItemUsesFactor(*sys_.MainCon(), item)) {
            if (const auto band = POQuantityBand(*sys_.MainCon(), item, factor, qty)) {
                line[rs2("BuffCost")].setAsMoney(band->buff);
                line[rs2("UOfM")].setAsString(band->unit);
                const Money cost = RoundTo2DP(band->cost.multipliedBy(band->factor));
                line[rs2("Cost")].setAsMoney(cost);
                // The extension set above used the old cost, so it has to be worked out again.
                line[rs2("Extend")].setAsMoney(RoundTo2DP(cost.multipliedBy(qty)));
            }
        }
    } catch (...) {
        inCost_ = false;
        throw;
    }
    inCost_ = false;
}

// Gives the current line another vendor after checking that the vendor exists and is active. The
// checks come first, so a refusal leaves the line as it was. The post also saves an edit that was
// already open and runs the beforePost checks on the whole line.
void TMultiStockRules::ChangeVendor(const QString &vendor)
{
    const QVariantList v = sys_.MainCon()->row(rs2("SELECT InActive FROM VEND WHERE ID = :V"), {{rs2("V"), vendor}});
    if (v.isEmpty())
        throw EZarnException(6006, {29});
    if (v[0].toBool())
        throw EZarnException(6564);
    db::Table &t = *tblDetails_;
    if (t.state() == db::DataSetState::Browse)
        t.edit();
    t[rs2("Vendor")].setAsString(vendor);
    t.post();
}

// True for a posted line whose item has neither POPUP nor USEXL set and is no expense item.
bool TMultiStockRules::CanPickOrderFactor() const
{
    const db::Table &t = *tblDetails_;
    if (t.isEmpty() || t.state() != db::DataSetState::Browse || msBlank(t[rs2("Item")]))
        return false;
    const QVariantList r = sys_.MainCon()->row(rs2("SELECT POPUP, USEXL, TYPE FROM ITEM WHERE ITEM = :I"),
                                               {{rs2("I"), t[rs2("Item")].asString()}});
    return !r.isEmpty() && !r[0].toBool() && !r[1].toBool() && !IsExpenseItem(r[2].toInt());
}

// Has the same conditions on the line and the two flags, but wants an expense item or an item with
// exactly one factor row. An item with several factor rows is left to PickOrderFactor.
bool TMultiStockRules::CanPickCostLevel() const
{
    const db::Table &t = *tblDetails_;
    if (t.isEmpty() || t.state() != db::DataSetState::Browse || msBlank(t[rs2("Item")]))
        return false;
    const QString item = t[rs2("Item")].asString();
    const QVariantList r =
        sys_.MainCon()->row(rs2("SELECT POPUP, USEXL, TYPE FROM ITEM WHERE ITEM = :I"), {{rs2("I"), item}});
    if (r.isEmpty() || r[0].toBool() || r[1].toBool())
        return false;
    return IsExpenseItem(r[2].toInt())
           || sys_.MainCon()->scalar(rs2("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), {{rs2("I"), item}}).toInt()
                  == 1;
}

// Changes the ordering unit and converts the quantity so that the amount in selling units stays
// the same: 2 at a factor of 12 become 4 at a factor of 6.
void TMultiStockRules::PickOrderFactor()
{
    if (!CanPickOrderFactor())
        return;
    db::Table &t = *tblDetails_;
    int id = 0;
    if (!itemAsk_.orderFactor(t[rs2("Item")].asString(), id))
        return;
    t.edit();
    // The old factor has to be read before ApplyPOFactorRow writes the new one to the line.
    const double oldFactor = msNumber(t[rs2("Factor")]);
    // Keeps the new quantity from fetching a band price, which could replace the values of the
    // factor just picked.
    inCost_ = true;
    try {
        ApplyPOFactorRow(*sys_.MainCon(), t, id);
        const double newFactor = msNumber(t[rs2("Factor")]);
        // The converted quantity is rounded to the system's quantity decimals; a negative setting
        // counts as none.
        const int decimals = qMax(0, sys_.Sys()[rs2("QTYDEC")].asInteger());
        t[rs2("Qty")].setAsFloat(RoundToXDP(msNumber(t[rs2("Qty")]) * oldFactor / DivideOK(newFactor), decimals));
    } catch (...) {
        inCost_ = false;
        t.cancel();
        throw;
    }
    inCost_ = false;
    // Called with false so that only the extension is recalculated from the picked cost.
    costChanged(t, false);
    t.post();
}

void TMultiStockRules::PickCostLevel()
{
    if (!CanPickCostLevel())
        return;
    db::Table &t = *tblDetails_;
    const Money m = PickCostCategory(t[rs2("Item")].asString(), true);
    // A zero amount leaves the line untouched.
    if (m.isZero())
        return;
    t.edit();
    // Setting the cost fires its onChange, which updates the extension before the post.
    t[rs2("Cost")].setAsMoney(m);
    t.post();
}

// Raises the orders and returns their numbers. The list comes back empty when there are no lines
// or when the user declines the question or the dispatch dialog; in those cases the lines stay.
// The lines are all gathered before the batch begins, because the batch needs a vendor's lines
// together while the table may have them mixed.
QStringList TMultiStockRules::Make()
{
    db::Table &t = *tblDetails_;
    // A line still being edited is saved first, so that it is ordered too; if it is incomplete,
    // the post raises and nothing is made.
    if (t.state() != db::DataSetState::Browse)
        t.post();
    if (t.isEmpty())
        return {};
    if (!ui::confirm(-1, rs2("Are you sure you want to raise Purchase Orders for these Items?")))
        return {};
    TPODispatch d;
    if (!ask_.dispatch(d))
        return {};
    // Vendors in order of first appearance, a vendor's lines in list order.
    QStringList vendors;
    QList<QList<sqlstatements::TIPDetInsertValues>> lines;
    for (t.first(); !t.eof(); t.next()) {
        const QString vendor = t[rs2("Vendor")].asString();
        // Lines for vendors A, B, A give two groups: A with the first and third line, then B with
        // the second.
        int at = int(vendors.indexOf(vendor));
        if (at < 0) {
            vendors << vendor;
            lines.append(QList<sqlstatements::TIPDetInsertValues>());
            at = int(vendors.size()) - 1;
        }
        sqlstatements::TIPDetInsertValues v;
        v.Item = t[rs2("Item")].asString();
        v.Qty = msNumber(t[rs2("Qty")]);
        v.Cost = msMoney(t[rs2("Cost")]);
        v.Desc = t[rs2("Desc")].asString();
        v.UofM = t[rs2("UOfM")].asString();
        v.Factor = msNumber(t[rs2("Factor")]);
        v.BuffCost = msMoney(t[rs2("BuffCost")]);
        v.Taxable = t[rs2("Taxable")].asString();
        // Worked out afresh from cost and quantity instead of being taken from the line's Extend
        // column.
        v.Extend = RoundTo2DP(v.Cost.multipliedBy(v.Qty));
        lines[at] << v;
    }
    TPOBatch batch(sys_, d, QString(), userName_, true);
    for (int i = 0; i < vendors.size(); ++i) {
        const QString number = ask_.number();
        QList<int> extras;
        if (!ask_.extras(vendors[i], extras))
            extras.clear();
        batch.StartOrder(vendors[i], number, extras);
        // Taken by value, because the tax is filled in on the copy.
        for (sqlstatements::TIPDetInsertValues v : lines[i]) {
            v.FedTax = batch.TaxOf(v.Cost, v.Taxable);
            batch.AddLine(v);
        }
    }
    batch.Finish();
    if (beforeExecute)
        beforeExecute(batch.Lines());
    try {
        RunPOBatch(sys_, batch.Lines());
    } catch (...) {
        throw EZarnException(QStringLiteral("Unable to make Purchase Orders"), std::current_exception());
    }
    // Reached only when the batch has run, so a failure leaves the list as it was for another
    // attempt. The loop has no next(), as each deletion itself brings up another record until none
    // is left.
    for (t.first(); !t.isEmpty();)
        t.deleteRecord();
    return batch.Numbers();
}

// ---- the window --------------------------------------------------------------

TfrmMultiStockOrder::TfrmMultiStockOrder(QWidget *parent) : QWidget(parent)
{
    setObjectName(rs2("frmMultiStockOrder"));
    setWindowTitle(rs2("Generate Multiple Stock Purchase Orders"));
    // Made before the grid, which is bound to its table. The object has both this window as parent
    // and an owning pointer; the pointer is destroyed before the QWidget base and takes the object
    // off the parent's list, so it is deleted once.
    rules_ = std::make_unique<TMultiStockRules>(BulkSys(), CurrentModuleUser().userName, this);
    // The default way to print an order. It is held in a member so that it can be replaced, and
    // its result decides whether the order is marked as printed.
    printOrder = [](const QString &vendor, const QString &number) {
        return orders::PrintPurchaseOrders(rs2("P"), vendor, number, QString(), false);
    };
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *group = new QGroupBox(rs2("Items to Order"), this);
    auto *gl = new QVBoxLayout(group);
    dbgDetails = new ui::DBGrid(&rules_->Details(), group->title(), group);
    dbgDetails->setObjectName(rs2("dbgDetails"));
    dbgDetails->dataSetModel()->setColumns(
        {rs2("Item"), rs2("Desc"), rs2("UOfM"), rs2("Qty"), rs2("Taxable"), rs2("Cost"), rs2("Extend")});
    dbgDetails->setEditing(true);
    dbgDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    // The window as wide as the columns' stored widths.
    ui::widenToColumns(*dbgDetails);
    gl->addWidget(dbgDetails, 1);
    auto *info = new QHBoxLayout;
    lblFactor = new QLabel(group);
    lblFactor->setObjectName(rs2("lblFactor"));
    lblVendor = new QLabel(group);
    lblVendor->setObjectName(rs2("lblVendor"));
    lblVendor->setMinimumWidth(260);
    info->addWidget(lblFactor, 1);
    info->addWidget(lblVendor);
    gl->addLayout(info);
    root->addWidget(group, 1);

    auto makeAction = [this](const QString &caption, const char *name) { return AddFormAction(this, caption, name); };
    actOK = makeAction(LoadZarnResString(2000), "actOK");
    actMake = makeAction(LoadZarnResString(2108), "actMake");
    actPick = makeAction(LoadZarnResString(2002), "actPick");
    actAdd = makeAction(LoadZarnResString(2006), "actAdd");
    actDelete = makeAction(LoadZarnResString(2004), "actDelete");
    actCancel = makeAction(LoadZarnResString(2005), "actCancel");
    actChangeVend = makeAction(LoadZarnResString(2146), "actChangeVend");
    actPickCost = makeAction(rs2("Pick Costing Level"), "mniPickCost");
    actPickOrderFactor = makeAction(rs2("Pick Order Factor"), "mniPickOrderFactor");
    pmDetails = new QMenu(this);
    pmDetails->addAction(actPickCost);
    pmDetails->addAction(actPickOrderFactor);
    connect(dbgDetails, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmDetails->popup(dbgDetails->viewport()->mapToGlobal(p)); });
    auto *buttons = new QHBoxLayout;
    auto button = [&](QAction *a, const char *name) { return AddActionButton(this, buttons, a, name); };
    button(actAdd, "bbnAdd");
    button(actDelete, "bbnDelete");
    button(actCancel, "bbnCancel");
    button(actPick, "bbnPick");
    button(actChangeVend, "bbnChangeVend");
    buttons->addStretch(1);
    button(actMake, "bbnMake");
    button(actOK, "bbnOK");
    auto *help = new QPushButton(LoadZarnResString(2003), this);
    help->setObjectName(rs2("bbnHelp"));
    buttons->addWidget(help);
    root->addLayout(buttons);

    // Wraps a command method so that it runs under ui::runGuarded and the buttons are brought up
    // to date afterwards.
    auto guarded = [this](void (TfrmMultiStockOrder::*fn)()) {
        return [this, fn] {
            ui::runGuarded([this, fn] { (this->*fn)(); });
            RefreshCommands();
        };
    };
    // OK only closes the window; the question about lines not yet ordered is asked in closeEvent.
    connect(actOK, &QAction::triggered, this, &QWidget::close);
    connect(actMake, &QAction::triggered, this, guarded(&TfrmMultiStockOrder::actMakeExecute));
    connect(actAdd, &QAction::triggered, this, guarded(&TfrmMultiStockOrder::actAddExecute));
    connect(actDelete, &QAction::triggered, this, guarded(&TfrmMultiStockOrder::actDeleteExecute));
    connect(actPick, &QAction::triggered, this, guarded(&TfrmMultiStockOrder::actPickExecute));
    connect(actChangeVend, &QAction::triggered, this, guarded(&TfrmMultiStockOrder::actChangeVendExecute));
    connect(actCancel, &QAction::triggered, this, [this] {
        rules_->Details().cancel();
        RefreshCommands();
    });
    connect(actPickOrderFactor, &QAction::triggered, this, [this] {
        ui::runGuarded([this] { rules_->PickOrderFactor(); });
        showCurrent();
    });
    connect(actPickCost, &QAction::triggered, this, [this] {
        ui::runGuarded([this] { rules_->PickCostLevel(); });
        showCurrent();
    });
    // Which commands are allowed depends on the edit state and on the current line, so both
    // signals refresh them.
    connect(&rules_->Details(), &db::DataSet::stateChanged, this, [this] { RefreshCommands(); });
    connect(&rules_->Details(), &db::DataSet::scrolled, this, [this] { RefreshCommands(); });
    connect(dbgDetails, &QAbstractItemView::doubleClicked, actPick, &QAction::trigger);
    resize(820, 480);
    RefreshCommands();
}

TfrmMultiStockOrder::~TfrmMultiStockOrder() = default;

// Shows the current line's calculated texts. An empty list has no line to read from, so the labels
// are blanked.
void TfrmMultiStockOrder::showCurrent()
{
    db::Table &t = rules_->Details();
    lblFactor->setText(t.isEmpty() ? QString() : t[rs2("FactorDisplay")].asString());
    lblVendor->setText(t.isEmpty() ? QString() : t[rs2("VendDSP")].asString());
}

// Sets each command by what its method can handle. Make stays available during an edit because it
// posts the line first, while deleting and changing the vendor wait for a posted line. Add is
// allowed during an edit only when the line has its item, quantity, cost and tax code, since it
// posts that line before starting another.
void TfrmMultiStockOrder::RefreshCommands()
{
    db::Table &t = rules_->Details();
    const bool browse = t.state() == db::DataSetState::Browse;
    const bool lines = !t.isEmpty();
    const bool complete = !t.isEmpty() && !t[rs2("Item")].asString().trimmed().isEmpty()
                          && t[rs2("Qty")].asFloat() != 0 && t[rs2("Cost")].asFloat() != 0
                          && !t[rs2("Taxable")].asString().trimmed().isEmpty();
    actMake->setEnabled(lines);
    actAdd->setEnabled(browse || complete);
    actDelete->setEnabled(lines && browse);
    actCancel->setEnabled(!browse);
    actChangeVend->setEnabled(lines && browse);
    actPickOrderFactor->setEnabled(rules_->CanPickOrderFactor());
    actPickCost->setEnabled(rules_->CanPickCostLevel());
    showCurrent();
}

void TfrmMultiStockOrder::actAddExecute()
{
    db::Table &t = rules_->Details();
    // If this post raises, no new line is appended and the user stays on the unfinished one.
    if (t.state() != db::DataSetState::Browse)
        t.post();
    t.append();
    dbgDetails->setFocus();
    actPickExecute();
}

void TfrmMultiStockOrder::actDeleteExecute()
{
    db::Table &t = rules_->Details();
    if (t.isEmpty() || t.state() != db::DataSetState::Browse)
        return;
    if (ui::showMessage(ui::MessageKind::Confirm, 5002, FormatZarnMessage(5002, {139}, {}),
                        ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return;
    t.deleteRecord();
}

// Picks a value for the current column: a tax code when the cursor is in Taxable, otherwise an
// item. Cancelling changes nothing, because the line is put into edit only after a choice has been
// made.
void TfrmMultiStockOrder::actPickExecute()
{
    db::Table &t = rules_->Details();
    db::Field *f = dbgDetails->dataSetModel()->fieldAt(dbgDetails->currentIndex().column());
    const bool taxColumn = f && f->name().compare(rs2("Taxable"), Qt::CaseInsensitive) == 0;
    if (taxColumn) {
        QString code = f->asString();
        if (picklists::CallPickGSTRate(BulkSys().MainCon(), code)) {
            if (t.state() == db::DataSetState::Browse)
                t.isEmpty() ? t.append() : t.edit();
            t[rs2("Taxable")].setAsString(code);
        }
        return;
    }
    QString item;
    orders::PickItem(t.isEmpty() ? QString() : t[rs2("Item")].asString().trimmed(),
                     TItemTypes{itProduct, itStockItem, itExpenseItem}, false, true, QString(), item);
    if (item.trimmed().isEmpty())
        return;
    // An empty list has no line to edit, so one is added; a line already being edited or inserted
    // is used as it is.
    if (t.state() == db::DataSetState::Browse)
        t.isEmpty() ? t.append() : t.edit();
    // Setting the field runs its validation, which fills in the rest of the line from the item.
    t[rs2("Item")].setAsString(item);
}

void TfrmMultiStockOrder::actChangeVendExecute()
{
    QString vendor;
    if (!picklists::CallVendorPick(BulkSys().MainCon(), vendor, picklists::TVendorWhat::vwVendNoSerice)
        || vendor.isEmpty())
        return;
    rules_->ChangeVendor(vendor);
}

// Makes the orders, lists them and, if wanted, prints them one by one. An empty result means that
// nothing was raised, and the method ends quietly.
void TfrmMultiStockOrder::actMakeExecute()
{
    const QStringList made = rules_->Make();
    if (made.isEmpty())
        return;
    ShowNewPOs(made);
    if (!ui::confirm(-1, rs2("Do you want to print these Purchase Orders now?")))
        return;
    // The orders are written: a printing failure is told as itself.
    TdmSys &sys = BulkSys();
    for (const QString &number : made) {
        const QString vendor =
            sys.MainCon()->scalar(rs2("SELECT ID FROM IP WHERE Number = :N"), {{rs2("N"), number}}).toString();
        // Marked one at a time straight after printing, so that an error at a later order leaves
        // the earlier ones marked and the rest unmarked.
        if (printOrder(vendor, number))
            sys.MainCon()->execute(rs2("UPDATE IP SET Printed = TRUE WHERE Number = :N"), {{rs2("N"), number}});
    }
}

// Lines in the list have not been ordered, as Make empties it, so closing asks first; a refusal
// keeps the window and its lines. An edit still open is cancelled rather than posted, so an
// incomplete line cannot hold up the closing.
void TfrmMultiStockOrder::closeEvent(QCloseEvent *event)
{
    db::Table &t = rules_->Details();
    if (!t.isEmpty()
        && !ui::confirm(-1, rs2("Purchase Orders have not been made yet.\rAre you sure you want to continue?"))) {
        event->ignore();
        return;
    }
    if (t.state() != db::DataSetState::Browse)
        t.cancel();
    QWidget::closeEvent(event);
}

void ShowMultiStockOrder()
{
    ShowOneChild(QStringLiteral("MultiStockOrder"), [] { return new TfrmMultiStockOrder; });
}

} // namespace zarn::ip
