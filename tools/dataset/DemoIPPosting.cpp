#include "DemoIPPosting.h"
#include "DemoJournal.h"
#include "DemoOEPosting.h"

#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/ui/Prompt.h"

#include <tuple>

namespace zarn::tools {

namespace {

QVariant amount(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

QString item(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

const QString kBatchDesc = QStringLiteral("Water damaged tiles");
const QString kPOComment = QStringLiteral("Underlay restock with freight");
const QString kWastageJob = QStringLiteral("  4511");

} // namespace

DemoIPPostingKeys AddDemoIPPosting(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    TSysNumbers numbers(sys);
    DemoIPPostingKeys keys;
    keys.purchaseOrder = NumberText(numbers.TakeSysNumber(QStringLiteral("IPPURCHORD"), 99999999), 10);
    keys.batch = numbers.NextBatchNumber(8);
    const QString vendor = con.scalar(QStringLiteral("SELECT VENDOR FROM ITEM WHERE ITEM = :I"),
                                      {{QStringLiteral("I"), item("UND-RUBBER11")}})
                               .toString();
    const QVariant loc = con.scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE"));
    const QString offset = QStringLiteral("01-01-5300");
    const QString period = sys.Sys()[QStringLiteral("GLPERIOD")].asString();

    db::Transaction tx(con);
    // 20 m2 of underlay at 8.20 and the freight, both at 15 %: the line
    // taxes are per unit, the order's tax is of the line totals.
    orders::InsertRow(con, QStringLiteral("IP"),
                      {{"NUMBER", keys.purchaseOrder}, {"TYPE", QString()}, {"ID", vendor}, {"DATE", today},
                       {"RequiredDate", today.addDays(7)}, {"COST", amount(209.00)}, {"FEDTAX", amount(31.35)},
                       {"POSTED", false}, {"PORECEIPT", false}, {"CLOSED", false}, {"CANCELED", false}, {"PRINTED", false},
                       {"GRPCUTS", true}, {"COMMENTS", kPOComment}, {"RaisedBy", QStringLiteral("ADMIN")}});
    orders::InsertRow(con, QStringLiteral("IPDet"),
                      {{"NUMBER", keys.purchaseOrder}, {"TYPE", QString()}, {"ITEM", item("UND-RUBBER11")},
                       {"DESC", QStringLiteral("Rubber Waffle Underlay 11mm")}, {"QTY", 20.0}, {"COST", amount(8.20)},
                       {"EXTEND", amount(164.00)}, {"FEDTAX", amount(1.23)}, {"Taxable", QStringLiteral("S")},
                       {"UOfM", QStringLiteral("M2")}, {"Factor", 1.0}, {"CANCELLED", false}, {"PaidFor", false}});
    orders::InsertRow(con, QStringLiteral("IPDet"),
                      {{"NUMBER", keys.purchaseOrder}, {"TYPE", QString()}, {"ITEM", item("EXP-FREIGHT")},
                       {"DESC", QStringLiteral("Freight inwards")}, {"QTY", 1.0}, {"COST", amount(45.00)},
                       {"EXTEND", amount(45.00)}, {"FEDTAX", amount(6.75)}, {"Taxable", QStringLiteral("S")},
                       {"UOfM", QStringLiteral("EACH")}, {"Factor", 1.0}, {"CANCELLED", false}, {"PaidFor", false}});

    // Tiles bought twice: 10 boxes at 98.00 three months ago beside the 30 at
    // 104.00; 35 damaged boxes take the newer layer and 5 of the older.
    const QString tiles = item("TILE-CHAR50");
    orders::InsertRow(con, QStringLiteral("ItemCost"),
                      {{"Item", tiles}, {"Date", today.addDays(-90)}, {"Qty", 10.0}, {"UnitCost", amount(98.00)},
                       {"UnitBuff", amount(102.90)}, {"ItemLoc", loc}});
    con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = COALESCE(ONHAND, 0) + 10 WHERE ITEM = :I"), {{QStringLiteral("I"), tiles}});
    con.execute(QStringLiteral("UPDATE ItemDet SET Onhand = COALESCE(Onhand, 0) + 10 WHERE Item = :I"), {{QStringLiteral("I"), tiles}});
    orders::InsertRow(con, QStringLiteral("BATCHTTL"),
                      {{"BATCH", keys.batch}, {"DATE", today}, {"PERIOD", period}, {"DESC", kBatchDesc},
                       {"BATCHTYPE", QStringLiteral("IP")}, {"CLOSING", false}, {"PRNJRNL", false}});
    orders::InsertRow(con, QStringLiteral("IPAdjust"),
                      {{"BATCH", keys.batch}, {"ITEM", tiles}, {"DATE", today}, {"DESC", QStringLiteral("Water damage in store")},
                       {"QTY", -35.0}, {"ACCT", offset}, {"TRANSCODE", QStringLiteral("A")}, {"USERNAME", QStringLiteral("ADMIN")},
                       {"StockKey", 0}});

    // The Tasman roll is worth 1.25 a metre more than it was bought at.
    orders::InsertRow(con, QStringLiteral("IPAdjustV"),
                      {{"Item", item("R-TASMAN-01")}, {"Date", today}, {"Desc", QStringLiteral("Supplier price rise")},
                       {"Acct", offset}, {"TransCode", QStringLiteral("A")}, {"Cost", amount(1.25)}, {"BuffCost", amount(1.31)},
                       {"Qty", amount(0)}, {"MakeNew", false}, {"UserName", QStringLiteral("ADMIN")}, {"ZeroAdj", false},
                       {"ToShortEnd", false}, {"StockKey", 0}});

    // The job the curtains and carpet are costed to.
    orders::InsertRow(con, QStringLiteral("JOBS"), {{"JOBNO", kWastageJob}, {"DESC", QStringLiteral("Kauri Road lounge & track")}});
    tx.commit();

    // A job invoiced as the salesperson completes it and posted as the clerk
    // posts it: 10 m of curtain track sent, 12 taken and 1 back (1 wasted);
    // 8 m of the Aspen roll invoiced, 8.5 cut (0.5 wasted). Paid for on
    // completion, as the job was quoted.
    DemoSale job{QLatin1String(kDemoWastageCustomer), kWastageJob, {{"TRACK-ALU", 10, "", "24.00"}, {"R-ASPEN-01", 8, "", "149.00"}}};
    job.onAccount = false;
    job.terms = QStringLiteral("Cash on Completion");
    job.date = DemoDayInPeriod(sys, sys.Sys()[QStringLiteral("ARPERIOD")].asString(), today.addDays(-10));
    {
        // The roll's line warns of the metres held for another customer;
        // the salesperson reads it and goes on.
        ui::ScopedScriptedPrompter reservation({QStringLiteral("ok")});
        keys.invoice = AddCompletedDemoInvoices(sys, today, {job}).constFirst();
    }
    PostDemoDocuments(sys, QStringLiteral("The demo's wastage job"), {keys.invoice});
    // What the fitters took and brought back, as the clerk types it into
    // Stock Wastage.
    db::Transaction taken(con);
    for (const auto &[code, took, back] : {std::tuple{"TRACK-ALU", 12.0, 1.0}, std::tuple{"R-ASPEN-01", 8.5, 0.0}})
        con.execute(QStringLiteral("UPDATE OEDet SET ActualTaken = :A, ActualReturned = :R WHERE NUMBER = :N AND TYPE = 'I' "
                                   "AND ITEM = :I"),
                    {{QStringLiteral("A"), took}, {QStringLiteral("R"), back}, {QStringLiteral("N"), keys.invoice},
                     {QStringLiteral("I"), item(code)}});
    taken.commit();
    return keys;
}

DemoIPPostingKeys FindDemoIPPosting(TdmSys &sys)
{
    db::Connection &con = *sys.MainCon();
    DemoIPPostingKeys keys;
    keys.purchaseOrder = con.scalar(QStringLiteral("SELECT NUMBER FROM IP WHERE COMMENTS = :C"), {{QStringLiteral("C"), kPOComment}})
                             .toString();
    keys.batch = con.scalar(QStringLiteral("SELECT BATCH FROM BATCHTTL WHERE BATCHTYPE = 'IP' AND \"DESC\" = :D"),
                            {{QStringLiteral("D"), kBatchDesc}})
                     .toString();
    keys.invoice = con.scalar(QStringLiteral("SELECT O.NUMBER FROM OE O WHERE O.TYPE = 'I' AND O.ID = :C AND O.POSTED = TRUE AND "
                                             "EXISTS (SELECT 1 FROM OEDet D WHERE D.NUMBER = O.NUMBER AND D.TYPE = 'I' AND "
                                             "D.ActualTaken IS NOT NULL)"),
                              {{QStringLiteral("C"), QLatin1String(kDemoWastageCustomer)}})
                       .toString();
    return keys;
}

} // namespace zarn::tools
