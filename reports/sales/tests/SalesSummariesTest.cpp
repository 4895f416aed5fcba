// The year-on-year summaries, the sales activity reports and sales by class
// on the demonstration shop, their reports read back from the PDF they make.
#include "ReportUnitTest.h"

#include "zarn/common/ZarnException.h"
#include "zarn/reportcontrols/KvoRptAllPickADS.h"
#include "zarn/reportcontrols/KvoRptCom.h"
#include "zarn/reportcontrols/KvoRptDate.h"
#include "zarn/reports/SalesSummaries.h"
#include "zarn/reports/ZarnReports.h"
#include "zarn/test/Artifacts.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>

using namespace zarn;
using namespace zarn::test;
using namespace zarn::reports;

// Named: the test programs build in one unity file.
namespace summaries_test {

// Runs the sales report dialogs against a test database and compares the PDF text they produce
// with figures worked out by hand. Fixtures insert users with different cost rights, items,
// documents and detail lines. A test then opens a form as one of those users, sets its choices and
// reads the report back as text, and lines are compared with their runs of blanks squeezed so that
// column padding does not matter. The derived fixtures add their own documents on top of the
// shared rows, so the base set-up has to run before theirs. A refusal raised by a dialog goes into
// a shared list through a handler that lives exactly as long as the test.
class SalesSummaries : public ReportUnitTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because every statement below uses its connection.
        ReportUnitTest::SetUp();
        // The handler captures this fixture and collects refusals for the tests to inspect. The
        // one it replaces is kept so that TearDown can put it back.
        kept = SetShowZarnExceptionHandler([this](const EZarnException &e) { refusals.push_back(e); });
        // Documents are cleared before anything is added, so the totals expected by the tests come
        // from their own rows alone.
        clearDocuments();
        // COSTS holds rights 3 and 4, BUFFER right 3, MARKUP 3, 4 and 51, PLAIN none.
        con->execute(QStringLiteral("INSERT INTO LEVELS (USERNAME, \"GROUP\") VALUES ('COSTS', 951), ('BUFFER', 952), "
                                    "('MARKUP', 953)"));
        // Rights reach a user in two steps: LEVELS gives the user a group, and LISTS gives that
        // group one row per right. PLAIN gets no LEVELS row and so has none of them.
        con->execute(QStringLiteral("INSERT INTO LISTS (\"GROUP\", MODULE, MENU) VALUES (951, 'QX', 3), (951, 'QX', 4), "
                                    "(952, 'QX', 3), (953, 'QX', 3), (953, 'QX', 4), (953, 'QX', 51)"));
        // Two classes get a description. The by-class test also uses a class QQ that is left out
        // here on purpose.
        con->execute(QStringLiteral("INSERT INTO ItemClass (Class, ClassDesc) VALUES ('ZC', 'Zed Carpets'), "
                                    "('ZV', 'Zed Vinyl')"));
        // The code carries leading blanks, and document() has to be given the same padded text. In
        // squeezed report lines it reads as Z901.
        customer(QStringLiteral("  Z901"), QStringLiteral("Rimu Homes"));
    }
    // Without this the installed handler would go on pointing at a fixture that no longer exists.
    void TearDown() override { SetShowZarnExceptionHandler(kept); }

    // Creates a form for the given user, whose rights decide the cost source and columns. Further
    // arguments go on to the form's constructor call, such as the TDoing mode of the yearly
    // summary; without one that summary opens as posted sales.
    template <typename Form, typename... Args>
    std::unique_ptr<Form> dialog(const char *user, Args... args)
    {
        return TZarnReportBase::Create<Form>(con, nullptr, QLatin1String(user), args...);
    }

    // Has to run before detail() for the same code, because detail() copies the description from
    // the ITEM row.
    void item(const QString &code, int type, const QString &cls, const QString &desc)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, Class, [Desc]) VALUES (:I, :T, :C, :D)"),
                     {{QStringLiteral("I"), code}, {QStringLiteral("T"), type}, {QStringLiteral("C"), cls},
                      {QStringLiteral("D"), desc}});
    }

    // Writes one document line. Price, cost and buffered cost are per unit, while Extend is
    // quantity times price: 2 at 40.00 with a cost of 10.00 stores 80.00, and the reports then
    // show a margin of 60.00. Ordered and shipped quantity are the same. The description comes
    // from ITEM, so an unknown code would leave it null.
    void detail(const QString &type, const QString &number, const QString &code, double qty, double price, double cost,
                double buffered, int record)
    {
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, QtyOrder, Price, "
                                    "Extend, Cost, SalesCost) VALUES (:T, :N, :R, :I, "
                                    "(SELECT [Desc] FROM ITEM WHERE Item = :I), :Q, :Q, :P, :E, :C, :B)"),
                     {{QStringLiteral("T"), type},
                      {QStringLiteral("N"), number},
                      {QStringLiteral("R"), record},
                      {QStringLiteral("I"), code},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("P"), money(price)},
                      {QStringLiteral("E"), money(qty * price)},
                      {QStringLiteral("C"), money(cost)},
                      {QStringLiteral("B"), money(buffered)}});
    }

    // The lines of `text` that, blanks squeezed, hold `needle`.
    static QStringList squeezedWith(const QString &text, const QString &needle)
    {
        // Matching is case-sensitive and runs on the squeezed line, so a needle must have single
        // blanks between its columns. The order of the report is kept.
        QStringList found;
        for (const QString &l : text.split(QLatin1Char('\n')))
            if (l.simplified().contains(needle))
                found << l.simplified();
        return found;
    }

    // The one line that, blanks squeezed, holds `needle`.
    static QString line(const QString &text, const QString &needle)
    {
        const QStringList found = squeezedWith(text, needle);
        // When there is not exactly one match, the count is returned in place of the line. An
        // expected line then fails with a readable value such as "<2 lines>" instead of an index
        // error.
        return found.size() == 1 ? found[0].simplified() : QStringLiteral("<%1 lines>").arg(found.size());
    }

    // The helper writes today's date; a document of another day.
    void redate(const QString &number, const QDate &day)
    {
        // Finds the document by number alone, without its type. That works because the test
        // numbers start with a type prefix and are unique, and the row must already have been
        // written.
        con->execute(QStringLiteral("UPDATE OE SET [DATE] = :D WHERE NUMBER = :N"),
                     {{QStringLiteral("D"), day}, {QStringLiteral("N"), number}});
    }

    // Puts the range in both places where the form holds it, the user record and the two edit
    // boxes, so that they cannot disagree. The text is written in the form's own edit format so
    // that it can be read back as the same date.
    static void setDates(TZarnReportUnit &form, const QDate &start, const QDate &end)
    {
        form.tblUser_->fieldByName(QStringLiteral("START")).setAsDate(start);
        form.tblUser_->fieldByName(QStringLiteral("END")).setAsDate(end);
        form.rptDateRange->edStart->setText(start.toString(form.rptDateRange->EditFormat()));
        form.rptDateRange->edEnd->setText(end.toString(form.rptDateRange->EditFormat()));
    }

    // Filled by the handler from SetUp. Tests that count refusals clear it before each attempt.
    std::vector<EZarnException> refusals;
    // The handler that was active before the test, restored in TearDown.
    ZarnExceptionHandler kept;
};

