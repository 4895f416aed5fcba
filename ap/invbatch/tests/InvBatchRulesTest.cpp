// The rules of a supplier invoice batch, driven through its datasets with no
// widget, on the demo shop: a new batch's header, terms and discounts, the
// generated lines and the tax line that follows a changed line, the account
// rules, the order of invoices, find, holds and saved batches.

#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/InvoiceHold.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Errors.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include "InvTestText.h"

#include <gtest/gtest.h>
#include <memory>

namespace zarn::ap {
namespace {

using invtest::m;
using invtest::raised;
using invtest::s;

// Gives the what() text of the std::exception the call throws, or an empty string when nothing is
// thrown. It is for refusals that tests compare by wording; numbered messages go through raised().
QString raisedText(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Keeps the order in which the prompts were shown, so comparing the whole list also proves that no
// other message came up before, between or after the expected ones.
QList<int> numbers(const ui::ScopedScriptedPrompter &p)
{
    QList<int> out;
    for (const ui::PromptRecord &r : p->records())
        out << r.number;
    return out;
}

// The demo's first three suppliers, its installer and its wage contractor.
const QString kTasman = s("  2001"), kSouthern = s("  2002"), kComfort = s("  2003"), kInstaller = s("  2006"),
              kWage = s("  2090");

// Each test gets its own shop dataset, data module and user. The rules object is created only by
// open(), so invoice(), lines() and inv() may not be called before it.
class APInvoiceBatch : public ::testing::Test {
protected:
    // The data module opens the dataset's path, so the dataset has to exist first. That holds
    // because made is declared before dm: members are built in declaration order, whatever the
    // initialiser list says.
    APInvoiceBatch() : dm(TdmSys::Create(made.path()))
    {
        // The rates the edge cases are worked at.
        setSys(s("FEDTAX = 12.5"));
        // The rate is set in Sys and in the rate table alike. At 12.5 % the tax in a tax-inclusive
        // amount is one ninth of it: 1125.00 holds 125.00 of tax and 1000.00 net, the figures most
        // line tests use.
        con().execute(s("UPDATE GSTRates SET RATE = 12.5 WHERE ID = 'S'"));
        period = con().scalar(s("SELECT APPERIOD FROM Sys")).toString();
        const QVariantList p = con().row(s("SELECT START, [END] FROM PERIODS WHERE PERIOD = :P"), {{s("P"), period}});
        start = p.value(0).toDate();
        end = p.value(1).toDate();
        // A plain supplier without terms or discount.
        con().execute(s("UPDATE VEND SET DEFAULTDAY = NULL, USEXDATE = FALSE, PROMPTDISC = 0 WHERE ID = :V"),
                      {{s("V"), kTasman}});
        // The login name and the display name differ on purpose, so the hold test can tell which
        // of the two is stored.
        con().execute(s("INSERT INTO NAMES (USERNAME, ACLEVEL, DISPLAYNM, ENTITY) VALUES ('CLERK', '5', 'Clerk Shown', '01')"));
        SetCurrentModuleUser({s("CLERK"), s("Clerk Shown"), s("01"), QLatin1Char('5')});
    }
    // The current user is set through a free function and not held by the fixture, so it is
    // cleared here to keep it from reaching the next test.
    ~APInvoiceBatch() override { SetCurrentModuleUser({}); }

    db::Connection &con() { return *dm->MainCon(); }
    QVariant value(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p); }
    // Writes straight to the Sys row and then refreshes the module's own Sys dataset, which would
    // otherwise still show the values read earlier. The assignment is pasted into the SQL as it
    // stands; values can go in as parameters.
    void setSys(const QString &assignment, const db::Params &p = {})
    {
        con().execute(s("UPDATE Sys SET ") + assignment, p);
        dm->Sys().refresh();
    }
    QString acct(const char *natural) const { return s("01-01-") + QLatin1String(natural); }

    // Starts the rules afresh on a batch, a new one by default. With gl false, invoices can be
    // stored one after another without lines; with gl true, an invoice must balance before the
    // next is added.
    TInvBatchRules &open(const QString &batch = s("NEW"), bool gl = true)
    {
        // The old object goes before the new one is built, so two of them never work on the batch
        // at once.
        rules.reset();
        rules = std::make_unique<TInvBatchRules>(*dm, gl);
        rules->SetUserName(s("CLERK"));
        rules->Open(batch);
        return *rules;
    }

    // A stored invoice of `vendor` for `amount`, dated at the period start.
    void invoice(const QString &vendor, const char *amount, const char *invNo = "INV-1", const char *discount = nullptr)
    {
        // The field order matters: the supplier comes before the amount because its own discount
        // percentage is applied to the amount, and an explicit discount comes last because it is
        // checked against the amount and would otherwise be replaced.
        rules->AddInvoice();
        db::Query &inv = rules->Invoices();
        inv[s("DATE")].setAsDate(start);
        inv[s("ID")].setText(vendor);
        inv[s("INVNO")].setText(QLatin1String(invNo));
        inv[s("DESC")].setText(s("Goods"));
        inv[s("AMT")].setText(QLatin1String(amount));
        // Without an explicit discount the supplier's own stands, such as 10.00 on 400.00 for
        // kSouthern at 2.5 %.
        if (discount)
            inv[s("DISCOUNT")].setText(QLatin1String(discount));
        rules->PostInvoice();
    }

    struct TLine {
        QString acct;
        db::Money amount;
        QString taxCode;
    };
    // Reads the current invoice's lines from the table with a query of its own, so a line still
    // open in the rules' dataset is not among them. Tests rely on this to count the generated
    // lines before and after PostLine().
    QList<TLine> lines()
    {
        QList<TLine> out;
        db::Query q(dm->MainCon(), s("SELECT ACCT, AMOUNT, TAXCODE FROM APBtchDT WHERE REFERENCE = :R ORDER BY ListOrder"));
        q.setParam(s("R"), rules->Invoices()[s("REFERENCE")].asString());
        q.open();
        for (; !q.eof(); q.next())
            out.append({q[s("ACCT")].asString(), q[s("AMOUNT")].asMoney(), q[s("TAXCODE")].asString().trimmed()});
        return out;
    }
    // Reads the current row of the rules' dataset, not the table, so it also shows values of an
    // invoice that is not posted yet.
    db::Money inv(const char *field) { return rules->Invoices()[QLatin1String(field)].asMoney(); }

    // Declaration order is also the reverse order of destruction: the rules go first, then the
    // data module they refer to, and the dataset last.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    std::unique_ptr<TInvBatchRules> rules;
    QString period;
    QDate start, end;
};

// ---- a new batch -------------------------------------------------------------------------

TEST_F(APInvoiceBatch, ANewBatchTakesTodayTheCurrentPeriodAndTheNextCode)
{
    // Read before open(), because the batch is expected to take the code that stood in Sys at that
    // moment.
    const int next = value(s("SELECT NEXTBATCH FROM Sys")).toInt();
    const QDate today = QDate::currentDate();
    open();
    db::Table &h = rules->Header();
    EXPECT_EQ(h[s("PERIOD")].asString(), period);
    EXPECT_EQ(h[s("DATE")].asDate(), DefaultBatchDate(start, end, today));
    EXPECT_EQ(h[s("BATCH")].asString().trimmed(), QString::number(next));
    EXPECT_EQ(h[s("BATCHTYPE")].asString(), s("AP"));
    EXPECT_FALSE(h[s("PRNJRNL")].asBoolean());
    EXPECT_EQ(h.state(), db::DataSetState::Edit) << "the header stays locked while the batch is worked on";
}

TEST(APBatchDate, ANewBatchDateLiesInItsPeriod)
{
    // Today is used when it lies in the period and is otherwise moved to the nearer end: 2 April
    // gives 31 March, and 20 February gives 1 March.
    const QDate s1(2026, 3, 1), e1(2026, 3, 31);
    const struct {
        QDate today, expected;
    } cases[] = {{QDate(2026, 3, 15), QDate(2026, 3, 15)},
                 {QDate(2026, 4, 2), e1},
                 {e1, e1},
                 {QDate(2026, 2, 20), s1}};
    for (const auto &c : cases)
        EXPECT_EQ(DefaultBatchDate(s1, e1, c.today), c.expected) << c.today.toString().toStdString();
}

TEST_F(APInvoiceBatch, ANewBatchAfterItsPeriodTakesThePeriodsLastDay)
{
    // Picks the latest period that has ended and is not closed; a CLOSED of NULL counts as open. A
    // closed one would be refused with 6232 and never reach the date rule.
    const QVariantList past = con().row(s("SELECT PERIOD, [END] FROM PERIODS WHERE [END] < :T AND (CLOSED IS NULL OR CLOSED <> 'Y') "
                                          "ORDER BY PERIOD DESC"),
                                        {{s("T"), QDate::currentDate()}});
    ASSERT_FALSE(past.isEmpty());
    setSys(s("APPERIOD = :P"), {{s("P"), past.value(0)}});
    open();
    EXPECT_EQ(rules->Header()[s("DATE")].asDate(), past.value(1).toDate());
}

TEST_F(APInvoiceBatch, ANewBatchInAClosedOrMissingPeriodIsRefusedWith6232)
{
    const QString closed = value(s("SELECT MIN(PERIOD) FROM PERIODS WHERE CLOSED = 'Y'")).toString();
    ASSERT_FALSE(closed.isEmpty());
    const int batches = value(s("SELECT COUNT(*) FROM BATCHTTL")).toInt();
    // A closed period and one without a row are refused alike, with the same number and argument.
    // The header count is compared after each, since a refusal must come before anything is stored
    // or must undo it.
    for (const QString &p : {closed, s("9913")}) {
        setSys(s("APPERIOD = :P"), {{s("P"), p}});
        QList<int> with;
        EXPECT_EQ(raised([&] { open(); }, &with), 6232) << p.toStdString();
        EXPECT_EQ(with, QList<int>{215});
        EXPECT_EQ(value(s("SELECT COUNT(*) FROM BATCHTTL")).toInt(), batches) << "no header is left behind";
    }
}

TEST_F(APInvoiceBatch, OKAsksOnAnEmptyOrDifferentTotalAndClosesOnAnEqualOne)
{
    open();
    invoice(kTasman, "1125.00");
    db::Table &h = rules->Header();
    {
        // The total is still empty here, which asks 5186; the answer no keeps the batch open. Each
        // prompter lives in its own block so that its script and records end with the case.
        ui::ScopedScriptedPrompter p({s("no")});
        EXPECT_FALSE(rules->ConfirmTotals());
        EXPECT_EQ(numbers(p), QList<int>{5186});
    }
    // 1000 against invoices of 1125.00 asks the other question, 5187, and yes lets the batch close
    // although the totals differ.
    h[s("TOTAL")].setText(s("1000"));
    {
        ui::ScopedScriptedPrompter p({s("yes")});
        EXPECT_TRUE(rules->ConfirmTotals());
        EXPECT_EQ(numbers(p), QList<int>{5187});
    }
    h[s("TOTAL")].setText(s("1125.00"));
    // The script is empty because equal totals must not ask anything.
    ui::ScopedScriptedPrompter none(QStringList{});
    EXPECT_TRUE(rules->ConfirmTotals());
    EXPECT_TRUE(none->records().isEmpty());
}

// ---- terms and discounts ------------------------------------------------------------------

TEST(APTerms, DueDatesFollowTheVendorsTerms)
{
    // With useXDate the day is a day of the following month, cut to that month's length and moved
    // back to Friday from a weekend: day 10 after 20 December 2026 is Sunday 10 January, so Friday
    // 8 January. Without it the day counts weekdays: ten from Friday 6 March give Friday 20 March.
    // With no day at all, the result is four weeks later.
    const struct {
        const char *what;
        QDate date;
        QVariant day;
        bool useXDate;
        QDate current, expected;
        QList<int> warned;
    } cases[] = {
        // 28 February 2026 is a Saturday: the Friday before.
        {"day 31 of February", QDate(2026, 1, 15), 31, true, {}, QDate(2026, 2, 27), {9043}},
        {"and another due date stood", QDate(2026, 1, 15), 31, true, QDate(2026, 2, 1), QDate(2026, 2, 27), {9043, 9044}},
        {"day 31 in a 31-day month", QDate(2027, 2, 15), 31, true, {}, QDate(2027, 3, 31), {}},
        {"20 December, day 10", QDate(2026, 12, 20), 10, true, {}, QDate(2027, 1, 8), {}},
        {"20 December 2027, day 10", QDate(2027, 12, 20), 10, true, {}, QDate(2028, 1, 10), {}},
        {"a Friday without terms", QDate(2026, 3, 6), QVariant(), false, {}, QDate(2026, 4, 3), {}},
        {"ten weekdays", QDate(2026, 3, 6), 10, false, {}, QDate(2026, 3, 20), {}},
    };
    for (const auto &c : cases) {
        QList<int> warned;
        TDueDateWarnings w;
        w.ask = [&](int number, const QString &) {
            warned << number;
            // False leaves the warning switched on, so each case reports everything it would show.
            // Warnings are compared in order: 9043 for the shortened month, then 9044 when another
            // due date already stood.
            return false;
        };
        EXPECT_EQ(VendorDueDate(c.date, c.day, c.useXDate, c.current, w), c.expected) << c.what;
        EXPECT_EQ(warned, c.warned) << c.what;
    }
}

TEST(APTerms, AWarningSwitchedOffIsNotShownAgain)
{
    QList<int> warned;
    TDueDateWarnings w;
    w.ask = [&](int number, const QString &) {
        warned << number;
        return true; // "do not ask again" ticked
    };
    // The first pass shows both warnings and switches each off; the second gives the same date in
    // silence. That is why the list below holds two numbers and not four.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(DueDateOnDayOfMonth(QDate(2026, 1, 15), 31, QDate(2026, 2, 1), w), QDate(2026, 2, 27));
    EXPECT_EQ(warned, (QList<int>{9043, 9044}));
    EXPECT_FALSE(w.first);
    EXPECT_FALSE(w.second);
}

// In the percentage view a typed discount is a rate: 2.5 on 400.00 is stored as 10.00 but
// displayed as 2.50. When the amount changes, the discount is worked out again from the supplier's
// own rate or, if it has none, from the rate typed.
TEST_F(APInvoiceBatch, TheDiscountFollowsTheAmountInThePercentageViewUnlessTheVendorHasItsOwn)
{
    open();
    rules->SetPercentView(true);
    for (const auto &[vendor, expected] : {std::pair{kTasman, "20.00"}, std::pair{kSouthern, "20.00"}}) {
        rules->AddInvoice();
        db::Query &i = rules->Invoices();
        i[s("DATE")].setAsDate(start);
        i[s("ID")].setText(vendor);
        i[s("AMT")].setText(s("400.00"));
        i[s("DISCOUNT")].setText(s("2.5"));
        EXPECT_EQ(inv("DISCOUNT"), m("10.00")) << "2.5 % of 400.00";
        EXPECT_EQ(i[s("DISCOUNT")].displayText(), s("2.50"));
        i[s("AMT")].setText(s("800.00"));
        // Southern Cross's own 2.5 % wins over the percentage kept: the same here.
        EXPECT_EQ(inv("DISCOUNT"), m(expected)) << vendor.toStdString();
        // Drops the invoice unposted, so the next AddInvoice() does not meet one that has no lines
        // and does not balance.
        rules->CancelInvoice();
    }
    // The first loop cannot tell the two rates apart, as both are 2.5 %. With the supplier at 1 %,
    // an amount of 800.00 gives 8.00, where the typed rate would give 20.00.
    con().execute(s("UPDATE VEND SET PROMPTDISC = 1 WHERE ID = :V"), {{s("V"), kSouthern}});
    rules->AddInvoice();
    rules->Invoices()[s("DATE")].setAsDate(start);
    rules->Invoices()[s("ID")].setText(kSouthern);
    rules->Invoices()[s("AMT")].setText(s("400.00"));
    rules->Invoices()[s("DISCOUNT")].setText(s("2.5"));
    rules->Invoices()[s("AMT")].setText(s("800.00"));
    EXPECT_EQ(inv("DISCOUNT"), m("8.00")) << "the vendor's PROMPTDISC wins";
}

TEST_F(APInvoiceBatch, AmountAndDiscountRefusalsNameTheirMessage)
{
    open();
    rules->AddInvoice();
    db::Query &i = rules->Invoices();
    i[s("DATE")].setAsDate(start);
    i[s("ID")].setText(kTasman);
    i[s("AMT")].setText(s("400.00"));
    QList<int> with;
    // A discount equal to the amount is already refused, not just a larger one.
    EXPECT_EQ(raised([&] { i[s("DISCOUNT")].setText(s("400")); }, &with), 6244);
    EXPECT_EQ(with, (QList<int>{116, 6}));
    EXPECT_EQ(raised([&] { i[s("DISCOUNT")].setText(s("-1")); }), 6198);
    EXPECT_EQ(raised([&] { i[s("DISCOUNT")].setText(s("abc")); }), 6097);
    EXPECT_EQ(raised([&] { i[s("AMT")].setText(s("abc")); }), 6087);
    EXPECT_EQ(raised([&] { i[s("AMT")].setText(s("0")); }), 6238);
    EXPECT_EQ(inv("AMT"), m("400.00")) << "a refused value is not applied";
    // An inactive supplier and an unknown one have different messages. 6006 is shared by several
    // lookups, and its argument tells them apart: 29 here for the supplier, 1 for a job, 82 for an
    // account and 90 for an entity.
    con().execute(s("UPDATE VEND SET InActive = TRUE WHERE ID = :V"), {{s("V"), kComfort}});
    EXPECT_EQ(raised([&] { i[s("ID")].setText(kComfort); }), 6564);
    EXPECT_EQ(raised([&] { i[s("ID")].setText(s("ZZZ")); }, &with), 6006);
    EXPECT_EQ(with, QList<int>{29});
}

TEST_F(APInvoiceBatch, ADuplicateSupplierNumberOnlyWarnsAndIsKept)
{
    open();
    invoice(kTasman, "100.00", "DUP-1");
    ui::ScopedScriptedPrompter p({s("ok")});
    // The first invoice needs a line of 100 to balance before AddInvoice() will leave it. NoTax
    // generates no line here, so the test adds its own.
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, false);
    rules->AddLine();
    rules->Lines()[s("ACCT")].setText(acct("5000"));
    rules->Lines()[s("DESC")].setText(s("Goods"));
    rules->Lines()[s("AMOUNT")].setText(s("100"));
    rules->PostLine();
    rules->AddInvoice();
    rules->Invoices()[s("DATE")].setAsDate(start);
    rules->Invoices()[s("ID")].setText(kTasman);
    rules->Invoices()[s("INVNO")].setText(s("DUP-1"));
    // The prompter has been in place since before the line was entered, so this also proves that
    // balancing and leaving the first invoice asked nothing.
    EXPECT_EQ(numbers(p), QList<int>{6241});
    EXPECT_EQ(rules->Invoices()[s("INVNO")].asString(), s("DUP-1"));
}

// ---- generated lines -----------------------------------------------------------------------

TEST_F(APInvoiceBatch, TaxDefaultsGiveTheTaxLineAndAnOpenExpenseLineThatBalances)
{
    // The amount includes tax: 1125.00 x 12.5 / 112.5 = 125.00 goes to the tax line, which is
    // posted at once, and the remaining 1000.00 to the expense line, which is not. lines()
    // therefore finds one line.
    open();
    invoice(kTasman, "1125.00");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].acct, acct("2210"));
    EXPECT_EQ(lines()[0].amount, m("125.00"));
    EXPECT_EQ(inv("FullInv"), m("1125.00"));
    db::Query &l = rules->Lines();
    ASSERT_EQ(l.state(), db::DataSetState::Insert) << "the expense line is left open for the user";
    EXPECT_EQ(l[s("AMOUNT")].asMoney(), m("1000.00"));
    EXPECT_EQ(l[s("ACCT")].asString(), acct("5000")) << "the vendor's account";
    rules->PostLine();
    EXPECT_TRUE(rules->Remaining().isZero());
    EXPECT_NO_THROW(rules->CheckCanLeaveInvoice());
    // Without a discount there is nothing to enter for prompt payment, so no such rows may appear
    // even though the invoice balances.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM APPromptPay WHERE REFERENCE = :R"), {{s("R"), rules->Invoices()[s("REFERENCE")].asString()}})
                  .toInt(),
              0);
}

