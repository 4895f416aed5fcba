// Cheque run speed: Balance Due for all vendors (the preparation form opened
// on every vendor's open invoices, each given its balance to pay) and the
// cheque build of the batch, over 10,000 and 100,000 open invoices of 400
// vendors. Both are a fixed number of statements over the invoices, so ten
// times the invoices should take near ten times as long. Demo dataset made by
// the dataset command (SQLite). Prints "name: seconds" per size (best of
// several runs), then the growth from one size to the next, then each figure
// beside its floor on SQLite's own C interface (CInterface.h), run by turns
// with ours, as "name, N invoices: ours floor ratio". The balance-due floor
// runs the form's statements: the pay marks cleared as ours clears them, the
// batch header read and its lock row written and deleted, the payees' names
// and the holds read, the held count, every balance marked to pay in one
// unit, then the open invoices read with each row's payee name and hold
// mark made in plain C++, and the totals. Like
// ours it reads the grid's first screen of invoices only; the grid's count
// of rows, which ours asks for apart, it takes from the totals, and it
// builds no window. The cheque-build floor runs the build's statements
// in one unit and groups the invoices into cheques in plain C++; it writes
// the very rows ours writes (the build replaces the batch's cheques), so
// it commits without spoiling the next run of ours.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/ap/ChequePrep.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/ui/Prompt.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
// The larger size: a sample of the smaller is as many runs in a row as make
// the same work (BestOf.h).
constexpr int kLargest = 100000;
constexpr int kVendors = 400;
const QString kBatch = QStringLiteral("   99001");

// Vendors and invoices `from` to `count`. Not measured.
void storeInvoices(db::Connection &con, int from, int count)
{
    db::Transaction tx(con);
    if (from == 0)
        for (int v = 0; v < kVendors; ++v)
            con.execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY, InActive) VALUES (:I, :C, FALSE)"),
                        {{QStringLiteral("I"), QStringLiteral("%1").arg(700000 + v, 6)},
                         {QStringLiteral("C"), QStringLiteral("Bench supplier %1").arg(v)}});
    const QString sql = QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, \"TYPE\", \"DATE\", DUEDATE, \"DESC\", AMT, BAL, "
                                       "INVSEQ, ENTITY) VALUES (:I, :R, :R, 'IN', :D, :D, 'Bench', :A, :A, :S, '')");
    for (int n = from; n < count; ++n) {
        const QString ref = QStringLiteral("C%1").arg(n, 5, 36, QLatin1Char('0')).toUpper();
        con.execute(sql, {{QStringLiteral("I"), QStringLiteral("%1").arg(700000 + n % kVendors, 6)},
                          {QStringLiteral("R"), ref},
                          {QStringLiteral("D"), QDate(2026, 1, 1).addDays(n % 300)},
                          {QStringLiteral("A"), 10 + n % 90},
                          {QStringLiteral("S"), ref}});
    }
    tx.commit();
}

// ---- floors on the C interface ----

// A lock row of the floor's own, never a session of ours.
const QString kFloorSession = QStringLiteral("-1");

// The invoices the form lists for the batch: a vendor's, not paid by a
// manual cheque, in this batch or in none.
#define FLOOR_LISTED                                                                                                   \
    " WHERE \"type\" = 'IN' AND (ckbatch = ? OR ckbatch IS NULL) AND (mpdtoday IS NULL OR mpdtoday = 0) " \
    "AND (custid IS NULL OR custid = '') AND bal > 0"

struct FloorListed {
    int rows = 0, named = 0, held = 0;
};

// The listed invoices the grid shows, each with its payee's name and hold
// mark: its first screen of 64 rows, as ours reads no further until scrolled.
FloorListed floorList(bench::CFloor &c, const QString &batch, const QHash<QString, QString> &vendors,
              const QHash<QString, QString> &customers, const QSet<QString> &holds)
{
    std::vector<QStringList> rows;
    c.run("SELECT zrecno, duedate, id, custid, bal, pdtoday, invno, \"date\", amt, \"desc\", reference, \"type\", mpdtoday, "
          "invseq, batch, discount, entity, ckbatch FROM ap" FLOOR_LISTED " ORDER BY duedate, invno, reference LIMIT 64",
          {batch}, &rows);
    FloorListed listed{int(rows.size()), 0, 0};
    for (const QStringList &r : rows) {
        const QString &cust = r.value(3);
        listed.named += !(cust.trimmed().isEmpty() ? vendors.value(r.value(2)) : customers.value(cust)).left(25).isEmpty();
        listed.held += holds.contains(r.value(10));
    }
    return listed;
}

