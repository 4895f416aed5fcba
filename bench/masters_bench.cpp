// Bulk customer inactivation over 10,000 and 100,000 customers with ten
// order documents each (all posted, two years old, nothing owed): the
// loader and eight workers of the window from Get until the rows are
// listed. Fresh dataset made by the dataset command (SQLite). Prints
// "name customers: seconds", then "name ratio: 100k/10k" (near 10 when the
// run grows with the customers; each worker's connection prepares its check
// statements once). Each size also as "bulk inactive floor customers: ours
// floor ratio", run by turns with ours. The floor works on SQLite's own C
// interface (CInterface.h) as ours does: the customers counted on the open
// connection, a loader on a connection of its own streaming the grouped
// last-order dates to eight workers, each on a connection of its own
// running the same checks per customer, then each found customer's name
// read and the rows listed in a table of the same three columns.

#include "BestOf.h"
#include "CInterface.h"
#include "DatasetCommand.h"
#include "zarn/ad/BulkInactive.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 3;

void addCustomers(db::Connection &con, int from, int to)
{
    const QDate old = QDate::currentDate().addYears(-2);
    db::Transaction tx(con);
    for (int n = from; n < to; ++n) {
        const QString id = QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0'));
        con.execute(QStringLiteral("INSERT INTO Cust (ID, COMPANY) VALUES (:I, :C)"),
                    {{QStringLiteral("I"), id}, {QStringLiteral("C"), QStringLiteral("Bench ") + id}});
        for (int d = 0; d < 10; ++d)
            con.execute(QStringLiteral("INSERT INTO OE (ID, \"TYPE\", NUMBER, \"DATE\", POSTED) VALUES (:I, 'I', :N, :D, TRUE)"),
                        {{QStringLiteral("I"), id},
                         {QStringLiteral("N"), QStringLiteral("%1").arg(qint64(n) * 10 + d, 8, 10, QLatin1Char('0'))},
                         {QStringLiteral("D"), old.addDays(-d)}});
    }
    tx.commit();
}

constexpr int kWorkers = 8;

// The same checks as the workers', on the C interface: still active, no
// order document (or, without one, no sample out) after the cut-off,
// nothing owed either way, no open order and no sample out.
bool floorCanMakeInactive(bench::CFloor &cfloor, const QString &id, const QString &lastDate, const QString &cutOff)
{
    // The one value of a one-row answer, read as a number.
    const auto number = [&](const char *sql) {
        double v = 0;
        cfloor.each(sql, {id}, [&](const bench::CFloor::Row &r) { v = r.number(0); });
        return v;
    };
    bool active = false;
    cfloor.each("SELECT inactive FROM cust WHERE id = ?", {id}, [&](const bench::CFloor::Row &r) { active = r.integer(0) == 0; });
    if (!active)
        return false;
    if (!lastDate.isEmpty()) {
        if (lastDate > cutOff)
            return false;
    } else {
        bool before = false;
        cfloor.each("SELECT MAX(dateout) FROM sampleio WHERE id = ?", {id}, [&](const bench::CFloor::Row &r) {
            const QString out = r.text(0).left(10);
            before = !out.isEmpty() && out <= cutOff;
        });
        if (!before)
            return false;
    }
    const auto zero = [](double amount) { return std::llround(amount * 10000) == 0; };
    if (!zero(number("SELECT SUM(CASE WHEN \"type\" IN ('IN','DR','LC') THEN amt ELSE -amt END) FROM ar WHERE id = ?"))
        || number("SELECT COUNT(*) qty FROM ar WHERE id = ? AND ROUND(bal,2) <> 0") != 0)
        return false;
    if (!zero(number("SELECT SUM(CASE WHEN \"type\" IN ('IN','DR') THEN amt ELSE -amt END) FROM ap WHERE custid = ?"))
        || number("SELECT COUNT(*) qty FROM ap WHERE custid = ? AND ROUND(bal,2) <> 0") != 0)
        return false;
    if (number("SELECT COUNT(*) total FROM oe WHERE id = ? AND \"type\" IN ('O','I','C') AND posted = FALSE") != 0)
        return false;
    return number("SELECT COUNT(*) total FROM sampleio WHERE id = ? AND datereturn IS NULL AND lost = FALSE") == 0;
}

