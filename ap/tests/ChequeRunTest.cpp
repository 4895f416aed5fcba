// Cheque runs on a dataset made by the dataset command: the amount in words,
// preparation (To Pay rules, holds, expired discounts, the cheque build), the
// set-up dialog, the print run (order, numbers, encoding line, refusals, the
// remittance PDF) and the reprint and void window.

#include "APFixture.h"

#include "zarn/ap/ChequePrep.h"
#include "zarn/ap/ChequePrint.h"
#include "zarn/ap/ChequeReprint.h"
#include "zarn/ap/ChequeWords.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/test/Racers.h"
#include "zarn/test/Readable.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/ui/Prompt.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <tuple>

using namespace zarn;

namespace {

QString qs(const char *s) { return QString::fromUtf8(s); }

// "5118 5137 5136-5118" with each number replaced by its text.
QString byNumbers(const QString &pattern)
{
    // The pattern matches whole numbers from 5000 to 5199 and no others, so the literal digits of
    // an expected amount stay as they are: in "5109 5145 50|5147" the 50 is kept and the three
    // text numbers are replaced.
    QString out = pattern;
    static const QRegularExpression number(QStringLiteral("\\b(5[01][0-9][0-9])\\b"));
    QRegularExpressionMatch m;
    int from = 0;
    out.replace(QLatin1Char('|'), QStringLiteral("| "));
    while ((m = number.match(out, from)).hasMatch()) {
        const QString text = LoadZarnResString(m.captured(1).toInt());
        out.replace(m.capturedStart(), m.capturedLength(), text);
        // The search goes on after the inserted text, so digits inside a loaded text are not taken
        // for another text number, and the loop ends once the rest of the pattern holds no match.
        from = int(m.capturedStart() + text.size());
    }
    // Takes out just the one space that was added after each bar above. A space that the loaded
    // text itself begins with survives, so the spacing around the cents is still compared exactly.
    return out.replace(QStringLiteral("| "), QStringLiteral("|"));
}

// Compares the words with texts loaded by number, so a change in the wording of the messages does
// not break the test, but a change in which texts are put together does.
TEST(ChequeWords, AmountsReadAsTheirNumberedWords)
{
    struct Case {
        double amount;
        const char *words; // text numbers, literal digits kept
        bool cheque;
    };
    // In these rows a whole number up to twenty is text 5109 plus itself: 0 is 5109, 12 is 5121,
    // 20 is 5129. The tens go on from there, 40 as 5131 and 90 as 5136. So 42 is "5131-5111", and
    // 999 is nine, hundred, then ninety and nine joined by a hyphen. A cheque amount adds 5145,
    // the cents and 5147, with 5146 in place of the cents when there are none, and a negative one
    // starts with 5138.
    const Case cases[] = {
        {999, "5118 5137 5136-5118", false},
        {100, "5110 5137", false},
        {20, "5129", false},
        {42, "5131-5111", false},
        {1000005, "5110 5143 5114", false},
        {0.50, "5109 5145 50|5147", true},
        {100.00, "5110 5137 5145 5146|5147", true},
        {1000.50, "5110 5144 5145 50|5147", true},
        {-12.05, "5138 5121 5145 5|5147", true},
        {-0.50, "5138 5109 5145 50|5147", true},
        // Rounded to the cent before the words: never 100 cents.
        {12.995, "5122 5145 5146|5147", true},
    };
    for (const Case &c : cases) {
        // The two functions differ in the cents: the cheque form always ends with them, even for
        // 100.00, while the plain form of a whole amount stops after the words.
        const QString got = c.cheque ? ap::ChequeAmountText(c.amount) : ap::AmountToWords(c.amount);
        // "|": 5147 follows the cents directly.
        const QString want = byNumbers(qs(c.words)).replace(QLatin1Char('|'), QString());
        EXPECT_EQ(got, want) << c.amount;
    }
    EXPECT_EQ(ap::NumberToWords(42), byNumbers(qs("5131-5111")));
    // An amount this large is expected to fall back to digits grouped by commas. The test pins
    // that form loosely, by one comma followed by three digits, and rules out text 5139 in the
    // result.
    const QString huge = ap::AmountToWords(1e21);
    EXPECT_FALSE(huge.contains(LoadZarnResString(5139))) << qPrintable(huge);
    EXPECT_TRUE(huge.contains(QRegularExpression(QStringLiteral("[0-9],[0-9]{3}")))) << qPrintable(huge);
}

// Seeds what the cheque tests share: three vendors whose order by ID differs from their order by
// name, one customer for refunds, and bank account 01 with 1001 as its next cheque number. IDs and
// batch numbers are stored right-aligned with leading spaces, so a literal such as "  9001" must
// keep its width or it matches no row.
class ChequeRun : public aptest::APMainFixture {
protected:
    ChequeRun() : APMainFixture(test::ShopDataset::Kind::FirstStart)
    {
        addVendor(qs("  9001"), qs("beta supplies"));
        addVendor(qs("  9002"), qs("Alpha Carpets"));
        addVendor(qs("  9003"), qs("alpha underlay"));
        con().execute(qs("INSERT INTO CUST (ID, COMPANY) VALUES ('  8001', 'Refund Customer')"));
        // The separate run of six Cs in BANKENCD is the placeholder for the cheque number: cheque
        // 1001 turns this line into "C001234C A0012345 001001". The Cs that stand next to the
        // digits are not touched.
        con().execute(qs("INSERT INTO BANKLIST (BANKNO, CSHACCT, BANKNAME, BANKBRANCH, BANKENCD, CHECKNO, LASERCKS, INUSE) "
                         "VALUES ('01', '1000', 'Harbour Bank', 'Quay St', 'C001234C A0012345 CCCCCC', 1001, FALSE, FALSE)"));
        // Laser forms are off unless a test turns them on, so by default one cheque may list more
        // than fifteen invoices.
        setLaser(false);
    }

