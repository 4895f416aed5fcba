// Ledger writes: the demo's banked payments (Banking), as a posting left them.
#include "DemoBanking.h"

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString bankText(const char *s) { return QString::fromLatin1(s); }

} // namespace

// Both early returns come before the transaction opens, so a dataset with too few suitable
// customers is left unchanged.
void AddDemoBanking(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // Customers with no unposted payment or refund: their posting stays as
    // the other demo rows expect.
    QStringList ids;
    {
        // The inner block ends the query object's life before the later statements run on the same
        // connection.
        db::Query q(sys.MainCon(), bankText("SELECT C.ID FROM CUST C WHERE C.BUSRES = TRUE AND NOT EXISTS (SELECT 1 FROM PAYMENTS P "
                                     "WHERE P.ID = C.ID) AND NOT EXISTS (SELECT 1 FROM REFUNDS R WHERE R.ID = C.ID) ORDER BY C.ID"));
        q.open();
        // Reads up to four although three are used, because the customer chosen next may be among
        // them and is then taken out.
        for (; !q.eof() && ids.size() < 4; q.next())
            ids << q[bankText("ID")].asString();
    }
    // The customer banking to its own account has no ledger, document or
    // payment of its own: what other demo rows post stays on the shop's
    // cash account.
    const QString ownCustomer = con.scalar(bankText("SELECT MAX(C.ID) FROM CUST C WHERE NOT EXISTS (SELECT 1 FROM AR A WHERE A.ID = C.ID) "
                                             "AND NOT EXISTS (SELECT 1 FROM OE O WHERE O.ID = C.ID) "
                                             "AND NOT EXISTS (SELECT 1 FROM PAYMENTS P WHERE P.ID = C.ID) "
                                             "AND NOT EXISTS (SELECT 1 FROM REFUNDS R WHERE R.ID = C.ID)"))
                                    .toString();
    // MAX over no rows gives null, which reads as an empty string here.
    if (ownCustomer.isEmpty())
        return;
    ids.removeAll(ownCustomer);
    if (ids.size() < 3)
        return;
    // The order matters: the rows below pick their customer by index, 0 to 2 for those on the
    // shop's cash account and 3 for the one with its own.
    ids = ids.mid(0, 3) << ownCustomer;
    const QString cash = sys.Sys()[bankText("CSHACCT")].asString();
    // Swaps the last four characters for 1020 and keeps the prefix, so the new account sits beside
    // the shop's: a cash account 01-01-1000 would give 01-01-1020.
    const QString own = cash.left(cash.size() - 4) + bankText("1020");
    db::Transaction tx(con);
    // An account already in the chart under this number is used as it stands.
    if (con.scalar(bankText("SELECT COUNT(*) FROM ACCT WHERE Acct = :A"), {{bankText("A"), own}}).toInt() == 0)
        con.execute(bankText("INSERT INTO ACCT (Acct, [Desc], [Type], Class, Header, InvAcct) VALUES (:A, 'Bank - Trust Account', 'AS', 'C', FALSE, FALSE)"),
                    {{bankText("A"), own}});
    // The customer's CashAcct below holds this bank number, '02', and not the ledger account; the
    // BankList row leads from one to the other.
    con.execute(bankText("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('02', :A, 'Customer bank')"), {{bankText("A"), own}});
    // The shop-wide switch is set as well as the customer's own flag.
    con.execute(bankText("UPDATE Sys SET AllowCustCashAccts = TRUE"));
    con.execute(bankText("UPDATE CUST SET UseDiffCashAcct = TRUE, CashAcct = '02' WHERE ID = :I"), {{bankText("I"), ids[3]}});
    const struct {
        int customer;
        const char *batch, *ref, *receipt, *method, *acc, *accName, *name, *expiry;
        // In cents: batch 9701 comes to 45.00 + 120.00 + 60.00 = 225.00, and batch 9702 to 35.00.
        qint64 cents;
    } rows[] = {
        {0, "    9701", "BK9701", "DB-1001", "Cash", "", "", "", "", 4500},
        {1, "    9701", "BK9702", "DB-1002", "Cheque", "J Smith", "Queen Street", "ANZ", "", 12000},
        {2, "    9701", "BK9703", "DB-1003", "Card", "4242", "A Builder", "Visa", "10/2029", 6000},
        {3, "    9702", "BK9704", "DB-1004", "Cash", "", "", "", "", 3500},
    };
    // The reference also serves as PAYREF. Rows carry no invoice number and a zero balance, the
    // amount standing in AMT alone. Scale / 100 is the raw value of one cent, so 4500 becomes
    // 45.00.
    for (const auto &r : rows)
        con.execute(bankText("INSERT INTO Banking (ID, REFERENCE, INVNO, [DATE], [DESC], AMT, BATCH, PAYREF, [TYPE], BAL, ENTITY, "
                      "ACC, ACCNAME, EXPYDATE, PAYMETHOD, NAME, RECEIPT, OEDT) VALUES (:I, :R, '', :D, :X, :A, :B, :R, 'UN', 0, "
                      "'', :C, :N, :E, :M, :K, :T, '')"),
                    {{bankText("I"), ids[r.customer]},
                     {bankText("R"), QLatin1String(r.ref)},
                     {bankText("D"), today},
                     {bankText("X"), bankText("Payment Ref ") + QLatin1String(r.receipt)},
                     {bankText("A"), QVariant::fromValue(db::Money::fromRaw(r.cents * (db::Money::Scale / 100)))},
                     {bankText("B"), QLatin1String(r.batch)},
                     {bankText("C"), QLatin1String(r.acc)},
                     {bankText("N"), QLatin1String(r.accName)},
                     {bankText("E"), QLatin1String(r.expiry)},
                     {bankText("M"), QLatin1String(r.method)},
                     {bankText("K"), QLatin1String(r.name)},
                     {bankText("T"), QLatin1String(r.receipt)}});
    tx.commit();
}

} // namespace zarn::tools
