// "Request RMA": the lines of what can go back to the supplier.
#include "zarn/ip/Returns.h"

#include "StockForms.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"

namespace zarn::ip {

namespace {

QString rt(const char *s)
{
    return QString::fromLatin1(s);
}

// Reads a null amount as zero, so that sums and comparisons need no null test of their own. Where
// null and zero differ, as for OrgQty, the callers test isNull themselves.
Money lineMoney(const db::Field &f)
{
    return f.isNull() ? Money() : f.asMoney();
}

Money variantMoney(const QVariant &v)
{
    return VariantToMoney(v);
}

} // namespace

// What addLine needs to know about an item, read in one query. found tells a missing item from one
// with empty fields, and a type of -1 stands for none, because 0 is a type in use.
struct TReturnsRules::TItemRow {
    bool found = false;
    int type = -1;
    QString parentItem, taxable, taxableBuy, invAcct, uofmSales, localRefNo, supplyLot;
    bool payComm = false;
};

// Loads the order header, creates the working table and fills it with the lines that can go back.
// A missing order throws before any table is created.
TReturnsRules::TReturnsRules(TdmSys &sys, const QString &poNumber, const QString &userName)
    : sys_(sys), poNumber_(poNumber), userName_(userName)
{
    db::Connection &con = *sys_.MainCon();
    const QVariantList ip = con.row(rt("SELECT ID, \"TYPE\", PONUMBER, POTYPE, CUSTID FROM IP WHERE NUMBER = :N"),
                                    {{rt("N"), poNumber_}});
    if (ip.isEmpty())
        throw EZarnException(6006, {9});
    vendor_ = ip.value(0).toString();
    // The kind decides how the lines are found: blank goes to fillStockOrder, P and M to
    // fillCustomerOrder. Any other kind leaves the table empty. Trimming makes a kind of blanks
    // count as blank.
    kind_ = ip.value(1).toString().trimmed();
    orderNumber_ = ip.value(2).toString();
    orderType_ = ip.value(3).toString();
    custID_ = ip.value(4).toString();
    declareLines();
    // Lets the fill pass the hooks set up in declareLines: beforeInsert refuses new rows unless
    // this is set, and beforePost skips its check while it is. It has to be off again however the
    // fill ends, so the catch block resets it before passing the exception on.
    filling_ = true;
    try {
        if (kind_.isEmpty())
            fillStockOrder();
        else if (kind_ == QLatin1String("P") || kind_ == QLatin1String("M"))
            fillCustomerOrder();
    } catch (...) {
        filling_ = false;
        throw;
    }
    filling_ = false;
    // Filling leaves the cursor on the last line added, so it is moved back to the top.
    lines_->first();
}

// The table object is released before the DROP, so that it no longer has the table open.
// Exceptions are held here because one leaving a destructor would end the program.
TReturnsRules::~TReturnsRules()
{
    try {
        lines_.reset();
        sys_.MainCon()->execute(rt("DROP TABLE %1").arg(tableName_));
    } catch (const std::exception &) {
        // the table goes with its connection anyway
    }
}

// Creates the working table under a name of its own and attaches the rules the lines obey:
// calculated texts, no inserting or deleting by the user, and limits on the return quantity. It
// has to run before either fill method, since both write through lines_.
void TReturnsRules::declareLines()
{
    db::Connection &con = *sys_.MainCon();
    tableName_ = sys_.NextTempTableName();
    con.execute(rt("CREATE TABLE %1 (Seq INTEGER, Item VARCHAR(15), ItemType INTEGER, \"Desc\" VARCHAR(35), "
                   "Qty NUMERIC(18,4), OrgQty NUMERIC(18,4), Cost NUMERIC(18,4), Extend NUMERIC(18,4), "
                   "ReturnQty NUMERIC(18,4), Tick BOOLEAN, BuffCost NUMERIC(18,4), UofM VARCHAR(6), "
                   "Factor DOUBLE PRECISION, ItemLoc INTEGER, StockID INTEGER, RecordNo DOUBLE PRECISION, "
                   "\"Type\" VARCHAR(1), \"Number\" VARCHAR(8), LocalRefNo VARCHAR(20), SupplyLot VARCHAR(25), "
                   "UOFMSales VARCHAR(6), TaxableBuy VARCHAR(3), ShortName VARCHAR(20))")
                    .arg(tableName_));
    lines_ = std::make_unique<db::Table>(con.shared_from_this(), tableName_);
    db::Table &l = *lines_;
    // Seq grows as lines are added, so this index keeps them in the order in which they were
    // filled.
    l.setIndexFieldNames(rt("Seq"));
    l.addCalculatedField(rt("Factor_DSP"), db::FieldType::String, 120);
    l.addCalculatedField(rt("FedTax"), db::FieldType::Money);
    l.onCalcFields = [this](db::DataSet &ds) {
        const QString qf = sys_.GetQtyDisplayFormat();
        const auto num = [&qf](double v) { return db::formatValue(db::FieldType::Double, v, qf); };
        const double factor = ds[rt("Factor")].asFloat();
        const QString sales = ds[rt("UOFMSales")].asString().trimmed();
        const QString unit = ds[rt("UofM")].asString().trimmed();
        // With a factor of 60, unit RL and sales unit SY, and leaving number formatting aside, the
        // text reads "1 RL = 60 SY." For a quantity of 2 the next step adds " 2 RL = 120 SY."
        QString text = rt("1 %1 = %2 %3.").arg(unit, num(factor), sales);
        const Money q = lineMoney(ds[rt("Qty")]);
        if (!q.isZero())
            text += rt(" %1 %2 = %3 %4.").arg(num(q.toDouble()), unit, num(q.toDouble() * factor), sales);
        ds[rt("Factor_DSP")].setAsString(text);
        const QString code = ds[rt("TaxableBuy")].asString();
        // No tax code leaves the field null, so it shows as empty and not as 0.00. With a code,
        // the tax is that of one unit: a cost of 20.00 at a rate of 5 gives 1.00, whatever the
        // quantity.
        if (code.trimmed().isEmpty())
            ds[rt("FedTax")].clear();
        else
            ds[rt("FedTax")].setAsMoney(RoundTo2DP(lineMoney(ds[rt("Cost")]).multipliedBy(taxRate(code))));
    };
    // Grids may try to append a row when the user moves past the end. The silent abort stops that
    // without a message, while addLine gets through because filling_ is set.
    l.beforeInsert = [this](db::DataSet &) {
        if (!filling_)
            throw db::SilentAbort();
    };
    // No line can be deleted, not even during the fill. A line is left out of the return by not
    // ticking it.
    l.beforeDelete = [](db::DataSet &) { throw db::SilentAbort(); };
    // A ticked line cannot be posted until it has a return quantity, and a null quantity counts as
    // zero here. Lines without a tick pass unchecked.
    l.beforePost = [this](db::DataSet &ds) {
        if (filling_)
            return;
        if (ds[rt("Tick")].asBoolean() && lineMoney(ds[rt("ReturnQty")]).isZero())
            throw EZarnException(6009, {}, {rt("\rReturn Quantity.")});
    };
    l.open();
    // Done after opening and filling the field list, as it works on the fields of lines_.
    setWritable(false);
    l[rt("Item")].displayLabel = LoadZarnResString(3008);
    l[rt("Item")].onGetText = [](const db::Field &f) { return f.asString().trimmed(); };
    l[rt("ItemType")].displayLabel = rt(" ");
    l[rt("ItemType")].onGetText = [](const db::Field &f) { return f.isNull() ? QString() : GetItemTypeName(f.asInteger()); };
    l[rt("UofM")].displayLabel = LoadZarnResString(3143);
    l[rt("Desc")].displayLabel = LoadZarnResString(3007);
    l[rt("Qty")].displayLabel = LoadZarnResString(3038);
    l[rt("Cost")].displayLabel = LoadZarnResString(3039);
    l[rt("Extend")].displayLabel = LoadZarnResString(3040);
    l[rt("ReturnQty")].displayLabel = rt("Return");
    l[rt("Tick")].displayLabel = LoadZarnResString(3202);
    // A temporary table may keep the flag as a number: shown as a tick either way.
    l[rt("Tick")].onGetText = [](const db::Field &f) { return f.asBoolean() ? QString(QChar(0x2713)) : QString(); };
    l[rt("ShortName")].displayLabel = LoadZarnResString(3131);
    for (const char *q : {"Qty", "ReturnQty"})
        l[rt(q)].displayFormat = sys_.GetQtyDisplayFormat();
    for (const char *p : {"Cost", "Extend"})
        l[rt(p)].displayFormat = sys_.GetPriceDisplayFormat();
    // Accepts null, which is how ToggleTick empties the field, and otherwise anything from zero up
    // to Qty. With a Qty of 2.00, returning 2.00 passes and 2.50 is refused. If Qty is null the
    // limit is zero.
    l[rt("ReturnQty")].onValidate = [this](db::Field &f) {
        if (f.isNull())
            return;
        const Money v = f.asMoney();
        if (v < Money())
            throw EZarnException(6503);
        if (v > lineMoney(f.dataSet()[rt("Qty")]))
            throw EZarnException(6016, {}, {lines_->fieldByName(rt("Qty")).displayLabel});
    };
}

// Switches the stored fields between read-only and writable and leaves ReturnQty alone in both
// directions. Calculated fields are passed over because their kind is not Data.
void TReturnsRules::setWritable(bool on)
{
    // Only the return quantity is the user's; the form writes the rest.
    for (const auto &f : lines_->fields())
        if (f->kind() == db::FieldKind::Data && f->name().compare(QLatin1String("ReturnQty"), Qt::CaseInsensitive) != 0)
            f->readOnly = !on;
}

// An unknown item gives a row with found false and does not throw, so a line whose item is gone
// from ITEM can still be listed without the item's details.
TReturnsRules::TItemRow TReturnsRules::itemRow(const QString &item) const
{
    const QVariantList r = sys_.MainCon()->row(
        rt("SELECT \"TYPE\", ParentItem, TAXABLE, TaxableBuy, PayComm, INVACCT, UOFMSALES, LocalRefNo, SupplyLot "
           "FROM ITEM WHERE ITEM = :I"),
        {{rt("I"), item}});
    TItemRow row;
    if (r.isEmpty())
        return row;
    row.found = true;
    row.type = r.value(0).isNull() ? -1 : r.value(0).toInt();
    row.parentItem = r.value(1).toString();
    row.taxable = r.value(2).toString();
    row.taxableBuy = r.value(3).toString();
    row.payComm = r.value(4).toBool();
    row.invAcct = r.value(5).toString();
    row.uofmSales = r.value(6).toString();
    row.localRefNo = r.value(7).toString();
    row.supplyLot = r.value(8).toString();
    return row;
}

// Rates are stored as percentages and returned as fractions, so 5 becomes 0.05. A blank code, a
// code with no rate and a null rate all give 0. The calculated FedTax field calls this, so the
// query runs again each time a coded line is calculated.
double TReturnsRules::taxRate(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return 0;
    const QVariant rate = sys_.MainCon()->scalar(rt("SELECT RATE FROM GSTRates WHERE ID = :I"), {{rt("I"), code}});
    return rate.isValid() && !rate.isNull() ? variantMoney(rate).toDouble() / 100.0 : 0.0;
}

// Adds one line: fill writes what comes from the order, then this method adds what comes from the
// item and the location. The steps depend on each other, because the item look-up uses the Item
// that fill has set and ShortName uses its ItemLoc.
void TReturnsRules::addLine(const std::function<void(db::Table &)> &fill)
{
    db::Table &l = *lines_;
    // declareLines left everything except ReturnQty read-only, so this has to stand before the
    // first field is written.
    const TWritable writable(*this);
    l.append();
    l[rt("Seq")].setAsInteger(l.recordCount() + 1);
    l[rt("Tick")].setAsBoolean(false);
    fill(l);
    const TItemRow item = itemRow(l[rt("Item")].asString());
    if (item.found) {
        l[rt("ItemType")].setAsInteger(item.type);
        l[rt("LocalRefNo")].setAsString(item.localRefNo);
        l[rt("SupplyLot")].setAsString(item.supplyLot);
        l[rt("UOFMSales")].setAsString(item.uofmSales);
        l[rt("TaxableBuy")].setAsString(item.taxableBuy);
    }
    // Null and 0 both mean that no location is known, so no name is looked up.
    if (!l[rt("ItemLoc")].isNull() && l[rt("ItemLoc")].asInteger() != 0)
        l[rt("ShortName")].setAsString(sys_.MainCon()
                                           ->scalar(rt("SELECT ShortName FROM ItemLocations WHERE ID = :I"),
                                                    {{rt("I"), l[rt("ItemLoc")].asInteger()}})
                                           .toString());
    l.post();
}

// Lists what can go back from a stock order. One order line can give several lines here: a product
// gives one for each received item and location, a stock item one for each of its cost layers.
// Other item types give none.
void TReturnsRules::fillStockOrder()
{
    const bool multiLoc = sys_.MultiLoc();
    db::Connection &con = *sys_.MainCon();
    db::Query lines(sys_.MainCon());
    // Cancelled and sample lines are left out; a flag never set counts as off.
    lines.setSql(QStringList{rt("SELECT d.Item, i.[Type], d.RecID, d.[Desc], d.Factor, d.Cost, d.UofM, d.BuffCost"),
                             rt("FROM IPDet d"), rt("  INNER JOIN Item i ON d.Item=i.Item"), rt("WHERE d.Number = :Number"),
                             rt("AND i.Type in (0,5)"), rt("AND COALESCE(d.ForSample, FALSE) = FALSE"),
                             rt("AND COALESCE(d.Cancelled, FALSE) = FALSE"), rt("AND d.QtyRec IS NULL"),
                             rt("ORDER BY d.RecID")});
    lines.setParam(rt("Number"), poNumber_);
    lines.setReadOnly(true);
    lines.open();
    for (lines.first(); !lines.eof(); lines.next()) {
        const TItemType type = GetItemType(lines[rt("Type")].asInteger());
        const int recId = lines[rt("RecID")].asInteger();
        // The part of a line that is the same for both item types. Factor and Cost have to be in
        // place before toOrderUnits runs, because it divides by the one and multiplies by the
        // other.
        const auto orderLine = [&](db::Table &l) {
            l[rt("Desc")].setAsString(lines[rt("Desc")].asString());
            l[rt("Factor")].setAsFloat(lines[rt("Factor")].asFloat());
            l[rt("Cost")].setAsMoney(lineMoney(lines[rt("Cost")]));
            l[rt("UofM")].setAsString(lines[rt("UofM")].asString());
            l[rt("BuffCost")].setAsMoney(lineMoney(lines[rt("BuffCost")]));
        };
        // Order units from the sales units the stock is counted in.
        const auto toOrderUnits = [&](db::Table &l) {
            const Money q = lineMoney(l[rt("Qty")]);
            // OrgQty keeps the count in sales units, before conversion, as the base from which
            // ChangeUofM works out Qty again. An unknown count leaves it null.
            if (!l[rt("Qty")].isNull())
                l[rt("OrgQty")].setAsMoney(q);
            // A count of 120 with a factor of 60 becomes a Qty of 2.00, and at a cost of 15.00
            // Extend is then 30.00. DivideOK keeps a factor of 0 from causing a division by zero.
            if (!q.isZero())
                l[rt("Qty")].setAsMoney(RoundTo2DP(q.dividedBy(DivideOK(l[rt("Factor")].asFloat()))));
            l[rt("Extend")].setAsMoney(RoundTo2DP(lineMoney(l[rt("Qty")]).multipliedBy(lineMoney(l[rt("Cost")]).toDouble())));
        };
        if (type == itProduct) {
            db::Query received(sys_.MainCon());
            // Several receipts of the same item at the same location are added up, so that they
            // make one line and are compared with the stock as one amount.
            received.setSql(QStringList{rt("SELECT r.Item, SUM(r.qty) Qty, r.ItemLoc"), rt("FROM Receipted r "),
                                        rt("WHERE r.IPDetID = :RecID"), rt("GROUP BY r.Item, r.ItemLoc"),
                                        rt("ORDER BY r.Item, r.ItemLoc")});
            received.setParam(rt("RecID"), recId);
            received.setReadOnly(true);
            received.open();
            for (received.first(); !received.eof(); received.next()) {
                const QString item = received[rt("Item")].asString();
                const int loc = received[rt("ItemLoc")].isNull() ? 0 : received[rt("ItemLoc")].asInteger();
                // The quantity offered is the smaller of what was received and what is still on
                // hand. With 120 received and 90 left, 90 can go back.
                const Money got = lineMoney(received[rt("Qty")]);
                // With several locations the stock is that of the roll at this location only;
                // otherwise it is the item's total.
                const QVariantList stock =
                    multiLoc ? con.row(rt("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                       {{rt("I"), item}, {rt("L"), loc}})
                             : con.row(rt("SELECT Onhand FROM Item WHERE Item = :I"), {{rt("I"), item}});
                addLine([&](db::Table &l) {
                    l[rt("Item")].setAsString(item);
                    orderLine(l);
                    // A roll whose stock row is gone offers nothing to count.
                    if (!stock.isEmpty())
                        l[rt("Qty")].setAsMoney(std::min(got, variantMoney(stock.value(0))));
                    // The location must be set inside the callback, since addLine looks up its
                    // short name as soon as the callback returns.
                    if (multiLoc)
                        l[rt("ItemLoc")].setAsInteger(loc);
                    toOrderUnits(l);
                });
            }
        } else if (type == itStockItem) {
            db::Query layers(sys_.MainCon());
            // Each cost layer that came from this order line is listed separately, so its own
            // quantity and location are kept.
            layers.setSql(rt("SELECT [Key], Qty, ItemLoc FROM ItemCost WHERE IPDetID = :R ORDER BY [Key]"));
            layers.setParam(rt("R"), recId);
            layers.setReadOnly(true);
            layers.open();
            for (layers.first(); !layers.eof(); layers.next()) {
                addLine([&](db::Table &l) {
                    l[rt("Item")].setAsString(lines[rt("Item")].asString());
                    orderLine(l);
                    l[rt("Qty")].setAsMoney(lineMoney(layers[rt("Qty")]));
                    // Ties the line to the cost layer it was made from. Product lines have no such
                    // layer and leave StockID null.
                    l[rt("StockID")].setAsInteger(layers[rt("Key")].asInteger());
                    if (multiLoc && !layers[rt("ItemLoc")].isNull())
                        l[rt("ItemLoc")].setAsInteger(layers[rt("ItemLoc")].asInteger());
                    toOrderUnits(l);
                });
            }
        }
    }
}

// Lists what can go back from an order placed for customers. The cuts link each purchase line to
// the customer's order line, and it is that line's item and description that are shown. Cancelled
// lines are left out.
void TReturnsRules::fillCustomerOrder()
{
    db::Query lines(sys_.MainCon());
    lines.setSql(QStringList{
        rt("SELECT O.Item, O.[Desc], O.POStatus, D.QtyArrived, D.Factor, D.UofM, D.Cost, D.FedTax, D.BuffCost, O.ItemLoc, "
           "O.Number, O.Type, O.RecordNo, I.Type ItemType"),
        rt("FROM IPDet D INNER JOIN ItemCuts C ON D.CutID = C.CutID INNER JOIN OEDet O ON C.Type = O.Type AND C.Number = "
           "O.Number AND C.ParentRec = O.RecordNo LEFT OUTER JOIN Item I ON I.Item = O.Item"),
        rt("WHERE D.Number = :Number"), rt("AND COALESCE(D.Cancelled, FALSE) = FALSE"), rt("AND D.QtyRec IS NULL"),
        rt("ORDER BY D.RecID")});
    lines.setParam(rt("Number"), poNumber_);
    lines.setReadOnly(true);
    lines.open();
    for (lines.first(); !lines.eof(); lines.next()) {
        // A line still on the ordered product has no roll to send back yet.
        if (lines[rt("ItemType")].isNull() || GetItemType(lines[rt("ItemType")].asInteger()) != itRollStock)
            continue;
        addLine([&](db::Table &l) {
            l[rt("Item")].setAsString(lines[rt("Item")].asString());
            l[rt("Desc")].setAsString(lines[rt("Desc")].asString());
            // The arrived quantity is taken as it stands, without the conversion used for stock
            // orders, and OrgQty stays null.
            l[rt("Qty")].setAsMoney(lineMoney(lines[rt("QtyArrived")]));
            l[rt("Cost")].setAsMoney(lineMoney(lines[rt("Cost")]));
            // Uses the Qty and Cost written just above, so it has to follow them: 3 at 10.25 gives
            // 30.75.
            l[rt("Extend")].setAsMoney(RoundTo2DP(lineMoney(l[rt("Qty")]).multipliedBy(lineMoney(l[rt("Cost")]).toDouble())));
            l[rt("Factor")].setAsFloat(lines[rt("Factor")].asFloat());
            l[rt("UofM")].setAsString(lines[rt("UofM")].asString());
            l[rt("BuffCost")].setAsMoney(lineMoney(lines[rt("BuffCost")]));
            l[rt("ItemLoc")].setAsInteger(lines[rt("ItemLoc")].isNull() ? 0 : lines[rt("ItemLoc")].asInteger());
            // For kind M the line also carries the number, type and record of the customer's order
            // line, which together identify it. For kind P these fields stay null.
            if (kind_ == QLatin1String("M")) {
                l[rt("Number")].setAsString(lines[rt("Number")].asString());
                l[rt("Type")].setAsString(lines[rt("Type")].asString());
                l[rt("RecordNo")].setAsFloat(lines[rt("RecordNo")].asFloat());
            }
        });
    }
}

// Ticking leaves the line in edit on purpose, because beforePost would refuse a ticked line that
// has no return quantity yet. Unticking clears the quantity and posts, unless the line was already
// being edited; then the post is left to whoever began the edit.
void TReturnsRules::ToggleTick()
{
    db::Table &l = *lines_;
    if (l.isEmpty())
        return;
    const TWritable writable(*this);
    const bool wasEditing = l.state() == db::DataSetState::Edit;
    if (!wasEditing)
        l.edit();
    if (l[rt("Tick")].asBoolean()) {
        l[rt("Tick")].setAsBoolean(false);
        // ticks_ is kept in step by hand with the Tick fields, so any other code that changes Tick
        // has to adjust it too.
        --ticks_;
        l[rt("ReturnQty")].clear();
        if (!wasEditing)
            l.post();
    } else {
        l[rt("Tick")].setAsBoolean(true);
        ++ticks_;
    }
}

// The order of the tests matters: an empty table has no current line to read, and a null item type
// must not be turned into a number. Only stock items on stock orders qualify.
bool TReturnsRules::CanChangeUofM()
{
    return !lines_->isEmpty() && kind_.isEmpty() && !(*lines_)[rt("ItemType")].isNull()
           && GetItemType((*lines_)[rt("ItemType")].asInteger()) == itStockItem;
}

// Restates the current line in another unit while the goods stay the same. Take OrgQty 120, Cost
// 30.00 and ReturnQty 1, with the factor going from 60 to 10: Cost becomes 5.00, Qty goes from 2
// to 12, ReturnQty becomes 6 and Extend stays 60.00. The line is left in edit, not posted.
void TReturnsRules::ChangeUofM(int factorId)
{
    db::Table &l = *lines_;
    const TWritable writable(*this);
    if (l.state() != db::DataSetState::Edit)
        l.edit();
    const QVariantList row = sys_.MainCon()->row(rt("SELECT UOFM, Factor FROM ItemFactors WHERE FactorID = :F"),
                                                 {{rt("F"), factorId}});
    if (row.isEmpty())
        throw EZarnException(6006, {208});
    // A factor of 0 counts as 1, as everywhere a line's unit is changed.
    const double oldFactor = DivideOK(l[rt("Factor")].asFloat());
    const double newFactor = DivideOK(row.value(1).toDouble());
    // The factor is stored as it was read, even if it is 0; only the calculations use the adjusted
    // value. The old factor had to be read before this line overwrites it.
    l[rt("Factor")].setAsFloat(row.value(1).toDouble());
    l[rt("UofM")].setAsString(row.value(0).toString());
    l[rt("Cost")].setAsMoney(RoundTo2DP(lineMoney(l[rt("Cost")]).dividedBy(oldFactor).multipliedBy(newFactor)));
    // Worked out from OrgQty and not from the rounded Qty, so repeated changes add no rounding
    // error. An OrgQty of 100 shows as 33.33 at a factor of 3 and is 100 again at a factor of 1,
    // where converting 33.33 back would give 99.99.
    if (!l[rt("OrgQty")].isNull())
        l[rt("Qty")].setAsMoney(RoundTo2DP(lineMoney(l[rt("OrgQty")]).dividedBy(newFactor)));
    // This comes after Qty because onValidate compares the two. In the example above, 6 would be
    // refused against the old Qty of 2.
    if (!l[rt("ReturnQty")].isNull())
        l[rt("ReturnQty")].setAsMoney(RoundTo2DP(lineMoney(l[rt("ReturnQty")]).dividedBy(newFactor).multipliedBy(oldFactor)));
    // Extend comes last, as it needs both the new Qty and the new Cost.
    l[rt("Extend")].setAsMoney(RoundTo2DP(lineMoney(l[rt("Qty")]).multipliedBy(lineMoney(l[rt("Cost")]).toDouble())));
}

} // namespace zarn::ip
