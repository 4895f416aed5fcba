// The database procedures postings call by statement: DeleteBatch,
// CheckAndClosePO and AddToItemCost. They are registered with the data layer
// by code linked into every program (never by the posting library, which is
// unloaded after each call and would leave the registry pointing into freed
// code). Each runs on the caller's connection, inside the posting's
// transaction, and reports the rows it stands for: a posting counts a call
// that reports none as failed and rolls back.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Procedures.h"
#include "zarn/db/Schema.h"

#include <QDate>

namespace zarn::posting {
namespace {

using db::Connection;
using db::Money;
using db::ProcedureResult;

QString textArg(const QVariantList &args, int i)
{
    return i < args.size() ? args.at(i).toString() : QString();
}

// A money argument arrives bound (Money) or written in the statement (a number).
Money moneyArg(const QVariantList &args, int i)
{
    if (i >= args.size())
        return Money();
    const QVariant &v = args.at(i);
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::fromDouble(v.toDouble());
}

QDate dateArg(const QVariantList &args, int i)
{
    if (i >= args.size())
        return {};
    const QVariant &v = args.at(i);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate();
    return QDate::fromString(v.toString().trimmed(), Qt::ISODate);
}

ProcedureResult rows(int n)
{
    ProcedureResult r;
    r.rowsAffected = n;
    return r;
}

// The tables whose rows belong to a stored batch until it is posted: journal
// lines, receivables invoices and their lines, payables invoices, their
// lines and the order-document links of their extra charges (which the AP
// posting turns into invoices and leaves behind). Only those the dataset
// declares are swept.
const char *const kBatchLineTables[] = {"BATCHDET", "ARBATCH",    "ARBTCHDT",     "APBATCH",
                                        "APBTCHDT", "APBTCHDTOE", "APBTCHDTOEDET"};

// Removes the batch's header and every line left of it. Reports the rows
// removed, so a batch whose header existed reports at least one.
ProcedureResult DeleteBatch(Connection &con, const QVariantList &args)
{
    const db::Params p{{QStringLiteral("Batch"), textArg(args, 0)}};
    int removed = 0;
    for (const char *table : kBatchLineTables) {
        const db::TableDef *def = db::SchemaRegistry::instance().find(QLatin1String(table));
        if (!def || !def->field(QStringLiteral("BATCH")))
            continue;
        removed += con.execute(QStringLiteral("DELETE FROM %1 WHERE BATCH = :Batch").arg(def->name), p);
    }
    removed += con.execute(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCH = :Batch"), p);
    return rows(removed);
}

// Closes the purchase order once none of its lines or extra charges is
// still unpaid and not cancelled. Reports one row whenever the order exists,
// closed or left open, since every AP invoice posting calls it for each order
// it paid for and would otherwise roll back.
ProcedureResult CheckAndClosePO(Connection &con, const QVariantList &args)
{
    const db::Params p{{QStringLiteral("Number"), textArg(args, 0)}};
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE NUMBER = :Number"), p).toInt() == 0)
        return rows(0);
    const int open =
        con.scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE NUMBER = :Number"
                                  " AND IFNULL(PaidFor, FALSE) = FALSE AND IFNULL(CANCELLED, FALSE) = FALSE"),
                   p)
            .toInt() +
        con.scalar(QStringLiteral("SELECT COUNT(*) FROM IPDetExtra WHERE Number = :Number"
                                  " AND IFNULL(PaidFor, FALSE) = FALSE AND IFNULL(Cancelled, FALSE) = FALSE"),
                   p)
            .toInt();
    if (open == 0)
        con.execute(QStringLiteral("UPDATE IP SET CLOSED = TRUE WHERE NUMBER = :Number"), p);
    return rows(1);
}

// Adds one cost layer with exactly the values given:
// (Item, UnitCost, UnitBuff, Date, Qty, ItemLoc).
ProcedureResult AddToItemCost(Connection &con, const QVariantList &args)
{
    const db::Params p{{QStringLiteral("Item"), textArg(args, 0)},
                   {QStringLiteral("UnitCost"), QVariant::fromValue(moneyArg(args, 1))},
                   {QStringLiteral("UnitBuff"), QVariant::fromValue(moneyArg(args, 2))},
                   {QStringLiteral("Date"), dateArg(args, 3)},
                   {QStringLiteral("Qty"), moneyArg(args, 4).toDouble()},
                   {QStringLiteral("ItemLoc"), args.size() > 5 ? args.at(5).toInt() : 0}};
    return rows(con.execute(QStringLiteral("INSERT INTO ItemCost (Item, ItemLoc, [Date], Qty, UnitCost, UnitBuff)"
                                           " VALUES (:Item, :ItemLoc, :Date, :Qty, :UnitCost, :UnitBuff)"),
                            p));
}

struct Registrar {
    Registrar()
    {
        db::registerProcedure(QStringLiteral("DeleteBatch"), DeleteBatch);
        db::registerProcedure(QStringLiteral("CheckAndClosePO"), CheckAndClosePO);
        db::registerProcedure(QStringLiteral("AddToItemCost"), AddToItemCost);
    }
} registrar;

} // namespace
} // namespace zarn::posting