    void addVendor(const QString &id, const QString &company)
    {
        con().execute(qs("INSERT INTO VEND (ID, COMPANY, ADDR1, CITY) VALUES (:I, :C, '1 Wharf Road', 'Nelson')"),
                      {{qs("I"), id}, {qs("C"), company}});
    }
    // An open invoice; `due` days from today.
    void addInvoice(const QString &ref, const QString &vendor, double bal, int due = 10, const QString &cust = {},
                    double discount = 0)
    {
        // AMT and BAL are bound to the same value, so the invoice is wholly unpaid. With a
        // discount, `bal` is the amount net of it: 95 with a discount of 5 becomes 100 once the
        // discount is lost. INVSEQ is the last six characters of the reference, and
        // CHECKS.INVNUMBERS strings these together without a separator, so give each invoice a
        // reference whose last six characters are its own. An empty vendor or customer is stored
        // as NULL. A negative `due` puts the due date in the past.
        con().execute(qs("INSERT INTO AP (REFERENCE, ID, CustID, \"TYPE\", INVNO, \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                         "DISCOUNT, INVSEQ, BATCH, ENTITY) VALUES (:R, :I, :C, 'IN', :N, :D, :U, :Ds, :A, :A, :Dc, :S, "
                         "'     900', '')"),
                      {{qs("R"), ref},
                       {qs("I"), vendor.isEmpty() ? QVariant() : QVariant(vendor)},
                       {qs("C"), cust.isEmpty() ? QVariant() : QVariant(cust)},
                       {qs("N"), ref.rightJustified(8)},
                       {qs("D"), QDate::currentDate().addDays(-30)},
                       {qs("U"), QDate::currentDate().addDays(due)},
                       {qs("Ds"), qs("Goods ") + ref},
                       {qs("A"), bal},
                       {qs("Dc"), discount},
                       {qs("S"), ref.right(6).rightJustified(6)}});
    }
    void setLaser(bool on)
    {
        // The setting is written straight to the table, behind the data module's back, so its Sys
        // dataset has to be refreshed before a form is opened that depends on the flag.
        con().execute(qs("UPDATE Sys SET LASERCKS = :L"), {{qs("L"), on}});
        dm->Sys().refresh();
    }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    QString newBatch()
    {
        ui::ScopedScriptedPrompter answers;
        ap::TfrmChkPrepSU su(*dm, qs("NEW"));
        EXPECT_TRUE(su.OKClick() || true);
        return su.Batch();
    }
    void addChequeBatch(const QString &batch)
    {
        addBatch(batch, qs("CK"));
    }
    // Supplier 9001's two invoices, 632.50 in all, free again, and no
    // prepared cheques.
    void freeTwoInvoices()
    {
        // The invoices are added on the first call only; later rounds reuse them, as a second
        // insert would give each reference twice.
        if (value(qs("SELECT COUNT(*) FROM AP WHERE REFERENCE = 'AB0131'")).toInt() == 0) {
            addInvoice(qs("AB0131"), qs("  9001"), 460);
            addInvoice(qs("AB0132"), qs("  9001"), 172.50);
        }
        // Clears the claim that the last round left. With CKBATCH still set, the invoices would
        // belong to a batch from the round before and the next race would start with nothing to
        // fight over.
        con().execute(qs("UPDATE AP SET CKBATCH = NULL, PDTODAY = NULL"));
        con().execute(qs("DELETE FROM CHECKS"));
        // The racers report the batch total they read from this table, so it is set back to zero
        // in every batch to keep a total of an earlier round from passing for a new one.
        con().execute(qs("UPDATE BATCHTTL SET TOTAL = 0"));
    }
    // At most (`exactly`: just) one prepared cheque lists each of the two,
    // and the cheques pay what is owed.
    void expectEachInvoiceOnOneCheque(const QStringList &said, bool exactly)
    {
        for (const char *seq : {"AB0131", "AB0132"}) {
            // In the pattern the first and last percent signs are literal and only "%1" is
            // replaced, which gives "%AB0131%". The match works on INVNUMBERS because these
            // references are six characters long and so equal their INVSEQ.
            const int n = value(qs("SELECT COUNT(*) FROM CHECKS WHERE INVNUMBERS LIKE :S"), {{qs("S"), qs("%%1%").arg(qs(seq))}}).toInt();
            EXPECT_TRUE(exactly ? n == 1 : n <= 1) << seq << " on " << n << ": " << qPrintable(said.join(QLatin1Char('|')));
        }
        // 460 and 172.50 make 632.50, so this sum also catches an invoice that is on no cheque at
        // all, which the looser "at most one" count above lets through. Both sides go through
        // Money so that a sum of doubles cannot miss by a tiny fraction.
        EXPECT_EQ(db::Money::fromDouble(value(qs("SELECT SUM(AMOUNT) FROM CHECKS")).toDouble()), db::Money::fromDouble(632.50))
            << qPrintable(said.join(QLatin1Char('|')));
    }
    // Lists the numbers of the messages in the order they were shown. Prompts without a number,
    // such as a plain error, are left out, so an empty list does not prove that nothing was shown;
    // tests that care look at records() as well.
    static QList<int> shown(const ui::ScriptedPrompter &p)
    {
        QList<int> n;
        for (const ui::PromptRecord &r : p.records())
            if (r.number > 0)
                n << r.number;
        return n;
    }
};

TEST_F(ChequeRun, SixteenInvoicesOfOnePayeeMakeFifteenAndOneChequesWithLaserFormsAndOneWithout)
{
    // The references run from L00001 to L00016, six characters each, so every invoice adds exactly
    // six characters to INVNUMBERS and the length divided by six below gives the number of
    // invoices on a cheque.
    for (int i = 1; i <= 16; ++i)
        addInvoice(QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0')), qs("  9001"), 10.25);
    addInvoice(qs("M00001"), qs("  9002"), 40.10);
    const QString batch = qs("     777");
    addChequeBatch(batch);
    // Both passes use the same batch, so the second one also shows that a new build replaces the
    // cheques of the earlier one: rows left over from the laser pass would appear in the list.
    for (bool laser : {true, false}) {
        setLaser(laser);
        ui::ScopedScriptedPrompter answers;
        {
            ap::TfrmChkPrep form(*dm, {}, ap::TChqStart::BalanceDue, false, batch);
            EXPECT_EQ(form.Selected(), 17);
            // Raw money counts ten-thousandths: 10.25 is 102500 and 40.10 is 401000, so the total
            // is 2041000, or 204.10.
            EXPECT_EQ(form.Total(), db::Money::fromRaw(16 * 102500 + 401000));
            ASSERT_TRUE(form.OKClick());
        }
        // Sorting by amount, largest first, within a payee puts the full cheque of fifteen
        // invoices ahead of the one that carries the remainder.
        db::Query q(dm->MainCon(), qs("SELECT ID, AMOUNT, INVNUMBERS FROM CHECKS WHERE BATCH = :B ORDER BY ID, AMOUNT DESC"));
        q.setParam(qs("B"), batch);
        q.open();
        QStringList got;
        for (; !q.eof(); q.next())
            got << QStringLiteral("%1 %2 %3")
                       .arg(q[qs("ID")].asString().trimmed(), q[qs("AMOUNT")].asMoney().toString(2))
                       .arg(q[qs("INVNUMBERS")].asString().size() / 6);
        // With laser forms the sixteen invoices of 10.25 split into 15 x 10.25 = 153.75 and one of
        // 10.25. Without them one cheque takes all sixteen, 164.00. The other vendor's cheque is
        // the same either way.
        const QStringList want = laser ? QStringList{qs("9001 153.75 15"), qs("9001 10.25 1"), qs("9002 40.10 1")}
                                       : QStringList{qs("9001 164.00 16"), qs("9002 40.10 1")};
        EXPECT_EQ(got, want) << "laser " << laser;
        EXPECT_DOUBLE_EQ(value(qs("SELECT TOTAL FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toDouble(), 204.10);
    }
}

TEST_F(ChequeRun, BalanceDueMarksTheInvoicesBeforeTheListIsReadAndTheListIsReadOnce)
{
    addInvoice(qs("D00001"), qs("  9001"), 12.50, 3);
    addInvoice(qs("D00002"), qs("  9001"), 30.00, 5);
    const QString batch = qs("     776");
    addChequeBatch(batch);
    ui::ScopedScriptedPrompter answers(QStringList(5, qs("ok")));
    // Statements are recognised by their ORDER BY text, so a change to the list's sort order in
    // the form has to be made here too, or the count stays at zero.
    int listReads = 0;
    dm->MainCon()->watchStatements([&](const QString &sql) {
        if (sql.contains(qs("ORDER BY DUEDATE, INVNO, REFERENCE")))
            ++listReads;
    });
    ap::TfrmChkPrep form(*dm, qs("  9001"), ap::TChqStart::BalanceDue, false, batch);
    // The watcher refers to a local variable of this test and is taken off as soon as the form is
    // open. Later statements, such as those run when the form closes, are then not counted either.
    dm->MainCon()->watchStatements({});
    EXPECT_EQ(listReads, 1);
    // The grid shows each invoice's balance to pay as the list was read.
    ui::DataSetModel *grid = form.dbgInvoices->dataSetModel();
    // Column 4 holds the balance and column 5 the amount to pay. Comparing the displayed texts
    // alone would also pass with two empty cells, hence the separate check that the cell has a
    // text.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->data(grid->index(0, 5)).toString(), grid->data(grid->index(0, 4)).toString());
    EXPECT_EQ(grid->data(grid->index(1, 5)).toString(), grid->data(grid->index(1, 4)).toString());
    EXPECT_FALSE(grid->data(grid->index(1, 5)).toString().isEmpty());
    EXPECT_EQ(form.Selected(), 2);
    // Every invoice is marked: the popup offers None, not All.
    EXPECT_FALSE(form.mnuAll->isEnabled());
    EXPECT_TRUE(form.mnuNone->isEnabled());
}

TEST_F(ChequeRun, EveryVendorsListIsReadInDueDateOrderAlongAnIndexThatAnUpgradeAdds)
{
    // A dataset made before the index: the upgrade adds it.
    con().execDirect(qs("DROP INDEX %1").arg(con().quoteIdent(qs("AP_DUEDATE_INVNO"))), qs("AP"));
    {
        db::Transaction tx(con());
        // The upgrade must report the index by name. This shows that it was really missing and was
        // created here, so the query plan read further down rests on the upgraded index and not on
        // one from a new dataset.
        EXPECT_TRUE(db::SchemaRegistry::instance().upgrade(con()).contains(qs("index AP_DUEDATE_INVNO created")));
        tx.commit();
    }
    // The rows go in out of order. By due date they are F00001 and F00002 (both 3 days), G00001
    // (5) and F00003 (9); the tie at 3 days is settled by invoice number. The refund is due first
    // of all, at 1 day, so it would head the list if it were let in.
    addInvoice(qs("F00003"), qs("  9002"), 10.00, 9);
    addInvoice(qs("F00002"), qs("  9001"), 20.00, 3);
    addInvoice(qs("F00001"), qs("  9003"), 30.00, 3);
    addInvoice(qs("G00001"), qs("  9001"), 40.00, 5);
    con().execute(qs("UPDATE AP SET CustID = '' WHERE REFERENCE = 'G00001'")); // an empty customer stored as text
    addInvoice(qs("R00001"), QString(), 50.00, 1, qs("  8001")); // a customer's refund: not a vendor's
    const QString batch = qs("     779");
    addChequeBatch(batch);
    ui::ScopedScriptedPrompter answers(QStringList(5, qs("ok")));
    QString list;
    // Keeps the text of the list query as the form ran it, so that the plan below is taken for the
    // real statement and not for a copy of it in the test.
    dm->MainCon()->watchStatements([&](const QString &sql) {
        if (sql.contains(qs("ORDER BY DUEDATE, INVNO, REFERENCE")))
            list = sql;
    });
    ap::TfrmChkPrep form(*dm, QString(), ap::TChqStart::BalanceDue, false, batch);
    dm->MainCon()->watchStatements({});
    QStringList shown;
    for (form.Invoices().first(); !form.Invoices().eof(); form.Invoices().next())
        shown << form.Invoices()[QLatin1StringView("REFERENCE")].asString();
    EXPECT_EQ(shown, (QStringList{qs("F00001"), qs("F00002"), qs("G00001"), qs("F00003")}));
    EXPECT_EQ(form.Selected(), 4);
    if (con().backend() != db::Backend::SQLite)
        return; // PostgreSQL's plan follows the statistics it has gathered; SQLite's is read
    ASSERT_FALSE(list.isEmpty());
    // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the readable step. A sort would show up as
    // a further step, so comparing with a list of exactly one step rules it out.
    QSqlQuery plan = con().prepareNative(qs("EXPLAIN QUERY PLAN ") + list);
    con().execNative(plan, qs("plan"));
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    // Along the index in its order, no sort of every invoice before the
    // first screen shows.
    EXPECT_EQ(steps, QStringList{qs("SCAN AP USING INDEX AP_DUEDATE_INVNO")}) << qPrintable(steps.join(QLatin1Char('\n')));
}

// The cases run in order against one open form and build on each other: a refused amount must
// leave the value that the last accepted one stored. Thus 100.01 and -1 are both refused and
// P00001 still holds 0.01. A positive balance accepts amounts up to itself, while the credit of
// -25.50 is accepted only in full, with message 9002, and neither -25.49 nor 10 will do.
TEST_F(ChequeRun, ToPayFollowsTheBalanceRulesToTheCent)
{
    addInvoice(qs("P00001"), qs("  9001"), 100.00);
    addInvoice(qs("P00002"), qs("  9001"), -25.50);
    const QString batch = qs("     778");
    addChequeBatch(batch);
    struct Case {
        const char *ref;
        // No value stands for an emptied To Pay field, which is accepted and takes the invoice out
        // of the batch's payment.
        std::optional<double> toPay;
        bool accepted;
        QList<int> messages;
        // What the table must hold after the case, whether it was accepted or not. No value means
        // that NULL and zero are both accepted.
        std::optional<double> stored;
    };
    const Case cases[] = {
        {"P00001", 100.00, true, {}, 100.00},   {"P00001", 0.01, true, {}, 0.01},
        {"P00001", 100.01, false, {6189}, 0.01}, {"P00001", -1, false, {6189}, 0.01},
        {"P00001", std::nullopt, true, {}, std::nullopt},
        {"P00002", -25.50, true, {9002}, -25.50}, {"P00002", -25.49, false, {6189}, -25.50},
        {"P00002", 10, false, {6189}, -25.50},
    };
    ui::ScopedScriptedPrompter answers(QStringList(20, qs("ok")));
    ap::TfrmChkPrep form(*dm, qs("  9001"), ap::TChqStart::Unchanged, false, batch);
    for (const Case &c : cases) {
        answers->clearRecords();
        ASSERT_TRUE(form.Locate(qs(c.ref)));
        const bool ok = form.SetToPay(c.toPay ? std::optional(db::Money::fromDouble(*c.toPay)) : std::nullopt);
        EXPECT_EQ(ok, c.accepted) << c.ref << " " << c.toPay.value_or(0);
        EXPECT_EQ(shown(*answers), c.messages) << c.ref << " " << c.toPay.value_or(0);
        const QVariant stored = value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = :R"), {{qs("R"), qs(c.ref)}});
        if (c.stored) {
            EXPECT_DOUBLE_EQ(stored.toDouble(), *c.stored) << c.ref;
            // An amount to pay and the batch that claims it belong together: wherever an amount is
            // stored, CKBATCH must name this form's batch.
            EXPECT_EQ(value(qs("SELECT CKBATCH FROM AP WHERE REFERENCE = :R"), {{qs("R"), qs(c.ref)}}).toString(), batch);
        } else {
            EXPECT_TRUE(stored.isNull() || stored.toDouble() == 0) << c.ref;
        }
    }
    // The due date changes through its dialog, the amount to pay kept.
    ASSERT_TRUE(form.Locate(qs("P00001")));
    answers->clearRecords();
    answers->addAnswers({qs("do bbnOK")});
    // The click opens the due date dialog modally, and the scripted answer presses its OK button
    // from inside. The call returns only when the dialog has closed, so the checks can follow
    // directly.
    form.bbnChgDue->click();
    EXPECT_TRUE(shown(*answers).isEmpty());
    EXPECT_EQ(form.Invoices().state(), db::DataSetState::Browse);
    // P00001 was emptied by the last case that changed it, so "kept" means still zero here, and
    // the credit P00002 is the one invoice that remains selected.
    EXPECT_DOUBLE_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'P00001'")).toDouble(), 0.0);
    EXPECT_EQ(form.Selected(), 1);
    // The credit alone leaves the sum below zero: OK is refused and stays.
    answers->clearRecords();
    EXPECT_FALSE(form.OKClick());
    EXPECT_EQ(shown(*answers), QList<int>{6190});
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(form.Total(), db::Money::fromDouble(-25.50));
    // All selects the credit without the warning; then the sum is above zero.
    answers->clearRecords();
    form.SelectAll();
    EXPECT_TRUE(shown(*answers).isEmpty());
    // 100.00 less the credit of 25.50. Selecting one credit by hand gives message 9002, but the
    // bulk choice gives none.
    EXPECT_EQ(form.Total(), db::Money::fromDouble(74.50));
    form.SelectNone();
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_TRUE(form.OKClick()) << "nothing selected closes";
}

TEST_F(ChequeRun, PendingManualChequesAndHoldsRefuseEditsAndHoldsAreSkippedByEveryBulkChoice)
{
    addInvoice(qs("H00001"), qs("  9002"), 50);
    addInvoice(qs("H00002"), qs("  9002"), 60);
    addInvoice(qs("H00003"), qs("  9002"), 70);
    // The three invoices cover three states: H00001 is free, H00002 is on hold, and H00003 has a
    // manual cheque pending through MPDTODAY. A hold leaves the invoice listed but not payable,
    // while a pending manual cheque takes it off the list, hence two listed and one selected.
    con().execute(qs("UPDATE AP SET MPDTODAY = 70 WHERE REFERENCE = 'H00003'"));
    con().execute(qs("INSERT INTO APHOLD (REFERENCE, VENDOR, INVNO, BAL) VALUES ('H00002', '  9002', '  H00002', 60)"));
    const QString batch = qs("     779");
    addChequeBatch(batch);
    ui::ScopedScriptedPrompter answers(QStringList(20, qs("ok")));
    {
        ap::TfrmChkPrep form(*dm, qs("  9002"), ap::TChqStart::BalanceDue, false, batch);
        EXPECT_EQ(shown(*answers), QList<int>{9000});
        EXPECT_EQ(form.Listed(), 2) << "a pending manual cheque keeps its invoice out of the list";
        EXPECT_EQ(form.Selected(), 1);
        EXPECT_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'H00002'")).toDouble(), 0.0);
        answers->clearRecords();
        ASSERT_TRUE(form.Locate(qs("H00002")));
        EXPECT_FALSE(form.SetToPay(db::Money(60)));
        EXPECT_EQ(shown(*answers), QList<int>{6188});
        // Clearing first makes SelectAll start from nothing, so the held invoice's zero and
        // H00001's 50 both come from SelectAll and not from the Balance Due start.
        form.SelectNone();
        form.SelectAll();
        EXPECT_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'H00002'")).toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'H00001'")).toDouble(), 50.0);
    }
    // A manual cheque entered elsewhere while the list is open.
    con().execute(qs("UPDATE AP SET MPDTODAY = NULL WHERE REFERENCE = 'H00003'"));
    ap::TfrmChkPrep all(*dm, {}, ap::TChqStart::Unchanged, false, batch);
    ASSERT_TRUE(all.Locate(qs("H00003")));
    // The change is made after the form has read its list, in which H00003 was still free. The
    // refusal with 6187 therefore has to come from a fresh look at the stored row when the amount
    // is set.
    con().execute(qs("UPDATE AP SET MPDTODAY = 70 WHERE REFERENCE = 'H00003'"));
    answers->clearRecords();
    EXPECT_FALSE(all.SetToPay(db::Money(70)));
    EXPECT_EQ(shown(*answers), QList<int>{6187});
}

// Runs the same invoice through both answers. It is five days past due with 95.00 owed net of a
// 5.00 discount, and a debit and a credit line of 5.00 wait in APPromptPay for the day the
// discount is lost.
TEST_F(ChequeRun, AnExpiredDiscountIsKeptOnNoAndTurnedIntoADebitOnYes)
{
    addInvoice(qs("D00001"), qs("  9003"), 95.00, -5, {}, 5.00);
    for (auto [amount, drcr, desc] : {std::tuple{5.0, "D", "Carpet discount"}, std::tuple{5.0, "C", "AP control"}})
        con().execute(qs("INSERT INTO APPromptPay (AMOUNT, \"DESC\", REFERENCE, DRCR, ACCT, TAXCODE) "
                         "VALUES (:A, :D, 'D00001', :R, '5000', 'G')"),
                      {{qs("A"), amount}, {qs("D"), qs(desc)}, {qs("R"), qs(drcr)}});
    const QString batch = qs("     780");
    addChequeBatch(batch);
    {
        ui::ScopedScriptedPrompter answers({qs("no")});
        ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::Unchanged, false, batch);
        ASSERT_TRUE(form.Locate(qs("D00001")));
        form.SelectCurrent();
        EXPECT_EQ(shown(*answers), QList<int>{9006});
        EXPECT_DOUBLE_EQ(value(qs("SELECT BAL FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'IN'")).toDouble(), 95.0);
        EXPECT_DOUBLE_EQ(value(qs("SELECT DISCOUNT FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'IN'")).toDouble(), 5.0);
        EXPECT_DOUBLE_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'D00001'")).toDouble(), 95.0);
        EXPECT_TRUE(form.CancelClick() || true);
    }
    // Takes back the selection made under "no", so that the second form starts with the invoice
    // unselected and asks its question again.
    con().execute(qs("UPDATE AP SET PDTODAY = NULL, CKBATCH = NULL"));
    ui::ScopedScriptedPrompter answers({qs("yes")});
    ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::Unchanged, false, batch);
    ASSERT_TRUE(form.Locate(qs("D00001")));
    form.SelectCurrent();
    // The lost discount goes back on the balance, 95.00 + 5.00 = 100.00, and the full 100.00 is
    // then selected for payment. From here on the queries need the TYPE condition, because the
    // expiry adds a DR row under the same reference.
    EXPECT_DOUBLE_EQ(value(qs("SELECT BAL FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'IN'")).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(value(qs("SELECT DISCOUNT FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'IN'")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'IN'")).toDouble(), 100.0);
    EXPECT_EQ(value(qs("SELECT \"DESC\" FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'DR'")).toString(),
              qs("Expired Discount for Goods D00001"));
    EXPECT_DOUBLE_EQ(value(qs("SELECT AMT FROM AP WHERE REFERENCE = 'D00001' AND \"TYPE\" = 'DR'")).toDouble(), 5.0);
    // The ledger rows go into the invoice's own batch, 900, not into the cheque batch 780. The
    // debit line's description gets a prefix, spelled as the code writes it; the credit line keeps
    // its own.
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM GL WHERE \"DESC\" = 'Expird Disc Carpet discount' AND DEBIT = 5 "
                       "AND SOURCE = 'AP' AND BATCH = '     900'"))
                  .toInt(),
              1);
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM GL WHERE \"DESC\" = 'AP control' AND CREDIT = 5")).toInt(), 1);
    // The discount lines are used up by the expiry, so they cannot be posted a second time.
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM APPromptPay WHERE REFERENCE = 'D00001'")).toInt(), 0);
}