// Streams the customers with their last order dates into `input`, as the
// window's loader does, on a connection of its own as the loader's thread
// has; `done` set at the end.
void floorLoad(const QString &path, std::mutex &lock, std::condition_variable &added, std::vector<std::pair<QString, QString>> &input,
               bool &done)
{
    {
        bench::CFloor own(path);
        own.each("SELECT MAX(o.\"date\") lastdate, c.id FROM cust c LEFT OUTER JOIN oe o ON c.id = o.id "
                 "GROUP BY c.id ORDER BY c.id",
                 {}, [&](const bench::CFloor::Row &r) {
                     const std::string_view date = r.bytes(0).substr(0, 10);
                     std::pair<QString, QString> rec{r.text(1), QString::fromUtf8(date.data(), qsizetype(date.size()))};
                     std::lock_guard<std::mutex> held(lock);
                     input.push_back(std::move(rec));
                     added.notify_one();
                 });
    }
    std::lock_guard<std::mutex> held(lock);
    done = true;
    added.notify_all();
}

// The whole run on the C interface, from the count to the listed rows.
int floorRun(bench::CFloor &main, const QString &path, QTableWidget &table)
{
    const QString cutOff = QDate::currentDate().addDays(-365).toString(Qt::ISODate);
    table.setRowCount(0);
    main.run("SELECT COUNT(*) FROM cust");
    std::mutex lock;
    std::condition_variable added;
    std::vector<std::pair<QString, QString>> input;
    std::size_t next = 0;
    bool done = false;
    QStringList found;
    std::thread loader(floorLoad, std::cref(path), std::ref(lock), std::ref(added), std::ref(input), std::ref(done));
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&] {
            bench::CFloor own(path);
            QStringList mine;
            for (;;) {
                std::pair<QString, QString> rec;
                {
                    std::unique_lock<std::mutex> held(lock);
                    added.wait(held, [&] { return next < input.size() || done; });
                    if (next == input.size())
                        break;
                    rec = input[next++];
                }
                if (floorCanMakeInactive(own, rec.first, rec.second, cutOff))
                    mine << rec.first;
            }
            std::lock_guard<std::mutex> held(lock);
            found << mine;
        });
    loader.join();
    for (std::thread &w : workers)
        w.join();
    found.sort();
    table.setRowCount(int(found.size()));
    for (int row = 0; row < found.size(); ++row) {
        QString name;
        main.each("SELECT company FROM cust WHERE id = ?", {found[row]}, [&](const bench::CFloor::Row &r) { name = r.text(0); });
        table.setItem(row, 0, new QTableWidgetItem(found[row]));
        table.setItem(row, 1, new QTableWidgetItem(name));
        auto *tick = new QTableWidgetItem;
        tick->setCheckState(Qt::Checked);
        table.setItem(row, 2, tick);
    }
    if (table.rowCount())
        table.setCurrentCell(0, 0);
    return table.rowCount();
}

// Ours and the floor by turns; ours' best first.
std::pair<double, double> timeRun(const db::ConnectionPtr &con, bench::CFloor &cfloor, int expected)
{
    bench::Best best, floorBest;
    for (int i = 0; i < kRuns; ++i) {
        {
            ad::TfrmBulkCustInactive w(con);
            QElapsedTimer t;
            t.start();
            w.bbnGetClick();
            w.WaitForRun(3600000);
            best.take(double(t.nsecsElapsed()) / 1e9);
            if (w.dbgResult->rowCount() < expected)
                std::fprintf(stderr, "listed %d of %d\n", w.dbgResult->rowCount(), expected);
        }
        QTableWidget table(0, 3);
        QElapsedTimer t;
        t.start();
        const int listed = floorRun(cfloor, con->path(), table);
        floorBest.take(double(t.nsecsElapsed()) / 1e9);
        if (listed < expected)
            std::fprintf(stderr, "the floor listed %d of %d\n", listed, expected);
    }
    return {best.seconds(), floorBest.seconds()};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tools::CreateOptions opt;
    opt.path = dir.filePath(QStringLiteral("bench.db"));
    opt.adminPassword = QStringLiteral("Bench1");
    tools::createDataset(opt);
    auto sys = TdmSys::Create(opt.path);
    db::Connection &con = *sys->MainCon();
    bench::printRepetitions(kRuns);
    const int small = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    bench::CFloor cfloor(opt.path);
    addCustomers(con, 0, small);
    const auto [first, firstFloor] = timeRun(sys->MainCon(), cfloor, small);
    std::printf("bulk inactive %d: %.4f\n", small, first);
    bench::printAgainst(QByteArray("bulk inactive floor " + QByteArray::number(small)).constData(), first, firstFloor);
    addCustomers(con, small, small * 10);
    const auto [second, secondFloor] = timeRun(sys->MainCon(), cfloor, small * 10);
    std::printf("bulk inactive %d: %.4f\n", small * 10, second);
    bench::printAgainst(QByteArray("bulk inactive floor " + QByteArray::number(small * 10)).constData(), second, secondFloor);
    std::printf("bulk inactive ratio: %.2f\n", second / first);
    return 0;
}
