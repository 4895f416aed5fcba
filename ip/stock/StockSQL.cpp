/*
 * Turns stock events such as receipts, issues, moves and cuts into SQL statements, which are added
 * to the caller's TSQLLines in the order of the calls. Stock figures stand on Item and, for a
 * place kept per location, again on ItemDet, so most stock updates run through onItemThenDetail to
 * give both tables the same change. The remaining functions insert rows for movements, cost
 * layers, receipts and locations, or insert and alter cuts. Values travel as named parameters, not
 * as SQL text.
 */
#include "zarn/ip/StockSQL.h"

#include "zarn/posting/SQLHelpers.h"

namespace zarn::ip {

namespace {

using sqlstatements::TSQLInsert;
using sqlstatements::TSQLStatement;

// Wraps the Money itself in the variant, so the quantity is not turned into a double on its way to
// a parameter.
QVariant qtyValue(Money q)
{
    return QVariant::fromValue(q);
}

// "UPDATE <table> SET <set> WHERE Item = :K" and, on ItemDet, the location.
void addStockUpdate(TSQLLines &lines, bool onDetail, const TStockPlace &place, const QString &set, db::Params params)
{
    // The names :K and :N belong to this helper, so a set expression must use other names for its
    // own values. The params argument is a copy, which lets a caller pass the same set for several
    // statements.
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Item = :K").arg(onDetail ? QStringLiteral("ItemDet") : QStringLiteral("Item"), set);
    params.insert(QStringLiteral("K"), place.Item);
    if (onDetail) {
        sql += QStringLiteral(" AND ItemLoc = :N");
        params.insert(QStringLiteral("N"), place.ItemLoc);
    }
    lines.AddSQL(sql, params);
}

// The statements of one form on Item and then, with a location, on ItemDet.
template <typename Each>
void onItemThenDetail(const TStockPlace &place, Each each)
{
    // Item comes first and unconditionally; ItemDet follows only when the place is kept per
    // location. A place without a location therefore yields half as many statements.
    each(false);
    if (place.perLocation())
        each(true);
}

} // namespace

void AddReceiptSQL(TSQLLines &lines, const TStockPlace &place, Money qty, const QString &poNumber, const QDate &date,
                   bool roundInQty)
{
    // Six updates per table, so twelve when the place has a location. On hand and the two receipt
    // totals accumulate, while InQty, PONumber and INDate are overwritten and so describe the
    // latest receipt alone.
    onItemThenDetail(place, [&](bool detail) {
        const db::Params q{{QStringLiteral("Q"), qtyValue(qty)}};
        // Both %1 marks in the pattern take the column name. IFNULL matters because NULL plus a
        // number is NULL in SQL: a column still NULL that receives 2.5 becomes 2.5 instead of
        // staying NULL.
        for (const char *column : {"OnHand", "MTD_Rcpts", "YTD_Rcpts"})
            addStockUpdate(lines, detail, place, QStringLiteral("%1 = ROUND(IFNULL(%1, 0) + :Q,2)").arg(QLatin1String(column)), q);
        // roundInQty affects this column only; the totals above are rounded to two decimals either
        // way.
        addStockUpdate(lines, detail, place, roundInQty ? QStringLiteral("InQty = ROUND(:Q, 2)") : QStringLiteral("InQty = :Q"), q);
        addStockUpdate(lines, detail, place, QStringLiteral("PONumber = :P"), {{QStringLiteral("P"), poNumber}});
        addStockUpdate(lines, detail, place, QStringLiteral("INDate = :D"), {{QStringLiteral("D"), date}});
    });
}

void AddIssueSQL(TSQLLines &lines, const TStockPlace &place, Money qty)
{
    onItemThenDetail(place, [&](bool detail) {
        // The subtraction has no lower limit: issuing 8 from an on hand of 5 leaves -3.
        // AddGuardedIssueSQL is the form that tests the stock first.
        addStockUpdate(lines, detail, place, QStringLiteral("OnHand = ROUND(IFNULL(OnHand, 0) - :Q,2)"),
                       {{QStringLiteral("Q"), qtyValue(qty)}});
    });
}

void AddGuardedIssueSQL(TSQLLines &lines, const TStockPlace &place, Money qty, const QString &refusal)
{
    // The test is part of the UPDATE itself, so checking and subtracting happen in one statement
    // with no separate read before it. Item and ItemDet are each tested against their own on hand.
    onItemThenDetail(place, [&](bool detail) {
        QString sql = QStringLiteral("UPDATE %1 SET OnHand = IFNULL(OnHand, 0) - :Q WHERE Item = :K")
                          .arg(detail ? QStringLiteral("ItemDet") : QStringLiteral("Item"));
        db::Params params{{QStringLiteral("Q"), qtyValue(qty)}, {QStringLiteral("K"), place.Item}};
        if (detail) {
            sql += QStringLiteral(" AND ItemLoc = :N");
            params.insert(QStringLiteral("N"), place.ItemLoc);
        }
        // With 5 on hand and 8 to issue, no row matches and nothing is subtracted. A NULL on hand
        // does not match either, since a comparison with NULL is not true.
        sql += QStringLiteral(" AND OnHand >= :Q");
        // Without a refusal text the statement is added as an ordinary one; with a text, the
        // statement and its text go in as a claim.
        if (refusal.isEmpty())
            lines.AddSQL(sql, params);
        else
            lines.AddClaim(sql, params, refusal);
    });
}

void AddOnOrderSQL(TSQLLines &lines, const QString &item, Money qty, bool backOnOrder)
{
    // Quantities on order are changed on Item alone, hence the place with location 0 and the false
    // for detail. With 10 on order and a quantity of 4, backOnOrder gives 14 and its absence gives
    // 6.
    addStockUpdate(lines, false, TStockPlace{item, 0, false},
                   backOnOrder ? QStringLiteral("OnOrder = ROUND(IFNULL(OnOrder, 0) + :Q,2)")
                               : QStringLiteral("OnOrder = ROUND(IFNULL(OnOrder, 0) - :Q,2)"),
                   {{QStringLiteral("Q"), qtyValue(qty)}});
}

void AddBinLocationSQL(TSQLLines &lines, const TStockPlace &place, const QString &bin)
{
    // The same bin is written to the item and, where there is one, to its location row; the
    // previous bin is replaced.
    onItemThenDetail(place, [&](bool detail) {
        addStockUpdate(lines, detail, place, QStringLiteral("BinLocation = :B"), {{QStringLiteral("B"), bin}});
    });
}

void AddMovementSQL(TSQLLines &lines, const TStockMovement &m)
{
    TSQLStatement st;
    // OldCost and QtyChanged are passed as empty values, because a plain movement has neither to
    // report. The location number is handed over even when the place is not kept per location.
    posting::ItemActInsertSQL({.Item = m.Place.Item,
                               .ItemLoc = m.Place.ItemLoc,
                               .TransCode = m.TransCode,
                               .Desc = m.Desc,
                               .Date = m.Date,
                               .Qty = m.Qty,
                               .Cost = m.Cost,
                               .UserName = m.UserName,
                               .Batch = m.Batch,
                               .OldCost = {},
                               .QtyChanged = {}},
                              st);
    lines.AddSQL(st);
}

QString ReceiptMovementText(const QString &poNumber)
{
    // The number is trimmed so that padding from a fixed-width column doesn't end up in the
    // movement's text.
    return QStringLiteral("Rcpt on P.O. # : ") + poNumber.trimmed();
}

void AddCostLayerSQL(TSQLLines &lines, const TCostLayer &c)
{
    TSQLInsert ins(QStringLiteral("ItemCost"));
    ins.Add(QStringLiteral("Item"), c.Place.Item);
    // Date is quoted because it is also an SQL type name.
    ins.Add(QStringLiteral("\"Date\""), c.Date);
    // Cost, buff and quantity are rounded to two decimals before they are stored, so 2.504 goes in
    // as 2.5.
    ins.Add(QStringLiteral("UnitCost"), QVariant::fromValue(c.UnitCost.rounded(2)));
    ins.Add(QStringLiteral("UnitBuff"), QVariant::fromValue(c.UnitBuff.rounded(2)));
    ins.Add(QStringLiteral("Qty"), qtyValue(c.Qty.rounded(2)));
    // Without a location the column is left out of the insert altogether, so the row takes the
    // column's default and not an explicit 0.
    if (c.Place.perLocation())
        ins.Add(QStringLiteral("ItemLoc"), c.Place.ItemLoc);
    ins.Add(QStringLiteral("IPDetID"), c.IPDetID);
    lines.AddSQL(ins.Statement());
}

void AddLocationRowSQL(TSQLLines &lines, const QString &item, qint32 itemLoc)
{
    // Only the key columns are filled. The per-location updates above are plain UPDATEs that
    // change nothing when the ItemDet row is absent, so this row has to exist before they run;
    // their IFNULL copes with figures that start out NULL.
    TSQLInsert ins(QStringLiteral("ItemDet"));
    ins.Add(QStringLiteral("Item"), item);
    ins.Add(QStringLiteral("ItemLoc"), itemLoc);
    lines.AddSQL(ins.Statement());
}

void AddReceiptLogSQL(TSQLLines &lines, const TReceiptLog &r)
{
    TSQLInsert ins(QStringLiteral("Receipted"));
    ins.Add(QStringLiteral("Item"), r.Place.Item);
    ins.Add(QStringLiteral("PONumber"), r.PONumber);
    ins.Add(QStringLiteral("Qty"), qtyValue(r.Qty));
    if (r.Place.perLocation())
        ins.Add(QStringLiteral("ItemLoc"), r.Place.ItemLoc);
    // The order's columns are written only for a receipt meant for multiple orders; otherwise they
    // are left out of the insert.
    if (r.ForMultiOrder) {
        ins.Add(QStringLiteral("OENumber"), r.OENumber);
        ins.Add(QStringLiteral("OEType"), r.OEType);
        ins.Add(QStringLiteral("OERecordNo"), r.OERecordNo);
    }
    ins.Add(QStringLiteral("IPDetID"), r.IPDetID);
    // The column bears the table's name and holds the receipt's date. An invalid date is replaced
    // by today's date on the machine running the program.
    ins.Add(QStringLiteral("Receipted"), r.Date.isValid() ? r.Date : QDate::currentDate());
    lines.AddSQL(ins.Statement());
}

void AddCutMoveSQL(TSQLLines &lines, double cutID, double parentRec)
{
    // Only the parent changes; the cut keeps its number, type, item and quantity.
    lines.AddSQL(QStringLiteral("UPDATE ItemCuts SET ParentRec = :R WHERE CutID = :ID"),
                 {{QStringLiteral("R"), parentRec}, {QStringLiteral("ID"), cutID}});
}

void AddCutQuantitySQL(TSQLLines &lines, double cutID, Money qty)
{
    // The new quantity replaces the old one, it is not added to it, and it is stored without
    // rounding.
    lines.AddSQL(QStringLiteral("UPDATE ItemCuts SET Quantity = :Q WHERE CutID = :ID"),
                 {{QStringLiteral("Q"), qtyValue(qty)}, {QStringLiteral("ID"), cutID}});
}

void AddCutsToItemSQL(TSQLLines &lines, const QString &item, const QString &number, const QString &type, double parentRec)
{
    // Number, type and parent record together select the cuts, so every cut under that parent gets
    // the new item in one statement.
    lines.AddSQL(QStringLiteral("UPDATE ItemCuts SET Item = :K WHERE Number = :N AND \"Type\" = :T AND ParentRec = :R"),
                 {{QStringLiteral("K"), item},
                  {QStringLiteral("N"), number},
                  {QStringLiteral("T"), type},
                  {QStringLiteral("R"), parentRec}});
}

void AddCutInsertSQL(TSQLLines &lines, const TItemCut &cut)
{
    // CutID comes from the caller. AddCutMoveSQL and AddCutQuantitySQL find a cut by this value
    // alone, so it must be distinct for each cut.
    TSQLInsert ins(QStringLiteral("ItemCuts"));
    ins.Add(QStringLiteral("\"Type\""), cut.Type);
    ins.Add(QStringLiteral("Number"), cut.Number);
    ins.Add(QStringLiteral("ParentRec"), cut.ParentRec);
    ins.Add(QStringLiteral("Item"), cut.Item);
    ins.Add(QStringLiteral("CutLocn"), cut.CutLocn);
    ins.Add(QStringLiteral("Quantity"), qtyValue(cut.Quantity));
    ins.Add(QStringLiteral("LocnDesc"), cut.LocnDesc);
    ins.Add(QStringLiteral("Vendor"), cut.Vendor);
    ins.Add(QStringLiteral("TrackID"), cut.TrackID);
    ins.Add(QStringLiteral("CutID"), cut.CutID);
    lines.AddSQL(ins.Statement());
}

} // namespace zarn::ip
