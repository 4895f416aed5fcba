// Order document printing speed: the working tables and the PDF of the
// standard document for 100 and for 1,000 invoices of ten lines each (one a
// kit of two components, one with two cuts), in a demo dataset made by the
// dataset command. Prints the count of runs each figure is the best of, then
// "name: ours" per size and the ratio, which should stay near 10; then
// "name: ours floor ratio" per size, the floor reading the invoices, their
// customers, lines with their items and cuts on the database's own C
// interface (CInterface.h) and drawing their texts straight onto QPdfWriter
// pages (PdfFloor.h), a page or more per invoice.
//
//   zarn-bench-oedocs [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
#include "BestOf.h"
#include "CInterface.h"
#include "PdfFloor.h"
#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/OEDocData.h"
#include "zarn/orders/OEDocLayouts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;
using namespace zarn::orders;

namespace {

// `count` invoices numbered <prefix>0001 …, written directly; not measured.
void makeInvoices(db::Connection &con, const QString &prefix, int count)
{
    db::Transaction tx(con);
    for (int d = 1; d <= count; ++d) {
        const QString number = (prefix + QString::number(d).rightJustified(4, QLatin1Char('0'))).rightJustified(8);
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, TERMS, LAYDATE, SUBTOTAL, FEDTAX, PRINTED, POSTED) "
                                   "VALUES ('1001', 'I', :N, '', :L, 1000, 100, FALSE, FALSE)"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("L"), QDate(2026, 1, 10)}});
        for (int l = 1; l <= 10; ++l) {
            const bool kit = l == 5;
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], "
                                       "QtyOrder, QtyShip, Price, Extend, Cost, SalesCost, Taxable, Rounding) VALUES "
                                       "('I', :N, :R, 0, :R, :I, 'Bench line', 2, 2, 50, 100, 25, 25, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(l)},
                         {QStringLiteral("I"), QString::fromLatin1(kit ? "BENCH-KIT" : "ASPEN-OAT").rightJustified(15)}});
        }
        for (int c = 1; c <= 2; ++c)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], "
                                       "QtyOrder, QtyShip, Price, Extend, Cost, SalesCost, Taxable, Rounding) VALUES "
                                       "('I', :N, :R, 5, :R, :I, 'Kit part', 2, 2, 25, 50, 10, 10, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(10 + c)},
                         {QStringLiteral("I"), QStringLiteral("UND-FOAM10").rightJustified(15)}});
        for (int c = 1; c <= 2; ++c)
            con.execute(QStringLiteral("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                                       "VALUES ('I', :N, :I, 1, 1, 'Room', :C)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)},
                         {QStringLiteral("C"), double(d * 10 + c) + (prefix == u"BL" ? 100000.0 : 0.0)}});
    }
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, TAXABLE) SELECT :I, 'Bench kit', 6, 'S' "
                               "WHERE NOT EXISTS (SELECT 1 FROM ITEM WHERE ITEM = :I)"),
                {{QStringLiteral("I"), QStringLiteral("BENCH-KIT").rightJustified(15)}});
    tx.commit();
}

double timeRun(TdmSys &sys, const QString &prefix, const QString &pdf, int repetitions)
{
    return bench::bestOf(
        [&] {
            TOEDocData data(sys);
            data.BuildHeaders(TDocSelection::Status(dtInvoice, QStringLiteral("O.NUMBER LIKE '%%1%'").arg(prefix)));
            data.BuildPayments();
            data.OpenNotes();
            data.BuildLines(pkStandard);
            layout::TLayoutRun run(&sys);
            data.Bind(run);
            run.SetDestination(layout::TLayoutDestination::File);
            run.SetOutputFile(pdf);
            run.Execute(kReportStandard);
        },
        repetitions);
}

// The floor of timeRun(): what the standard document prints of each invoice
// read in three statements, and drawn.
double floorRun(bench::CFloor &c, const QString &prefix, const QString &pdf, int repetitions)
{
    return bench::bestOf(
        [&] {
            const QString like = QLatin1Char('%') + prefix + QLatin1Char('%');
            std::vector<QStringList> headers, lines, cuts;
            c.run("SELECT o.number, o.\"date\", o.terms, o.subtotal, o.fedtax, c.company, c.addr1, c.city, c.phone "
                  "FROM oe o LEFT JOIN cust c ON c.id = o.id WHERE o.type = 'I' AND o.number LIKE ? ORDER BY o.number",
                  {like}, &headers);
            c.run("SELECT d.number, d.item, d.\"desc\", d.qtyship, d.price, d.extend, i.\"desc\", i.supplylot, d.recordno "
                  "FROM oedet d LEFT JOIN item i ON i.item = d.item WHERE d.type = 'I' AND d.number LIKE ? "
                  "ORDER BY d.number, d.listorder",
                  {like}, &lines);
            c.run("SELECT number, parentrec, quantity, locndesc FROM itemcuts WHERE type = 'I' AND number LIKE ? "
                  "ORDER BY number, parentrec",
                  {like}, &cuts);
            bench::PdfFloor out(pdf, ReportFontFamily());
            size_t l = 0, k = 0;
            for (size_t h = 0; h < headers.size(); ++h) {
                const QStringList &head = headers[h];
                if (h > 0)
                    out.page();
                out.row({QStringLiteral("Tax Invoice"), head.value(0), head.value(1)}, 22);
                out.row({head.value(5), head.value(6), head.value(7)});
                for (; l < lines.size() && lines[l].value(0) == head.value(0); ++l) {
                    const QStringList &line = lines[l];
                    out.row({line.value(1).trimmed(), line.value(2), line.value(3), line.value(5)});
                    for (; k < cuts.size() && cuts[k].value(0) == head.value(0) && cuts[k].value(1) <= line.value(8); ++k)
                        out.row({QString(), cuts[k].value(3), cuts[k].value(2)});
                }
                out.row({QString(), QStringLiteral("Subtotal"), head.value(3)}, 22);
                out.row({QString(), QStringLiteral("GST"), head.value(4)});
            }
        },
        repetitions);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    ui::ScopedScriptedPrompter prompts;
    QTemporaryDir dir;
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    auto sys = TdmSys::Create(dataset.path());
    EnsureOEDocLayouts();
    makeInvoices(*sys->MainCon(), QStringLiteral("BS"), 100);
    makeInvoices(*sys->MainCon(), QStringLiteral("BL"), 1000);
    const int repetitions = 3;
    bench::printRepetitions(repetitions);
    const double s100 = timeRun(*sys, QStringLiteral("BS"), dir.filePath(QStringLiteral("s.pdf")), repetitions);
    const double s1000 = timeRun(*sys, QStringLiteral("BL"), dir.filePath(QStringLiteral("l.pdf")), repetitions);
    std::printf("standard document 100 invoices: %.4f\n", s100);
    std::printf("standard document 1000 invoices: %.4f\n", s1000);
    std::printf("ratio: %.1f\n", s1000 / s100);
    bench::CFloor cfloor(dataset.path());
    const double f100 = floorRun(cfloor, QStringLiteral("BS"), dir.filePath(QStringLiteral("fs.pdf")), repetitions);
    const double f1000 = floorRun(cfloor, QStringLiteral("BL"), dir.filePath(QStringLiteral("fl.pdf")), repetitions);
    std::printf("standard document 100 invoices: %.4f %.4f %.1f\n", s100, f100, s100 / f100);
    std::printf("standard document 1000 invoices: %.4f %.4f %.1f\n", s1000, f1000, s1000 / f1000);
    return 0;
}
