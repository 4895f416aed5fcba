/*
 * Checks how the quote conversion report sorts documents into raised, converted, from scratch and
 * from previous periods, and what rate and total follow from that. Each test stores documents,
 * some pointing back at the one they were made from, then builds the form and hands it to the
 * report. The form's Gather reads the database when called, and Merged folds its result into one
 * summary per salesperson for the graph, while the printed report keeps entities apart. A body
 * line has eleven cells: the name, four pairs of count and value, the rate and the total.
 */
#include "ContactReportFixture.h"

#include "zarn/charts/Chart.h"
#include "zarn/cm/ContactReportKit.h"
#include "zarn/cm/QuoteConversion.h"
#include "zarn/reportcontrols/KvoRptChoice.h"

#include <QPushButton>
#include <QRadioButton>

namespace zarn::cm::test {
namespace {

class QuoteConversionTest : public ContactReportTest {
protected:
    void SetUp() override
    {
        ContactReportTest::SetUp();
        customer(QStringLiteral("1"), QStringLiteral("Ash Flooring"));
    }
    // A document made from `fromNumber` of `fromType` (none: from scratch).
    void doc(const QString &type, const QString &number, const QString &salesman, double amount, const QDate &date,
             const QString &fromNumber = {}, const QString &fromType = {}, const QString &entity = QStringLiteral("1"))
    {
        db::Params more{{"ENTITY", entity}};
        // Both columns are set together or not at all; without them the document counts as made
        // from scratch. The number is padded on the left to eight characters, as in the archive
        // row stored further down, so "1" becomes seven spaces and a 1.
        if (!fromNumber.isEmpty()) {
            more.insert(QStringLiteral("NUMBERFROM"), fromNumber.rightJustified(8));
            more.insert(QStringLiteral("TYPEFROM"), fromType);
        }
        document(type, number, QStringLiteral("1"), salesman, amount, date, more);
    }
};

// The rate is (converted + previous + scratch) / (scratch + previous + raised). The total adds the
// values of converted, scratch and previous, so quotes that were raised but not sold add nothing
// to it.
TEST_F(QuoteConversionTest, TheCountingRulesGiveFiftyPercentAndLeaveOutWhatCameFromNoQuoteOfTheRange)
{
    const QDate before = firstOfMonth.addDays(-10);
    // SAM: three quotes raised, one of them converted (even after the range),
    // one invoice from scratch.
    doc(QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today);
    doc(QStringLiteral("Q"), QStringLiteral("2"), QStringLiteral("SAM"), 200, today);
    // Type G counts as a quote raised just as type Q does, which brings SAM to three worth 100 +
    // 200 + 300 = 600.
    doc(QStringLiteral("G"), QStringLiteral("3"), QStringLiteral("SAM"), 300, today);
    doc(QStringLiteral("O"), QStringLiteral("4"), QStringLiteral("SAM"), 250, today.addDays(40), QStringLiteral("1"),
        QStringLiteral("Q"));
    doc(QStringLiteral("I"), QStringLiteral("5"), QStringLiteral("SAM"), 50, today);
    // A sale made from a quote of the range counts nowhere; one made from an
    // order, or from a quote that is gone, neither.
    doc(QStringLiteral("I"), QStringLiteral("6"), QStringLiteral("SAM"), 70, today, QStringLiteral("2"), QStringLiteral("Q"));
    // Dated before the range, so this order does not count itself; it is only here for invoice 8
    // to point at.
    doc(QStringLiteral("O"), QStringLiteral("7"), QStringLiteral("SAM"), 10, before);
    doc(QStringLiteral("I"), QStringLiteral("8"), QStringLiteral("SAM"), 20, today, QStringLiteral("7"), QStringLiteral("O"));
    doc(QStringLiteral("I"), QStringLiteral("9"), QStringLiteral("SAM"), 30, today, QStringLiteral("99"), QStringLiteral("Q"));
    // ann: a quote of last period sold now, and a credit note from scratch.
    doc(QStringLiteral("Q"), QStringLiteral("10"), QStringLiteral("ann"), 400, before);
    doc(QStringLiteral("I"), QStringLiteral("11"), QStringLiteral("ann"), 400, today, QStringLiteral("10"), QStringLiteral("Q"));
    // A credit note counts as a document from scratch with its negative value, so ann's total is
    // 400 - 40 = 360.
    doc(QStringLiteral("C"), QStringLiteral("12"), QStringLiteral("ann"), -40, today);
    // A salesperson with quotes only: rate and total 0.
    doc(QStringLiteral("Q"), QStringLiteral("13"), QStringLiteral("Ben"), 80, today);
    // The archive holds a conversion too.
    exec(QStringLiteral("INSERT INTO OEOldOrders (NUMBER, TYPE, NumberFrom, TypeFrom, \"DATE\") VALUES "
                        "('      20', 'O', '       3', 'G', :D)"),
         {{"D", today}});

    TfrmQuoteConversion form(con);
    TQuoteConversionRpt report(form);
    EXPECT_EQ(report.ReportWidth, 144);
    const QStringList lines = bodyLines(report);
    // SAM's three conversions are quote 1 through order 4, quote 2 through invoice 6 and quote 3
    // through the archive. They add 600 from the quotes, not the 250 and 70 of the sales. The last
    // line sums the totals: 360 + 0 + 650 = 1,010.
    const QStringList expected = {
        // name | raised | converted | scratch | previous | rate | total
        "ann|0|0.00|0|0.00|1|-40.00|1|400.00|100.00 %|360.00",
        "Ben|1|80.00|0|0.00|0|0.00|0|0.00|0.00 %|0.00",
        "SAM|3|600.00|3|600.00|1|50.00|0|0.00|100.00 %|650.00",
        "||||||||||1,010.00",
    };
    EXPECT_EQ(lines, expected);
    // Three raised, one converted, one from scratch: (1 + 0 + 1) / (1 + 0 + 3).
    doc(QStringLiteral("Q"), QStringLiteral("14"), QStringLiteral("Zed"), 10, today);
    doc(QStringLiteral("Q"), QStringLiteral("15"), QStringLiteral("Zed"), 10, today);
    doc(QStringLiteral("Q"), QStringLiteral("16"), QStringLiteral("Zed"), 10, today);
    doc(QStringLiteral("O"), QStringLiteral("17"), QStringLiteral("Zed"), 10, today.addDays(60), QStringLiteral("14"),
        QStringLiteral("Q"));
    doc(QStringLiteral("I"), QStringLiteral("18"), QStringLiteral("Zed"), 10, today);
    // The form was built before Zed's documents were stored, so this also shows that Gather reads
    // afresh. Zed sorts after the other names and is therefore the last entry.
    const auto merged = TfrmQuoteConversion::Merged(form.Gather());
    ASSERT_EQ(merged.back().name, QStringLiteral("Zed"));
    EXPECT_EQ(QString::number(merged.back().Rate().toDouble(), 'f', 2) + QStringLiteral(" %"), QStringLiteral("50.00 %"));
}

// The period's documents are read in no particular order: salespeople whose
// codes differ only in case still print as the codes sort, whichever was
// stored first.
TEST_F(QuoteConversionTest, CodesThatDifferOnlyInCasePrintInOneOrderWhicheverWasStoredFirst)
{
    // Both storing orders must give the same names. SAM and sam stay two people, and the tie
    // between them is settled by the code itself, where upper case sorts first.
    for (const bool lowerFirst : {true, false}) {
        SCOPED_TRACE(lowerFirst ? "lower case stored first" : "upper case stored first");
        // Each round starts without documents, since the numbers begin at 1 again.
        exec(QStringLiteral("DELETE FROM OE"));
        const QStringList codes = lowerFirst ? QStringList{"sam", "SAM", "Amy"} : QStringList{"Amy", "SAM", "sam"};
        for (int i = 0; i < codes.size(); ++i)
            doc(QStringLiteral("Q"), QString::number(i + 1), codes[i], 10 * (i + 1), today);
        TfrmQuoteConversion form(con);
        QStringList names;
        for (const TConversionSummary &s : TfrmQuoteConversion::Merged(form.Gather()))
            names << s.name;
        EXPECT_EQ(names, (QStringList{"Amy", "SAM", "sam"}));
    }
}

// The report keeps the three entities on pages of their own, while the graph adds them up: SAM has
// one quote raised and two invoices from scratch, so (0 + 0 + 2) / (2 + 0 + 1) = 66.6667.
TEST_F(QuoteConversionTest, EntitiesPrintOnPagesOfTheirOwnAndMergeIntoOneBarAndAMissingEntityCountsAsUnknown)
{
    exec(QStringLiteral("DELETE FROM ENTITY"));
    exec(QStringLiteral("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES ('1', 'North Shop')"));
    exec(QStringLiteral("INSERT INTO ENTITY (ENTITY, \"DESC\") VALUES ('2', 'South Shop')"));
    multiAcct(true);
    doc(QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("SAM"), 100, today, {}, {}, QStringLiteral("1"));
    doc(QStringLiteral("I"), QStringLiteral("2"), QStringLiteral("SAM"), 100, today, {}, {}, QStringLiteral("2"));
    // Entity 9 has no row in ENTITY, yet its invoice must still be printed and counted, under
    // "(Unknown)".
    doc(QStringLiteral("I"), QStringLiteral("3"), QStringLiteral("SAM"), 60, today, {}, {}, QStringLiteral("9"));

    TfrmQuoteConversion form(con);
    EXPECT_FALSE(form.rptEntity->isHidden());
    TQuoteConversionRpt report(form);
    QStringList lines = bodyLines(report);
    EXPECT_EQ(lines, (QStringList{"Entity : North Shop", "SAM|1|100.00|0|0.00|0|0.00|0|0.00|0.00 %|0.00",
                                  "Entity : South Shop", "SAM|0|0.00|0|0.00|1|100.00|0|0.00|100.00 %|100.00",
                                  "Entity : (Unknown)", "SAM|0|0.00|0|0.00|1|60.00|0|0.00|100.00 %|60.00",
                                  "||||||||||160.00"}));
    EXPECT_EQ(report.PageCount(), 3);

    form.show();
    form.rgOutput->Button(1)->click();
    form.bbnOK->click();
    ASSERT_TRUE(form.GraphShown());
    const charts::TChartSeries &bar = form.dbcGraph->series(0);
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.point(0).label, QStringLiteral("SAM"));
    EXPECT_NEAR(bar.point(0).value, 66.6667, 0.0001);
    EXPECT_EQ(form.dbcGraph->series(1).count(), 1);
    EXPECT_TRUE(form.bbnPrint->isEnabled());
    // The first OK with graph output draws the graph and leaves the form open; a second OK with
    // the graph already showing accepts the dialog.
    form.bbnOK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(QuoteConversionTest, NoDocumentsPrintHeadingsARuleAndAZeroTotalWhileTheGraphSays6002AndStays)
{
    TfrmQuoteConversion form(con);
    TQuoteConversionRpt report(form);
    const QStringList lines = allLines(report);
    // The headings have seven cells where a body line has eleven, because each pair of count and
    // value shares one caption.
    EXPECT_TRUE(lines.contains(QStringLiteral("Sales Person|Quotes|Quotes|Docs. Raised|Quotes From|Rate|Total")));
    EXPECT_TRUE(lines.contains(QStringLiteral("|Raised|Converted|From Scratch|Prev. Periods||")));
    EXPECT_EQ(bodyLines(report), QStringList{QStringLiteral("||||||||||0.00")});
    // The date range only; "Results" adds no line, nor does the hidden entity.
    EXPECT_EQ(form.MakeFooterStr().split(kOptionLineSeparator).size(), 1) << form.MakeFooterStr().toStdString();
    EXPECT_TRUE(form.MakeFooterStr().startsWith(QStringLiteral("Date Range : ")));
    form.show();
    form.rgOutput->Button(1)->click();
    (*prompts)->addAnswers({QStringLiteral("ok")});
    form.bbnOK->click();
    // With nothing to draw, OK ends in this prompt, and the form remains open without a graph.
    EXPECT_EQ((*prompts)->records().last().number, 6002);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.GraphShown());
}

} // namespace
} // namespace zarn::cm::test
