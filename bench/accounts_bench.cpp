// Chart-of-accounts speed: the totals of a header with 1,000 posting
// accounts below it (two levels of headers) over 1,000,000 ledger rows,
// added up the way the chart window's thread does, against one grouped sum
// of the same rows; and opening a chart of 5,000 accounts, which reads only
// the top level. Demo dataset made by the dataset command (SQLite,
// offscreen). Prints "name: ours raw ratio" in seconds.
// Each figure also beside its floor on SQLite's own C interface
// (CInterface.h) as "name floor: ours floor ratio": for the totals, a
// connection of its own (the thread opens one) walking the same tree, each
// level read by its parent and each posting account's ledger summed by a
// statement of its own, as the thread does; for the chart, the entities
// and each one's top-level accounts read by the same statements and shown
// as the same tree items (bold for entities and headers, an empty child
// under a header with accounts below it).

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/ad/AcctDM.h"
#include "zarn/db/Transaction.h"

#include <QElapsedTimer>
#include <QFont>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace zarn;

namespace {

QString s(const char *t) { return QLatin1String(t); }

// 01-02-7000 over ten headers B00n, each over 100 posting accounts; every
// posting account gets 1,000 ledger rows. Not measured.
void storeChart(db::Connection &con)
{
    db::Transaction tx(con);
    const auto add = [&con](const QString &acct, bool header, const QVariant &parent) {
        con.execute(s("INSERT INTO ACCT (Acct, [Desc], [Type], Header, InvAcct, Parent) VALUES (:A, 'Bench', 'EX', :H, FALSE, :P)"),
                    {{s("A"), acct}, {s("H"), header}, {s("P"), parent}});
    };
    add(s("01-02-7000"), true, QVariant(QMetaType::fromType<QString>()));
    for (int h = 0; h < 10; ++h) {
        const QString code = s("01-02-B%1").arg(h, 3, 10, QLatin1Char('0'));
        add(code, true, s("01-02-7000"));
        for (int a = 0; a < 100; ++a)
            add(s("01-02-%1%2").arg(QChar(u'C' + h)).arg(a, 3, 10, QLatin1Char('0')), false, code);
    }
    for (int i = 0; i < 1000; ++i)
        con.execute(s("INSERT INTO GL (ACCT, DEBIT, CREDIT) SELECT A.Acct, 1.5, 0.5 FROM ACCT A "
                      "WHERE A.Parent LIKE '01-02-B%' AND A.Header = FALSE"));
    // 5,000 more accounts: 50 top-level headers of 99 each.
    for (int h = 0; h < 50; ++h) {
        const QString code = s("01-09-H%1").arg(h, 3, 10, QLatin1Char('0'));
        add(code, true, QVariant(QMetaType::fromType<QString>()));
        for (int a = 0; a < 99; ++a)
            add(s("01-09-%1").arg(h * 100 + a, 4, 10, QLatin1Char('0')), false, code);
    }
    tx.commit();
}

// Debits and credits in ten-thousandths, as the thread adds them up.
struct FloorTotals {
    std::int64_t debits = 0, credits = 0;
};

std::int64_t ten000ths(const QString &amount) { return std::llround(amount.toDouble() * 10000); }

void floorSumTree(bench::CFloor &cfloor, const QString &acct, bool byParent, FloorTotals &totals)
{
    std::vector<QStringList> level;
    if (byParent)
        cfloor.run("SELECT acct, header FROM acct WHERE parent = ? ORDER BY acct", {acct}, &level);
    else
        cfloor.run("SELECT acct, header FROM acct WHERE acct = ?", {acct}, &level);
    for (const QStringList &r : level) {
        if (r.value(1).toInt() != 0) {
            floorSumTree(cfloor, r.value(0), true, totals);
            continue;
        }
        std::vector<QStringList> sums;
        cfloor.run("SELECT SUM(credit) credits, SUM(debit) debits FROM gl WHERE acct = ?", {r.value(0)}, &sums);
        totals.credits += ten000ths(sums.front().value(0));
        totals.debits += ten000ths(sums.front().value(1));
    }
}

// The chart's top level as the window shows it, on the C interface: the
// pattern of each entity's accounts made from the layout the program holds.
int floorLoadTree(bench::CFloor &cfloor, QTreeWidget &tree, const AccountLayout &layout)
{
    const auto escaped = [](const QString &text) {
        QString out;
        for (const QChar c : text) {
            if (c == u'\\' || c == u'%' || c == u'_')
                out += u'\\';
            out += c;
        }
        return out;
    };
    const auto bold = [](QTreeWidgetItem *item, bool on) {
        QFont font = item->font(0);
        font.setBold(on);
        item->setFont(0, font);
    };
    int read = 0;
    tree.setUpdatesEnabled(false);
    tree.clear();
    std::vector<QStringList> entities;
    cfloor.run("SELECT entity, \"desc\" FROM entity ORDER BY entity", {}, &entities);
    for (const QStringList &e : entities) {
        auto *top = new QTreeWidgetItem(QStringList{e.value(1)});
        top->setData(0, Qt::UserRole, e.value(0));
        bold(top, true);
        tree.addTopLevelItem(top);
        std::pair<int, QString> parts[] = {{layout.entPos, escaped(e.value(0))},
                                           {layout.cstCtrPos, QString(std::max(layout.cstCtrLen, 0), u'_')},
                                           {layout.acctPos, QString(std::max(layout.acctLen, 0), u'_')}};
        std::sort(std::begin(parts), std::end(parts), [](const auto &x, const auto &y) { return x.first < y.first; });
        const QString sep = escaped(layout.separator);
        const QString pattern = parts[0].second + sep + parts[1].second + sep + parts[2].second;
        std::vector<QStringList> accounts;
        cfloor.run("SELECT acct, \"desc\", header, CASE WHEN header = TRUE THEN (SELECT COUNT(y.acct) FROM acct y "
                   "WHERE y.parent = x.acct) ELSE 0 END AS used FROM acct x WHERE 0=0 AND parent IS NULL "
                   "AND acct LIKE ? ESCAPE '\\' ORDER BY acct",
                   {pattern}, &accounts);
        for (const QStringList &a : accounts) {
            ++read;
            const bool header = a.value(2).toInt() != 0;
            auto *item = new QTreeWidgetItem(QStringList{a.value(0) + QLatin1String(" - ") + a.value(1)});
            item->setData(0, Qt::UserRole, a.value(0));
            bold(item, header);
            top->addChild(item);
            if (header && a.value(3).toInt() != 0) {
                auto *more = new QTreeWidgetItem(QStringList{QString()});
                bold(more, false);
                item->addChild(more);
            }
        }
    }
    tree.setUpdatesEnabled(true);
    return read;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = 3});
    db::Connection &con = shop.con();
    storeChart(con);

    bench::Best ours, raw, floor;
    double debits = 0, credits = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        auto *thread = new ad::TAcctThread(con.path(), s("01-02-7000"));
        thread->setHeader(true);
        QObject::connect(thread, &ad::TAcctThread::Totals, thread,
                         [&](ad::TAcctThread *, double d, double c) { debits = d, credits = c; }, Qt::DirectConnection);
        thread->start();
        thread->wait();
        ours.take(t.nsecsElapsed() / 1e9);
        delete thread;
        t.restart();
        const QVariantList sums = con.row(s("SELECT SUM(G.DEBIT), SUM(G.CREDIT) FROM GL G INNER JOIN ACCT A ON A.Acct = G.ACCT "
                                            "WHERE A.Parent LIKE '01-02-B%'"));
        raw.take(t.nsecsElapsed() / 1e9);
        if (sums.value(0).toDouble() != debits || sums.value(1).toDouble() != credits)
            std::printf("totals differ: %f/%f against %f/%f\n", debits, credits, sums.value(0).toDouble(), sums.value(1).toDouble());
        t.restart();
        FloorTotals totals;
        {
            bench::CFloor own(shop.path);
            floorSumTree(own, s("01-02-7000"), true, totals);
        }
        floor.take(t.nsecsElapsed() / 1e9);
        if (double(totals.debits) / 10000 != debits || double(totals.credits) / 10000 != credits)
            std::printf("floor totals differ: %f/%f against %f/%f\n", debits, credits, double(totals.debits) / 10000,
                        double(totals.credits) / 10000);
    }
    std::printf("header totals (1,000 accounts, 1,000,000 rows): %.3f %.3f %.1f\n", ours.seconds(), raw.seconds(),
                ours.seconds() / raw.seconds());
    bench::printAgainst("header totals floor (1,000 accounts, 1,000,000 rows)", ours.seconds(), floor.seconds());

    // The chart's floor on a connection already open, as ours uses the
    // program's; the layout as the program holds it.
    bench::CFloor cfloor(shop.path);
    const AccountLayout layout = AccountLayout::Of(*shop.sys);
    bench::Best open, openFloor;
    int read = 0, floorRead = 0;
    for (int run = 0; run < 3; ++run) {
        {
            QTreeWidget tree;
            QElapsedTimer t;
            t.start();
            ad::TdmAcct dm(nullptr, &tree, shop.sys->MainCon());
            dm.LoadTree();
            open.take(t.nsecsElapsed() / 1e9);
            read = dm.RowsRead();
        }
        QTreeWidget tree;
        QElapsedTimer t;
        t.start();
        floorRead = floorLoadTree(cfloor, tree, layout);
        openFloor.take(t.nsecsElapsed() / 1e9);
    }
    if (floorRead != read)
        std::printf("the floor read %d rows, ours %d\n", floorRead, read);
    const int all = con.scalar(s("SELECT COUNT(*) FROM ACCT")).toInt();
    std::printf("opening the chart (%d accounts): %.3f s, %d rows read\n", all, open.seconds(), read);
    bench::printAgainst("opening the chart floor", open.seconds(), openFloor.seconds());
    return 0;
}
