// Customer balance recompute speed: every customer's aged balances rebuilt
// from a ledger of ten rows per customer (invoices part paid, late charges,
// an unapplied payment partly applied), over 10,000 and 100,000 customers in
// a fresh SQLite dataset. The run should grow with the customers: prints
// "name: seconds" for each size and "recompute: 10000 100000 ratio".
// The receivables and payables agings of the server procedures are timed
// over the same parties (each customer also a vendor with ten payables
// rows): "araging: ..." and "apaging: ..." likewise, and a late-charge
// batch over every customer: "latecharges: ...". Then each figure beside
// its floor on SQLite's own C interface (CInterface.h) as "name: ours floor
// ratio": the recompute's reads, the same aging of each customer's rows and
// its balance row written in a unit of its own, as ours writes it; the
// agings' reads per block of a thousand parties and writes per party, a
// block to a unit as ours; the
// payment batch opened as its rows and total read, merged as one update.
#include "BestOf.h"
#include "CInterface.h"
#include "BenchSetup.h"
#include "zarn/ar/LateCharges.h"
#include "zarn/ar/PaymentRules.h"
#include "zarn/ar/Statements.h"
#include "zarn/ar/UpdateARBalances.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QHash>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace zarn;

namespace {

// Customers `from` up to `to` (1-based) with their ledger rows.
void fill(db::Connection &con, int from, int to, const QDate &periodStart)
{
    db::Transaction tx(con);
    db::Query cust(con.shared_from_this(), QStringLiteral("INSERT INTO CUST (ID, COMPANY) VALUES (:I, :C)"));
    db::Query ar(con.shared_from_this(), QStringLiteral("INSERT INTO AR (ID, REFERENCE, \"TYPE\", AMT, BAL, \"DATE\") "
                                                         "VALUES (:I, :R, :T, :A, :A, :D)"));
    const auto row = [&](const QString &id, const QString &ref, const char *type, int amount, const QDate &date) {
        ar.setParam(QStringLiteral("I"), id);
        ar.setParam(QStringLiteral("R"), ref);
        ar.setParam(QStringLiteral("T"), QLatin1String(type));
        ar.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(amount)));
        ar.setParam(QStringLiteral("D"), date);
        ar.execSql();
    };
    for (int i = from; i <= to; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6);
        cust.setParam(QStringLiteral("I"), id);
        cust.setParam(QStringLiteral("C"), QStringLiteral("Customer %1").arg(i));
        cust.execSql();
        const QString r = QString::number(i, 36);
        row(id, r + QStringLiteral("a"), "IN", 100, periodStart.addDays(3));
        row(id, r + QStringLiteral("a"), "PA", 40, periodStart.addDays(5));
        row(id, r + QStringLiteral("b"), "IN", 250, periodStart.addDays(-20));
        row(id, r + QStringLiteral("b"), "PA", 100, periodStart.addDays(2));
        row(id, r + QStringLiteral("b"), "CR", 20, periodStart.addDays(-10));
        row(id, r + QStringLiteral("c"), "LC", 12, periodStart.addDays(-70));
        row(id, r + QStringLiteral("d"), "IN", 80, periodStart.addDays(-120));
        row(id, r + QStringLiteral("d"), "DR", 5, periodStart.addDays(-100));
        row(id, r + QStringLiteral("e"), "UN", 50, periodStart.addDays(1));
        row(id, r + QStringLiteral("e"), "DR", 20, periodStart.addDays(4));
    }
    tx.commit();
}


// ---- payment batches: opening a batch of many payments and merging it ----

