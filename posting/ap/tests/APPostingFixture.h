/*
 * Test support in two halves: one writes payables rows straight into the tables with SQL, the
 * other runs a posting controller over them and reports whether it succeeded. Rows are tied
 * together by values the caller passes, so the batch, reference and invoice sequence must match
 * between calls. A typical test writes a batch header, then an invoice and its details, posts, and
 * reads the balance back. The cheque, memo and apply helpers share one form member, which is
 * replaced on each post.
 */
#pragma once
// A shop dataset with the AP period set to June 2026, a vendor, an expense
// account, a 15 % tax code and a bank, and the helpers that store AP invoice
// batches, posted invoices, cheques and memos, post them silently on the
// test's connection and read back what they wrote.

#include "../../ar/tests/ARPostingFixture.h"
#include "zarn/posting/APPost3.h"

namespace zarn::posting::aptest {

using artest::m;
using artest::message;

// The dataset, connection, posting form, period, day and the general SQL helpers come from the
// receivables fixture, so its constructor has to finish before anything here runs.
class APPostingFixture : public artest::ARPostingFixture {
protected:
    APPostingFixture()
    {
        // These settings are in place before a derived fixture or test body runs, so a test on
        // other data can still override them, as the demo batch tests do with APPERIOD.
        exec(QStringLiteral("UPDATE Sys SET APPERIOD = '2606', APGSTCALC = TRUE, GL = TRUE"));
        exec(QStringLiteral("INSERT INTO GSTRATES (ID, TAXDESC, RATE) VALUES ('F', 'Fifteen', 15)"));
        exec(QStringLiteral("INSERT INTO ACCT (Acct, \"Desc\", \"Type\", Header, InvAcct) "
                            "VALUES (:a, 'Freight', 'EX', FALSE, FALSE)"),
             {{QStringLiteral("a"), Expense}});
        // Cash account 1000 is the one postCheques hands to its controller, so this bank row and
        // that argument must stay in step.
        exec(QStringLiteral("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('1', :a, 'Cheque account')"),
             {{QStringLiteral("a"), acct("1000")}});
        // Lowest and highest non-contractor vendor IDs; the two differ only if the dataset holds
        // at least two such vendors.
        V1 = value(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = FALSE")).toString();
        V2 = value(QStringLiteral("SELECT MAX(ID) FROM VEND WHERE CONTRACTOR = FALSE")).toString();
    }

    // An empty vendor means V1.
    struct Inv {
        QString reference, invNo;
        double amt, discount = 0;
        bool hasPO = false;
        QString vendor = {};
    };
    // Writes the APBatch row only; the caller adds the header and details. The balance starts net
    // of discount: an amount of 100 with a discount of 2 is stored with BAL 98.
    void invoice(const QString &batch, const Inv &i, int order)
    {
        exec(QStringLiteral("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, \"DESC\", \"DATE\", DUEDATE, AMT, DISCOUNT, "
                            "BAL, \"TYPE\", ListOrder, HasPO) VALUES (:b, :id, :r, :i, 'Freight in', :d, :due, :a, :disc, "
                            ":bal, 'IN', :o, :po)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), i.vendor.isEmpty() ? V1 : i.vendor},
              {QStringLiteral("r"), i.reference}, {QStringLiteral("i"), i.invNo}, {QStringLiteral("d"), Day},
              {QStringLiteral("due"), Day.addDays(20)}, {QStringLiteral("a"), m(i.amt)},
              {QStringLiteral("disc"), m(i.discount)}, {QStringLiteral("bal"), m(i.amt - i.discount)},
              {QStringLiteral("o"), order}, {QStringLiteral("po"), i.hasPO}});
    }
    struct Det {
        QString account;
        double amount;
        const char *tax = "E";
        QString stockPO = {};
        int ipDetID = 0;
        QString booking = {};
    };
    // The line belongs to the invoice with the same batch and reference, and is stored as a debit.
    // Nothing checks that the details add up to the invoice amount, so the caller must pass
    // matching figures.
    void detail(const QString &batch, const QString &reference, const Det &d, int order)
    {
        exec(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, BATCH, \"DATE\", ACCT, \"DESC\", AMOUNT, TAXCODE, SOURCE, DRCR, "
                            "USERNAME, ListOrder, STOCKPO, IPDetID, IPDetExtraID, BookingID) VALUES (:r, :b, :d, :a, "
                            "'Freight', :amt, :t, 'AP', 'D', 'ADMIN', :o, :po, :ip, 0, :bk)"),
             {{QStringLiteral("r"), reference}, {QStringLiteral("b"), batch}, {QStringLiteral("d"), Day},
              {QStringLiteral("a"), d.account}, {QStringLiteral("amt"), m(d.amount)},
              {QStringLiteral("t"), QLatin1String(d.tax)}, {QStringLiteral("o"), order},
              {QStringLiteral("po"), d.stockPO}, {QStringLiteral("ip"), d.ipDetID}, {QStringLiteral("bk"), d.booking}});
    }
    bool postAPInvoices(const QString &batch) { return post<TdmAPInvPost>(batch); }

