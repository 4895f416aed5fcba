/*
 * Checks the job progress report from the choice of an order to the drawn page. SetUp stores one
 * order with a small stage tree and one without stages; the tests pick an order in the report's
 * dialog, run DoReport and read the resulting lines by their kind. The order must be chosen before
 * DoReport, since the report prints the dialog's chosen row. Further tests work on the dialog's
 * find box alone, and the last draws a page and measures where the text begins.
 */
#include "CPReportFixture.h"

#include "zarn/db/DataSet.h"
#include "zarn/oe/CPJobProgress.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/test/Pictures.h"

namespace zarn::oe::test {
namespace {

class CPJobProgressTest : public CPReportTest {
protected:
    void SetUp() override
    {
        CPReportTest::SetUp();
        db::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        // The tree is built to cover each case of the print: stage 1 is a branch holding 2 and 3,
        // stage 4 stands beside it at the top, and stage 5 hangs under 4. Only type "B" makes a
        // branch, so 5 is never reached.
        Stage branch{1};
        branch.nType = QStringLiteral("B");
        Stage a{2};
        a.parent = 1;
        Stage b{3};
        b.parent = 1;
        b.position = 2;
        Stage leaf{4};
        leaf.position = 2;
        Stage orphan{5};
        orphan.parent = 4; // under a stage that is no branch
        // The last argument is the current stage: 2 for this order, while the -1 of the next one
        // means that no stage is current.
        addDoc(1, {branch, a, b, leaf, orphan}, 2);
        addDoc(2, {}, -1);
    }
    // The body lines of the chosen order's report: column 0 and column 1.
    QList<QPair<QString, QString>> body(TCPJobProgressReport &report, const QString &number)
    {
        TfrmCPRptJobInfo &d = report.Dialog();
        // Making the row current in the grid is what chooses the order for the report. Rows and
        // grid share their index, so the position found in one serves for the other.
        for (int i = 0; i < int(d.Rows().size()); ++i)
            if (d.Rows()[size_t(i)].number == number)
                d.grid->setCurrentCell(i, 0);
        report.DoReport(60, 200);
        QList<QPair<QString, QString>> out;
        for (int i = 0; i < report.LineCount(); ++i) {
            const TRptLine &line = report.Line(i);
            // Stage lines are of kind liColumns. The headings (liColumnsCenter) and the legend
            // (liLine) have other kinds, so an order without stages gives an empty list here.
            if (line.kind == TLineType::liColumns)
                out << qMakePair(line.texts.value(0), line.texts.value(1));
        }
        return out;
    }
    QStringList plain(const TKvoReport &report)
    {
        QStringList out;
        for (int i = 0; i < report.LineCount(); ++i)
            if (report.Line(i).kind == TLineType::liLine && !report.Line(i).texts.value(0).isEmpty())
                out << report.Line(i).texts[0];
        return out;
    }
};

TEST_F(CPJobProgressTest, TheTreePrintsIndentedWithTheCurrentStageMarked)
{
    TCPJobProgressReport report(con);
    // One level below a branch adds four blanks to the name. The mark has a column of its own, so
    // ">" does not shift the text.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral(" "), QStringLiteral("Stage 1")},
        {QStringLiteral(">"), QStringLiteral("    Stage 2")},
        {QStringLiteral(" "), QStringLiteral("    Stage 3")},
        {QStringLiteral(" "), QStringLiteral("Stage 4")},
    };
    EXPECT_EQ(body(report, QStringLiteral("1")), expected); // stage 5 sits under no branch
    EXPECT_EQ(report.Dialog().KvoNVC_Order->GetFooterStr(),
              QStringLiteral("Order Progress for : Order # : 1 for Cust # : 1001 Customer : Harbour Floors"));
    bool headed = false;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).kind == TLineType::liColumnsCenter && report.Line(i).texts.value(12) == QLatin1String("Repor"))
            headed = true;
    EXPECT_TRUE(headed);
}

TEST_F(CPJobProgressTest, AFinishedPathMarksNothingAndAnOrderWithoutStagesStillPrintsTheLegend)
{
    // No stage has the ID -1, so a finished path matches none and all marks stay blank.
    con->execute(QStringLiteral("UPDATE OE SET CP_Stage = -1 WHERE TRIM(Number) = '1'"));
    {
        TCPJobProgressReport report(con);
        for (const auto &[mark, text] : body(report, QStringLiteral("1")))
            EXPECT_EQ(mark, QStringLiteral(" ")) << text.toStdString();
    }
    TCPJobProgressReport empty(con);
    EXPECT_TRUE(body(empty, QStringLiteral("2")).isEmpty());
    const QStringList lines = plain(empty);
    // An assertion and not an expectation, because last() below must not be called on an empty
    // list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines.contains(QStringLiteral("Legend")));
    EXPECT_EQ(lines.last(), QStringLiteral("C : Current Stage"));
}