// ---- year-on-year summaries ---------------------------------------------------

TEST_F(SalesSummaries, ThePreviousYearCodeStepsBackAndWrapsAtTheCentury)
{
    // Only the first two digits, the year, take part: 0705 gives 06 and 1001 gives 09 with its
    // leading zero kept. 0012 wraps to 99 rather than going negative, and a bare year such as 26
    // works too. A code that does not start with digits is refused with an exception.
    for (const auto &[current, previous] :
         {std::pair{"0705", "06"}, std::pair{"1001", "09"}, std::pair{"0012", "99"}, std::pair{"26", "25"}}) {
        EXPECT_EQ(PreviousYearCode(QLatin1String(current)), QLatin1String(previous)) << current;
    }
    EXPECT_THROW(PreviousYearCode(QStringLiteral("xx01")), EZarnException);
}

// Adds three years of periods and a set of documents in which each row either counts in a known
// column or has one reason to be left out.
class YearSummaries : public SalesSummaries {
protected:
    void SetUp() override
    {
        SalesSummaries::SetUp();
        // The yearly summaries take their current year from this period: 2607 makes 26 the current
        // year and 25 the last one.
        con->execute(QStringLiteral("UPDATE Sys SET ARPERIOD = '2607'"));
        // Existing periods are dropped so that each code inserted below occurs once with known
        // dates.
        con->execute(QStringLiteral("DELETE FROM PERIODS"));
        // One period per calendar month, ending on the day before the next month begins, so
        // February 2024 ends on the 29th.
        for (int year : {2024, 2025, 2026})
            for (int month = 1; month <= 12; ++month)
                period(year, month, QDate(year, month, 1), QDate(year, month, 1).addMonths(1).addDays(-1));
        // A thirteenth period after the year's twelve.
        period(2026, 13, QDate(2027, 1, 1), QDate(2027, 1, 31));
        // The names differ in case so that byte order can be told from alphabetical order. Ghost,
        // who has documents below, is not inserted and therefore has no department.
        con->execute(QStringLiteral("INSERT INTO SALESMEN (SALESMAN, DEPARTMENT, DISCONTD) VALUES "
                                    "('Ana', 'Floor', FALSE), ('bob', 'Floor', FALSE), ('Cy', 'Blinds', FALSE)"));
        struct Doc {
            const char *type, *number, *salesman;
            QDate day;
            double subTotal, cost, buffered;
            bool posted;
        };
        // For Ana in March 2026 the invoice and the credit add up to 80.00 sales, 50.00 cost and
        // 60.00 buffered cost over two documents. The rows that must stay out carry amounts found
        // nowhere else, 999, 888 and 777, so a single text search shows whether one slipped in.
        const Doc docs[] = {
            {"I", "ZI000001", "Ana", {2026, 3, 10}, 100, 60, 70, true},
            {"C", "ZC000001", "Ana", {2026, 3, 15}, -20, -10, -10, true},
            {"I", "ZI000002", "Ana", {2025, 5, 5}, 200, 150, 150, true},
            {"I", "ZI000003", "Ana", {2027, 1, 3}, 999, 0, 0, true},   // period 13
            {"I", "ZI000004", "Ana", {2024, 2, 2}, 888, 0, 0, true},   // neither year
            {"I", "ZI000005", "bob", {2025, 8, 1}, 50, 0, 0, true},    // last year only
            {"I", "ZI000006", "Cy", {2026, 1, 10}, 10, 5, 5, true},
            {"I", "ZI000007", "Ghost", {2026, 2, 10}, 40, 10, 10, true}, // no SALESMEN row
            {"I", "ZI000008", "Ana", {2026, 2, 10}, 777, 0, 0, false},  // not posted
            {"Q", "ZQ000001", "Ana", {2026, 4, 1}, 30, 10, 10, false},
            {"O", "ZO000001", "Cy", {2026, 2, 1}, 70, 20, 20, false},
        };
        for (const Doc &d : docs)
            document(QLatin1String(d.type), QLatin1String(d.number), QStringLiteral("  Z901"), d.subTotal,
                     {{QStringLiteral("SALESMAN"), QLatin1String(d.salesman)},
                      {QStringLiteral("POSTED"), d.posted},
                      {QStringLiteral("REQDDATE"), d.day},
                      {QStringLiteral("COST"), money(d.cost)},
                      {QStringLiteral("SALESCOST"), money(d.buffered)}});
        // The dates can only be changed once the rows exist. After this the document date agrees
        // with the REQDDATE given above.
        for (const Doc &d : docs)
            redate(QLatin1String(d.number), d.day);
    }