// Withholding is 20 % of the net 1000.00, so a line of -200.00 is added and the amount falls to
// 925.00. The lines then add up to it: 125.00 - 200.00 + 1000.00 = 925.00. FullInv keeps the
// amount before withholding.
TEST_F(APInvoiceBatch, AContractorsWithholdingLowersTheAmountAndTheBalanceAlike)
{
    setSys(s("WHOLDTAXPC = 20"));
    open();
    invoice(kInstaller, "1125.00");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::Withholding, false);
    const QList<TLine> l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].amount, m("125.00"));
    EXPECT_EQ(l[1].acct, acct("2220"));
    EXPECT_EQ(l[1].amount, m("-200.00"));
    EXPECT_EQ(l[1].taxCode, s("Z"));
    EXPECT_EQ(inv("AMT"), m("925.00"));
    EXPECT_EQ(inv("BAL"), m("925.00")) << "the balance follows the amount the withholding left";
    EXPECT_EQ(inv("FullInv"), m("1125.00"));
    EXPECT_EQ(rules->Lines()[s("AMOUNT")].asMoney(), m("1000.00"));
    rules->PostLine();
    EXPECT_TRUE(rules->Remaining().isZero()) << "the contractor's invoice balances";
}

// The discount of 22.50 is split like the invoice into 20.00 net and 2.50 tax, each as a negative
// line. With 125.00 tax and 1000.00 expense the lines add up to 1102.50, the balance after
// discount.
TEST_F(APInvoiceBatch, APromptPaymentDiscountGivesTwoLinesAndFourEntriesOnceBalanced)
{
    open();
    invoice(kTasman, "1125.00", "PPD-1", "22.50");
    EXPECT_EQ(inv("BAL"), m("1102.50"));
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    const QList<TLine> l = lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].acct, acct("4950"));
    EXPECT_EQ(l[0].amount, m("-20.00"));
    EXPECT_EQ(l[1].acct, acct("2210"));
    EXPECT_EQ(l[1].amount, m("-2.50"));
    EXPECT_EQ(l[2].amount, m("125.00"));
    rules->PostLine();
    EXPECT_TRUE(rules->Remaining().isZero());
    // The entries are read only after the expense line is posted and the invoice balances. Each
    // part of the discount gives a pair of equal amounts, a debit to its own account and a credit
    // to account 2000, so the debits and credits cancel out.
    db::Query q(dm->MainCon(), s("SELECT AMOUNT, DRCR, ACCT FROM APPromptPay WHERE REFERENCE = :R ORDER BY zrecno"));
    q.setParam(s("R"), rules->Invoices()[s("REFERENCE")].asString());
    q.open();
    QStringList entries;
    for (; !q.eof(); q.next())
        entries << q[s("AMOUNT")].asMoney().toString() + q[s("DRCR")].asString() + q[s("ACCT")].asString().right(4);
    EXPECT_EQ(entries, (QStringList{s("20.00D4950"), s("20.00C2000"), s("2.50D2210"), s("2.50C2000")}));
}