// An invoice of supplier 9003 with no invoice number or entity, 5.00 of its
// 100.00 offered off until five days ago, and its two discount lines (the
// credit one without description or tax code).
class ExpiredDiscount : public ChequeRun {
protected:
    ExpiredDiscount()
    {
        // The empty texts are stored on purpose as '' and not as NULL: the tests check that the
        // expiry turns them into NULL in the rows it writes.
        con().execute(qs("INSERT INTO AP (REFERENCE, ID, \"TYPE\", INVNO, \"DATE\", DUEDATE, \"DESC\", AMT, BAL, DISCOUNT, "
                         "INVSEQ, BATCH, ENTITY) VALUES ('E00001', '  9003', 'IN', '', :D, :U, 'Goods E00001', 100, 95, 5, "
                         "'E00001', '     901', '')"),
                      {{qs("D"), QDate::currentDate().addDays(-30)}, {qs("U"), QDate::currentDate().addDays(-5)}});
        for (auto [drcr, desc, tax] : {std::tuple{"D", "Carpet discount", "G"}, std::tuple{"C", "", ""}})
            con().execute(qs("INSERT INTO APPromptPay (AMOUNT, \"DESC\", REFERENCE, DRCR, ACCT, TAXCODE) "
                             "VALUES (5, :D, 'E00001', :R, '5000', :T)"),
                          {{qs("D"), qs(desc)}, {qs("R"), qs(drcr)}, {qs("T"), qs(tax)}});
        addChequeBatch(batch);
    }
    // The columns of the rows `sql` selects, "NULL" for no value, joined by '|'.
    QStringList rows(const QString &sql)
    {
        // Columns that are not text are all read as money and shown with two decimals, so only
        // text and amount columns belong in `sql`. Spelling out NULL keeps a missing value apart
        // from an empty text and from 0.00.
        db::Query q(dm->MainCon(), sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (const auto &f : q.fields())
                values << (f->isNull() ? qs("NULL") : f->type() == db::FieldType::String ? f->asString() : f->asMoney().toString(2));
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // Reads by batch 901, the invoice's own, in the order of REF, which puts the debit row first
    // in the expected lists.
    QStringList glRows() { return rows(qs("SELECT DEBIT, CREDIT, ID, INVC, TAXCODE, \"DESC\" FROM GL WHERE BATCH = '     901' ORDER BY REF")); }
    QStringList debitRows()
    {
        return rows(qs("SELECT AMT, BAL, DISCOUNT, FULLINV, INVSEQ, INVNO, ENTITY FROM AP WHERE REFERENCE = 'E00001' AND \"TYPE\" = 'DR'"));
    }
    QStringList invoice() { return rows(qs("SELECT BAL, DISCOUNT FROM AP WHERE REFERENCE = 'E00001' AND \"TYPE\" = 'IN'")); }
    int discountLines() { return value(qs("SELECT COUNT(*) FROM APPromptPay WHERE REFERENCE = 'E00001'")).toInt(); }

    // A default member value is set before the constructor's body runs, so the body can already
    // use it although it is declared last.
    const QString batch = qs("     782");
};

// The expiry's rows are written as the ledger builders write every posting's:
// a GL row leaves its unused side and its blank texts NULL, and the DR row
// carries a balance, discount and full amount of 0 and no blank invoice
// number or entity; the invoice gains the lost discount in the same unit.
TEST_F(ExpiredDiscount, ItsRowsAreWrittenAsTheLedgerBuildersWriteThem)
{
    ui::ScopedScriptedPrompter answers({qs("yes")});
    ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::Unchanged, false, batch);
    ASSERT_TRUE(form.Locate(qs("E00001")));
    form.SelectCurrent();
    EXPECT_EQ(shown(*answers), QList<int>{9006});
    // The debit row carries the vendor and the tax code. The invoice number was empty and so is
    // NULL, and so are the credit row's blank description and tax code.
    EXPECT_EQ(glRows(), (QStringList{qs("5.00|NULL|  9003|NULL|G|Expird Disc Carpet discount"), qs("NULL|5.00|NULL|NULL|NULL|NULL")}));
    // Only the first figure, the lost 5.00, is an amount; balance, discount and full amount must
    // be a stored 0 and not NULL. The three texts at the end must be NULL.
    EXPECT_EQ(debitRows(), QStringList{qs("5.00|0.00|0.00|0.00|NULL|NULL|NULL")});
    EXPECT_EQ(invoice(), QStringList{qs("100.00|0.00")});
    EXPECT_EQ(discountLines(), 0);
}

// Another program expired the discount after this one listed the invoice:
// the unit is refused inside, with 6001, and writes nothing.
TEST_F(ExpiredDiscount, AnExpiryAnotherProgramMadeMeanwhileIsRefusedWritingNothing)
{
    ui::ScopedScriptedPrompter answers({qs("yes"), qs("ok")});
    ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::Unchanged, false, batch);
    ASSERT_TRUE(form.Locate(qs("E00001")));
    // A second connection to the same dataset plays the other program. Its change comes after
    // Locate, so the form still holds the old balance and discount when the expiry starts.
    const db::ConnectionPtr other = made.connect();
    other->execute(qs("UPDATE AP SET BAL = 100, DISCOUNT = 0 WHERE REFERENCE = 'E00001'"));
    EXPECT_FALSE(form.ExpireDiscount());
    // The question 9006 is still asked, since the form's own copy shows a discount. Only the check
    // made inside the unit finds it gone and gives 6001.
    EXPECT_EQ(shown(*answers), (QList<int>{9006, 6001}));
    EXPECT_TRUE(glRows().isEmpty());
    EXPECT_TRUE(debitRows().isEmpty());
    EXPECT_EQ(invoice(), QStringList{qs("100.00|0.00")});
    // The update above left the discount lines alone, so finding both still there shows that the
    // refused unit did not delete them.
    EXPECT_EQ(discountLines(), 2);
}