    // Builds the four-digit code from the two-digit year and the two-digit number: 2026 and 7 give
    // 2607, and the extra period gives 2613.
    void period(int year, int number, const QDate &start, const QDate &end)
    {
        con->execute(QStringLiteral("INSERT INTO PERIODS (PERIOD, [START], [END]) VALUES (:P, :S, :E)"),
                     {{QStringLiteral("P"), QStringLiteral("%1%2").arg(year % 100, 2, 10, QLatin1Char('0')).arg(number, 2, 10, QLatin1Char('0'))},
                      {QStringLiteral("S"), start},
                      {QStringLiteral("E"), end}});
    }

    // The lines of `page` that are period lines (01 to 12), squeezed.
    static QStringList periodLines(const QString &page)
    {
        // A period line has fifteen fields and so fourteen blanks: the period, five figures for
        // the current year, five for the last year and four differences. Counting them keeps out
        // other lines that happen to begin with a number from 01 to 12.
        static const QRegularExpression periodLine(QStringLiteral("^(0[1-9]|1[0-2]) "));
        QStringList out;
        for (const QString &l : page.split(QLatin1Char('\n')))
            if (periodLine.match(l.simplified()).hasMatch() && l.simplified().count(QLatin1Char(' ')) == 14)
                out << l.simplified();
        return out;
    }
};

// COSTS and BUFFER read the same documents, and only the cost source differs. March gives 80.00 -
// 50.00 = 30.00 or 37.50 % from COST for the first, and 80.00 - 60.00 = 20.00 or 25.00 % from
// SALESCOST for the second.
TEST_F(YearSummaries, PostedSalesPrintTwelvePeriodsOfBothYearsPerSalespersonInByteOrderAPageEach)
{
    struct Case {
        const char *user;
        // anaMarch is a whole line. anaMay is only the beginning of one, without the last
        // percentage difference, and a null skips that check.
        const char *anaMarch, *anaMay;
    };
    const Case cases[] = {
        {"COSTS", "03 2 80.00 50.00 30.00 37.50 0 0.00 0.00 0.00 0.00 80.00 50.00 30.00 37.50",
         "05 0 0.00 0.00 0.00 0.00 1 200.00 150.00 50.00 25.00 -200.00 -150.00 -50.00"},
        // Buffered costs without right 4.
        {"BUFFER", "03 2 80.00 60.00 20.00 25.00 0 0.00 0.00 0.00 0.00 80.00 60.00 20.00 25.00", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmPostedSalesForYear>(c.user);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Posted Sales Summary"));
        EXPECT_EQ(form->Writer().ReportWidth, 194);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Posted Sales Summary"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Margin $")));
        EXPECT_FALSE(text.contains(QStringLiteral("Markup")));
        // The options block says which years stand beside each other.
        EXPECT_EQ(squeezedWith(text, QStringLiteral("Current Year :")), QStringList{QStringLiteral("Current Year : 26")});
        EXPECT_EQ(squeezedWith(text, QStringLiteral("Last Year :")), QStringList{QStringLiteral("Last Year : 25")});
        // Pages are split at form feeds, and empty parts are dropped so that a feed at either end
        // does not count as a page.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // Capitals first: Ana, Cy, Ghost, then bob.
        ASSERT_EQ(pages.size(), 4) << text.toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Sales Person : Ana")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("Sales Person : Cy")));
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Sales Person : Ghost")));
        EXPECT_TRUE(pages[3].contains(QStringLiteral("Sales Person : bob")));
        // Periods without documents print as well, so the list always has twelve entries and index
        // 2 is March.
        const QStringList ana = periodLines(pages[0]);
        ASSERT_EQ(ana.size(), 12) << pages[0].toStdString();
        EXPECT_EQ(ana[2], QLatin1String(c.anaMarch));
        if (c.anaMay) {
            EXPECT_TRUE(ana[4].startsWith(QLatin1String(c.anaMay))) << ana[4].toStdString();
        }
        // Period 13, the other year and the unposted invoice never count.
        EXPECT_FALSE(text.contains(QStringLiteral("999.00")));
        EXPECT_FALSE(text.contains(QStringLiteral("888.00")));
        EXPECT_FALSE(text.contains(QStringLiteral("777.00")));
        // Only last year: twelve lines, the current columns zero.
        const QStringList bob = periodLines(pages[3]);
        ASSERT_EQ(bob.size(), 12);
        // The first three characters, the period and its blank, are cut off so that one pattern
        // fits all twelve lines.
        for (const QString &l : bob)
            EXPECT_TRUE(l.mid(3).startsWith(QStringLiteral("0 0.00 0.00 0.00 0.00 "))) << l.toStdString();
        // His single invoice of 50.00 falls in August 2025 and has no cost, which gives a margin
        // of 100.00 %. The current year less the last gives -50.00.
        EXPECT_TRUE(bob[7].startsWith(QStringLiteral("08 0 0.00 0.00 0.00 0.00 1 50.00 0.00 50.00 100.00 -50.00")))
            << bob[7].toStdString();
    }
}