TEST_F(APInvoiceBatch, ABookingIsPaidByDaysHoursAndRate)
{
    setSys(s("WageLayerFromSD = TRUE"));
    // The times are minutes of the day: 1020 - 480 = 540 minutes, or 9 hours. Both end dates
    // count, so 1 to 3 March is 3 days, and 3 x 9 x 30.00 = 810.00.
    con().execute(s("INSERT INTO Booking (ID, VENDID, BEGDATE, ENDDATE, STARTTIME, FINISHTIME, PaidFor) "
                    "VALUES ('BK0831', :V, :B, :E, 480, 1020, FALSE)"),
                  {{s("V"), kWage}, {s("B"), QDate(2026, 3, 1)}, {s("E"), QDate(2026, 3, 3)}});
    open();
    // No amount is typed: it comes from the booking when the tax question is answered, after the
    // invoice has been posted without one.
    rules->AddInvoice();
    db::Query &i = rules->Invoices();
    i[s("DATE")].setAsDate(start);
    i[s("ID")].setText(kWage);
    i[s("DESC")].setText(s("Laying"));
    ASSERT_TRUE(rules->FromBooking());
    rules->PostInvoice();
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, true, s("BK0831"));
    EXPECT_EQ(inv("AMT"), m("810.00")) << "3 days of 9 hours at 30.00";
    EXPECT_EQ(inv("BAL"), m("810.00"));
    db::Query &l = rules->Lines();
    EXPECT_EQ(l[s("AMOUNT")].asMoney(), m("810.00"));
    EXPECT_EQ(l[s("BookingID")].asString(), s("BK0831"));
    EXPECT_EQ(l[s("TAXCODE")].asString().trimmed(), s("Z"));
    rules->PostLine();
    EXPECT_TRUE(rules->Remaining().isZero());
}