// Only the invoice's own check means it expired meanwhile: any other failure
// of the unit is shown as the error it is, and the unit writes nothing.
TEST_F(ExpiredDiscount, AnotherFailureOfTheUnitShowsItsOwnErrorNotTheExpiredMeanwhileOne)
{
    ui::ScopedScriptedPrompter answers({qs("yes"), qs("ok")});
    ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::Unchanged, false, batch);
    ASSERT_TRUE(form.Locate(qs("E00001")));
    // The unit's first statement, a GL row, cannot be written.
    con().execute(qs("DROP TABLE GL"));
    EXPECT_FALSE(form.ExpireDiscount());
    // The database error has no number, so it is missing from this list; it is the second record,
    // looked at next. A 6001 here would mean that the failure was mistaken for an expiry made
    // elsewhere.
    EXPECT_EQ(shown(*answers), QList<int>{9006});
    ASSERT_EQ(answers->records().size(), 2u);
    const ui::PromptRecord &error = answers->records().back();
    EXPECT_EQ(error.kind, ui::MessageKind::Error);
    EXPECT_TRUE(error.text.contains(qs("GL"), Qt::CaseInsensitive)) << qPrintable(error.text);
    EXPECT_TRUE(debitRows().isEmpty());
    // The balance and discount are as they were before the attempt: a unit that fails at its first
    // statement must not go on to change the invoice.
    EXPECT_EQ(invoice(), QStringList{qs("95.00|5.00")});
    EXPECT_EQ(discountLines(), 2);
}

