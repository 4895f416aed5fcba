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
    // The value the flag had before is kept, not simply false, so guards can be nested: if a
    // caller already raised FNoQtyCheck, an inner guard leaves it raised when it ends. The guard
    // holds a reference, so the flag must outlive it, which holds for a module member and a guard
    // local to one of its methods.
    FlagGuard(bool &flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = old_; }

private:
    bool &flag_;
    bool old_;
};

} // namespace

// Writes one cut row for a line of the current document, under the header's type and number and a
// fresh cut number. The supplier comes from the item record and is empty when the item is not
// found. Looking it up moves tblItem_ to the item, so a caller that still needs another item's
// fields must read them first. The row goes straight to the table; callers refresh qryItemCuts_
// themselves.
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

// Puts a stock roll in place of the parent item on the current line. The quantity taken decides
// between three outcomes: the same as the line turns the line itself into the roll, more than
// QtyShip enlarges the line, and less reduces the line and appends a second one for the roll.
// Quotes of the three kinds tested first are left alone.
void TdmNewInv::AssignStock()
{
    const TDocType kind = DocType();
    if (kind == dtQuote || kind == dtQuoteGroup || kind == dtGroupQuote)
        return;
    db::DataSet &line = qryOEDet_;
    refusePostedAsRead();
    ensureEditing(tblOE_);
    QString stock;
    int loc = 0;
    const QString lineItem = text(line, "Item");
    const auto &pick = NewInvPickers().stockItemToAssign;
    if (lineItem.trimmed().isEmpty() || !pick || !pick(lineItem, stock, loc) || stock.trimmed().isEmpty())
        return;
    stock = RightJustify(stock.trimmed().toUpper(), 15);
    if (stock == RightJustify(lineItem.trimmed(), 15))
        return;
    if (!locateItem(stock))
        throw EZarnException(6006, {143});
    // Only a roll cut from this very item may be assigned. Both sides are compared in the padded
    // 15-character form in which item codes are looked up, so an untrimmed or unpadded code would
    // not match.
    if (text(tblItem_, "PARENTITEM") != RightJustify(lineItem.trimmed(), 15))
        throw EZarnException(6422);
    // With several locations the roll must have its own ItemDet row at the chosen one, otherwise
    // the assignment stops before anything on the line has changed.
    if (sys_.MultiLoc()
        && !sys_.MainCon()
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                         {{QStringLiteral("I"), stock}, {QStringLiteral("L"), loc}})
                .toInt())
        throw EZarnException(6349, {}, {stock.trimmed(), locationShortName(loc)});
    FlagGuard splitting(FSplitting, true);
    const double onHand = stockOnHand(stock, loc);
    const double lineQ = lineQty(line);
    const double qty = ExecuteChildQty(Money::fromDouble(lineQ), Money::fromDouble(onHand)).toDouble();
    // A quantity of zero ends the assignment with the line and its cuts untouched.
    if (qFuzzyIsNull(qty))
        return;
    // The amounts are read before the item is exchanged, since the branches below write some of
    // them back afterwards. For a split they must also outlive line.append(), after which the
    // dataset stands on the new, empty line.
    const Money price = money(line, "Price"), extend = money(line, "Extend");
    const QVariant rounding = line[QStringLiteral("Rounding")].value();
    const bool isNew = line.state() == db::DataSetState::Insert;
    const QString qtyField = lineQtyField();
    locateItem(stock);
    const Money cost = money(tblItem_, "COST"), buff = money(tblItem_, "BUFFCOST");
    db::Connection &con = *sys_.MainCon();
    // The unit starts only after the quantity has been asked, so no transaction is open while the
    // user decides. Everything from here to the commit stands or falls together: cuts, lines and
    // whatever RecalcTotals writes. The hold is declared after tx and is therefore destroyed
    // before it.
    db::Transaction tx(con);
    const TUnpostedHold held = holdUnposted();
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
    // Adding 1 to both sides keeps qFuzzyCompare usable near zero, where its relative test breaks
    // down. A line of 12.5 with 12.5 taken from the roll lands here and stays one line.
    if (qFuzzyCompare(1 + qty, 1 + lineQ)) {
        if (!isNew) {
            // A line that already has cuts keeps their places and quantities and only has their
            // item changed; a line without any gets one cut for the whole quantity. A line still
            // being inserted gets neither here.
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
        // The old cuts described the full quantity of the line, which is about to shrink, so they
        // are removed in the same unit. A line not yet stored has no RecordNo rows to clear.
        if (!isNew)
            con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), cutsOfLine);
        ensureEditing(line);
        // The line keeps what the roll does not cover: 30 on the line and 12 from the roll leave
        // 18 here, and the appended line gets 12. QtyOrder follows only where the document counts
        // QtyShip and the line already had an ordered quantity.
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
        // The record number is taken while the appended line is still the current one, and the
        // line is posted before its cut is written, so the cut refers to a row that exists.
        const double recordNo = number(line, "RecordNo");
        qryOEDet_.post();
        addCut(recordNo, stock, QStringLiteral("Various / Unknown"), qty);
    }
    RecalcTotals();
    tx.commit();
    qryItemCuts_.refresh();
}