TEST_F(APInvoiceBatch, TheTaxLineFallsWhenTheOpenLineMovesToTheZeroCode)
{
    open();
    invoice(kTasman, "1125.00");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    // Only the open line's code is changed here. Posting it takes its share out of the tax line,
    // which stays as a row of 0.00, so 1125.00 - 1000.00 = 125.00 remains to be entered.
    rules->Lines()[s("TAXCODE")].setText(s("Z"));
    rules->PostLine();
    const QList<TLine> l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].amount, m("0.00")) << "125.00 less 12.5 % of 1000.00";
    EXPECT_EQ(rules->Remaining(), m("125.00"));
}

TEST_F(APInvoiceBatch, WithRight58TheTaxLineStaysAsItIs)
{
    // The right takes two rows: LEVELS puts the user into group 958, and LISTS gives that group
    // entry 58. The same steps as in the test before must now leave the tax at 125.00.
    con().execute(s("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('CLERK', 958)"));
    con().execute(s("INSERT INTO LISTS (MODULE, MENU, \"GROUP\") VALUES ('QX', 58, 958)"));
    open();
    ASSERT_TRUE(rules->TaxRight());
    invoice(kTasman, "1125.00");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    rules->Lines()[s("TAXCODE")].setText(s("Z"));
    rules->PostLine();
    EXPECT_EQ(lines()[0].amount, m("125.00"));
}

TEST_F(APInvoiceBatch, ADiscountAccountLineCannotBeChangedOrDeleted)
{
    open();
    invoice(kTasman, "1125.00", "PPD-2", "22.50");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    rules->PostLine();
    db::Query &l = rules->Lines();
    // The discount line is the first in list order, ahead of its tax part, the tax line and the
    // expense line.
    l.first();
    ASSERT_EQ(l[s("ACCT")].asString(), acct("4950"));
    // A yes stands ready for any question, so the deletion cannot fail merely because the user
    // declined.
    ui::ScopedScriptedPrompter p({s("yes")});
    QList<int> with;
    EXPECT_EQ(raised([&] { rules->DeleteLine(); }, &with), 6202);
    EXPECT_EQ(with, (QList<int>{82, 536}));
    // Putting the line into edit is allowed; the refusal comes from each field as it is set. The
    // line is cancelled afterwards, and the count of four shows that nothing was lost or changed.
    l.edit();
    for (const auto &[field, text] : {std::pair{"ACCT", "01-01-5000"}, std::pair{"AMOUNT", "-1"}, std::pair{"TAXCODE", "Z"}})
        EXPECT_EQ(raised([&] { l[QLatin1String(field)].setText(QLatin1String(text)); }), 6202) << field;
    rules->CancelLine();
    EXPECT_EQ(lines().size(), 4);
    EXPECT_EQ(lines()[0].amount, m("-20.00"));
}