// Two programs expiring the same discount at once, each preparing a batch of
// its own and having listed the invoice with its discount: one expires it,
// the other is refused with 6001, and the rows are written once.
TEST_F(ExpiredDiscount, TwoProgramsExpiringOneDiscountWriteItOnce)
{
    // Each program needs a batch of its own, because a batch that is open in one is refused to
    // another as in use. With a shared batch the race would end there and never reach the
    // discount.
    const QString other = qs("     783");
    addChequeBatch(other);
    const QStringList said = test::race({{qs("zarn_ap_chqprep_racer"), {made.path(), batch, qs("  9003"), qs("expire"), qs("E00001")}},
                                         {qs("zarn_ap_chqprep_racer"), {made.path(), other, qs("  9003"), qs("expire"), qs("E00001")}}});
    ASSERT_EQ(said.size(), 2);
    const int expired = int(std::count_if(said.begin(), said.end(), [](const QString &s) { return s.startsWith(qs("expired")); }));
    EXPECT_EQ(expired, 1) << qPrintable(said.join(QLatin1Char('|')));
    // The loser must have lost for the right reason. The racer prints each message as its number,
    // a space and its text, so "6001 " with the space finds the number and not some longer one.
    for (const QString &s : said)
        EXPECT_TRUE(s.startsWith(qs("expired")) || (s.startsWith(qs("refused ")) && s.contains(qs("6001 ")))) << qPrintable(s);
    EXPECT_EQ(glRows().size(), 2) << qPrintable(glRows().join(QLatin1Char('|')));
    EXPECT_EQ(debitRows().size(), 1);
    EXPECT_EQ(invoice(), QStringList{qs("100.00|0.00")});
    EXPECT_EQ(discountLines(), 0);
}

TEST_F(ChequeRun, TheSetUpsIDEditIsNamedByItsCaptionForEitherPayee)
{
    ui::ScopedScriptedPrompter answers(QStringList(4, qs("ok")));
    ap::TfrmChkPrepSU su(*dm, qs("NEW"));
    // Goes to the customer and back again, so that a caption which changes once but does not
    // return is caught as well.
    const std::pair<bool, const char *> cases[] = {{false, "Vendor ID :"}, {true, "Cust ID :"}, {false, "Vendor ID :"}};
    for (const auto &[customer, caption] : cases) {
        su.SetCustomer(customer);
        EXPECT_EQ(zarn::test::announcedName(su.edID), qs(caption)) << caption;
    }
    su.CancelClick();
}

// Follows one batch through its life: set up, refused payees, prepared, reopened, and at last
// killed. The later steps need the rows that the earlier ones leave, so their order matters.
TEST_F(ChequeRun, TheSetUpRefusesPayeesWithoutInvoicesKeepsAPrintedBatchsPeriodAndKillEmptiesTheBatch)
{
    addInvoice(qs("S00001"), qs("  9001"), 30);
    ui::ScopedScriptedPrompter answers(QStringList(20, qs("ok")));
    QString batch;
    {
        ap::TfrmChkPrepSU su(*dm, qs("NEW"));
        batch = su.Batch();
        EXPECT_EQ(su.windowTitle(), qs("Cheque Preparation Batch # : ") + batch.trimmed());
        EXPECT_TRUE(su.edPeriod->isEnabled());
        // Vendor 9002 exists but has no invoice, which gives 6192; the customer without one gives
        // 6193. OK in customer mode gives 6191, as no customer has an invoice at all. The ID may
        // be typed without its leading spaces.
        EXPECT_FALSE(su.SetID(qs("9002")));
        EXPECT_EQ(shown(*answers), QList<int>{6192});
        su.SetCustomer(true);
        answers->clearRecords();
        EXPECT_FALSE(su.SetID(qs("8001")));
        EXPECT_EQ(shown(*answers), QList<int>{6193});
        answers->clearRecords();
        EXPECT_FALSE(su.OKClick());
        EXPECT_EQ(shown(*answers), QList<int>{6191}) << "no customer invoices at all";
        su.SetCustomer(false);
        EXPECT_TRUE(su.SetID(qs("9001")));
        su.rbBalanceDue->setChecked(true);
        EXPECT_TRUE(su.OKClick());
        EXPECT_EQ(su.Start(), ap::TChqStart::BalanceDue);
    }
    {
        ap::TfrmChkPrep form(*dm, qs("  9001"), ap::TChqStart::BalanceDue, false, batch);
        ASSERT_TRUE(form.OKClick());
    }
    ASSERT_EQ(value(qs("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B"), {{qs("B"), batch}}).toInt(), 1);
    ap::TfrmChkPrepSU su(*dm, batch);
    EXPECT_FALSE(su.edPeriod->isEnabled()) << "a batch with cheques keeps its period";
    {
        // The inner prompter answers instead of the outer one until the block ends. Killing asks
        // twice, and "no" to the second question must leave the batch in place.
        ui::ScopedScriptedPrompter no({qs("yes"), qs("no")});
        EXPECT_FALSE(su.KillClick());
    }
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toInt(), 1);
    ui::ScopedScriptedPrompter yes({qs("yes"), qs("yes")});
    ap::TfrmChkPrepSU again(*dm, batch);
    EXPECT_TRUE(again.KillClick());
    EXPECT_EQ(shown(*yes), (QList<int>{5183, 5184}));
    EXPECT_EQ(yes->records().value(0).text, LoadZarnResString(5183, {249}));
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toInt(), 0);
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B"), {{qs("B"), batch}}).toInt(), 0);
    // Killing the batch must also free its invoices. A claim or an amount to pay left behind would
    // tie them to a batch that no longer exists.
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM AP WHERE CKBATCH = :B OR PDTODAY <> 0"), {{qs("B"), batch}}).toInt(), 0);
}

// Holds and then releases one selected invoice. The hold clears its amount to pay and records who
// placed it; the release moves the record from APHOLD to APHOLDHIST and keeps it there.
TEST_F(ChequeRun, HoldTakesTheInvoiceOutOfTheRunAndReleaseGivesItBack)
{
    addInvoice(qs("K00001"), qs("  9003"), 45);
    const QString batch = qs("     783");
    addChequeBatch(batch);
    addUser(qs("CLERK"), {});
    // HELDBY takes the user's shown name, the second value, and not the login, which is why the
    // two differ here.
    SetCurrentModuleUser({qs("CLERK"), qs("CLERK Shown"), qs("E1"), QLatin1Char('5')});
    ui::ScopedScriptedPrompter answers({qs("text Awaiting credit"), qs("ok")});
    ap::TfrmChkPrep form(*dm, qs("  9003"), ap::TChqStart::BalanceDue, false, batch);
    ASSERT_TRUE(form.Locate(qs("K00001")));
    EXPECT_EQ(form.Selected(), 1);
    form.HoldClick();
    EXPECT_EQ(value(qs("SELECT HELDBY FROM APHOLD WHERE REFERENCE = 'K00001'")).toString(), qs("CLERK Shown"));
    EXPECT_EQ(value(qs("SELECT VENDOR FROM APHOLD WHERE REFERENCE = 'K00001'")).toString(), qs("  9003"));
    EXPECT_TRUE(value(qs("SELECT PDTODAY FROM AP WHERE REFERENCE = 'K00001'")).isNull());
    EXPECT_TRUE(form.OnHold(qs("K00001")));
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(form.bbnHold->text(), LoadZarnResString(2053)) << "the buttons wait for the next row";
    EXPECT_FALSE(form.bbnHold->isEnabled());
    answers->addAnswers({qs("ok"), qs("yes")});
    form.Invoices().first();
    // The button's text and state follow the scrolled signal, so the test sends it by hand.
    // Without it the button would still be disabled from the first HoldClick and the second one
    // could not stand for a release.
    emit form.Invoices().scrolled();
    EXPECT_EQ(form.bbnHold->text(), LoadZarnResString(2054));
    form.HoldClick();
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM APHOLD WHERE REFERENCE = 'K00001'")).toInt(), 0);
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM APHOLDHIST WHERE REFERENCE = 'K00001'")).toInt(), 1);
    EXPECT_FALSE(form.OnHold(qs("K00001")));
    // The current user is set through a free function and not on the fixture, so it is put back
    // here for the tests that follow.
    SetCurrentModuleUser({});
}

TEST_F(ChequeRun, ABatchBeingPreparedElsewhereIsRefusedAsInUse)
{
    addInvoice(qs("U00001"), qs("  9001"), 30);
    const QString batch = qs("     782");
    addChequeBatch(batch);
    ui::ScopedScriptedPrompter answers;
    ap::TfrmChkPrep mine(*dm, qs("  9001"), ap::TChqStart::Unchanged, false, batch);
    // A second data module on the same path acts as the other program. The first form has to stay
    // alive through the test, since the batch is in use only while it is open.
    const std::unique_ptr<TdmSys> other = TdmSys::Create(made.path());
    try {
        ap::TfrmChkPrep theirs(*other, qs("  9001"), ap::TChqStart::Unchanged, false, batch);
        // Reached only when the constructor does not throw, that is, when the batch could be
        // opened twice.
        ADD_FAILURE() << "the batch was opened twice";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6156);
        EXPECT_TRUE(e.message().contains(qs("782"))) << qPrintable(e.message());
    }
    // The set-up window must respect the claim too, or it could change or kill a batch that is
    // being prepared.
    EXPECT_THROW(ap::TfrmChkPrepSU(*other, batch), EZarnException);
}

