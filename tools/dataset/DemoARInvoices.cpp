// Ledger writes: the demo's open customer invoices of past periods (AR),
// written as they stand.
#include "DemoARInvoices.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString txt(const char *s) { return QString::fromLatin1(s); }
// Takes whole currency units, not cents: units(400) is 400.00.
QVariant units(int units) { return QVariant::fromValue(db::Money(units)); }

} // namespace

// Expects a dataset without this customer: the terms are the one insert here that checks for an
// existing row.
void AddDemoARInvoices(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    const QString customer = txt("  1090");
    const QString entity = con.scalar(txt("SELECT TOP 1 ENTITY FROM ENTITY ORDER BY ENTITY")).toString();
    // The lowest posting account ending in -4200. A null HEADER counts as not a header.
    const QString income = con.scalar(txt("SELECT TOP 1 ACCT FROM ACCT WHERE ACCT LIKE '%-4200' AND "
                                        "((HEADER = FALSE) OR (HEADER IS NULL)) ORDER BY ACCT"))
                               .toString();
    const QString taxAcct = sys.Sys()[txt("FEDTXACCT")].asString();
    // Numbers first, outside the unit.
    TSysNumbers numbers = SysNumbers();
    // A braced list is evaluated left to right, so refs[0] holds the first number drawn and the
    // rows below take them in order.
    const QStringList refs{numbers.NextReference(6), numbers.NextReference(6), numbers.NextReference(6),
                           numbers.NextReference(6)};
    // Ties the saved invoice in RBATCH to its account lines in SVARBTCHDT, so both inserts must
    // use this one value.
    const QString savedRef = numbers.NextReference(6);
    // The recurrence word of "monthly, every month, on the 1st": bit 0
    // monthly, 7 in bits 1 to 3 (by date), 1 in bits 4 to 9, the day from bit 10.
    const qint64 monthly = 1 | (7 << 1) | (1 << 4) | (1 << 10);
    // Going to the 1st before adding the month avoids a short month's end: 31 January gives 1
    // February. Run on the 1st, it still gives the next month, and the day agrees with the
    // recurrence word.
    const QDate nextLoad = QDate(today.year(), today.month(), 1).addMonths(1);

    db::Transaction tx(con);
    // There is no WHERE, so the late fee and its minimum apply to the whole shop, not to this
    // customer alone.
    con.execute(txt("UPDATE Sys SET ARLATEFEE = 2, LATEFEEMIN = 5"));
    // A term already there under the same description keeps its own mode and day. The customer
    // below refers to its term by this text, so "Net 30 days" must be spelled alike in both
    // places.
    for (const auto &[desc, mode, day] : {std::tuple{"Net 30 days", 0, 30}, std::tuple{"20th of the month following", 1, 20}})
        con.execute(txt("INSERT INTO TERMS ([DESC], [DEFAULT], Mode, Day) SELECT :D, FALSE, :M, :Y WHERE NOT EXISTS "
                      "(SELECT 1 FROM TERMS WHERE [DESC] = :D)"),
                    {{txt("D"), txt(desc)}, {txt("M"), mode}, {txt("Y"), day}});
    con.execute(txt("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES, InActive, LATE, ENTITY, TERMS) "
                  "VALUES (:I, 'Harbourview Apartments', 'Body Corporate', TRUE, FALSE, TRUE, :E, 'Net 30 days')"),
                {{txt("I"), customer}, {txt("E"), entity}});
    // Written by hand, so it must agree with the open rows below: 300 + 200 invoiced less 100 paid
    // on account is 400.
    con.execute(txt("INSERT INTO CustBal (CUSTID, BALANCE) VALUES (:I, :B)"), {{txt("I"), customer}, {txt("B"), units(400)}});
    // Two invoices overdue and a payment left on the account.
    const struct {
        const char *invNo, *type, *desc;
        // Both day counts run back from today: HV1001 is dated 75 days ago and fell due 45 days
        // ago, which is 30 days' credit as the customer's terms say.
        int amount, days, due;
    } rows[] = {{"HV1001", "IN", "Stair runner, common areas", 300, 75, 45},
                {"HV1002", "IN", "Lobby matting", 200, 50, 20},
                {"HV1003", "UN", "Payment on account", 100, 10, 10}};
    int i = 0;
    // One value fills both BAL and AMT, so each row stands wholly open. The payment is stored as a
    // positive 100 too; its type UN marks it as a credit. Invoice numbers are padded on the left
    // to eight characters.
    for (const auto &r : rows)
        con.execute(txt("INSERT INTO AR (ID, REFERENCE, INVNO, [DATE], [DESC], BAL, AMT, [TYPE], ENTITY, Due) "
                      "VALUES (:I, :R, :N, :D, :X, :A, :A, :T, :E, :U)"),
                    {{txt("I"), customer},
                     {txt("R"), refs[i++]},
                     {txt("N"), txt(r.invNo).rightJustified(8)},
                     {txt("D"), today.addDays(-r.days)},
                     {txt("X"), txt(r.desc)},
                     {txt("A"), units(r.amount)},
                     {txt("T"), txt(r.type)},
                     {txt("E"), entity},
                     {txt("U"), today.addDays(-r.due)}});
    // A saved batch of the monthly rent, with its reminder.
    con.execute(txt("INSERT INTO RBTCHHD (BATCH, [DESC], UseReminder, Who, NextLoad, RecuringInfo, Before) "
                  "VALUES ('AR00000000', 'Monthly rent', TRUE, 'ADMIN', :N, :W, 3)"),
                {{txt("N"), nextLoad}, {txt("W"), monthly}});
    // The amount includes tax and must equal the sum of the two lines below: 150 + 1000 = 1150.
    con.execute(txt("INSERT INTO RBATCH (BATCH, REFERENCE, ID, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], ENTITY) "
                  "VALUES ('AR00000000', :R, :I, 'RENT', 'Showroom sublease, monthly rent', :D, :A, :A, 'IN', :E)"),
                {{txt("R"), savedRef}, {txt("I"), customer}, {txt("D"), today}, {txt("A"), units(1150)}, {txt("E"), entity}});
    const struct {
        QString acct;
        const char *desc, *tax;
        int amount, order;
    } lines[] = {{taxAcct, "To GST Account : ", "S", 150, 1}, {income, "Showroom sublease, monthly rent", "S", 1000, 2}};
    // The line with order 1 gets the tax account's number added to its description, so renumbering
    // the lines would move that suffix to another one.
    for (const auto &l : lines)
        con.execute(txt("INSERT INTO SVARBTCHDT (REFERENCE, BATCH, [DATE], AMOUNT, [DESC], ACCT, SOURCE, TAXCODE, ListOrder) "
                      "VALUES (:R, 'AR00000000', :D, :A, :X, :C, 'AR', :T, :L)"),
                    {{txt("R"), savedRef},
                     {txt("D"), today},
                     {txt("A"), units(l.amount)},
                     {txt("X"), l.order == 1 ? txt(l.desc) + l.acct : txt(l.desc)},
                     {txt("C"), l.acct},
                     {txt("T"), txt(l.tax)},
                     {txt("L"), l.order}});
    tx.commit();
}

} // namespace zarn::tools