// Divides the current line in two: the line keeps the rest and a new line with the same item,
// prices and costs takes the split quantity. Existing cuts cannot be shared out between the two,
// so they are written into the document's note and then deleted. All questions come before the
// transaction.
void TdmNewInv::SplitLine()
{
    db::DataSet &line = qryOEDet_;
    if (text(line, "Item").trimmed().isEmpty())
        return;
    refusePostedAsRead();
    FlagGuard noChecks(FNoQtyCheck, true);
    const double lineQ = lineQty(line);
    const double splitQty =
        RoundTo2DP(ExecuteSplitQty(Money::fromDouble(lineQ), Money::fromDouble(lineQ)).toDouble());
    if (qFuzzyIsNull(splitQty))
        return;
    // Splitting off the whole quantity would leave a line of zero behind, so it is refused with a
    // message. As in AssignStock, 1 is added to make the comparison hold near zero.
    if (qFuzzyCompare(1 + splitQty, 1 + lineQ)) {
        ui::showMessage(ui::MessageKind::Info, 5253, LoadZarnResString(5253));
        return;
    }
    // The new line of a kit gets components of its own: asked now, before
    // the unit.
    if (itemIsKit(line) && !askKitComponents(text(line, "Item")))
        return;
    FlagGuard splitting(FSplitting, true);
    const QStringList kept{QStringLiteral("Item"), QStringLiteral("Desc"), QStringLiteral("Taxable"), QStringLiteral("TaxableBuy"),
                           QStringLiteral("Cost"), QStringLiteral("Price"), QStringLiteral("SalesCost"),
                           QStringLiteral("Rounding"), QStringLiteral("Discount"), QStringLiteral("RRP"),
                           QStringLiteral("DspFactor"), QStringLiteral("DspUnitOfM"), QStringLiteral("ItemLoc")};
    // The values are copied out now because line.append() further down moves the dataset off the
    // line they belong to. A field that must carry over to the new line has to be named in the
    // list above.
    QVariantMap values;
    for (const QString &f : kept)
        values.insert(f, line[f].value());
    db::Connection &con = *sys_.MainCon();
    db::Transaction tx(con);
    const TUnpostedHold held = holdUnposted();
    const db::Params key{{QStringLiteral("N"), text(line, "Number")},
                         {QStringLiteral("T"), text(line, "Type")},
                         {QStringLiteral("R"), number(line, "RecordNo")}};
    db::Query cuts(sys_.MainCon(), QStringLiteral("SELECT LocnDesc, Quantity FROM ItemCuts WHERE Number = :N AND Type = :T "
                                                  "AND ParentRec = :R ORDER BY CutID"));
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        cuts.setParam(it.key(), it.value());
    cuts.open();
    // The cuts are listed in the note before they are deleted, which leaves a trace of their
    // places and amounts. The query is closed once it has been read and before the table is
    // changed. A line without cuts adds nothing to the note.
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
        // The text is appended to the existing note; COALESCE is needed because joining to a null
        // comment would give null and lose the new text. When the update touches no row the
        // document has no note yet, and one is inserted with the same parameters.
        if (!con.execute(QStringLiteral("UPDATE OENOTE SET COMMENTS = COALESCE(COMMENTS, '') || :C WHERE NUMBER = :N AND TYPE = :T"),
                         p))
            con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, COMMENTS) VALUES (:N, :T, :C)"), p);
        con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), key);
        tblOENote_.refresh();
    }
    const QString qtyField = lineQtyField();
    ensureEditing(line);
    // The old line is reduced and posted first, then the new one appended: 10 split by 4 leaves 6
    // here and puts 4 on the new line. The rest is rounded to two decimals so that no
    // floating-point remainder is stored.
    line[qtyField].setAsFloat(RoundTo2DP(lineQ - splitQty));
    qryOEDet_.post();
    line.append();
    // The map is walked in key order, so Cost and Desc are written before Item. With the item's
    // change handler lifted, setting Item cannot overwrite them; its validation stays in force.
    // The handler is put back on both ways out, since the field object lives on after this line.
    const auto onChange = std::exchange(line[QStringLiteral("Item")].onChange, {});
    try {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // A location is copied only when several are in use and one is set; a zero or null
            // value is skipped and the field keeps what the append gave it.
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

// Sets a new cost on the current line and, where the line is already on a purchase order, carries
// it to the order's lines and totals. It needs the COSTCHANGE setting and does not apply to kits.
// The user is asked for everything before the transaction opens, and the line is posted in the
// same unit as the purchase order.
void TdmNewInv::ChangeCost()
{
    db::DataSet &line = qryOEDet_;
    if (!sysFlag(sys_, "COSTCHANGE") || itemIsKit(line))
        return;
    refusePostedAsRead();
    const QString status = text(line, "POStatus").trimmed();
    const bool ordered = status == QLatin1String("U") || status == QLatin1String("P") || status == QLatin1String("R")
        || status == QLatin1String("Z");
    if (ordered) {
        // The question is put together from parts: the opening, an extra sentence for the statuses
        // R and Z, and the closing. Declining leaves both the line and the purchase order
        // unchanged.
        QString question = LoadZarnResString(5254);
        if (status == QLatin1String("R") || status == QLatin1String("Z"))
            question += QLatin1Char(' ') + LoadZarnResString(5255);
        question += QLatin1Char(' ') + LoadZarnResString(5256);
        if (!ui::confirm(5254, question))
            return;
    }
    Money value = money(line, "Cost");
    // Asks until the cost is above zero or the user cancels. The entered value stays in the
    // variable between rounds, and a cancel leaves before the line is put into edit.
    for (;;) {
        if (!InputCurrency(LoadZarnResString(5257), LoadZarnResString(5258), value, false, true))
            return;
        if (value > Money())
            break;
        ui::showMessage(ui::MessageKind::Error, 6013, ZarnFormat(LoadZarnResString(6013), {QStringLiteral("0")}));
    }
    double cost = value.toDouble();
    // On a tax-inclusive document the cost is taken as entered with tax, unless EXCLCOST is set,
    // and the tax is removed here: 110 at a rate of 10 becomes 110 * 100 / 110 = 100. The line's
    // own buying tax code comes first, the item's is used when that is blank.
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
    // Type 1 treats the percentage as a margin on the price, type 0 as a mark-up on the cost. With
    // a cost of 80 and 20 percent, type 1 gives 80 / 80 * 100 = 100 and type 0 gives 80 + 16 = 96.
    // Other types leave the price alone.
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
    const TUnpostedHold held = holdUnposted();
    if (ordered) {
        const QString po = text(line, "PONumber");
        // Minus one marks an unknown tax code, because zero is a valid rate. With it the tax
        // columns of the purchase order are left as they are and only the costs are updated.
        const double rate = TaxCodeKnown(text(line, "Taxable")) ? TaxRate(text(line, "Taxable")) : -1;
        db::Params p{{QStringLiteral("P"), po},
                     {QStringLiteral("C"), QVariant::fromValue(rounded)},
                     {QStringLiteral("D"), Today()},
                     {QStringLiteral("N"), text(line, "Number")},
                     {QStringLiteral("T"), text(line, "Type")},
                     {QStringLiteral("R"), number(line, "RecordNo")}};
        // In an SQL update the right-hand sides see the row as it was, so OldCost receives the
        // cost before the change. For the same reason EXTEND is built from the parameter and not
        // from COST, which would still be the old value. The cuts of the line lead to the order
        // lines concerned.
        con.execute(QStringLiteral("UPDATE IPDet SET OldCost = COST, CostChange = :D, COST = :C, EXTEND = ROUND(QTY * :C, 2) "
                                   "WHERE NUMBER = :P AND CUTID IN (SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T "
                                   "AND ParentRec = :R)"),
                    p);
        if (rate >= 0) {
            p.insert(QStringLiteral("F"), rate / 100);
            // This has to be a statement of its own after the one above, since it reads the COST
            // that was just stored.
            con.execute(QStringLiteral("UPDATE IPDet SET FEDTAX = ROUND(:F * COST, 2) WHERE NUMBER = :P AND CUTID IN "
                                       "(SELECT CutID FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R)"),
                        p);
            // Cancelled lines are left out of the order's totals. The tax is rounded per line and
            // then summed, which can differ from rounding the sum: two lines of 0.14 at 10 percent
            // give 0.01 + 0.01 = 0.02, not 0.03.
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
    // Lines are ordered from what is stored, not from the grid, so a line still being edited is
    // posted first; otherwise the query below would miss its latest tick, quantity or cost.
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
    // Every ticked line is checked before the first cut is added, so one unsuitable line stops the
    // whole run with nothing written by these checks. Each refusal has its own message number. The
    // checks read tblItem_, which locateItem has placed on the line's item.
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
        // The supplier named on the line wins over the item's usual one. A supplier that does not
        // exist is reported before an inactive one: without a row the inactive value is empty and
        // reads as false, so the count has to be tested first.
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
        // SUM gives null only when there is no quantity to add, which tells a line without cuts
        // from one whose cuts add up to zero. A line of 10 with cuts of 4 and 6 passes; with 4 and
        // 5 it is refused, naming the item. Both sides are rounded to two decimals before the
        // comparison.
        if (sum.isNull())
            addCut(l.recordNo, l.item, QStringLiteral("Unassigned"), l.qty);
        else if (!SameAmount(RoundTo2DP(sum.toDouble()), RoundTo2DP(l.qty)))
            throw EZarnException(6404, {}, {l.item.trimmed(), l.desc.trimmed()});
    }
    qryItemCuts_.refresh();
    // From here there are two ways on. With POOPTPOST set, the purchase orders are raised at once
    // from the stored lines; otherwise the lines are only queued with a required date.
    if (sysFlag(sys_, "POOPTPOST")) {
        // The header is saved with its checks, margin approval included,
        // before its lines are ordered.
        if (editing(tblOE_)) {
            SaveHeader();
            EditHeader();
        }
        // The lines are reloaded only when orders were raised, since their stored state then no
        // longer matches the dataset.
        if (RaisePOsFromLines(text(tblOE_, "NUMBER"), text(tblOE_, "ID"), text(tblOE_, "TYPE")))
            qryOEDet_.refresh();
        return;
    }
    TPOOptions options;
    // Leaving the options dialog keeps the lines ticked, so the run can be repeated. Cuts added
    // above are then found by their sum and are not added twice.
    if (ExecutePOOptions(options, QString()) != 1)
        return;
    // Moves the ticked lines from T to Q and stores the required date in PODate. The update
    // bypasses the dataset, hence the refresh after it.
    con.execute(QStringLiteral("UPDATE OEDet SET POStatus = :Q, PODate = :D WHERE Number = :N AND Type = :T AND POStatus = :S"),
                {{QStringLiteral("Q"), QStringLiteral("Q")},
                 {QStringLiteral("D"), options.RequiredDate},
                 {QStringLiteral("N"), text(tblOE_, "NUMBER")},
                 {QStringLiteral("T"), text(tblOE_, "TYPE")},
                 {QStringLiteral("S"), QStringLiteral("T")}});
    qryOEDet_.refresh();
}

} // namespace zarn::orders

// ---- prices, units, items and specials --------------------------------------

namespace zarn::orders {

// Reprices the current line at a price level picked by the user. For a kit the one chosen level is
// applied to each component, saved in a single transaction and followed by new totals; for other
// items only the line is changed, and it is left in edit for the caller or user to post.
// Cancelling the choice raises SilentAbort before any price is touched.
void TdmNewInv::ChoosePriceLevel()
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    if (!locateItem(item))
        return;
    const QString qtyField = lineQtyField();
    refusePostedAsRead();
    if (IsKit(tblItem_[QStringLiteral("TYPE")].asInteger())) {
        QChar level;
        if (!ExecutePickPriceCode(GetPriceLevel(), level))
            throw db::SilentAbort();
        db::Transaction tx(*sys_.MainCon());
        const TUnpostedHold held = holdUnposted();
        db::Table &c = tblOEDtKits_;
        c.refresh();
        for (c.first(); !c.eof(); c.next()) {
            const QString component = text(c, "Item");
            if (!locateItem(component))
                continue;
            const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
            c.edit();
            const Money price = itemLevel(QStringLiteral("PRICE_"), level);
            c[QStringLiteral("Price")].setAsMoney(price);
            c[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(c, "Taxable"), price));
            // Stock items keep the cost they have. Labour takes the cost level found for the
            // component and its supplier, other items the level chosen for the price. The item is
            // located again after GetCostLevel because the cost columns are read from the current
            // record of tblItem_.
            if (!IsStockItem(type)) {
                const QChar costLevel = IsLabour(type) ? GetCostLevel(component, text(c, "ParentVend")) : level;
                locateItem(component);
                c[QStringLiteral("Cost")].setAsMoney(itemLevel(QStringLiteral("COST_"), costLevel));
                c[QStringLiteral("SalesCost")].setAsMoney(itemLevel(QStringLiteral("BUFFCOST_"), costLevel));
            }
            // The amount is calculated last, when the component's new price and rounding are
            // already in the row.
            c[QStringLiteral("Extend")].setAsMoney(lineAmountBeforeTax(c));
            // For a class with RRPType 1 the fixed amount is turned into a percentage of the
            // price: 5 on a price of 50 gives 5 / 50 * 100 = 10. A zero price is skipped because
            // it would be the divisor.
            if (tblItemClass_.findKey({text(tblItem_, "CLASS")}) && flag(tblItemClass_, "UseRRP")
                && tblItemClass_[QStringLiteral("RRPType")].asInteger() == 1 && !price.isZero())
                c[QStringLiteral("Discount")].setAsFloat(number(tblItemClass_, "RRPAmt") / price.toDouble() * 100);
            c.post();
        }
        RecalcTotals();
        tx.commit();
        return;
    }
    // Special prices count only when the line is flagged as on sale and lineOnSale() confirms it.
    // The same answer serves the list shown and the price taken afterwards, so the user gets the
    // figure that was displayed.
    const bool onSale = flag(line, "OnSale") && lineOnSale();
    QList<Money> prices;
    for (const char *l : {"A", "B", "C", "D", "E"})
        prices << (onSale ? specialLevel(QStringLiteral("PRICE_"), QLatin1Char(*l)) : itemLevel(QStringLiteral("PRICE_"), QLatin1Char(*l)));
    QChar level;
    if (!ExecutePriceCategory(GetPriceLevel(), level, item, prices, flag(tblOE_, "TAXINCL")))
        throw db::SilentAbort();
    locateItem(item);
    ensureEditing(line);
    // The chosen level is taken as it is: no floor check.
    const auto validate = std::exchange(line[QStringLiteral("Price")].onValidate, {});
    try {
        const Money price = onSale ? specialLevel(QStringLiteral("PRICE_"), level) : itemLevel(QStringLiteral("PRICE_"), level);
        line[QStringLiteral("Price")].setAsMoney(price);
        if (flag(tblOE_, "TAXINCL"))
            line[QStringLiteral("Rounding")].setAsFloat(CalcTaxRounding(text(line, "Taxable"), price));
        const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
        // Roll stock and short ends keep the costs on the line; only their price follows the
        // level.
        if (type != itRollStock && type != itShortEnd) {
            line[QStringLiteral("Cost")].setAsMoney(itemLevel(QStringLiteral("COST_"), level));
            line[QStringLiteral("SalesCost")].setAsMoney(itemLevel(QStringLiteral("BUFFCOST_"), level));
        }
    } catch (...) {
        line[QStringLiteral("Price")].onValidate = validate;
        throw;
    }
    line[QStringLiteral("Price")].onValidate = validate;
}