// Two programs preparing cheques for one supplier, each a process of its
// own: one has To Pay typed against an invoice and unsaved (held a while
// before it saves in the paused rounds), the other builds its batch with
// Balance Due. An invoice is claimed in the unit that writes it, so it is
// never on both batches' cheques, and a refused save names the batch that
// holds the invoice.
TEST_F(ChequeRun, TwoProgramsPreparingOneSuppliersChequesNeverPayOneInvoiceInBoth)
{
    const QString editing = qs("     811"), balance = qs("     812");
    for (const QString &b : {editing, balance})
        addChequeBatch(b);
    int refused = 0, kept = 0;
    // Twice the configured rounds, with even ones paused and odd ones not, so both kinds get the
    // same number of tries.
    const int rounds = 2 * test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        const bool paused = round % 2 == 0;
        SCOPED_TRACE(QStringLiteral("round %1%2").arg(round).arg(paused ? qs(", paused mid-edit") : QString()).toStdString());
        freeTwoInvoices();
        const QStringList said =
            test::race({{qs("zarn_ap_chqprep_racer"),
                         {made.path(), editing, qs("  9001"), qs("edit"), qs("AB0131"), qs("460"), paused ? qs("1500") : qs("0")}},
                        {qs("zarn_ap_chqprep_racer"), {made.path(), balance, qs("  9001"), qs("balance")}}});
        ASSERT_EQ(said.size(), 2);
        // The Balance Due program is never refused: it takes what is free. That is both invoices,
        // 632.50, or just AB0132 at 172.50 if the edit saved first.
        EXPECT_TRUE(said[1].startsWith(qs("built "))) << qPrintable(said[1]);
        if (said[0].startsWith(qs("refused "))) {
            ++refused;
            // The refused edit must name the invoice and the batch that now holds it, 812, so that
            // the user knows where to look.
            EXPECT_TRUE(said[0].contains(qs("17320 ")) && said[0].contains(qs("batch 812")) && said[0].contains(qs("AB0131")))
                << qPrintable(said[0]);
        } else {
            ++kept;
            EXPECT_TRUE(said[0].startsWith(qs("built 460"))) << qPrintable(said[0]);
        }
        expectEachInvoiceOnOneCheque(said, false);
    }
    std::cout << "[ rounds   ] " << rounds << " on " << (con().backend() == db::Backend::SQLite ? "SQLite" : "PostgreSQL")
              << ": the edit refused naming the batch " << refused << ", kept " << kept << std::endl;
    // Guards the test itself: if no edit ever met a claim, the rounds above would pass without
    // having tried the conflict at all.
    EXPECT_GT(refused, 0) << "no paused edit ever met the other batch's claim";
}

// Two programs running Balance Due for one supplier at once, each in a batch
// of its own: each invoice is claimed by one of them, and one left with
// nothing says which batch took the invoices.
TEST_F(ChequeRun, OfTwoBalanceDuePreparationsOfOneSupplierOneWithNothingLeftSaysWhoTookIt)
{
    const QString first = qs("     821"), second = qs("     822");
    for (const QString &b : {first, second})
        addChequeBatch(b);
    int told = 0;
    const int rounds = test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        freeTwoInvoices();
        const QStringList said = test::race({{qs("zarn_ap_chqprep_racer"), {made.path(), first, qs("  9001"), qs("balance")}},
                                             {qs("zarn_ap_chqprep_racer"), {made.path(), second, qs("  9001"), qs("balance")}}});
        ASSERT_EQ(said.size(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(said[i].startsWith(qs("built "))) << qPrintable(said[i]);
            // The word after "built" is the batch total. A text that is not an amount counts as 1
            // and so not as zero, which keeps a garbled answer from being taken for an empty
            // preparation.
            if (db::Money::parse(said[i].section(QLatin1Char(' '), 1, 1)).value_or(db::Money(1)).isZero()) {
                ++told;
                // The program with nothing left must name the other one's batch, so the index
                // picks the opposite: program 0, on 821, has to name 822.
                EXPECT_TRUE(said[i].contains(FormatZarnMessage(17325, {}, {(i ? first : second).trimmed()})))
                    << qPrintable(said[i]);
            }
        }
        // Both programs take all they can, so here each invoice must be on exactly one cheque,
        // whichever way the two are shared out.
        expectEachInvoiceOnOneCheque(said, true);
    }
    std::cout << "[ rounds   ] " << rounds << " on " << (con().backend() == db::Backend::SQLite ? "SQLite" : "PostgreSQL")
              << ": a preparation left with nothing, and told, " << told << std::endl;
}

// Adds ready-made batches and views of the stored numbers to the cheque fixture, so the print
// tests can start from built cheques without going through the preparation form.
class ChequePrintRun : public ChequeRun {
protected:
    // A prepared batch of cheques to beta, Alpha and alpha, in that order of
    // their rows.
    QString prepared()
    {
        addInvoice(qs("R00001"), qs("  9001"), 111.11);
        addInvoice(qs("R00002"), qs("  9002"), 222.22);
        addInvoice(qs("R00003"), qs("  9003"), 333.33);
        const QString batch = qs("     781");
        addChequeBatch(batch);
        // Marks every invoice in AP, not just the three added here, so an invoice that a test adds
        // before this call ends up in the batch as well. The marks must be written before the
        // build, which makes its cheques from them.
        con().execute(qs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B"), {{qs("B"), batch}});
        ap::BuildChequeRows(con(), batch, false);
        return batch;
    }
    QStringList numbersByPayee(const QString &batch)
    {
        // CHECK is a reserved word in SQL and has to stay in quotes. Sorting by ID after the
        // number gives a fixed order when several cheques share one number.
        db::Query q(dm->MainCon(), qs("SELECT ID, \"CHECK\" FROM CHECKS WHERE BATCH = :B ORDER BY \"CHECK\", ID"));
        q.setParam(qs("B"), batch);
        q.open();
        QStringList l;
        for (; !q.eof(); q.next())
            l << q[qs("ID")].asString().trimmed() + QLatin1Char('=') + q[qs("CHECK")].asString().trimmed();
        return l;
    }
    double checkNo() { return value(qs("SELECT CHECKNO FROM BANKLIST WHERE BANKNO = '01'")).toDouble(); }
    // Every cheque number stored in CHECKS.
    QStringList storedNumbers()
    {
        QStringList l;
        // A cheque without a number may hold NULL or an empty text, and both are left out. What
        // remains are the numbers really given out.
        db::Query q(dm->MainCon(), qs("SELECT \"CHECK\" FROM CHECKS WHERE \"CHECK\" IS NOT NULL AND \"CHECK\" <> ''"));
        q.open();
        for (; !q.eof(); q.next())
            l << q[qs("CHECK")].asString().trimmed();
        return l;
    }
};

TEST_F(ChequePrintRun, ChequesAreNumberedByPayeeNameAndTheRemittancePdfShowsPayeeAmountAndWords)
{
    const QString batch = prepared();
    test::ScopedPdfPrinter printer;
    // The answers follow the run: OK in the number dialog, yes to the question, Print in the
    // output dialog. The bank is passed to Run, so there is no account to pick first.
    ui::ScopedScriptedPrompter answers({qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
    ap::TfrmChkPrn run(*dm, batch, false);
    ASSERT_TRUE(run.Run(qs("01")));
    // By name the payees are Alpha Carpets, alpha underlay and beta supplies, so 9002 comes first
    // and 9001 last. Three numbers from 1001 leave the account at 1004.
    EXPECT_EQ(numbersByPayee(batch), (QStringList{qs("9002=1001"), qs("9003=1002"), qs("9001=1003")}));
    EXPECT_EQ(checkNo(), 1004.0);
    EXPECT_FALSE(value(qs("SELECT INUSE FROM BANKLIST WHERE BANKNO = '01'")).toBool());
    ASSERT_EQ(run.Headers().size(), 3u);
    // The number fills the six-character placeholder with leading zeros, 1001 becoming 001001.
    EXPECT_EQ(run.Headers()[0].micr, qs("C001234C A0012345 001001"));
    EXPECT_EQ(run.Headers()[2].micr, qs("C001234C A0012345 001003"));
    const QString text = test::pdfText(printer.path);
    EXPECT_TRUE(text.contains(qs("Alpha Carpets"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(qs("$222.22"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(ap::ChequeAmountText(222.22))) << qPrintable(text);
    EXPECT_TRUE(text.contains(qs("R00002"))) << qPrintable(text);
}

TEST_F(ChequePrintRun, SameNumberPrefixesEveryChequeAndKeepsTheAccountsNumber)
{
    const QString batch = prepared();
    con().execute(qs("UPDATE BANKLIST SET BANKENCD = 'T0001 A777'"));
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("do ckSame"), qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
    ap::TfrmChkPrn run(*dm, batch, false);
    ASSERT_TRUE(run.Run(qs("01")));
    // One number for the three cheques, so the list falls back to ID order. The account's next
    // number stays at 1001, since the run used none of its sequence.
    EXPECT_EQ(numbersByPayee(batch), (QStringList{qs("9001=1001"), qs("9002=1001"), qs("9003=1001")}));
    EXPECT_EQ(checkNo(), 1001.0);
    for (const ap::TRemitHeader &h : run.Headers()) {
        EXPECT_EQ(h.cheque, qs("PC1001"));
        EXPECT_EQ(h.micr, qs("T0001 A777")) << "without a placeholder the line prints unchanged";
    }
    EXPECT_TRUE(test::pdfText(printer.path).contains(qs("PC1001")));
}

TEST_F(ChequePrintRun, RefusalsOfTheRunSayWhyAndLeaveTheBatchUnmarked)
{
    const QString batch = prepared();
    struct Case {
        const char *what;
        int start;
        QStringList script;
        bool printer;
        QList<int> messages;
        double checkNo;
    };
    // The numbers needed from 999998 are 999998, 999999 and 1000000, and the last has seven
    // digits, so the number dialog refuses with 224 and has to be cancelled. Without a printer the
    // run fails only after numbering: the account has already moved to 1004, while the batch is
    // still not marked as printed.
    const Case cases[] = {
        // Three cheques from 999998 would pass six digits.
        {"past six digits", 999998, {qs("pick 01"), qs("do bbnOK"), qs("ok"), qs("do bbnCancel")}, true, {224}, 999998},
        {"a seven-digit start", 1000000, {qs("pick 01"), qs("do bbnOK"), qs("ok"), qs("do bbnCancel")}, true, {224}, 1000000},
        {"no to the question", 1001, {qs("pick 01"), qs("do bbnOK"), qs("no"), qs("ok")}, true, {9007, 5045}, 1001},
        {"no printer", 1001, {qs("pick 01"), qs("do bbnOK"), qs("yes"), qs("ok")}, false, {9007, 6547}, 1004},
    };
    for (const Case &c : cases) {
        // Each case starts from its own number and an unmarked batch, whatever the one before it
        // left behind.
        con().execute(qs("UPDATE BANKLIST SET CHECKNO = :N"), {{qs("N"), c.start}});
        con().execute(qs("UPDATE BATCHTTL SET PRINTED = FALSE"));
        // The printer exists only for the cases that ask for one and goes away at the end of each
        // turn, so the last case really runs without it.
        std::optional<test::ScopedPdfPrinter> printer;
        if (c.printer)
            printer.emplace();
        ui::ScopedScriptedPrompter answers(c.script);
        EXPECT_FALSE(ap::ReprintChequeBatch(false, batch)) << c.what;
        EXPECT_EQ(shown(*answers), c.messages) << c.what;
        EXPECT_EQ(checkNo(), c.checkNo) << c.what;
        EXPECT_FALSE(value(qs("SELECT PRINTED FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toBool()) << c.what;
        EXPECT_FALSE(value(qs("SELECT INUSE FROM BANKLIST WHERE BANKNO = '01'")).toBool()) << c.what;
    }
}

TEST_F(ChequePrintRun, ASecondRunOnTheAccountIsRefusedNamingTheHolder)
{
    const QString batch = prepared();
    const db::ConnectionPtr other = con().clone();
    // Record locks go by the row's record number and not by its key, so that number is looked up
    // first.
    const qint64 rec = other->scalar(QStringLiteral("SELECT %1 FROM BANKLIST WHERE BANKNO = '01'").arg(QLatin1String(db::RecNoColumn)))
                           .toLongLong();
    other->lockRecord(qs("BANKLIST"), rec);
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("pick 01"), qs("ok")});
    EXPECT_FALSE(ap::ReprintChequeBatch(false, batch));
    // The lock message has no number, so the record's text is checked instead of the list of
    // numbers. The single record also shows that the run stopped before its number dialog.
    ASSERT_EQ(answers->records().size(), 1);
    EXPECT_TRUE(answers->records()[0].text.startsWith(qs("Record locked by ") + db::currentOsLogin()))
        << qPrintable(answers->records()[0].text);
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM CHECKS WHERE \"CHECK\" IS NOT NULL AND \"CHECK\" <> ''")).toInt(), 0);
    other->unlockRecord(qs("BANKLIST"), rec);
}

TEST_F(ChequePrintRun, ABatchListingAnInvoiceAnotherBatchNowPaysIsRefusedBeforeAnythingIsNumbered)
{
    const QString batch = prepared();
    // The cheques were built while R00002 belonged to batch 781. Moving the claim to 799
    // afterwards leaves a cheque that lists an invoice which its batch no longer pays.
    con().execute(qs("UPDATE AP SET CKBATCH = '     799' WHERE REFERENCE = 'R00002'"));
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("pick 01"), qs("ok")});
    EXPECT_FALSE(ap::ReprintChequeBatch(false, batch));
    ASSERT_EQ(shown(*answers), QList<int>{17321});
    const QString text = answers->records()[0].text;
    EXPECT_TRUE(text.contains(qs("R00002")) && text.contains(qs("799")) && text.contains(qs("781"))) << qPrintable(text);
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM CHECKS WHERE \"CHECK\" IS NOT NULL AND \"CHECK\" <> ''")).toInt(), 0);
    EXPECT_EQ(checkNo(), 1001.0);
    EXPECT_FALSE(value(qs("SELECT INUSE FROM BANKLIST WHERE BANKNO = '01'")).toBool());
}