TEST_F(YearSummaries, TheModesDepartmentsAndMarkupRightChangeWhatIsCountedAndHowItIsHeaded)
{
    // By department: a salesperson without a SALESMEN row has none.
    auto byDept = dialog<TfrmPostedSalesForYear>("COSTS");
    // Button 1 groups by department instead of by salesperson.
    byDept->rptGroupBy->Button(1)->click();
    const QString dept = reportText(*byDept);
    QStringList heads;
    // (the options block's own line says which departments)
    for (const QString &l : linesWith(dept, QStringLiteral("Department :")))
        if (!l.contains(QStringLiteral("All Departments")))
            heads << l.simplified();
    // The first heading is empty because Ghost has no SALESMEN row: the documents still print,
    // ahead of the named departments. Squeezing removes the blank after the colon.
    EXPECT_EQ(heads, (QStringList{QStringLiteral("Department :"), QStringLiteral("Department : Blinds"),
                                  QStringLiteral("Department : Floor")}))
        << dept.toStdString();
    // One picked department, bound: only its keys.
    byDept->rptDepartment->SetAllChecked(false);
    byDept->rptDepartment->AddItem(QStringLiteral("Blinds"), QStringLiteral("Blinds"));
    // The picked name must not appear in the SQL text, since it is passed as a parameter. Names
    // containing quotes then cannot change the statement.
    EXPECT_FALSE(byDept->Statement().Text().contains(QStringLiteral("Blinds")));
    const QString blinds = reportText(*byDept);
    // The options block's line and the one heading.
    EXPECT_EQ(squeezedWith(blinds, QStringLiteral("Department : Blinds")).size(), 2) << blinds.toStdString();
    EXPECT_TRUE(squeezedWith(blinds, QStringLiteral("Department : Floor")).isEmpty());

    // Right 51 changes both the headings and the divisor. The same 30.00 is divided by the cost of
    // 50.00 rather than by the sales of 80.00.
    auto markup = dialog<TfrmPostedSalesForYear>("MARKUP");
    const QString m = reportText(*markup);
    EXPECT_TRUE(m.contains(QStringLiteral("Markup $")) && m.contains(QStringLiteral("Markup %"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("Margin $")));
    // Mark-up of 80 on 50: 60 %.
    EXPECT_EQ(squeezedWith(m, QStringLiteral("03 2 80.00 50.00 30.00 60.00 ")).size(), 1) << m.toStdString();

    // The form serves three reports, and the mode decides both the title and which documents
    // count. Quotes take the 30.00 quote with a cost of 10.00, so 20.00 or 66.67 %. Work in
    // progress picks up the unposted invoice of 777.00 that the posted summary leaves out.
    struct Mode {
        TDoing doing;
        const char *title, *expected;
    };
    const Mode modes[] = {
        {TDoing::doQuotes, "Quote Summary", "04 1 30.00 10.00 20.00 66.67"},
        {TDoing::doWIP, "Work in Progress Summary", "02 1 777.00 0.00 777.00 100.00"},
    };
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.title);
        auto form = dialog<TfrmPostedSalesForYear>("COSTS", mode.doing);
        EXPECT_EQ(form->windowTitle(), QLatin1String(mode.title));
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QLatin1String(mode.title)));
        EXPECT_EQ(squeezedWith(text, QLatin1String(mode.expected)).size(), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("100.00 60.00")));
    }
    // The quote twin unattended, without quotes: no lines.
    con->execute(QStringLiteral("DELETE FROM OE WHERE TYPE = 'Q'"));
    QString error = QStringLiteral("stale");
    // The unattended run needs no dialog: user, options and mail settings are passed in. The
    // quotes were deleted just before, so this has to stay at the end of the test.
    const TReportResults result = TfrmPostedSalesForYear::RunQuoteReport(con, nullptr, QStringLiteral("COSTS"), TOptionList(),
                                                                         mailTo(QStringLiteral("127.0.0.1:9")), error);
    EXPECT_EQ(int(result), 2) << error.toStdString();
}

// ---- the dialogs -----------------------------------------------------------------

using DialogMaker = std::function<std::unique_ptr<TSalesReportDialog>(db::ConnectionPtr, const char *)>;
// Wraps Create for one form class so that dialogs of different classes can sit in one table and be
// used through their common base.
template <typename Form>
DialogMaker dialogMaker()
{
    return [](db::ConnectionPtr c, const char *user) -> std::unique_ptr<TSalesReportDialog> {
        return TZarnReportBase::Create<Form>(std::move(c), nullptr, QLatin1String(user));
    };
}

