// Order Entry tools speed: the work-in-progress update over 10,000 and
// 100,000 customers (one unposted invoice each), and the integrity report
// over 1,000 and 10,000 completed invoices of three lines. Prints the count
// of runs each figure is the best of, then "name: seconds" per size and the
// ratio of the larger to the smaller, which should stay near 10.
//
//   zarn-bench-oe [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/oe/OEIntegrityRpt.h"
#include "zarn/oe/UpdateWIP.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <cstdio>

using namespace zarn;

namespace {

void makeCustomers(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int c = from; c < from + count; ++c) {
        const QString id = QString::number(c).rightJustified(6);
        con.execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Bench customer %1").arg(c)}});
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, POSTED) VALUES (:I, 'O', :N, 100, 15, FALSE)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("N"), QStringLiteral("W%1").arg(c).rightJustified(8)}});
    }
    tx.commit();
}

void makeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int d = from; d < from + count; ++d) {
        const QString number = QStringLiteral("B%1").arg(d).rightJustified(8);
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, SUBTOTAL, FEDTAX, COST, SALESCOST, POSTED, COMPLETE, "
                                   "SALESMAN, TERMS) VALUES ('1001', 'I', :N, 300, 45, 0, 0, FALSE, TRUE, 'Hemi Walker', '')"),
                    {{QStringLiteral("N"), number}});
        for (int l = 1; l <= 3; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, [Desc], QtyShip, Price, Extend, Cost, "
                                       "SalesCost, Taxable, Rounding) VALUES ('I', :N, :R, :I, 'Bench', 2, 50, 100, 0, 0, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(l)},
                         {QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)}});
    }
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedScriptedPrompter prompts;
    if (argc > 1)
        qputenv("ZARN_TEST_DB", argv[1]);
    test::ShopDataset ds;
    auto sys = TdmSys::Create(ds.path());
    const db::ConnectionPtr con = sys->MainCon();
    bench::printRepetitions(3);

    double wip[2] = {};
    int made = 0;
    const int customers[2] = {10000, 100000};
    for (int i = 0; i < 2; ++i) {
        makeCustomers(*con, 200000 + made, customers[i] - made);
        made = customers[i];
        wip[i] = bench::bestOf([&] { oe::UpdateCustomerWIP(*con); }, 3);
        std::printf("wip update %d customers: %.3f\n", customers[i], wip[i]);
        std::fflush(stdout);
    }
    std::printf("wip update ratio: %.1f\n", wip[1] / wip[0]);

    double rpt[2] = {};
    made = 0;
    const int documents[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        makeInvoices(*con, made, documents[i] - made);
        made = documents[i];
        // Read-only once the first run corrected what it could.
        rpt[i] = bench::bestOf(
            [&] {
                oe::TOEIntegrityRpt report(con);
                report.DoReport(60, 200);
            },
            3);
        std::printf("integrity report %d documents: %.3f\n", documents[i], rpt[i]);
        std::fflush(stdout);
    }
    std::printf("integrity report ratio: %.1f\n", rpt[1] / rpt[0]);
    return 0;
}