TEST_F(APInvoiceBatch, LineAccountsAreRefusedByTheirRules)
{
    // Both accounts exist, so the refusals below come from the entity and the header flag and not
    // from a failed lookup, which would give 6006.
    con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES ('02-01-5000', 'Other', 'CS', FALSE, FALSE)"));
    con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES ('01-01-5999', 'Head', 'CS', TRUE, FALSE)"));
    open();
    invoice(kTasman, "300.00");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, false);
    rules->AddLine();
    db::Query &l = rules->Lines();
    l[s("ACCT")].setText(acct("5000"));
    l[s("DESC")].setText(s("First"));
    l[s("AMOUNT")].setText(s("100"));
    rules->PostLine();
    rules->AddLine();
    // 6202 covers several reserved accounts, and its second argument says which kind was hit. 4950
    // takes the prompt payment discount and 2050 holds goods on stock orders, so neither can be
    // typed on a line.
    const struct {
        const char *acct;
        int number;
        QList<int> with;
    } cases[] = {{"01-01-2000", 6202, {82, 35}},  {"01-01-4950", 6202, {82, 536}}, {"01-01-2050", 6202, {82, 513}},
                 {"02-01-5000", 6203, {82, 264}}, {"01-01-9876", 6006, {82}},     {"01-01-5999", 6062, {82}}};
    for (const auto &c : cases) {
        QList<int> with;
        EXPECT_EQ(raised([&] { rules->Lines()[s("ACCT")].setText(QLatin1String(c.acct)); }, &with), c.number) << c.acct;
        EXPECT_EQ(with, c.with) << c.acct;
    }
    // This refusal is recognised by its wording, so it is kept out of the table of numbers above.
    EXPECT_EQ(raisedText([&] { rules->Lines()[s("ACCT")].setText(s("01-01-1300")); }),
              s("Account is an Item Inventory Account."));
}

TEST_F(APInvoiceBatch, LeavingAnInvoiceThatDoesNotBalanceIsRefused)
{
    open();
    invoice(kTasman, "300.00");
    // An invoice with no lines at all has its own message, 5185. One with lines that fall short
    // gets 6266, here raised by AddInvoice(), which makes the same check before it moves on.
    EXPECT_EQ(raised([&] { rules->CheckCanLeaveInvoice(); }), 5185);
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, false);
    rules->AddLine();
    db::Query &l = rules->Lines();
    l[s("ACCT")].setText(acct("5000"));
    l[s("DESC")].setText(s("Part"));
    l[s("AMOUNT")].setText(s("100"));
    rules->PostLine();
    QList<int> with;
    EXPECT_EQ(raised([&] { rules->AddInvoice(); }, &with), 6266);
    EXPECT_EQ(with, QList<int>{7});
    EXPECT_EQ(rules->Remaining(), m("200.00"));
}

TEST_F(APInvoiceBatch, ChangeAmountKeepsTheBalanceWithTheAmountAndANegativeOneHasNoDiscount)
{
    open();
    invoice(kSouthern, "400.00");
    EXPECT_EQ(inv("DISCOUNT"), m("10.00")) << "Southern Cross's 2.5 %";
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    rules->PostLine();
    // The discount is worked out again at the supplier's 2.5 %: 800.00 gives 20.00 and a balance
    // of 780.00. The lines still add up to the old amount, so the user has to correct them.
    ASSERT_TRUE(rules->ChangeAmount(m("800.00")));
    EXPECT_EQ(inv("AMT"), m("800.00"));
    EXPECT_EQ(inv("FullInv"), m("800.00"));
    EXPECT_EQ(inv("DISCOUNT"), m("20.00"));
    EXPECT_EQ(inv("BAL"), m("780.00"));
    EXPECT_EQ(rules->Lines().state(), db::DataSetState::Edit) << "the first line is put into edit for the user";
    // Ends the edit that ChangeAmount() left open before the amount is changed again.
    rules->CancelLine();
    // A negative amount drops the discount altogether, so the balance equals the amount. Zero is
    // refused with 6238, as it is when typed into the field.
    ASSERT_TRUE(rules->ChangeAmount(m("-50.00")));
    EXPECT_EQ(inv("DISCOUNT"), m("0.00"));
    EXPECT_EQ(inv("BAL"), m("-50.00"));
    EXPECT_EQ(raised([&] { rules->ChangeAmount(m("0")); }), 6238);
}

TEST_F(APInvoiceBatch, AStockOrderLineGoesThroughTheHoldingAccountAndAJobLineIsChecked)
{
    open();
    invoice(kTasman, "115.00", "ST-1");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::NoTax, false);
    // The flag is set directly in the table, so the invoice dataset must be refreshed before the
    // rules can see it.
    con().execute(s("UPDATE APBatch SET HasPO = TRUE WHERE REFERENCE = :R"), {{s("R"), rules->Invoices()[s("REFERENCE")].asString()}});
    rules->Invoices().refresh();
    rules->AddLine();
    db::Query &l = rules->Lines();
    l[s("ACCT")].setText(acct("5000"));
    l[s("DESC")].setText(s("Stock"));
    l[s("AMOUNT")].setText(s("115"));
    rules->PostLine();
    // The callback supplies the order number and returns true to accept it. The toggle then swaps
    // the typed expense account for the holding account.
    rules->ToggleStockPO([](QString &n) {
        n = s("PO7001");
        return true;
    });
    EXPECT_EQ(l[s("STOCKPO")].asString(), s("PO7001"));
    EXPECT_EQ(l[s("ACCT")].asString(), acct("2050")) << "the goods-received holding account";
    rules->ToggleStockPO({});
    EXPECT_TRUE(l[s("STOCKPO")].asString().trimmed().isEmpty()) << "a second toggle takes it off";
    rules->CancelLine();
    l.edit();
    QList<int> with;
    EXPECT_EQ(raised([&] { l[s("JOBNO")].setText(s("NOJOB")); }, &with), 6006) << "no such job";
    EXPECT_EQ(with, QList<int>{1});
    // The stored job number has a leading blank. A typed job77 is put into capitals and padded on
    // the left to six characters before the lookup, and the field keeps that stored form.
    con().execute(s("INSERT INTO JOBS (JOBNO, [DESC]) VALUES (' JOB77', 'Fit-out')"));
    EXPECT_NO_THROW(l[s("JOBNO")].setText(s("job77")));
    EXPECT_EQ(l[s("JOBNO")].asString(), s(" JOB77"));
    EXPECT_EQ(raised([&] { rules->ToggleStockPO({}); }, &with), 6237) << "a job line takes no stock order";
    EXPECT_EQ(with, QList<int>{1});
    rules->CancelLine();
}

