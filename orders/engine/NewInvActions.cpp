// Line actions of a document and the ordering of its lines: a stock roll
// assigned to a line, a line split, a new cost, and the lines ticked for
// ordering checked and queued or raised as purchase orders.

#include "NewInvSupport.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/orders/OrderDialogs.h"

namespace zarn::orders {

namespace {

// Restores a flag of the module however the work ends.
class FlagGuard {
public:
    FlagGuard(bool &flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = old_; }

private:
    bool &flag_;
    bool old_;
};

} // namespace

void TdmNewInv::addCut(double parentRec, const QString &item, const QString &locnDesc, double qty)
{
    db::Connection &con = *sys_.MainCon();
    const QString vendor = locateItem(item) ? text(tblItem_, "VENDOR") : QString();
    con.execute(QStringLiteral("INSERT INTO ItemCuts (Type, Number, Item, LocnDesc, Quantity, ParentRec, Vendor, CutID) "
                               "VALUES (:T, :N, :I, :L, :Q, :R, :V, :C)"),
                {{QStringLiteral("T"), text(tblOE_, "TYPE")},
                 {QStringLiteral("N"), text(tblOE_, "NUMBER")},
                 {QStringLiteral("I"), item},
                 {QStringLiteral("L"), locnDesc},
                 {QStringLiteral("Q"), RoundTo2DP(qty)},
                 {QStringLiteral("R"), parentRec},
                 {QStringLiteral("V"), vendor},
                 {QStringLiteral("C"), TSysNumbers(sys_).NextCutNumber()}});
}

void TdmNewInv::AssignStock()
{
    const TDocType kind = DocType();
    if (kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote)
        return;
    db::DataSet &line = qryOEDet_;
    ensureEditing(tblOE_);
    QString stock;
    int loc = 0;
    const QString lineItem = text(line, "Item");
    if (!PickStockItemToAssign(lineItem, stock, loc) || stock.trimmed().isEmpty())
        return;
    stock = RightJustify(stock.trimmed().toUpper(), 15);
    if (stock == RightJustify(lineItem.trimmed(), 15))
        return;
    if (!locateItem(stock))
        throw EZarnException(6006, {143});
    if (text(tblItem_, "PARENTITEM") != RightJustify(lineItem.trimmed(), 15))
        throw EZarnException(6422);
    if (sys_.MultiLoc()
        && !sys_.MainCon()
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                         {{QStringLiteral("I"), stock}, {QStringLiteral("L"), loc}})
                .toInt())
        throw EZarnException(6349, {}, {stock.trimmed(), locationShortName(loc)});
    FlagGuard splitting(FSplitting, true);
    const double onHand = stockOnHand(stock, loc);
    const double lineQ = lineQty(line);
    const double qty = ExecuteChildQty(Money::fromDouble(onHand), Money::fromDouble(lineQ)).toDouble();
    if (qFuzzyIsNull(qty))
        return;
    const Money price = money(line, "Price"), extend = money(line, "Extend");
    const QVariant rounding = line[QStringLiteral("Rounding")].value();
    const bool isNew = line.state() == db::DataSetState::Insert;
    const QString qtyField = lineQtyField();
    locateItem(stock);
    const Money cost = money(tblItem_, "COST"), buff = money(tblItem_, "BUFFCOST");
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    const db::Params cutsOfLine{{QStringLiteral("N"), text(line, "Number")},
                                {QStringLiteral("T"), text(line, "Type")},
                                {QStringLiteral("R"), number(line, "RecordNo")}};
    FlagGuard noChecks(FNoQtyCheck, true);
    // The line's own fields are set without its item steps: the roll keeps
    // the parent's price.
    const auto setStockItem = [&](db::DataSet &ds) {
        if (sys_.MultiLoc())
            ds[QStringLiteral("ItemLoc")].setAsInteger(loc);
        const auto onChange = std::exchange(ds[QStringLiteral("Item")].onChange, {});
        const auto onValidate = std::exchange(ds[QStringLiteral("Item")].onValidate, {});
        ds[QStringLiteral("Item")].setAsString(stock);
        ds[QStringLiteral("Item")].onChange = onChange;
        ds[QStringLiteral("Item")].onValidate = onValidate;
    };
    if (qFuzzyCompare(1 + qty, 1 + lineQ)) {
        if (!isNew) {
            if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                           cutsOfLine)
                    .toInt()) {
                db::Params p = cutsOfLine;
                p.insert(QStringLiteral("I"), stock);
                con.execute(QStringLiteral("UPDATE ItemCuts SET Item = :I WHERE Number = :N AND Type = :T AND ParentRec = :R"), p);
            } else {
                addCut(number(line, "RecordNo"), stock, QStringLiteral("Various / Unknown"), qty);
            }
        }
        ensureEditing(line);
        setStockItem(line);
        line[QStringLiteral("Cost")].setAsMoney(cost);
        line[QStringLiteral("SalesCost")].setAsMoney(buff);
        line[QStringLiteral("Price")].setAsMoney(price);
        line[QStringLiteral("Rounding")].setValue(rounding);
        line[QStringLiteral("Extend")].setAsMoney(extend);
        qryOEDet_.post();
    } else if (number(line, "QtyShip") < qty) {
        if (!isNew)
            con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), cutsOfLine);
        ensureEditing(line);
        setStockItem(line);
        line[QStringLiteral("QtyShip")].setAsFloat(qty);
        if (!extend.isZero()) {
            line[QStringLiteral("Price")].setAsMoney(extend.dividedBy(qty));
            line[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(line, "Taxable"), money(line, "Price")));
        }
        qryOEDet_.post();
    } else {
        if (!isNew)
            con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), cutsOfLine);
        ensureEditing(line);
        const double rest = RoundTo2DP(lineQ - qty);
        line[qtyField].setAsFloat(rest);
        if (CountsQtyShip(kind) && !qFuzzyIsNull(number(line, "QtyOrder")))
            line[QStringLiteral("QtyOrder")].setAsFloat(rest);
        qryOEDet_.post();
        const QString taxable = text(line, "Taxable"), desc = text(line, "Desc");
        line.append();
        setStockItem(line);
        line[QStringLiteral("Desc")].setAsString(desc);
        line[QStringLiteral("Taxable")].setAsString(taxable);
        line[QStringLiteral("Cost")].setAsMoney(cost);
        line[QStringLiteral("SalesCost")].setAsMoney(buff);
        line[QStringLiteral("Price")].setAsMoney(price);
        line[QStringLiteral("Rounding")].setValue(rounding);
        line[QStringLiteral("Extend")].setAsMoney(extend);
        line[qtyField].setAsFloat(qty);
        if (CountsQtyShip(kind) && !qFuzzyIsNull(qty))
            line[QStringLiteral("QtyOrder")].setAsFloat(qty);
        const double recordNo = number(line, "RecordNo");
        qryOEDet_.post();
        addCut(recordNo, stock, QStringLiteral("Various / Unknown"), qty);
    }
    RecalcTotals();
    tx.commit();
    qryItemCuts_.refresh();
}

