// The output dialog and its PDF, printer and spreadsheet outputs, read back
// from the files they write.
#include "SampleReport.h"

#include "zarn/base/Print.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Locales.h"
#include "zarn/test/WindowWatcher.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <zip.h>

using namespace zarn;
using namespace zarn::test;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// One member of a zip file (an .xlsx is one).
QByteArray zipEntry(const QString &zipPath, const char *name)
{
    // An archive that cannot be opened and a member that is not there both give an empty array, so
    // callers check for emptiness before they trust the content.
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(archive, name, 0)) {
            // The buffer first takes the uncompressed size, then shrinks to the bytes really read.
            // A failed read returns -1, which the lower bound of 0 turns into an empty result
            // instead of a negative size.
            data.resize(qsizetype(st.size));
            data.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(f, data.data(), st.size))));
            zip_fclose(f);
        }
    }
    zip_close(archive);
    return data;
}

QStringList allMatches(const QString &pattern, const QString &text)
{
    // Collects the first capture group of each match in text order, so the pattern must contain
    // one group; duplicates are kept.
    QStringList out;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// Adds item rows until the report holds `lines` lines.
std::function<void(SampleReport &)> rowsUpTo(std::function<int(SampleReport &)> lines)
{
    // The target is asked for again on each pass, with the report as argument, because it may
    // depend on the page length of the report being made. Lines already there count too, so the
    // last item number can be lower than the line count. The loop ends only because itemRow adds
    // lines.
    return [lines](SampleReport &r) {
        for (int i = 1; r.LineCount() < lines(r); ++i)
            r.itemRow(i);
    };
}

QStringList filesUnder(const QString &folder)
{
    // Walks subfolders as well and returns paths that start with the given folder. The order is
    // that of the file system, so callers should not rely on it.
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

bool recorded(const ScopedScriptedPrompter &script, int number)
{
    for (const ui::PromptRecord &r : script->records())
        if (r.number == number)
            return true;
    return false;
}

} // namespace

TEST(OutputDialog, PageRangeCoversEveryPage)
{
    struct Case {
        const char *name;
        // A function and not a number, since the lines per page are known only once the dialog has
        // measured its printer.
        std::function<int(SampleReport &)> lines;
        int pages;
    };
    // Both sides of the rounding: with 60 lines a page, 180 lines must give exactly 3 pages and no
    // empty fourth, while 125 lines need a third page for the last 5.
    const Case cases[] = {
        {"three full pages", [](SampleReport &r) { return 3 * r.LinesPerPage(); }, 3},
        {"two and a bit", [](SampleReport &r) { return 2 * r.LinesPerPage() + 5; }, 3},
    };
    for (const Case &c : cases) {
        SampleReport report;
        report.body = rowsUpTo(c.lines);
        TfrmPrint dialog(report);
        dialog.Initialise();
        EXPECT_EQ(dialog.FromPage(), 1) << c.name;
        EXPECT_EQ(dialog.ToPage(), c.pages) << c.name;
        // The limits of both spin boxes are checked as well as their values, so a user can neither
        // pick a page past the end nor be kept from the last one.
        EXPECT_EQ(dialog.findChild<QSpinBox *>(QStringLiteral("udBegin"))->maximum(), c.pages) << c.name;
        EXPECT_EQ(dialog.findChild<QSpinBox *>(QStringLiteral("udEnd"))->maximum(), c.pages) << c.name;
    }
}

TEST(OutputDialog, RefusesAReportWithoutLinesOrNotMade)
{
    struct Case {
        bool addsLine;
        bool result;
        int number;
    };
    // Each case breaks one condition only: the first makes the report successfully but adds no
    // line, the second adds a line but reports failure. That way each error number is tied to its
    // own cause.
    for (const Case &c : {Case{false, true, 6002}, Case{true, false, 6001}}) {
        SampleReport report;
        report.result = c.result;
        // Captures the loop's case by reference, which is fine because the body is called by
        // Initialise within the same pass.
        report.body = [&](SampleReport &r) {
            if (c.addsLine)
                r.AddLine(QStringLiteral("x"));
        };
        TfrmPrint dialog(report);
        try {
            dialog.Initialise();
            ADD_FAILURE() << "no error for " << c.number;
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

TEST(OutputDialog, PdfHoldsTitleCompanyOptionsAndPageNumbers)
{
    QTemporaryDir folder;
    SampleReport report(150);
    report.PDFFolder = folder.path();
    TfrmPrint dialog(report);
    dialog.Initialise();
    dialog.SetPrintMode(TPrintMode::pmPDF);
    {
        // The viewer opens; closing it, the file is kept.
        ScopedScriptedPrompter script({QStringLiteral("cancel"), QStringLiteral("no")});
        ASSERT_TRUE(dialog.PrintIt());
        // Read inside the block, because the records belong to the scripted prompter and go away
        // with it.
        EXPECT_TRUE(recorded(script, 5002));
    }
    EXPECT_TRUE(report.Printed);

    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("Sample Sales Report as of "))) << files[0].toStdString();
    // The text is read back from the written file, so the checks cover what was really drawn.
    // ITEM0150 is the last row, and the page labels for 1 and for the page count show that both
    // ends were output.
    const QString text = pdfText(folder.filePath(files[0]));
    for (const QString &expected :
         {QStringLiteral("Sample Sales Report"), QStringLiteral("Halvorn Floors"), LoadZarnResString(5021),
          QStringLiteral("Dates : 01/03/2024 to 31/03/2024"), QStringLiteral("Customer : All"),
          QStringLiteral("ITEM0150"), ZarnFormat(LoadZarnResString(5022), {1}),
          ZarnFormat(LoadZarnResString(5022), {report.PageCount()})})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // Guards the last check below: with a single page, value(1) would be an empty string and the
    // test for the missing options block would pass without proving anything.
    EXPECT_GE(report.PageCount(), 2);
    // The options block is on page 1 only.
    const QStringList pages = text.split(QChar(u'\f'));
    EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Customer : All")));
    EXPECT_FALSE(pages.value(1).contains(QStringLiteral("Customer : All")));
}

TEST(OutputDialog, PrinterOutputDrawsEveryPage)
{
    QTemporaryDir folder;
    SampleReport report(100);
    TfrmPrint dialog(report);
    // With an output file name set, the printer writes to that file and needs no device; Qt picks
    // PDF from the suffix. It is set before Initialise so that measuring and drawing use the same
    // printer setup.
    dialog.Printer().setOutputFileName(folder.filePath(QStringLiteral("printer.pdf")));
    dialog.Initialise();
    // Calls the printer output directly, so neither the print mode nor the prompts of PrintIt play
    // a part.
    ASSERT_TRUE(dialog.PrinterPrint());
    const QString text = pdfText(folder.filePath(QStringLiteral("printer.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sample Sales Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("ITEM0100")));
    EXPECT_TRUE(text.contains(ZarnFormat(LoadZarnResString(5022), {report.PageCount()})));
}

TEST(OutputDialog, UnwritablePdfFolderFailsWith6008)
{
    SampleReport report(10);
    report.PDFFolder = QStringLiteral("/nonexistent/zarn");
    TfrmPrint dialog(report);
    // Initialise must succeed even with this folder, as it stands outside the try block; the error
    // is expected only when the output is written.
    dialog.Initialise();
    dialog.SetPrintMode(TPrintMode::pmPDF);
    try {
        dialog.PrintIt();
        ADD_FAILURE() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6008);
    }
    EXPECT_FALSE(report.Printed);
}

TEST(OutputDialog, CancelAbandonsTheOutputWith6008)
{
    // Both outputs must react to Cancel in the same way. The 300 rows give them several pages to
    // work through.
    for (const TPrintMode mode : {TPrintMode::pmPrinter, TPrintMode::pmPDF}) {
        QTemporaryDir folder;
        SampleReport report(300);
        report.PDFFolder = folder.path();
        TfrmPrint dialog(report);
        dialog.Printer().setOutputFileName(folder.filePath(QStringLiteral("printer.pdf")));
        dialog.Initialise();
        dialog.SetPrintMode(mode);
        // Cancel is pressed as soon as the status box is up.
        QTimer::singleShot(0, [] {
            // PrintIt blocks this function, so the click has to come from events handled while it
            // runs. If the box is not up when the timer fires, nothing is clicked and the test
            // ends in the failure below.
            if (TfrmCancel *box = CancelBox())
                box->bbnCancel->click();
        });
        try {
            dialog.PrintIt();
            ADD_FAILURE() << "not cancelled, mode " << int(mode);
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6008);
            // The number 6008 also stands for a folder that cannot be written, so the inner
            // message is what shows that the cancel was the cause.
            EXPECT_EQ(e.innerMessage(), LoadZarnResString(3149));
        }
        EXPECT_FALSE(report.Printed);
        // An abandoned PDF file is not left behind.
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("Sample*")}).isEmpty());
    }
}

