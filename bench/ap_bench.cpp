// Payables purge speed: finding the purge candidates among 10,000 and
// 100,000 invoices (each with its payment; a third still owed, a third paid
// after the cut-off), against a floor on the database's own C interface
// that reads every payables row once in reference order and picks the
// candidates in plain C++ (see floorCandidates). Both grow with the rows, so
// their ratio should stay near 1 at both sizes. Demo dataset made by the dataset command (SQLite). Prints
// "name: ours floor ratio" per size (best of several runs, ours and the
// floor by turns), then how the candidates grow from one size to the next
// (ours at each size and their ratio).
//
// Then the invoice enquiry over the same invoices, each with its posted
// line history (every fifth naming a purchase order): the window's first
// screen (its list opened and the rows in view read, the rest left to the
// scrolling, and the current invoice's history read) against the floor
// stepping the first screen's rows of the same list statement on SQLite's
// own interface (each value read as the engine holds it), letting it go,
// and reading the first invoice's history by the same statement; the ratio
// should stay near 1 and not grow with the size. Its growth line is ours at
// each size and their ratio.

#include "BestOf.h"
#include "CInterface.h"
#include "BenchSetup.h"
#include "zarn/ap/APPurge.h"
#include "zarn/ap/DispInv.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

#include <cstdio>
#include <string>
#include <string_view>

using namespace zarn;

namespace {

constexpr int kRuns = 5;
// Turns go on until both sides together took this long, so that the smaller
// size, a few hundredths of a second, is timed as often as it needs for its
// quickest to be true, as the larger one is.
constexpr double kAtLeastSeconds = 1.0;
// The larger size: a sample of the smaller is as many runs in a row as make
// the same work (BestOf.h).
constexpr int kLargest = 100000;
const QDate kCutOff(2025, 1, 1);

// Invoices `from` to `count` with their payments. Not measured.
void storeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    const QString sql = QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", \"DESC\", AMT, BAL) "
                                       "VALUES (:I, :R, :N, :T, :D, 'Bench', :A, :B)");
    for (int n = from; n < count; ++n) {
        const QString ref = QStringLiteral("B%1").arg(n, 5, 36, QLatin1Char('0')).toUpper();
        const QString vendor = QStringLiteral("%1").arg(2001 + n % 4, 6);
        const QDate day = QDate(2023, 1, 1).addDays(n % 700);
        const int kind = n % 3; // 0 paid before the cut-off, 1 owed, 2 paid on it
        con.execute(sql, {{QStringLiteral("I"), vendor}, {QStringLiteral("R"), ref}, {QStringLiteral("N"), ref},
                          {QStringLiteral("T"), QStringLiteral("IN")}, {QStringLiteral("D"), day},
                          {QStringLiteral("A"), 100}, {QStringLiteral("B"), kind == 1 ? 100 : 0}});
        if (kind != 1)
            con.execute(sql, {{QStringLiteral("I"), vendor}, {QStringLiteral("R"), ref}, {QStringLiteral("N"), ref},
                              {QStringLiteral("T"), QStringLiteral("PA")}, {QStringLiteral("D"), kind == 2 ? kCutOff : day},
                              {QStringLiteral("A"), -100}, {QStringLiteral("B"), 0}});
    }
    tx.commit();
}

// The floor's candidates as a careful programmer finds them on the C
// interface: every row's reference, type, date and balance read once along
// the reference index, and a reference's invoices kept when each of its
// rows is dated before the cut-off and carries no balance.
const char *const kFloor = "SELECT reference, type, \"date\", bal FROM ap WHERE reference IS NOT NULL ORDER BY reference";

QStringList floorCandidates(bench::CFloor &c, const QString &cutOff)
{
    const QByteArray cut = cutOff.toLatin1();
    QStringList found;
    QString reference;
    std::string current; // the reference as the engine gives it
    int invoices = 0; // of the reference, each before the cut-off and paid
    bool stays = false;
    const auto close = [&] {
        for (; !stays && invoices > 0; --invoices)
            found << reference;
        invoices = 0;
        stays = false;
    };
    c.each(kFloor, {}, [&](const bench::CFloor::Row &r) {
        const std::string_view ref = r.bytes(0);
        if (reference.isNull() || ref != current) {
            close();
            current.assign(ref);
            reference = r.text(0);
        }
        const std::string_view day = r.bytes(2);
        const bool settled = !r.isNull(2) && day.substr(0, 10) < std::string_view(cut.constData(), size_t(cut.size()))
                             && !r.isNull(3) && r.number(3) == 0;
        if (!settled)
            stays = true;
        else if (r.bytes(1) == "IN")
            ++invoices;
    });
    close();
    return found;
}

// Each invoice's posted lines: one, every fifth with a purchase order.
void storeLineHistory(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    for (int n = from; n < count; ++n) {
        const QString ref = QStringLiteral("B%1").arg(n, 5, 36, QLatin1Char('0')).toUpper();
        con.execute(QStringLiteral("INSERT INTO APBTCHDTHIST (REFERENCE, AMOUNT, STOCKPO, \"DESC\") VALUES (:R, 100, :P, 'Bench')"),
                    {{QStringLiteral("R"), ref},
                     {QStringLiteral("P"), n % 5 == 0 ? QVariant(QStringLiteral("PO%1").arg(n)) : QVariant()}});
    }
    tx.commit();
}

