/*
 * Turns a batch held in memory into its database rows: one header, one row per invoice and one per
 * invoice line, joined by the batch number and each invoice's reference. Saving commits by itself;
 * the demo variant then hands the saved batch number to the posting, so a refused posting does not
 * undo the save.
 */
#include "SupplierInvoiceBatch.h"
#include "DemoJournal.h"

#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/posting/APPost3.h"

namespace zarn::tools {

namespace {

QString sb(const char *s) { return QString::fromLatin1(s); }

} // namespace

QString SaveSupplierInvoiceBatch(TdmSys &sys, const SupplierInvoiceBatch &b)
{
    db::Connection &con = *sys.MainCon();
    // The numbers are taken first, as the window takes them on a new row.
    TSysNumbers numbers(sys);
    const QString batch = b.batch.isEmpty() ? numbers.NextBatchNumber(8) : b.batch;
    // One reference per invoice, in the order of b.invoices; the loop below pairs them by
    // position.
    QStringList refs;
    for (std::size_t n = 0; n < b.invoices.size(); ++n)
        refs << numbers.NextReference(6);
    db::Transaction tx(con);
    // The header's total is the signed sum of every line, so invoices of 100.00 and 20.00 with a
    // credit note of -30.00 make 90.00.
    db::Money total;
    for (const SupplierInvoice &i : b.invoices)
        for (const SupplierInvoiceLine &l : i.lines)
            total += l.amount;
    con.execute(sb("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                   "VALUES (:B, 'AP', :P, :D, :X, :M, FALSE, TRUE)"),
                {{sb("B"), batch}, {sb("P"), b.period}, {sb("D"), b.date}, {sb("X"), b.desc},
                 {sb("M"), QVariant::fromValue(total)}});
    // Neither counter restarts within the batch. Invoices of two lines and one line get line
    // numbers 1, 2 and 3.
    int order = 0, line = 0;
    for (const SupplierInvoice &i : b.invoices) {
        // Must be read before the insert below raises order: the first invoice uses refs.at(0) but
        // is stored with ListOrder 1.
        const QString ref = refs.at(order);
        db::Money amount;
        for (const SupplierInvoiceLine &l : i.lines)
            amount += l.amount;
        // The one sum fills AMT, BAL and FullInv, as nothing has been paid or discounted yet.
        con.execute(sb("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, BAL, "
                       "[TYPE], FullInv, ListOrder, HasPO) VALUES (:B, :V, :R, :N, :X, :D, :DD, :A, 0, :A, 'IN', :A, :O, "
                       "FALSE)"),
                    {{sb("B"), batch}, {sb("V"), i.vendor}, {sb("R"), ref}, {sb("N"), i.invNo}, {sb("X"), i.desc},
                     {sb("D"), i.date}, {sb("DD"), i.dueDate}, {sb("A"), QVariant::fromValue(amount)}, {sb("O"), ++order}});
        for (const SupplierInvoiceLine &l : i.lines) {
            ++line;
            // Each line is written as 'D', credit notes included; there the negative amount
            // carries the direction.
            con.execute(sb("INSERT INTO APBtchDT ([DATE], AMOUNT, [DESC], REFERENCE, BATCH, DRCR, ACCT, SOURCE, TAXCODE, "
                           "USERNAME, ListOrder, IPDetID, IPDetExtraID, IsExtraCharge) VALUES (:D, :A, :X, :R, :B, 'D', :C, "
                           "'AP', :T, 'ADMIN', :I, 0, 0, FALSE)"),
                        {{sb("D"), i.date}, {sb("A"), QVariant::fromValue(l.amount)}, {sb("X"), l.desc}, {sb("R"), ref},
                         {sb("B"), batch}, {sb("C"), l.acct}, {sb("T"), l.taxCode}, {sb("I"), line}});
        }
    }
    tx.commit();
    return batch;
}

QString PostDemoSupplierInvoices(TdmSys &sys, const SupplierInvoiceBatch &b)
{
    const QString batch = SaveSupplierInvoiceBatch(sys, b);
    // The batch number is trimmed for the title only; the posting gets it as saved.
    PostDemoBatch<posting::TdmAPInvPost>(
        sys.MainCon(), sb("The demo's supplier invoices \"%1\" (batch %2)").arg(b.desc, batch.trimmed()), batch);
    return batch;
}

} // namespace zarn::tools