TEST_F(SalesSummaries, TheDialogsRefuseBadDatesSayWhichCostsAndShowTheirChoicesAsTheyApply)
{
    struct Case {
        const char *unit;
        DialogMaker make;
        // Marks the three activity dialogs, which have the installation option. The by-class
        // dialog has a document type choice and a class list instead and takes the other branch
        // below.
        bool activity;
    };
    const Case cases[] = {
        {"by salesperson", dialogMaker<TfrmSalesActivity>(), true},
        {"detail", dialogMaker<TfrmSalesActD>(), true},
        {"summary", dialogMaker<TfrmSalesActS>(), true},
        {"by class", dialogMaker<TfrmSalesByClass>(), false},
    };
    const QDate day(2026, 3, 10);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        // An end before the start is refused with 6007. With 1899-12-30 as one of the dates the
        // refusal is 6042, and the inserted number tells which one: 33 for the end, 32 for the
        // start.
        for (const auto &[start, end, message, inserted] :
             {std::tuple{day, day.addDays(-1), 6007, QList<int>{4, 4}}, std::tuple{day, QDate(1899, 12, 30), 6042, QList<int>{33}},
              std::tuple{QDate(1899, 12, 30), day, 6042, QList<int>{32}}}) {
            refusals.clear();
            // A new form for each range, so that nothing from a refused attempt carries over to
            // the next.
            auto form = c.make(con, "COSTS");
            setDates(*form, start, end);
            EXPECT_FALSE(form->PressOK());
            // Asserted rather than expected, because the next lines read the first entry. It also
            // proves that one press gives a single refusal.
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0].number(), message);
            EXPECT_EQ(refusals[0].inserted(), inserted);
        }
        // The footer tells the user which costs the figures rest on: text 5072 with rights 3 and
        // 4, text 5073 with right 3 alone.
        for (const auto &[user, text] : {std::pair{"COSTS", 5072}, std::pair{"BUFFER", 5073}}) {
            auto f = c.make(con, user);
            ASSERT_TRUE(f->KvoRptNVC1);
            EXPECT_TRUE(f->KvoRptNVC1->GetFooterStr().endsWith(LoadZarnResString(text)))
                << f->KvoRptNVC1->GetFooterStr().toStdString();
        }
        auto form = c.make(con, "COSTS");
        EXPECT_TRUE(form->pnlButtons->OKEnabled());
        if (c.activity) {
            EXPECT_TRUE(form->rptOptions->CheckBox(1)->isChecked());
            EXPECT_EQ(form->rptOptions->CheckBox(1)->text(), QStringLiteral("Installation in Margin"));
            // These checks ask isHidden and not isVisible, because the form has not been shown and
            // isVisible would be false for every child.
            EXPECT_TRUE(form->rptOptions->CheckBox(0)->isHidden());
            form->rptPostedStatus->Button(2)->click();
            EXPECT_FALSE(form->rptOptions->CheckBox(0)->isHidden());
            EXPECT_FALSE(form->rptOptions->CheckBox(1)->isHidden());
            // Going back hides the first box again and must leave the user's tick in the second
            // one alone.
            form->rptPostedStatus->Button(1)->click();
            EXPECT_TRUE(form->rptOptions->CheckBox(0)->isHidden());
            EXPECT_TRUE(form->rptOptions->CheckBox(1)->isChecked());
        } else {
            // The second document type fixes the posted status at its first choice, locks it and
            // takes away the third date type.
            form->rptDocType->Button(1)->click();
            EXPECT_EQ(form->rptPostedStatus->ItemIndex(), 0);
            EXPECT_FALSE(form->rptPostedStatus->isEnabled());
            EXPECT_FALSE(form->rptDateType->Button(0)->isHidden());
            EXPECT_FALSE(form->rptDateType->Button(1)->isHidden());
            EXPECT_TRUE(form->rptDateType->Button(2)->isHidden());
            auto *classes = form->findChild<TKvoADSRptAllListBox *>(QStringLiteral("rptItemClass"));
            ASSERT_TRUE(classes);
            classes->SetAllChecked(false);
            classes->Clear();
            // The test raises the change event itself, so the check on OK does not depend on
            // whether Clear does so. With an empty class list there is nothing to report on and OK
            // goes off.
            classes->OnChange(classes);
            EXPECT_FALSE(form->pnlButtons->OKEnabled());
        }
    }

    // The summaries: the department list in place of the salesperson list.
    con->execute(QStringLiteral("UPDATE Sys SET ARPERIOD = '0003'"));
    // Opened after the period was set to 0003, so the footers below must show 00 and, across the
    // century, 99.
    auto form = dialog<TfrmPostedSalesForYear>("COSTS");
    EXPECT_FALSE(form->rptSalesman->isHidden());
    EXPECT_TRUE(form->rptDepartment->isHidden());
    form->rptGroupBy->Button(1)->click();
    EXPECT_TRUE(form->rptSalesman->isHidden());
    EXPECT_FALSE(form->rptDepartment->isHidden());
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
    form->rptDepartment->SetAllChecked(false);
    form->rptDepartment->Clear();
    form->rptDepartment->OnChange(form->rptDepartment);
    EXPECT_FALSE(form->pnlButtons->OKEnabled());
    // The department list is still empty here. OK comes back because only the list that belongs to
    // the chosen grouping counts.
    form->rptGroupBy->Button(0)->click();
    EXPECT_TRUE(form->pnlButtons->OKEnabled());
    EXPECT_TRUE(form->rptCurrent->GetFooterStr().contains(QStringLiteral("Current Year")));
    EXPECT_TRUE(form->rptCurrent->GetFooterStr().endsWith(QStringLiteral("00"))) << form->rptCurrent->GetFooterStr().toStdString();
    EXPECT_TRUE(form->rptPrevious->GetFooterStr().contains(QStringLiteral("Last Year")));
    EXPECT_TRUE(form->rptPrevious->GetFooterStr().endsWith(QStringLiteral("99")));

    // Cleared first so that the entries found can only come from InstallReportUnits, and cleared
    // again afterwards so that they do not remain for other tests.
    ClearReportRegistrations();
    InstallReportUnits();
    for (const char *entry : {"Posted Sales Summary", "Quote Summary", "Work in Progress Summary",
                              "Sales Activity Report (By Sales Person)", "Sales Activity Report (Detail)",
                              "Sales Activity Report (Summary)", "Sales By Class Report"})
        EXPECT_TRUE(ReportAvailable(QLatin1String(entry))) << entry;
    ClearReportRegistrations();

    for (const auto &[doing, png] : {std::pair{TDoing::doPosted, "posted-sales-summary-dialog.png"},
                                     std::pair{TDoing::doQuotes, "quote-summary-dialog.png"},
                                     std::pair{TDoing::doWIP, "wip-summary-dialog.png"}}) {
        auto shown = dialog<TfrmPostedSalesForYear>("COSTS", doing);
        // Each dialog is shown before it is grabbed so that the picture has its final layout. The
        // pictures are kept as artifacts, and only the saving is checked.
        shown->show();
        EXPECT_TRUE(shown->grab().save(QDir(artifactDir()).filePath(QLatin1String(png))));
    }
    auto byDepartment = dialog<TfrmPostedSalesForYear>("COSTS");
    byDepartment->rptGroupBy->Button(1)->click();
    byDepartment->show();
    EXPECT_TRUE(byDepartment->grab().save(QDir(artifactDir()).filePath(QStringLiteral("summary-by-department-dialog.png"))));
    auto activity = dialog<TfrmSalesActD>("COSTS");
    activity->rptPostedStatus->Button(2)->click();
    activity->show();
    EXPECT_TRUE(activity->grab().save(QDir(artifactDir()).filePath(QStringLiteral("sales-activity-dialog.png"))));
}

