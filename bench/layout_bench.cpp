// Band layout speed: laying out a master-detail layout of 10,000 and of
// 100,000 detail rows (ten to a master row, matched by key, a group per
// master with totals, page numbers) and writing it as a PDF. Prints
// "name: seconds" per size and the ratio of the large to the small run,
// which stays near 10 while the work grows linearly with the rows; then
// "name: ours floor ratio" per size, the floor drawing the same texts (a
// group heading, its rows, its total) straight onto QPdfWriter pages
// (PdfFloor.h).
#include "BestOf.h"
#include "PdfFloor.h"
#include "zarn/base/KvoRept.h"
#include "zarn/base/Print.h"
#include "zarn/db/Money.h"
#include "zarn/layout/LayoutRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;
using namespace zarn::layout;

namespace {

// Builds the layout anew on every call. The bands are tied together by strings alone: "master" and
// "detail" must match the connection names that run() sets, and "dbMaster" must match the name
// given to the master band, which the heading, detail and total bands use as their controller.
TLayout benchLayout()
{
    TLayout l;
    l.name = QStringLiteral("Bench");
    l.bands.push_back(Band(TBandKind::PageHeader, 0.4,
                           {Text(0, 0, QStringLiteral("Halvorn Floors")), PageNumber(4, 0, 3.27)}));
    // Height 0 and no elements, so the master row prints nothing itself; it is there to drive the
    // bands that name it as controller. The customer and number are shown by the group heading.
    l.bands.push_back(Band(TBandKind::Data, 0, {}, QStringLiteral("master"), QStringLiteral("dbMaster")));
    TLayoutBand header = Band(TBandKind::GroupHeader, 0.3,
                              {Text(0, 0, QStringLiteral("Invoice")), DataText(1, 0, 1.5, QStringLiteral("NUMBER")),
                               DataText(3, 0, 3, QStringLiteral("CUSTOMER"))});
    header.controller = QStringLiteral("dbMaster");
    // The footer below has the same key and controller. NUMBER differs on each master row, so
    // every master forms a group of its own.
    header.groupKey = QStringList{QStringLiteral("NUMBER")};
    l.bands.push_back(header);
    TLayoutBand lines = Band(TBandKind::Data, 0.18,
                             {DataText(0.2, 0, 1.5, QStringLiteral("ITEM")),
                              DataText(1.8, 0, 3, QStringLiteral("DESCRIPTION")),
                              DataText(5, 0, 0.8, QStringLiteral("QTY"), QStringLiteral("0.00"), {}, TJustify::Right),
                              DataText(6, 0, 1.2, QStringLiteral("PRICE"), QStringLiteral("$#,##0.00"), {},
                                       TJustify::Right)},
                             QStringLiteral("detail"), QStringLiteral("dbDetail"));
    lines.controller = QStringLiteral("dbMaster");
    // Pairs each detail row with the master of equal NUMBER. Both sources give the numbers in
    // ascending order, ten details to each: master 3 is INV0000003 and takes detail rows 30 to 39.
    lines.masterKeys = QStringList{QStringLiteral("NUMBER")};
    lines.detailKeys = QStringList{QStringLiteral("NUMBER")};
    l.bands.push_back(lines);
    TLayoutBand footer = Band(TBandKind::GroupFooter, 0.3,
                              {Sum(6, 0, 1.2, QStringLiteral("PRICE"), QStringLiteral("$#,##0.00"), {},
                                   TJustify::Right, QStringLiteral("detail"))});
    footer.controller = QStringLiteral("dbMaster");
    footer.groupKey = QStringList{QStringLiteral("NUMBER")};
    l.bands.push_back(footer);
    return l;
}

double run(int rows, const QString &folder)
{
    // Rows should be a multiple of ten. With 1005, the division gives 100 masters, and details
    // 1000 to 1004 would carry INV0000100, a number no master has.
    const int masters = rows / 10;
    return bench::bestOf(
        [&] {
            // The run and both counters are made inside the timed work, so each repetition starts
            // from row 0. Counters kept from an earlier repetition would already stand at the end
            // and leave nothing to lay out.
            TLayoutRun run(nullptr);
            // Shared by the two lambdas below: the row maker counts up and the end test reads it.
            // It counts calls, not the index i, so it relies on each row being asked for once.
            auto m = std::make_shared<int>(0);
            run.SetConnection(QStringLiteral("master"),
                              CustomSource({{QStringLiteral("NUMBER"), QStringLiteral("CUSTOMER")},
                                            [m, masters] { return *m >= masters; },
                                            [m](int i) {
                                                ++*m;
                                                return QVariantList{QStringLiteral("INV%1").arg(i, 7, 10, QLatin1Char('0')),
                                                                    QStringLiteral("Customer %1").arg(i % 997)};
                                            }}));
            auto d = std::make_shared<int>(0);
            run.SetConnection(QStringLiteral("detail"),
                              CustomSource({{QStringLiteral("NUMBER"), QStringLiteral("ITEM"),
                                             QStringLiteral("DESCRIPTION"), QStringLiteral("QTY"),
                                             QStringLiteral("PRICE")},
                                            [d, rows] { return *d >= rows; },
                                            [d](int i) {
                                                ++*d;
                                                // Values follow from the row index alone, so
                                                // floorRun() can repeat them. Row 12345 gives
                                                // INV0001234, ITEM2345, colour 26, quantity 45 / 4 =
                                                // 11.25 and price 3345 / 100 = 33.45.
                                                return QVariantList{
                                                    QStringLiteral("INV%1").arg(i / 10, 7, 10, QLatin1Char('0')),
                                                    QStringLiteral("ITEM%1").arg(i % 5000),
                                                    QStringLiteral("Loop pile carpet, colour %1").arg(i % 97),
                                                    double(i % 50) / 4,
                                                    QVariant::fromValue(db::Money::fromDouble((i % 9000) / 100.0))};
                                            }}));
            // Layout and PDF writing are timed together; the page count passed to the writer is
            // known only once the layout is done.
            const auto doc = run.LayOut(benchLayout());
            WriteReportPdf(*doc, folder + QStringLiteral("/layout-%1.pdf").arg(rows), 1, doc->OutputPageCount(),
                           true);
        },
        3);
}

// The floor of run(): the same rows made and their texts drawn, a group's
// heading, lines and total, page after page.
double floorRun(int rows, const QString &folder)
{
    const int masters = rows / 10;
    return bench::bestOf(
        [&] {
            bench::PdfFloor pdf(folder + QStringLiteral("/floor-%1.pdf").arg(rows), ReportFontFamily());
            const QLocale c = QLocale::c();
            for (int m = 0; m < masters; ++m) {
                pdf.row({QStringLiteral("Invoice"), QStringLiteral("INV%1").arg(m, 7, 10, QLatin1Char('0')),
                         QStringLiteral("Customer %1").arg(m % 997)},
                        22);
                db::Money sum;
                // The ten details are found by arithmetic, with no key matching as in run(). The
                // formulas must stay equal to those there, or the two draw different texts.
                for (int i = m * 10; i < m * 10 + 10; ++i) {
                    const db::Money price = db::Money::fromDouble((i % 9000) / 100.0);
                    sum += price;
                    pdf.row({QStringLiteral("ITEM%1").arg(i % 5000), QStringLiteral("Loop pile carpet, colour %1").arg(i % 97),
                             c.toString(double(i % 50) / 4, 'f', 2), QLatin1Char('$') + c.toString(price.toDouble(), 'f', 2)});
                }
                // Ten prices below 90 sum to less than 1,000, so the plain number needs no
                // thousands separator to agree with the layout's "$#,##0.00".
                pdf.row({QString(), QString(), QString(), QLatin1Char('$') + c.toString(sum.toDouble(), 'f', 2)}, 22);
            }
        },
        3);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    run(1000, folder.path()); // fonts and caches warm
    bench::printRepetitions(3);
    const double small = run(10000, folder.path());
    const double large = run(100000, folder.path());
    std::printf("layout_pdf_10000_rows: %.3f\n", small);
    std::printf("layout_pdf_100000_rows: %.3f\n", large);
    // Ten times the rows: 0.5 s and 5.2 s would print 10.40, while quadratic work would come near
    // 100.
    std::printf("ratio: %.2f\n", large / small);
    const double smallFloor = floorRun(10000, folder.path());
    const double largeFloor = floorRun(100000, folder.path());
    // Same name as the line printed above, but with three figures: 0.600 s against a floor of
    // 0.200 s ends in 3.0.
    std::printf("layout_pdf_10000_rows: %.3f %.3f %.1f\n", small, smallFloor, small / smallFloor);
    std::printf("layout_pdf_100000_rows: %.3f %.3f %.1f\n", large, largeFloor, large / largeFloor);
    return 0;
}