void TdmNewInv::SplitLine()
{
    db::DataSet &line = qryOEDet_;
    if (text(line, "Item").trimmed().isEmpty())
        return;
    FlagGuard noChecks(FNoQtyCheck, true);
    const double lineQ = lineQty(line);
    const double splitQty =
        RoundTo2DP(ExecuteSplitQty(Money::fromDouble(lineQ), Money::fromDouble(lineQ)).toDouble());
    if (qFuzzyIsNull(splitQty))
        return;
    if (qFuzzyCompare(1 + splitQty, 1 + lineQ)) {
        ui::showMessage(ui::MessageKind::Info, 5253, LoadZarnResString(5253));
        return;
    }
    FlagGuard splitting(FSplitting, true);
    const QStringList kept{QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Taxable"), QStringLiteral("TaxableBuy"),
                           QStringLiteral("Cost"), QStringLiteral("Price"), QStringLiteral("SalesCost"),
                           QStringLiteral("Rounding"), QStringLiteral("Discount"), QStringLiteral("RRP"),
                           QStringLiteral("DspFactor"), QStringLiteral("DspUnitOfM"), QStringLiteral("ItemLoc")};
    QVariantMap values;
    for (const QString &f : kept)
        values.insert(f, line[f].value());
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    const db::Params key{{QStringLiteral("N"), text(line, "Number")},
                         {QStringLiteral("T"), text(line, "Type")},
                         {QStringLiteral("R"), number(line, "RecordNo")}};
    db::Query cuts(sys_.MainCon(), QStringLiteral("SELECT LocnDesc, Quantity FROM ItemCuts WHERE Number = :N AND Type = :T "
                                                  "AND ParentRec = :R ORDER BY CutID"));
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        cuts.setParam(it.key(), it.value());
    cuts.open();
    if (!cuts.isEmpty()) {
        QString note = QStringLiteral("\rCuts deleted : ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                       + QStringLiteral(", Item : ") + text(line, "Item").trimmed() + QStringLiteral(" : ") + text(line, "Desc")
                       + QStringLiteral(" (assign child/ren)");
        for (cuts.first(); !cuts.eof(); cuts.next())
            note += QStringLiteral("\rCut : ") + text(cuts, "LocnDesc") + QStringLiteral(", Amount : ")
                    + db::formatValue(db::FieldType::Double, number(cuts, "Quantity"), sys_.GetQtyDisplayFormat());
        cuts.close();
        db::Params p = headerKey();
        p.insert(QStringLiteral("C"), note);
        if (!con.execute(QStringLiteral("UPDATE OENOTE SET COMMENTS = COALESCE(COMMENTS, '') || :C WHERE NUMBER = :N AND TYPE = :T"),
                         p))
            con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, COMMENTS) VALUES (:N, :T, :C)"), p);
        con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
        tblOENote_.refresh();
    }
    const QString qtyField = lineQtyField();
    ensureEditing(line);
    line[qtyField].setAsFloat(RoundTo2DP(lineQ - splitQty));
    qryOEDet_.post();
    line.append();
    const auto onChange = std::exchange(line[QStringLiteral("Item")].onChange, {});
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.key() == QLatin1String("ItemLoc") && (!sys_.MultiLoc() || it.value().toInt() == 0))
                continue;
            line[it.key()].setValue(it.value());
        }
    } catch (...) {
        line[QStringLiteral("Item")].onChange = onChange;
        throw;
    }
    line[QStringLiteral("Item")].onChange = onChange;
    line[qtyField].setAsFloat(splitQty);
    qryOEDet_.post();
    RecalcTotals();
    tx.commit();
    qryItemCuts_.refresh();
}

