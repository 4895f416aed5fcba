// AP invoice batch posting: the rules of an invoice and its lines in their
// order, the discount's ledger row, the AP control credit, the purchase
// orders closed once each, and a second mark of one purchase-order line.

#include "APPostingFixture.h"

#include "zarn/common/Format.h"
#include "zarn/posting/ADSDataAccess.h"
#include "zarn/test/WatchedStatements.h"

#include <QRegularExpression>
#include <map>

namespace zarn::posting::aptest {

using sqlstatements::TSQLLine;
using sqlstatements::TSQLLines;
namespace {

using APInvoicePosting = APPostingFixture;

// Each case is a batch with one invoice. It either posts whole, leaving the payables rows and a
// balanced ledger, or is refused with exactly the expected message and stays in the batch.
TEST_F(APInvoicePosting, RulesOfAnInvoiceTableOfCases)
{
    // Amounts in the expected message go through the program's own formatting, so the test does
    // not depend on how money is written.
    const auto fmt = [](double v) { return ZarnFormat(QStringLiteral("%m"), {v}); };
    const QString gst = acct("2210");
    struct Case {
        const char *name;
        double amt, discount;
        std::vector<Det> lines;
        bool hasPO;
        QString error; // empty: posts
    };
    // Tax of 15% contained in 115.00 is 15.00. A line of 15.10 still passes and one of 15.11 does
    // not, so the allowed difference is 0.10. In the first case the lines come to 100, the 110
    // less the discount of 10; in the last they come to 90 against 100.
    const std::vector<Case> cases = {
        {"discount 10.00", 110, 10, {{Expense, 100}}, false, {}},
        {"GST 15.10 on 115.00 at 15%", 115, 0, {{Expense, 99.90, "F"}, {gst, 15.10, "F"}}, false, {}},
        {"GST 15.11 on 115.00 at 15%", 115, 0, {{Expense, 99.89, "F"}, {gst, 15.11, "F"}}, false,
         message(6218, {}, {fmt(15.00), fmt(15.11)})},
        {"marked as linked without a link", 100, 0, {{Expense, 100}}, true,
         QStringLiteral("Invoice is marked as having a Purchase Order / Job Number / Booking, but none set.")},
        {"amount other than balance and discount", 100, 0, {{Expense, 90}}, false, message(6217, {243, 244})},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString batch = QStringLiteral("%1").arg(72000 + ++n, 8);
        const QString ref = QStringLiteral("Q%1").arg(n, 5, 10, QLatin1Char('0'));
        header(batch, "AP", c.amt);
        invoice(batch, {ref, QStringLiteral("Q%1").arg(n), c.amt, c.discount, c.hasPO}, 1);
        int order = 0;
        for (const Det &d : c.lines)
            detail(batch, ref, d, ++order);
        const bool posted = c.error.isEmpty();
        EXPECT_EQ(postAPInvoices(batch), posted);
        EXPECT_EQ(errorText(), c.error);
        EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = '%1'").arg(batch)), posted ? 0 : 1);
        // A discount has a payables row of its own beside the invoice, hence two rows under the
        // reference instead of one.
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = '%1'").arg(ref)),
                  posted ? (c.discount != 0 ? 2 : 1) : 0);
        // The checks below read what posting wrote, so the refused cases end here.
        if (!posted)
            continue;
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        // The control account is credited net of the discount: 110 - 10 = 100 in the first case.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                                {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("2000")}}),
                         c.amt - c.discount);
        // The control credit is what the ledger is left owing: the sum of the rows' balances.
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                               {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("2000")}}),
                         money(QStringLiteral("SELECT SUM(BAL) FROM AP WHERE REFERENCE = :r"), {{QStringLiteral("r"), ref}}));
        if (c.discount != 0) {
            const db::Params r{{QStringLiteral("r"), ref}};
            // The discount row shows the 10 that was given but is already used up, so its balance
            // is 0 and it adds nothing to what is owed.
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AP WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r),
                             c.discount);
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r), 0);
            // Both rows share the reference, but each must have a sequence of its own.
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT INVSEQ) FROM AP WHERE REFERENCE = :r"), r).toInt(), 2);
        }
    }
}