TEST_F(APInvoiceBatch, WithSeveralEntitiesALineTakesTheInvoicesEntityAndMovesWithItOnlyWhereEveryAccountRuleHolds)
{
    setSys(s("MULTIACCT = TRUE"));
    con().execute(s("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('02', 'Second shop')"));
    // These give entity 02 its own set of accounts, since a line is rebuilt in the invoice's
    // entity only where the resulting account exists. 02-01-6000 is left out, which the typed
    // account below depends on.
    for (const char *a : {"02-01-5000", "02-01-2210", "02-01-2000", "02-01-2050", "02-01-2220", "02-01-4950"})
        con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES (:A, 'Second', 'CS', FALSE, FALSE)"),
                      {{s("A"), s(a)}});
    open();
    rules->AddInvoice();
    db::Query &i = rules->Invoices();
    EXPECT_EQ(i[s("ENTITY")].asString(), s("01")) << "the default entity";
    i[s("DATE")].setAsDate(start);
    i[s("ID")].setText(kTasman);
    i[s("INVNO")].setText(s("ME-1"));
    i[s("DESC")].setText(s("Second shop's carpet"));
    i[s("AMT")].setText(s("115"));
    QList<int> with;
    EXPECT_EQ(raised([&] { i[s("ENTITY")].setText(s("09")); }, &with), 6006);
    EXPECT_EQ(with, QList<int>{90});
    i[s("ENTITY")].setText(s("02"));
    rules->PostInvoice();
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    EXPECT_EQ(lines().value(0).acct, s("01-01-2210")) << "a tax account without the entity placeholder stays as set";
    db::Query &l = rules->Lines();
    EXPECT_EQ(l[s("ACCT")].asString(), s("02-01-5000")) << "the vendor's account rebuilt in it";
    // A typed account is rebuilt in the invoice's entity and must exist there.
    EXPECT_EQ(raised([&] { l[s("ACCT")].setText(s("01-01-6000")); }, &with), 6006);
    EXPECT_EQ(with, QList<int>{82});
    l[s("ACCT")].setText(s("01-01-5000"));
    EXPECT_EQ(l[s("ACCT")].asString(), s("02-01-5000"));
    rules->PostLine();
    EXPECT_TRUE(rules->Remaining().isZero());
    rules->Invoices().edit();
    // Zero means that nothing was raised. The entity goes back to 01, and the expense line has to
    // follow it from 02-01-5000 to 01-01-5000.
    EXPECT_EQ(raised([&] { rules->Invoices()[s("ENTITY")].setText(s("01")); }), 0);
    rules->PostInvoice();
    EXPECT_EQ(lines().value(1).acct, s("01-01-5000")) << "the lines follow the invoice's entity";
    // Every account of the new entity exists, but the expense account there
    // is a header: the move is refused whole, as a typed header would be.
    con().execute(s("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('03', 'Third shop')"));
    // The flag is true only for the account ending in 5000, so in entity 03 the tax account can be
    // used and the expense account cannot.
    for (const char *a : {"03-01-5000", "03-01-2210"})
        con().execute(s("INSERT INTO ACCT (ACCT, [DESC], [TYPE], HEADER, InvAcct) VALUES (:A, 'Third', 'CS', :H, FALSE)"),
                      {{s("A"), s(a)}, {s("H"), QString::fromLatin1(a).endsWith(s("5000"))}});
    // E1 in the entity position is the placeholder: for entity 03 the setting reads as 03-01-2210.
    // Until now it was the fixed 01-01-2210, which did not move with the invoice.
    setSys(s("FEDTXACCTI = 'E1-01-2210'"));
    rules->Invoices().edit();
    EXPECT_EQ(raised([&] { rules->Invoices()[s("ENTITY")].setText(s("03")); }, &with), 6236);
    EXPECT_EQ(with, QList<int>{90});
    rules->CancelInvoice();
    EXPECT_EQ(lines().value(0).acct, s("01-01-2210"));
    EXPECT_EQ(lines().value(1).acct, s("01-01-5000")) << "no line moved";
    // The header flag was the only obstacle: once it is cleared, the same change of entity goes
    // through and both lines move.
    con().execute(s("UPDATE ACCT SET HEADER = FALSE WHERE ACCT = '03-01-5000'"));
    rules->Invoices().edit();
    EXPECT_EQ(raised([&] { rules->Invoices()[s("ENTITY")].setText(s("03")); }), 0);
    rules->PostInvoice();
    EXPECT_EQ(lines().value(0).acct, s("03-01-2210")) << "the placeholder tax account follows the entity";
    EXPECT_EQ(lines().value(1).acct, s("03-01-5000"));
}

// ---- order, find, holds -------------------------------------------------------------------

class APInvoiceBatchNoLedger : public APInvoiceBatch {};

TEST_F(APInvoiceBatchNoLedger, InsertOnTheThirdOfFivePlacesTheNewOneThirdAndMovesTheRestDown)
{
    open(s("NEW"), false);
    // The text made by qPrintable lasts until the end of the call, which is long enough because
    // the invoice is posted within it.
    for (int n = 1; n <= 5; ++n)
        invoice(kTasman, "10.00", qPrintable(QStringLiteral("N%1").arg(n)));
    EXPECT_EQ(rules->MaxListOrder(), 5);
    // The new invoice takes the place of the current one, so the position has to be set before
    // AddInvoice(true).
    rules->Invoices().locate(s("INVNO"), {s("N3")});
    rules->AddInvoice(true);
    db::Query &i = rules->Invoices();
    i[s("DATE")].setAsDate(start);
    i[s("ID")].setText(kTasman);
    i[s("INVNO")].setText(s("NEW"));
    i[s("AMT")].setText(s("5"));
    rules->PostInvoice();
    QStringList order;
    db::Query q(dm->MainCon(), s("SELECT INVNO, ListOrder FROM APBatch WHERE BATCH = :B ORDER BY ListOrder"));
    q.setParam(s("B"), rules->Batch());
    q.open();
    for (; !q.eof(); q.next())
        order << q[s("INVNO")].asString().trimmed() + QString::number(q[s("ListOrder")].asInteger());
    // Each entry is the invoice number followed by its place: N34 is N3, now fourth. The places
    // run from 1 to 6 without a gap or a repeat.
    EXPECT_EQ(order, (QStringList{s("N11"), s("N22"), s("NEW3"), s("N34"), s("N45"), s("N56")}));
    // Moving NEW from third to last closes the gap it leaves, so the highest place is still 6 and
    // not 7.
    rules->Reorder(TInvBatchRules::Move::Last);
    EXPECT_EQ(value(s("SELECT INVNO FROM APBatch WHERE BATCH = :B AND ListOrder = 6"), {{s("B"), rules->Batch()}}).toString().trimmed(),
              s("NEW"));
    EXPECT_EQ(value(s("SELECT MAX(ListOrder) FROM APBatch WHERE BATCH = :B"), {{s("B"), rules->Batch()}}).toInt(), 6);
}