// ---- sales activity ------------------------------------------------------------

class Activity : public SalesSummaries {
protected:
    // Adds unposted documents with separate installation prices and costs, so that each switch on
    // the activity reports leads to a different figure.
    void SetUp() override
    {
        SalesSummaries::SetUp();
        item(QStringLiteral("ZA"), 0, QStringLiteral("ZC"), QStringLiteral("Berber Sand"));
        item(QStringLiteral("ZL"), 3, QStringLiteral("ZC"), QStringLiteral("Labour Fit"));
        item(QStringLiteral("ZK"), 6, QStringLiteral("ZC"), QStringLiteral("Kit Bundle"));
        struct Doc {
            const char *type, *number, *salesman;
            double subTotal, cost, buffered, installTc, installBc, install;
            double finance; // 0: no finance company
            double financeTot;
        };
        // "ab", "AB", "ab": the upper-case codes alike, the codes not.
        const Doc docs[] = {
            {"I", "ZI000001", "ab", 100, 40, 45, 30, 35, 20, 0, 7},
            {"I", "ZI000002", "AB", 50, 10, 10, 10, 10, 0, 9.5, 5},
            {"I", "ZI000003", "ab", 10, 4, 4, 3, 3, 0, 0, 0},
            {"C", "ZC000001", "Cy", -50, 50, 50, 50, 50, 0, 0, 0},
            {"I", "ZI000004", "Cy", 0, 0, 0, 0, 0, 0, 0, 0},
        };
        for (const Doc &d : docs)
            document(QLatin1String(d.type), QLatin1String(d.number), QStringLiteral("  Z901"), d.subTotal,
                     {{QStringLiteral("SALESMAN"), QLatin1String(d.salesman)},
                      {QStringLiteral("COST"), money(d.cost)},
                      {QStringLiteral("SALESCOST"), money(d.buffered)},
                      {QStringLiteral("INSTALL_TC"), money(d.installTc)},
                      {QStringLiteral("INSTALL_BC"), money(d.installBc)},
                      {QStringLiteral("INSTALL_P"), money(d.install)},
                      {QStringLiteral("FINANCE"), d.finance != 0 ? QVariant(d.finance) : QVariant()},
                      {QStringLiteral("FINANCETOT"), money(d.financeTot)},
                      {QStringLiteral("POSTED"), false}});
        // The labour line of 20.00 and the goods at 2 times 40.00 make up the subtotal of 100.00.
        // The kit line at 999 is not part of it and must not show up in the reports.
        detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZL"), 1, 20, 12, 12, 1);
        detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZA"), 2, 40, 10, 11, 2);
        detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZK"), 1, 999, 1, 1, 3);
        detail(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZA"), 1, 50, 10, 10, 1);
    }
};

TEST_F(Activity, BySalespersonGivesEachExactCodeOneLineInUpperCaseOrderWithTheFigureRules)
{
    struct Case {
        const char *user;
        bool inMargin;
        // Without right 3 the cost column goes, which narrows the report from 129 to 116. The
        // margin is still worked out from the buffered cost.
        int width;
        const char *ab, *upperAb;
    };
    const Case cases[] = {
        // Finance of "ab" is null though FINANCETOT holds 7: none counted.
        {"COSTS", true, 129, "ab 110.00 0.00 20.00 110.00 44.00 0.00 66.00 60.00",
         "AB 50.00 0.00 0.00 50.00 10.00 5.00 35.00 77.78"},
        // Installation outside the margin: net 110 - 20, cost INSTALL_TC.
        {"COSTS", false, 129, "ab 110.00 0.00 20.00 90.00 33.00 0.00 57.00 63.33", nullptr},
        // Buffered costs outside the margin: INSTALL_BC; without right 3 no cost column.
        {"BUFFER", false, 129, "ab 110.00 0.00 20.00 90.00 38.00 0.00 52.00 57.78", nullptr},
        {"PLAIN", false, 116, "ab 110.00 0.00 20.00 90.00 0.00 52.00 57.78", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.inMargin ? " in margin" : " outside"));
        auto form = dialog<TfrmSalesActivity>(c.user);
        form->rptOptions->CheckBox(1)->setChecked(c.inMargin);
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales Activity Report (By Sales Person)"))) << text.toStdString();
        // The needle "ab 1" matches by case, so it finds the lower-case code only. Its two
        // invoices, 100 and 10, must have been added into one line.
        EXPECT_EQ(line(text, QStringLiteral("ab 1")), QLatin1String(c.ab)) << text.toStdString();
        EXPECT_EQ(squeezedWith(text, QStringLiteral("AB 50.00")).size(), 1);
        if (c.upperAb) {
            EXPECT_EQ(line(text, QStringLiteral("AB 50.00")), QLatin1String(c.upperAb));
        }
        const QString squeezed = text.simplified();
        // indexOf gives -1 for missing text, and that would satisfy the comparison on the next
        // line, so presence is checked first.
        EXPECT_GE(squeezed.indexOf(QStringLiteral("AB 50.00")), 0);
        // AB and ab are equal in upper case. They stay separate lines with the exact code AB
        // first, and Cy follows both.
        EXPECT_LT(squeezed.indexOf(QStringLiteral("AB 50.00")), squeezed.indexOf(QStringLiteral("ab 110.00")));
        EXPECT_LT(squeezed.indexOf(QStringLiteral("ab 110.00")), squeezed.indexOf(QStringLiteral("Cy ")));
        EXPECT_FALSE(text.contains(QStringLiteral("Grand Total")));
    }
}