// The two invoices have different references and share one booking, so the rule has to look across
// the whole batch and not at one invoice at a time.
TEST_F(APInvoicePosting, OneBookingOnTwoInvoicesIsRefused)
{
    const QString batch = QStringLiteral("   72100");
    // Takes a contractor from the existing data and turns it into a wage contractor, to whom the
    // booking is then tied.
    const QString wage = value(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = TRUE")).toString();
    exec(QStringLiteral("UPDATE VEND SET WageContractor = TRUE, HourlyRate = 30 WHERE ID = :v"), {{QStringLiteral("v"), wage}});
    exec(QStringLiteral("UPDATE Sys SET WageLayerFromSD = TRUE"));
    exec(QStringLiteral("INSERT INTO Booking (ID, VENDID, PaidFor) VALUES ('   BK1', :v, FALSE)"), {{QStringLiteral("v"), wage}});
    // The header's total is that of the two invoices of 50, so that the totals agree and the
    // booking is what gets refused.
    header(batch, "AP", 100);
    for (int i = 1; i <= 2; ++i) {
        const QString ref = QStringLiteral("BK%1").arg(i);
        invoice(batch, {ref, ref, 50, 0, true, wage}, i);
        detail(batch, ref, {Expense, 50, "E", {}, 0, QStringLiteral("   BK1")}, 1);
    }
    EXPECT_FALSE(postAPInvoices(batch));
    EXPECT_EQ(errorText(), QStringLiteral("Booking is assigned more than once in this Batch."));
}

// Three lines on three lines of one purchase order close it with one call;
// two lines on one purchase-order line pass the rules, but the second mark
// finds the line paid: "SQL Failed." and nothing is written.
TEST_F(APInvoicePosting, PurchaseOrderLinesTableOfCases)
{
    // Any existing item will do; the test does not look at which one it is.
    const QString item = value(QStringLiteral("SELECT MIN(ITEM) FROM ITEM")).toString();
    struct Case {
        const char *name;
        // Positions in the list of the three order lines made below: {0, 1, 2} uses each once, {0,
        // 0} the first one twice.
        QList<int> poLines; // the purchase-order line of each invoice line
        bool posts;
    };
    int n = 0;
    for (const Case &c : {Case{"three lines of one order", {0, 1, 2}, true}, Case{"one order line twice", {0, 0}, false}}) {
        SCOPED_TRACE(c.name);
        const QString po = QStringLiteral("%1").arg(90000 + ++n, 10);
        exec(QStringLiteral("INSERT INTO IP (NUMBER, ID, PORECEIPT, CLOSED) VALUES (:n, :v, TRUE, FALSE)"),
             {{QStringLiteral("n"), po}, {QStringLiteral("v"), V1}});
        QList<int> recIDs;
        // Three order lines are made in both cases. The highest RecID right after an insert is
        // taken as the new line's, which holds as long as the numbers rise and nothing else
        // inserts.
        for (int i = 0; i < 3; ++i) {
            exec(QStringLiteral("INSERT INTO IPDet (NUMBER, ITEM, PaidFor, CANCELLED) VALUES (:n, :i, FALSE, FALSE)"),
                 {{QStringLiteral("n"), po}, {QStringLiteral("i"), item}});
            recIDs << value(QStringLiteral("SELECT MAX(RecID) FROM IPDet")).toInt();
        }
        const QString batch = QStringLiteral("%1").arg(72200 + n, 8);
        const QString ref = QStringLiteral("PO%1").arg(n, 4, 10, QLatin1Char('0'));
        // Every invoice line is 10, so the amounts are 30 and 20 and agree with the lines in both
        // cases.
        const double amount = 10.0 * c.poLines.size();
        header(batch, "AP", amount);
        invoice(batch, {ref, ref, amount, 0, true}, 1);
        int order = 0;
        for (const int l : c.poLines)
            detail(batch, ref, {Expense, 10, "E", po, recIDs[l]}, ++order);

        form = std::make_unique<TfrmPostingCommon>();
        TdmAPInvPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        controller.Open();
        ASSERT_TRUE(controller.Loaded());
        // Both cases pass the rules, the doubled order line too; that one is only stopped when the
        // statements run.
        ASSERT_TRUE(controller.APBatch()->Verify()) << errorText().toStdString();
        // The unit as the controller builds it: the batch's claim first.
        TSQLLines lines;
        controller.APBatch()->AddClaimSQL(lines);
        controller.APBatch()->Post(lines);
        // The closing call is counted in the statements before they run. Three lines of one order,
        // or one line twice, must still give a single call.
        int closes = 0;
        for (int i = 0; i < lines.Count(); ++i)
            closes += lines.Line(i).Kind() == TSQLLine::Statement && lines.Line(i).Text().contains(QLatin1String("CheckAndClosePO"));
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(RunPostingSQL(lines, *con, *form), c.posts);
        const db::Params p{{QStringLiteral("n"), po}};
        // The order is closed only when the whole unit went through.
        EXPECT_EQ(value(QStringLiteral("SELECT CLOSED FROM IP WHERE NUMBER = :n"), p).toBool(), c.posts);
        // From here on each table is checked for all or nothing: the invoice is either in the
        // payables or still in its batch, never in both.
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = :r"), {{QStringLiteral("r"), ref}}), c.posts ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("REFERENCE = :r"), {{QStringLiteral("r"), ref}}), c.posts ? 0 : 1);
        // In the failing case the first mark of the order line had succeeded before the second was
        // refused, so a count of 0 shows that it was undone as well.
        EXPECT_EQ(count(QStringLiteral("IPDet"), QStringLiteral("NUMBER = :n AND PaidFor = TRUE"), p), c.posts ? 3 : 0);
        const db::Params b{{QStringLiteral("b"), batch}};
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :b"), b) > 0, c.posts);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :b"), b), c.posts ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("BATCHTTL"), QStringLiteral("BATCH = :b"), b), c.posts ? 0 : 1);
        if (!c.posts) {
            EXPECT_EQ(form->Log().constLast().Text, QStringLiteral("SQL Failed."));
        }
    }
}

} // namespace
} // namespace zarn::posting::aptest

