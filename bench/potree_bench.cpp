// Purchase-order tree speed: building the six state roots, and opening one
// vendor's branch (its kinds of order and the orders of each) in the posted
// state, over 10,000 and 100,000 orders of 500 vendors in every state. The
// vendor opened holds the same 40 orders at both sizes, so its branch should
// cost the same; the build is six index probes, so it should too. Demo
// dataset made by the dataset command (SQLite, offscreen). Prints
// "name: seconds" per size, then "name ratio: 100k/10k", then each figure
// beside its floor on SQLite's own C interface (CInterface.h) as
// "name size vs floor: ours floor ratio". The floors fill a plain
// QTreeWidget of their own, kept like ours's view across runs and never
// shown, as ours's is not: the build's floor clears it and reads each
// state's first order in the tree's order (one statement a state) to add
// the six roots, a placeholder child under each that can be opened; the
// expansion's floor rebuilds the vendor's node unread and opens it and
// each kind under it, reading the vendor's posted orders for its kinds,
// then once more for each kind's orders, as ours opens each level. Ours
// and its floor run by turns.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ip/IPTree.h"
#include "zarn/sqlstatements/IPInsertSQL.h"

#include <QTreeWidget>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

using namespace zarn;
using zarn::sqlstatements::IPInsertSQL;
using zarn::sqlstatements::TIPInsertValues;
using zarn::sqlstatements::TSQLStatement;
using zarn::sqlstatements::ipsPosted;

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

// The states' conditions, in the order the tree's roots are probed.
constexpr const char *kStates[] = {
    "NOT (canceled IS TRUE) AND NOT (apdocket IS TRUE AND closed IS TRUE) AND NOT (closed IS TRUE AND poreceipt IS TRUE) "
    "AND (poreceipt IS TRUE AND posted IS TRUE)",
    "(canceled IS TRUE)",
    "NOT (canceled IS TRUE) AND (apdocket IS TRUE AND closed IS TRUE)",
    "NOT (canceled IS TRUE) AND NOT (apdocket IS TRUE AND closed IS TRUE) AND NOT (closed IS TRUE AND poreceipt IS TRUE) "
    "AND NOT (poreceipt IS TRUE AND posted IS TRUE) AND (posted IS TRUE)",
    "NOT (canceled IS TRUE) AND NOT (apdocket IS TRUE AND closed IS TRUE) AND (closed IS TRUE AND poreceipt IS TRUE)",
    "NOT (canceled IS TRUE) AND NOT (apdocket IS TRUE AND closed IS TRUE) AND NOT (closed IS TRUE AND poreceipt IS TRUE) "
    "AND NOT (poreceipt IS TRUE AND posted IS TRUE) AND NOT (posted IS TRUE)",
};
constexpr const char *kCaptions[] = {"Back Orders.", "Cancelled Orders.", "Closed Orders.",
                                     "Posted Orders.", "Receipted Orders.", "Unposted Orders."};

std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front())))
        v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back())))
        v.remove_suffix(1);
    return v;
}

// A boolean as either engine writes it: 1, t or true.
bool truth(std::string_view v)
{
    const auto lower = [](char ch) { return char(std::tolower(static_cast<unsigned char>(ch))); };
    return v == "1" || (v.size() == 1 && lower(v[0]) == 't') ||
           (v.size() == 4 && lower(v[0]) == 't' && lower(v[1]) == 'r' && lower(v[2]) == 'u' && lower(v[3]) == 'e');
}

QString utf8(std::string_view v)
{
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
}

// The floor's tree on the C interface: a plain QTreeWidget read one level at
// a time as its nodes open, as ours is. Each node keeps its key (the
// state's number, the vendor, the kind's letter, the order) in its user
// role; a node not read yet holds one child without a key.
class FloorTree {
public:
    explicit FloorTree(bench::CFloor &c) : c_(c)
    {
        // Set up as ours's view is: one column, no header.
        view.setHeaderHidden(true);
        view.setColumnCount(1);
        for (const char *state : kStates) {
            const QByteArray select =
                QByteArray("SELECT number, id, type, ponumber, potype, \"date\", rma FROM ip WHERE ") + state;
            firstOrders_.push_back(select + " ORDER BY id, type DESC, \"date\" DESC LIMIT 1");
            vendors_.push_back(QByteArray("SELECT company, id FROM vend WHERE id IN (SELECT id FROM ip WHERE ") + state +
                               ") ORDER BY company");
            orders_.push_back(select + " AND id = ? ORDER BY type DESC, \"date\" DESC");
        }
        QObject::connect(&view, &QTreeWidget::itemExpanded, &view, [this](QTreeWidgetItem *node) { load(node); });
    }
    FloorTree(const FloorTree &) = delete;
    FloorTree &operator=(const FloorTree &) = delete;

    static QTreeWidgetItem *node(const QString &caption, const QVariant &key, bool openable)
    {
        auto *n = new QTreeWidgetItem;
        n->setText(0, caption);
        n->setData(0, Qt::UserRole, key);
        if (openable)
            n->addChild(placeholder());
        return n;
    }
    static QTreeWidgetItem *placeholder()
    {
        auto *n = new QTreeWidgetItem;
        n->setText(0, QStringLiteral("FAKE"));
        return n;
    }

    // The six roots: each state's first order in the tree's order tells
    // whether it can be opened.
    int build()
    {
        view.clear();
        QList<QTreeWidgetItem *> roots;
        for (size_t i = 0; i < firstOrders_.size(); ++i)
            roots << node(QLatin1String(kCaptions[i]), int(i), c_.run(firstOrders_[i].constData()) > 0);
        view.addTopLevelItems(roots);
        return view.topLevelItemCount();
    }

