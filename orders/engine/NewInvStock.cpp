// Stock of document lines: the on-hand update of items counted on the item,
// and the issue of stock items from their cost layers when an invoice is
// completed, with the return of every issued slice when the completion is
// undone or a line of a completed invoice changes or goes.
//
// Everything is written on the program connection inside the unit of work of
// the line save, the line delete or the completion that asks for it, so that
// the stock and the line are stored together or not at all.

#include "NewInvSupport.h"

#include "zarn/base/SysNumbers.h"

namespace zarn::orders {

namespace {

// Keeps the on-hand figures of ITEM and ItemDet, the cost layers of ItemCost and the issued slices
// of IssuedStock in step. A single line comes in through UpdateLineOnHand, which passes stock
// items on to UpdateLineStock and adjusts other counted items with addOnHand; a whole document
// comes in through IssueDocumentStock. Both stock paths end in issueFromLayers and returnToLayers.
// An issue leaves rows under the line's number, type and record number, and a return reads and
// deletes them, so a return needs an earlier issue. For a line, FOldItem, FOldItemLoc and FOldQty
// must still hold its values from before the change.
db::Params lineKey(const TStockLine &l)
{
    return {{QStringLiteral("N"), l.number}, {QStringLiteral("T"), l.type}, {QStringLiteral("R"), l.recordNo}};
}

} // namespace

// Reads the same columns from the current row of qryOEDet_ or of a query over OEDet, so a single
// line and a whole document share one form. The quantity is rounded to two decimals here, and the
// later comparisons with layers and on-hand figures count on that.
TStockLine TdmNewInv::stockLineOf(db::DataSet &line)
{
    TStockLine l;
    l.type = text(line, "Type");
    l.number = text(line, "Number");
    l.recordNo = number(line, "RecordNo");
    // The statements below look for items by equality, so the code has to be in its stored form,
    // upper case and justified to 15 characters, before it is used as a key.
    l.item = RightJustify(text(line, "Item").trimmed().toUpper(), 15);
    l.itemLoc = line[QStringLiteral("ItemLoc")].asInteger();
    l.qty = RoundTo2DP(number(line, "QtyShip"));
    l.cost = money(line, "Cost");
    l.salesCost = money(line, "SalesCost");
    return l;
}

// Both ends of the date range count: returnToLayers passes one day twice to get that day's layers,
// while issueFromLayers spans all years. The location narrows the result only under MultiLoc;
// otherwise itemLoc is ignored.
QList<TCostLayer> TdmNewInv::costLayers(const QString &item, int itemLoc, const QDate &low, const QDate &high)
{
    QString sql = QStringLiteral("SELECT [Date], Item, Qty, UnitCost, UnitBuff, [Key], ItemLoc, IPDetID FROM ItemCost "
                                 "WHERE Item = :Item AND [Date] BETWEEN :LowDT AND :HighDT");
    if (sys_.MultiLoc())
        sql += QStringLiteral(" AND ItemLoc = :ItemLoc");
    // The order decides which costs an issue uses up first. With one layer from Monday and one
    // from Friday, 0 starts with Friday's and 1 with Monday's; [Key] settles layers of the same
    // date. Another setting adds no ORDER BY and leaves the sequence to the database.
    const int order = int(sysNumber(sys_, "INVVALUE"));
    if (order == 0)
        sql += QStringLiteral(" ORDER BY [Date] DESC, [Key] DESC");
    else if (order == 1)
        sql += QStringLiteral(" ORDER BY [Date], [Key]");
    db::Query q(sys_.MainCon(), sql);
    q.setParam(QStringLiteral("Item"), item);
    q.setParam(QStringLiteral("LowDT"), low);
    q.setParam(QStringLiteral("HighDT"), high);
    if (sys_.MultiLoc())
        q.setParam(QStringLiteral("ItemLoc"), itemLoc);
    q.open();
    QList<TCostLayer> layers;
    // Costs are rounded as they are read because issueFromLayers and returnToLayers compare them
    // for equality; an unrounded fraction would make two equal layers look different.
    for (q.first(); !q.eof(); q.next())
        layers << TCostLayer{q[QStringLiteral("Key")].asInteger(), q[QStringLiteral("Date")].asDate(), RoundTo2DP(number(q, "Qty")),
                             RoundTo2DP(money(q, "UnitCost")), RoundTo2DP(money(q, "UnitBuff")),
                             q[QStringLiteral("ItemLoc")].asInteger(), q[QStringLiteral("IPDetID")].asInteger()};
    return layers;
}

// The checks of a line before its stock is issued or returned: the item, its
// location and, when issuing, enough on hand.
void TdmNewInv::checkStockLine(const TStockLine &l, bool issuing, int missingItemMessage)
{
    db::Connection &con = *sys_.MainCon();
    const QVariant onHand =
        con.scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), l.item}});
    // The count tells a missing item from one whose ONHAND is null. The null figure reads as 0
    // further down and so refuses the issue of a positive quantity.
    if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), l.item}}).toInt()) {
        // Message 6316 carries the item code, which a check over many lines needs to tell them
        // apart; the issue of one line passes 6006 instead.
        if (missingItemMessage == 6316)
            throw EZarnException(6316, {504}, {l.item.trimmed()});
        throw EZarnException(6006, {139});
    }
    const QString docName = GetDocName(l.type);
    if (sys_.MultiLoc()) {
        if (l.itemLoc == 0)
            throw EZarnException(6393, {516, 504}, {l.item.trimmed()});
        const QVariant locOnHand = con.scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                              {{QStringLiteral("I"), l.item}, {QStringLiteral("L"), l.itemLoc}});
        if (!locOnHand.isValid())
            throw EZarnException(6349, {}, {l.item.trimmed(), locationShortName(l.itemLoc)});
        // The location must cover the line by itself: with 5 here and 3 elsewhere, an issue of 6
        // is refused although the item has 8 in all. The total is tested as well, after this
        // block.
        if (issuing && l.qty > RoundTo2DP(locOnHand.toDouble()))
            throw EZarnException(6500, {}, {l.item.trimmed(), docName});
    }
    if (issuing && l.qty > RoundTo2DP(onHand.toDouble()))
        throw EZarnException(6500, {}, {l.item.trimmed(), docName});
}

