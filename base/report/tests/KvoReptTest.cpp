// Lines and pages of the text-report engine.
#include "SampleReport.h"

#include "zarn/base/ReportFit.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"

#include <QScopeGuard>

using namespace zarn;
using namespace zarn::test;

namespace {

// A line in words: its kind and texts.
QString describe(const TRptLine &line)
{
    switch (line.kind) {
    case TLineType::liLine: return QStringLiteral("line:") + line.texts.value(0);
    case TLineType::liCenter: return QStringLiteral("center:") + line.texts.join(QLatin1Char('|'));
    case TLineType::liCenterNM: return QStringLiteral("centernm:") + line.texts.join(QLatin1Char('|'));
    case TLineType::liColumns: return QStringLiteral("cols:") + line.texts.value(0);
    case TLineType::liColumnsCenter: return QStringLiteral("ccols:") + line.texts.value(0);
    case TLineType::liSeparators: return QStringLiteral("sep:") + line.texts.value(0);
    }
    return {};
}

QString pageHeader(int page)
{
    return QStringLiteral("center:|Halvorn Floors|") + ZarnFormat(LoadZarnResString(5022), {page});
}

const QString kContinued = QStringLiteral("center:|") + LoadZarnResString(5020) + QStringLiteral("|");

} // namespace

