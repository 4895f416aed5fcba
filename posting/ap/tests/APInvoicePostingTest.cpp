// AP invoice batch posting: the rules of an invoice and its lines in their
// order, the discount's ledger row, the AP control credit, the purchase
// orders closed once each, and a second mark of one purchase-order line.

#include "APPostingFixture.h"

#include "zarn/common/Format.h"

namespace zarn::posting::aptest {
namespace {

using APInvoicePosting = APPostingFixture;

TEST_F(APInvoicePosting, RulesOfAnInvoiceTableOfCases)
{
    const auto fmt = [](double v) { return ZarnFormat(QStringLiteral("%m"), {v}); };
    const QString gst = acct("2210");
    struct Case {
        const char *name;
        double amt, discount;
        std::vector<Det> lines;
        bool hasPO;
        QString error; // empty: posts
    };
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
        EXPECT_EQ(count(QStringLiteral("AP"), QStringLiteral("REFERENCE = '%1'").arg(ref)),
                  posted ? (c.discount != 0 ? 2 : 1) : 0);
        if (!posted)
            continue;
        const auto [debits, credits] = glSums(batch);
        EXPECT_DOUBLE_EQ(debits, credits);
        EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT SUM(CREDIT) FROM GL WHERE BATCH = :b AND ACCT = :a"),
                                {{QStringLiteral("b"), batch}, {QStringLiteral("a"), acct("2000")}}),
                         c.amt - c.discount);
        if (c.discount != 0) {
            const db::Params r{{QStringLiteral("r"), ref}};
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT AMT FROM AP WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r),
                             c.discount);
            EXPECT_DOUBLE_EQ(money(QStringLiteral("SELECT BAL FROM AP WHERE REFERENCE = :r AND \"TYPE\" = 'CR'"), r), 0);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT INVSEQ) FROM AP WHERE REFERENCE = :r"), r).toInt(), 2);
        }
    }
}

TEST_F(APInvoicePosting, OneBookingOnTwoInvoicesIsRefused)
{
    const QString batch = QStringLiteral("   72100");
    const QString wage = value(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = TRUE")).toString();
    exec(QStringLiteral("UPDATE VEND SET WageContractor = TRUE, HourlyRate = 30 WHERE ID = :v"), {{QStringLiteral("v"), wage}});
    exec(QStringLiteral("UPDATE Sys SET WageLayerFromSD = TRUE"));
    exec(QStringLiteral("INSERT INTO Booking (ID, VENDID, PaidFor) VALUES ('   BK1', :v, FALSE)"), {{QStringLiteral("v"), wage}});
    header(batch, "AP", 100);
    for (int i = 1; i <= 2; ++i) {
        const QString ref = QStringLiteral("BK%1").arg(i);
        invoice(batch, {ref, ref, 50, 0, true, wage}, i);
        detail(batch, ref, {Expense, 50, "E", {}, 0, QStringLiteral("   BK1")}, 1);
    }
    EXPECT_FALSE(postAPInvoices(batch));
    EXPECT_EQ(errorText(), QStringLiteral("Booking is assigned more than once in this Batch."));
}

} // namespace
} // namespace zarn::posting::aptest