void TdmNewInv::ChangeCost()
{
    db::DataSet &line = qryOEDet_;
    if (!sysFlag(sys_, "COSTCHANGE") || itemIsKit(line))
        return;
    const QString status = text(line, "POStatus").trimmed();
    const bool ordered = status == QLatin1String("U") || status == QLatin1String("P") || status == QLatin1String("R")
        || status == QLatin1String("Z");
    if (ordered) {
        QString question = LoadZarnResString(5254);
        if (status == QLatin1String("R") || status == QLatin1String("Z"))
            question += QLatin1Char(' ') + LoadZarnResString(5255);
        question += QLatin1Char(' ') + LoadZarnResString(5256);
        if (!ui::confirm(5254, question))
            return;
    }
    Money value = money(line, "Cost");
    for (;;) {
        if (!InputCurrency(LoadZarnResString(5257), LoadZarnResString(5258), value, false, true))
            return;
        if (value > Money())
            break;
        ui::showMessage(ui::MessageKind::Error, 6013, ZarnFormat(LoadZarnResString(6013), {QStringLiteral("0")}));
    }
    double cost = value.toDouble();
    if (flag(tblOE_, "TAXINCL") && !sysFlag(sys_, "EXCLCOST")) {
        QString code = text(line, "TaxableBuy");
        if (code.trimmed().isEmpty() && locateItem(text(line, "Item")))
            code = text(tblItem_, "TaxableBuy");
        cost = cost * 100 / (100 + TaxRate(code));
    }
    ensureEditing(line);
    const Money rounded = Money::fromDouble(RoundTo2DP(cost));
    line[QStringLiteral("Cost")].setAsMoney(rounded);
    line[QStringLiteral("SalesCost")].setAsMoney(rounded);
    if (flag(tblOE_, "UseCostPlus")) {
        const double per = number(tblOE_, "CostPlusPer");
        const int type = tblOE_[QStringLiteral("CostPlusType")].asInteger();
        // A margin of 100 % has no price; the price is then left as it is.
        if (type == 1 && !qFuzzyCompare(per, 100.0))
            line[QStringLiteral("Price")].setAsMoney(Money::fromDouble(RoundTo2DP(rounded.toDouble() / (100 - per) * 100)));
        else if (type == 0)
            line[QStringLiteral("Price")].setAsMoney(Money::fromDouble(RoundTo2DP(rounded.toDouble() + per * rounded.toDouble() / 100)));
    }
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    if (ordered) {
        const QString po = text(line, "PONumber");
        const double rate = TaxCodeKnown(text(line, "Taxable")) ? TaxRate(text(line, "Taxable")) : -1;
        db::Params p{{QStringLiteral("P"), po},
                     {QStringLiteral("C"), QVariant::fromValue(rounded)},
                     {QStringLiteral("D"), QDate::currentDate()},
                     {QStringLiteral("N"), text(line, "Number")},
                     {QStringLiteral("T"), text(line, "Type")},
                     {QStringLiteral("R"), number(line, "RecordNo")}};
        con.execute(QStringLiteral("UPDATE IPDet SET OldCost = COST, CostChange = :D, COST = :C, EXTEND = ROUND(QTY * :C, 2) "
                                   "WHERE NUMBER = :P AND CUTID IN (SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T "
                                   "AND ParentRec = :R)"),
                    p);
        if (rate >= 0) {
            p.insert(QStringLiteral("F"), rate / 100);
            con.execute(QStringLiteral("UPDATE IPDet SET FEDTAX = ROUND(:F * COST, 2) WHERE NUMBER = :P AND CUTID IN "
                                       "(SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R)"),
                        p);
            con.execute(QStringLiteral("UPDATE IP SET COST = (SELECT SUM(EXTEND) FROM IPDet WHERE NUMBER = :P AND "
                                       "(CANCELLED IS NULL OR CANCELLED = FALSE)), FEDTAX = (SELECT SUM(ROUND(:F * EXTEND, 2)) "
                                       "FROM IPDet WHERE NUMBER = :P AND (CANCELLED IS NULL OR CANCELLED = FALSE)) "
                                       "WHERE NUMBER = :P"),
                        p);
        } else {
            con.execute(QStringLiteral("UPDATE IP SET COST = (SELECT SUM(EXTEND) FROM IPDet WHERE NUMBER = :P AND "
                                       "(CANCELLED IS NULL OR CANCELLED = FALSE)) WHERE NUMBER = :P"),
                        p);
        }
    }
    PostLine();
    tx.commit();
}

