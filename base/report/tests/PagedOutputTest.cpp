// The output dialog and the preview take any paged document, not only the
// text report.
#include "SampleReport.h"

#include "zarn/base/Print.h"
#include "zarn/base/PrnPrev.h"
#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

using namespace zarn;
using namespace zarn::test;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// A document of fixed sheets that is no text report: each page says which
// it is, drawn where the canvas puts the printable area.
class Sheets : public TPagedOutput {
public:
    explicit Sheets(int count) : count_(count) {}

    QString OutputTitle() const override { return QStringLiteral("Price Labels"); }
    // Zero until LayOutPages has run, so code that skips the layout step sees an empty document
    // instead of a count that looks right by luck.
    int OutputPageCount() const override { return laidOut_ ? count_ : 0; }
    void DrawPage(QPainter &painter, int page, const TPageCanvas &canvas) override
    {
        // Keeps the page and the canvas kind in call order, so a test can tell PDF drawing from
        // screen drawing and spot a repeated or skipped page.
        drawn.append({page, canvas.pdf});
        // drawText takes the baseline, so moving down one line height puts the text below the
        // origin instead of above it.
        painter.drawText(canvas.origin + QPoint(0, canvas.lineHeight),
                         QStringLiteral("Sheet %1 of %2").arg(page).arg(count_));
    }
    TPrinterGeometry MeasurePage(QPrinter &) const override
    {
        // Fixed values that ignore the printer, so the geometry is the same on every machine.
        TPrinterGeometry g;
        g.font = QFont(QStringLiteral("Arial"), 10);
        g.lineHeight = 40;
        g.linesPerPage = 60;
        g.charsPerLine = 80;
        g.physicalPage = QSize(2480, 3508);
        g.zero = QSize(20, 40);
        return g;
    }
    bool LayOutPages(const TPrinterGeometry &) override
    {
        // Set even when the count is 0; the false result is what reports a document without pages.
        laidOut_ = true;
        return count_ > 0;
    }
    TOutputInfo OutputInfo() const override
    {
        TOutputInfo info;
        info.company = QStringLiteral("Halvorn Floors");
        info.pdfFolder = pdfFolder;
        return info;
    }
    void OutputFinished() override { finished = true; }

    QString pdfFolder;
    QList<QPair<int, bool>> drawn; // page, on a PDF
    bool finished = false;

private:
    int count_;
    bool laidOut_ = false;
};

} // namespace

TEST(PagedOutput, ADocumentThatIsNoReportGoesThroughTheOutputDialogToAPdf)
{
    QTemporaryDir folder;
    Sheets sheets(3);
    sheets.pdfFolder = folder.path();
    TfrmPrint dialog(sheets);
    dialog.Initialise();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Price Labels"));
    EXPECT_EQ(dialog.ToPage(), 3);
    // It offers no spreadsheet.
    EXPECT_FALSE(dialog.findChild<QRadioButton *>(QStringLiteral("rbExcel"))->isEnabled());
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("rbPDF"))->isEnabled());

    dialog.SetPrintMode(TPrintMode::pmPDF);
    {
        ScopedScriptedPrompter script({QStringLiteral("cancel"), QStringLiteral("no")});
        ASSERT_TRUE(dialog.PrintIt());
    }
    EXPECT_TRUE(sheets.finished);
    // Exact equality: three calls in page order, all on a PDF canvas. An additional drawing pass
    // or a page drawn twice would fail here.
    EXPECT_EQ(sheets.drawn, (QList<QPair<int, bool>>{{1, true}, {2, true}, {3, true}}));
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Price Labels as of "))) << files[0].toStdString();
    const QString text = pdfText(folder.filePath(files[0]));
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet %1 of 3").arg(page))) << text.toStdString();
}

TEST(PagedOutput, ThePreviewShowsTheDocumentsPages)
{
    Sheets sheets(3);
    QPrinter printer;
    // The preview is built without the output dialog, so the test measures and lays out first;
    // otherwise OutputPageCount would still be 0.
    const TPrinterGeometry g = sheets.MeasurePage(printer);
    ASSERT_TRUE(sheets.LayOutPages(g));
    TfrmPrnPrev preview(sheets, g);
    EXPECT_EQ(preview.PageCount(), 3);
    EXPECT_FALSE(preview.findChild<QPushButton *>(QStringLiteral("bbnExcel"))->isEnabled());
    preview.SetPage(2);
    // Rendering the widget into a pixmap forces a paint without showing the window. Only the last
    // record is compared below, since another page may have been painted earlier.
    preview.grab();
    ASSERT_FALSE(sheets.drawn.isEmpty());
    EXPECT_EQ(sheets.drawn.last(), qMakePair(2, false));
}

TEST(PagedOutput, ADocumentWithoutPagesIsRefused)
{
    Sheets none(0);
    TfrmPrint dialog(none);
    try {
        dialog.Initialise();
        ADD_FAILURE() << "no error for a document without pages";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6002);
    }
    // The preview refuses by throwing from its constructor. The page count is 0 here whether or
    // not the layout has run.
    EXPECT_THROW(TfrmPrnPrev(none, TPrinterGeometry()), EZarnException);
}