TEST(KvoReport, ContinuedFooterKeepsTheLastTwoRowsOfEachPage)
{
    SampleReport report(200);
    report.ShowContinued = true;
    report.ShowDate = false;
    ASSERT_TRUE(report.DoReport(60, 100));

    struct Row {
        int index;
        QString text;
    };
    const Row rows[] = {
        {0, pageHeader(1)},
        {2, QStringLiteral("center:|Sample Sales Report|")},
        {4, QStringLiteral("line:") + LoadZarnResString(5021)},
        {5, QStringLiteral("line:    Dates : 01/03/2024 to 31/03/2024")},
        {6, QStringLiteral("line:    Customer : All")},
        {7, QStringLiteral("sep:-")},
        {8, QStringLiteral("cols:ITEM0001")},
        {57, QStringLiteral("cols:ITEM0050")},
        {58, QStringLiteral("line:")},
        {59, kContinued},
        {60, pageHeader(2)},
        {63, QStringLiteral("cols:ITEM0051")},
        {117, QStringLiteral("cols:ITEM0105")},
        {118, QStringLiteral("line:")},
        {119, kContinued},
        {120, pageHeader(3)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(describe(report.Line(r.index)), r.text) << "row " << r.index;

    // Every page ends with the footer; on the last page it is blank.
    ASSERT_EQ(report.LineCount() % 60, 0);
    const int last = report.PageCount();
    for (int page = 1; page <= last; ++page) {
        EXPECT_EQ(describe(report.Line(page * 60 - 2)), QStringLiteral("line:")) << "page " << page;
        EXPECT_EQ(describe(report.Line(page * 60 - 1)), page < last ? kContinued : QStringLiteral("line:"))
            << "page " << page;
    }
}

TEST(KvoReport, WithoutFooterEachPageStartsWithItsHeader)
{
    SampleReport report(130, false);
    report.ShowDate = false;
    ASSERT_TRUE(report.DoReport(60, 100));
    EXPECT_EQ(report.PageCount(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(describe(report.Line((page - 1) * 60)), pageHeader(page));
    // No form: the header is three lines and a blank.
    EXPECT_EQ(describe(report.Line(4)), QStringLiteral("cols:ITEM0001"));
    EXPECT_EQ(describe(report.Line(59)), QStringLiteral("cols:ITEM0056"));
}

TEST(KvoReport, HeaderShowsRunStampAndOptionsOnlyOnPageOne)
{
    SampleReport report(100);
    // The run date follows the program's date format, not the system's.
    const QString format = db::shortDateFormat();
    db::setShortDateFormat(QStringLiteral("yyyy~MM~dd"));
    const auto restore = qScopeGuard([&] { db::setShortDateFormat(format); });
    ASSERT_TRUE(report.DoReport(60, 100));
    EXPECT_TRUE(report.RunStamp().startsWith(QDate::currentDate().toString(QStringLiteral("yyyy~MM~dd")) + QStringLiteral(" - ")))
        << report.RunStamp().toStdString();
    EXPECT_EQ(report.Line(0).texts.value(0), report.RunStamp());
    const QString optionsTitle = QStringLiteral("line:") + LoadZarnResString(5021);
    EXPECT_EQ(describe(report.Line(4)), optionsTitle);
    for (int i = 60; i < report.LineCount(); ++i)
        EXPECT_NE(describe(report.Line(i)), optionsTitle) << "row " << i;

    report.ShowOptions = false;
    ASSERT_TRUE(report.DoReport(60, 100));
    EXPECT_EQ(describe(report.Line(4)), QStringLiteral("cols:ITEM0001"));
}

TEST(KvoReport, FillOutCompletesTheLastPage)
{
    struct Case {
        bool continued;
        int bodyEnd;      // lines held when the body calls FillOut
        int afterFillOut; // lines held after it
    };
    const Case cases[] = {
        {false, 30, 60},
        {true, 30, 58}, // the last two come from the end of DoReport
        {false, 60, 60},
        {true, 58, 58},
    };
    for (const Case &c : cases) {
        SampleReport report;
        report.ShowContinued = c.continued;
        int afterFillOut = -1;
        report.body = [&](SampleReport &r) {
            while (r.LineCount() < c.bodyEnd)
                r.AddLine(QStringLiteral("x"));
            r.FillOut();
            afterFillOut = r.LineCount();
        };
        ASSERT_TRUE(report.DoReport(60, 100));
        EXPECT_EQ(afterFillOut, c.afterFillOut) << c.continued << " " << c.bodyEnd;
        EXPECT_EQ(report.LineCount(), 60) << c.continued << " " << c.bodyEnd;
    }
}

TEST(KvoReport, PageCountTakesAPartlyFilledLastPage)
{
    // Without a form the header is four lines on page 1 and three after.
    struct Case {
        int bodyLines;
        int lines;
        int pages;
    };
    const Case cases[] = {{0, 0, 0}, {1, 5, 1}, {56, 60, 1}, {57, 64, 2}, {113, 120, 2}, {114, 124, 3}};
    for (const Case &c : cases) {
        SampleReport report(0, false);
        report.body = [&](SampleReport &r) {
            for (int i = 0; i < c.bodyLines; ++i)
                r.AddLine(QStringLiteral("x"));
        };
        report.DoReport(60, 100);
        EXPECT_EQ(report.LineCount(), c.lines) << c.bodyLines;
        EXPECT_EQ(report.PageCount(), c.pages) << c.bodyLines;
    }
}

TEST(KvoReport, TextsAreCutAndColumnsFitted)
{
    const QString longText(300, QLatin1Char('w'));
    SampleReport report;
    report.body = [&](SampleReport &r) {
        r.AddLine(longText);
        r.AddLineCenter(longText, longText, longText);
        r.AddCols({255, 255}, {}, {longText, QStringLiteral("b")});
        r.AddColsFixedWidths({5, 3}, {}, {QStringLiteral("abcdefg"), QStringLiteral("xy")});
        r.AddColsFixedWidths({5, 3}, {}, {QStringLiteral("abcdefg")}); // not one text per column
    };
    ASSERT_TRUE(report.DoReport(1000, 100));
    const int first = report.LineCount() - 5;
    EXPECT_EQ(report.Line(first).texts, QStringList{QString(255, QLatin1Char('w'))});
    for (const QString &t : report.Line(first + 1).texts)
        EXPECT_EQ(t.size(), 255);
    EXPECT_EQ(report.Line(first + 2).texts.value(0).size(), 255);
    EXPECT_EQ(report.Line(first + 3).texts, (QStringList{QStringLiteral("abcde"), QStringLiteral("xy")}));
    EXPECT_EQ(report.Line(first + 4).texts, QStringList{QStringLiteral("abcdefg")});
}

TEST(KvoReport, GeometryAndOrientation)
{
    EXPECT_EQ(TKvoReport::CalcWidth({10, 40, 12}), 64);
    EXPECT_EQ(TKvoReport::CalcWidth({}), 0);

    SampleReport report(1); // 64 characters wide
    report.SetOrientation(TKvoReportOrientation::roLandscape);
    ASSERT_TRUE(report.DoReport(60, 100));
    EXPECT_EQ(report.Margin(), 18);
    EXPECT_EQ(report.Orientation(), TKvoReportOrientation::roLandscape);
    report.SetOrientation(TKvoReportOrientation::roPortrait); // lines exist: refused
    EXPECT_EQ(report.Orientation(), TKvoReportOrientation::roLandscape);
    ASSERT_TRUE(report.DoReport(60, 50));
    EXPECT_EQ(report.Margin(), 0);
}

TEST(KvoReport, ColumnLayoutsAreShared)
{
    SampleReport report;
    report.body = [](SampleReport &r) {
        r.AddCols({4, 5}, {}, {QStringLiteral("a")});
        r.AddCols({6}, {}, {QStringLiteral("b")});
        r.AddCols({4, 5}, {}, {QStringLiteral("c")});
    };
    ASSERT_TRUE(report.DoReport(1000, 100));
    const int n = report.LineCount();
    EXPECT_EQ(report.Line(n - 3).widths.get(), report.Line(n - 1).widths.get());
    EXPECT_NE(report.Line(n - 3).widths.get(), report.Line(n - 2).widths.get());
}

TEST(KvoReport, ColumnLetters)
{
    const std::pair<int, const char *> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                  {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(TKvoReport::ColumnLetters(column), QString::fromLatin1(letters)) << column;
}

// The printed-fit check of a made report names each value wider than its
// column that runs into the next column's text (or is cut to its column),
// and none once the same value is wrapped within it.
TEST(KvoReport, AValueWiderThanItsColumnIsNamedAndAWrappedOneIsNot)
{
    const QString company = QStringLiteral("Harbourside Apartments Body Corp");
    const TAligns kAligns{TAlignment::taLeftJustify, TAlignment::taLeftJustify};
    SampleReport report;
    bool wrapped = false;
    report.body = [&](SampleReport &r) {
        if (wrapped)
            r.AddColsWrapped({25, 10}, kAligns, {company, QStringLiteral("1042")});
        else
            r.AddCols({25, 10}, kAligns, {company, QStringLiteral("1042")});
    };
    ASSERT_TRUE(report.DoReport(1000, 100));
    const QStringList cut = ReportColumnFaults(report);
    ASSERT_EQ(cut.size(), 1) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut.first().contains(QStringLiteral("column 1: \"") + company + QStringLiteral("\" needs ")))
        << cut.first().toStdString();
    EXPECT_TRUE(cut.first().endsWith(QStringLiteral(" of 25 characters"))) << cut.first().toStdString();

    // Named by the heading of its column.
    SampleReport headed;
    headed.body = [&](SampleReport &r) {
        r.AddCols({25, 10}, kAligns, {QStringLiteral("Company"), QStringLiteral("Job #")}, true);
        r.AddCols({25, 10}, kAligns, {company, QStringLiteral("1042")});
    };
    ASSERT_TRUE(headed.DoReport(1000, 100));
    const QList<TPrintFault> named = ReportColumnFaultList(headed);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named.first().column, QStringLiteral("Company"));
    EXPECT_EQ(named.first().text, company);
    EXPECT_EQ(named.first().room, 25);
    // Or by titles aligned as their columns with a double rule under them.
    SampleReport ruled;
    ruled.body = [&](SampleReport &r) {
        r.AddCols({25, 10}, kAligns, {QStringLiteral("Company"), QStringLiteral("Job #")});
        r.AddSeparators({25, 10}, QStringLiteral("=="));
        r.AddCols({25, 10}, kAligns, {company, QStringLiteral("1042")});
    };
    ASSERT_TRUE(ruled.DoReport(1000, 100));
    ASSERT_EQ(ReportColumnFaultList(ruled).size(), 1);
    EXPECT_EQ(ReportColumnFaultList(ruled).first().column, QStringLiteral("Company"));

    // A value cut to its column is named whole.
    SampleReport cutDate;
    cutDate.body = [&](SampleReport &r) {
        r.AddColsFixedWidths({10, 10}, kAligns, {QStringLiteral("31 Oct 2026"), QStringLiteral("1042")});
    };
    ASSERT_TRUE(cutDate.DoReport(1000, 100));
    const QList<TPrintFault> cutNamed = ReportColumnFaultList(cutDate);
    ASSERT_EQ(cutNamed.size(), 1);
    EXPECT_EQ(cutNamed.first().text, QStringLiteral("31 Oct 2026"));
    EXPECT_EQ(cutNamed.first().room, 10);

    wrapped = true;
    SampleReport whole;
    whole.body = report.body;
    ASSERT_TRUE(whole.DoReport(1000, 100));
    EXPECT_TRUE(ReportColumnFaults(whole).isEmpty()) << ReportColumnFaults(whole).join(QLatin1Char('\n')).toStdString();
}

// A capital code wider than the digits its column is measured in takes the
// blank after its column, or the blank a right-aligned neighbour leaves, and
// is not named; one that reaches the next column's text, runs into an empty
// next column, or out of the last column is.
TEST(KvoReport, AValueIsNamedOnlyWhereItRunsIntoTheNextColumnsText)
{
    using enum TAlignment;
    struct Case {
        const char *what;
        TWidths widths;
        TAligns aligns;
        QStringList texts;
        bool named;
    };
    const Case cases[] = {
        {"one capital in the gap before a left-aligned name", {1, 20}, {taLeftJustify, taLeftJustify},
         {QStringLiteral("W"), QStringLiteral("Harbourside")}, false},
        {"a capital code in the gap", {3, 10}, {taLeftJustify, taLeftJustify},
         {QStringLiteral("ABC"), QStringLiteral("Navy")}, false},
        {"a capital code into a left-aligned name", {6, 10}, {taLeftJustify, taLeftJustify},
         {QStringLiteral("WWWWWW"), QStringLiteral("Navy")}, true},
        {"a capital code into the blank of a right-aligned figure", {6, 10}, {taLeftJustify, taRightJustify},
         {QStringLiteral("WWWWWW"), QStringLiteral("12.50")}, false},
        {"a capital code into a right-aligned figure", {6, 6}, {taLeftJustify, taRightJustify},
         {QStringLiteral("WWWWWW"), QStringLiteral("12.50")}, true},
        {"a capital code into an empty column", {6, 10, 5}, {taLeftJustify, taLeftJustify, taLeftJustify},
         {QStringLiteral("WWWWWW"), QString(), QStringLiteral("x")}, true},
        {"a capital code out of the last column", {10, 6}, {taLeftJustify, taLeftJustify},
         {QStringLiteral("Navy"), QStringLiteral("WWWWWW")}, true},
        {"a right-aligned figure back over a name", {6, 4}, {taLeftJustify, taRightJustify},
         {QStringLiteral("Navy"), QStringLiteral("WWWWW")}, true},
    };
    for (const Case &c : cases) {
        SampleReport report;
        report.body = [&](SampleReport &r) { r.AddCols(c.widths, c.aligns, c.texts); };
        ASSERT_TRUE(report.DoReport(1000, 100));
        const QList<TPrintFault> faults = ReportColumnFaultList(report);
        if (!c.named) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.value(0).line().toStdString();
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << c.what;
        const qsizetype column = c.texts.indexOf(faults.first().text);
        EXPECT_TRUE(column >= 0 && faults.first().room == c.widths.at(column)) << c.what;
    }
}

// A column of codes measured in digits runs its capitals out of the line or
// into the column before it; one of CodeWidth's characters holds them.
TEST(KvoReport, ACodeColumnHasRoomForItsCapitals)
{
    using enum TAlignment;
    struct Line {
        TWidths widths;
        TAligns aligns;
        QStringList texts;
    };
    struct Case {
        const char *what;
        Line line;
        qsizetype code; // the column of codes
    };
    const Case cases[] = {
        {"a document-type letter centred in the first column",
         {{1, 8}, {taCenter, taRightJustify}, {QStringLiteral("O"), QStringLiteral("10042")}}, 0},
        {"a batch with its leading blank, right-aligned first",
         {{8, 11}, {taRightJustify, taCenter}, {QStringLiteral(" CHQDEMO"), QStringLiteral("25/12/2026")}}, 0},
        {"a batch after a right-aligned period",
         {{4, 8, 25},
          {taRightJustify, taRightJustify, taLeftJustify},
          {QStringLiteral("2612"), QStringLiteral(" CHQDEMO"), QStringLiteral("Cheques")}},
         1},
        {"an item code as long as its column",
         {{15, 35}, {taRightJustify, taLeftJustify}, {QStringLiteral("ZBTW-CHARCOAL-4"), QStringLiteral("Charcoal Berber")}},
         0},
    };
    for (const Case &c : cases) {
        for (bool measured : {false, true}) {
            TWidths widths = c.line.widths;
            if (measured)
                widths[c.code] = TKvoReport::CodeWidth(widths[c.code]);
            SampleReport report;
            report.body = [&](SampleReport &r) { r.AddCols(widths, c.line.aligns, c.line.texts); };
            ASSERT_TRUE(report.DoReport(1000, 200));
            const QList<TPrintFault> faults = ReportColumnFaultList(report);
            if (measured) {
                EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.value(0).line().toStdString();
                EXPECT_GT(widths[c.code], c.line.widths[c.code]) << c.what;
            } else {
                ASSERT_EQ(faults.size(), 1) << c.what;
                EXPECT_EQ(faults.first().text, c.line.texts[c.code]) << c.what;
            }
        }
    }
}

// Each part of the page heading stands a blank clear of the next, and no
// plain line runs past the report's rule (the option block wraps within
// it): on a report as narrow as a few columns the run's date runs into the
// shop's name and is named, a line wider than the report is named, and
// nothing is once the report is as wide as its heading needs.
TEST(KvoReport, AHeadingPartRunningIntoTheNextAndALinePastTheRuleAreNamed)
{
    const QString shop = QStringLiteral("Harbourside Flooring Ltd");
    const QString before = QStringLiteral("heading, before \"") + shop + QLatin1Char('"');
    const QString past = QStringLiteral("line past the rule");
    struct Case {
        const char *what;
        bool narrow;     // 30 characters, else the heading's own width
        int lineExtra;   // a plain line of digits this much wider than the report; none below 0
        QStringList named;
    };
    const Case cases[] = {
        {"a narrow report", true, -1, {before}},
        {"a report as wide as its heading", false, -1, {}},
        {"a line one digit past the rule", false, 1, {past}},
        {"a line as wide as the rule", false, 0, {}},
    };
    for (const Case &c : cases) {
        SampleReport report;
        report.Company = shop;
        report.ReportWidth = c.narrow ? 30 : report.HeadingWidth();
        report.body = [&](SampleReport &r) {
            if (c.lineExtra >= 0)
                r.AddLine(QString(r.ReportWidth + c.lineExtra, QLatin1Char('0')));
            r.itemRow(1);
        };
        ASSERT_TRUE(report.DoReport(1000, 200));
        const QList<TPrintFault> faults = ReportLineFaultList(report);
        QStringList columns;
        for (const TPrintFault &f : faults)
            columns << f.column;
        columns.removeDuplicates();
        // The shop's name may run into the page number as well.
        columns.removeAll(QStringLiteral("heading, before \"") + FormatZarnMessage(5022, {1}) + QLatin1Char('"'));
        EXPECT_EQ(columns, c.named) << c.what;
        for (const TPrintFault &f : faults) {
            if (f.column == before) {
                EXPECT_EQ(f.text, report.RunStamp()) << c.what;
                EXPECT_LT(f.room, f.needed) << c.what;
            }
            if (f.column == past) {
                EXPECT_EQ(f.room, report.ReportWidth) << c.what;
                EXPECT_EQ(f.needed, report.ReportWidth + c.lineExtra) << c.what;
            }
        }
    }

    // A narrow report laid out as wide as its heading, ruled by '=' and '-'
    // lines: its width's count of '=' runs past the rule, its text rule
    // does not.
    SampleReport wide;
    wide.Company = shop;
    wide.ReportWidth = 30;
    wide.WideAsHeading = true;
    bool counted = true;
    wide.body = [&](SampleReport &r) {
        r.AddLine(counted ? QString(r.ReportWidth, QLatin1Char('=')) : r.TextRule(QLatin1Char('=')));
        r.AddLine(r.TextRule(QLatin1Char('-')));
        r.itemRow(1);
    };
    ASSERT_TRUE(wide.DoReport(1000, 200));
    EXPECT_EQ(wide.ReportWidth, wide.HeadingWidth());
    const QList<TPrintFault> ruled = ReportLineFaultList(wide);
    ASSERT_EQ(ruled.size(), 1) << ruled.value(1).line().toStdString();
    EXPECT_EQ(ruled.first().column, past);
    counted = false;
    ASSERT_TRUE(wide.DoReport(1000, 200));
    EXPECT_TRUE(ReportLineFaultList(wide).isEmpty()) << ReportLineFaultList(wide).value(0).line().toStdString();
    EXPECT_EQ(wide.TextRule(QLatin1Char('-')), QString(wide.ReportWidth, QLatin1Char('-')));
    EXPECT_LT(wide.TextRule(QLatin1Char('=')).size(), wide.ReportWidth);
}