namespace zarn::posting::aptest {
namespace {

using APInvoicePostingRows = APPostingFixture;

// What a run reads of the batch's lines and charges, of the invoices'
// vendors, tax rates, periods and accounts, and the payables references it
// takes, come to as many statements for fifty invoices of one vendor as for
// five; every invoice is posted, its discount too, each row under a
// reference of its own.
TEST_F(APInvoicePostingRows, LinesVendorsTaxRatesAndReferencesAreAskedOncePerRun)
{
    const QString gst = acct("2210");
    // The end of each table name is part of the pattern, so that a read of APBTCHDTOE is not also
    // counted under "lines". References are counted by the updates of SYS, the others by selects.
    const std::vector<test::WatchedKinds::Kind> watched = {
        {"lines", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?APBTCHDT[\"\\]]?(\\s|$)"},
        {"charges", "^\\s*SELECT\\b.*\\bFROM\\s+[\"\\[]?APBTCHDTOE[\"\\]]?(\\s|$)"},
        {"vendors", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?VEND[\"\\]]?(\\s|$)"},
        {"tax rates", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?GSTRATES[\"\\]]?(\\s|$)"},
        {"periods and accounts", "^\\s*SELECT\\b.*\\b(FROM|JOIN)\\s+[\"\\[]?(PERIODS|ACCT)[\"\\]]?(\\s|$)"},
        {"references", "^\\s*UPDATE\\s+[\"\\[]?SYS[\"\\]]?(\\s|$)"},
    };
    std::map<int, std::vector<int>> counted;
    // The marks V and W keep the invoices of the two batches apart, so each can be counted by its
    // references.
    for (const int invoices : {5, 50}) {
        const QString batch = QStringLiteral("%1").arg(73000 + invoices, 8);
        const QChar mark = invoices == 5 ? QLatin1Char('V') : QLatin1Char('W');
        // Every other invoice with a discount of 5.00; each with its tax.
        header(batch, "AP", 115.0 * invoices + 5.0 * ((invoices + 1) / 2));
        for (int i = 1; i <= invoices; ++i) {
            const QString ref = QStringLiteral("%1%2").arg(mark).arg(i, 4, 10, QLatin1Char('0'));
            // Odd invoices are 120 with 5 off and even ones 115 with none, so every one comes to
            // 115 and fits the same two lines, 100 and tax of 15.
            invoice(batch, {ref, ref, i % 2 ? 120.0 : 115.0, i % 2 ? 5.0 : 0.0}, i);
            detail(batch, ref, {Expense, 100, "F"}, 1);
            detail(batch, ref, {gst, 15, "F"}, 2);
        }
        form = std::make_unique<TfrmPostingCommon>();
        TdmAPInvPost controller(batch, QStringLiteral("ADMIN"), ds.path(), true, form.get(), con);
        bool done = false;
        {
            // Loading and posting are both watched, on the controller's data connection and on the
            // one passed to it; the block ends before the checks, whose own reads would otherwise
            // be counted.
            test::WatchedKinds seen(
                watched, {dynamic_cast<TdmADSDataAccess &>(controller.DataAccess()).Connection().get(), con.get()});
            controller.Open();
            done = controller.Loaded() && controller.Execute();
            counted[invoices] = seen.counts();
        }
        ASSERT_TRUE(done) << errorText().toStdString();
        const QString mine = QStringLiteral("REFERENCE LIKE '%1%'").arg(mark);
        // Rounded up because the odd invoices have the discount: 3 of 5, and 25 of 50.
        const int discounts = (invoices + 1) / 2;
        EXPECT_EQ(count(QStringLiteral("AP"), mine + QStringLiteral(" AND \"TYPE\" = 'IN' AND BAL = 115")), invoices);
        EXPECT_EQ(count(QStringLiteral("AP"), mine + QStringLiteral(" AND \"TYPE\" = 'CR' AND AMT = 5")), discounts);
        // Invoices and discounts together need 8 different sequences for five invoices and 75 for
        // fifty, so references taken in one go must still be handed out singly.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT INVSEQ) FROM AP WHERE ") + mine).toInt(), invoices + discounts);
        EXPECT_EQ(count(QStringLiteral("APBatch"), QStringLiteral("BATCH = :b"), {{QStringLiteral("b"), batch}}), 0);
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        // The discount does not add to the ledger's total: 575 for five invoices, not 590.
        EXPECT_DOUBLE_EQ(debits, 115.0 * invoices);
    }
    // Compared kind by kind, so that fewer reads of one table cannot hide more of another.
    test::ExpectSameCounts(watched, counted[5], counted[50]);
}

} // namespace
} // namespace zarn::posting::aptest