// A "PA" batch of `payments` payments of one customer, each wholly unapplied.
QString fillPaymentBatch(db::Connection &con, const QString &batch, QChar prefix, int payments, const QString &period)
{
    const QString code = batch.rightJustified(8);
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL, CLOSING) "
                               "VALUES (:B, 'PA', :P, :D, FALSE, FALSE)"),
                {{QStringLiteral("B"), code}, {QStringLiteral("P"), period}, {QStringLiteral("D"), QDate::currentDate()}});
    db::Query pay(con.shared_from_this(),
                  QStringLiteral("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, \"TYPE\", AMOUNT, \"DATE\", HOLD, ListOrder) "
                                 "VALUES (:B, :R, '     1', 'A', :A, :D, FALSE, :L)"));
    db::Query det(con.shared_from_this(), QStringLiteral("INSERT INTO PAYDET (PAYREF, ARREF, PDTODAY, DISCOUNT, FROMPOSTED, "
                                                         "ListOrder) VALUES (:R, :R, :A, 0, FALSE, 1)"));
    for (int i = 1; i <= payments; ++i) {
        const QString ref = prefix + QStringLiteral("%1").arg(i, 5, 36, QLatin1Char('0'));
        pay.setParam(QStringLiteral("B"), code);
        pay.setParam(QStringLiteral("R"), ref);
        pay.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(10)));
        pay.setParam(QStringLiteral("D"), QDate::currentDate());
        pay.setParam(QStringLiteral("L"), i);
        pay.execSql();
        det.setParam(QStringLiteral("R"), ref);
        det.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(10)));
        det.execSql();
    }
    tx.commit();
    return code;
}

// Opening through the batch rules (header held, payments and the first
// payment's allocations open, the total summed) against the raw reads, and
// merging through the rules against one raw statement, at 1,000 and 10,000
// payments.
void benchPaymentBatches(TdmSys &sys, const QString &path, const QString &period)
{
    db::Connection &con = *sys.MainCon();
    bench::CFloor cfloor(path);
    const auto firstPayment = [&](const QString &batch) {
        std::vector<QStringList> first;
        cfloor.run("SELECT reference FROM payments WHERE batch = ? ORDER BY listorder LIMIT 1", {batch}, &first);
        return first.empty() ? QString() : first.front().value(0);
    };
    constexpr int kRuns = 3;
    double open1000 = 0, merge1000 = 0;
    for (const int payments : {1000, 10000}) {
        const QString tag = QString::number(payments / 1000);
        const QString source = fillPaymentBatch(con, QStringLiteral("S") + tag, payments == 1000 ? QLatin1Char('A') : QLatin1Char('B'), payments, period);
        const double opened = bench::bestOf(
            [&] {
                ar::TPaymentBatchRules rules(sys);
                rules.Open(source);
                rules.Payments().last();
                rules.Close();
            },
            kRuns);
        const double raw = bench::bestOf(
            [&] {
                cfloor.run("SELECT * FROM payments WHERE batch = ? ORDER BY listorder", {source});
                cfloor.run("SELECT * FROM paydet WHERE payref = ? ORDER BY listorder", {firstPayment(source)});
                cfloor.run("SELECT SUM(amount) FROM payments WHERE batch = ?", {source});
            },
            kRuns);
        std::printf("open payment batch %d payments: %.3f s (raw SQL %.3f s)\n", payments, opened, raw);
        std::printf("open payment batch %d payments: %.4f %.4f %.1f\n", payments, opened, raw, opened / raw);
        // Each merge deletes its source: between runs the rows go back and
        // the header is made again. The floor is the one statement that moves
        // the rows, on the C interface.
        const QString target = fillPaymentBatch(con, QStringLiteral("T") + tag, payments == 1000 ? QLatin1Char('C') : QLatin1Char('D'), 1, period);
        bench::Best merges, raws;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            ar::MergeBatches(con, source, target);
            merges.take(bench::seconds(t));
            con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, \"DATE\", PRNJRNL, CLOSING) "
                                       "VALUES (:B, 'PA', :P, :D, FALSE, FALSE)"),
                        {{QStringLiteral("B"), source}, {QStringLiteral("P"), period}, {QStringLiteral("D"), QDate::currentDate()}});
            t.restart();
            cfloor.begin();
            cfloor.run("UPDATE payments SET batch = ?, listorder = listorder - 1 WHERE batch = ? AND listorder > 1",
                       {source, target});
            cfloor.commit();
            raws.take(bench::seconds(t));
        }
        const double merged = merges.seconds(), rawMerge = raws.seconds();
        std::printf("merge payment batch %d payments: %.3f s (raw SQL %.3f s)\n", payments, merged, rawMerge);
        std::printf("merge payment batch %d payments: %.4f %.4f %.1f\n", payments, merged, rawMerge, merged / rawMerge);
        std::fflush(stdout);
        if (payments == 1000) {
            open1000 = opened;
            merge1000 = merged;
        } else {
            std::printf("open payment batch: %.3f %.3f %.1f\n", open1000, opened, opened / open1000);
            std::printf("merge payment batch: %.3f %.3f %.1f\n", merge1000, merged, merged / merge1000);
        }
    }
}