TEST_F(Activity, DetailAndSummaryListEveryDocumentWithAnAmountAndTheDetailItsItemLines)
{
    struct Case {
        const char *user;
        bool detail, inMargin;
        int width;
    };
    const Case cases[] = {
        {"COSTS", true, true, 180},
        {"COSTS", true, false, 180},
        {"PLAIN", true, true, 164},
        {"COSTS", false, true, 171},
        {"PLAIN", false, true, 155},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.detail ? " detail" : " summary") + (c.inMargin ? " in" : " out"));
        // Held through the base class shared by the two forms, so the checks below serve both
        // reports.
        std::unique_ptr<TSalesActDocuments> form;
        if (c.detail)
            form = dialog<TfrmSalesActD>(c.user);
        else
            form = dialog<TfrmSalesActS>(c.user);
        form->rptOptions->CheckBox(1)->setChecked(c.inMargin);
        // The type column is widened to hold its letter.
        EXPECT_EQ(form->Writer().ReportWidth, c.width + TKvoReport::CodeWidth(1) - 1);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(c.detail ? QStringLiteral("Sales Activity Report (Detail)")
                                           : QStringLiteral("Sales Activity Report (Summary)")))
            << text.toStdString();
        // The credit of -50 with a cost of 50 is listed; the all-zero one not.
        const bool costs = c.width == 180 || c.width == 171;
        // -50.00 less a cost of 50.00 is -100.00, and the percentage keeps the sign of that loss,
        // -200.00. The credit's installation costs are also 50 and its installation price is zero,
        // so the line is the same with installation in or out of the margin.
        EXPECT_EQ(line(text, QStringLiteral("ZC000001")),
                  costs ? QStringLiteral("C ZC000001 Z901 Rimu Homes 0.00 -50.00 0.00 -50.00 50.00 0.00 -100.00 -200.00")
                        : QStringLiteral("C ZC000001 Z901 Rimu Homes 0.00 -50.00 0.00 -50.00 0.00 -100.00 -200.00"))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("ZI000004")));
        EXPECT_EQ(linesWith(text, QStringLiteral("Grand Total")).size(), 1);
        EXPECT_FALSE(text.contains(QStringLiteral("Total for")));
        EXPECT_FALSE(text.contains(QStringLiteral("Kit Bundle")));
        EXPECT_EQ(text.contains(QStringLiteral("Labour Fit")), c.detail);
        if (!c.detail)
            continue;
        EXPECT_TRUE(text.contains(QStringLiteral("Item Description")));
        // A labour line: its price as sales and installation; its net and
        // cost only with installation in the margin.
        EXPECT_EQ(line(text, QStringLiteral("Labour Fit")),
                  !costs       ? QStringLiteral("ZL Labour Fit 20.00 0.00 20.00 20.00 N/A 8.00 40.00")
                  : c.inMargin ? QStringLiteral("ZL Labour Fit 20.00 0.00 20.00 20.00 12.00 N/A 8.00 40.00")
                               : QStringLiteral("ZL Labour Fit 20.00 0.00 20.00 0.00 0.00 N/A 0.00 0.00"))
            << text.toStdString();
        // The financed document's item line: no margin of its own.
        const QStringList berber = squeezedWith(text, QStringLiteral("Berber Sand"));
        ASSERT_EQ(berber.size(), 2);
        // Two at 40.00 with a unit cost of 10.00 leave 60.00 of 80.00, or 75.00 %. The buffered
        // unit cost is 11.00 and gives other figures, so the check applies to the users with costs
        // only.
        EXPECT_TRUE(berber[0].simplified().endsWith(QStringLiteral("N/A 60.00 75.00")) || !costs) << berber[0].toStdString();
        EXPECT_TRUE(berber[1].simplified().endsWith(QStringLiteral("N/A N/A N/A"))) << berber[1].toStdString();
        // The financed document's own line carries its finance.
        EXPECT_TRUE(line(text, QStringLiteral("ZI000002")).contains(QStringLiteral(" 5.00 "))) << text.toStdString();
    }
}

// ---- sales by class -------------------------------------------------------------