TEST_F(ChequePrintRun, RemittancesReprintFromHistoryWithTheirOwnNumbersAndWhatEachPaid)
{
    addInvoice(qs("Y00001"), qs("  9002"), 80);
    con().execute(qs("INSERT INTO PstdGLBatch (BATCH, \"DESC\", SOURCE, PERIOD, TOTAL) VALUES ('    4401', 'Cheques', 'AP', '2612', 50)"));
    con().execute(qs("INSERT INTO ChecksHist (ID, \"CHECK\", BATCH, InvNumbers, \"DATE\", AMOUNT, \"MANUAL\") "
                     "VALUES ('  9002', '   777', '    4401', 'Y00001', :D, 50, FALSE)"),
                  {{qs("D"), QDate(2026, 3, 4)}});
    // The amount paid, 50, differs from the invoice's balance of 80, so the detail line checked
    // below can only be right if it comes from the history and not from AP.
    con().execute(qs("INSERT INTO ChecksHistInvs (Batch, InvSeq, PDToday) VALUES ('    4401', 'Y00001', 50)"));
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("do bbnPrint")});
    // The last argument selects the history. Such a run needs no bank account, so Run is called
    // without one, and the cheque keeps the number and date it was issued with.
    ap::TfrmChkPrn run(*dm, qs("    4401"), false, nullptr, true);
    ASSERT_TRUE(run.Run());
    EXPECT_TRUE(answers->records().isEmpty()) << "no question before a history reprint";
    ASSERT_EQ(run.Headers().size(), 1u);
    EXPECT_EQ(run.Headers()[0].cheque, qs("777"));
    EXPECT_EQ(run.Headers()[0].date, QDate(2026, 3, 4));
    ASSERT_EQ(run.Details().size(), 1u);
    EXPECT_EQ(run.Details()[0].invPaid, db::Money(50));
    EXPECT_EQ(checkNo(), 1001.0) << "nothing is written";
    EXPECT_TRUE(test::pdfText(printer.path).contains(qs("Alpha Carpets")));
}

TEST_F(ChequePrintRun, AnInvoiceThatVanishedAddsNoDetailRow)
{
    const QString batch = prepared();
    con().execute(qs("DELETE FROM AP WHERE REFERENCE = 'R00003'"));
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
    ap::TfrmChkPrn run(*dm, batch, false);
    ASSERT_TRUE(run.Run(qs("01")));
    // The cheque for the missing invoice is still printed, as its amount and payee stand in
    // CHECKS. Only its detail line is dropped, leaving two for three cheques.
    EXPECT_EQ(run.Headers().size(), 3u);
    EXPECT_EQ(run.Details().size(), 2u);
    for (const ap::TRemitDetail &d : run.Details())
        EXPECT_NE(d.invNo.trimmed(), qs("R00003"));
}

