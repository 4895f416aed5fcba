// Sales history speed: the class-by-salesperson history (a thread per
// period) over 100,000 and 1,000,000 document lines beside one raw GROUP BY
// of the same sums, and the top sellers families over 10,000 and 100,000
// lines of 2,000 families. Prints the count of runs each figure is the best
// of, then "name: seconds" per size, the gathering's ratio to the raw sums
// and the growth of each from the smaller size to the larger, which should
// stay near 10.
//
//   zarn-bench-saleshistory [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/SalesHistoryEngine.h"
#include "zarn/oe/TopSellers.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

using namespace zarn;

namespace {

QString b(const char *s) { return QString::fromLatin1(s); }

constexpr int kLinesPerDocument = 10;
constexpr int kFamilies = 2000;

void makePeriodsAndItems(db::Connection &con)
{
    db::Transaction tx(con);
    for (int p = 1; p <= 12; ++p) {
        const QDate start(2031, p, 1);
        con.execute(b("INSERT INTO PERIODS (PERIOD, START, \"END\", REALPERIOD) VALUES (:P, :S, :E, :R)"),
                    {{b("P"), start.toString(b("yyMM"))}, {b("S"), start}, {b("E"), start.addMonths(1).addDays(-1)},
                     {b("R"), start.toString(b("yyyyMM"))}});
    }
    for (int f = 0; f < kFamilies; ++f)
        con.execute(b("INSERT INTO ITEM (ITEM, CLASS, CATEGORY, TYPE, SORTKEY, SORTCOLOUR) VALUES (:I, :C, 'FL', 0, :F, :O)"),
                    {{b("I"), b("BI%1").arg(f)}, {b("C"), b("C%1").arg(f % 20)}, {b("F"), b("Family %1").arg(f)},
                     {b("O"), b("Colour %1").arg(f % 7)}});
    tx.commit();
}

// Documents of ten lines each, spread over the year and five salespeople.
void makeLines(db::Connection &con, int fromDoc, int docs)
{
    db::Transaction tx(con);
    for (int d = fromDoc; d < fromDoc + docs; ++d) {
        const QString number = b("H%1").arg(d).rightJustified(8);
        const QDate date = QDate(2031, 1, 1).addDays(d % 365);
        con.execute(b("INSERT INTO OE (ID, TYPE, NUMBER, \"DATE\", SALESMAN, ENTITY, SUBTOTAL, POSTED) "
                      "VALUES ('1001', 'I', :N, :D, :S, '01', 100, TRUE)"),
                    {{b("N"), number}, {b("D"), date}, {b("S"), b("Salesperson %1").arg(d % 5)}});
        for (int l = 0; l < kLinesPerDocument; ++l)
            con.execute(b("INSERT INTO OEDet (Type, Number, RecordNo, Item, QtyShip, QtyOrder, Price, Extend, Cost, SalesCost) "
                          "VALUES ('I', :N, :R, :I, 2, 2, 12.5, 25, 7, 8)"),
                        {{b("N"), number}, {b("R"), double(l + 1)}, {b("I"), b("BI%1").arg((d * kLinesPerDocument + l) % kFamilies)}});
    }
    tx.commit();
}

double gather(const db::ConnectionPtr &con)
{
    oe::TEntityList tree;
    oe::TSalesGathering run(con, tree);
    bool done = false;
    QObject::connect(&run, &oe::TSalesGathering::Finished, [&](bool) { done = true; });
    const std::vector<oe::TPeriodRun> periods = oe::TSalesGathering::PeriodsOf(*con, b("2031"), 0);
    QElapsedTimer t;
    t.start();
    run.Start(oe::BuildSalesQuery(oe::TSalesRows::LinesByClass, {}, false), periods);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return double(t.nsecsElapsed()) / 1e9;
}

void rawSums(db::Connection &con)
{
    db::Query q(con.shared_from_this(),
                b("SELECT O.SALESMAN, I.CLASS, SUM(D.PRICE * D.QTYSHIP) S, SUM(D.SALESCOST * D.QTYSHIP) C "
                  "FROM OEDET D INNER JOIN OE O ON D.NUMBER = O.NUMBER AND D.TYPE = O.TYPE INNER JOIN ITEM I ON D.ITEM = I.ITEM "
                  "WHERE D.TYPE IN ('I','C') AND O.\"DATE\" BETWEEN :S AND :E AND I.TYPE <> 6 GROUP BY O.SALESMAN, I.CLASS"));
    q.setParam(b("S"), QDate(2031, 1, 1));
    q.setParam(b("E"), QDate(2031, 12, 31));
    for (q.open(); !q.eof(); q.next()) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedScriptedPrompter prompts;
    if (argc > 1)
        qputenv("ZARN_TEST_DB", argv[1]);
    test::ShopDataset ds(test::ShopDataset::Kind::FirstStart);
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    makePeriodsAndItems(*con);
    bench::printRepetitions(3);

    // Top sellers first, on the smaller sizes.
    double top[2] = {};
    int made = 0;
    const int topLines[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        makeLines(*con, made / kLinesPerDocument, (topLines[i] - made) / kLinesPerDocument);
        made = topLines[i];
        oe::TfrmTopSellers dlg;
        dlg.SetDates(QDate(2031, 1, 1), QDate(2031, 12, 31));
        top[i] = bench::bestOf([&] { (void)dlg.Families(); }, 3);
        std::printf("top sellers %d lines: %.3f\n", topLines[i], top[i]);
        std::fflush(stdout);
    }
    std::printf("top sellers growth: %.1f\n", top[1] / top[0]);

    double history[2] = {}, raw[2] = {};
    const int lines[2] = {100000, 1000000};
    for (int i = 0; i < 2; ++i) {
        makeLines(*con, made / kLinesPerDocument, (lines[i] - made) / kLinesPerDocument);
        made = lines[i];
        bench::Best best;
        for (int r = 0; r < 3; ++r)
            best.take(gather(con));
        history[i] = best.seconds();
        raw[i] = bench::bestOf([&] { rawSums(*con); }, 3);
        std::printf("class history %d lines: %.3f\n", lines[i], history[i]);
        std::printf("raw group by %d lines: %.3f\n", lines[i], raw[i]);
        std::printf("history to raw %d lines: %.1f\n", lines[i], history[i] / raw[i]);
        std::fflush(stdout);
    }
    std::printf("class history growth: %.1f\n", history[1] / history[0]);
    std::printf("raw group by growth: %.1f\n", raw[1] / raw[0]);
    return 0;
}
