#pragma once
// Floors of the order-document benches: the same reads and writes as an
// engine step, done with plain statements in the same process, so that a
// bench prints how far the engine is from the database's own cost.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QSqlQuery>

namespace zarn::bench {

// A totals pass: the document's rows (lines and kit components) joined to
// their items and tax rates in one read, summed here, the header written.
inline void floorTotals(db::Connection &con, const QString &number, const QString &type)
{
    const QString sql = con.translate(QStringLiteral(
        "SELECT d.Price, d.QtyShip, d.QtyOrder, d.Extend, d.Cost, d.SalesCost, g.RATE, i.TYPE, i.PAYCOMM, d.ParentRec "
        "FROM OEDet d LEFT JOIN ITEM i ON i.ITEM = d.Item LEFT JOIN GSTRates g ON g.ID = d.Taxable "
        "WHERE d.Number = :N AND d.Type = :T"));
    QSqlQuery q = con.prepareCached(sql, {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}});
    con.execNative(q, sql);
    db::Money sub, tax, cost;
    while (q.next()) {
        const double qty = q.value(type == QLatin1String("Q") ? 2 : 1).toDouble();
        sub += db::Money::fromDouble(q.value(3).toDouble());
        tax += db::Money::fromDouble(q.value(0).toDouble() * qty * q.value(6).toDouble() / 100);
        cost += db::Money::fromDouble(q.value(4).toDouble() * qty);
    }
    q.finish();
    con.execute(QStringLiteral("UPDATE OE SET SUBTOTAL = :S, FEDTAX = :X, COST = :C WHERE NUMBER = :N AND TYPE = :T"),
                {{QStringLiteral("S"), QVariant::fromValue(sub)}, {QStringLiteral("X"), QVariant::fromValue(tax)},
                 {QStringLiteral("C"), QVariant::fromValue(cost)}, {QStringLiteral("N"), number},
                 {QStringLiteral("T"), type}});
}

} // namespace zarn::bench