// Print to PDF in a folder others may share: a link planted under the name
// the output would take, or under a file written directly, is never
// followed; each PDF is a new file of a name of its own.
TEST(OutputDialog, APdfNeverWritesThroughALinkAndTakesANameOfItsOwn)
{
    // The link target lies in a second folder, so its content changes only if some output follows
    // a link.
    QTemporaryDir folder, elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    SampleReport report(20);
    report.PDFFolder = folder.path();
    // Links under the dated names of this minute and the next.
    for (int minutes : {0, 1}) {
        // The name carries the minute, so a test started at 14:59:58 may write under 1459 or 1500;
        // both names are taken by links. The format has to match the one used for the output, or
        // the links would block nothing.
        const QString stamp = QLocale().toString(QDateTime::currentDateTime().addSecs(60 * minutes),
                                                 QStringLiteral("dd MMM yyyy HHmm"));
        ASSERT_TRUE(QFile::link(target, folder.filePath(QStringLiteral("Sample Sales Report as of %1.pdf").arg(stamp))));
    }
    QStringList made;
    // Two runs, normally within the same minute, would collide if the name depended on the date
    // alone.
    for (int run = 0; run < 2; ++run) {
        TfrmPrint dialog(report);
        dialog.Initialise();
        dialog.SetPrintMode(TPrintMode::pmPDF);
        ScopedScriptedPrompter script({QStringLiteral("cancel"), QStringLiteral("no")});
        ASSERT_TRUE(dialog.PrintIt());
    }
    // The planted links also end in .pdf and may be listed here, so they are skipped and only
    // files made by the two runs are counted.
    for (const QFileInfo &f : QDir(folder.path()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files | QDir::System))
        if (!f.isSymLink())
            made << f.fileName();
    ASSERT_EQ(made.size(), 2) << made.join(QLatin1Char(',')).toStdString();
    for (const QString &name : made) {
        // The six hexadecimal digits after the time are what keep names within one minute apart.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Sample Sales Report as of .+ [0-9a-f]{6}\\.pdf$")).match(name).hasMatch())
            << name.toStdString();
        EXPECT_TRUE(pdfText(folder.filePath(name)).contains(QStringLiteral("Sample Sales Report")));
    }
    // Written straight to a link's name, the output is refused.
    const QString link = folder.filePath(QStringLiteral("direct.pdf"));
    ASSERT_TRUE(QFile::link(target, link));
    // Makes the report with a fixed page size, so that WriteReportPdf can be called without a
    // dialog.
    ASSERT_TRUE(report.DoReport(60, 100));
    EXPECT_THROW(WriteReportPdf(report, link, 1, report.PageCount(), true), EZarnException);
    // The exception alone does not prove that nothing was written first; reading the target back
    // does, for the direct output and for both dialog runs.
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST(Spreadsheet, OneRowPerLineWithMergedCentredLines)
{
    QTemporaryDir folder;
    // 70 items at 60 lines a page spread over two pages, so the checks below also cover the step
    // from one page to the next within a single sheet.
    SampleReport report(70);
    report.SpreadsheetFolder = folder.path();
    ASSERT_TRUE(report.DoReport(60, 100));
    ASSERT_TRUE(report.EXCELOut(1, report.PageCount()));

    const QString file = report.shownSpreadsheet;
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(QFileInfo(file).path(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Sample Sales Report as of ")));

    const QString sheet = QString::fromUtf8(zipEntry(file, "xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    // Row r holds line r; a rule line leaves its row empty.
    QStringList expectedRows;
    for (int i = 0; i < report.LineCount(); ++i)
        if (report.Line(i).kind != TLineType::liSeparators)
            expectedRows << QString::number(i + 1);
    EXPECT_EQ(allMatches(QStringLiteral("<row r=\"(\\d+)\""), sheet), expectedRows);

    // Each centred line is three merged ranges of its row.
    QStringList expectedMerges;
    for (int i = 0; i < report.LineCount(); ++i) {
        if (report.Line(i).kind != TLineType::liCenter)
            continue;
        for (const char *range : {"A%1:C%1", "D%1:F%1", "G%1:I%1"})
            expectedMerges << QString::fromLatin1(range).arg(i + 1);
    }
    EXPECT_EQ(allMatches(QStringLiteral("<mergeCell ref=\"([A-Z0-9:]+)\""), sheet), expectedMerges);
    // Keeps the comparison above from passing on two empty lists, and fixes that the first line is
    // a centred one.
    EXPECT_TRUE(expectedMerges.contains(QStringLiteral("D1:F1")));

    // Column widths follow the report's columns.
    const QStringList cols = allMatches(QStringLiteral("<col min=\"(\\d+)\""), sheet);
    EXPECT_EQ(cols, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    // The workbook keeps its cell texts in a shared table, and the sheet refers to them by index,
    // so the texts are looked for here and not in the sheet.
    const QString strings = QString::fromUtf8(zipEntry(file, "xl/sharedStrings.xml"));
    for (const char *expected : {"Sample Sales Report", "Halvorn Floors", "ITEM0070", "(12.50)"})
        EXPECT_TRUE(strings.contains(QString::fromLatin1(expected))) << expected;
}

// libxlsxwriter prints numbers and measures with printf, which follows the C
// library's LC_NUMERIC: under a German one the export writes the same sheet,
// with no decimal comma in it.
TEST(Spreadsheet, TheSheetIsTheSameUnderAGermanCLibrary)
{
    QStringList sheets;
    for (const char *numeric : {"C", kGermanCLocale}) {
        const CNumericLocale locale(numeric);
        // Without this check, a machine that lacks the German locale would compare two sheets
        // written under the same settings and pass.
        ASSERT_TRUE(locale.active());
        QTemporaryDir folder;
        SampleReport report(70);
        report.SpreadsheetFolder = folder.path();
        ASSERT_TRUE(report.DoReport(60, 100));
        ASSERT_TRUE(report.EXCELOut(1, report.PageCount()));
        const QString sheet = QString::fromUtf8(zipEntry(report.shownSpreadsheet, "xl/worksheets/sheet1.xml"));
        EXPECT_TRUE(sheet.contains(QStringLiteral("<pageMargins left=\"0.7\""))) << numeric;
        // Matches only an attribute whose whole value is a number with a comma, such as "0,7";
        // commas elsewhere in the sheet do no harm.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("=\"-?[0-9]+,[0-9]+\"")).match(sheet).hasMatch()) << numeric;
        sheets << sheet;
    }
    EXPECT_EQ(sheets.value(0), sheets.value(1));
}

TEST(Spreadsheet, PageRangeStartsAtRowOne)
{
    QTemporaryDir folder;
    SampleReport report(150);
    report.SpreadsheetFolder = folder.path();
    ASSERT_TRUE(report.DoReport(60, 100));
    ASSERT_TRUE(report.EXCELOut(2, 2));
    const QString sheet = QString::fromUtf8(zipEntry(report.shownSpreadsheet, "xl/worksheets/sheet1.xml"));
    EXPECT_EQ(allMatches(QStringLiteral("<row r=\"(\\d+)\""), sheet).size(), 60); // no rule on page 2
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"D1:F1\"")));
}

TEST(OutputDialog, EmailAttachmentIsGoneWhenTheMailDialogCloses)
{
    QTemporaryDir mailTemp;
    SampleReport report(40);
    report.MailTempFolder = mailTemp.path();
    TfrmPrint dialog(report);
    dialog.Initialise();
    dialog.SetPrintMode(TPrintMode::pmEmail);

    QStringList whileOpen;
    // The attachment exists only while the mail dialog is open, so the folder is listed from the
    // watcher during PrintIt. The title test picks out that dialog, and assigning the list keeps a
    // repeated call from adding the file twice.
    WindowWatcher watcher([&](QWidget *w) {
        if (w->windowTitle().endsWith(report.Title))
            whileOpen = filesUnder(mailTemp.path());
    });
    ScopedScriptedPrompter script({QStringLiteral("cancel")}); // the e-mail dialog
    // Cancelling the mail dialog still counts as a completed output, so the result is true.
    ASSERT_TRUE(dialog.PrintIt());
    ASSERT_EQ(whileOpen.size(), 1);
    // Unlike a saved PDF, the attachment carries the plain title without a date.
    EXPECT_TRUE(whileOpen[0].endsWith(QStringLiteral("/Sample Sales Report.pdf")));
    EXPECT_FALSE(QFile::exists(whileOpen[0]));
    // Also catches a subfolder left behind, which the check for the file alone would miss.
    EXPECT_TRUE(QDir(mailTemp.path()).isEmpty());
}