// Changes the unit of the current line through a dialog that is given the line's key, not the
// dataset. The line is therefore posted first and reloaded afterwards if something changed. Kits
// are refused with false, the same answer as for a cancelled dialog.
bool TdmNewInv::ChangeLineUOM()
{
    refusePostedAsRead();
    if (editing(qryOEDet_))
        PostLine();
    if (itemIsKit(qryOEDet_))
        return false;
    const bool changed =
        ExecuteChangeLineUOM(text(qryOEDet_, "Number"), text(qryOEDet_, "Type"), number(qryOEDet_, "RecordNo"));
    if (changed)
        qryOEDet_.refresh();
    return changed;
}

// The new prices of the lines whose special has ended, asked line by line
// before anything is written.
QList<TdmNewInv::TExpiredPrice> TdmNewInv::askExpiredPrices()
{
    // Only collects answers; writeExpiredPrices stores them. The walk moves the line dataset and
    // the bookmark brings it back to where the user was. An empty list means no line needed a new
    // price.
    QList<TExpiredPrice> out;
    db::DataSet &line = qryOEDet_;
    if (line.isEmpty())
        return out;
    const db::Bookmark here = line.bookmark();
    for (line.first(); !line.eof(); line.next()) {
        if (!flag(line, "OnSale"))
            continue;
        // A stock roll has no special of its own here: the search runs on its parent item.
        QString item = text(line, "Item");
        if (locateItem(item) && IsStock(tblItem_[QStringLiteral("TYPE")].asInteger()))
            item = text(tblItem_, "PARENTITEM");
        const QDate saleDate = line[QStringLiteral("SaleDate")].asDate();
        db::Query running(sys_.MainCon(), QStringLiteral("SELECT ITEM, ENDDT FROM SALE WHERE STARTDT <= :D AND ENDDT >= :D AND ITEM = :I"));
        running.setParam(QStringLiteral("D"), saleDate);
        running.setParam(QStringLiteral("I"), RightJustify(item.trimmed(), 15));
        running.open();
        // A line is passed over only if the special that ran on its sale date ends after today.
        // With a special from the 1st to the 10th and a sale date of the 3rd, the line is skipped
        // on the 9th and asked about on the 10th. No matching special at all also leads to the
        // question.
        if (!running.isEmpty() && running[QStringLiteral("ENDDT")].asDate() > Today())
            continue;
        // Costs go to the dialog as amounts; a credit note's negative sign
        // comes back on the costs chosen.
        const Money cost = money(line, "Cost"), salesCost = money(line, "SalesCost");
        TExpiredSale sale;
        sale.CustomerID = text(tblOE_, "ID");
        sale.SaleDate = saleDate;
        sale.Item = item;
        sale.TrueCost = cost < Money() ? -cost : cost;
        sale.BuffCost = salesCost < Money() ? -salesCost : salesCost;
        sale.Price = money(line, "Price");
        sale.UseCostPlus = flag(tblOE_, "UseCostPlus");
        sale.CostPlusPer = number(tblOE_, "CostPlusPer");
        sale.CostPlusType = tblOE_[QStringLiteral("CostPlusType")].asInteger();
        sale.DocType = text(tblOE_, "TYPE");
        sale.DocNumber = text(tblOE_, "NUMBER");
        ExecuteExpiredSale(sale);
        // Puts the sign of the old cost on the new one: an old cost of -12 and a chosen 15 give
        // -15, while an old cost of 12 gives 15.
        const auto sign = [](Money old, Money v) { return old < Money() ? Money() - v : v; };
        TExpiredPrice p;
        p.recordNo = number(line, "RecordNo");
        p.price = sale.Price;
        p.cost = sign(cost, sale.TrueCost);
        p.salesCost = sign(salesCost, sale.BuffCost);
        p.rounding = flag(tblOE_, "TAXINCL") ? QVariant(CalcTaxRounding(text(line, "Taxable"), p.price))
                                             : line[QStringLiteral("Rounding")].value();
        // A kit's amount is kept as it stands; other lines get it recalculated from the new price,
        // the line quantity and the rounding set just above.
        p.extend = itemIsKit(line) ? line[QStringLiteral("Extend")].value()
                                   : QVariant::fromValue(lineAmountBeforeTax(p.price, lineQty(line), p.rounding.toDouble(),
                                                                             text(line, "Taxable")));
        out << p;
    }
    line.gotoBookmark(here);
    return out;
}

