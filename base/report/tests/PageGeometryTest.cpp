// Page geometry: the paper of a printer that is not set up, the report
// family, and pagination that follows the measured geometry.
#include "SampleReport.h"

#include "zarn/base/Print.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QTemporaryDir>

using namespace zarn;
using namespace zarn::test;

namespace {

// A printer with no printer set up: Qt's own PDF engine, as on a workstation
// without a print system.
struct UnsetPrinter {
    QPrinter printer{QPrinter::HighResolution};
    explicit UnsetPrinter(const IniFile &ini)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        UseReportPaper(printer, ini);
    }
};

QSize pixels(const QPageSize &size, int resolution)
{
    return size.sizePixels(resolution);
}

} // namespace

TEST(PageGeometry, PaperOfAPrinterNotSetUpComesFromTheSettings)
{
    struct Case {
        const char *setting; // nullptr: no key
        QPageSize::PageSizeId paper;
    };
    const Case cases[] = {
        {nullptr, QPageSize::A4},       {"A4", QPageSize::A4},         {"Letter", QPageSize::Letter},
        {"legal", QPageSize::Legal},    {" A5 ", QPageSize::A5},       {"Tabloid-ish", QPageSize::A4},
        {"", QPageSize::A4},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("Zarn.INI")));
        if (c.setting) {
            ASSERT_TRUE(ini.writeString(kIniPrinting, kIniPaperSize, QString::fromLatin1(c.setting)));
        }
        EXPECT_EQ(ReportPaperSize(ini).id(), c.paper) << (c.setting ? c.setting : "(none)");
        UnsetPrinter p(ini);
        const QSize paper = p.printer.paperRect(QPrinter::DevicePixel).toRect().size();
        const QSize expected = pixels(QPageSize(c.paper), p.printer.resolution());
        // A pixel either way for rounding of the engine's points.
        EXPECT_NEAR(paper.width(), expected.width(), 2) << (c.setting ? c.setting : "(none)");
        EXPECT_NEAR(paper.height(), expected.height(), 2) << (c.setting ? c.setting : "(none)");
    }
}

TEST(PageGeometry, TheReportFamilyIsTheMetricCompatibleFontOfTheInstallScript)
{
    // Whatever other families the machine has (Lato, Noto, ...), the report
    // family resolves to Arial itself or Liberation Sans, whose widths and
    // heights are Arial's; any other resolution changes pagination.
    QFont font(ReportFontFamily());
    font.setPointSize(10);
    const QString resolved = QFontInfo(font).family();
    EXPECT_TRUE(resolved == QStringLiteral("Arial") || resolved == QStringLiteral("Liberation Sans"))
        << resolved.toStdString();
}

TEST(PageGeometry, LinesAndCharactersFollowTheMeasuredPage)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("Zarn.INI")));
    for (const char *paper : {"A4", "Letter"}) {
        ASSERT_TRUE(ini.writeString(kIniPrinting, kIniPaperSize, QString::fromLatin1(paper)));
        for (const auto orientation : {TKvoReportOrientation::roPortrait, TKvoReportOrientation::roLandscape}) {
            SampleReport report;
            UnsetPrinter p(ini);
            const TPrinterGeometry g = MeasurePrinter(p.printer, orientation, report.ReportWidth);
            const QRect page = p.printer.pageRect(QPrinter::DevicePixel).toRect();
            const QFontMetrics fm(g.font, &p.printer);
            const int landscapeLines = orientation == TKvoReportOrientation::roLandscape ? 4 : 0;
            EXPECT_EQ(g.font.family(), ReportFontFamily());
            EXPECT_EQ(g.lineHeight, fm.height()) << paper;
            EXPECT_EQ(g.linesPerPage, page.height() / fm.height() - landscapeLines) << paper;
            EXPECT_EQ(g.charsPerLine, page.width() / fm.horizontalAdvance(QLatin1Char('0'))) << paper;
            EXPECT_EQ(g.physicalPage, p.printer.paperRect(QPrinter::DevicePixel).toRect().size()) << paper;

            // A made report of two full pages of rows and one more has three.
            SampleReport rows(2 * g.linesPerPage + 1);
            ASSERT_TRUE(rows.DoReport(g.linesPerPage, g.charsPerLine));
            EXPECT_EQ(rows.LinesPerPage(), g.linesPerPage);
            EXPECT_EQ(rows.PageCount(), (rows.LineCount() + g.linesPerPage - 1) / g.linesPerPage);
            EXPECT_GE(rows.PageCount(), 3) << paper;
        }
    }
}