// The counterpart of takeOnHand for returns, adding without a condition. It doesn't report a row
// that is missing, so returnToLayers checks the item and its locations before it calls this.
void TdmNewInv::moveOnHand(const QString &item, int itemLoc, double qty)
{
    db::Connection &con = *sys_.MainCon();
    con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ROUND(IFNULL(ONHAND, 0), 2) + :Q WHERE ITEM = :I"),
                {{QStringLiteral("Q"), qty}, {QStringLiteral("I"), item}});
    if (sys_.MultiLoc())
        con.execute(QStringLiteral("UPDATE ItemDet SET Onhand = ROUND(IFNULL(Onhand, 0), 2) + :Q WHERE Item = :I AND ItemLoc = :L"),
                    {{QStringLiteral("Q"), qty}, {QStringLiteral("I"), item}, {QStringLiteral("L"), itemLoc}});
}

void TdmNewInv::takeOnHand(const TStockLine &l, double qty)
{
    // Only while the stock read for the check is still there: a program
    // that issued it first, at the same moment, leaves too little, and the
    // row this update waited for no longer qualifies.
    db::Connection &con = *sys_.MainCon();
    db::Params p{{QStringLiteral("Q"), qty}, {QStringLiteral("I"), l.item}};
    // The test and the subtraction are one statement, and the count of rows written gives the
    // answer: with 5 on hand, taking 5 writes one row and leaves 0, while taking 6 writes none.
    bool taken = con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ROUND(IFNULL(ONHAND, 0), 2) - :Q "
                                            "WHERE ITEM = :I AND ROUND(IFNULL(ONHAND, 0), 2) >= :Q"),
                             p)
                 == 1;
    // The item's total goes first, then the location's figure with the same parameters and L
    // added. If the location falls short, the total has already been lowered, so this has to run
    // inside the caller's transaction for both to be undone.
    if (taken && sys_.MultiLoc()) {
        p.insert(QStringLiteral("L"), l.itemLoc);
        taken = con.execute(QStringLiteral("UPDATE ItemDet SET Onhand = ROUND(IFNULL(Onhand, 0), 2) - :Q "
                                           "WHERE Item = :I AND ItemLoc = :L AND ROUND(IFNULL(Onhand, 0), 2) >= :Q"),
                            p)
                == 1;
    }
    if (!taken)
        throw EZarnException(6500, {}, {l.item.trimmed(), GetDocName(l.type)});
}