// Writes the new prices; joins the caller's unit of work.
void TdmNewInv::writeExpiredPrices(const QList<TExpiredPrice> &prices)
{
    db::Connection &con = *sys_.MainCon();
    // Rows are found by header key and RecordNo, and OnSale is cleared so the line is not asked
    // about again. The dataset does not see these updates, so the caller has to refresh it after
    // the commit.
    for (const TExpiredPrice &p : prices)
        con.execute(QStringLiteral("UPDATE OEDet SET OnSale = :F, Price = :P, Cost = :C, SalesCost = :B, Rounding = :RD, "
                                   "Extend = :X WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    {{QStringLiteral("F"), false},
                     {QStringLiteral("P"), QVariant::fromValue(p.price)},
                     {QStringLiteral("C"), QVariant::fromValue(p.cost)},
                     {QStringLiteral("B"), QVariant::fromValue(p.salesCost)},
                     {QStringLiteral("RD"), p.rounding},
                     {QStringLiteral("X"), p.extend},
                     {QStringLiteral("N"), text(tblOE_, "NUMBER")},
                     {QStringLiteral("T"), text(tblOE_, "TYPE")},
                     {QStringLiteral("R"), p.recordNo}});
}

// Runs the repricing in a fixed order: post the current line, ask for all prices, store them in
// one short transaction, reload, then total. The inner block ends the transaction and the hold
// before the dataset is refreshed, and the record number brings the user back to the same line.
void TdmNewInv::RepriceExpiredSales()
{
    refusePostedAsRead();
    PostLine();
    const QList<TExpiredPrice> prices = askExpiredPrices();
    if (prices.isEmpty())
        return;
    const QVariant here = qryOEDet_[QStringLiteral("RecordNo")].value();
    {
        db::Transaction tx(*sys_.MainCon());
        const TUnpostedHold held = holdUnposted();
        writeExpiredPrices(prices);
        tx.commit();
    }
    qryOEDet_.refresh();
    qryOEDet_.locate(QStringLiteral("RecordNo"), {here});
    RecalcTotals();
}

} // namespace zarn::orders

