// The label-sheet printer over a recording printer and over the PDF printer:
// the paper it asks for, where each label lands, how the sheets fill, and how
// it refuses layouts that cannot print.
#include "RecordingLabelPrinter.h"

#include "zarn/ad/LabelPrint.h"
#include "zarn/base/Print.h"
#include "zarn/test/Artifacts.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zarn;
using namespace zarn::ad;
using zarn::labeltest::RecordingLabelPrinter;

namespace {

QString lps(const char *t) { return QString::fromUtf8(t); }

// A sheet of `across` x `down` labels 2 x 1 inch on a pitch of 2.5 x 1.2
// inch, starting half an inch in and a quarter down, printed on a recording
// printer at 600 to the inch whose printable area starts 60 and 30 pixels in.
struct Sheet {
    // In pixels at 600 to the inch a label is 1200 x 600 and the pitch 1500 x 720. The third
    // column then spans 3240 to 4440 of the 4800 printable pixels, so all three columns fit.
    explicit Sheet(int across = 3, int down = 2) : printer(600, {4800, 6000}, {60, 30})
    {
        labels.LabelAcross = quint16(across);
        labels.LabelDown = quint16(down);
        labels.SetLabelWidth(2000);
        labels.SetLabelLength(1000);
        labels.SetLabelHPitch(2500);
        labels.SetLabelVPitch(1200);
        labels.SetLabelLeftMargin(500);
        labels.SetLabelTopMargin(250);
        labels.SetPrinter(&printer);
        // Notes the page count and the label's rectangle at the moment each label is filled. The
        // lambda holds `this`, so a Sheet must stay where it was made. A test that sets its own
        // OnFillLabel replaces this one and leaves `rects` empty.
        labels.OnFillLabel = [this](void *) { rects.push_back({printer.pages, labels.LabelRect()}); };
    }
    // QueryMore answers true for `count` labels.
    void wantLabels(int count)
    {
        // Counts each question as well as answering it, so a run of 7 labels ends with `asked` at
        // 8: seven times yes and one no.
        labels.QueryMore = [this, count](void *) { return ++asked <= count; };
    }
    TmeLabelPrint labels;
    RecordingLabelPrinter printer;
    std::vector<std::pair<int, QRect>> rects;
    int asked = 0;
};

struct PaperCase {
    const char *name;
    int code;
    bool landscape;
    // The fields the printer must be told are set; a size or length whose flag is absent is
    // expected to stay 0.
    unsigned fields;
    int paperSize, paperLength, paperWidth;
};

// User paper is passed by its lengths in tenths of a millimetre: 8268 thousandths of an inch give
// 2100 and 11693 give 2970. Landscape swaps the two, so the sheet's width becomes the paper
// length. Paper known by a code is passed by that code alone, even though the same lengths are set
// on the layout.
TEST(LabelSheetPrinter, AsksThePrinterForThePaperAndOrientationOfTheSheet)
{
    const PaperCase cases[] = {
        {"user paper in landscape", 256, true, dmfOrientation | dmfPaperLength | dmfPaperWidth, 0, 2100, 2970},
        {"user paper upright", 256, false, dmfOrientation | dmfPaperLength | dmfPaperWidth, 0, 2970, 2100},
        {"A4 by its code", 9, false, dmfOrientation | dmfPaperSize, 9, 0, 0},
    };
    for (const PaperCase &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        sheet.labels.PaperCode = c.code;
        sheet.labels.LabelLandscape = c.landscape;
        sheet.labels.SetLabelPWidth(8268);
        sheet.labels.SetLabelPLength(11693);
        sheet.wantLabels(1);
        sheet.labels.Print();
        const TLabelDeviceMode &m = sheet.printer.mode;
        EXPECT_EQ(m.fields, c.fields);
        EXPECT_EQ(m.landscape, c.landscape);
        EXPECT_EQ(m.paperSize, c.paperSize);
        EXPECT_EQ(m.paperLength, c.paperLength);
        EXPECT_EQ(m.paperWidth, c.paperWidth);
    }
}

TEST(LabelSheetPrinter, KeepsLengthsInThousandthsOfAnInchRoundedHalfUp)
{
    TmeLabelPrint labels;
    labels.SetBorderLeft(0.0625);
    EXPECT_EQ(labels.Stored(TmeLabelPrintCustom::idxBorderLeft), 63);
    EXPECT_DOUBLE_EQ(labels.BorderLeft(), 0.063);
    labels.SetInches(TmeLabelPrintCustom::idxLabelWidth, 2.6254);
    EXPECT_EQ(labels.LabelWidth(), 2625);
    labels.SetInches(TmeLabelPrintCustom::idxLabelWidth, 2.6255);
    EXPECT_EQ(labels.LabelWidth(), 2626);
    // Start values, and the stored layout read back whole.
    TmeLabelPrint fresh;
    EXPECT_EQ(fresh.LabelWidth(), 8500);
    EXPECT_EQ(fresh.LabelLength(), 11000);
    EXPECT_EQ(fresh.LabelAcross, 1);
    EXPECT_EQ(fresh.PaperCode, 1);
    EXPECT_TRUE(fresh.PrintAcross);
    EXPECT_TRUE(fresh.SkipPartial);
    labels.LabelAcross = 3;
    labels.LabelLandscape = true;
    // `labels` now differs from the start values in width, columns and orientation, so equality
    // shows that loading really replaced them.
    fresh.LoadStoredValues(labels.StoredValues());
    EXPECT_EQ(fresh.StoredValues(), labels.StoredValues());
    QStringList names;
    for (const auto &[name, value] : labels.StoredValues())
        names << name;
    // Fixes both the names and their order. The borders, PrintAcross and SkipPartial are not among
    // the stored values, so a caller that needs them must set them after loading a layout.
    EXPECT_EQ(names.join(lps(",")), lps("LabelAcross,LabelDown,PaperCode,LabelWidth,LabelLength,LabelLeftMargin,"
                                    "LabelTopMargin,LabelHPitch,LabelVPitch,LabelPLength,LabelPWidth,LabelLandscape"));
}

struct PlaceCase {
    const char *name;
    bool across;
    int labels;
    quint16 length;
    // Where label `index` lands, on which page.
    int index, page, left, top, width, height;
};

// With three columns, printing across puts index 3 in column 0 of row 1, one vertical pitch down.
// Printing down fills the two rows of a column first, so index 1 already lands there. A label
// length of 0 takes the width instead, giving 1200 x 1200 pixels.
TEST(LabelSheetPrinter, PlacesEachLabelByItsColumnRowAndTheSheetOrder)
{
    // Left start 500 thousandths = 300 pixels less the offset 60; top 150 - 30.
    const PlaceCase cases[] = {
        {"first label", true, 1, 1000, 0, 1, 240, 120, 1200, 600},
        {"across: the second right of the first", true, 2, 1000, 1, 1, 240 + 1500, 120, 1200, 600},
        {"down: the second below the first", false, 2, 1000, 1, 1, 240, 120 + 720, 1200, 600},
        {"across: the fourth starts the second row", true, 4, 1000, 3, 1, 240, 120 + 720, 1200, 600},
        {"no length: as high as wide", true, 1, 0, 0, 1, 240, 120, 1200, 1200},
        {"the seventh on a second page", true, 7, 1000, 6, 2, 240, 120, 1200, 600},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        sheet.labels.PrintAcross = c.across;
        sheet.labels.SetLabelLength(c.length);
        sheet.wantLabels(c.labels);
        sheet.labels.Print();
        // Stops here on a wrong count, since the next line indexes into `rects`.
        ASSERT_EQ(int(sheet.rects.size()), c.labels);
        const auto &[page, rect] = sheet.rects[size_t(c.index)];
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(rect.left(), c.left);
        EXPECT_EQ(rect.top(), c.top);
        EXPECT_EQ(rect.width(), c.width);
        EXPECT_EQ(rect.height(), c.height);
    }
}

// Three columns by two rows hold six labels, so the seventh opens a second page within the same
// job. The hooks around printing run once for the job and not once for each page.
TEST(LabelSheetPrinter, SevenLabelsOnASheetOfSixTakeTwoPagesWithOneOnTheSecond)
{
    Sheet sheet;
    sheet.wantLabels(7);
    int before = 0, after = 0;
    sheet.labels.BeforePrint = [&](void *) { ++before; };
    sheet.labels.AfterPrint = [&](void *) { ++after; };
    sheet.labels.Print();
    EXPECT_EQ(sheet.printer.begun, 1);
    EXPECT_EQ(sheet.printer.pages, 2);
    EXPECT_EQ(sheet.printer.ended, 1);
    EXPECT_EQ(sheet.printer.aborted, 0);
    int onSecond = 0;
    for (const auto &[page, rect] : sheet.rects)
        onSecond += page == 2;
    EXPECT_EQ(onSecond, 1);
    // Asked once before the first label and once after each.
    EXPECT_EQ(sheet.asked, 8);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(LabelSheetPrinter, PrintLineWritesAtCharacterWidthsInAndLineHeightsDown)
{
    Sheet sheet;
    QFont font(lps("Arial"));
    font.setPointSize(10);
    sheet.labels.SetFont(font);
    sheet.wantLabels(2);
    int lineHeight = 0, charWidth = 0;
    sheet.labels.OnFillLabel = [&](void *) {
        lineHeight = sheet.labels.LineHeight();
        charWidth = sheet.labels.AverageCharWidth();
        sheet.labels.PrintLine(2, 3, lps("Line two"));
    };
    sheet.labels.Print();
    ASSERT_GT(lineHeight, 0);
    ASSERT_GT(charWidth, 0);
    ASSERT_EQ(sheet.printer.texts.size(), 2u);
    // The recorder notes the baseline of a text, while PrintLine places its top; the ascent makes
    // up the difference.
    const int ascent = sheet.printer.ascent(font);
    // The second label: one pitch (1500 pixels) right of the first.
    const QPointF expected[] = {{240.0 + 3 * charWidth, 120.0 + 2 * lineHeight + ascent},
                                {240.0 + 1500 + 3 * charWidth, 120.0 + 2 * lineHeight + ascent}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sheet.printer.texts[size_t(i)].text, lps("Line two"));
        EXPECT_NEAR(sheet.printer.texts[size_t(i)].baseline.x(), expected[i].x(), 0.5);
        EXPECT_NEAR(sheet.printer.texts[size_t(i)].baseline.y(), expected[i].y(), 0.5);
    }
    // The printer's measure of the font, at its resolution.
    const QFontMetrics measured(font, sheet.printer.FontDevice());
    EXPECT_EQ(lineHeight, measured.height());
    EXPECT_EQ(charWidth, measured.averageCharWidth());
}

// A line that is too wide is still printed; it is also listed in FitFaults after the run. The
// cases overrun in two ways: one by a long text from column 0, the other by a short text that
// starts too far right.
TEST(LabelSheetPrinter, NamesEachLineThatRunsPastItsLabelsRightEdgeAndLogsItUnderItsTitle)
{
    // A 2-inch label (144 points) in 10-point Arial.
    struct LineCase {
        quint16 line, column;
        QString text;
        bool fits;
    };
    const LineCase cases[] = {
        {0, 0, lps("Harbourside"), true},
        {1, 0, QString(40, QLatin1Char('W')), false},
        {2, 30, lps("Mount Eden"), false},
        {3, 2, lps("Auckland 1024"), true},
    };
    Sheet sheet;
    QFont font(lps("Arial"));
    font.setPointSize(10);
    sheet.labels.SetFont(font);
    sheet.labels.Title = lps("Test labels");
    sheet.wantLabels(1);
    sheet.labels.OnFillLabel = [&](void *) {
        for (const LineCase &c : cases)
            sheet.labels.PrintLine(c.line, c.column, c.text);
    };
    QTemporaryDir dir;
    const QString log = dir.filePath(lps("fit.log"));
    // The log path is taken from the environment, so it is set just around this one print; left
    // set, it would make later prints in the process write there too.
    qputenv("ZARN_PRINT_FIT_LOG", log.toLocal8Bit());
    sheet.labels.Print();
    qunsetenv("ZARN_PRINT_FIT_LOG");

    // The log holds a line for the print itself, then one for each fault, led by the title, in the
    // order of FitFaults.
    QStringList expected{lps("printed\tTest labels")};
    for (const LineCase &c : cases) {
        // Faults are matched to cases by their text, so the texts of the cases must differ from
        // one another.
        const bool named = std::any_of(sheet.labels.FitFaults().begin(), sheet.labels.FitFaults().end(),
                                       [&](const TPrintFault &f) { return f.text == c.text; });
        EXPECT_EQ(named, !c.fits) << c.text.toStdString();
    }
    for (const TPrintFault &f : sheet.labels.FitFaults()) {
        EXPECT_GT(f.needed, f.room) << f.text.toStdString();
        expected << lps("Test labels\t") + f.line();
    }
    ASSERT_EQ(sheet.labels.FitFaults().size(), 2);
    EXPECT_EQ(sheet.labels.FitFaults().at(0).column, lps("line 2"));
    EXPECT_EQ(sheet.labels.FitFaults().at(0).room, 144);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

// `aborted` is 1 where the refusal comes after the job has begun and 0 where it comes before; the
// same number is expected of AfterPrint.
struct FailCase {
    const char *name;
    std::function<void(Sheet &)> arrange;
    const char *message;
    int aborted;
};

TEST(LabelSheetPrinter, RefusesSheetsItCannotPrintAndSaysWhy)
{
    // Faulty layouts are refused before a job begins. Positions are judged against the printable
    // area only once it has begun: a left margin of 0 less the 60-pixel offset starts every column
    // at -60 when the pitch is 0, and a width of 9000 makes 5400 pixels against 4800. Borders of 1
    // inch on both sides use up the whole 2-inch width.
    const FailCase cases[] = {
        {"every position off the printable area", [](Sheet &t) {
             t.labels.SetLabelLeftMargin(0);
             t.labels.SetLabelHPitch(0);
         },
         "No printable labels", 1},
        {"labels wider than the paper", [](Sheet &t) { t.labels.SetLabelWidth(9000); }, "No printable labels", 1},
        {"no column", [](Sheet &t) { t.labels.LabelAcross = 0; }, "Invalid label layout", 0},
        {"no row", [](Sheet &t) { t.labels.LabelDown = 0; }, "Invalid label layout", 0},
        {"borders leave no width", [](Sheet &t) {
             t.labels.SetBorderLeft(1.0);
             t.labels.SetBorderRight(1.0);
         },
         "Invalid label layout", 0},
        {"borders leave no height", [](Sheet &t) { t.labels.SetBorderTop(1.5); }, "Invalid label layout", 0},
        {"a printer without a device mode", [](Sheet &t) { t.printer.hasMode = false; },
         "Error retrieving DeviceMode", 0},
    };
    for (const FailCase &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        c.arrange(sheet);
        // Far more labels than the sheet has positions, so the run cannot end simply because the
        // labels ran out.
        sheet.wantLabels(1000);
        int after = 0;
        sheet.labels.AfterPrint = [&](void *) { ++after; };
        // Caught by hand because the message is compared too. Reaching the line after Print means
        // nothing was thrown, which is recorded as a failure.
        try {
            sheet.labels.Print();
            ADD_FAILURE() << "printed";
        } catch (const EmeLabelPrint &e) {
            EXPECT_EQ(e.message(), lps(c.message));
        }
        EXPECT_TRUE(sheet.rects.empty());
        EXPECT_EQ(sheet.printer.aborted, c.aborted);
        EXPECT_EQ(sheet.printer.ended, 0);
        // No page is started for a refused sheet, so not even a blank one comes out.
        EXPECT_EQ(sheet.printer.pages, 0);
        // A job that began ends with AfterPrint, even when refused.
        EXPECT_EQ(after, c.aborted);
        if (c.aborted) {
            // One sheet's worth of positions, then the refusal: no endless loop.
            EXPECT_EQ(sheet.asked, 1);
        }
    }
    Sheet noMode;
    noMode.printer.hasMode = false;
    EXPECT_THROW(noMode.labels.Print(), EmeLabelPrint);
    EXPECT_EQ(noMode.printer.selects, 1);
}

// A missing QueryMore counts as having no labels, which is not an error: the job ends normally
// instead of being aborted, unlike a layout with no printable position.
TEST(LabelSheetPrinter, WithoutQueryMoreBeginsAndEndsAJobWithNoPage)
{
    Sheet sheet;
    int after = 0;
    sheet.labels.AfterPrint = [&](void *) { ++after; };
    sheet.labels.Print();
    EXPECT_EQ(sheet.printer.begun, 1);
    EXPECT_EQ(sheet.printer.ended, 1);
    EXPECT_EQ(sheet.printer.pages, 0);
    EXPECT_TRUE(sheet.rects.empty());
    EXPECT_EQ(after, 1);
}

TEST(LabelSheetPrinter, SkipPartialOffPrintsPositionsOffThePaperAndOnItPassesThemOver)
{
    // Three across of 2 inch labels on a pitch of 2.5: the third reaches
    // past the 8 inch printable width.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipping" : "printing all");
        Sheet sheet;
        // At 3000 thousandths the pitch is 1800 pixels, so the third label spans 240 + 3600 = 3840
        // to 5040, past the printable 4800. Skipped, that position uses up no label: the third one
        // is filled at the start of the second row instead.
        sheet.labels.SetLabelHPitch(3000);
        sheet.labels.SkipPartial = skip;
        sheet.wantLabels(3);
        sheet.labels.Print();
        ASSERT_EQ(sheet.rects.size(), 3u);
        // Skipped, the third label goes to the next row.
        EXPECT_EQ(sheet.rects[2].second.top(), skip ? 120 + 720 : 120);
    }
}

// Runs the same layout code through a real QPrinter and reads the file back, with pdfinfo for the
// page count and size and with the text for the labels.
TEST(LabelSheetPrinter, PrintsOnThePdfPrinterOnALandscapeSheetOfItsOwnSize)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(lps("sheet.pdf"));
    QPrinter qt(QPrinter::HighResolution);
    qt.setOutputFormat(QPrinter::PdfFormat);
    qt.setOutputFileName(pdf);
    TQtLabelPrinter printer(&qt);
    TmeLabelPrint labels;
    labels.SetPrinter(&printer);
    labels.PaperCode = 256;
    labels.LabelLandscape = true;
    labels.SetLabelPWidth(8268);
    labels.SetLabelPLength(11693);
    // Six positions, all on the paper: the third column ends at 0.5 + 7 + 3 = 10.5 inches of
    // 11.69, and the second row at 0.5 + 2 + 1.5 = 4 of 8.27.
    labels.LabelAcross = 3;
    labels.LabelDown = 2;
    labels.SetLabelWidth(3000);
    labels.SetLabelLength(1500);
    labels.SetLabelHPitch(3500);
    labels.SetLabelVPitch(2000);
    labels.SetLabelLeftMargin(500);
    labels.SetLabelTopMargin(500);
    int n = 0;
    // `n` goes up when the next label is asked for, before it is filled, so the first label reads
    // "Label 1". The final question raises it to 8 and prints nothing.
    labels.QueryMore = [&](void *) { return ++n <= 7; };
    labels.OnFillLabel = [&](void *) { labels.PrintLine(0, 0, lps("Label %1").arg(n)); };
    labels.Print();
    QProcess info;
    info.start(lps("pdfinfo"), {pdf});
    // Also false when pdfinfo could not be started, so the test needs that tool on the path.
    ASSERT_TRUE(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(lps("Pages:\\s+2")))) << qPrintable(out);
    // A4 lying down: 842 points wide, 595 high.
    EXPECT_TRUE(out.contains(QRegularExpression(lps("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts")))) << qPrintable(out);
    const QString text = test::pdfText(pdf);
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(text.contains(lps("Label %1").arg(i))) << qPrintable(text);
}

} // namespace
