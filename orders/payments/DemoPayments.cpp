// The demo shop's payment methods and its payment waiting to be posted.

#include "zarn/orders/DemoPayments.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/PaymentReceipt.h"
#include "zarn/sqlstatements/LedgerSQL.h"

namespace zarn::orders {

namespace {

QString demoText(const char *s) { return QString::fromLatin1(s); }

} // namespace

// Works in three committed steps: the payment methods, the ledger entry for the first posted
// invoice by number, then a deposit on that invoice. With no posted invoice it stops after the
// first step and the methods stay.
void AddDemoPayments(TdmSys &sys, const QDate &today)
{
    db::Connection &con = *sys.MainCon();
    {
        db::Transaction tx(con);
        // The letters C and R are the ones the receipt form and RecordCounterPayment test for to
        // add cheque or card details; A and E carry none.
        const struct {
            const char *type, *desc;
        } methods[] = {{"A", "Cash"}, {"C", "Cheque"}, {"R", "Credit Card"}, {"E", "EFTPOS"}};
        for (const auto &m : methods)
            con.execute(demoText("INSERT INTO PAYOPS ([TYPE], [DESC], UseHolding) VALUES (:T, :D, FALSE)"),
                        {{demoText("T"), demoText(m.type)}, {demoText("D"), demoText(m.desc)}});
        // TYPE decides whether fillBoxes lists the row under banks or card types, and KEY is the
        // number a payment later stores for its bank or card.
        const struct {
            int key;
            const char *type, *desc;
        } details[] = {{1, "C", "ANZ"},  {2, "C", "ASB"},          {3, "C", "BNZ"},        {4, "C", "Kiwibank"},
                       {5, "C", "Westpac"}, {6, "R", "Visa"}, {7, "R", "Mastercard"}, {8, "R", "American Express"}};
        for (const auto &d : details)
            con.execute(demoText("INSERT INTO PAYOPSDET ([KEY], [TYPE], [DESC]) VALUES (:K, :T, :D)"),
                        {{demoText("K"), d.key}, {demoText("T"), demoText(d.type)}, {demoText("D"), demoText(d.desc)}});
        tx.commit();
    }

    // The posted invoice, owed in the receivables ledger.
    db::Query inv(sys.MainCon(), demoText("SELECT TOP 1 ID, NUMBER, SUBTOTAL, FEDTAX, ENTITY, [DATE] FROM OE "
                                          "WHERE [TYPE] = 'I' AND POSTED = TRUE ORDER BY NUMBER"));
    inv.open();
    if (inv.isEmpty())
        return;
    const QString customer = inv[demoText("ID")].asString();
    const QString number = inv[demoText("NUMBER")].asString();
    const db::Money total = inv[demoText("SUBTOTAL")].asMoney() + inv[demoText("FEDTAX")].asMoney();
    const QDate date = inv[demoText("DATE")].asDate().isValid() ? inv[demoText("DATE")].asDate() : today;
    // An invoice that already has its IN row is neither inserted again nor added to the customer's
    // balance a second time.
    const bool inLedger = con.scalar(demoText("SELECT COUNT(*) FROM AR WHERE ID = :I AND INVNO = :N AND [TYPE] = 'IN'"),
                                     {{demoText("I"), customer}, {demoText("N"), number}})
                              .toInt() > 0;
    if (!inLedger) {
        const QString reference = SysNumbers().NextReference(6);
        db::Transaction tx(con);
        sqlstatements::TARInsertValues owing;
        owing.Entity = inv[demoText("ENTITY")].asString();
        owing.ID = customer;
        owing.InvNo = number;
        owing.Reference = reference;
        owing.Type = demoText("IN");
        owing.Desc = demoText("Invoice ") + number.trimmed();
        owing.Date = date;
        // Nothing is paid yet, so the balance equals the full amount; for a subtotal of 100.00 and
        // tax of 15.00 both are 115.00. DocumentOwed starts from this balance.
        owing.Amt = owing.Bal = total;
        owing.OEDT = demoText("I");
        owing.Due = today.addDays(20);
        sqlstatements::TSQLStatement row;
        sqlstatements::ARInsertSQL(owing, row);
        con.execute(row.Text, row.Params);
        // Posted, it is owed in the customer's balance too.
        const db::Params owed{{demoText("I"), customer}, {demoText("A"), QVariant::fromValue(total)}};
        // Gives the customer a balance row when there is none; without it the UPDATE below would
        // match nothing and the amount would be lost.
        con.execute(demoText("INSERT INTO CustBal (CUSTID) SELECT :I WHERE NOT EXISTS "
                             "(SELECT 1 FROM CustBal WHERE CUSTID = :I)"),
                    owed);
        con.execute(demoText("UPDATE CustBal SET BALANCE = COALESCE(BALANCE, 0) + :A, "
                             "[CURRENT] = COALESCE([CURRENT], 0) + :A WHERE CUSTID = :I"),
                    owed);
        tx.commit();
    }

    // A deposit taken at the counter this morning, in today's batch.
    const db::Money part = total >= db::Money(80) ? db::Money(20) : total.dividedBy(4).rounded(2);
    // A total of 115.00 gives a deposit of 20.00, and 50.00 gives a quarter, 12.50. A zero or
    // negative result ends here, since PaymentAmount would refuse it with an exception.
    if (part <= db::Money())
        return;
    RecordDemoInvoicePayment(sys, customer, number, demoText("A"), QLatin1String(kDemoReceiptNo), part, today);
}

void RecordDemoInvoicePayment(TdmSys &sys, const QString &customer, const QString &invoice, const QString &payType,
                              const QString &receiptNo, db::Money amount, const QDate &today)
{
    TReceiptPayment p;
    p.customerID = customer;
    p.docNumber = invoice;
    p.docType = demoText("I");
    p.payType = payType;
    p.receiptNo = receiptNo;
    p.amount = amount;
    p.userName = demoText("ADMIN");
    p.today = today;
    // The keyed payment batch is dated the period's first day, and on that
    // day the counter would add to it. Held at another desk while the
    // payment is taken, it is passed over: the counter's batch is its own
    // whatever day the demo is made on.
    db::Table keyed(sys.MainCon()->clone(), demoText("BATCHTTL"));
    keyed.setFilterCallback([&today](db::DataSet &b) {
        return b[demoText("BATCHTYPE")].asString() == demoText("PA") && b[demoText("DATE")].asDate() == today &&
               !b[demoText("DESC")].asString().trimmed().isEmpty();
    });
    keyed.setFiltered(true);
    keyed.open();
    // The edit is made on a cloned connection, so RecordCounterPayment meets a locked row, skips
    // it and takes another batch or starts a new one.
    if (!keyed.isEmpty())
        keyed.edit();
    RecordCounterPayment(sys, p);
    keyed.cancel();
}

} // namespace zarn::orders