// Vendors `from` up to `to` with ten payables rows each.
void fillPayables(db::Connection &con, int from, int to, const QDate &periodStart)
{
    db::Transaction tx(con);
    db::Query vend(con.shared_from_this(), QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES (:I, :C)"));
    db::Query ap(con.shared_from_this(), QStringLiteral("INSERT INTO AP (ID, REFERENCE, \"TYPE\", AMT, BAL, \"DATE\") "
                                                         "VALUES (:I, :R, :T, :A, :A, :D)"));
    for (int i = from; i <= to; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6);
        vend.setParam(QStringLiteral("I"), id);
        vend.setParam(QStringLiteral("C"), QStringLiteral("Vendor %1").arg(i));
        vend.execSql();
        const QString r = QString::number(i, 36);
        const struct {
            const char *ref, *type;
            int amount, day;
        } rows[] = {{"a", "IN", 100, 3},  {"a", "PA", 40, 5},   {"b", "IN", 250, -20}, {"b", "PA", 100, 2},
                    {"b", "CR", 20, -10}, {"c", "IN", 12, -70}, {"d", "IN", 80, -120}, {"d", "DR", 5, -100},
                    {"e", "IN", 50, 40},  {"e", "PA", 20, 45}};
        for (const auto &row : rows) {
            ap.setParam(QStringLiteral("I"), id);
            ap.setParam(QStringLiteral("R"), r + QLatin1String(row.ref));
            ap.setParam(QStringLiteral("T"), QLatin1String(row.type));
            ap.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(row.amount)));
            ap.setParam(QStringLiteral("D"), periodStart.addDays(row.day));
            ap.execSql();
        }
    }
    tx.commit();
}

// The aging procedures over the receivables period starting on `start`.
void age(db::Connection &con, const char *procedure, const QDate &start, bool payables)
{
    con.execute(QStringLiteral("EXECUTE PROCEDURE %1(:CS, :CE, :O30, :O60, FALSE, ''%2, 0)")
                    .arg(QLatin1String(procedure), payables ? QStringLiteral(", FALSE") : QString()),
                {{QStringLiteral("CS"), start},
                 {QStringLiteral("CE"), start.addMonths(1).addDays(-1)},
                 {QStringLiteral("O30"), start.addMonths(-1)},
                 {QStringLiteral("O60"), start.addMonths(-2)}});
}