// Issues what the leading layers of one cost can cover and returns the rest, or 0 when the whole
// line went out. `l` comes back with the costs of the first layer. For 10 against layers of 4 and
// 3 at 2.00 and 5 at 2.50, it takes 4 and 3 and returns 3. The caller must then bring the line
// down to 7, or the line and its issued stock disagree.
double TdmNewInv::issueFromLayers(TStockLine &l)
{
    checkStockLine(l, true, 6006);
    QList<TCostLayer> layers = costLayers(l.item, l.itemLoc, QDate(1, 1, 1), QDate(9999, 12, 31));
    if (layers.isEmpty())
        throw EZarnException(6500, {}, {l.item.trimmed(), GetDocName(l.type)});
    db::Connection &con = *sys_.MainCon();
    // Writes one slice in three places: the on-hand figures, the layer, and the issue row a later
    // return depends on. All three carry the same quantity, so leaving one out would set the
    // tables apart.
    const auto issue = [&](const TCostLayer &layer, double take) {
        takeOnHand(l, take);
        // The layer as read, or the completion is refused whole: another
        // program took from it in between.
        const double left = RoundTo2DP(layer.qty - take);
        db::Params p{{QStringLiteral("K"), layer.key}, {QStringLiteral("W"), layer.qty}};
        int written = 0;
        // A layer used up is deleted, not kept at 0; returnToLayers makes it again when its slice
        // comes back.
        if (qFuzzyIsNull(left)) {
            written = con.execute(QStringLiteral("DELETE FROM ItemCost WHERE [Key] = :K AND ROUND(IFNULL(Qty, 0), 2) = :W"), p);
        } else {
            p.insert(QStringLiteral("Q"), left);
            written = con.execute(
                QStringLiteral("UPDATE ItemCost SET Qty = :Q WHERE [Key] = :K AND ROUND(IFNULL(Qty, 0), 2) = :W"), p);
        }
        if (written != 1)
            throw EZarnException(6500, {}, {l.item.trimmed(), GetDocName(l.type)});
        db::Params row = lineKey(l);
        row.insert(QStringLiteral("I"), l.item);
        row.insert(QStringLiteral("Q"), take);
        // The costs, date, location and IPDetID kept here are what returnToLayers finds the layer
        // by. The layer's key is not kept, since the layer itself may be gone by then.
        row.insert(QStringLiteral("C"), QVariant::fromValue(layer.unitCost));
        row.insert(QStringLiteral("B"), QVariant::fromValue(layer.unitBuff));
        row.insert(QStringLiteral("D"), layer.date);
        row.insert(QStringLiteral("L"), sys_.MultiLoc() ? QVariant(layer.itemLoc) : QVariant());
        row.insert(QStringLiteral("P"), layer.ipDetId != 0 ? QVariant(layer.ipDetId) : QVariant());
        con.execute(QStringLiteral("INSERT INTO IssuedStock (ITEM, QTY, UNITCOST, UNITBUFF, [DATE], TYPE, NUMBER, RECORDNO, "
                                   "ItemLoc, IPDetID) VALUES (:I, :Q, :C, :B, :D, :T, :N, :R, :L, :P)"),
                    row);
    };
    const TCostLayer &first = layers.first();
    l.cost = first.unitCost;
    l.salesCost = first.unitBuff;
    // A first layer larger than the line covers it in one slice. A line of quantity 0 takes this
    // way too and still gets an issue row, without which its return would stop with 6501. A line
    // of exactly the layer's quantity goes on to the loop, which empties the layer.
    if (l.qty < first.qty) {
        issue(first, l.qty);
        return 0;
    }
    double rest = l.qty;
    for (const TCostLayer &layer : layers) {
        if (qFuzzyIsNull(rest))
            break;
        // A line holds one pair of costs, so the run stops at the first layer where either
        // differs, even if a later layer has the first pair again.
        if (layer.unitCost != l.cost || layer.unitBuff != l.salesCost)
            return rest;
        const double take = std::min(rest, layer.qty);
        issue(layer, take);
        rest = RoundTo2DP(rest - take);
    }
    // The layers hold less than the on-hand figure promised. Slices taken so far are already
    // written, and the throw leaves it to the surrounding transaction to undo them.
    if (!qFuzzyIsNull(rest))
        throw EZarnException(6500, {}, {l.item.trimmed(), GetDocName(l.type)});
    return 0;
}