TEST_F(APInvoiceBatchNoLedger, FindByAmountReadsMoneyAndFindAgainPastTheLastStaysPut)
{
    open(s("NEW"), false);
    invoice(kTasman, "7.00", "F1");
    invoice(kTasman, "12.50", "F2");
    // The search is started from F1, so the match proves that it moved. The typed 12.5 finds 12.50
    // because amounts are compared as money and not as text.
    rules->Invoices().first();
    EXPECT_TRUE(rules->Find(TInvBatchRules::FindBy::Amount, s("12.5"), false));
    EXPECT_EQ(rules->Invoices()[s("INVNO")].asString().trimmed(), s("F2"));
    // The last argument asks for the next match after the current row; F2 is the last invoice, so
    // there is none.
    EXPECT_FALSE(rules->Find(TInvBatchRules::FindBy::Amount, s("12.5"), true));
    EXPECT_EQ(rules->Invoices()[s("INVNO")].asString().trimmed(), s("F2")) << "no match: it stays";
    EXPECT_EQ(raised([&] { rules->Find(TInvBatchRules::FindBy::Amount, s("abc"), false); }), 6087);
    EXPECT_EQ(raised([&] { rules->Find(TInvBatchRules::FindBy::Date, s("abc"), false); }), 6023);
    EXPECT_TRUE(rules->Find(TInvBatchRules::FindBy::VendorName, s("tasman"), false));
}

TEST_F(APInvoiceBatchNoLedger, AHoldNamesTheUserAndItsReleaseMovesItIntoTheHistory)
{
    open(s("NEW"), false);
    invoice(kTasman, "50.00", "H1");
    rules->HoldInvoice(s("Short delivery"));
    EXPECT_TRUE(rules->CurrentHeld());
    EXPECT_TRUE(rules->Invoices()[s("ONHOLD")].asBoolean());
    // The reference is kept because the rows are looked up by it once the hold has left APHOLD.
    const QString ref = rules->Invoices()[s("REFERENCE")].asString();
    EXPECT_EQ(value(s("SELECT HELDBY FROM APHOLD WHERE REFERENCE = :R"), {{s("R"), ref}}).toString(), s("Clerk Shown"));
    // The callback stands for the dialog before the release, and false cancels it with the hold
    // untouched. Without a callback the release goes ahead at once.
    EXPECT_FALSE(rules->ReleaseHold([](db::DataSet &) { return false; })) << "Cancel keeps it";
    EXPECT_TRUE(rules->CurrentHeld());
    EXPECT_TRUE(rules->ReleaseHold());
    EXPECT_FALSE(rules->CurrentHeld());
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM APHOLD WHERE REFERENCE = :R"), {{s("R"), ref}}).toInt(), 0);
    EXPECT_EQ(value(s("SELECT REASON FROM APHOLDHIST WHERE REFERENCE = :R"), {{s("R"), ref}}).toString(), s("Short delivery"));
    EXPECT_EQ(value(s("SELECT VENDOR FROM APHOLDHIST WHERE REFERENCE = :R"), {{s("R"), ref}}).toString(), kTasman);
}

TEST_F(APInvoiceBatch, ACustomersHoldKeepsItsCustomerInTheHistory)
{
    con().execute(s("INSERT INTO APHOLD (REFERENCE, HELDON, HELDBY, REASON, VENDOR, INVNO, BAL, BATCH, CustID) "
                    "VALUES ('RF0001', :D, 'Clerk', 'Refund queried', NULL, 'RF-1', 25, 'R', '  1001')"),
                  {{s("D"), QDate::currentDate()}});
    {
        // The move runs inside the caller's transaction and the caller commits it, so the row
        // copied to the history and the one removed from the holds belong to one unit.
        db::Transaction tx(con());
        EXPECT_TRUE(MoveHoldToHistory(con(), s("RF0001")));
        tx.commit();
    }
    const QVariantList h = con().row(s("SELECT VENDOR, CustID FROM APHOLDHIST WHERE REFERENCE = 'RF0001'"));
    ASSERT_EQ(h.size(), 2);
    // A customer's hold has no supplier, and the history must keep that as NULL beside the
    // customer's number.
    EXPECT_TRUE(h.value(0).isNull());
    EXPECT_EQ(h.value(1).toString(), s("  1001"));
}

// ---- saved batches -------------------------------------------------------------------------

