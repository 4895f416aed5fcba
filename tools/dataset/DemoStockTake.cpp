/*
 * Adds the stock-take demo rows to a dataset that already holds the demo's rolls. The batch
 * number, the period, the accounts and the roll's on-hand figure are read first; then one
 * transaction clones two nearly empty rolls, writes a count batch with a single adjustment line
 * and marks the counted roll with that batch. Those writes commit together, so a batch without its
 * line or mark is not left behind.
 */
#include "DemoStockTake.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DemoDocuments.h"

namespace zarn::tools {

namespace {

// ITEM keys are looked up and stored right-justified to 15, so the 11 characters of "R-TASMAN-01"
// get four blanks in front. An unpadded code would not match such a key.
QString itemKey(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

// A roll cut from the same product as `source`, with its own roll and dye
// numbers and `left` metres on it, at the default location.
void addEndOfRoll(db::Connection &con, const char *source, const char *code, const char *rollNo, double left, const QVariant &loc)
{
    db::Table from(con.shared_from_this(), QStringLiteral("ITEM"));
    from.setIndexName(QStringLiteral("PK_ITEM"));
    from.open();
    // A source roll the dataset lacks ends the helper quietly, with neither row inserted.
    if (!from.findKey({itemKey(source)}))
        return;
    QVariantMap values;
    // Only stored fields that hold a value are carried over, so nulls in the source are simply not
    // named in the insert.
    for (const auto &f : from.fields())
        if (f->kind() == db::FieldKind::Data && !f->isNull())
            values.insert(f->name(), f->value());
    from.close();
    values.insert(QStringLiteral("ITEM"), itemKey(code));
    values.insert(QStringLiteral("LOCALREFNO"), QLatin1String(rollNo));
    values.insert(QStringLiteral("ONHAND"), left);
    // These describe the source roll's own reservations, orders and receipt, which the clone must
    // not inherit.
    for (const char *c : {"RESERVED", "ONORDER", "INQTY", "INDATE", "PONUMBER"})
        values.remove(QLatin1String(c));
    orders::InsertRow(con, QStringLiteral("ITEM"), values);
    orders::InsertRow(con, QStringLiteral("ItemDet"), {{"Item", itemKey(code)}, {"ItemLoc", loc}, {"Onhand", left}});
}

} // namespace

QString AddDemoStockTake(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString batch = TSysNumbers(sys).NextBatchNumber(8);
    const QString period = sys.Sys()[QStringLiteral("GLPERIOD")].asString();
    const QVariant loc = con.scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE"));
    const QString roll = itemKey("R-TASMAN-01");
    const QString inv = con.scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), roll}}).toString();
    const QString shrink = sys.Sys()[QStringLiteral("INVSRKACCT")].asString();
    const double onHand = con.scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), roll}}).toDouble();

    db::Transaction tx(con);
    addEndOfRoll(con, "R-TASMAN-01", "R-TASMAN-02", "TCM-117752", 0.05, loc);
    addEndOfRoll(con, "R-ASPEN-01", "R-ASPEN-02", "TCM-118205", 0.10, loc);
    orders::InsertRow(con, QStringLiteral("BATCHTTL"),
                      {{"BATCH", batch}, {"DATE", today}, {"PERIOD", period}, {"DESC", QLatin1String(kDemoCountDesc)},
                       {"BATCHTYPE", QStringLiteral("PC")}, {"CLOSING", false}, {"PRNJRNL", false}});
    // Counted 25.0 m of the 25.5 m the system holds.
    orders::InsertRow(con, QStringLiteral("IPAdjust"),
                      {{"BATCH", batch}, {"ITEM", roll}, {"DATE", today}, {"DESC", QStringLiteral("Shrinkage")},
                       {"QTY", 25.0 - onHand}, {"ACCT", BuildFullAccount(EntityOfAccount(inv), CostCentreOfAccount(shrink), AccountOfAccount(shrink))},
                       {"TRANSCODE", QStringLiteral("A")}, {"USERNAME", QStringLiteral("ADMIN")}});
    con.execute(QStringLiteral("UPDATE ITEM SET IPBatch = :B WHERE ITEM = :K"), {{QStringLiteral("B"), batch}, {QStringLiteral("K"), roll}});
    tx.commit();
    return batch;
}

} // namespace zarn::tools