// The floor of the balance recompute: the customers and both ledger passes
// read on the C interface in the same order, each customer's rows aged by
// the same rule, and its balance row written in a transaction of its own.
void floorRecompute(bench::CFloor &c, const ar::ARAgingBounds &bounds)
{
    std::vector<QStringList> customers, docs, moves;
    c.run("SELECT id, company FROM cust ORDER BY id", {}, &customers);
    c.run("SELECT id, \"date\", amt, type, reference FROM ar WHERE type IN ('IN', 'LC', 'UN') ORDER BY id", {}, &docs);
    c.run("SELECT id, reference, type, amt, \"date\" FROM ar WHERE type IN ('PA', 'CR', 'DR') ORDER BY id", {}, &moves);
    size_t d = 0, m = 0;
    const auto money = [](const QString &t) { return db::Money::fromDouble(t.toDouble()); };
    for (const QStringList &customer : customers) {
        const QString &id = customer.value(0);
        while (d < docs.size() && docs[d].value(0) < id)
            ++d;
        while (m < moves.size() && moves[m].value(0) < id)
            ++m;
        std::vector<ar::ARDocument> list;
        QHash<QString, size_t> byReference;
        for (; d < docs.size() && docs[d].value(0) == id; ++d) {
            byReference.insert(docs[d].value(4), list.size());
            list.push_back({docs[d].value(3), money(docs[d].value(2)), QDate::fromString(docs[d].value(1).left(10), Qt::ISODate), {}});
        }
        for (; m < moves.size() && moves[m].value(0) == id; ++m) {
            const auto doc = byReference.constFind(moves[m].value(1));
            if (doc != byReference.constEnd())
                list[*doc].movements.push_back(
                    {moves[m].value(2), money(moves[m].value(3)), QDate::fromString(moves[m].value(4).left(10), Qt::ISODate)});
        }
        const ar::CustomerARBalance b = ar::AgeCustomerDocuments(list, bounds);
        c.begin();
        c.run("UPDATE custbal SET balance = ?, future = ?, \"current\" = ?, over30 = ?, over60 = ?, over90 = ?, credit = ?, "
              "bforward = ? WHERE custid = ?",
              {b.balance.toString(4), b.future.toString(4), b.current.toString(4), b.over30.toString(4), b.over60.toString(4),
               b.over90.toString(4), b.credit.toString(4), b.bForward.toString(4), id});
        c.commit();
    }
}

// The parties an aging writes in one unit, and reads the rows of at once,
// as the procedures do.
constexpr int kFloorPartiesPerUnit = 1000;

