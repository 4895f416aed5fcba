// Letter writing speed: a template's item table filled cell by cell (seven
// columns, rows appended from the last cell) with 1,000 and with 10,000
// rows, then saved. Prints the count of runs a figure is the best of, then
// "name: seconds" lines and the 10,000/1,000 ratio, which stays near 10
// while typing never re-reads or re-writes the whole document.
#include "BestOf.h"

#include <zarn/docx/Document.h>
#include <zarn/docx/TemplateMaker.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace zarn::docx;

namespace {

double fill(const QString &templatePath, const QString &letterPath, int rows)
{
    QElapsedTimer timer;
    timer.start();
    auto doc = Document::FromTemplate(templatePath);
    Selection &sel = doc->selection();
    doc->SelectBookmark(QStringLiteral("ITEMS"));
    Table table = doc->AddTable(7, 2);
    table.SetBordersEnabled(false);
    const double widths[] = {90, 160, 40, 45, 60, 60, 70};
    for (int c = 0; c < 7; ++c)
        table.SetColumnWidth(c + 1, widths[c]);
    for (int r = 0; r < rows; ++r) {
        const QString cells[] = {QStringLiteral("CPT-%1").arg(r), QStringLiteral("Berber loop carpet, colour %1").arg(r % 40),
                                 QStringLiteral("12.50"), QStringLiteral("m2"), QStringLiteral("60.00"),
                                 QStringLiteral("48.00"), QStringLiteral("600.00")};
        for (int c = 0; c < 7; ++c) {
            sel.TypeText(cells[c]);
            if (c != 1 && c != 3)
                sel.SetAlignment(Alignment::Right);
            if (c < 6)
                sel.NextCell();
        }
        if (r + 1 < rows)
            sel.NextCell();
    }
    doc->SaveAs(letterPath);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("Quote.dotx"));
    TemplatePackage package;
    package.bodyXml = QStringLiteral("<w:p><w:r><w:t>Our quote:</w:t></w:r></w:p>"
                                  "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"ITEMS\"/><w:r><w:t>ITEMS</w:t></w:r>"
                                  "<w:bookmarkEnd w:id=\"1\"/></w:p><w:p><w:r><w:t>Yours faithfully</w:t></w:r></w:p>");
    if (!WriteTemplatePackage(tpl, package)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tpl));
        return 1;
    }
    const int repetitions = 5;
    zarn::bench::printRepetitions(repetitions);
    zarn::bench::Best small, large;
    for (int i = 0; i < repetitions; ++i) {
        small.take(fill(tpl, dir.filePath(QStringLiteral("small.docx")), 1000));
        large.take(fill(tpl, dir.filePath(QStringLiteral("large.docx")), 10000));
    }
    std::printf("fill_and_save_1000_rows: %.3f\n", small.seconds());
    std::printf("fill_and_save_10000_rows: %.3f\n", large.seconds());
    std::printf("ratio_10000_1000: %.2f\n", large.seconds() / small.seconds());
    std::printf("letter_10000_rows_bytes: %lld\n", (long long)QFileInfo(dir.filePath(QStringLiteral("large.docx"))).size());
    return 0;
}
