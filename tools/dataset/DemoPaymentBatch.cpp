/*
 * Records one receivables batch in a single transaction: a batch total, a cheque payment and a
 * Visa payment, and the lines that allocate each payment. The lookups and the drawing of new
 * numbers all come before the transaction opens. The amounts are worked out first, so that the
 * batch total equals the two payments and each payment equals the sum of its own allocations.
 * Change one amount and the others that depend on it must follow. If no customer has an open
 * posted document, nothing is drawn or written.
 */
#include "DemoPaymentBatch.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

namespace zarn::tools {

namespace {

QString t(const char *s) { return QString::fromLatin1(s); }
QVariant money(db::Money m) { return QVariant::fromValue(m); }

// REFERENCE is what an allocation points at (ARREF); the invoice number travels beside it, and the
// balance decides how much the cheque pays.
struct TOpenInvoice {
    QString invNo, reference;
    db::Money balance;
};

} // namespace

void AddDemoPaymentBatch(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    // The customer with the most open posted documents (invoices and late
    // charges, as a payment's pick lists them), and two of them.
    const QString customer = con.scalar(t("SELECT TOP 1 A.ID FROM AR A INNER JOIN CustBal B ON B.CUSTID = A.ID "
                                          "WHERE A.[TYPE] IN ('IN', 'LC') AND A.BAL > 0 GROUP BY A.ID "
                                          "ORDER BY COUNT(*) DESC, A.ID"))
                                 .toString();
    // This return comes before the number calls, so no batch number or reference is used up.
    if (customer.isEmpty())
        return;
    // Holds one or two entries: the customer is chosen for having the most open documents, which
    // may still be just one.
    QList<TOpenInvoice> invoices;
    {
        db::Query q(sys.MainCon(), t("SELECT TOP 2 INVNO, REFERENCE, BAL FROM AR WHERE [TYPE] IN ('IN', 'LC') "
                                     "AND BAL > 0 AND ID = :I ORDER BY INVNO"));
        q.setParam(t("I"), customer);
        q.open();
        for (; !q.eof(); q.next())
            invoices.append({q[t("INVNO")].asString(), q[t("REFERENCE")].asString(), q[t("BAL")].asMoney()});
    }
    // The period on the batch row and the bounds for its date both come from ARPERIOD, so the two
    // agree.
    const QString period = sys.Sys()[t("ARPERIOD")].asString();
    const QDate start = con.scalar(t("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{t("P"), period}}).toDate();
    const QDate end = con.scalar(t("SELECT [END] FROM PERIODS WHERE PERIOD = :P"), {{t("P"), period}}).toDate();
    // The day before, kept inside the batch's period.
    QDate date = today.addDays(-1);
    // With a period starting 1 March and today 1 March, yesterday falls outside, so today is used;
    // with today 20 February the start itself, 1 March, is used. An invalid start skips this step.
    if (start.isValid() && date < start)
        date = today < start ? start : today;
    // With a period ending 31 March and today 5 April, the 4th is pulled back to 31 March.
    if (end.isValid() && date > end)
        date = end;
    const QString entity = con.scalar(t("SELECT ENTITY FROM CUST WHERE ID = :I"), {{t("I"), customer}}).toString();
    // Another customer with an account balance row, as posting needs.
    const QString visaCustomer = con.scalar(t("SELECT TOP 1 C.ID FROM CUST C INNER JOIN CustBal B ON B.CUSTID = C.ID "
                                              "WHERE C.ID <> :I ORDER BY C.ID"),
                                            {{t("I"), customer}})
                                     .toString();

    // Numbers first, outside the unit.
    TSysNumbers numbers = SysNumbers();
    const QString batch = numbers.NextBatchNumber(8);
    // Two references identify the payments; the two "unapplied" ones go into ARREF of the
    // allocation lines that belong to no existing invoice.
    const QString cheque = numbers.NextReference(6);
    const QString visa = numbers.NextReference(6);
    const QString unapplied = numbers.NextReference(6);
    const QString visaUnapplied = numbers.NextReference(6);

    // Kept parallel to `invoices`: parts[i] is what the cheque pays on invoices[i].
    QList<db::Money> parts;
    db::Money amount(25); // the unapplied rest
    for (const TOpenInvoice &inv : std::as_const(invoices)) {
        // Half the balance, at most 60.00. Balances of 230.00 and 80.00 give 60.00 (115.00 capped)
        // and 40.00, so the cheque comes to 25 + 60 + 40 = 125.00.
        const db::Money part = std::min(inv.balance.dividedBy(2).rounded(2), db::Money(60));
        parts << part;
        amount += part;
    }
    const db::Money visaAmount(45);

    db::Transaction tx(con);
    // TOTAL covers both payments: with a cheque of 125.00 it is 125.00 + 45.00 = 170.00.
    con.execute(t("INSERT INTO BATCHTTL (BATCH, TOTAL, [DATE], BATCHTYPE, PERIOD, CLOSING, PRNJRNL, [DESC]) "
                  "VALUES (:B, :A, :D, 'PA', :P, FALSE, FALSE, 'Post and cheques')"),
                {{t("B"), batch}, {t("A"), money(amount + visaAmount)}, {t("D"), date}, {t("P"), period}});
    // Batch, date and entity are captured, so both payments share them. `receipt` fills [CHECK],
    // and `name` takes the PAYOPSDET key of the bank or card, while the payer's name goes in as
    // `accName`.
    const auto payment = [&](const QString &ref, const QString &id, const char *type, const char *receipt,
                             db::Money value, const QVariant &name, const char *acc, const char *accName,
                             const QString &expiry, int order) {
        con.execute(t("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], ENTITY, [NAME], "
                      "ACC, ACCNAME, EXPYDATE, HOLD, ListOrder) "
                      "VALUES (:B, :R, :I, :T, :C, :A, :D, :E, :N, :ACC, :ACN, :X, FALSE, :L)"),
                    {{t("B"), batch},
                     {t("R"), ref},
                     {t("I"), id},
                     {t("T"), t(type)},
                     {t("C"), t(receipt)},
                     {t("A"), money(value)},
                     {t("D"), date},
                     {t("E"), entity},
                     {t("N"), name},
                     {t("ACC"), t(acc)},
                     {t("ACN"), t(accName)},
                     {t("X"), expiry},
                     {t("L"), order}});
    };
    // `posted` decides two columns together: an allocation to a posted invoice has FROMPOSTED true
    // and OEDT 'P', an unapplied one has FROMPOSTED false and an empty OEDT.
    const auto allocation = [&](const QString &payRef, const QString &arRef, const QString &invNo, db::Money value,
                                bool posted, int order) {
        con.execute(t("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder) "
                      "VALUES (:R, :AR, :N, :A, :Z, :F, :O, :L)"),
                    {{t("R"), payRef},
                     {t("AR"), arRef},
                     {t("N"), invNo},
                     {t("A"), money(value)},
                     {t("Z"), money({})},
                     {t("F"), posted},
                     {t("O"), posted ? t("P") : QString()},
                     {t("L"), order}});
    };
    // A cheque drawn on the first bank of the list.
    const QVariant bank = con.scalar(t("SELECT MIN([KEY]) FROM PAYOPSDET WHERE [TYPE] = 'C'"));
    payment(cheque, customer, "C", "CHQ 20417", amount, bank, "M Harrow", "Queen Street", QString(), 1);
    int order = 0;
    // `order` runs on past the loop, so with two invoices they take ListOrder 1 and 2 and the
    // unapplied rest takes 3.
    for (int i = 0; i < invoices.size(); ++i)
        allocation(cheque, invoices[i].reference, invoices[i].invNo, parts[i], true, ++order);
    // This 25 must stay equal to the starting value of `amount`, or the cheque's allocations no
    // longer add up to the cheque.
    allocation(cheque, unapplied, QString(), db::Money(25), false, ++order);
    // A Visa card: its number is kept as its last four digits.
    const QVariant visaKey = con.scalar(t("SELECT MIN([KEY]) FROM PAYOPSDET WHERE [TYPE] = 'R' AND [DESC] = 'Visa'"));
    // Falls back to the cheque's customer when no other has a balance row. The expiry is built
    // from today's year, so in 2025 it reads 12/2027.
    payment(visa, visaCustomer.isEmpty() ? customer : visaCustomer, "R", "V 5521", visaAmount, visaKey, "4242",
            "J Tane", QStringLiteral("12/%1").arg(today.year() + 2), 2);
    // The whole Visa payment is left unapplied, and ListOrder starts again at 1 because it counts
    // within a payment.
    allocation(visa, visaUnapplied, QString(), visaAmount, false, 1);
    tx.commit();
}

} // namespace zarn::tools