// ---- ordering ---------------------------------------------------------------------

void TdmNewInv::ProcessPOs()
{
    if (editing(qryOEDet_))
        PostLine();
    db::Connection &con = *sys_.MainCon();
    db::Query lines(sys_.MainCon(), QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = :T AND POStatus = :S "
                                                   "AND ParentRec IS NULL ORDER BY ListOrder, RecordNo"));
    lines.setParam(QStringLiteral("N"), text(tblOE_, "NUMBER"));
    lines.setParam(QStringLiteral("T"), text(tblOE_, "TYPE"));
    lines.setParam(QStringLiteral("S"), QStringLiteral("T"));
    lines.open();
    struct TTicked {
        double recordNo, qty;
        QString item, desc;
    };
    QList<TTicked> ticked;
    for (lines.first(); !lines.eof(); lines.next()) {
        if (money(lines, "Cost").isZero())
            throw EZarnException(6400);
        const QString item = text(lines, "Item");
        if (item.trimmed().isEmpty())
            throw EZarnException(6401);
        if (!locateItem(item))
            throw EZarnException(6402);
        if (flag(tblItem_, "DISCONTD"))
            throw EZarnException(6571);
        const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
        if (IsLabour(type))
            throw EZarnException(6403, {150});
        if (flag(tblItem_, "NoOrdering"))
            throw EZarnException(6580, {}, {item.trimmed()});
        QString supplier = text(lines, "POVendor");
        if (supplier.trimmed().isEmpty())
            supplier = text(tblItem_, "VENDOR");
        const QVariant inactive = con.scalar(QStringLiteral("SELECT InActive FROM VEND WHERE ID = :V"), {{QStringLiteral("V"), supplier}});
        if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM VEND WHERE ID = :V"), {{QStringLiteral("V"), supplier}}).toInt())
            throw EZarnException(6568);
        if (inactive.toBool())
            throw EZarnException(6569);
        if (IsNonInvProduct(type) && !CheckRights(FUserName, 49, con))
            throw EZarnException(6403, {151});
        if (IsSample(type))
            throw EZarnException(6403, {149});
        if (IsStock(type))
            throw EZarnException(6403, {143});
        if (IsShortEnd(type))
            throw EZarnException(6403, {576});
        if (IsKit(type))
            throw EZarnException(6403, {512});
        ticked << TTicked{number(lines, "RecordNo"), number(lines, "QtyShip"), item, text(lines, "Desc")};
    }
    if (ticked.isEmpty()) {
        ui::showMessage(ui::MessageKind::Error, 6405, LoadZarnResString(6405));
        return;
    }
    // Cuts: a line without cuts is cut whole; cuts must make up the line.
    for (const TTicked &l : ticked) {
        const db::Params key{{QStringLiteral("N"), text(tblOE_, "NUMBER")},
                             {QStringLiteral("T"), text(tblOE_, "TYPE")},
                             {QStringLiteral("R"), l.recordNo}};
        const QVariant sum =
            con.scalar(QStringLiteral("SELECT SUM(Quantity) FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
        if (sum.isNull())
            addCut(l.recordNo, l.item, QStringLiteral("Unassigned"), l.qty);
        else if (!SameAmount(RoundTo2DP(sum.toDouble()), RoundTo2DP(l.qty)))
            throw EZarnException(6404, {}, {l.item.trimmed(), l.desc.trimmed()});
    }
    qryItemCuts_.refresh();
    if (sysFlag(sys_, "POOPTPOST")) {
        // The header is saved with its checks, margin approval included,
        // before its lines are ordered.
        if (editing(tblOE_)) {
            SaveHeader();
            EditHeader();
        }
        if (RaisePOsFromLines(text(tblOE_, "NUMBER"), text(tblOE_, "ID"), text(tblOE_, "TYPE")))
            qryOEDet_.refresh();
        return;
    }
    TPOOptions options;
    if (ExecutePOOptions(options, QString()) != 1)
        return;
    con.execute(QStringLiteral("UPDATE OEDet SET POStatus = :Q, PODate = :D WHERE Number = :N AND Type = :T AND POStatus = :S"),
                {{QStringLiteral("Q"), QStringLiteral("Q")},
                 {QStringLiteral("D"), options.requiredDate},
                 {QStringLiteral("N"), text(tblOE_, "NUMBER")},
                 {QStringLiteral("T"), text(tblOE_, "TYPE")},
                 {QStringLiteral("S"), QStringLiteral("T")}});
    qryOEDet_.refresh();
}

} // namespace zarn::orders
