// The preview, the PDF viewer and pictures of the windows.
#include "SampleReport.h"

#include "zarn/base/PdfView.h"
#include "zarn/base/Print.h"
#include "zarn/base/PrnPrev.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Pictures.h"
#include "zarn/ui/Prompt.h"

#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace zarn;
using namespace zarn::test;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// A printer that is not set up, with no paper setting: A4.
TPrinterGeometry printerGeometry(const TKvoReport &report)
{
    QPrinter printer(QPrinter::HighResolution);
    // With PDF output QPrinter needs no installed printer, so the measures come out the same way
    // on a machine that has none.
    printer.setOutputFormat(QPrinter::PdfFormat);
    UseReportPaper(printer, IniFile(QString()));
    return MeasurePrinter(printer, report.Orientation(), report.ReportWidth);
}

// Item rows enough for `pages` pages, from the measured lines per page.
int rowsForPages(int pages)
{
    SampleReport report;
    // At 60 lines a page, 3 pages give 2 * 60 + 1 = 121 rows, one more than two pages can hold.
    // Lines the report adds besides its rows can only raise the count, so callers check for at
    // least this many pages.
    return (pages - 1) * printerGeometry(report).linesPerPage + 1;
}

// A made report of `rows` item rows.
std::unique_ptr<SampleReport> madeReport(int rows)
{
    auto report = std::make_unique<SampleReport>(rows);
    // The report is paged by the same measures the tests hand to the preview, so both agree on
    // where a page ends.
    const TPrinterGeometry g = printerGeometry(*report);
    report->DoReport(g.linesPerPage, g.charsPerLine);
    return report;
}

// The file name is fixed, so a second call with the same folder writes to the same path again.
QString writtenPdf(const QTemporaryDir &folder, int rows)
{
    auto report = madeReport(rows);
    const QString path = folder.filePath(QStringLiteral("sample.pdf"));
    WriteReportPdf(*report, path, 1, report->PageCount(), true);
    return path;
}

// First, Previous, Next, Last enabled, as "1011".
QString navState(const QWidget &window)
{
    QString s;
    // The buttons are found by object name, so a button renamed in the window must be renamed here
    // too.
    for (const char *name : {"bbnFirst", "bbnPrev", "bbnNext", "bbnLast"})
        s += window.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled() ? u'1' : u'0';
    return s;
}

// The checks do not stop the test, so the picture is returned for pixel counts even when it could
// not be saved. A file of 1000 bytes or less counts as a failure.
QImage savePicture(QWidget &w, const QString &name)
{
    w.resize(w.sizeHint().expandedTo(QSize(640, 480)));
    const QImage shot = w.grab().toImage();
    const QString path = QDir(artifactDir()).filePath(name);
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
    EXPECT_GT(QFileInfo(path).size(), 1000);
    return shot;
}

// Dark pixels where `child` lies in the picture of `window`: text on its
// white page.
int textPixels(const QImage &shot, const QWidget &window, const char *child)
{
    const auto *w = window.findChild<QWidget *>(QLatin1String(child));
    // A child that is not found counts as no text, which fails the caller's lower bound.
    return w ? pixelsNear(shot, Qt::black, areaIn(window, *w)) : 0;
}

} // namespace

TEST(Preview, PagesAreNavigatedWithinTheCount)
{
    auto report = madeReport(rowsForPages(3));
    TfrmPrnPrev preview(*report, printerGeometry(*report));
    // Page 2 must have a page on either side for the "1111" step, so the test stops here with
    // fewer than three pages.
    ASSERT_GE(preview.PageCount(), 3);
    const int last = preview.PageCount();
    struct Step {
        int asked;
        int current;
        QString nav;
    };
    // The steps run in order on one preview. Asking for page 0 expects the last page because the
    // step before left it there: a number outside the range leaves or stops the preview at the
    // last page, and does not go to page 1.
    const Step steps[] = {
        {1, 1, QStringLiteral("0011")},     {2, 2, QStringLiteral("1111")}, {last, last, QStringLiteral("1100")},
        {last + 1, last, QStringLiteral("1100")}, {0, last, QStringLiteral("1100")},
    };
    for (const Step &s : steps) {
        preview.SetPage(s.asked);
        EXPECT_EQ(preview.CurrentPage(), s.current) << s.asked;
        EXPECT_EQ(navState(preview), s.nav) << s.asked;
    }

    // With a single page there is nowhere to go, so all four buttons are off.
    auto onePage = madeReport(5);
    TfrmPrnPrev single(*onePage, printerGeometry(*onePage));
    EXPECT_EQ(single.PageCount(), 1);
    EXPECT_EQ(navState(single), QStringLiteral("0000"));
}

