#include "DemoOETools.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QDate>

namespace zarn::tools {

namespace {

QString demoItem(const char *code)
{
    return QString::fromLatin1(code).rightJustified(15, QLatin1Char(' '));
}

void oldDocument(db::Connection &con, const QString &number, const char *type, const QString &customer, const QDate &date,
                 const char *item, double qty, double price)
{
    const db::Money extend = db::Money::fromDouble(qty * price).rounded(2);
    con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SALESMAN, SUBTOTAL, FEDTAX, COST, POSTED, COMPLETE, CP_ID) "
                               "VALUES (:N, :T, :C, :D, 'Hemi Walker', :S, :F, :Z, FALSE, FALSE, 0)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("C"), customer},
                 {QStringLiteral("D"), date}, {QStringLiteral("S"), QVariant::fromValue(extend)},
                 {QStringLiteral("F"), QVariant::fromValue(extend.multipliedBy(0.15).rounded(2))},
                 {QStringLiteral("Z"), QVariant::fromValue(db::Money())}});
    con.execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ParentRec, ListOrder, Item, QtyOrder, QtyShip, Price, "
                               "Extend, Taxable, ItemLoc) VALUES (:N, :T, 1, 0, 1, :I, :Q, :Q, :P, :E, 'S', 1)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("T"), QLatin1String(type)}, {QStringLiteral("I"), demoItem(item)},
                 {QStringLiteral("Q"), qty}, {QStringLiteral("P"), QVariant::fromValue(db::Money::fromDouble(price))},
                 {QStringLiteral("E"), QVariant::fromValue(extend)}});
}

} // namespace