TEST_F(APInvoiceBatch, SavedCodesCountFromZeroAndAPurchaseOrderInvoiceCannotBeSaved)
{
    // Codes continue from those already stored, so the demo's own saved batches are removed first
    // to make the count start at zero.
    for (const char *table : {"RBTCHHD", "RBATCH", "RABTCHDT"})
        con().execute(QStringLiteral("DELETE FROM %1 WHERE BATCH LIKE 'AP%'").arg(QLatin1String(table)));
    open();
    EXPECT_EQ(rules->NextSavedCode(), s("AP00000000"));
    invoice(kTasman, "1125.00", "SV-1");
    rules->ApplyTaxAnswer(TInvBatchRules::TaxChoice::TaxDefaults, false);
    rules->PostLine();
    EXPECT_EQ(rules->SaveAsNew({s("Rent"), false, {}, 0, 0}), s("AP00000000"));
    EXPECT_EQ(rules->NextSavedCode(), s("AP00000001"));
    // The two lines, tax and expense, are found under the first eight characters of the code,
    // while the header and invoices carry all ten. The prefix AP0 in the check after DeleteSaved()
    // matches both forms.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM RABTCHDT WHERE BATCH = 'AP000000'")).toInt(), 2);
    EXPECT_EQ(value(s("SELECT DISCOUNT FROM RBATCH WHERE BATCH = 'AP00000000'")).toDouble(), 0.0);
    con().execute(s("UPDATE APBatch SET HasPO = TRUE WHERE BATCH = :B"), {{s("B"), rules->Batch()}});
    EXPECT_EQ(raisedText([&] { rules->SaveAsNew({s("No"), false, {}, 0, 0}); }),
              s("Unable to save Batch as a Recuring Batch as there are one or more Purchase Orders in it."));
    rules->DeleteSaved(s("AP00000000"));
    for (const char *table : {"RBTCHHD", "RBATCH", "RABTCHDT"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BATCH LIKE 'AP0%'").arg(QLatin1String(table))).toInt(), 0)
            << table;
}

TEST_F(APInvoiceBatch, ARecalledBatchTakesTheBatchDateAndTheVendorsTermsTwiceWithoutWarnings)
{
    // The demo's standing order, recalled into a batch dated 1 March.
    const QDate march(QDate::currentDate().year(), 3, 1);
    const QString marchPeriod =
        value(s("SELECT PERIOD FROM PERIODS WHERE START <= :D AND [END] >= :D AND (CLOSED IS NULL OR CLOSED <> 'Y')"),
              {{s("D"), march}})
            .toString();
    ASSERT_FALSE(marchPeriod.isEmpty());
    // Terms and a discount that the saved order does not depend on, so the values found later must
    // come from the supplier at the time of the recall.
    con().execute(s("UPDATE VEND SET DEFAULTDAY = 10, USEXDATE = TRUE, PROMPTDISC = 2 WHERE ID = :V"), {{s("V"), kComfort}});
    open();
    rules->Header()[s("PERIOD")].setText(marchPeriod);
    rules->Header()[s("DATE")].setAsDate(march);
    // Any question would be recorded here. The second recall repeats the supplier's invoice
    // number, which draws warning 6241 when it is typed by hand.
    ui::ScopedScriptedPrompter p(QStringList{});
    rules->RecallSaved(s("AP00000000"));
    rules->RecallSaved(s("AP00000000"));
    EXPECT_TRUE(p->records().isEmpty()) << "no duplicate-number warning";
    db::Query q(dm->MainCon(), s("SELECT [DATE], DUEDATE, DISCOUNT, AMT, BAL, INVNO FROM APBatch WHERE BATCH = :B ORDER BY ListOrder"));
    q.setParam(s("B"), rules->Batch());
    q.open();
    int n = 0;
    // The expected date comes from the same function as the rules use, with no earlier due date,
    // so the test holds in whatever year it runs.
    const QDate due = VendorDueDate(march, 10, true, {}, rules->DueWarnings());
    for (; !q.eof(); q.next(), ++n) {
        EXPECT_EQ(q[s("DATE")].asDate(), march);
        EXPECT_EQ(q[s("DUEDATE")].asDate(), due);
        EXPECT_EQ(q[s("DISCOUNT")].asMoney(), m("2.30")) << "2 % of 115.00";
        EXPECT_EQ(q[s("BAL")].asMoney(), m("112.70"));
    }
    // Counting the rows guards the loop above, which would pass without checking anything if the
    // recall had stored nothing. Two invoices with two lines each make the four lines below.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM APBtchDT WHERE BATCH = :B"), {{s("B"), rules->Batch()}}).toInt(), 4);
}

TEST_F(APInvoiceBatch, KillBatchTakesEveryRowOfTheBatchInOneUnit)
{
    open(s("16"));
    ASSERT_EQ(rules->Invoices().recordCount(), 3);
    const QString batch = rules->Batch();
    // The hook runs after the deletions and before the commit. Throwing from it must roll them all
    // back, which is why the three invoices are still there.
    rules->beforeCommit = [] { throw std::runtime_error("stopped before the commit"); };
    EXPECT_ANY_THROW(rules->KillBatch());
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM APBatch WHERE BATCH = :B"), {{s("B"), batch}}).toInt(), 3) << "all or nothing";
    // Discards the object along with its hook, so the second KillBatch() can commit.
    rules.reset();
    open(s("16"));
    rules->KillBatch();
    for (const char *sql : {"SELECT COUNT(*) FROM APBatch WHERE BATCH = :B", "SELECT COUNT(*) FROM APBtchDT WHERE BATCH = :B",
                            "SELECT COUNT(*) FROM BATCHTTL WHERE BATCH = :B", "SELECT COUNT(*) FROM APHOLD WHERE BATCH = :B"})
        EXPECT_EQ(value(QLatin1String(sql), {{s("B"), batch}}).toInt(), 0) << sql;
    // The prompt payment entries are looked up by invoice reference and not by batch, so they need
    // a check of their own.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM APPromptPay WHERE REFERENCE = 'DAP012'")).toInt(), 0);
}

TEST_F(APInvoiceBatch, TheDemoBatchOpensBalancedWithItsHoldShown)
{
    open(s("16"));
    db::Query &i = rules->Invoices();
    ASSERT_EQ(i.recordCount(), 3);
    // Remaining() follows the current invoice, so moving through the dataset checks each one. The
    // comparison for ONHOLD works both ways: DAP013 must be held, and the others must not.
    for (i.first(); !i.eof(); i.next()) {
        EXPECT_TRUE(rules->Remaining().isZero()) << i[s("REFERENCE")].asString().toStdString();
        EXPECT_EQ(i[s("ONHOLD")].asBoolean(), i[s("REFERENCE")].asString() == s("DAP013"));
    }
    EXPECT_EQ(rules->InvoicesTotal(), m("1265.00"));
    EXPECT_EQ(rules->Header()[s("TOTAL")].asMoney(), m("1265.00"));
}

TEST_F(APInvoiceBatch, TheDateCheckMarksAnInvoiceOutsideThePeriodAndReadsThePeriodOncePerPass)
{
    open(s("16"));
    const QString batch = rules->Batch();
    const QString batchPeriod = rules->Header()[s("PERIOD")].asString();
    const QDate first = con().row(s("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{s("P"), batchPeriod}}).value(0).toDate();
    // The rules are closed while the row is changed behind them, and opened again so that they
    // load the new date, one day before the period starts.
    rules.reset();
    con().execute(s("UPDATE APBatch SET \"DATE\" = :D WHERE BATCH = :B AND REFERENCE = 'DAP013'"),
                  {{s("D"), first.addDays(-1)}, {s("B"), batch}});
    open(s("16"));
    db::Query &i = rules->Invoices();
    int periodReads = 0;
    // Walks all invoices and returns the references of those with a mark. The counter starts at
    // zero on each walk, so it measures a single pass.
    const auto walk = [&] {
        periodReads = 0;
        QStringList marked;
        for (i.first(); !i.eof(); i.next())
            if (!i[s("DATECHECK")].asString().isEmpty())
                marked << i[s("REFERENCE")].asString().trimmed();
        return marked;
    };
    con().watchStatements([&](const QString &sql) { periodReads += sql.contains(s("PERIODS"), Qt::CaseInsensitive); });
    EXPECT_EQ(walk(), QStringList{s("DAP013")});
    EXPECT_LE(periodReads, 1) << "the period's dates are read once for the rows, not once a row";
    // A pass after the period's dates changed reads them again.
    con().execute(s("UPDATE PERIODS SET START = :D WHERE PERIOD = :P"), {{s("D"), first.addDays(-1)}, {s("P"), batchPeriod}});
    // The period now starts on the very date of the moved invoice. After the refresh its mark must
    // be gone, so the first day counts as inside the period and the dates kept from the last pass
    // are not used again.
    i.refresh();
    EXPECT_EQ(walk(), QStringList());
    // The watcher refers to a local counter while the connection belongs to the fixture and
    // outlives it, so it has to be removed before the test returns.
    con().watchStatements({});
    EXPECT_EQ(i[s("DATECHECK")].asString(), QString());
}

} // namespace
} // namespace zarn::ap