// The form's counts: listed (the grid's count of rows too), selected, and
// the amount to pay.
int floorRecount(bench::CFloor &c, const QString &batch)
{
    std::vector<QStringList> rows;
    c.run("SELECT COUNT(*), SUM(CASE WHEN pdtoday <> 0 THEN 1 ELSE 0 END), SUM(pdtoday) FROM ap" FLOOR_LISTED, {batch}, &rows);
    return rows.empty() ? 0 : rows.front().value(1).toInt();
}

// Balance Due on every vendor's listed invoices; answers those selected.
int floorBalanceDue(bench::CFloor &c, const QString &batch)
{
    c.run("UPDATE ap SET pdtoday = NULL, ckbatch = NULL");
    std::vector<QStringList> rows;
    c.run("SELECT zrecno, prnjrnl, printed, * FROM batchttl WHERE batch = ?", {batch}, &rows);
    if (rows.empty())
        std::abort();
    const QString recNo = rows.front().value(0);
    c.run("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (?, ?, ?)", {QStringLiteral("BATCHTTL"), recNo, kFloorSession});
    // Opening the form clears the batch's printed marks; written only when set.
    if (rows.front().value(1) == QLatin1String("1") || rows.front().value(2) == QLatin1String("1"))
        c.run("UPDATE batchttl SET prnjrnl = FALSE, printed = FALSE WHERE zrecno = ?", {recNo});
    QHash<QString, QString> vendors, customers;
    rows.clear();
    c.run("SELECT id, company FROM vend WHERE id IN (SELECT id FROM ap WHERE \"type\" = 'IN' AND bal <> 0)", {}, &rows);
    for (const QStringList &r : rows)
        vendors.insert(r.value(0), r.value(1));
    rows.clear();
    c.run("SELECT id, company FROM cust WHERE id IN (SELECT custid FROM ap WHERE \"type\" = 'IN' AND bal <> 0)", {}, &rows);
    for (const QStringList &r : rows)
        customers.insert(r.value(0), r.value(1));
    rows.clear();
    c.run("SELECT reference FROM aphold", {}, &rows);
    QSet<QString> holds;
    for (const QStringList &r : rows)
        holds.insert(r.value(0));
    // The marks are made before the list is first read, as the form makes them.
    c.run("SELECT COUNT(*) FROM ap" FLOOR_LISTED " AND reference IN (SELECT reference FROM aphold)", {batch});
    c.begin();
    c.run("UPDATE ap SET pdtoday = bal, ckbatch = ?" FLOOR_LISTED
          " AND reference NOT IN (SELECT reference FROM aphold WHERE reference IS NOT NULL)",
          {batch, batch});
    c.commit();
    const FloorListed listed = floorList(c, batch, vendors, customers, holds);
    const int selected = floorRecount(c, batch);
    // The invoices listed first are the bench's, whose suppliers are on file.
    if (listed.named < listed.rows - 10)
        std::abort();
    c.run("DELETE FROM zarn_locks WHERE tbl = ? AND recno = ? AND session = ?", {QStringLiteral("BATCHTTL"), recNo, kFloorSession});
    return selected;
}

#undef FLOOR_LISTED

