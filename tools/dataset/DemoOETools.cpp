/*
 * Prepares unpaid commission for posted invoices and wrong work-in-progress balances for up to two
 * customers, all in one transaction. The customers are read first, since the commission rows need
 * an ID and the balances are set for the same customers. Invoices that already have commission
 * rows get no new ones, so a second run adds none.
 */
#include "DemoOETools.h"

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QDate>

namespace zarn::tools {

void AddDemoOETools(const db::ConnectionPtr &conPtr, const QDate &today)
{
    db::Connection &con = *conPtr;
    db::Transaction tx(con);
    QStringList customers;
    {
        db::Query q(conPtr, QStringLiteral("SELECT ID FROM CUST ORDER BY ID"));
        // Stops at two customers, the lowest IDs in the table's order; a shop with one customer
        // simply gives a shorter list.
        for (q.open(); !q.eof() && customers.size() < 2; q.next())
            customers << q[QStringLiteral("ID")].asString();
    }
    // Nothing has been written yet, so leaving without a commit loses nothing.
    if (customers.isEmpty())
        return;
    const QString customer = customers.first();

    // Commission of the posted invoices still to pay.
    QStringList posted;
    {
        db::Query q(conPtr, QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'I' AND POSTED = TRUE ORDER BY NUMBER"));
        for (q.open(); !q.eof(); q.next())
            posted << q[QStringLiteral("NUMBER")].asString();
    }
    // Advances only when a row is inserted. The first new row has commission 84.50, amount 845.00
    // and cost 507.00; the second has 126.00, 1260.00 and 756.00. Commission is thus always a
    // tenth of the amount.
    double bal = 84.5;
    // Each invoice takes one of three ways. Undated commission rows get the posting date, and the
    // count is then not even queried; rows that already have a date are found by the count and
    // left alone; only an invoice with no row at all reaches the insert.
    for (const QString &n : std::as_const(posted)) {
        // A row the engine wrote gets the posting date the posting gives it.
        if (con.execute(QStringLiteral("UPDATE Commissn SET PostDate = :D WHERE NUMBER = :N AND DOCTYPE = 'I' AND PostDate IS NULL"),
                        {{QStringLiteral("N"), n}, {QStringLiteral("D"), today.addDays(-20)}})
                > 0
            || con.scalar(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE NUMBER = :N AND DOCTYPE = 'I'"), {{QStringLiteral("N"), n}})
                   .toInt() > 0)
            continue;
        // Commission and Bal share one parameter, so the full commission is still outstanding, in
        // keeping with PAID being false.
        con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal, PostDate) "
                                   "VALUES ('Hemi Walker', :C, :N, 'I', FALSE, :A, :K, :B, :B, :D)"),
                    {{QStringLiteral("C"), customer}, {QStringLiteral("N"), n},
                     {QStringLiteral("A"), QVariant::fromValue(db::Money::fromDouble(bal * 10))},
                     {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(bal * 6))},
                     {QStringLiteral("B"), QVariant::fromValue(db::Money::fromDouble(bal))},
                     {QStringLiteral("D"), today.addDays(-20)}});
        bal += 41.5;
    }

    // Balances left behind by an older release: Update WIP puts them right.
    const QVariant stale = QVariant::fromValue(db::Money::fromDouble(9999.99));
    for (const QString &c : customers) {
        const db::Params p{{QStringLiteral("C"), c}, {QStringLiteral("W"), stale}, {QStringLiteral("Z"), QVariant::fromValue(db::Money())}};
        // An update that touches no row means the customer has no balance row yet, so one is
        // inserted with every other balance at zero. An existing row keeps its other balances and
        // changes only in WIP.
        if (con.execute(QStringLiteral("UPDATE CustBal SET WIP = :W WHERE CUSTID = :C"), p) == 0)
            con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP, BALANCE, FUTURE, [CURRENT], OVER30, OVER60, OVER90, CREDIT) "
                                       "VALUES (:C, :W, :Z, :Z, :Z, :Z, :Z, :Z, :Z)"),
                        p);
    }
    tx.commit();
}

} // namespace zarn::tools