// The floor of an aging procedure: the aging tables emptied, then per block
// of a thousand parties (a unit each) their open documents and what is
// applied to them read in one statement each, as the procedure reads them,
// and per party its aging row with a line per document written (and for the
// receivables its statement with a line per row read); the amounts summed
// only, not aged.
void floorAging(bench::CFloor &c, bool payables)
{
    c.begin();
    for (const char *sql : payables ? std::vector<const char *>{"DELETE FROM apagingdet", "DELETE FROM apaging"}
                                    : std::vector<const char *>{"DELETE FROM aragingdet", "DELETE FROM stmtdet",
                                                                "DELETE FROM araging", "DELETE FROM stmt"})
        c.run(sql);
    c.commit();
    std::vector<QStringList> parties;
    c.run(payables ? "SELECT id, company FROM vend ORDER BY id" : "SELECT id, company FROM cust ORDER BY id", {}, &parties);
    // A block's rows by party (documents) and by reference (applied lines).
    QHash<QString, std::vector<QStringList>> docsOf, appliedTo;
    const auto keep = [](QHash<QString, std::vector<QStringList>> &by, std::vector<QStringList> &&rows) {
        by.clear();
        for (QStringList &r : rows) {
            const QString key = r.value(0);
            by[key].push_back(std::move(r));
        }
    };
    int statement = 0;
    for (size_t block = 0; block < parties.size(); block += kFloorPartiesPerUnit) {
        const size_t end = std::min(parties.size(), block + kFloorPartiesPerUnit);
        const QStringList range{parties[block].value(0), parties[end - 1].value(0)};
        std::vector<QStringList> docs, applied;
        c.begin();
        if (payables) {
            c.run("SELECT id, reference, invno, \"date\", \"desc\", amt FROM ap WHERE type IN ('IN') AND id BETWEEN ? AND ? "
                  "ORDER BY id, \"date\", reference",
                  range, &docs);
            c.run("SELECT reference, type, invno, \"desc\", amt, \"date\" FROM ap WHERE type IN ('PA', 'CR', 'DR') AND "
                  "reference IN (SELECT reference FROM ap WHERE type IN ('IN') AND id BETWEEN ? AND ?) ORDER BY reference, \"date\"",
                  range, &applied);
        } else {
            c.run("SELECT id, reference, invno, \"date\", \"desc\", amt, type FROM ar WHERE id BETWEEN ? AND ? "
                  "AND type IN ('IN', 'LC', 'UN') ORDER BY id, \"date\", reference",
                  range, &docs);
            c.run("SELECT reference, type, amt, \"date\", invno, \"desc\" FROM ar WHERE type IN ('PA', 'CR', 'DR', 'PP') AND "
                  "reference IN (SELECT reference FROM ar WHERE id BETWEEN ? AND ? AND type IN ('IN', 'LC', 'UN')) "
                  "ORDER BY reference, \"date\"",
                  range, &applied);
        }
        keep(docsOf, std::move(docs));
        keep(appliedTo, std::move(applied));
        for (size_t i = block; i < end; ++i) {
            const QStringList &party = parties[i];
            const QString &id = party.value(0);
            const auto found = docsOf.constFind(id);
            if (found == docsOf.cend())
                continue;
            double balance = 0;
            std::vector<const QStringList *> lines;
            for (const QStringList &d : *found) {
                balance += d.value(5).toDouble();
                const auto to = appliedTo.constFind(d.value(1));
                if (to == appliedTo.cend())
                    continue;
                for (const QStringList &a : *to) {
                    balance -= a.value(payables ? 4 : 2).toDouble();
                    lines.push_back(&a);
                }
            }
            const QString total = QString::number(balance, 'f', 2);
            if (payables) {
                std::vector<QStringList> numbered;
                c.run("INSERT INTO apaging (id, balance, \"current\") VALUES (?, ?, ?) RETURNING zrecno", {id, total, total},
                      &numbered);
                const QString parent = numbered.empty() ? QString() : numbered.front().value(0);
                for (const QStringList &d : *found)
                    c.run("INSERT INTO apagingdet (parentrec, invno, \"desc\", \"date\", amt, reference) VALUES (?, ?, ?, ?, ?, ?)",
                          {parent, d.value(2), d.value(4), d.value(3), d.value(5), d.value(1)});
            } else {
                c.run("INSERT INTO araging (id, ytdsls, balance, \"current\") VALUES (?, 0, ?, ?)", {id, total, total});
                for (const QStringList &d : *found)
                    c.run("INSERT INTO aragingdet (id, invno, \"desc\", \"date\", amt) VALUES (?, ?, ?, ?, ?)",
                          {id, d.value(2), d.value(4), d.value(3), d.value(5)});
                const QString number = QString::number(++statement);
                c.run("INSERT INTO stmt (stmtno, company, id, balance) VALUES (?, ?, ?, ?)", {number, party.value(1), id, total});
                for (const QStringList &d : *found)
                    c.run("INSERT INTO stmtdet (stmtno, reference, \"date\", \"desc\", debit, credit) VALUES (?, ?, ?, ?, ?, 0)",
                          {number, d.value(1), d.value(3), d.value(4), d.value(5)});
                for (const QStringList *a : lines)
                    c.run("INSERT INTO stmtdet (stmtno, reference, \"date\", \"desc\", debit, credit) VALUES (?, ?, ?, ?, ?, 0)",
                          {number, a->value(0), a->value(3), a->value(5), a->value(2)});
            }
        }
        c.commit();
    }
}

// One late-charge run over every customer (all marked LATE, their invoices
// and late charges due before today), best of `runs`; each run's batch is
// removed again, untimed.
double lateCharges(TdmSys &sys, int runs)
{
    db::Connection &con = *sys.MainCon();
    con.execute(QStringLiteral("UPDATE CUST SET LATE = TRUE"));
    con.execute(QStringLiteral("UPDATE AR SET Due = :D WHERE \"TYPE\" IN ('IN', 'LC')"),
                {{QStringLiteral("D"), QDate::currentDate().addDays(-1)}});
    con.execute(QStringLiteral("UPDATE Sys SET ARLATEFEE = 2, LATEFEEMIN = 0"));
    double best = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const QString batch = ar::GenerateLateCharges(sys, QStringLiteral("BENCH"), QDate::currentDate());
        const double took = bench::seconds(t);
        best = best < 0 ? took : std::min(best, took);
        db::Transaction tx(con);
        const db::Params b{{QStringLiteral("B"), batch}};
        con.execute(QStringLiteral("DELETE FROM ARBTCHDT WHERE BATCH = :B"), b);
        con.execute(QStringLiteral("DELETE FROM ARBATCH WHERE BATCH = :B"), b);
        con.execute(QStringLiteral("DELETE FROM BATCHTTL WHERE BATCH = :B"), b);
        tx.commit();
    }
    return best;
}