// Every issue row goes back to `item` at the location it was issued from;
// `itemLoc` stands for rows that carry none.
void TdmNewInv::returnToLayers(const TStockLine &l, const QString &item, int itemLoc)
{
    // Of `l` only the number, type and record number are used, through lineKey. The item comes
    // separately because, after a change of item, the line already shows the new one.
    db::Connection &con = *sys_.MainCon();
    db::Query rows(sys_.MainCon(), QStringLiteral("SELECT * FROM IssuedStock WHERE TYPE = :T AND NUMBER = :N AND RECORDNO = :R"));
    const db::Params key0 = lineKey(l);
    for (auto it = key0.cbegin(); it != key0.cend(); ++it)
        rows.setParam(it.key(), it.value());
    rows.open();
    // Without issue rows nothing tells which layers the stock came from, so the return is refused
    // before anything is written.
    if (rows.isEmpty())
        throw EZarnException(6501);
    const QString key = RightJustify(item.trimmed().toUpper(), 15);
    if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), key}}).toInt())
        throw EZarnException(6006, {139});
    struct TIssued {
        QDate date;
        double qty;
        Money cost, buff;
        int itemLoc, ipDetId;
    };
    // The rows are copied and their query closed before the writes begin. That also lets every
    // location be checked first, so a bad one on the last slice is found before the first slice
    // goes back.
    QList<TIssued> issued;
    for (rows.first(); !rows.eof(); rows.next()) {
        const int rowLoc = rows[QStringLiteral("ItemLoc")].asInteger();
        issued << TIssued{rows[QStringLiteral("DATE")].asDate(), RoundTo2DP(number(rows, "QTY")),
                          RoundTo2DP(money(rows, "UNITCOST")), RoundTo2DP(money(rows, "UNITBUFF")),
                          rowLoc != 0 ? rowLoc : itemLoc, rows[QStringLiteral("IPDetID")].asInteger()};
    }
    rows.close();
    if (sys_.MultiLoc()) {
        QList<int> checked;
        for (const TIssued &r : issued) {
            // Several slices often share a location; each location is looked up once.
            if (checked.contains(r.itemLoc))
                continue;
            checked << r.itemLoc;
            if (r.itemLoc == 0)
                throw EZarnException(6393, {516, 504}, {key.trimmed()});
            if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations WHERE ID = :L"), {{QStringLiteral("L"), r.itemLoc}})
                     .toInt())
                throw EZarnException(6006, {516});
            if (!con.scalar(QStringLiteral("SELECT COUNT(*) FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                            {{QStringLiteral("I"), key}, {QStringLiteral("L"), r.itemLoc}})
                     .toInt())
                throw EZarnException(6349, {}, {key.trimmed(), locationShortName(r.itemLoc)});
        }
    }
    for (const TIssued &r : issued) {
        // Back to the layer the slice came from; one that has gone is made again.
        int layerKey = -1;
        // The layers are read again for each slice, so a layer made for one slice is found by the
        // next with the same date, costs and IPDetID, and grows instead of being doubled.
        for (const TCostLayer &layer : costLayers(key, r.itemLoc, r.date, r.date))
            if (layer.unitCost == r.cost && layer.unitBuff == r.buff && layer.ipDetId == r.ipDetId) {
                layerKey = layer.key;
                break;
            }
        // The insert names no [Key], so a layer made again need not regain its former place among
        // layers of the same date.
        if (layerKey < 0)
            con.execute(QStringLiteral("INSERT INTO ItemCost ([Date], Item, Qty, UnitCost, UnitBuff, ItemLoc, IPDetID) "
                                       "VALUES (:D, :I, :Q, :C, :B, :L, :P)"),
                        {{QStringLiteral("D"), r.date},
                         {QStringLiteral("I"), key},
                         {QStringLiteral("Q"), r.qty},
                         {QStringLiteral("C"), QVariant::fromValue(r.cost)},
                         {QStringLiteral("B"), QVariant::fromValue(r.buff)},
                         {QStringLiteral("L"), sys_.MultiLoc() ? QVariant(r.itemLoc) : QVariant()},
                         {QStringLiteral("P"), r.ipDetId != 0 ? QVariant(r.ipDetId) : QVariant()}});
        else
            con.execute(QStringLiteral("UPDATE ItemCost SET Qty = ROUND(IFNULL(Qty, 0), 2) + :Q WHERE [Key] = :K"),
                        {{QStringLiteral("Q"), r.qty}, {QStringLiteral("K"), layerKey}});
        // On hand moves slice by slice, because the slices of one line may belong to different
        // locations.
        moveOnHand(key, r.itemLoc, r.qty);
    }
    // With the rows gone the line counts as not issued. Left in place, they would let a second
    // return add the same stock again.
    con.execute(QStringLiteral("DELETE FROM IssuedStock WHERE TYPE = :T AND NUMBER = :N AND RECORDNO = :R"), key0);
}