// The batch's cheques built again: a cheque per payee of at most 15
// invoices, as a laser cheque's stub holds; answers the cheques written.
int floorBuildCheques(bench::CFloor &c, const QString &batch)
{
    constexpr int kStubInvoices = 15;
    c.begin();
    c.run("DELETE FROM checks WHERE batch = ? AND \"manual\" IS NOT TRUE", {batch});
    struct Cheque {
        QString id, custID, invoices;
        long long amount = 0; // in ten-thousandths, as the money columns hold it
        int count = 0;
    };
    std::vector<Cheque> cheques;
    std::vector<QString> references;
    long long total = 0;
    // Each invoice grouped as it is read, its amount read as a number.
    c.each("SELECT id, custid, pdtoday, invseq, reference FROM ap WHERE \"type\" = 'IN' AND bal <> 0 AND pdtoday <> 0 "
           "AND ckbatch = ? ORDER BY id, custid, \"date\", reference",
           {batch}, [&](const bench::CFloor::Row &r) {
               const QString id = r.text(0), cust = r.text(1);
               const bool vendor = cust.trimmed().isEmpty();
               const QString &key = vendor ? id : cust;
               const bool same = !cheques.empty() && (vendor ? cheques.back().custID.isEmpty() && cheques.back().id == key
                                                             : cheques.back().custID == key);
               if (!same || cheques.back().count >= kStubInvoices)
                   cheques.push_back(vendor ? Cheque{key, {}, {}, 0, 0} : Cheque{{}, key, {}, 0, 0});
               Cheque &ch = cheques.back();
               ch.invoices += r.text(3).leftJustified(6, QLatin1Char(' '), true);
               const long long paid = std::llround(r.number(2) * 10000);
               ch.amount += paid;
               total += paid;
               ++ch.count;
               references.push_back(r.text(4));
           });
    for (const QString &reference : references)
        c.run("DELETE FROM appromptpay WHERE reference = ?", {reference});
    const auto money = [](long long v) { return QString::number(double(v) / 10000, 'f', 4); };
    for (const Cheque &ch : cheques) {
        if (ch.custID.isEmpty())
            c.run("INSERT INTO checks (batch, id, custid, amount, invnumbers, \"manual\", void, reprint) "
                  "VALUES (?, ?, NULL, ?, ?, FALSE, FALSE, FALSE)",
                  {batch, ch.id, money(ch.amount), ch.invoices});
        else
            c.run("INSERT INTO checks (batch, id, custid, amount, invnumbers, \"manual\", void, reprint) "
                  "VALUES (?, NULL, ?, ?, ?, FALSE, FALSE, FALSE)",
                  {batch, ch.custID, money(ch.amount), ch.invoices});
    }
    c.run("UPDATE batchttl SET total = ? WHERE batch = ?", {money(total), batch});
    c.commit();
    return int(cheques.size());
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    ui::ScopedScriptedPrompter answers(QStringList(1000, QStringLiteral("ok")));
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL, PRINTED) "
                               "SELECT :B, 'CK', APPERIOD, :D, FALSE, FALSE FROM Sys"),
                {{QStringLiteral("B"), kBatch}, {QStringLiteral("D"), QDate::currentDate()}});
    bench::CFloor cfloor(shop.path);
    double due[2] = {}, build[2] = {}, dueFloor[2] = {}, buildFloor[2] = {};
    int stored = 0, index = 0;
    for (const int size : {10000, kLargest}) {
        storeInvoices(con, stored, size);
        stored = size;
        con.execute(QStringLiteral("ANALYZE"));
        int selected = 0, floorSelected = 0, floorCheques = 0;
        std::tie(due[index], dueFloor[index]) = bench::bestOfTurns(
            [&] {
                con.execute(QStringLiteral("UPDATE AP SET PDTODAY = NULL, CKBATCH = NULL"));
                ap::TfrmChkPrep form(*shop.sys, {}, ap::TChqStart::BalanceDue, false, kBatch);
                selected = form.Selected();
            },
            [&] { floorSelected = floorBalanceDue(cfloor, kBatch); }, kRuns, 1.0, kLargest / size);
        db::Money total;
        std::tie(build[index], buildFloor[index]) =
            bench::bestOfTurns([&] { total = ap::BuildChequeRows(con, kBatch, true); },
                               [&] { floorCheques = floorBuildCheques(cfloor, kBatch); }, kRuns, 1.0, kLargest / size);
        const int cheques = con.scalar(QStringLiteral("SELECT COUNT(*) FROM CHECKS WHERE BATCH = :B"), {{QStringLiteral("B"), kBatch}}).toInt();
        if (floorSelected != selected || floorCheques != cheques) {
            std::fprintf(stderr, "floor selected %d of %d, built %d of %d cheques\n", floorSelected, selected, floorCheques, cheques);
            return 1;
        }
        std::printf("balance due %d invoices (%d selected): %.4f\n", size, selected, due[index]);
        std::printf("cheque build %d invoices (%d cheques, total %s): %.4f\n", size, cheques, qPrintable(total.toString(2)),
                    build[index]);
        std::fflush(stdout);
        ++index;
    }
    std::printf("balance due 10000 to 100000: %.2f\n", due[0] > 0 ? due[1] / due[0] : 0.0);
    std::printf("cheque build 10000 to 100000: %.2f\n", build[0] > 0 ? build[1] / build[0] : 0.0);
    bench::printAgainst("balance due, 10000 invoices", due[0], dueFloor[0]);
    bench::printAgainst("balance due, 100000 invoices", due[1], dueFloor[1]);
    bench::printAgainst("cheque build, 10000 invoices", build[0], buildFloor[0]);
    bench::printAgainst("cheque build, 100000 invoices", build[1], buildFloor[1]);
    return 0;
}