TEST(Preview, ZoomChangesTheFontWithinLimits)
{
    auto report = madeReport(5);
    TfrmPrnPrev preview(*report, printerGeometry(*report));
    const QSize before = preview.PageSize();
    preview.bbnZoomInClick();
    EXPECT_GT(preview.FontSize(), 8);
    EXPECT_GT(preview.PageSize().width(), before.width());
    preview.bbnZoomOutClick();
    EXPECT_EQ(preview.PageSize(), before);
    // The count of 120 ends the loop if zooming stops short of 100. Even at one point a step,
    // going from 8 to 100 takes 92 steps.
    for (int i = 0; i < 120 && preview.FontSize() < 100; ++i)
        preview.bbnZoomInClick();
    const int top = preview.FontSize();
    // One more step at the limit must change nothing.
    preview.bbnZoomInClick();
    EXPECT_EQ(preview.FontSize(), top);
    EXPECT_LE(top, 100);
}

TEST(Preview, RefusesAReportWithoutLines)
{
    // DoReport is never called on this one, so it holds no lines whatever its row count.
    SampleReport empty;
    try {
        TfrmPrnPrev preview(empty, printerGeometry(empty));
        ADD_FAILURE() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
}

TEST(Preview, PdfButtonHandsThePdfOutputBack)
{
    auto report = madeReport(5);
    ScopedScriptedPrompter script({QStringLiteral("do bbnPDF")});
    // Starts as the other mode, so that the last check proves iRun wrote the choice.
    TPrintMode chosen = TPrintMode::pmPrinter;
    EXPECT_EQ(TfrmPrnPrev::iRun(*report, printerGeometry(*report), &chosen), QDialog::Accepted);
    EXPECT_EQ(chosen, TPrintMode::pmPDF);
}

TEST(PdfViewer, ClosingDeletesTheFileOnlyWhenAskedTo)
{
    struct Case {
        bool keep;
        QStringList answers;
        bool asked;
        bool kept;
    };
    // With the box clear, closing asks, and the answer decides whether the file goes. With it
    // ticked nothing is asked and the file stays.
    const Case cases[] = {
        {false, {QStringLiteral("yes")}, true, false},
        {false, {QStringLiteral("no")}, true, true},
        {true, {}, false, true},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        // Written anew for each case, since the first one deletes it.
        const QString path = writtenPdf(folder, rowsForPages(2));
        TfrmPDFView viewer(path);
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tarrowdale PDF Viewer. ") + path);
        EXPECT_GE(viewer.PageCount(), 2);
        viewer.SetPage(2);
        EXPECT_EQ(viewer.CurrentPage(), 2);
        viewer.KeepBox()->setChecked(c.keep);
        // Made inside the loop, so its records hold the questions of this closing alone.
        ScopedScriptedPrompter script(c.answers);
        viewer.reject();
        EXPECT_EQ(!script->records().isEmpty(), c.asked) << c.keep;
        EXPECT_EQ(QFile::exists(path), c.kept) << c.keep;
    }
}

TEST(PdfViewer, FieldCopyIsRemovedOnClose)
{
    QTemporaryDir folder;
    QFile file(writtenPdf(folder, 10));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto viewer = TfrmPDFView::FromBlob(file.readAll());
    const QString copy = viewer->FileName();
    EXPECT_TRUE(viewer->IsBlobCopy());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tarrowdale PDF Viewer."));
    EXPECT_TRUE(QFile::exists(copy));
    // No answers are scripted, because closing a field copy must not raise a question.
    ScopedScriptedPrompter script;
    viewer->reject();
    EXPECT_TRUE(script->records().isEmpty());
    // The file is looked for after the viewer is destroyed, so the test holds whether closing or
    // destruction removes the copy.
    viewer.reset();
    EXPECT_FALSE(QFile::exists(copy));
}

TEST(PdfViewer, AFileThatIsNoPdfGives6025)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("not.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing flushes the text to disk before the viewer reads it.
    f.close();
    ScopedScriptedPrompter script({QStringLiteral("ok")});
    EXPECT_FALSE(pdfview::Show(path));
    // Stops the test when nothing was recorded, as the next line reads the first record.
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].number, 6025);
}