namespace zarn::orders {

// The question of a replacement, with the note on the new item's price.
bool TdmNewInv::confirmReplacement(const QString &newItem, bool isKit)
{
    db::DataSet &line = qryOEDet_;
    // Leaves tblItem_ on the new item or wherever the level lookup put it, so callers locate their
    // item again afterwards.
    locateItem(newItem);
    const QString newDesc = text(tblItem_, "DESC").trimmed();
    QString note;
    if (flag(tblItem_, "POPUP")) {
        note = LoadZarnResString(5041);
    } else if (flag(tblItem_, "USEXL")) {
        note = LoadZarnResString(5042);
    } else if (!isKit) {
        const QChar level = GetCostLevel(newItem, text(line, "ParentVend"));
        locateItem(newItem);
        const Money cost = itemLevel(QStringLiteral("COST_"), level), buff = itemLevel(QStringLiteral("BUFFCOST_"), level);
        if (cost != money(line, "Cost") || buff != money(line, "SalesCost"))
            note = db::formatValue(db::FieldType::Money, QVariant::fromValue(main_.UseTrueCosts() ? cost : buff),
                                   sys_.GetPriceDisplayFormat());
    }
    const QString lineDesc = text(line, "Desc").trimmed();
    QString question;
    // Without a note the plain question is asked. Users lacking right 3 get a wording that
    // contains no cost figures, and only the others see the line's cost beside the note.
    if (note.isEmpty()) {
        question = ZarnFormat(LoadZarnResString(5264), {lineDesc, newDesc});
    } else if (!CheckRights(FUserName, 3, *sys_.MainCon())) {
        question = ZarnFormat(LoadZarnResString(5263), {lineDesc, newDesc});
    } else {
        const Money lineCost = main_.UseTrueCosts() ? money(line, "Cost") : money(line, "SalesCost");
        question = ZarnFormat(LoadZarnResString(5262),
                              {lineDesc,
                               db::formatValue(db::FieldType::Money, QVariant::fromValue(lineCost), sys_.GetPriceDisplayFormat()),
                               newDesc, note});
    }
    return ui::prompter().message(ui::MessageKind::Warning, 5265, ZarnFormat(LoadZarnResString(5265), {question}),
                                  ui::Button::Yes | ui::Button::No)
        == ui::Button::Yes;
}

// Exchanges the item on the current line and on its cuts. With keepPrice the customer's price and
// rounding survive the item's own pricing steps; without it those steps decide. The line and the
// cuts are stored in one transaction.
void TdmNewInv::putNewItem(const QString &newItem, const QVariant &itemLoc, bool keepPrice)
{
    db::DataSet &line = qryOEDet_;
    const Money price = money(line, "Price");
    const QVariant rounding = line[QStringLiteral("Rounding")].value();
    refusePostedAsRead();
    // Remembers who opened the edit. On failure the line is cancelled only if it was opened here;
    // changes the user had already under way are not thrown away.
    const bool wasBrowsing = !editing(line);
    ensureEditing(line);
    // The transaction is declared outside the try block but started inside it, after the last
    // question. That way it is not open during dialogs, still covers the update of the cuts below,
    // and ends uncommitted if PostLine throws.
    std::optional<db::Transaction> tx;
    try {
        line[QStringLiteral("ItemLoc")].setValue(itemLoc);
        {
            // The location is chosen already; the item steps price and cost it.
            FlagGuard chosen(itemLocChosen_, true);
            line[QStringLiteral("Item")].setAsString(newItem);
        }
        if (keepPrice) {
            line[QStringLiteral("Price")].setAsMoney(price);
            line[QStringLiteral("Rounding")].setValue(rounding);
        }
        // The new kit's questions before the unit of the line and its cuts.
        if (!askLineQuestions())
            throw db::SilentAbort();
        tx.emplace(*sys_.MainCon());
        PostLine();
    } catch (...) {
        // A refused replacement leaves the line as it was.
        if (wasBrowsing && editing(line))
            line.cancel();
        throw;
    }
    sys_.MainCon()->execute(QStringLiteral("UPDATE ItemCuts SET Item = :I WHERE Number = :N AND Type = :T AND ParentRec = :R"),
                            {{QStringLiteral("I"), newItem},
                             {QStringLiteral("N"), text(line, "Number")},
                             {QStringLiteral("T"), text(line, "Type")},
                             {QStringLiteral("R"), number(line, "RecordNo")}});
    tx->commit();
    qryItemCuts_.refresh();
}

// A line whose item is set, known and not on a purchase order.
bool TdmNewInv::lineItemReplaceable(db::DataSet &line)
{
    // On success tblItem_ stands on the line's item, and both callers read its type straight
    // afterwards. The empty status is tested separately because contains() is true for an empty
    // string, which would bar lines never ordered. A line merely ticked with T can still be
    // replaced.
    const QString item = text(line, "Item");
    const QString status = text(line, "POStatus").trimmed();
    return !item.trimmed().isEmpty() && (status.isEmpty() || !QStringLiteral("UPRQZ").contains(status.left(1)))
        && locateItem(item);
}

void TdmNewInv::ReplaceItem(bool withStock)
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    if (!lineItemReplaceable(line))
        return;
    const int type = tblItem_[QStringLiteral("TYPE")].asInteger();
    if (IsSample(type))
        return;
    QList<int> excluded;
    // Turns a list of permitted types into the list of excluded ones that the picker expects, by
    // walking the range from itProduct to itShortEnd. It relies on these constants being
    // consecutive, with the permitted ones inside the range.
    const auto allBut = [](std::initializer_list<int> kept) {
        QList<int> out;
        for (int t = itProduct; t <= itShortEnd; ++t)
            if (std::find(kept.begin(), kept.end(), t) == kept.end())
                out << t;
        return out;
    };
    // Like is replaced by like: rolls by rolls, short ends by rolls or short ends, kits by kits.
    // The withStock argument matters only for the remaining types, where true excludes nothing and
    // false excludes samples.
    if (IsStock(type))
        excluded = allBut({itRollStock});
    else if (IsShortEnd(type))
        excluded = allBut({itRollStock, itShortEnd});
    else if (IsKit(type))
        excluded = allBut({itKit});
    else if (!withStock)
        excluded = {itSample};
    const QString picked = NewInvPickers().pickItem ? NewInvPickers().pickItem(item.trimmed(), excluded) : QString();
    const QString newItem = RightJustify(picked.trimmed().toUpper(), 15);
    if (picked.trimmed().isEmpty() || !locateItem(newItem) || newItem == RightJustify(item.trimmed(), 15))
        return;
    if (!confirmReplacement(newItem, IsKit(type)))
        return;
    locateItem(newItem);
    const int newType = tblItem_[QStringLiteral("TYPE")].asInteger();
    QVariant loc;
    // Stock must cover what the line ships: 12 shipped against 10 on hand is refused. For rolls
    // with several locations the figure is that of the chosen location, where a missing row is an
    // error of its own; otherwise the item's total counts and loc stays empty.
    if (newType == itRollStock || newType == itShortEnd) {
        const double shipped = number(line, "QtyShip");
        if (sys_.MultiLoc() && IsStock(newType)) {
            int chosen = 0;
            if (!NewInvPickers().pickLocation || !NewInvPickers().pickLocation(newItem, chosen))
                return;
            const QVariant onHand = sys_.MainCon()->scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                                           {{QStringLiteral("I"), newItem}, {QStringLiteral("L"), chosen}});
            if (!onHand.isValid())
                throw EZarnException(6349, {}, {newItem.trimmed(), locationShortName(chosen)});
            if (onHand.toDouble() < shipped)
                throw EZarnException(6428, {}, {text(tblItem_, "DESC").trimmed()});
            loc = chosen;
        } else if (number(tblItem_, "ONHAND") < shipped) {
            throw EZarnException(6428, {}, {text(tblItem_, "DESC").trimmed()});
        }
    }
    putNewItem(newItem, loc, !IsKit(type));
    qryOEDet_.refresh();
}

