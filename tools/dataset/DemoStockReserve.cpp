/*
 * Adds a reservation, value adjustments, old stock history and a roll spread over three locations
 * to a demo that already has its items. Accounts, the period, the tile cost layer and the next
 * reservation number are read first, and the writes that depend on them follow in one transaction.
 * Quantities kept in two places are written together, so the reservation also raises the item's
 * reserved total. Rows are dated from the day passed in, except the value adjustments, which take
 * a date in the ledger period.
 */
#include "DemoStockReserve.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"

namespace zarn::tools {

namespace {

// Item codes are keys of 15 characters with the blanks in front: TILE-CHAR50 has 11 characters and
// gets 4 blanks. An unpadded code would not equal these keys.
QString demoItem(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

} // namespace

void AddDemoStockReserve(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString tasman = demoItem("R-TASMAN-01"), aspen = demoItem("R-ASPEN-01"), vinyl = demoItem("R-VINOAK-01");
    const QString tiles = demoItem("TILE-CHAR50");
    const QString period = sys.Sys()[QStringLiteral("GLPERIOD")].asString();
    // The value adjustments carry this date, worked out from GLPERIOD in Sys, rather than today,
    // which may lie outside that period.
    const QDate date = sys.DateInPeriod(period);
    const QString inv = con.scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), aspen}}).toString();
    const QString shrink = sys.Sys()[QStringLiteral("INVSRKACCT")].asString();
    // The shrinkage account is combined with the entity and cost centre of the Aspen roll's own
    // inventory account, so both sides of an adjustment stay in the same entity and cost centre.
    const QString offset = BuildFullAccount(EntityOfAccount(inv), CostCentreOfAccount(inv), AccountOfAccount(shrink));
    // MAX returns a row even when the tiles have no cost layers, and its value is then null. The
    // tile adjustment below is skipped in that case, as it has no layer to name in StockKey.
    const QVariant layer = con.scalar(QStringLiteral("SELECT MAX(\"Key\") FROM ItemCost WHERE Item = :K"), {{QStringLiteral("K"), tiles}});
    // On an empty table COALESCE gives 0, so the first reservation is number 1.
    const int next = con.scalar(QStringLiteral("SELECT COALESCE(MAX(RESERVENO), 0) + 1 FROM IPReserve")).toInt();

    db::Transaction tx(con);
    orders::InsertRow(con, QStringLiteral("IPReserve"),
                      {{"RESERVENO", next}, {"ITEM", tasman}, {"QUANTITY", 5.0}, {"RESDATE", today.addDays(-6)},
                       {"EXPIRYDATE", today.addDays(1)}, {"NOTES", QStringLiteral("Sample cut for the Ngata stairs, ends tomorrow")},
                       {"UserName", QStringLiteral("ADMIN")}});
    // Adds the same 5 as the reservation row above; change one and the other must follow. COALESCE
    // matters because NULL plus 5 would stay NULL.
    con.execute(QStringLiteral("UPDATE ITEM SET RESERVED = COALESCE(RESERVED, 0) + 5 WHERE ITEM = :K"), {{QStringLiteral("K"), tasman}});

    // Waiting value adjustments beside the Tasman roll's.
    if (layer.isValid() && !layer.isNull())
        orders::InsertRow(con, QStringLiteral("IPAdjustV"),
                          {{"Item", tiles}, {"Date", date}, {"Desc", QStringLiteral("Older tiles marked down")}, {"Acct", offset},
                           {"TransCode", QStringLiteral("A")}, {"Cost", -3.0}, {"BuffCost", -3.15}, {"Qty", 0.0}, {"MakeNew", false},
                           {"UserName", QStringLiteral("ADMIN")}, {"ZeroAdj", false}, {"ToShortEnd", false}, {"StockKey", layer}});
    // This one takes quantity as well as value, 4 off the roll, and is marked to make a new item
    // as the short end. It names no cost layer, so StockKey is 0, while the tile adjustment
    // changes value only, with Qty 0. In both, BuffCost is Cost plus 5 %: -20.00 gives -21.00.
    orders::InsertRow(con, QStringLiteral("IPAdjustV"),
                      {{"Item", aspen}, {"Date", date}, {"Desc", QStringLiteral("Soiled end cut off")}, {"Acct", offset},
                       {"TransCode", QStringLiteral("A")}, {"Cost", -20.0}, {"BuffCost", -21.0}, {"Qty", -4.0}, {"MakeNew", true},
                       {"UserName", QStringLiteral("ADMIN")}, {"ZeroAdj", false}, {"ToShortEnd", true}, {"StockKey", 0}});

    // History old enough to purge: activity, and two closed orders of last
    // year, one invoiced in payables.
    const QDate old = today.addDays(-200);
    // Both receipts are dated 200 days back, the same date as the two orders below.
    for (const auto &[item, desc, qty] : {std::tuple{aspen, "Received", 30.0}, std::tuple{tasman, "Received", 25.5}})
        orders::InsertRow(con, QStringLiteral("ItemAct"),
                          {{"ITEM", item}, {"DATE", old}, {"TRANSCODE", QStringLiteral("R")}, {"DESC", QLatin1String(desc)},
                           {"QTY", qty}, {"UserName", QStringLiteral("ADMIN")}});
    const QString vendor = con.scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), aspen}}).toString();
    // The flag sets APDOCKET on the header and PaidFor on the line alike, so the two agree. It is
    // the only difference between the orders apart from their numbers.
    for (const auto &[number, docket] : {std::pair{kDemoPurgedOrder, true}, std::pair{kDemoKeptOrder, false}}) {
        orders::InsertRow(con, QStringLiteral("IP"),
                          {{"NUMBER", QLatin1String(number)}, {"TYPE", QString()}, {"ID", vendor}, {"DATE", old},
                           {"POSTED", true}, {"PORECEIPT", true}, {"CLOSED", true}, {"CANCELED", false}, {"PRINTED", true},
                           {"APDOCKET", docket}, {"GRPCUTS", true}, {"RaisedBy", QStringLiteral("ADMIN")}});
        // EXTEND is written out, not calculated: 30 at 78.50 is 2355.00. A new quantity or cost
        // needs a new figure here.
        orders::InsertRow(con, QStringLiteral("IPDet"),
                          {{"NUMBER", QLatin1String(number)}, {"TYPE", QString()}, {"ITEM", demoItem("ASPEN-OAT")},
                           {"DESC", QStringLiteral("Aspen Wool Loop 3.66m Oatmeal")}, {"QTY", 30.0}, {"COST", 78.50},
                           {"EXTEND", 2355.00}, {"Taxable", QStringLiteral("S")}, {"UOfM", QStringLiteral("MTR")}, {"Factor", 1.0},
                           {"CANCELLED", false}, {"PaidFor", docket}});
        orders::InsertRow(con, QStringLiteral("IPDetExtra"),
                          {{"Number", QLatin1String(number)}, {"Descript", QStringLiteral("Freight")}, {"Cost", 45.00}});
    }

    // The vinyl roll's 18 m at three places: the showroom, the warehouse
    // and the yard.
    orders::InsertRow(con, QStringLiteral("ItemLocations"),
                      {{"ShortName", QStringLiteral("YARD")}, {"FullName", QStringLiteral("Back yard store")}, {"DefaultLoc", false}});
    // The roll's earlier location rows go first; left in place, they would count on top of the 18
    // m put in below.
    con.execute(QStringLiteral("DELETE FROM ItemDet WHERE Item = :K"), {{QStringLiteral("K"), vinyl}});
    // The location is found by its short name, so the YARD row has to be inserted before this
    // loop, and a name without a row would drop its share. 10 + 2.5 + 5.5 gives the 18 m.
    for (const auto &[name, qty] : {std::pair{"SHOW", 10.0}, std::pair{"WHSE", 2.5}, std::pair{"YARD", 5.5}})
        con.execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, InDate) "
                                   "SELECT :K, ID, :Q, :Q, :D FROM ItemLocations WHERE ShortName = :S"),
                    {{QStringLiteral("K"), vinyl}, {QStringLiteral("Q"), qty}, {QStringLiteral("D"), today.addDays(-30)},
                     {QStringLiteral("S"), QLatin1String(name)}});
    tx.commit();
}

} // namespace zarn::tools