// ---- the current line ----------------------------------------------------------

void TdmNewInv::IssueLineStock(bool splitAllowed, bool &split)
{
    split = false;
    db::DataSet &line = qryOEDet_;
    TStockLine l = stockLineOf(line);
    // The stock is written first, because the line takes its costs from what was issued. With a
    // quantity of 10 and a rest of 3 the line ends at 7; the 3 become a new line if a split is
    // allowed, otherwise message 6509 reports them.
    const double rest = issueFromLayers(l);
    ensureEditing(line);
    const bool noQtyCheck = FNoQtyCheck;
    // The flag is put back to its earlier value, not simply cleared, and on the throwing path too,
    // so a caller that had raised it finds it raised.
    FNoQtyCheck = true;
    try {
        line[QStringLiteral("Cost")].setAsMoney(l.cost);
        line[QStringLiteral("SalesCost")].setAsMoney(l.salesCost);
        if (!qFuzzyIsNull(rest)) {
            if (splitAllowed) {
                SplitLineForIssue(rest);
                split = true;
            } else {
                line[QStringLiteral("QtyShip")].setAsFloat(RoundTo2DP(l.qty - rest));
                ui::showMessage(ui::MessageKind::Info, 6509,
                                ZarnFormat(LoadZarnResString(6509),
                                           {db::formatValue(db::FieldType::Double, rest, sys_.GetQtyDisplayFormat())}));
            }
        }
    } catch (...) {
        FNoQtyCheck = noQtyCheck;
        throw;
    }
    FNoQtyCheck = noQtyCheck;
}

void TdmNewInv::ReturnIssuedStock(const QString &item, int itemLoc)
{
    returnToLayers(stockLineOf(qryOEDet_), item, itemLoc);
}

void TdmNewInv::SplitLineForIssue(double rest)
{
    db::DataSet &line = qryOEDet_;
    ensureEditing(line);
    const double kept = RoundTo2DP(number(line, "QtyShip") - RoundTo2DP(rest));
    line[QStringLiteral("QtyShip")].setAsFloat(kept);
    // The amount is worked out from the line's own fields, so the reduced quantity has to be in
    // place before it.
    line[QStringLiteral("Extend")].setAsMoney(lineAmountBeforeTax(line));
    splitOffRows(stockLineOf(line), rest);
}

// A new line with `rest` of the line's quantity and the line's item, price
// and costs; the line's cuts go.
double TdmNewInv::splitOffRows(const TStockLine &l, double rest)
{
    db::Connection &con = *sys_.MainCon();
    con.execute(QStringLiteral("DELETE FROM ItemCuts WHERE Number = :N AND Type = :T AND ParentRec = :R"), lineKey(l));
    // The new record number is also the return value: issueDocumentRows needs it to issue the new
    // line in its turn.
    const double recordNo = TSysNumbers(sys_).NextLineRecordNo(l.type, l.number);
    db::Params p = lineKey(l);
    p.insert(QStringLiteral("New"), recordNo);
    p.insert(QStringLiteral("Q"), RoundTo2DP(rest));
    // The new line goes to the end of the list: a highest order of 7 gives 8, and a negative
    // answer counts as 0 and gives 1.
    p.insert(QStringLiteral("O"), std::max(GetMaxListOrder(), 0) + 1);
    p.insert(QStringLiteral("X"), QVariant::fromValue(storedLineAmountBeforeTax(lineKey(l), RoundTo2DP(rest))));
    // The copy is made from the stored row inside the database, with only the record number, list
    // order, quantity and amount replaced. A location of 0 is written as null.
    con.execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, ItemLoc, Cost, Price, SalesCost, "
                               "Rounding, RRP, DspFactor, DspUnitOfM, [Desc], Taxable, TaxableBuy, OnSale, QGConfirm, QtyShip, "
                               "Extend) "
                               "SELECT Number, Type, :New, :O, Item, CASE WHEN ItemLoc = 0 THEN NULL ELSE ItemLoc END, Cost, "
                               "Price, SalesCost, Rounding, RRP, DspFactor, DspUnitOfM, [Desc], Taxable, TaxableBuy, OnSale, "
                               "QGConfirm, :Q, :X FROM OEDet "
                               "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                p);
    return recordNo;
}