void report(const char *name, int parties, double best, double &small)
{
    std::printf("%s %d parties: %.3f s\n", name, parties, best);
    if (parties == 10000)
        small = best;
    else
        std::printf("%s: %.3f %.3f %.1f\n", name, small, best, best / small);
    std::fflush(stdout);
}

} // namespace

// Customers from..to with ten ledger rows each (five invoices, each paid in
// part under its reference) and their balance row, for the statements.
void fillStatements(db::Connection &con, int from, int to, const QDate &day)
{
    db::Transaction tx(con);
    db::Query cust(con.shared_from_this(), QStringLiteral("INSERT INTO CUST (ID, COMPANY, InActive) VALUES (:I, :C, FALSE)"));
    db::Query bal(con.shared_from_this(), QStringLiteral("INSERT INTO CUSTBAL (CUSTID, BALANCE, CREDIT) VALUES (:I, 500, 0)"));
    db::Query ar(con.shared_from_this(), QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, \"TYPE\", AMT, BAL, \"DATE\") "
                                                         "VALUES (:I, :R, :N, :T, :A, :B, :D)"));
    for (int i = from; i <= to; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 6);
        cust.setParam(QStringLiteral("I"), id);
        cust.setParam(QStringLiteral("C"), QStringLiteral("Statement %1").arg(i));
        cust.execSql();
        bal.setParam(QStringLiteral("I"), id);
        bal.execSql();
        for (int k = 0; k < 5; ++k) {
            const QString ref = QString::number(i, 36) + QString::number(k);
            for (const auto &[type, amount, left] : {std::tuple{"IN", 100, 60}, std::tuple{"PA", 40, 0}}) {
                ar.setParam(QStringLiteral("I"), id);
                ar.setParam(QStringLiteral("R"), ref);
                ar.setParam(QStringLiteral("N"), QStringLiteral("S") + ref);
                ar.setParam(QStringLiteral("T"), QLatin1String(type));
                ar.setParam(QStringLiteral("A"), QVariant::fromValue(db::Money(amount)));
                ar.setParam(QStringLiteral("B"), QVariant::fromValue(db::Money(left)));
                ar.setParam(QStringLiteral("D"), day.addDays(-k));
                ar.execSql();
            }
        }
    }
    tx.commit();
}

