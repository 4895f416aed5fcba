// Layouts leaving the program: through the output dialog to the printer (a
// PDF-backed one) and read back with pdftotext, to a file with no dialog on
// the layout's own sheet, the printed flag of every way out, and the dialog,
// preview and a page rendered to PNG.
#include "LayoutFixture.h"

#include "zarn/base/PrnPrev.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QPrinter>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::layout;
using namespace zarn::test;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Declares the PDF-backed printer for one test.
struct PdfPrinter {
    // dir stands before path because path is built from it. The destructor's body runs before the
    // members go, so the printer declaration is replaced while the folder still exists.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("printer.pdf"));
    PdfPrinter() { DeclarePdfPrinter(path); }
    ~PdfPrinter() { DeclarePdfPrinter({}); }
};

// Looks at every second pixel in both directions and stops at the first dark one. The logo's blue
// (30, 60, 160) has a grey value of 65 and counts as dark; white is 255.
bool nonBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

} // namespace

TEST(LayoutOutput, SampleThroughTheOutputDialogToPdfReadsBack)
{
    Shop shop;
    // Sixty lines of 0.25 inch need 15 inches, more than a Letter sheet is high, so document 1
    // goes over to a second page while document 2 fits on one.
    shop.makeDocuments(2, [](int d) { return d == 1 ? 60 : 3; });
    SampleConnections data(shop);
    PdfPrinter printer;
    TLayoutRun run(shop.dm.get());
    data.bind(run);
    {
        // The script answers the output dialog by pressing its print button. The block ends the
        // script before the PDF is read.
        ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        EXPECT_TRUE(run.ExecuteLayout(SampleLayout()));
    }
    EXPECT_TRUE(run.Printed());
    const QString text = toolOutput(QStringLiteral("pdftotext"), printer.path);
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty. That is why the size is checked as at least 3.
    const QStringList pages = text.split(QChar(u'\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(shop.company()));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page 1 of 2")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Customer 1")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ITEM1-1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2 of 2")));
    // The total stands in the group footer after the last line, so it is looked for on the
    // document's second page: 60 x 10.25 = 615.00.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("$615.00")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Q00002")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("$30.75")));
    // Letter, as the layout says.
    EXPECT_TRUE(toolOutput(QStringLiteral("pdfinfo"), printer.path).contains(QStringLiteral("612 x 792 pts")));
}

TEST(LayoutOutput, FileWithoutDialogsOnTheLayoutsOwnSheet)
{
    struct Case {
        QPageSize::PageSizeId size;
        bool landscape;
        const char *pdfSize;
    };
    // A point is 1/72 inch: Letter on its side is 11 x 72 = 792 wide and 8.5 x 72 = 612 high. A4,
    // at 210 by 297 mm, comes to about 595 by 842.
    for (const Case &c : {Case{QPageSize::Letter, true, "792 x 612 pts (letter)"},
                          Case{QPageSize::A4, false, "595 x 842 pts (A4)"}}) {
        SCOPED_TRACE(c.pdfSize);
        QTemporaryDir dir;
        TLayout l;
        l.name = QStringLiteral("Sheet");
        l.pageSize = QPageSize(c.size);
        l.landscape = c.landscape;
        // %p stands for the page number and %c for the page count, so the single page must read
        // Page 1 of 1.
        l.bands.push_back(Band(TBandKind::PageFooter, 0.3, {PageNumber(0, 0, 3, QStringLiteral("Page %p of %c"), {},
                                                                       TJustify::Left)}));
        l.bands.push_back(Band(TBandKind::Plain, 0.3, {Text(0, 0, QStringLiteral("Sheet of its own"))}));
        // No data module is needed, as the layout holds fixed text and a page number and reads no
        // connection.
        TLayoutRun run(nullptr);
        run.SetDestination(TLayoutDestination::File);
        run.SetOutputFile(dir.filePath(QStringLiteral("out.pdf")));
        ScopedScriptedPrompter script; // nothing may be asked
        EXPECT_TRUE(run.ExecuteLayout(l));
        const QString info = toolOutput(QStringLiteral("pdfinfo"), dir.filePath(QStringLiteral("out.pdf")));
        EXPECT_TRUE(info.contains(QLatin1String(c.pdfSize))) << info.toStdString();
        const QString text = toolOutput(QStringLiteral("pdftotext"), dir.filePath(QStringLiteral("out.pdf")));
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet of its own")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    }
}

// A text prints once per box as one line at the top of it, left, centred or
// right in it as its item says, read back from the PDF where each word stands.
TEST(LayoutOutput, ATextPrintsLeftCentredOrRightInItsBox)
{
    QTemporaryDir dir;
    TLayout l;
    l.name = QStringLiteral("Aligned");
    const double boxInches = 2;
    // Each word gets a band of its own, but the three boxes share the same left edge and width, so
    // the horizontal positions can be compared directly. The words have no blanks because the tool
    // reports a position for each word.
    for (const auto &[word, justify] : {std::pair{"Leftword", TJustify::Left}, {"Midword", TJustify::Center},
                                         {"Rightword", TJustify::Right}})
        l.bands.push_back(Band(TBandKind::Plain, 0.3, {Text(1, 0, QLatin1String(word), {}, justify, boxInches)}));
    TLayoutRun run(nullptr);
    run.SetDestination(TLayoutDestination::File);
    const QString pdf = dir.filePath(QStringLiteral("aligned.pdf"));
    run.SetOutputFile(pdf);
    ScopedScriptedPrompter script;
    ASSERT_TRUE(run.ExecuteLayout(l));
    QProcess p;
    // Started here and not through toolOutput, because that passes -layout; -bbox gives the
    // coordinates of every word instead.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Each word's left and right edge, in points.
    std::map<QString, std::pair<double, double>> at;
    // Captures the left edge, the right edge and the word; the vertical edges are matched but not
    // kept.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]+)</word>"));
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        at[w.captured(3)] = {w.captured(1).toDouble(), w.captured(2).toDouble()};
    }
    // Stops here if a word is missing, because operator[] on the map below would add it with edges
    // of zero and the distances would be compared with nonsense.
    ASSERT_EQ(at.count(QStringLiteral("Leftword")) + at.count(QStringLiteral("Midword")) + at.count(QStringLiteral("Rightword")),
              3u)
        << html.toStdString();
    // The box's left edge is taken from the left-justified word, so the page margin does not enter
    // the sum. The box is 2 x 72 = 144 points wide: the middle word must be centred 72 points from
    // that edge and the right one must end 144 points from it, within one point.
    const double box = boxInches * 72, left = at[QStringLiteral("Leftword")].first;
    const auto [midMin, midMax] = at[QStringLiteral("Midword")];
    const auto [rightMin, rightMax] = at[QStringLiteral("Rightword")];
    EXPECT_NEAR((midMin + midMax) / 2, left + box / 2, 1.0);
    EXPECT_NEAR(rightMax, left + box, 1.0);
    EXPECT_GT(rightMin, midMin);
}

// Printed means printer or file, also from the preview; a preview alone is
// not printing, and an unknown report prints nothing and raises nothing.
TEST(LayoutOutput, PrintedFlagOfEveryWayOut)
{
    // The registry is shared by the whole process and the entry is not taken out again, so the
    // name must not clash with a layout another test registers.
    LayoutRegistry::instance().add(QStringLiteral("Test_Flag"), [] {
        TLayout l;
        l.bands.push_back(Band(TBandKind::Plain, 0.3, {Text(0, 0, QStringLiteral("flag"))}));
        return l;
    });
    struct Case {
        const char *what;
        TLayoutDestination destination;
        QString report;
        QStringList script;
        bool printed;
    };
    // The script entries answer the windows in the order they open. After a preview opened from
    // the dialog is cancelled the dialog is back and needs a cancel of its own, hence two of them;
    // printing from that preview needs no further answer.
    const std::vector<Case> cases{
        {"preview closed", TLayoutDestination::Preview, QStringLiteral("Test_Flag"), {QStringLiteral("cancel")}, false},
        {"print from the preview", TLayoutDestination::Preview, QStringLiteral("Test_Flag"),
         {QStringLiteral("do bbnPrint")}, true},
        {"file", TLayoutDestination::File, QStringLiteral("Test_Flag"), {}, true},
        {"printer", TLayoutDestination::Printer, QStringLiteral("Test_Flag"), {}, true},
        {"dialog to printer", TLayoutDestination::Dialog, QStringLiteral("Test_Flag"), {QStringLiteral("do bbnPrint")},
         true},
        {"dialog cancelled", TLayoutDestination::Dialog, QStringLiteral("Test_Flag"), {QStringLiteral("cancel")}, false},
        {"dialog, preview, print", TLayoutDestination::Dialog, QStringLiteral("Test_Flag"),
         {QStringLiteral("do bbnView"), QStringLiteral("do bbnPrint")}, true},
        {"dialog, preview closed", TLayoutDestination::Dialog, QStringLiteral("Test_Flag"),
         {QStringLiteral("do bbnView"), QStringLiteral("cancel"), QStringLiteral("cancel")}, false},
        {"unknown report", TLayoutDestination::Printer, QStringLiteral("No_Such_Report"), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new printer for each case means a new empty folder, so a file left by one case cannot
        // satisfy the file check of the next.
        PdfPrinter printer;
        TLayoutRun run(nullptr);
        run.SetDestination(c.destination);
        // Set for every destination, though just the file case is expected to write there, and
        // kept in the printer's folder so that it goes away with it.
        run.SetOutputFile(printer.dir.filePath(QStringLiteral("file.pdf")));
        ScopedScriptedPrompter script(c.script);
        // The comparison sits inside the no-throw check, so an exception is recorded as a failure
        // of this case and the remaining cases still run.
        EXPECT_NO_THROW(EXPECT_EQ(run.Execute(c.report), c.printed));
        EXPECT_EQ(run.Printed(), c.printed);
        // An answer left over means that a window the case expects did not open.
        EXPECT_EQ(script->remaining(), 0);
        // The unknown report must also stay silent: a false result with an error message shown
        // would fail here.
        for (const auto &r : script->records())
            EXPECT_NE(r.kind, ui::MessageKind::Error) << r.text.toStdString();
        // Either file counts as output, so a case that must not print fails if anything reached
        // the printer's PDF or the output file.
        const bool wrote = QFile::exists(printer.path) || QFile::exists(printer.dir.filePath(QStringLiteral("file.pdf")));
        EXPECT_EQ(wrote, c.printed);
    }
}

TEST(LayoutOutput, NoPrinterRaises6547ForThePrinterDestination)
{
    // The error can arise only without a printer, so a machine that has one skips the test.
    if (PrinterInstalled())
        GTEST_SKIP() << "this machine has a printer";
    TLayout l;
    l.name = QStringLiteral("NoPrinter");
    TLayoutRun run(nullptr);
    run.SetDestination(TLayoutDestination::Printer);
    try {
        // Control must leave through the exception; the line after it records a failure if the
        // call returns. An exception of another type is not caught here, and the test framework
        // reports it.
        run.ExecuteLayout(l);
        ADD_FAILURE() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6547);
    }
    EXPECT_FALSE(run.Printed());
}

TEST(LayoutOutput, DialogPreviewAndPageRenderedToPng)
{
    Shop shop;
    shop.makeDocuments(2, [](int d) { return d == 1 ? 60 : 3; });
    SampleConnections data(shop);
    TLayoutRun run(shop.dm.get());
    data.bind(run);
    TLayout sample = SampleLayout();
    // A cheque line and a bar code beside the sample's own items.
    TLayoutBand codes = Band(TBandKind::Plain, 0.8,
                             {Micr(0, 0.1, {}), Code39(5, 0, QStringLiteral("NUMBER"), 0.012, 0.5, true,
                                                       QStringLiteral("rvOERaveDocsHeader"))});
    // The cheque line is built without a field and gets its characters as fixed text. It is
    // items[0] because it comes first in the band's list.
    codes.items[0].text = QStringLiteral(":123456789:  001234567<  ;0000012500;");
    // The bar code reads NUMBER from the header connection, so the band hangs on the band that
    // reads the documents.
    codes.controller = QStringLiteral("dbHeader");
    sample.bands.push_back(codes);
    // Lays the pages out without printing them. The dialog, the preview and the page loop below
    // share this one document, which therefore has to outlive both windows.
    const auto doc = run.LayOut(sample);

    TfrmPrint dialog(*doc);
    dialog.Initialise();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Output Options"));
    dialog.show();
    // Lets the pending show and paint events run, so that the button is visible and the grabbed
    // picture is complete.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("bbnView"))->isVisible());
    const QImage dialogShot = dialog.grab().toImage();
    EXPECT_TRUE(dialogShot.save(artefactPath(QStringLiteral("layout-output-dialog.png"))));

    TfrmPrnPrev preview(*doc, dialog.Geometry());
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Report Preview"));
    preview.resize(900, 1000);
    preview.show();
    QApplication::processEvents();
    const QImage previewShot = preview.grab().toImage();
    EXPECT_TRUE(nonBlank(previewShot));
    EXPECT_TRUE(previewShot.save(artefactPath(QStringLiteral("layout-preview.png"))));

    // Every page at 100 pixels to the inch.
    for (int p = 1; p <= doc->OutputPageCount(); ++p) {
        // Letter is 8.5 by 11 inches, which makes 850 by 1100 pixels; the canvas width below must
        // agree with the image width.
        QImage page(850, 1100, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so without the fill the check for dark pixels could
        // pass on a page with nothing drawn.
        page.fill(Qt::white);
        QPainter painter(&page);
        TPageCanvas canvas;
        canvas.pageWidth = 850;
        doc->DrawPage(painter, p, canvas);
        painter.end();
        EXPECT_TRUE(nonBlank(page));
        EXPECT_TRUE(page.save(artefactPath(QStringLiteral("layout-page%1.png").arg(p))));
    }
}

// The status box of a layout's printing carries the layout's captions.
TEST(LayoutOutput, StatusBoxSaysReportStatusPrintingPage)
{
    TLayout l;
    l.name = QStringLiteral("Status");
    // 400 rows of half an inch need 200 inches. A sheet 11 inches high holds 22 of them at most,
    // so the printing lasts over many pages and the status box can be observed.
    l.bands.push_back(Band(TBandKind::Data, 0.5, {DataText(0, 0, 2, QStringLiteral("N"))}, QStringLiteral("rows")));
    PdfPrinter printer;
    TLayoutRun run(nullptr);
    // Both functions share this counter: one compares it, the other raises it for each row given.
    // Nothing winds it back, so the source gives its rows once.
    auto next = std::make_shared<int>(0);
    run.SetConnection(QStringLiteral("rows"), CustomSource({{QStringLiteral("N")}, [next] { return *next >= 400; },
                                                            [next](int i) {
                                                                ++*next;
                                                                return QVariantList{i};
                                                            }}));
    const auto doc = run.LayOut(l);
    ASSERT_GT(doc->OutputPageCount(), 10);
    EXPECT_EQ(doc->OutputInfo().generatingText, QStringLiteral("Generating page %p"));
    TfrmPrint dialog(*doc);
    dialog.Initialise();
    // The box as it stands while the pages go out.
    QString title, text;
    // PrinterPrint does not return until the pages are out, so the box has to be read from a timer
    // that fires while events are handled during the printing. An interval of 0 fires whenever the
    // event loop has nothing else to do.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // There may be no box yet, or one whose text is still empty; both are passed over, and the
        // last text seen is kept.
        if (TfrmCancel *box = CancelBox(); box && !box->lblStatus->text().isEmpty()) {
            title = box->windowTitle();
            text = box->lblStatus->text();
        }
    });
    watch.start(0);
    ASSERT_TRUE(dialog.PrinterPrint());
    watch.stop();
    EXPECT_EQ(title, QStringLiteral("Report Status"));
    // Which page was caught last depends on timing, so the page number is not compared.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Printing page "))) << text.toStdString();
}
