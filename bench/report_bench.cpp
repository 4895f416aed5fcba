// Text-report engine speed: making a report of 10,000 and of 100,000 body
// lines and writing it as a PDF. Prints "name: seconds" per step and the
// ratio of the large to the small run, which stays near 10 while both grow
// linearly with the line count. The count of runs each figure is the best of
// comes first. Then "make_and_pdf_N_lines: ours floor ratio" per size: ours
// the report made and written (the best of the runs' sums), the floor the
// same body texts made and drawn straight onto QPdfWriter pages
// (PdfFloor.h), there being no database under this report; run by turns
// with ours.
#include "BestOf.h"
#include "PdfFloor.h"
#include "zarn/base/KvoRept.h"
#include "zarn/base/Print.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace zarn;

namespace {

class BenchReport : public TKvoReport {
public:
    explicit BenchReport(int rows) : rows_(rows)
    {
        Title = QStringLiteral("Stock Valuation");
        Company = QStringLiteral("Halvorn Floors");
        ReportWidth = CalcWidth(widths_);
        ShowContinued = true;
    }

protected:
    void Header() override
    {
        TKvoReport::Header();
        AddCols(widths_, {}, {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("On Hand"),
                              QStringLiteral("Value")}, true);
        AddSeparators(widths_, QStringLiteral("----"));
    }
    bool MakeReport() override
    {
        const TAligns aligns{TAlignment::taLeftJustify, TAlignment::taLeftJustify, TAlignment::taRightJustify,
                             TAlignment::taRightJustify};
        for (int i = 0; i < rows_; ++i)
            AddCols(widths_, aligns,
                    {QString::number(100000 + i), QStringLiteral("Loop pile carpet, colour %1").arg(i % 97),
                     QString::number(i % 500), QStringLiteral("%1.%2").arg(i * 3 % 10000).arg(i % 100, 2, 10,
                                                                                                QLatin1Char('0'))});
        FillOut();
        return true;
    }

private:
    const TWidths widths_{10, 40, 10, 14};
    int rows_;
};

struct Timing {
    double make = 0;
    double pdf = 0;
    double total = 0; // make and pdf of one run
    double floor = 0;
};

// The floor of a run: each body line's four texts made as MakeReport makes
// them and drawn, a page broken where the next would not fit.
void floorRun(int rows, const QString &path)
{
    bench::PdfFloor pdf(path, ReportFontFamily());
    pdf.row({QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("On Hand"), QStringLiteral("Value")});
    for (int i = 0; i < rows; ++i)
        pdf.row({QString::number(100000 + i), QStringLiteral("Loop pile carpet, colour %1").arg(i % 97),
                 QString::number(i % 500),
                 QStringLiteral("%1.%2").arg(i * 3 % 10000).arg(i % 100, 2, 10, QLatin1Char('0'))});
}

// Each step takes a large part of a second or more: three runs suffice.
constexpr int kRuns = 3;

Timing run(int rows, const QString &folder)
{
    bench::Best make, pdf, total, floor;
    for (int attempt = 0; attempt < kRuns; ++attempt) {
        BenchReport report(rows);
        QElapsedTimer t;
        t.start();
        report.DoReport(66, 100);
        const double made = bench::seconds(t);
        make.take(made);
        t.restart();
        WriteReportPdf(report, folder + QStringLiteral("/bench-%1.pdf").arg(rows), 1, report.PageCount(), true);
        const double written = bench::seconds(t);
        pdf.take(written);
        total.take(made + written);
        t.restart();
        floorRun(rows, folder + QStringLiteral("/floor-%1.pdf").arg(rows));
        floor.take(bench::seconds(t));
    }
    return {make.seconds(), pdf.seconds(), total.seconds(), floor.seconds()};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    run(1000, folder.path()); // fonts and caches warm
    bench::printRepetitions(kRuns);

    const Timing small = run(10000, folder.path());
    const Timing large = run(100000, folder.path());
    std::printf("make_10000_lines: %.3f\n", small.make);
    std::printf("pdf_10000_lines: %.3f\n", small.pdf);
    std::printf("make_100000_lines: %.3f\n", large.make);
    std::printf("pdf_100000_lines: %.3f\n", large.pdf);
    std::printf("ratio_make: %.2f\n", large.make / small.make);
    std::printf("ratio_pdf: %.2f\n", large.pdf / small.pdf);
    std::printf("ratio_total: %.2f\n", (large.make + large.pdf) / (small.make + small.pdf));
    bench::printAgainst("make_and_pdf_10000_lines", small.total, small.floor);
    bench::printAgainst("make_and_pdf_100000_lines", large.total, large.floor);
    return 0;
}