    // A posted AP invoice.
    void posted(const QString &vendor, const QString &reference, const QString &invSeq, double amt, double bal,
                double pdToday = 0, const QString &batch = {})
    {
        // The reference also serves as the invoice number, while INVSEQ is separate because
        // cheques name the invoices they pay by it. To set up a prepared cheque for 70, pass 70 as
        // amount, balance and pdToday, with the cheque's batch.
        exec(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, INVSEQ, \"DATE\", \"DESC\", AMT, BAL, \"TYPE\", PDTODAY, "
                            "CKBATCH) VALUES (:id, :r, :r, :s, :d, 'Posted', :a, :b, 'IN', :p, :ck)"),
             {{QStringLiteral("id"), vendor}, {QStringLiteral("r"), reference}, {QStringLiteral("s"), invSeq},
              {QStringLiteral("d"), Day}, {QStringLiteral("a"), m(amt)}, {QStringLiteral("b"), m(bal)},
              {QStringLiteral("p"), m(pdToday)}, {QStringLiteral("ck"), batch}});
    }
    // Here seqs must hold the INVSEQ given to posted, not the reference.
    void cheque(const QString &batch, const QString &vendor, const QString &check, double amount, const QString &seqs,
                bool manual = false, bool isVoid = false)
    {
        exec(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, \"CHECK\", AMOUNT, \"DATE\", INVNUMBERS, MANUAL, VOID, REPRINT) "
                            "VALUES (:b, :id, :c, :a, :d, :s, :m, :v, FALSE)"),
             {{QStringLiteral("b"), batch}, {QStringLiteral("id"), vendor}, {QStringLiteral("c"), check},
              {QStringLiteral("a"), m(amount)}, {QStringLiteral("d"), Day}, {QStringLiteral("s"), seqs},
              {QStringLiteral("m"), manual}, {QStringLiteral("v"), isVoid}});
    }
    // The update finds its row by BATCH, so the header must be written first.
    void chequeHeader(const QString &batch, bool printed, const char *type = "CK")
    {
        header(batch, type, 0);
        exec(QStringLiteral("UPDATE BATCHTTL SET PRINTED = :p WHERE BATCH = :b"),
             {{QStringLiteral("p"), printed}, {QStringLiteral("b"), batch}});
    }
    // The manual cheques' batch with one cheque of `amount` paying a posted
    // invoice of that amount in full.
    void manualCheque(const QString &reference, const QString &invSeq, const QString &check, double amount)
    {
        chequeHeader(Apman, false, "MC");
        posted(V1, reference, invSeq, amount, amount, 0);
        // A manual payment goes in MPDTODAY, with PDTODAY left at 0. The row is found by INVSEQ
        // alone, so invSeq must be unique among the posted invoices.
        exec(QStringLiteral("UPDATE AP SET MPDTODAY = :a WHERE INVSEQ = :s"),
             {{QStringLiteral("a"), m(amount)}, {QStringLiteral("s"), invSeq}});
        cheque(Apman, V1, check, amount, invSeq, true);
    }
    bool postCheques(const QString &batch, bool prepared = true, bool byPayee = false)
    {
        // The form is a member, so it outlives the local controller that holds a raw pointer to
        // it, and a test can still look at it afterwards.
        form = std::make_unique<TfrmPostingCommon>();
        TdmAPPreparedCheques controller(batch, prepared, ds.path(), QStringLiteral("ADMIN"), true, form.get(), con,
                                        {acct("1000"), byPayee, Period, Day});
        controller.Open();
        // Execute runs only if Open loaded the batch; otherwise the result is false with no
        // posting attempted.
        return controller.Loaded() && controller.Execute();
    }
    // Takes no batch or vendor, since the memos waiting in APMemo are what gets posted.
    bool postMemos()
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmAPDRCRPost controller(QStringLiteral("ADMIN"), ds.path(), true, form.get(), con, Period, Day);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    bool apply(const QString &vendor)
    {
        form = std::make_unique<TfrmPostingCommon>();
        TdmAPUnPost controller(vendor, true, false, ds.path(), QStringLiteral("ADMIN"), form.get(), con);
        controller.Open();
        return controller.Loaded() && controller.Execute();
    }
    // The type matters because one reference can have several AP rows: an invoice of 100 with
    // posted credits of 10 and 15 reads 75 under "IN", beside two "CR" rows.
    double apBal(const QString &reference, const char *type = "IN")
    {
        return money(QStringLiteral("SELECT Bal FROM AP WHERE Reference = :r AND \"Type\" = :t"),
                     {{QStringLiteral("r"), reference}, {QStringLiteral("t"), QLatin1String(type)}});
    }

    // Set before the constructor body, which uses it to insert the account.
    const QString Expense = acct("6100");
    // Padded on the left to eight characters, like the other batch numbers; the spaces are part of
    // the key.
    const QString Apman = QStringLiteral("   APMAN");
    QString V1, V2;
};

} // namespace zarn::posting::aptest