// ---- on-hand updates ---------------------------------------------------------

bool TdmNewInv::addOnHand(const QString &item, int itemLoc, double qty, std::vector<std::pair<QString, QVariant>> *stored)
{
    // `qty` is a signed change, positive to put back and negative to take, and no lower limit is
    // tested, so the figure can go below zero. The answer false means that nothing was written.
    if (qFuzzyIsNull(qty) || item.trimmed().isEmpty())
        return false;
    const QString key = RightJustify(item.trimmed().toUpper(), 15);
    // The line's item is the one located already: its type needs no read.
    const int type = itemTypeOf(key);
    if (type < 0)
        return false;
    // Stock items are left out because their on-hand figure moves with their cost layers; changing
    // it here as well would count them twice. Samples are counted only when INVSAMPLE is set.
    if (type == itLabour || type == itNonInventory || IsStockItem(type) || IsKit(type)
        || (IsSample(type) && !sysFlag(sys_, "INVSAMPLE")))
        return false;
    db::Connection &con = *sys_.MainCon();
    // The write answers the figure it leaves, for the item's row shown.
    const QVariant onHand = con.scalar(QStringLiteral("UPDATE ITEM SET ONHAND = IFNULL(ONHAND, 0) + :Q WHERE ITEM = :I RETURNING ONHAND"),
                                       {{QStringLiteral("Q"), qty}, {QStringLiteral("I"), key}});
    if (stored)
        stored->emplace_back(key, onHand);
    // Only types that IsStock accepts have a figure per location. For them a missing ItemDet row
    // is an error, since otherwise the total would move without its location.
    if (sys_.MultiLoc() && IsStock(type)) {
        if (!con.execute(QStringLiteral("UPDATE ItemDet SET Onhand = IFNULL(Onhand, 0) + :Q WHERE Item = :I AND ItemLoc = :L"),
                         {{QStringLiteral("Q"), qty}, {QStringLiteral("I"), key}, {QStringLiteral("L"), itemLoc}}))
            throw EZarnException(6091, {139, 516});
    }
    return true;
}

void TdmNewInv::UpdateLineOnHand(bool deleting)
{
    if (flag(tblOE_, "INTERNAL"))
        return;
    db::DataSet &line = qryOEDet_;
    const QString item = text(line, "Item").trimmed();
    // A line being inserted has no old item: the one kept from the row
    // shown before belongs to another line.
    const bool inserting = line.state() == db::DataSetState::Insert;
    // One stock item, old or new, is enough to send the line the other way: its old slices may
    // have to go back even when the new item is of another type.
    if ((!inserting && IsStockItem(itemTypeOf(FOldItem))) || IsStockItem(itemTypeOf(item))) {
        UpdateLineStock(deleting);
        return;
    }
    const TDocType kind = DocType();
    if (kind != dtInvoice && kind != dtOrder && kind != dtCreditNote)
        return;
    const double q = number(line, "QtyShip");
    const int loc = line[QStringLiteral("ItemLoc")].asInteger();
    // A change of item writes two items, each perhaps with a location row, and these must be
    // stored together.
    db::Transaction tx(*sys_.MainCon());
    bool wrote = false;
    std::vector<std::pair<QString, QVariant>> stored;
    try {
        if (!inserting && deleting) {
            wrote = addOnHand(FOldItem, FOldItemLoc, FOldQty, &stored);
        } else if (!inserting && FOldItem != item) {
            wrote = addOnHand(FOldItem, FOldItemLoc, FOldQty, &stored);
            // addOnHand stands before `|| wrote` so that it runs even when the first call already
            // wrote; the other way round, the new item would never be taken.
            wrote = addOnHand(item, loc, -q, &stored) || wrote;
        } else if (!inserting) {
            // With the same item only the difference moves: from 5 to 8 gives -3, from 8 to 5
            // gives 3.
            wrote = addOnHand(item, loc, FOldQty - q, &stored);
        } else if (!deleting) {
            wrote = addOnHand(item, loc, -q, &stored);
        }
        tx.commit();
    } catch (const std::exception &e) {
        tx.rollback();
        if (editing(line)) {
            const bool noQtyCheck = FNoQtyCheck;
            FNoQtyCheck = true;
            // The line returns to the quantity the stock still reflects. After a change of item
            // that is 0, because the old quantity belonged to the old item.
            line[QStringLiteral("QtyShip")].setAsFloat(FOldItem != item ? 0 : FOldQty);
            FNoQtyCheck = noQtyCheck;
        }
        if (dynamic_cast<const EZarnException *>(&e))
            throw;
        ui::showMessage(ui::MessageKind::Error, 6408, LoadZarnResString(6408));
        throw db::SilentAbort();
    }
    // The item's row shows its new quantity on hand.
    if (wrote)
        showItemsOnHand(stored);
}