void TdmNewInv::RevertToParent()
{
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item");
    if (!lineItemReplaceable(line))
        return;
    if (!IsStock(tblItem_[QStringLiteral("TYPE")].asInteger()))
        return;
    const QString type = text(tblOE_, "TYPE").trimmed();
    if ((type == QLatin1String("I") || type == QLatin1String("C")) && (flag(tblOE_, "COMPLETE") || flag(tblOE_, "POSTED")))
        return;
    // The parent's code is copied before locateItem moves tblItem_ to it. An item without a
    // parent, or one that is its own parent, has nothing to go back to.
    const QString parent = text(tblItem_, "PARENTITEM");
    if (parent.trimmed().isEmpty() || parent == text(tblItem_, "ITEM") || !locateItem(parent))
        return;
    if (!confirmReplacement(parent, false))
        return;
    putNewItem(RightJustify(parent.trimmed(), 15), QVariant(), true);
}

void TdmNewInv::AddPresetLines(int presetId)
{
    refusePostedAsRead();
    if (editing(qryOEDet_))
        PostLine();
    // Totals are held back while the lines are added, so they are worked out once at the end and
    // not after each line.
    FlagGuard suppress(FSuppressTotals, true);
    TfrmConfigItemPreset dialog(presetId);
    if (dialog.ShowModal() == 1) {
        const QString qtyField = lineQtyField();
        for (dialog.First(); !dialog.IsEof(); dialog.Next()) {
            if (!dialog.IsTicked())
                continue;
            AppendLine();
            // The item is set first and the preset's description and quantity after it, so that
            // they replace whatever the item's steps have filled in.
            SetLineItem(dialog.GetItem().trimmed());
            qryOEDet_[QStringLiteral("Desc")].setAsString(dialog.GetDescript());
            qryOEDet_[qtyField].setAsFloat(RoundTo2DP(dialog.GetQty()));
            PostLine();
        }
    }
    // The guard is still alive at this point, so the flag is lowered by hand to let the final
    // calculation through. When the method ends, the guard puts back the value found on entry.
    FSuppressTotals = false;
    RecalcTotals();
}

} // namespace zarn::orders