TEST_F(SalesSummaries, SalesByClassSharesCostsWithinTheTotalAndCountsTheMonthOnlyInsideTheWindow)
{
    // ZQ belongs to a class without a description row, and ZK is a kit whose 999 must not be
    // counted. The other three lines give 100 + 50 + 40 = 190 in sales and 60 + 0 + 20 = 80 in
    // cost.
    item(QStringLiteral("ZA"), 0, QStringLiteral("ZC"), QStringLiteral("Berber Sand"));
    item(QStringLiteral("ZV"), 0, QStringLiteral("ZV"), QStringLiteral("Sheet Grey"));
    item(QStringLiteral("ZQ"), 0, QStringLiteral("QQ"), QStringLiteral("No Class Row"));
    item(QStringLiteral("ZK"), 6, QStringLiteral("ZC"), QStringLiteral("Kit Bundle"));
    document(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("  Z901"), 190, {{QStringLiteral("POSTED"), false}});
    detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZA"), 2, 50, 30, 40, 1);
    detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZV"), 1, 50, 0, 0, 2);
    detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZQ"), 1, 40, 20, 20, 3);
    detail(QStringLiteral("I"), QStringLiteral("ZI000001"), QStringLiteral("ZK"), 1, 999, 1, 1, 4);
    const QDate lastYear = QDate::currentDate().addYears(-1);
    document(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("  Z901"), 50, {{QStringLiteral("POSTED"), false}});
    // This invoice is moved back a year so that the default run leaves it out. The window test
    // further down asks for it.
    redate(QStringLiteral("ZI000002"), lastYear);
    detail(QStringLiteral("I"), QStringLiteral("ZI000002"), QStringLiteral("ZA"), 1, 50, 30, 30, 1);
    struct Case {
        const char *user;
        int width;
        const char *carpets, *noRow, *total;
    };
    // Each group of four is cost, share of the total cost, margin percentage and sales, first for
    // the month and then for the window. Carpets have 60.00 of 80.00, so 75.00 %, and a margin of
    // 40.00 on 100.00. PLAIN loses the cost columns, and its share is 80 of 100 from the buffered
    // costs.
    const Case cases[] = {
        {"COSTS", 142, "Zed Carpets 60.00 75.00 40.00 100.00 60.00 75.00 40.00 100.00",
         "20.00 25.00 50.00 40.00 20.00 25.00 50.00 40.00", "80.00 100.00 57.89 190.00 80.00 100.00 57.89 190.00"},
        // Without right 3 the shares stay, from the buffered costs.
        {"PLAIN", 110, "Zed Carpets 80.00 20.00 100.00 80.00 20.00 100.00", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        auto form = dialog<TfrmSalesByClass>(c.user);
        EXPECT_EQ(form->Writer().ReportWidth, c.width);
        const QString text = reportText(*form);
        EXPECT_TRUE(text.contains(QStringLiteral("Sales By Class Report"))) << text.toStdString();
        EXPECT_EQ(line(text, QStringLiteral("Zed Carpets")), QLatin1String(c.carpets)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("999")));
        if (c.noRow) {
            // No ITEMCLASS row: an empty description.
            EXPECT_EQ(squeezedWith(text, QLatin1String(c.noRow)), QStringList{QLatin1String(c.noRow)}) << text.toStdString();
            EXPECT_EQ(squeezedWith(text, QLatin1String(c.total)), QStringList{QLatin1String(c.total)});
            // A class without cost has no share.
            EXPECT_EQ(line(text, QStringLiteral("Zed Vinyl")).section(QLatin1Char(' '), 2, 3), QStringLiteral("0.00 0.00"));
        }
    }
    // One picked class, bound: only its lines.
    auto picked = dialog<TfrmSalesByClass>("COSTS");
    picked->rptItemClass->SetAllChecked(false);
    // The text shown is the description and the value is the class code. The code is bound, so it
    // must not be found quoted in the SQL.
    picked->rptItemClass->AddItem(QStringLiteral("Zed Vinyl"), QStringLiteral("ZV"));
    EXPECT_FALSE(picked->Statement().Text().contains(QStringLiteral("'ZV'")));
    const QString one = reportText(*picked);
    // The options block's line and the class's own.
    EXPECT_EQ(squeezedWith(one, QStringLiteral("Zed Vinyl")).size(), 2) << one.toStdString();
    EXPECT_TRUE(squeezedWith(one, QStringLiteral("Zed Carpets")).isEmpty());
    // A window of last year's month: no month columns, the window's line.
    auto form = dialog<TfrmSalesByClass>("COSTS");
    // The window runs from the first of that month to the invoice's own day, so the last day has
    // to be included. The current month lies outside it and its columns stay zero. The single line
    // costs 30.00 of 50.00 and carries the whole cost, hence 100.00 and 40.00.
    setDates(*form, QDate(lastYear.year(), lastYear.month(), 1), lastYear);
    const QString old = reportText(*form);
    EXPECT_EQ(line(old, QStringLiteral("Zed Carpets")), QStringLiteral("Zed Carpets 0.00 0.00 0.00 0.00 30.00 100.00 40.00 50.00"))
        << old.toStdString();
    // A total without cost: its share 0.00.
    con->execute(QStringLiteral("DELETE FROM OEDet WHERE Item <> 'ZV'"));
    // Only the vinyl line with no cost is left, so the total cost is zero. The share must then
    // print as 0.00 and not divide by zero, while the margin is 100.00 %. The class line and the
    // total line end in the same figures, which is why two matches are expected. The deletion
    // removes the other rows, so this stays last.
    auto vinyl = dialog<TfrmSalesByClass>("COSTS");
    const QString v = reportText(*vinyl);
    EXPECT_EQ(squeezedWith(v, QStringLiteral("0.00 0.00 100.00 50.00 0.00 0.00 100.00 50.00")),
              (QStringList{QStringLiteral("Zed Vinyl 0.00 0.00 100.00 50.00 0.00 0.00 100.00 50.00"),
                           QStringLiteral("0.00 0.00 100.00 50.00 0.00 0.00 100.00 50.00")}))
        << v.toStdString();
}

} // namespace summaries_test