// A change of item can leave two entries in `stored`, and then the row is read again, as one
// figure can't stand for both.
void TdmNewInv::showItemsOnHand(const std::vector<std::pair<QString, QVariant>> &stored)
{
    // The one row written is the one shown: the figure its write answered
    // is the row as stored now. Any other case reads the row again.
    if (stored.size() == 1 && stored.front().second.isValid() && tblItem_.state() == db::DataSetState::Browse
        && !tblItem_.eof() && text(tblItem_, "ITEM") == stored.front().first) {
        tblItem_.showStored({{QStringLiteral("ONHAND"), stored.front().second}});
        return;
    }
    tblItem_.refresh();
}

void TdmNewInv::UpdateLineStock(bool deleting)
{
    // Before completion a stock item's line takes nothing from the layers, so saving or deleting
    // it changes no stock here.
    if (DocType() != dtInvoice || !flag(tblOE_, "COMPLETE"))
        return;
    db::DataSet &line = qryOEDet_;
    db::Transaction tx(*sys_.MainCon());
    // Both codes in the stored form: FOldItem is kept trimmed.
    const QString newKey = RightJustify(text(line, "Item").trimmed().toUpper(), 15);
    const QString oldKey = RightJustify(FOldItem.trimmed().toUpper(), 15);
    bool split = false;
    if (line.state() == db::DataSetState::Insert) {
        if (!deleting)
            IssueLineStock(false, split);
    } else if (deleting) {
        ReturnIssuedStock(text(line, "Item"), line[QStringLiteral("ItemLoc")].asInteger());
    } else if (oldKey != newKey) {
        // An old item that was no stock item has no issue rows, and returnToLayers would refuse
        // it; its quantity goes back to the plain on-hand figure instead.
        if (IsStockItem(itemTypeOf(oldKey)))
            returnToLayers(stockLineOf(line), oldKey, FOldItemLoc);
        else
            AdjustLineOnHand(oldKey, FOldItemLoc, FOldQty);
        IssueLineStock(false, split);
    } else {
        // Each slice goes back where it was issued from, then the line is
        // issued again at its (perhaps new) location.
        ReturnIssuedStock(text(line, "Item"), FOldItemLoc);
        // The return has to come first. With 1 on hand and a line going from 5 to 6, the return
        // brings the figure to 6 and the issue passes; issuing first would find 1 and be refused.
        IssueLineStock(false, split);
    }
    tx.commit();
    tblItem_.refresh();
}

// Keeps no stored figure for the screen, as UpdateLineStock reads the item's row again when it is
// done.
void TdmNewInv::AdjustLineOnHand(const QString &item, int itemLoc, double qty)
{
    try {
        addOnHand(item, itemLoc, qty);
    } catch (const std::exception &) {
        db::DataSet &line = qryOEDet_;
        const bool noQtyCheck = FNoQtyCheck;
        FNoQtyCheck = true;
        line[QStringLiteral("QtyShip")].setAsFloat(FOldItem != RightJustify(text(line, "Item").trimmed(), 15) ? 0 : FOldQty);
        FNoQtyCheck = noQtyCheck;
        ui::showMessage(ui::MessageKind::Error, 6408, LoadZarnResString(6408));
    }
}

// ---- the whole document ----------------------------------------------------------