TEST(Pictures, WindowsRenderOffscreen)
{
    auto report = madeReport(80);
    TfrmPrint dialog(*report);
    dialog.Initialise();
    dialog.findChild<QCheckBox *>(QStringLiteral("cbOptions"))->setChecked(true);
    dialog.findChild<QRadioButton *>(QStringLiteral("rbRange"))->click();
    dialog.show();
    savePicture(dialog, QStringLiteral("output-dialog.png"));
    // The range offered runs to the report's last page.
    const auto *end = dialog.findChild<QSpinBox *>(QStringLiteral("udEnd"));
    // A widget is visible only when its parents are, so this needs the dialog shown as well as the
    // range opened.
    EXPECT_TRUE(end->isVisible());
    EXPECT_EQ(end->text(), QString::number(report->PageCount()));

    TfrmPrnPrev preview(*report, printerGeometry(*report));
    // The state is cleared first so that the size asked for below takes effect, even if the
    // preview set itself to open maximised.
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(900, 1100);
    preview.show();
    const QImage page = preview.grab().toImage();
    const QString path = QDir(artifactDir()).filePath(QStringLiteral("preview.png"));
    ASSERT_TRUE(page.save(path));
    EXPECT_GT(textPixels(page, preview, "pbPage"), 1000);

    QTemporaryDir folder;
    TfrmPDFView viewer(writtenPdf(folder, 80));
    viewer.KeepBox()->setChecked(true);
    viewer.show();
    EXPECT_GT(textPixels(savePicture(viewer, QStringLiteral("pdf-viewer.png")), viewer, "lblPage"), 1000);
}

TEST(PdfOutput, TheDocumentInformationNamesTheCompany)
{
    QTemporaryDir folder;
    auto report = madeReport(80);
    // Set after the report is made but before it is written, so the writer must take the company
    // at that moment. The ampersand and the accented letter test that such characters survive.
    report->Company = QStringLiteral("Tarrowdale Floors & Blinds (Café)");
    const QString path = folder.filePath(QStringLiteral("info.pdf"));
    WriteReportPdf(*report, path, 1, report->PageCount(), true);

    QProcess info;
    // Needs pdfinfo on the search path. The encoding is set to match the fromUtf8 below, or the
    // accented letter would not compare equal.
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    // Also false when the program could not be started.
    ASSERT_TRUE(info.waitForFinished(30000));
    ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
    QMap<QString, QString> fields;
    // Only the first colon splits a line, so a time such as 10:15:00 stays whole in its value.
    // Lines without a colon are skipped.
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0)
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    EXPECT_EQ(fields.value(QStringLiteral("Title")), report->Title);
    for (const char *entry : {"Author", "Subject", "Creator"})
        EXPECT_EQ(fields.value(QLatin1String(entry)), report->Company) << entry;
    EXPECT_EQ(fields.value(QStringLiteral("Pages")).toInt(), report->PageCount());
    EXPECT_FALSE(fields.value(QStringLiteral("Producer")).isEmpty()) << "the writer's own entries stay";
}