// Both agings over `parties` parties, each beside its floor.
void benchAgings(db::Connection &con, const QString &path, const ar::ARAgingBounds &bounds, int parties, int runs,
                 double &smallAR, double &smallAP)
{
    const double araging = bench::bestOf([&] { age(con, "PrepARAging", bounds.s0, false); }, runs);
    report("araging", parties, araging, smallAR);
    const double apaging = bench::bestOf([&] { age(con, "PrepAPAging", bounds.s0, true); }, runs);
    report("apaging", parties, apaging, smallAP);
    bench::CFloor cfloor(path);
    const double arFloor = bench::bestOf([&] { floorAging(cfloor, false); }, runs);
    std::printf("araging %d parties: %.4f %.4f %.1f\n", parties, araging, arFloor, araging / arFloor);
    const double apFloor = bench::bestOf([&] { floorAging(cfloor, true); }, runs);
    std::printf("apaging %d parties: %.4f %.4f %.1f\n", parties, apaging, apFloor, apaging / apFloor);
    std::fflush(stdout);
}

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.demo = false, .quiet = false, .logOn = false});
    auto &sys = shop.sys;
    db::Connection &con = shop.con();
    const QString period = con.scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
    // "payments" times the payment batches alone.
    if (argc > 1 && QByteArray(argv[1]) == "payments") {
        bench::printRepetitions(3);
        benchPaymentBatches(*sys, shop.path, period);
        return 0;
    }
    const ar::ARAgingBounds bounds = ar::ARAgingBoundsOf(con, period);
    // "statements" times the transaction statements' preparation alone.
    if (argc > 1 && QByteArray(argv[1]) == "statements") {
        bench::printRepetitions(3);
        const QDate periodEnd = ar::CurrentARPeriodEnd(con);
        double smallStatements = 0;
        int filled = 0;
        for (const int customers : {1000, 10000}) {
            fillStatements(con, 500000 + filled + 1, 500000 + customers, bounds.s0);
            filled = customers;
            ar::TStatementOptions o;
            o.kind = ar::TStatementKind::Transaction;
            std::size_t rows = 0;
            const double best = bench::bestOf(
                [&] {
                    const QStringList ids = ar::SelectStatementCustomers(con, o);
                    rows = ar::PrepareTransactions(con, o, ids, periodEnd).current.size();
                },
                3);
            std::printf("statements %d customers (%zu rows): %.3f s\n", customers, rows, best);
            if (customers == 1000)
                smallStatements = best;
            else
                std::printf("statements: %.3f %.3f %.1f\n", smallStatements, best, best / smallStatements);
            std::fflush(stdout);
        }
        return 0;
    }
    // "latecharges" times the late-charge batch alone.
    if (argc > 1 && QByteArray(argv[1]) == "latecharges") {
        bench::printRepetitions(3);
        double smallLate = 0;
        int filled = 0;
        for (const int customers : {10000, 100000}) {
            fill(con, filled + 1, customers, bounds.s0);
            filled = customers;
            report("latecharges", customers, lateCharges(*sys, 3), smallLate);
        }
        return 0;
    }

    // "agings" times the receivables and payables agings alone.
    if (argc > 1 && QByteArray(argv[1]) == "agings") {
        constexpr int kRuns = 3;
        bench::printRepetitions(kRuns);
        double smallAR = 0, smallAP = 0;
        int filled = 0;
        for (const int customers : {10000, 100000}) {
            fill(con, filled + 1, customers, bounds.s0);
            fillPayables(con, filled + 1, customers, bounds.s0);
            filled = customers;
            benchAgings(con, shop.path, bounds, customers, kRuns, smallAR, smallAP);
        }
        return 0;
    }

    constexpr int kRuns = 3; // a run at 100,000 customers writes 100,000 rows
    bench::printRepetitions(kRuns);
    double small = 0, smallAR = 0, smallAP = 0, smallLate = 0;
    int filled = 0;
    for (const int customers : {10000, 100000}) {
        fill(con, filled + 1, customers, bounds.s0);
        fillPayables(con, filled + 1, customers, bounds.s0);
        filled = customers;
        const double best = bench::bestOf([&] { ar::RecomputeCustomerARBalances(con); }, kRuns);
        std::printf("recompute %d customers: %.3f s\n", customers, best);
        {
            bench::CFloor cfloor(shop.path);
            const double floor = bench::bestOf([&] { floorRecompute(cfloor, bounds); }, kRuns);
            std::printf("recompute %d customers: %.4f %.4f %.1f\n", customers, best, floor, best / floor);
        }
        std::fflush(stdout);
        if (customers == 10000)
            small = best;
        else
            std::printf("recompute: %.3f %.3f %.1f\n", small, best, best / small);
        benchAgings(con, shop.path, bounds, customers, kRuns, smallAR, smallAP);
        report("latecharges", customers, lateCharges(*sys, kRuns), smallLate);
    }
    benchPaymentBatches(*sys, shop.path, period);
    return 0;
}
