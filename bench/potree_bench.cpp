// Purchase-order tree speed: building the six state roots, and opening one
// vendor's branch (its kinds of order and the orders of each) in the posted
// state, over 10,000 and 100,000 orders of 500 vendors in every state. The
// vendor opened holds the same 40 orders at both sizes, so its branch should
// cost the same; the build is six index probes, so it should too. Demo
// dataset made by the dataset command (SQLite, offscreen). Prints
// "name: seconds" per size, then "name ratio: 100k/10k".

#include "BenchSetup.h"
#include "BestOf.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/IPTree.h"
#include "zarn/statements/IPInsertSQL.h"

#include <QTreeWidget>
#include <cstdio>

using namespace zarn;
using namespace zarn::posting;

namespace {

constexpr int kRuns = 5;
constexpr int kVendors = 500;
const QString kOpened = QStringLiteral("BENCH0");

void addVendors(db::Connection &con)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, 'Opened Vendor')"), {{QStringLiteral("I"), kOpened}});
    for (int v = 1; v <= kVendors; ++v)
        con.execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), QStringLiteral("B%1").arg(v, 5, 10, QLatin1Char('0'))},
                     {QStringLiteral("C"), QStringLiteral("Bench Vendor %1").arg(v)}});
    tx.commit();
}

void addOrder(db::Connection &con, int n, const QString &vendor, int state)
{
    TIPInsertValues v;
    v.Number = QString::number(n).rightJustified(10);
    v.ID = vendor;
    v.Type = n % 3 == 0 ? QStringLiteral("P") : n % 3 == 1 ? QStringLiteral("M") : QString();
    v.Date = QDate(2020, 1, 1).addDays(n % 700);
    v.Posted = state >= 1;
    v.POReceipt = state >= 2;
    v.Closed = state >= 3;
    v.APDocket = state >= 4;
    v.Canceled = state == 5;
    TSQLStatement s;
    IPInsertSQL(v, s);
    con.execute(s.Text, s.Params);
}

// Orders up to `count`, spread over the vendors and the states. Not measured.
void storeOrders(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int n = from; n < count; ++n)
        addOrder(con, 100000 + n, QStringLiteral("B%1").arg(1 + n % kVendors, 5, 10, QLatin1Char('0')), n % 6);
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();

    addVendors(con);
    {
        // The opened vendor's 40 posted orders, the same at every size.
        db::Transaction tx(con);
        for (int n = 0; n < 40; ++n)
            addOrder(con, 1000 + n, kOpened, 1);
        tx.commit();
    }
    QTreeWidget view;
    double build[2] = {}, expand[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, 100000}) {
        storeOrders(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        ip::TIPTree tree(&view, con.shared_from_this());
        build[index] = bench::bestOf([&] { tree.Build(); }, kRuns);
        tree.Build();
        // The posted state's vendors are read once; the vendor's branch is timed.
        QTreeWidgetItem *posted = tree.Root(ipsPosted);
        posted->setExpanded(true);
        QTreeWidgetItem *vendor = nullptr;
        for (int i = 0; i < posted->childCount(); ++i)
            if (ip::TIPTree::NodeData(posted->child(i))->Key == kOpened)
                vendor = posted->child(i);
        if (!vendor) {
            std::fprintf(stderr, "the opened vendor is not listed\n");
            return 1;
        }
        int shownOrders = 0;
        expand[index] = bench::bestOf(
            [&] {
                // Read afresh each run: the vendor's node is rebuilt unread.
                vendor->setExpanded(false);
                qDeleteAll(vendor->takeChildren());
                vendor->addChild(orders::TLazyTree::NewNode(QStringLiteral("FAKE"), std::make_unique<orders::TLazyNodeData>(), false));
                vendor->setExpanded(true);
                shownOrders = 0;
                for (int k = 0; k < vendor->childCount(); ++k) {
                    vendor->child(k)->setExpanded(true);
                    shownOrders += vendor->child(k)->childCount();
                }
            },
            kRuns);
        if (shownOrders != 40) {
            std::fprintf(stderr, "the opened vendor shows %d orders, not 40\n", shownOrders);
            return 1;
        }
        bench::printSized("build", size, build[index]);
        bench::printSized("vendor expansion", size, expand[index]);
        ++index;
    }
    std::printf("build ratio: %.2f\n", build[0] > 0 ? build[1] / build[0] : 0.0);
    std::printf("vendor expansion ratio: %.2f\n", expand[0] > 0 ? expand[1] / expand[0] : 0.0);
    return 0;
}