constexpr int kScreenRows = 30;

// The enquiry's list statement for every vendor and customer, its first
// screen of rows.
const char *const kEnquiryFloor =
    "SELECT * FROM (SELECT DISTINCT a.id, a.custid, a.reference, a.invno, h.stockpo, a.\"date\", a.duedate, a.\"desc\", "
    "a.amt, a.bal, v.company FROM ap a INNER JOIN vend v ON a.id = v.id LEFT OUTER JOIN apbtchdthist h "
    "ON a.reference = h.reference AND (NOT h.stockpo IS NULL) WHERE a.type = 'IN' UNION ALL "
    "SELECT a.id, a.custid, a.reference, a.invno, '' stockpo, a.\"date\", a.duedate, a.\"desc\", a.amt, a.bal, "
    "c.company FROM ap a INNER JOIN cust c ON a.custid = c.id WHERE a.type = 'IN') l "
    "ORDER BY COALESCE(l.id, ''), COALESCE(l.custid, '')";

// The current invoice's history, as the window reads it for the row it is on.
const char *const kHistoryFloor = "SELECT type, \"date\", \"desc\", amt, reference FROM ap WHERE reference = ? ORDER BY zrecno";

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();

    bench::CFloor cfloor(shop.path);
    const QString cut = kCutOff.toString(Qt::ISODate);
    double found[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, kLargest}) {
        storeInvoices(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        QStringList candidates, fetched;
        const auto [ours, floor] = bench::bestOfTurns([&] { candidates = ap::APPurgeCandidates(con, kCutOff); },
                                                      [&] { fetched = floorCandidates(cfloor, cut); },
                                                      kRuns, kAtLeastSeconds, kLargest / size);
        found[index] = ours;
        if (candidates != fetched || candidates.isEmpty()) {
            std::fprintf(stderr, "candidates %lld, floor rows %lld\n", static_cast<long long>(candidates.size()),
                         static_cast<long long>(fetched.size()));
            return 1;
        }
        std::printf("purge candidates %d invoices (%lld found): %.4f %.4f %.2f\n", size,
                    static_cast<long long>(candidates.size()), found[index], floor, floor > 0 ? found[index] / floor : 0.0);
        std::fflush(stdout);
        ++index;
    }
    std::printf("purge candidates 10000 to 100000: %.4f %.4f %.2f\n", found[0], found[1], found[0] > 0 ? found[1] / found[0] : 0.0);

    double screens[2] = {};
    int lines = 0;
    index = 0;
    for (const int size : {10000, 100000}) {
        storeLineHistory(con, lines, size);
        lines = size;
        con.execute(QStringLiteral("ANALYZE"));
        int shown = 0, rows = 0, history = 0;
        const auto [ours, floor] = bench::bestOfTurns(
            [&] {
                ap::TfrmDispInv window(*shop.sys, QString());
                ui::DataSetModel *model = window.dbgInvoices->dataSetModel();
                shown = 0;
                for (int r = 0; r < kScreenRows && r < model->rowCount(); ++r, ++shown)
                    for (int c = 0; c < model->columnCount(); ++c)
                        model->data(model->index(r, c));
            },
            [&] {
                // Each row's values read as the grid shows them: the amounts
                // as numbers, the rest as the engine's text.
                QString current;
                rows = cfloor.each(
                    kEnquiryFloor, {},
                    [&](const bench::CFloor::Row &r) {
                        if (current.isNull())
                            current = r.text(2);
                        for (int c = 0; c < 8; ++c)
                            (void)r.bytes(c);
                        (void)r.number(8);
                        (void)r.number(9);
                        (void)r.bytes(10);
                    },
                    kScreenRows);
                history = rows == 0 ? 0 : cfloor.each(kHistoryFloor, {current}, [](const bench::CFloor::Row &r) {
                    (void)r.bytes(0);
                    (void)r.bytes(1);
                    (void)r.bytes(2);
                    (void)r.number(3);
                    (void)r.bytes(4);
                });
            },
            kRuns, 0);
        screens[index] = ours;
        if (shown != kScreenRows || rows != kScreenRows || history == 0) {
            std::fprintf(stderr, "screen rows %d, floor rows %d, history rows %d\n", shown, rows, history);
            return 1;
        }
        std::printf("invoice enquiry first screen %d invoices: %.4f %.4f %.2f\n", size, screens[index], floor,
                    floor > 0 ? screens[index] / floor : 0.0);
        std::fflush(stdout);
        ++index;
    }
    std::printf("invoice enquiry 10000 to 100000: %.4f %.4f %.2f\n", screens[0], screens[1],
                screens[0] > 0 ? screens[1] / screens[0] : 0.0);
    return 0;
}