TEST_F(CPJobProgressTest, FindingByCreatedNeedsADateAndLeavesTheListOtherwise)
{
    TfrmCPRptJobInfo d(con);
    ASSERT_EQ(d.Rows().size(), 2u);
    EXPECT_TRUE(d.bbnOK->isEnabled());
    d.rgFindBy->Button(4)->click();
    d.edFind->setText(QStringLiteral("31/02"));
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // Through the button, the refusal reaches the user as prompt 6023 and not as an exception. The
    // two rows read earlier must survive it.
    d.btnFind->click();
    EXPECT_EQ((*prompts)->records().last().number, 6023);
    EXPECT_EQ(d.Rows().size(), 2u);
    d.edFind->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    d.btnFind->click();
    EXPECT_EQ(d.Rows().size(), 2u);
    // Both orders were created today, so tomorrow's date is valid but finds none. With no order
    // left to choose, OK is disabled.
    d.edFind->setText(today.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    d.btnFind->click();
    EXPECT_TRUE(d.Rows().empty());
    EXPECT_FALSE(d.bbnOK->isEnabled());
    d.rgFindBy->Button(2)->click(); // another find clears the text and lists all again
    EXPECT_TRUE(d.edFind->text().isEmpty());
    EXPECT_EQ(d.Rows().size(), 2u);
}

// '%', '_' and '\\' typed into the find match themselves, not any text.
TEST_F(CPJobProgressTest, FindsMatchTypedWildcardsAsThemselves)
{
    addDoc(3, {}, -1);
    addDoc(4, {}, -1);
    const std::pair<int, const char *> salesmen[] = {{1, "O'BRIEN"}, {2, "A_B"}, {3, "50%"}, {4, "BK\\1"}};
    // Numbers are stored right-aligned in eight places, so 1 is padded with seven blanks to match
    // the column exactly.
    for (const auto &[n, salesman] : salesmen)
        con->execute(QStringLiteral("UPDATE OE SET SALESMAN = :S WHERE NUMBER = :N"),
                     {{QStringLiteral("S"), QLatin1String(salesman)}, {QStringLiteral("N"), QStringLiteral("%1").arg(n, 8)}});
    TfrmCPRptJobInfo d(con);
    ASSERT_EQ(d.Rows().size(), 4u);
    const std::pair<const char *, const char *> cases[] = {{"_", "2"}, {"%", "3"}, {"\\", "4"}, {"o'brien", "1"}, {"a%b", ""}};
    for (const auto &[typed, number] : cases) {
        // The find is chosen before the text is typed, since changing it clears the box.
        d.rgFindBy->Button(3)->click();
        d.edFind->setText(QLatin1String(typed));
        d.btnFind->click();
        QStringList found;
        for (const auto &row : d.Rows())
            found << row.number;
        EXPECT_EQ(found.join(QLatin1Char(',')), QLatin1String(number)) << typed;
    }
}

TEST_F(CPJobProgressTest, APreviewPageRendersToAnImage)
{
    TCPJobProgressReport report(con);
    // Called for its effect, not its result: it chooses order 1 and builds the lines that are
    // drawn below.
    body(report, QStringLiteral("1"));
    QImage page(1400, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // The font comes first because the line height is measured from the painter's current font,
    // and the widths are set up with the same painter.
    painter.setFont(QFont(ReportFontFamily(), 8));
    report.SetupWidth(painter);
    const int lineHeight = painter.fontMetrics().height();
    for (int i = report.PageStart(1); i < report.PageEnd(1); ++i)
        report.TextOut(painter, 20, 20 + (i - report.PageStart(1)) * lineHeight, i);
    // The painter has to finish before the image is saved and its pixels are read.
    painter.end();
    const QString dir = QDir::tempPath() + QStringLiteral("/zarn-oecp");
    QDir().mkpath(dir);
    EXPECT_TRUE(page.save(dir + QStringLiteral("/jobprogress.png")));

    // The tree as drawn: the third stage, under the branch, starts further
    // right than the first.
    const auto firstInk = [&](const QString &stage) {
        // Finds the stage's line, then looks from the left, one pixel column at a time, for the
        // first dark one. The answer is its x, or -1 when the stage is not on the page or left no
        // ink.
        for (int i = report.PageStart(1); i < report.PageEnd(1); ++i)
            if (report.Line(i).kind == TLineType::liColumns && report.Line(i).texts.value(1) == stage) {
                // The same sum as in the drawing loop: the fourth line of the page starts at 20 +
                // 3 * lineHeight. If one changes, the other must too, or the scan reads a
                // different line.
                const int top = 20 + (i - report.PageStart(1)) * lineHeight;
                for (int x = 0; x < page.width(); ++x)
                    if (zarn::test::pixelsNear(page, Qt::black, QRect(x, top, 1, lineHeight)) > 0)
                        return x;
            }
        return -1;
    };
    // Text starts at x = 20, but the mark of stage 1 is a blank. Its first ink is therefore the
    // name in the next column, further right than 20.
    const int first = firstInk(QStringLiteral("Stage 1"));
    EXPECT_GT(first, 20);
    EXPECT_GT(firstInk(QStringLiteral("    Stage 3")), first);

    // What the page prints: the stages with the current one marked, no
    // stage that sits under no branch, and the legend.
    QStringList printed;
    // simplified() reduces runs of blanks to one, so the mark ">" and the indented name read as ">
    // Stage 2". The indentation itself is covered by the pixel check above.
    for (int i = report.PageStart(1); i < report.PageEnd(1); ++i)
        printed << report.Line(i).texts.join(QLatin1Char(' ')).simplified();
    const QString page1 = printed.join(QLatin1Char('\n'));
    for (const QString &s : {QStringLiteral("> Stage 2"), QStringLiteral("Stage 1"), QStringLiteral("Stage 3"),
                             QStringLiteral("Stage 4"), QStringLiteral("Legend"), QStringLiteral("C : Current Stage")})
        EXPECT_TRUE(page1.contains(s)) << s.toStdString() << "\n" << page1.toStdString();
    EXPECT_FALSE(page1.contains(QStringLiteral("Stage 5"))) << page1.toStdString();
}

} // namespace
} // namespace zarn::oe::test
