/*
 * Writes the customers, vendors and ledger rows a test needs through the fixture's connection,
 * then runs the aging procedures over the fixed March 2026 period. The row writers fill in what
 * tests seldom care about, so a test states just the values it checks. A test seeds its rows first
 * and then calls an aging method, which passes the shared period dates; results are read back with
 * scalar(), count() and money(). To test failures, triggers can make the database refuse a kind of
 * write.
 */
#include "ServerProcsFixture.h"

namespace zarn::aep::test {

// A NULL, such as SUM over no rows, becomes zero, so callers can compare sums without a special
// case.
db::Money ServerProcsTest::money(const QString &sql, const db::Params &p)
{
    const QVariant v = scalar(sql, p);
    return v.isNull() ? db::Money() : db::Money::fromDouble(v.toDouble());
}

void ServerProcsTest::customer(const QString &id, const QString &company, bool business, const QString &title,
                               const QString &first)
{
    // The address, city and terms are the same for every customer. BusRes decides how the name is
    // used: with false, title "Mrs" and company "Lark" appear on the statement as "Mrs Lark".
    con->execute(QStringLiteral("INSERT INTO Cust (ID, Company, BusRes, Title, FirstName, Addr1, City, Terms) "
                                "VALUES (:ID, :C, :B, :T, :F, '1 High St', 'Tarrow', 'Net 30')"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("C"), company},
                  {QStringLiteral("B"), business},
                  {QStringLiteral("T"), title},
                  {QStringLiteral("F"), first}});
}

void ServerProcsTest::vendor(const QString &id)
{
    con->execute(QStringLiteral("INSERT INTO Vend (ID, Company) VALUES (:ID, 'Supplier')"), {{QStringLiteral("ID"), id}});
}

void ServerProcsTest::ar(const QString &id, const QString &ref, const QString &invNo, const QDate &date, const QString &type,
                         double amt, const QString &desc, const QString &oedt, double bal)
{
    // A negative bal stands for "not given" and is replaced by amt, so a negative balance can be
    // had only through a negative amount: amt -10 with the default bal stores -10 in both. Writing
    // a payment does not touch the invoice's Bal, which stays at its full amount.
    con->execute(QStringLiteral("INSERT INTO AR (ID, Reference, InvNo, [Date], [Desc], Amt, Bal, Type, OEDT) "
                                "VALUES (:ID, :R, :N, :D, :Desc, :A, :B, :T, :O)"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("R"), ref},
                  {QStringLiteral("N"), invNo},
                  {QStringLiteral("D"), date},
                  {QStringLiteral("Desc"), desc},
                  {QStringLiteral("A"), QVariant::fromValue(db::Money::fromDouble(amt))},
                  {QStringLiteral("B"), QVariant::fromValue(db::Money::fromDouble(bal < 0 ? amt : bal))},
                  {QStringLiteral("T"), type},
                  {QStringLiteral("O"), oedt}});
}

void ServerProcsTest::ap(const QString &id, const QString &ref, const QString &invNo, const QDate &date, const QString &type,
                         double amt, const QString &desc, const QString &custId)
{
    // Exactly one of ID and CustID is set and the other is NULL: giving custId makes the row a
    // customer's and leaves id unused. Amt and Bal both take :A, so a payables row starts fully
    // open.
    con->execute(QStringLiteral("INSERT INTO AP (ID, CustID, Reference, InvNo, [Date], [Desc], Amt, Bal, Type) "
                                "VALUES (:ID, :C, :R, :N, :D, :Desc, :A, :A, :T)"),
                 {{QStringLiteral("ID"), custId.isEmpty() ? QVariant(id) : QVariant()},
                  {QStringLiteral("C"), custId.isEmpty() ? QVariant() : QVariant(custId)},
                  {QStringLiteral("R"), ref},
                  {QStringLiteral("N"), invNo},
                  {QStringLiteral("D"), date},
                  {QStringLiteral("Desc"), desc},
                  {QStringLiteral("A"), QVariant::fromValue(db::Money::fromDouble(amt))},
                  {QStringLiteral("T"), type}});
}

int ServerProcsTest::ageReceivables(bool fromHistory, const QString &period, const QVariant &progress)
{
    // The arguments go by position, so their order must match the procedure's. No start is passed
    // for the oldest bracket: whatever is dated before kOver60Start falls into it. The period
    // matters when fromHistory is true.
    return con->execute(QStringLiteral("EXECUTE PROCEDURE PrepARAging(:CS, :CE, :O30, :O60, :H, :PD, :P)"),
                        {{QStringLiteral("CS"), kCurrentStart},
                         {QStringLiteral("CE"), kCurrentEnd},
                         {QStringLiteral("O30"), kOver30Start},
                         {QStringLiteral("O60"), kOver60Start},
                         {QStringLiteral("H"), fromHistory},
                         {QStringLiteral("PD"), period},
                         {QStringLiteral("P"), progress}});
}

int ServerProcsTest::agePayables(bool customers, const QVariant &progress)
{
    // The history flag and the period are fixed here, so unlike the receivables run this one
    // offers no choice of source; customers takes the place before progress.
    return con->execute(QStringLiteral("EXECUTE PROCEDURE PrepAPAging(:CS, :CE, :O30, :O60, FALSE, '', :C, :P)"),
                        {{QStringLiteral("CS"), kCurrentStart},
                         {QStringLiteral("CE"), kCurrentEnd},
                         {QStringLiteral("O30"), kOver30Start},
                         {QStringLiteral("O60"), kOver60Start},
                         {QStringLiteral("C"), customers},
                         {QStringLiteral("P"), progress}});
}

void ServerProcsTest::refuse(const char *write, const QString &table)
{
    // The message is built from the write, "INSERT" giving "inserts refused". The trigger is named
    // after the write too, without the table, and nothing here drops it, so it stays in force for
    // the rest of the test.
    const QString w = QLatin1String(write), what = w.toLower() + QStringLiteral("s refused");
    if (ds.isPostgres()) {
        // PostgreSQL triggers can only call a function, so the function has to exist before the
        // trigger is created.
        con->execDirect(QStringLiteral("CREATE OR REPLACE FUNCTION zarn_refuse_%1() RETURNS trigger AS $$ BEGIN RAISE "
                                       "EXCEPTION '%2'; END $$ LANGUAGE plpgsql")
                            .arg(w.toLower(), what),
                        QStringLiteral("trigger"));
        con->execDirect(QStringLiteral("CREATE TRIGGER zarn_refuse_%1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION "
                                       "zarn_refuse_%1()")
                            .arg(w.toLower(), w, con->quoteIdent(table)),
                        QStringLiteral("trigger"));
    } else {
        // SQLite takes the body inline. ABORT undoes the failing statement but leaves an open
        // transaction as it is, so undoing earlier writes is up to the caller that started it.
        con->execDirect(QStringLiteral("CREATE TRIGGER zarn_refuse_%1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                            .arg(w.toLower(), w, con->quoteIdent(table), what),
                        QStringLiteral("trigger"));
    }
}

} // namespace zarn::aep::test