void AddDemoOETools(const db::ConnectionPtr &conPtr)
{
    db::Connection &con = *conPtr;
    // Numbers from the shop's own counters, so that none is handed out again.
    TSysNumbers numbers(conPtr);
    const QString quote1 = numbers.NextQuoteNumber(8), quote2 = numbers.NextQuoteNumber(8);
    const QString group = numbers.NextQuoteNumber(8), member1 = numbers.NextQuoteNumber(8),
                  member2 = numbers.NextQuoteNumber(8);
    const QString order = numbers.NextOrderNumber(8);
    // The shop types its purchase-order numbers by hand: one made from the order's.
    const QString po = order.trimmed() + QStringLiteral("-1");
    db::Transaction tx(con);
    QStringList customers;
    {
        db::Query q(conPtr, QStringLiteral("SELECT ID FROM CUST ORDER BY ID"));
        for (q.open(); !q.eof() && customers.size() < 2; q.next())
            customers << q[QStringLiteral("ID")].asString();
    }
    if (customers.isEmpty())
        return;
    const QString customer = customers.first();
    const QDate old = QDate::currentDate().addYears(-3);

    // The completed invoice's first line one cent off its price times quantity.
    {
        db::Query q(conPtr,
                    QStringLiteral("SELECT D.Number, D.RecordNo, D.Extend FROM OEDet D JOIN OE O ON O.NUMBER = D.Number "
                                   "AND O.TYPE = D.Type WHERE O.TYPE = 'I' AND O.COMPLETE = TRUE "
                                   "AND (O.POSTED = FALSE OR O.POSTED IS NULL) ORDER BY D.Number, D.RecordNo"));
        q.open();
        if (!q.eof())
            con.execute(QStringLiteral("UPDATE OEDet SET Extend = :E WHERE Number = :N AND Type = 'I' AND RecordNo = :R"),
                        {{QStringLiteral("E"), QVariant::fromValue(q[QStringLiteral("Extend")].asMoney() + db::Money::fromDouble(0.01))},
                         {QStringLiteral("N"), q[QStringLiteral("Number")].asString()},
                         {QStringLiteral("R"), q[QStringLiteral("RecordNo")].asFloat()}});
    }

    // Two old quotes, and an old quote group of two member quotes.
    oldDocument(con, quote1, "Q", customer, old, "ASPEN-OAT", 20, 59.9);
    oldDocument(con, quote2, "Q", customer, old.addDays(14), "KAURI-SAND", 32, 64.5);
    con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SALESMAN, SUBTOTAL, FEDTAX, POSTED, CP_ID) "
                               "VALUES (:N, 'G', :C, :D, 'Hemi Walker', :Z, :Z, FALSE, 0)"),
                {{QStringLiteral("N"), group}, {QStringLiteral("C"), customer}, {QStringLiteral("D"), old},
                 {QStringLiteral("Z"), QVariant::fromValue(db::Money())}});
    for (const QString &member : {member1, member2}) {
        oldDocument(con, member, "M", customer, old, member == member1 ? "ASPEN-OAT" : "KAURI-SAND", 18, 60);
        con.execute(QStringLiteral("INSERT INTO OEQuoteGrps (PARENT, QUOTE, CUSTOMER, ParentType, QuoteType) "
                                   "VALUES (:P, :Q, :C, 'G', 'M')"),
                    {{QStringLiteral("P"), group}, {QStringLiteral("Q"), member},
                     {QStringLiteral("C"), customer}});
    }

    // An old order whose underlay was ordered from the supplier.
    oldDocument(con, order, "O", customer, old, "UND-FOAM10", 40, 12.5);
    const QString vendor = con.scalar(QStringLiteral("SELECT MIN(ID) FROM VEND")).toString();
    con.execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, TYPE, PONUMBER, POTYPE, CUSTID, [DATE], COST, POSTED, PORECEIPT) "
                               "VALUES (:PO, :V, 'S', :N, 'O', :C, :D, :K, FALSE, FALSE)"),
                {{QStringLiteral("PO"), po}, {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(250))}, {QStringLiteral("V"), vendor}, {QStringLiteral("N"), order}, {QStringLiteral("C"), customer},
                 {QStringLiteral("D"), old}});
    con.execute(QStringLiteral("INSERT INTO IPDet (NUMBER, TYPE, ITEM, QTY, COST, EXTEND, QtyRec, Factor) "
                               "VALUES (:PO, 'S', :I, 40, :U, :E, 0, 1)"),
                {{QStringLiteral("PO"), po}, {QStringLiteral("I"), demoItem("UND-FOAM10")}, {QStringLiteral("U"), QVariant::fromValue(db::Money::fromDouble(6.25))},
                 {QStringLiteral("E"), QVariant::fromValue(db::Money::fromDouble(250))}});
    con.execute(QStringLiteral("UPDATE ITEM SET ONORDER = COALESCE(ONORDER, 0) + 40 * COALESCE(FACTOR, 1) WHERE ITEM = :I"),
                {{QStringLiteral("I"), demoItem("UND-FOAM10")}});
    con.execute(QStringLiteral("UPDATE OEDet SET PONumber = :PO WHERE Number = :N AND Type = 'O'"),
                {{QStringLiteral("PO"), po}, {QStringLiteral("N"), order}});

    // Commission of the posted invoices still to pay.
    QStringList posted;
    {
        db::Query q(conPtr, QStringLiteral("SELECT NUMBER FROM OE WHERE TYPE = 'I' AND POSTED = TRUE ORDER BY NUMBER"));
        for (q.open(); !q.eof(); q.next())
            posted << q[QStringLiteral("NUMBER")].asString();
    }
    double bal = 84.5;
    for (const QString &n : std::as_const(posted)) {
        con.execute(QStringLiteral("DELETE FROM Commissn WHERE NUMBER = :N AND DOCTYPE = 'I'"), {{QStringLiteral("N"), n}});
        con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal, PostDate) "
                                   "VALUES ('Hemi Walker', :C, :N, 'I', FALSE, :A, :K, :B, :B, :D)"),
                    {{QStringLiteral("C"), customer}, {QStringLiteral("N"), n},
                     {QStringLiteral("A"), QVariant::fromValue(db::Money::fromDouble(bal * 10))},
                     {QStringLiteral("K"), QVariant::fromValue(db::Money::fromDouble(bal * 6))},
                     {QStringLiteral("B"), QVariant::fromValue(db::Money::fromDouble(bal))},
                     {QStringLiteral("D"), QDate::currentDate().addDays(-20)}});
        bal += 41.5;
    }

    // Balances left behind by an older release: Update WIP puts them right.
    const QVariant stale = QVariant::fromValue(db::Money::fromDouble(9999.99));
    for (const QString &c : customers) {
        const db::Params p{{QStringLiteral("C"), c}, {QStringLiteral("W"), stale}, {QStringLiteral("Z"), QVariant::fromValue(db::Money())}};
        if (con.execute(QStringLiteral("UPDATE CustBal SET WIP = :W WHERE CUSTID = :C"), p) == 0)
            con.execute(QStringLiteral("INSERT INTO CustBal (CUSTID, WIP, BALANCE, FUTURE, [CURRENT], OVER30, OVER60, OVER90, CREDIT) "
                                       "VALUES (:C, :W, :Z, :Z, :Z, :Z, :Z, :Z, :Z)"),
                        p);
    }
    tx.commit();
}

} // namespace zarn::tools