QList<TStockLine> TdmNewInv::documentStockLines()
{
    // List order decides which line draws on the leading layers first, and so which cost it gets.
    // The rows are gathered into a list before work starts, because splitting adds rows to the
    // same table.
    db::Query q(sys_.MainCon(), QStringLiteral("SELECT D.* FROM OEDet D JOIN ITEM I ON I.ITEM = D.Item "
                                               "WHERE D.Number = :N AND D.Type = :T AND I.TYPE = :S "
                                               "ORDER BY D.ListOrder, D.RecordNo"));
    q.setParam(QStringLiteral("N"), text(tblOE_, "NUMBER"));
    q.setParam(QStringLiteral("T"), text(tblOE_, "TYPE"));
    q.setParam(QStringLiteral("S"), int(itStockItem));
    q.open();
    QList<TStockLine> lines;
    for (q.first(); !q.eof(); q.next())
        lines << stockLineOf(q);
    return lines;
}

// Goes over the lines without writing, so most refusals come before any stock has moved. When
// undoing, each line must also have its issue rows.
void TdmNewInv::checkDocumentStock(bool complete)
{
    db::Connection &con = *sys_.MainCon();
    for (const TStockLine &l : documentStockLines()) {
        checkStockLine(l, complete, 6316);
        if (!complete && !con.scalar(QStringLiteral("SELECT COUNT(*) FROM IssuedStock WHERE TYPE = :T AND NUMBER = :N "
                                                    "AND RECORDNO = :R"),
                                     lineKey(l))
                              .toInt())
            throw EZarnException(6501);
    }
}

bool TdmNewInv::issueDocumentRows(bool complete)
{
    db::Connection &con = *sys_.MainCon();
    bool anySplit = false;
    QList<TStockLine> work = documentStockLines();
    for (qsizetype i = 0; i < work.size(); ++i) {
        // A copy, because `work` grows inside the loop and a reference into it could be left
        // dangling. Lines added by a split are reached by the same loop, which is why it runs by
        // index.
        TStockLine l = work[i];
        if (!complete) {
            returnToLayers(l, l.item, l.itemLoc);
            continue;
        }
        // Checked again because earlier lines have taken stock since: two lines of 6 with 10 on
        // hand both pass the first check, but here the second finds 4 and is refused.
        checkStockLine(l, true, 6316);
        const double rest = issueFromLayers(l);
        db::Params p = lineKey(l);
        p.insert(QStringLiteral("C"), QVariant::fromValue(l.cost));
        p.insert(QStringLiteral("B"), QVariant::fromValue(l.salesCost));
        if (qFuzzyIsNull(rest)) {
            con.execute(QStringLiteral("UPDATE OEDet SET Cost = :C, SalesCost = :B WHERE Number = :N AND Type = :T "
                                       "AND RecordNo = :R"),
                        p);
            continue;
        }
        const double kept = RoundTo2DP(l.qty - rest);
        p.insert(QStringLiteral("Q"), kept);
        // Continuing the example of 10 with a rest of 3: this line is stored with 7 at 2.00, and
        // the 3 split off are issued in a later turn from the layer at 2.50.
        p.insert(QStringLiteral("X"), QVariant::fromValue(storedLineAmountBeforeTax(lineKey(l), kept)));
        con.execute(QStringLiteral("UPDATE OEDet SET Cost = :C, SalesCost = :B, QtyShip = :Q, Extend = :X "
                                   "WHERE Number = :N AND Type = :T AND RecordNo = :R"),
                    p);
        TStockLine added = l;
        // The copy needs its own record number, since its issue rows and its update are keyed by
        // it.
        added.recordNo = splitOffRows(l, rest);
        added.qty = RoundTo2DP(rest);
        work << added;
        anySplit = true;
    }
    return anySplit;
}

bool TdmNewInv::IssueDocumentStock(bool complete)
{
    try {
        // Declared inside the try, the transaction has already gone out of scope when a handler
        // shows its message and refreshes the lines. EZarnException is caught first to keep its
        // message number.
        db::Transaction tx(*sys_.MainCon());
        checkDocumentStock(complete);
        if (issueDocumentRows(complete))
            RecalcTotals();
        tx.commit();
    } catch (const EZarnException &e) {
        ui::showMessage(ui::MessageKind::Error, e.number(), e.message());
        qryOEDet_.refresh();
        return false;
    } catch (const std::exception &e) {
        ui::showMessage(ui::MessageKind::Error, 0, QString::fromUtf8(e.what()));
        qryOEDet_.refresh();
        return false;
    }
    qryOEDet_.refresh();
    tblItem_.refresh();
    return true;
}

} // namespace zarn::orders
