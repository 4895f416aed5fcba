#include "DemoOrderDeposit.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <iterator>
#include <vector>

namespace zarn::tools {

namespace {

QString dep(const char *s) { return QString::fromLatin1(s); }

} // namespace

QString AddDemoOrderDeposit(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // The first open order of this month with work to do and a job, as the
    // uninvoiced orders list takes them, of a customer holding no unapplied
    // payment yet: the payment histories other demo rows tell stay as told.
    const QDate first(today.year(), today.month(), 1);
    db::Query order(sys.MainCon(), dep("SELECT O.NUMBER, O.ID, O.ENTITY, O.SUBTOTAL, O.FEDTAX FROM OE O "
                    "INNER JOIN JOBS J ON J.JOBNO = O.JOBNO INNER JOIN CUST C ON C.ID = O.ID "
                    "WHERE O.[TYPE] = 'O' AND O.[DATE] BETWEEN :F AND :T "
                    "AND EXISTS (SELECT 1 FROM OEDET D INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                    "WHERE D.NUMBER = O.NUMBER AND D.[TYPE] = O.[TYPE] "
                    "AND (D.POSTATUS IN ('R', 'Z') OR I.[TYPE] IN (1, 5, 8))) "
                    "AND NOT EXISTS (SELECT 1 FROM AR A WHERE A.ID = O.ID AND A.[TYPE] = 'UN') "
                    "ORDER BY O.NUMBER"));
    order.setParam(dep("F"), first);
    order.setParam(dep("T"), today);
    order.open();
    if (order.isEmpty())
        return {};
    const QString number = order[dep("NUMBER")].asString(), customer = order[dep("ID")].asString();
    const db::Money amount = db::Money::fromRaw(kDemoOrderDepositCents * (db::Money::Scale / 100));
    const db::Money total = order[dep("SUBTOTAL")].asMoney() + order[dep("FEDTAX")].asMoney();
    // The counter refuses more than is owed on the document.
    if (total < amount)
        return {};
    QString entity = order[dep("ENTITY")].asString().trimmed();
    if (entity.isEmpty())
        entity = con.scalar(dep("SELECT MIN(ENTITY) FROM ENTITY")).toString();
    const QString period = sys.Sys()[dep("ARPERIOD")].asString();
    const QString arAcct = sys.Sys()[dep("ARACCT")].asString();
    const QString cash = sys.Sys()[dep("CSHACCT")].asString();
    const QString start = con.scalar(dep("SELECT RPTPDSTART FROM Sys")).toString();
    const QString cashDesc = con.scalar(dep("SELECT [DESC] FROM PAYOPS WHERE [TYPE] = 'A'")).toString().trimmed();
    if (arAcct.trimmed().isEmpty() || cash.trimmed().isEmpty())
        return {};
    const QString receipt = QLatin1String(kDemoOrderDepositReceipt);

    // Numbers as the counter and the posting take them: the batch, the
    // payment's reference, the order's new receivables reference, then one
    // ledger reference per line.
    TSysNumbers numbers(sys);
    const QString batch = numbers.NextBatchNumber(8);
    const QString payRef = numbers.NextReference(6);
    const QString arRef = numbers.NextReference(6);
    const std::vector<db::Money> refs = numbers.NextGLReferences(2);

    db::Transaction tx(con);
    const QVariant money = QVariant::fromValue(amount);
    // Paid on a document not yet invoiced: unapplied, given to the order.
    con.execute(dep("INSERT INTO AR (BATCH, ENTITY, ID, INVNO, REFERENCE, [TYPE], [DESC], [DATE], AMT, BAL, OEDT) "
                    "VALUES (:B, :E, :I, :N, :R, 'UN', :X, :D, :A, :A, 'O')"),
                {{dep("B"), batch}, {dep("E"), entity}, {dep("I"), customer}, {dep("N"), number}, {dep("R"), arRef},
                 {dep("X"), dep("Payment Ref: ") + receipt}, {dep("D"), today}, {dep("A"), money}});
    con.execute(dep("INSERT INTO Banking (ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BATCH, PAYREF, [TYPE], BAL, ENTITY, "
                    "PAYMETHOD, RECEIPT, OEDT) VALUES (:I, :R, :N, :D, :X, :A, :B, :P, 'UN', :A, :E, :M, :K, 'O')"),
                {{dep("I"), customer}, {dep("R"), arRef}, {dep("N"), number}, {dep("D"), today},
                 {dep("X"), dep("Payment Ref ") + receipt}, {dep("A"), money}, {dep("B"), batch}, {dep("P"), payRef},
                 {dep("E"), entity}, {dep("M"), cashDesc}, {dep("K"), receipt}});
    // Unapplied, it stands as the customer's credit.
    const db::Params credit{{dep("I"), customer}, {dep("A"), money}};
    con.execute(dep("INSERT INTO CustBal (CUSTID) SELECT :I WHERE NOT EXISTS (SELECT 1 FROM CustBal WHERE CUSTID = :I)"),
                credit);
    con.execute(dep("UPDATE CustBal SET CREDIT = COALESCE(CREDIT, 0) + :A WHERE CUSTID = :I"), credit);
    // The batch's ledger lines: the receivables control credited, the cash
    // account debited, each in the account totals of its period; the batch
    // in the posted-batch register as the demo's other posted batches.
    const struct {
        QString acct, desc;
        bool debit;
    } lines[] = {{arAcct, dep("RECORD A/R PAYMENT BATCH ENTRIES"), false},
                 {cash, dep("RECORD A/R PAYMENT BATCH ") + (cashDesc.isEmpty() ? dep("CASH") : cashDesc) + dep(" ENTRIES"),
                  true}};
    const bool old = period < start;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const auto &l = lines[i];
        const QVariant debit = QVariant::fromValue(l.debit ? amount : db::Money());
        const QVariant creditSide = QVariant::fromValue(l.debit ? db::Money() : amount);
        const db::Params row{{dep("A"), l.acct}, {dep("B"), batch}, {dep("X"), l.desc}, {dep("P"), period},
                             {dep("D"), today},  {dep("DR"), debit}, {dep("CR"), creditSide},
                             {dep("R"), refs.at(i).toDouble()}};
        con.execute(dep("INSERT INTO GL (ACCT, BATCH, [DESC], SOURCE, PERIOD, USERNAME, [DATE], DEBIT, CREDIT, REF, CLOSING) "
                        "VALUES (:A, :B, :X, 'AR', :P, 'ADMIN', :D, :DR, :CR, :R, FALSE)"),
                    row);
        if (period <= start)
            con.execute(dep("UPDATE Acct SET %1 = COALESCE(%1, 0) + :V WHERE Acct = :A")
                            .arg(l.debit ? (old ? dep("OLDDR") : dep("CURDR")) : (old ? dep("OLDCR") : dep("CURCR"))),
                        {{dep("V"), money}, {dep("A"), l.acct}});
    }
    con.execute(dep("INSERT INTO PstdGLBatch (BATCH, [DESC], SOURCE, PERIOD, TOTAL) VALUES (:B, 'Payments', 'AR', :P, :A)"),
                {{dep("B"), batch}, {dep("P"), period}, {dep("A"), money}});
    tx.commit();
    return number;
}

} // namespace zarn::tools