    QTreeWidget view;

private:
    // A node opened for the first time reads its children: a state its
    // vendors, a vendor its orders for their kinds, a kind the vendor's
    // orders again for its own.
    void load(QTreeWidgetItem *opened)
    {
        if (opened->childCount() != 1 || opened->child(0)->data(0, Qt::UserRole).isValid())
            return;
        delete opened->takeChild(0);
        QList<QTreeWidgetItem *> children;
        QTreeWidgetItem *parent = opened->parent();
        if (!parent) {
            c_.each(vendors_[size_t(opened->data(0, Qt::UserRole).toInt())].constData(), {},
                    [&](const bench::CFloor::Row &r) { children << node(r.text(0), r.text(1), true); });
        } else if (!parent->parent()) {
            const QByteArray &sql = orders_[size_t(parent->data(0, Qt::UserRole).toInt())];
            std::string previous = "Z";
            c_.each(sql.constData(), {opened->data(0, Qt::UserRole).toString()}, [&](const bench::CFloor::Row &r) {
                const std::string_view type = trimmed(r.bytes(2));
                if (type == previous)
                    return;
                previous = type;
                const bool customer = type == "P", multi = type == "M";
                children << node(customer ? QStringLiteral("Customer Orders.")
                                 : multi  ? QStringLiteral("Multi. Orders.")
                                          : QStringLiteral("Stock Orders."),
                                 customer || multi ? utf8(type) : QStringLiteral(" "), true);
            });
        } else {
            const QByteArray &sql = orders_[size_t(parent->parent()->data(0, Qt::UserRole).toInt())];
            const std::string wanted = opened->data(0, Qt::UserRole).toString().trimmed().toStdString();
            c_.each(sql.constData(), {parent->data(0, Qt::UserRole).toString()}, [&](const bench::CFloor::Row &r) {
                const std::string_view type = trimmed(r.bytes(2));
                if (type != wanted)
                    return;
                QString caption =
                    (truth(r.bytes(6)) ? QStringLiteral("RMA. # : ") : QStringLiteral("PO. # : ")) + utf8(trimmed(r.bytes(0)));
                if (type == "P") {
                    const std::string_view docType = r.bytes(4);
                    caption += docType == "I"   ? QStringLiteral(" Inv. # ")
                               : docType == "O" ? QStringLiteral(" Ord. # ")
                                                : QStringLiteral(" Doc  # ");
                    caption += utf8(trimmed(r.bytes(3)));
                }
                children << node(caption, r.text(0), false);
            });
        }
        opened->addChildren(children);
    }

    bench::CFloor &c_;
    std::vector<QByteArray> firstOrders_, vendors_, orders_;
};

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
    bench::CFloor cfloor(shop.path);
    FloorTree floor(cfloor);
    double build[2] = {}, expand[2] = {}, buildFloor[2] = {}, expandFloor[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, 100000}) {
        storeOrders(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        ip::TIPTree tree(&view, con.shared_from_this());
        int floorRoots = 0;
        std::tie(build[index], buildFloor[index]) =
            bench::bestOfTurns([&] { tree.Build(); }, [&] { floorRoots = floor.build(); }, kRuns, 1.0);
        tree.Build();
        floor.build();
        // The posted state's vendors are read once; the vendor's branch is timed.
        QTreeWidgetItem *posted = tree.Root(ipsPosted);
        posted->setExpanded(true);
        QTreeWidgetItem *vendor = nullptr;
        for (int i = 0; i < posted->childCount(); ++i)
            if (ip::TIPTree::NodeData(posted->child(i))->Key == kOpened)
                vendor = posted->child(i);
        // The same of the floor's tree, its posted root being the fourth.
        QTreeWidgetItem *floorPosted = floor.view.topLevelItem(3);
        floorPosted->setExpanded(true);
        QTreeWidgetItem *floorVendor = nullptr;
        for (int i = 0; i < floorPosted->childCount(); ++i)
            if (floorPosted->child(i)->data(0, Qt::UserRole).toString() == kOpened)
                floorVendor = floorPosted->child(i);
        if (!vendor || !floorVendor) {
            std::fprintf(stderr, "the opened vendor is not listed\n");
            return 1;
        }
        int shownOrders = 0, floorOrders = 0;
        std::tie(expand[index], expandFloor[index]) = bench::bestOfTurns(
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
            [&] {
                floorVendor->setExpanded(false);
                qDeleteAll(floorVendor->takeChildren());
                floorVendor->addChild(FloorTree::placeholder());
                floorVendor->setExpanded(true);
                floorOrders = 0;
                for (int k = 0; k < floorVendor->childCount(); ++k) {
                    floorVendor->child(k)->setExpanded(true);
                    floorOrders += floorVendor->child(k)->childCount();
                }
            },
            kRuns, 1.0);
        if (shownOrders != 40 || floorOrders != 40 || floorRoots != 6) {
            std::fprintf(stderr, "the opened vendor shows %d orders (floor %d), not 40\n", shownOrders, floorOrders);
            return 1;
        }
        bench::printSized("build", size, build[index]);
        bench::printSized("vendor expansion", size, expand[index]);
        ++index;
    }
    std::printf("build ratio: %.2f\n", build[0] > 0 ? build[1] / build[0] : 0.0);
    std::printf("vendor expansion ratio: %.2f\n", expand[0] > 0 ? expand[1] / expand[0] : 0.0);
    std::fflush(stdout);
    for (int i = 0; i < 2; ++i) {
        const QByteArray size = QByteArray::number(i == 0 ? 10000 : 100000);
        bench::printAgainst(("build " + size + " vs floor").constData(), build[i], buildFloor[i]);
        bench::printAgainst(("vendor expansion " + size + " vs floor").constData(), expand[i], expandFloor[i]);
    }
    return 0;
}