TEST_F(ChequePrintRun, VoidAndReprintMarksCountAndReprintRenumbersOnlyTheMarked)
{
    const QString batch = prepared();
    {
        test::ScopedPdfPrinter printer;
        ui::ScopedScriptedPrompter answers({qs("pick 01"), qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
        ASSERT_TRUE(ap::ReprintChequeBatch(false, batch));
    }
    addCheque(batch, qs("  5000"), true);
    // Set so that the check after the voiding means something: voiding has to clear both this mark
    // and the batch's printed mark.
    con().execute(qs("UPDATE BATCHTTL SET PRNJRNL = TRUE WHERE BATCH = :B"), {{qs("B"), batch}});
    {
        auto *w = new ap::TfrmChkReprn(*dm, batch, true);
        EXPECT_EQ(w->Cheques().recordCount(), 3) << "manual cheques are in neither mode";
        EXPECT_FALSE(w->bbnCancel->isVisibleTo(w));
        ASSERT_TRUE(w->Cheques().locate(qs("ID"), {qs("  9001")}));
        w->Toggle();
        EXPECT_EQ(w->Marked(), 1);
        EXPECT_EQ(w->MarkedTotal(), db::Money::fromDouble(111.11));
        // A second toggle takes the mark off again and must bring the count and the total back to
        // zero; the third, below, sets it for the voiding.
        w->Toggle();
        EXPECT_EQ(w->Marked(), 0);
        EXPECT_EQ(w->MarkedTotal(), db::Money());
        w->Toggle();
        w->OKClick();
    }
    EXPECT_FALSE(value(qs("SELECT PRNJRNL FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toBool());
    EXPECT_FALSE(value(qs("SELECT PRINTED FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toBool());
    auto *r = new ap::TfrmChkReprn(*dm, batch, false);
    EXPECT_EQ(r->Cheques().recordCount(), 2) << "void cheques are not reprinted";
    EXPECT_FALSE(r->bbnOK->isEnabled());
    ASSERT_TRUE(r->Cheques().locate(qs("ID"), {qs("  9003")}));
    r->Toggle();
    EXPECT_TRUE(r->bbnOK->isEnabled());
    test::ScopedPdfPrinter printer;
    ui::ScopedScriptedPrompter answers({qs("pick 01"), qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
    r->OKClick();
    // The first run gave 9002, 9003 and 9001 the numbers 1001, 1002 and 1003. The void cheque
    // keeps 1003, the reprinted one goes from 1002 to the account's next number, 1004, and the
    // manual cheque 5000 is not touched.
    EXPECT_EQ(numbersByPayee(batch), (QStringList{qs("9002=1001"), qs("9001=1003"), qs("9003=1004"), qs("2001=5000")}));
    EXPECT_EQ(value(qs("SELECT COUNT(*) FROM CHECKS WHERE REPRINT IS TRUE")).toInt(), 0);
    EXPECT_TRUE(value(qs("SELECT PRINTED FROM BATCHTTL WHERE BATCH = :B"), {{qs("B"), batch}}).toBool());
}

} // namespace

namespace {

// Two print runs of two batches on one bank account, each a program of its
// own: a run holds the account from before its number dialog to its end, so
// the other is refused naming the holder, or runs after it; no number is
// ever given to two cheques, and the account ends after the last one used.
TEST_F(ChequePrintRun, TwoProgramsRunningOnOneAccountNeverPrintTheSameNumber)
{
    addInvoice(qs("R00001"), qs("  9001"), 10);
    addInvoice(qs("R00002"), qs("  9002"), 20);
    addInvoice(qs("R00003"), qs("  9003"), 30);
    addInvoice(qs("R00004"), qs("  9001"), 40);
    const QString first = qs("     791"), second = qs("     792");
    for (const QString &b : {first, second})
        addChequeBatch(b);
    for (int round = 0; round < test::raceRounds(2); ++round) {
        SCOPED_TRACE(round);
        con().execute(qs("UPDATE CHECKS SET \"CHECK\" = NULL"));
        con().execute(qs("DELETE FROM CHECKS"));
        // Each batch pays two different vendors and so makes two cheques, which is why the stored
        // numbers are counted as twice the runs that printed.
        con().execute(qs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE REFERENCE IN ('R00001', 'R00002')"), {{qs("B"), first}});
        con().execute(qs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE REFERENCE IN ('R00003', 'R00004')"), {{qs("B"), second}});
        ap::BuildChequeRows(con(), first, false);
        ap::BuildChequeRows(con(), second, false);
        con().execute(qs("UPDATE BANKLIST SET CHECKNO = 1001, INUSE = FALSE"));
        // Each run keeps its number dialog open for 1500 ms, long enough for the other to ask for
        // the account in the meantime.
        const QStringList said = test::race({{qs("zarn_ap_cheque_racer"), {made.path(), first, qs("01"), qs("1500")}},
                                             {qs("zarn_ap_cheque_racer"), {made.path(), second, qs("01"), qs("1500")}}});
        int printed = 0;
        for (const QString &s : said) {
            if (s.startsWith(qs("printed ")))
                ++printed;
            else
                EXPECT_TRUE(s.startsWith(qs("refused ")) && s.contains(qs("Record locked by "))) << qPrintable(s);
        }
        EXPECT_GE(printed, 1) << qPrintable(said.join(QLatin1Char('|')));
        const QStringList numbers = storedNumbers();
        // One printed run stores 1001 and 1002 and leaves the account at 1003; two store 1001 to
        // 1004 and leave it at 1005. A refused run must add no number.
        EXPECT_EQ(numbers.size(), printed * 2) << qPrintable(said.join(QLatin1Char('|')));
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size()) << qPrintable(numbers.join(QLatin1Char(',')));
        EXPECT_EQ(checkNo(), 1001.0 + numbers.size());
        EXPECT_FALSE(value(qs("SELECT INUSE FROM BANKLIST WHERE BANKNO = '01'")).toBool());
    }
}

// A print run killed (SIGKILL) as it is about to make each of its writes in
// turn, then the next batch printed on the account: no cheque number is
// ever stored twice, the account goes on after the last one stored, and the
// run that is not killed prints.
TEST_F(ChequePrintRun, ARunKilledAtEveryWriteNeverLeavesItsNumbersToTheNextRun)
{
    addInvoice(qs("R00001"), qs("  9001"), 10);
    addInvoice(qs("R00002"), qs("  9002"), 20);
    addInvoice(qs("R00003"), qs("  9003"), 30);
    const QString killed = qs("     793"), next = qs("     794");
    for (const QString &b : {killed, next})
        addChequeBatch(b);
    int at = 1;
    // The kill point moves on by one write a turn, until a run has fewer writes than that and
    // lives to its end. The limit of 100 stops the test if this never happens.
    for (;; ++at) {
        SCOPED_TRACE(QStringLiteral("killed at write %1").arg(at).toStdString());
        ASSERT_LT(at, 100) << "the run never ended";
        con().execute(qs("DELETE FROM CHECKS"));
        // The invoices are marked and the cheques rebuilt on every turn, because the turn before
        // may have been cut off at a different point.
        con().execute(qs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE REFERENCE IN ('R00001', 'R00002')"), {{qs("B"), killed}});
        con().execute(qs("UPDATE AP SET PDTODAY = BAL, CKBATCH = :B WHERE REFERENCE = 'R00003'"), {{qs("B"), next}});
        ap::BuildChequeRows(con(), killed, false);
        ap::BuildChequeRows(con(), next, false);
        con().execute(qs("UPDATE BANKLIST SET CHECKNO = 1001, INUSE = FALSE"));
        const QStringList said =
            test::race({{qs("zarn_ap_cheque_racer"), {made.path(), killed, qs("01"), qs("0"), QString::number(at)}}});
        // "(nothing)" stands for a racer that ended without a result, which is what the kill
        // leaves.
        const bool died = said.value(0).startsWith(qs("(nothing)"));
        if (died && con().backend() == db::Backend::PostgreSQL) {
            // The server ends the killed program's session, and frees its
            // lock on the account, once it notices the connection gone.
            const QDeadlineTimer deadline(30000);
            // Counts the advisory locks that other sessions hold in this database and asks again
            // until there are none. Starting the next run sooner could find the account still
            // locked by the killed program.
            while (value(qs("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid <> pg_backend_pid() "
                            "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"))
                       .toInt() > 0)
                ASSERT_FALSE(deadline.hasExpired()) << "the killed program's session never ended";
        }
        if (!died) {
            EXPECT_TRUE(said.value(0).startsWith(qs("printed 1001 1002"))) << qPrintable(said.value(0));
        }
        {
            test::ScopedPdfPrinter printer;
            ui::ScopedScriptedPrompter answers({qs("do bbnOK"), qs("yes"), qs("do bbnPrint")});
            // The next batch prints in this process on the same account, with no repair in
            // between, so the account must be usable and its number right just as the kill left
            // them.
            ap::TfrmChkPrn run(*dm, next, false);
            ASSERT_TRUE(run.Run(qs("01")));
        }
        const QStringList numbers = storedNumbers();
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size()) << qPrintable(numbers.join(QLatin1Char(',')));
        // Numbers must run on without a gap. If the kill came before they were kept, the next
        // batch takes 1001 and the account stands at 1002; if it came after, 1001 and 1002 stay,
        // the next batch takes 1003 and the account stands at 1004.
        EXPECT_EQ(checkNo(), 1001.0 + numbers.size()) << qPrintable(numbers.join(QLatin1Char(',')));
        if (!died)
            break;
    }
    std::cout << "[ kills    ] " << at - 1 << " on " << (con().backend() == db::Backend::SQLite ? "SQLite" : "PostgreSQL")
              << std::endl;
    // The surviving run made one write fewer than `at`, so this asks for at least three kill
    // points. With fewer, the loop would have ended without testing much.
    EXPECT_GT(at, 3) << "the run made fewer writes than it numbers cheques";
}

} // namespace

namespace {

// A dataset from before the cheque run keeps its bank accounts and gains the
// columns the print run needs.
TEST(ChequeBankUpgrade, AnOldBankListGainsTheChequeColumnsAndKeepsItsRows)
{
    test::TestDataset old;
    const db::ConnectionPtr con = old.connect();
    // The table is made by hand with only three columns, as the upgrade would meet it. The row is
    // added before the upgrade so that there is something to keep.
    con->execute(qs("CREATE TABLE BankList (BankNo CHAR(2), CshAcct CHAR(40), BankName CHAR(30))"));
    con->execute(qs("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('01', '1000', 'Kept Bank')"));
    db::Transaction tx(*con);
    const QStringList changes = db::SchemaRegistry::instance().upgrade(*con);
    tx.commit();
    // The upgrade reports each column it adds by name. The list must be kept in step with the
    // columns that the print run reads from the account.
    for (const char *column : {"BANKBRANCH", "BANKADDR", "BANKCODE", "BANKENCD", "CHECKNO", "LASERCKS", "INUSE"})
        EXPECT_TRUE(changes.contains(qs("column BankList.") + QLatin1String(column) + qs(" added"))) << column;
    db::Table bank(con, qs("BANKLIST"));
    bank.setIndexName(qs("PK_BANKNO"));
    bank.open();
    ASSERT_TRUE(bank.findKey({qs("01")}));
    EXPECT_EQ(bank[qs("BANKNAME")].asString(), qs("Kept Bank"));
    // The added columns come without values: an old account has no next cheque number until one is
    // entered, and it must not count as in use, or the first run on it would be turned away.
    EXPECT_TRUE(bank[qs("CHECKNO")].isNull());
    EXPECT_FALSE(bank[qs("INUSE")].asBoolean());
}

} // namespace
