// Posting speed: a stored GL batch of 1,000 lines and one of 10,000 lines,
// an AR invoice batch of 1,000 and of 10,000 invoices of two lines each, an
// AR payment batch of 1,000 and of 10,000 payments each paying a posted
// invoice, 1,000 and 10,000 completed order-entry invoices (two lines, half
// on account) posted by OEInvoicePostingAll, an AP invoice batch of 1,000
// and of 10,000 invoices of two lines and a cheque run of 1,000 and of
// 10,000 cheques, and an inventory adjustment batch of 1,000 and of 10,000
// lines, posted through the posting library, loaded as a program loads it,
// in the demo dataset made by the dataset command (offscreen).
//
//   zarn-bench-posting [postgresql://...] [payables|adjustments] [--only NAME[,NAME...]]
//
// Without a URL the dataset is a SQLite file. Storing each batch is not
// measured. "payables" times only the AP batches and cheque runs,
// "adjustments" only the inventory adjustment batches; --only the postings
// whose names hold one of the words. Prints the count of runs each figure is
// the best of, then "name: seconds" per size and the ratio, and for each
// posting "name: ours floor ratio", the floor
// inserting the same ledger rows and making the same updates in one
// transaction on the database's own C interface (CInterface.h), its writes
// pipelined on PostgreSQL as the data layer pipelines ours, and an account's
// totals or a customer's balance summed over the unit and written once, as
// the posting engine writes them (Summed). The demo's
// invoice kept a cent off for the integrity report is left out of the run:
// posting refuses it, as it should. A posting that stops at its window for
// the user (an error, a document passed over) ends the run with what the
// window says.
#include "Args.h"
#include "BestOf.h"
#include "CInterface.h"
#include "DatasetCommand.h"
#include "DemoOEDocuments.h"
#include "PostingPrompter.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDate>
#include <algorithm>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
// The runs each timing below takes the best of; measure takes turns of one.
int runsEach = kRuns;

// A balanced journal of `lines` lines in the GL period; not measured.
void storeBatch(db::Connection &con, const QString &batch, int lines)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                               "SELECT :B, 'GL', S.GLPERIOD, P.[START], 'Bench journal', 0, FALSE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                {{QStringLiteral("B"), batch}});
    for (int i = 0; i < lines; ++i) {
        const bool debit = i % 2 == 0;
        con.execute(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], TAXCODE, "
                                   "REVERSING, SOURCE, MISCCASH, USERNAME, ListOrder, ID, INVC, IntID1) "
                                   "SELECT :B, T.PERIOD, :A, T.[DATE], :DR, :CR, 'Bench line', '', FALSE, 'GL', FALSE, "
                                   "'ADMIN', :O, '', '', 0 FROM BATCHTTL T WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch},
                     {QStringLiteral("A"), debit ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-4000")},
                     {QStringLiteral("DR"), debit ? 1.25 : 0.0},
                     {QStringLiteral("CR"), debit ? 0.0 : 1.25},
                     {QStringLiteral("O"), i + 1}});
    }
    tx.commit();
}

// An AR invoice batch of `invoices` invoices of two lines each, in the AR
// period, for the demo's first customer; not measured.
void storeARBatch(db::Connection &con, const QString &batch, int invoices, int &reference)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                               "SELECT :B, 'AR', S.ARPERIOD, P.[START], 'Bench invoices', :T, FALSE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                {{QStringLiteral("B"), batch}, {QStringLiteral("T"), QVariant::fromValue(db::Money(3 * invoices))}});
    for (int i = 0; i < invoices; ++i) {
        const QString ref = QStringLiteral("R%1").arg(++reference, 5, 36, QLatin1Char('0')).toUpper();
        const db::Params p{{QStringLiteral("B"), batch}, {QStringLiteral("R"), ref},
                           {QStringLiteral("I"), QStringLiteral("B%1").arg(reference)}, {QStringLiteral("O"), i + 1}};
        con.execute(QStringLiteral("INSERT INTO ARBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], AMT, BAL, [TYPE], "
                                   "ListOrder) SELECT :B, '  1001', :R, :I, 'Bench invoice', T.[DATE], 3, 3, 'IN', :O "
                                   "FROM BATCHTTL T WHERE T.BATCH = :B"),
                    p);
        for (int l = 1; l <= 2; ++l)
            con.execute(QStringLiteral("INSERT INTO ARBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, TAXCODE, "
                                       "SOURCE, USERNAME, ListOrder) SELECT :R, :B, T.[DATE], :A, 'Bench line', 1.5, "
                                       "'E', 'AR', 'ADMIN', :L FROM BATCHTTL T WHERE T.BATCH = :B"),
                        {{QStringLiteral("B"), batch}, {QStringLiteral("R"), ref},
                         {QStringLiteral("A"), l == 1 ? QStringLiteral("01-01-4000") : QStringLiteral("01-01-4200")},
                         {QStringLiteral("L"), l}});
    }
    tx.commit();
}

// A payment batch of `payments` cash payments of the demo's first customer,
// each paying one posted invoice of its own in full, in the AR period; the
// invoices and the batch not measured.
void storeARPayments(db::Connection &con, const QString &batch, int payments, int &reference)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                               "SELECT :B, 'PA', S.ARPERIOD, P.[START], 'Bench payments', :T, FALSE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.ARPERIOD"),
                {{QStringLiteral("B"), batch}, {QStringLiteral("T"), QVariant::fromValue(db::Money(4 * payments))}});
    for (int i = 0; i < payments; ++i) {
        const QString n = QString::number(++reference, 36).toUpper().rightJustified(5, QLatin1Char('0'));
        const db::Params p{{QStringLiteral("B"), batch}, {QStringLiteral("IR"), QStringLiteral("V") + n},
                           {QStringLiteral("PR"), QStringLiteral("W") + n}, {QStringLiteral("I"), QStringLiteral("BV") + n},
                           {QStringLiteral("O"), i + 1}};
        con.execute(QStringLiteral("INSERT INTO AR (ID, REFERENCE, INVNO, [DESC], [DATE], AMT, BAL, [TYPE]) "
                                   "SELECT '  1001', :IR, :I, 'Bench invoice', T.[DATE], 4, 4, 'IN' FROM BATCHTTL T "
                                   "WHERE T.BATCH = :B"),
                    p);
        con.execute(QStringLiteral("INSERT INTO PAYMENTS (BATCH, REFERENCE, ID, [TYPE], [CHECK], AMOUNT, [DATE], HOLD, "
                                   "ListOrder) SELECT :B, :PR, '  1001', 'A', 'R-BENCH', 4, T.[DATE], FALSE, :O "
                                   "FROM BATCHTTL T WHERE T.BATCH = :B"),
                    p);
        con.execute(QStringLiteral("INSERT INTO PAYDET (PAYREF, ARREF, INVNO, PDTODAY, DISCOUNT, FROMPOSTED, OEDT, ListOrder, "
                                   "DetailID) VALUES (:PR, :IR, :I, 4, 0, TRUE, '', 1, :O)"),
                    p);
    }
    tx.commit();
}

// `count` completed invoices of the builder, two labour lines each, half
// sold on account, each with its commission row; not measured.
void storeOEInvoices(db::Connection &con, int count, int &number)
{
    db::Transaction tx(con);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(500000 + ++number).rightJustified(8);
        const db::Params p{{QStringLiteral("N"), n}, {QStringLiteral("A"), i % 2 == 0}};
        con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, [DATE], SALESMAN, TERMS, JOBNO, COSTCENTER, SUBTOTAL, "
                                   "FEDTAX, COST, SALESCOST, ONACCOUNT, COMPLETE, POSTED, TAXINCL, INTERNAL, STOCKTRANS) "
                                   "VALUES (:N, 'I', '  1006', CURRENT_DATE, 'Hemi Walker', '20th of Following Month', "
                                   "'  1003', '01', 37.4, 5.61, 28, 0, :A, TRUE, FALSE, FALSE, FALSE, FALSE)"),
                    p);
        for (int l = 1; l <= 2; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, ListOrder, Item, [Desc], ParentVend, "
                                       "QtyShip, Price, Extend, Cost, SalesCost, Taxable) VALUES (:N, 'I', :L, :L, "
                                       "'      LAB-VINYL', 'Vinyl laying', '  2006', 1, 18.7, 18.7, 14, 0, 'S')"),
                        {{QStringLiteral("N"), n}, {QStringLiteral("L"), l}});
        con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, Number, DocType, Paid) "
                                   "VALUES ('Hemi Walker', '  1006', :N, 'I', FALSE)"),
                    {{QStringLiteral("N"), n}});
    }
    tx.commit();
}

double timeOEPosting(db::Connection &con, const QString &path, int count, int &number)
{
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        storeOEInvoices(con, count, number);
        // The period and date.
        ui::ScopedScriptedPrompter answers(std::make_unique<bench::PostingPrompter>(QStringList{QStringLiteral("ok")}));
        QElapsedTimer t;
        t.start();
        const bool posted = CallPostingDllSilent(QStringLiteral("ADMIN"), path, true, QStringLiteral("OEInvoicePostingAll"));
        best.take(bench::seconds(t));
        if (!posted) {
            std::fprintf(stderr, "the %d invoices were not posted\n", count);
            std::exit(1);
        }
    }
    return best.seconds();
}

// ---- payables ---------------------------------------------------------------------------

// The demo's first supplier (not an installer).
QString benchVendor(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT MIN(ID) FROM VEND WHERE CONTRACTOR = FALSE")).toString();
}

// An AP invoice batch of `invoices` invoices of two lines each, in the AP
// period, for one supplier; not measured.
void storeAPBatch(db::Connection &con, const QString &batch, int invoices, int &reference)
{
    const QString vendor = benchVendor(con);
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL) "
                               "SELECT :B, 'AP', S.APPERIOD, P.[START], 'Bench supplier invoices', :T, FALSE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                {{QStringLiteral("B"), batch}, {QStringLiteral("T"), QVariant::fromValue(db::Money(3 * invoices))}});
    for (int i = 0; i < invoices; ++i) {
        const QString ref = QStringLiteral("P%1").arg(++reference, 5, 36, QLatin1Char('0')).toUpper();
        con.execute(QStringLiteral("INSERT INTO APBatch (BATCH, ID, REFERENCE, INVNO, [DESC], [DATE], DUEDATE, AMT, DISCOUNT, "
                                   "BAL, [TYPE], ListOrder, HasPO) SELECT :B, :V, :R, :I, 'Bench invoice', T.[DATE], "
                                   "T.[DATE], 3, 0, 3, 'IN', :O, FALSE FROM BATCHTTL T WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch}, {QStringLiteral("V"), vendor}, {QStringLiteral("R"), ref},
                     {QStringLiteral("I"), QStringLiteral("S%1").arg(reference)}, {QStringLiteral("O"), i + 1}});
        for (int l = 1; l <= 2; ++l)
            con.execute(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, BATCH, [DATE], ACCT, [DESC], AMOUNT, DRCR, TAXCODE, "
                                       "SOURCE, USERNAME, ListOrder, IPDetID, IPDetExtraID) SELECT :R, :B, T.[DATE], "
                                       "'01-01-5000', 'Bench line', 1.5, 'D', 'E', 'AP', 'ADMIN', :L, 0, 0 "
                                       "FROM BATCHTTL T WHERE T.BATCH = :B"),
                        {{QStringLiteral("B"), batch}, {QStringLiteral("R"), ref}, {QStringLiteral("L"), l}});
    }
    tx.commit();
}

// A printed cheque batch of `cheques` cheques, each paying one posted
// invoice of the supplier in full; not measured.
void storeChequeRun(db::Connection &con, const QString &batch, int cheques, int &reference)
{
    const QString vendor = benchVendor(con);
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], TOTAL, CLOSING, PRNJRNL, "
                               "PRINTED) SELECT :B, 'CK', S.APPERIOD, P.[START], 'Bench cheques', :T, FALSE, TRUE, TRUE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.APPERIOD"),
                {{QStringLiteral("B"), batch}, {QStringLiteral("T"), QVariant::fromValue(db::Money(5 * cheques))}});
    for (int i = 0; i < cheques; ++i) {
        const QString ref = QStringLiteral("Q%1").arg(++reference, 5, 36, QLatin1Char('0')).toUpper();
        const db::Params p{{QStringLiteral("B"), batch}, {QStringLiteral("V"), vendor}, {QStringLiteral("R"), ref},
                           {QStringLiteral("C"), QString::number(i + 1)}};
        con.execute(QStringLiteral("INSERT INTO AP (ID, REFERENCE, INVNO, INVSEQ, [DATE], [DESC], AMT, BAL, [TYPE], PDTODAY, "
                                   "CKBATCH) SELECT :V, :R, :R, :R, T.[DATE], 'Bench invoice', 5, 5, 'IN', 5, :B "
                                   "FROM BATCHTTL T WHERE T.BATCH = :B"),
                    p);
        con.execute(QStringLiteral("INSERT INTO CHECKS (BATCH, ID, [CHECK], AMOUNT, [DATE], INVNUMBERS, MANUAL, VOID, REPRINT) "
                                   "SELECT :B, :V, :C, 5, T.[DATE], :R, FALSE, FALSE, FALSE FROM BATCHTTL T "
                                   "WHERE T.BATCH = :B"),
                    p);
    }
    tx.commit();
}

// A posting that posted nothing ends the run with what it told the user,
// each message as shown, so that its reason is not lost with the run.
[[noreturn]] void failPosting(const QString &what, const ui::ScriptedPrompter &script)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    for (const ui::PromptRecord &r : script.records())
        std::fprintf(stderr, "  shown%s: %s\n", r.number >= 0 ? qPrintable(QStringLiteral(" %1").arg(r.number)) : "",
                     qPrintable(r.text));
    std::exit(1);
}

// Stores a batch of `size` with `store` and posts it through `call`,
// answering the questions with `answers`; the best of runsEach.
template <typename Store>
double timeBatchCall(const QString &call, const QStringList &answers, const QString &path, int size, int &next,
                     Store store)
{
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        const QString batch = QString::number(82000000 + ++next).rightJustified(8);
        store(batch, size);
        ui::ScopedScriptedPrompter script(std::make_unique<bench::PostingPrompter>(answers));
        QElapsedTimer t;
        t.start();
        const bool posted = CallPostingBatch(call, batch, QStringLiteral("ADMIN"), path);
        best.take(bench::seconds(t));
        if (!posted)
            failPosting(QStringLiteral("%1 of batch %2 posted nothing").arg(call, batch), *script);
    }
    return best.seconds();
}

// Amounts a floor's unit adds to the same rows (an account's totals, a
// customer's balance), summed here and each row's statement run once before
// the unit ends, as the posting engine writes them: on PostgreSQL a row
// changed over and over in one unit costs more each time. A statement takes
// the amount (in cents) for its first `uses` values, then the row's keys.
class Summed {
public:
    void add(const char *sql, const QStringList &keys, qint64 cents, int uses = 1)
    {
        Sum &sum = sums_[{sql, keys}];
        sum.cents += cents;
        sum.uses = uses;
    }
    void write(bench::CFloor &c)
    {
        for (const auto &[row, sum] : sums_) {
            QStringList values;
            for (int i = 0; i < sum.uses; ++i)
                values << QString::number(double(sum.cents) / 100, 'f', 2);
            c.run(row.first.c_str(), values + row.second);
        }
        sums_.clear();
    }

private:
    struct Sum {
        qint64 cents = 0;
        int uses = 1;
    };
    std::map<std::pair<std::string, QStringList>, Sum> sums_;
};

// The quickest of the runs of `unit` on the database's own C interface, each in
// one transaction; `unit` is given the run's number (1 up, over all floors).
double floorBest(const QString &path, int &next, const std::function<void(bench::CFloor &, int)> &unit)
{
    bench::CFloor c(path);
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        ++next;
        QElapsedTimer t;
        t.start();
        c.begin();
        c.pipelineWrites();
        unit(c, next);
        c.commit();
        best.take(bench::seconds(t));
    }
    return best.seconds();
}

// The quickest of the runs of `unit` on a batch `store` stores first (not
// measured), numbered on from `firstBatch`, each run in one transaction;
// `unit` is given the batch and the rows `storedSql` reads of it (its one
// placeholder the batch) before the clock starts.
double floorOnStored(const QString &path, int &next, int firstBatch, const std::function<void(const QString &)> &store,
                     const char *storedSql,
                     const std::function<void(bench::CFloor &, const QString &, const std::vector<QStringList> &)> &unit)
{
    bench::CFloor c(path);
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        const QString batch = QString::number(firstBatch + ++next).rightJustified(8);
        store(batch);
        std::vector<QStringList> stored;
        if (storedSql)
            c.run(storedSql, {batch}, &stored);
        QElapsedTimer t;
        t.start();
        c.begin();
        c.pipelineWrites();
        unit(c, batch, stored);
        c.commit();
        best.take(bench::seconds(t));
    }
    return best.seconds();
}

// The floor of an AP invoice batch stored as ours is (not measured): in one
// transaction per invoice its payables row and history, per line its
// detail, the line's history and a GL row with its account's total; then
// the payables control row, the posted batch's header, and the stored batch
// deleted.
double floorAPInvoices(db::Connection &con, const QString &path, int invoices, int &next, int &reference)
{
    const auto store = [&](const QString &batch) { storeAPBatch(con, batch, invoices, reference); };
    const char *stored = "SELECT id, reference, invno FROM apbatch WHERE batch = ? ORDER BY listorder";
    return floorOnStored(path, next, 92000000, store, stored, [&](bench::CFloor &c, const QString &batch, const auto &rows) {
        int ref = 0;
        Summed summed;
        for (const QStringList &inv : rows) {
            const QString seq = QString::number(++ref);
            c.run("INSERT INTO ap (id, invno, reference, invseq, \"desc\", type, batch, \"date\", duedate, bal, amt, discount, "
                  "fullinv) VALUES (?, ?, ?, ?, 'Bench invoice', 'IN', ?, '2026-01-15', '2026-01-15', 3, 3, 0, 0)",
                  {inv[0], inv[2], inv[1], seq, batch});
            c.run("INSERT INTO apbatchhist (id, invno, reference, \"desc\", type, batch, \"date\", duedate, bal, amt, haspo) "
                  "VALUES (?, ?, ?, 'Bench invoice', 'IN', ?, '2026-01-15', '2026-01-15', 3, 3, FALSE)",
                  {inv[0], inv[2], inv[1], batch});
            for (int l = 0; l < 2; ++l) {
                c.run("INSERT INTO apinvdet (ref, acct, amount) VALUES (?, '01-01-5000', 1.5)", {inv[1]});
                c.run("INSERT INTO apbtchdthist (\"desc\", reference, batch, drcr, acct, source, taxcode, username, \"date\", "
                      "amount, isextracharge) VALUES ('Bench line', ?, ?, 'D', '01-01-5000', 'AP', 'E', 'ADMIN', '2026-01-15', "
                      "1.5, FALSE)",
                      {inv[1], batch});
                c.run("INSERT INTO gl (id, acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
                      "VALUES (?, '01-01-5000', ?, 'Bench line', 'AP', '0126', 'ADMIN', '2026-01-15', 1.5, 0, ?, FALSE)",
                      {inv[0], batch, QString::number(next * 100000 + ref * 2 + l)});
                summed.add("UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = '01-01-5000'", {}, 150);
            }
        }
        summed.write(c);
        const QString total = QString::number(3 * invoices);
        c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
              "VALUES ('01-01-2000', ?, 'Bench payables', 'AP', '0126', 'ADMIN', '2026-01-15', 0, ?, ?, FALSE)",
              {batch, total, QString::number(next * 100000 + 99999)});
        c.run("UPDATE acct SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = '01-01-2000'", {total});
        c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, 'Bench invoices', 'AP', '0126', ?)",
              {batch, total});
        c.run("DELETE FROM apbtchdt WHERE batch = ?", {batch});
        c.run("DELETE FROM apbatch WHERE batch = ?", {batch});
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
    });
}

// The floor of a printed cheque run stored as ours is (not measured): in one
// transaction per cheque the payment row of its invoice, the invoice paid
// off, the bank's GL credit with its account's total and history, the
// cheque's history and its invoice's, and the stored cheque deleted; then
// the payables control debit with its total and history, the posted
// batch's header, and the stored batch deleted.
double floorChequeRun(db::Connection &con, const QString &path, int cheques, int &next, int &reference)
{
    const auto store = [&](const QString &batch) { storeChequeRun(con, batch, cheques, reference); };
    const char *stored = "SELECT zrecno, id, \"check\", invnumbers FROM checks WHERE batch = ? ORDER BY zrecno";
    return floorOnStored(path, next, 93000000, store, stored, [&](bench::CFloor &c, const QString &batch, const auto &rows) {
        int ref = 0;
        Summed summed;
        for (const QStringList &cheque : rows) {
            const QString &vendor = cheque[1], &number = cheque[2], &invoice = cheque[3];
            c.run("INSERT INTO ap (id, invno, reference, invseq, \"desc\", type, batch, \"check\", \"date\", datepd, ckdate, "
                  "bal, amt) VALUES (?, ?, ?, '', ?, 'PA', ?, ?, '2026-01-15', '2026-01-15', '2026-01-15', 0, 5)",
                  {vendor, invoice, invoice, QStringLiteral("Cheque #") + number, batch, number});
            c.run("UPDATE ap SET bal = ROUND(COALESCE(bal, 0) - 5, 2), datepd = '2026-01-15', \"check\" = NULL, "
                  "ckdate = NULL, mpdtoday = NULL, pdtoday = NULL, ckbatch = NULL WHERE invseq = ? AND type = 'IN' "
                  "AND ROUND(COALESCE(bal, 0) - 5, 2) >= 0",
                  {invoice});
            c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
                  "VALUES ('01-01-1000', ?, ?, 'AP', '0126', 'ADMIN', '2026-01-15', 0, 5, ?, FALSE)",
                  {batch, QStringLiteral("## Cheque # ") + number, QString::number(next * 100000 + ++ref)});
            summed.add("UPDATE acct SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = '01-01-1000'", {}, 500);
            c.run("INSERT INTO batchdethist (period, batch, \"desc\", acct, source, username, \"date\", debit, credit, reversing, "
                  "misccash) VALUES ('0126', ?, ?, '01-01-1000', 'AP', 'ADMIN', '2026-01-15', 0, 5, FALSE, FALSE)",
                  {batch, QStringLiteral("## Cheque # ") + number});
            c.run("INSERT INTO checkshist (id, \"check\", batch, invnumbers, \"date\", amount, manual) "
                  "VALUES (?, ?, ?, ?, '2026-01-15', 5, FALSE)",
                  {vendor, number, batch, invoice});
            c.run("INSERT INTO checkshistinvs (batch, invseq, pdtoday) VALUES (?, ?, 5)", {batch, invoice});
            c.run("DELETE FROM checks WHERE zrecno = ?", {cheque[0]});
        }
        summed.write(c);
        const QString total = QString::number(5 * cheques);
        c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
              "VALUES ('01-01-2000', ?, 'Bench cheques', 'AP', '0126', 'ADMIN', '2026-01-15', ?, 0, ?, FALSE)",
              {batch, total, QString::number(next * 100000 + 99999)});
        c.run("UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = '01-01-2000'", {total});
        c.run("INSERT INTO batchdethist (period, batch, \"desc\", acct, source, username, \"date\", debit, credit, reversing, "
              "misccash) VALUES ('0126', ?, 'Bench cheques', '01-01-2000', 'AP', 'ADMIN', '2026-01-15', ?, 0, FALSE, FALSE)",
              {batch, total});
        c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, 'Bench cheques', 'AP', '0126', ?)",
              {batch, total});
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
    });
}

// AP invoice batches and cheque runs of 1,000 and 10,000, each beside its
// floor.
void benchPayables(db::Connection &con, const QString &path, int &next)
{
    con.execute(QStringLiteral("INSERT INTO BankList (BankNo, CshAcct, BankName) VALUES ('9', '01-01-1000', 'Bench bank')"));
    con.execute(QStringLiteral("UPDATE Sys SET GL = TRUE"));
    int reference = 0;
    const auto invoices = [&](const QString &batch, int n) { storeAPBatch(con, batch, n, reference); };
    const auto cheques = [&](const QString &batch, int n) { storeChequeRun(con, batch, n, reference); };
    const QStringList confirm{QStringLiteral("yes"), QStringLiteral("ok")};
    const QStringList chequeAnswers{QStringLiteral("pick 01-01-1000"), QStringLiteral("yes"), QStringLiteral("no"),
                                    QStringLiteral("ok")};
    const double ap1000 = timeBatchCall(QStringLiteral("APInvoicePosting"), confirm, path, 1000, next, invoices);
    const double ap10000 = timeBatchCall(QStringLiteral("APInvoicePosting"), confirm, path, 10000, next, invoices);
    std::printf("APInvoicePosting 1000 invoices: %.4f\n", ap1000);
    std::printf("APInvoicePosting 10000 invoices: %.4f\n", ap10000);
    std::printf("ratio: %.1f\n", ap10000 / ap1000);
    for (const auto &[size, ours] : {std::pair{1000, ap1000}, std::pair{10000, ap10000}}) {
        const double floor = floorAPInvoices(con, path, size, next, reference);
        std::printf("APInvoicePosting %d invoices: %.4f %.4f %.1f\n", size, ours, floor, ours / floor);
    }
    std::fflush(stdout);
    const double ck1000 = timeBatchCall(QStringLiteral("APPreparedChequesPosting"), chequeAnswers, path, 1000, next, cheques);
    const double ck10000 = timeBatchCall(QStringLiteral("APPreparedChequesPosting"), chequeAnswers, path, 10000, next, cheques);
    std::printf("APPreparedChequesPosting 1000 cheques: %.4f\n", ck1000);
    std::printf("APPreparedChequesPosting 10000 cheques: %.4f\n", ck10000);
    std::printf("ratio: %.1f\n", ck10000 / ck1000);
    for (const auto &[size, ours] : {std::pair{1000, ck1000}, std::pair{10000, ck10000}}) {
        const double floor = floorChequeRun(con, path, size, next, reference);
        std::printf("APPreparedChequesPosting %d cheques: %.4f %.4f %.1f\n", size, ours, floor, ours / floor);
    }
    std::fflush(stdout);
}

// The floor of a GL journal posting of `lines` lines: in one transaction the
// posted batch's header and history, then per line its GL row, its account's
// totals and its history row, and the stored batch deleted.
double floorGLPosting(const QString &path, int lines, int &next)
{
    return floorBest(path, next, [&](bench::CFloor &c, int run) {
        const QString batch = QString::number(90000000 + run).rightJustified(8);
        c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, 'Bench journal', 'GL', '0126', ?)",
              {batch, QString::number(lines * 0.625, 'f', 2)});
        c.run("INSERT INTO batchttlhist (batch, batchtype, period, \"desc\", \"date\", total, debits, credits, closing, prnjrnl) "
              "VALUES (?, 'GL', '0126', 'Bench journal', '2026-01-15', ?, ?, ?, FALSE, TRUE)",
              {batch, QString::number(lines * 0.625, 'f', 2), QString::number(lines * 0.625, 'f', 2),
               QString::number(lines * 0.625, 'f', 2)});
        Summed summed;
        for (int i = 0; i < lines; ++i) {
            const bool debit = i % 2 == 0;
            const QString acct = debit ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-4000");
            const QString dr = debit ? QStringLiteral("1.25") : QStringLiteral("0");
            const QString cr = debit ? QStringLiteral("0") : QStringLiteral("1.25");
            c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
                  "VALUES (?, ?, 'Bench line', 'GL', '0126', 'ADMIN', '2026-01-15', ?, ?, ?, FALSE)",
                  {acct, batch, dr, cr, QString::number(run * 100000 + i)});
            summed.add(debit ? "UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = ?"
                             : "UPDATE acct SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = ?",
                       {acct}, 125);
            c.run("INSERT INTO batchdethist (period, batch, \"desc\", acct, source, username, \"date\", debit, credit, reversing, "
                  "misccash) VALUES ('0126', ?, 'Bench line', ?, 'GL', 'ADMIN', '2026-01-15', ?, ?, FALSE, FALSE)",
                  {batch, acct, dr, cr});
        }
        summed.write(c);
        c.run("DELETE FROM batchdet WHERE batch = ?", {batch});
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
    });
}

// The floor of an AR invoice batch of `invoices` invoices of two lines: in
// one transaction per invoice its open item, its history and its lines'
// history, three GL rows with their accounts' totals, the customer's
// balance, and the stored batch deleted.
double floorARPosting(const QString &path, int invoices, int &next)
{
    return floorBest(path, next, [&](bench::CFloor &c, int run) {
        const QString batch = QString::number(90000000 + run).rightJustified(8);
        Summed summed;
        for (int i = 0; i < invoices; ++i) {
            const QString ref = QStringLiteral("F%1").arg(run * 100000 + i, 5, 36, QLatin1Char('0')).toUpper();
            c.run("INSERT INTO ar (id, reference, invno, \"desc\", \"date\", amt, bal, type, batch) "
                  "VALUES ('  1001', ?, ?, 'Bench invoice', '2026-01-15', 3, 3, 'IN', ?)",
                  {ref, ref, batch});
            c.run("INSERT INTO arbatchhist (batch, id, reference, invno, type, \"desc\", \"date\", bal, amt) "
                  "VALUES (?, '  1001', ?, ?, 'IN', 'Bench invoice', '2026-01-15', 3, 3)",
                  {batch, ref, ref});
            for (const char *acct : {"01-01-4000", "01-01-4200"})
                c.run("INSERT INTO arbtchdthist (\"desc\", reference, batch, acct, source, taxcode, username, \"date\", amount) "
                      "VALUES ('Bench line', ?, ?, ?, 'AR', 'E', 'ADMIN', '2026-01-15', 1.5)",
                      {ref, batch, QLatin1String(acct)});
            for (const char *acct : {"01-01-1100", "01-01-4000", "01-01-4200"}) {
                c.run("INSERT INTO gl (id, acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
                      "VALUES ('  1001', ?, ?, 'Bench invoice', 'AR', '0126', 'ADMIN', '2026-01-15', 1.5, 0, ?, FALSE)",
                      {QLatin1String(acct), batch, QString::number(run * 100000 + i)});
                summed.add("UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = ?", {QLatin1String(acct)}, 150);
            }
            summed.add("UPDATE custbal SET balance = COALESCE(balance, 0) + ? WHERE custid = '  1001'", {}, 300);
        }
        summed.write(c);
        c.run("DELETE FROM arbtchdt WHERE batch = ?", {batch});
        c.run("DELETE FROM arbatch WHERE batch = ?", {batch});
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
    });
}

// The floor of an AR payment batch of `payments` cash payments, each paying
// one posted invoice, on a batch stored as ours is (not measured): in one
// transaction per payment the invoice's balance lowered, its payment row and
// banking row, the customer's balance bucket, and the stored payment and
// allocation deleted; then the batch's two GL rows (the cash taken, the
// receivables paid) with their accounts' totals and history, the posted
// batch's header, and the stored batch deleted.
double floorARPayments(db::Connection &con, const QString &path, int payments, int &next, int &reference)
{
    bench::CFloor c(path);
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        const QString batch = QString::number(91000000 + ++next).rightJustified(8);
        int ref = reference;
        storeARPayments(con, batch, payments, reference);
        QElapsedTimer t;
        t.start();
        c.begin();
        c.pipelineWrites();
        Summed summed;
        for (int i = 0; i < payments; ++i) {
            const QString n = QString::number(++ref, 36).toUpper().rightJustified(5, QLatin1Char('0'));
            const QString invoice = QStringLiteral("V") + n, payment = QStringLiteral("W") + n, invNo = QStringLiteral("BV") + n;
            c.run("UPDATE ar SET bal = ROUND(bal - 4, 2) WHERE id = '  1001' AND invno = ? AND reference = ? AND type = 'IN' "
                  "AND ROUND(bal, 2) >= 4",
                  {invNo, invoice});
            c.run("INSERT INTO ar (batch, id, invno, reference, type, \"desc\", \"date\", amt) "
                  "VALUES (?, '  1001', ?, ?, 'PA', 'Payment Ref R-BENCH', '2026-01-15', 4)",
                  {batch, invNo, invoice});
            c.run("INSERT INTO banking (id, reference, invno, \"date\", \"desc\", amt, batch, payref, type, paymethod, receipt) "
                  "VALUES ('  1001', ?, ?, '2026-01-15', 'Payment Ref R-BENCH', 4, ?, ?, 'PA', 'Cash', 'R-BENCH')",
                  {invoice, invNo, batch, payment});
            summed.add("UPDATE custbal SET \"current\" = ROUND(COALESCE(\"current\", 0) - ?, 2), "
                       "balance = ROUND(COALESCE(balance, 0) - ?, 2) WHERE custid = '  1001'",
                       {}, 400, 2);
            c.run("DELETE FROM paydet WHERE payref = ?", {payment});
            c.run("DELETE FROM payments WHERE reference = ?", {payment});
        }
        summed.write(c);
        const QString total = QString::number(4 * payments);
        c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, 'Bench payments', 'AR', '0126', ?)",
              {batch, total});
        for (const bool debit : {true, false}) {
            const QString acct = debit ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-1100");
            const QString dr = debit ? total : QStringLiteral("0"), cr = debit ? QStringLiteral("0") : total;
            c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, credit, ref, closing) "
                  "VALUES (?, ?, 'Bench payments', 'AR', '0126', 'ADMIN', '2026-01-15', ?, ?, ?, FALSE)",
                  {acct, batch, dr, cr, QString::number(next * 10 + (debit ? 1 : 2))});
            c.run(debit ? "UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = ?"
                        : "UPDATE acct SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = ?",
                  {total, acct});
            c.run("INSERT INTO batchdethist (period, batch, \"desc\", acct, source, username, \"date\", debit, credit, reversing, "
                  "misccash) VALUES ('0126', ?, 'Bench payments', ?, 'AR', 'ADMIN', '2026-01-15', ?, ?, FALSE, FALSE)",
                  {batch, acct, dr, cr});
        }
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
        c.commit();
        best.take(bench::seconds(t));
    }
    return best.seconds();
}

// The floor of posting `count` two-line invoices of the order documents,
// stored as ours are (not measured), in one transaction per run as ours
// posts them: per invoice its guarded posted mark, its commission's posted
// date and a job-costing income row per line; per invoice on account its
// open item, the item's history and a history row per receivables line, and
// a GL row and its history per revenue and tax line; per cash sale a GL row
// and its history per revenue and tax line and the cash taken. Then, once
// for the run as ours sums them, the customer's balance and work in
// progress, the receivables control row, each account's and period's
// totals, the two posted batches with their totals, history and tax
// summaries, and the counters the run takes.
double floorOEPosting(db::Connection &con, const QString &path, int count, int &number)
{
    const QString period = con.scalar(QStringLiteral("SELECT ARPeriod FROM Sys")).toString();
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    const QString due = QDate::currentDate().addMonths(1).toString(Qt::ISODate);
    bench::CFloor c(path);
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        const int first = number;
        storeOEInvoices(con, count, number);
        const QString arBatch = QString::number(96000000 + 2 * run + 2 * first).rightJustified(8);
        const QString glBatch = QString::number(96000001 + 2 * run + 2 * first).rightJustified(8);
        int ref = first * 10;
        // A revenue or tax line is a credit with its tax code, the cash a debit
        // without: the columns ours writes for each.
        static const char *const glRow[2] = {
            "INSERT INTO gl (id, acct, invc, batch, \"desc\", source, period, taxcode, username, \"date\", credit, ref, closing) "
            "VALUES ('  1006', ?, ?, ?, ?, 'OE', ?, 'S', 'ADMIN', ?, ?, ?, FALSE)",
            "INSERT INTO gl (id, acct, invc, batch, \"desc\", source, period, username, \"date\", debit, ref, closing) "
            "VALUES ('  1006', ?, ?, ?, ?, 'OE', ?, 'ADMIN', ?, ?, ?, FALSE)"};
        static const char *const histRow[2] = {
            "INSERT INTO batchdethist (id, invc, period, batch, \"desc\", acct, source, taxcode, username, \"date\", credit, "
            "reversing, misccash) VALUES ('  1006', ?, ?, ?, ?, ?, 'OE', 'S', 'ADMIN', ?, ?, FALSE, FALSE)",
            "INSERT INTO batchdethist (id, invc, period, batch, \"desc\", acct, source, username, \"date\", debit, reversing, "
            "misccash) VALUES ('  1006', ?, ?, ?, ?, ?, 'OE', 'ADMIN', ?, ?, FALSE, FALSE)"};
        const auto gl = [&](const QString &batch, const QString &n, const char *acct, const QString &desc, const char *amount,
                            bool debit) {
            c.run(glRow[debit], {QLatin1String(acct), n, batch, desc, period, date, QLatin1String(amount), QString::number(++ref)});
            c.run(histRow[debit], {n, period, batch, desc, QLatin1String(acct), date, QLatin1String(amount)});
        };
        QElapsedTimer t;
        t.start();
        c.begin();
        c.pipelineWrites();
        int onAccount = 0;
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(500000 + first + i + 1).rightJustified(8);
            const QString trimmed = n.trimmed();
            c.run("UPDATE oe SET posted = TRUE, reqddate = ? WHERE number = ? AND type = 'I' "
                  "AND (posted = FALSE OR posted IS NULL) AND complete = TRUE",
                  {date, n});
            for (int l = 0; l < 2; ++l)
                c.run("INSERT INTO jc (jobno, cstctr, \"date\", \"desc\", type, amt) VALUES ('  1003', '01-01', ?, ?, 'IN', 14)",
                      {date, QStringLiteral("I : ") + trimmed + QStringLiteral(" - Vinyl laying")});
            c.run("UPDATE commissn SET postdate = ? WHERE doctype = 'I' AND number = ?", {date, n});
            if (i % 2 == 0) {
                ++onAccount;
                // A reference holds six characters.
                const QString reference = QStringLiteral("E%1").arg(first + i, 5, 36, QLatin1Char('0')).toUpper();
                const QString desc = QStringLiteral("Order Entry Invoice ") + trimmed;
                c.run("INSERT INTO ar (batch, id, invno, reference, type, \"desc\", \"date\", amt, bal, oedt, due) "
                      "VALUES (?, '  1006', ?, ?, 'IN', ?, ?, 43.01, 43.01, 'I', ?)",
                      {arBatch, n, reference, desc, date, due});
                c.run("INSERT INTO arbatchhist (batch, id, reference, invno, oedt, type, \"desc\", \"date\", bal, amt, due) "
                      "VALUES (?, '  1006', ?, ?, 'I', 'IN', ?, ?, 43.01, 43.01, ?)",
                      {arBatch, reference, n, desc, date, due});
                const QString gst = QStringLiteral("GST for : ") + trimmed;
                for (const auto &[acct, line, amount] : {std::tuple{"01-01-4200", "Item Revenue for : LAB-VINYL", "18.7"},
                                                         std::tuple{"01-01-4200", "Item Revenue for : LAB-VINYL", "18.7"},
                                                         std::tuple{"01-01-2200", "", "5.61"}}) {
                    const QString text = *line ? QLatin1String(line) : gst;
                    c.run("INSERT INTO arbtchdthist (\"desc\", reference, batch, acct, source, taxcode, username, \"date\", amount) "
                          "VALUES (?, ?, ?, ?, 'OE', 'S', 'ADMIN', ?, ?)",
                          {text, reference, arBatch, QLatin1String(acct), date, QLatin1String(amount)});
                    gl(arBatch, n, acct, text, amount, false);
                }
            } else {
                // Cut to the column's forty characters, as ours writes it.
                const QString desc = QStringLiteral("Cash Sales - Job No. :   1003 - Kauri Po");
                gl(glBatch, n, "01-01-4200", desc, "18.7", false);
                gl(glBatch, n, "01-01-4200", desc, "18.7", false);
                gl(glBatch, n, "01-01-2200", desc, "5.61", false);
                gl(glBatch, n, "01-01-1000", desc, "43.01", true);
            }
        }
        const int cash = count - onAccount;
        const QString owed = QString::number(43.01 * onAccount, 'f', 2), taken = QString::number(43.01 * cash, 'f', 2);
        c.run("UPDATE custbal SET wip = ROUND(COALESCE(wip, 0) - ?, 2) WHERE custid = '  1006'",
              {QString::number(43.01 * count, 'f', 2)});
        c.run("UPDATE custbal SET \"current\" = ROUND(COALESCE(\"current\", 0) + ?, 2), "
              "balance = ROUND(COALESCE(balance, 0) + ?, 2) WHERE custid = '  1006'",
              {owed, owed});
        const QString control = QString::number(++ref);
        c.run("INSERT INTO gl (acct, batch, \"desc\", source, period, username, \"date\", debit, ref, closing) "
              "VALUES ('01-01-1100', ?, 'Record Invoice Batch Entries', 'AR', ?, 'ADMIN', ?, ?, ?, FALSE)",
              {arBatch, period, date, owed, control});
        c.run("INSERT INTO batchdethist (period, batch, \"desc\", acct, source, username, \"date\", debit, reversing, misccash) "
              "VALUES (?, ?, 'Record Invoice Batch Entries', '01-01-1100', 'AR', 'ADMIN', ?, ?, FALSE, FALSE)",
              {period, arBatch, date, owed});
        for (const auto &[batch, desc, source, total, documents] :
             {std::tuple{arBatch, "Order Entry Invoice Batch", "AR", owed, onAccount},
              std::tuple{glBatch, "Order Entry Invoices", "GL", taken, cash}}) {
            const QString revenue = QString::number(37.4 * documents, 'f', 2), tax = QString::number(5.61 * documents, 'f', 2);
            c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, ?, ?, ?, ?)",
                  {batch, QLatin1String(desc), QLatin1String(source), period, total});
            c.run("UPDATE pstdglbatch SET total = ? WHERE batch = ?", {total, batch});
            c.run("INSERT INTO batchttlhist (batch, batchtype, period, \"desc\", \"date\", total, debits, credits, closing, prnjrnl) "
                  "VALUES (?, 'GL', ?, ?, ?, ?, ?, ?, FALSE, TRUE)",
                  {batch, period, QLatin1String(desc), date, total, total, total});
            for (const auto &[acct, amount, debit] : {std::tuple{"01-01-4200", revenue, false}, std::tuple{"01-01-2200", tax, false},
                                                      std::tuple{batch == arBatch ? "01-01-1100" : "01-01-1000", total, true}}) {
                c.run(debit ? "UPDATE acct SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = ?"
                            : "UPDATE acct SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = ?",
                      {amount, QLatin1String(acct)});
                c.run(debit ? "UPDATE glhist SET curdr = ROUND(COALESCE(curdr, 0) + ?, 2) WHERE acct = ? AND period = ?"
                            : "UPDATE glhist SET curcr = ROUND(COALESCE(curcr, 0) + ?, 2) WHERE acct = ? AND period = ?",
                      {amount, QLatin1String(acct), period});
            }
            c.run("INSERT INTO taxsummary (taxcode, batch, period, credit) VALUES ('S', ?, ?, ?)", {batch, period, total});
        }
        // The counters the run draws from: references, batch numbers, GL references.
        c.run("UPDATE sys SET reference = reference + ?", {QString::number(onAccount)});
        c.run("UPDATE sys SET nextbatch = nextbatch + 3");
        c.run("UPDATE sys SET nextglref = nextglref + ?", {QString::number(ref - first * 10)});
        c.commit();
        best.take(bench::seconds(t));
        std::vector<QStringList> left;
        c.run("SELECT COUNT(*) FROM oe WHERE type = 'I' AND number > ? AND posted = FALSE",
              {QString::number(500000 + first).rightJustified(8)}, &left);
        if (left.at(0).at(0) != QLatin1String("0")) {
            std::fprintf(stderr, "the floor left %s invoices unposted\n", qPrintable(left[0][0]));
            std::exit(1);
        }
    }
    return best.seconds();
}

// The demo's invoice kept a cent off waits for the integrity report: out of
// the run, not posted.
// An inventory adjustment batch of `lines` lines in the GL period, half
// adding one to a stock item, half taking one from its layers, in turn;
// not measured.
void storeAdjustBatch(db::Connection &con, const QString &batch, int lines)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], CLOSING, PRNJRNL) "
                               "SELECT :B, 'IP', S.GLPERIOD, P.[START], 'Bench adjustments', FALSE, FALSE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                {{QStringLiteral("B"), batch}});
    for (int i = 0; i < lines; ++i)
        con.execute(QStringLiteral("INSERT INTO IPAdjust (BATCH, ITEM, [DATE], [DESC], QTY, ACCT, TRANSCODE, USERNAME, StockKey) "
                                   "SELECT :B, :I, T.[DATE], 'Bench count', :Q, '01-01-5300', 'A', 'ADMIN', 0 FROM BATCHTTL T "
                                   "WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch}, {QStringLiteral("I"), RightJustify(QStringLiteral("GRIPPER-LM"), 15)},
                     {QStringLiteral("Q"), i % 2 == 0 ? 1.0 : -1.0}});
    tx.commit();
}

// `posted` is the last batch posted.
double timeAdjustPosting(db::Connection &con, const QString &path, int lines, int &next, QString &posted)
{
    bench::Best best;
    for (int run = 0; run < runsEach; ++run) {
        const QString batch = QString::number(80000000 + ++next).rightJustified(8);
        posted = batch;
        storeAdjustBatch(con, batch, lines);
        ui::ScopedScriptedPrompter answers(
            std::make_unique<bench::PostingPrompter>(QStringList{QStringLiteral("yes"), QStringLiteral("ok")}));
        QElapsedTimer t;
        t.start();
        const bool posted = CallPostingBatch(QStringLiteral("IPAdjustmentPosting"), batch, QStringLiteral("ADMIN"), path);
        best.take(bench::seconds(t));
        if (!posted)
            failPosting(QStringLiteral("adjustment batch %1 was not posted").arg(batch), *answers);
    }
    return best.seconds();
}

// The floor of an adjustment batch stored as ours is (not measured), on the
// demo's single location with the newest cost layer taken first: in one
// transaction the batch claimed and its posted header, the item's on-hand
// and adjustment totals summed over the lines and written once (guarded
// against going below zero along the way), per line adding stock its
// activity row (a line taking one takes it off the
// layer the batch added, which writes nothing), and the stored batch
// deleted. `ours` is a batch our posting posted: when it wrote other rows
// than these the floor says so.
double floorAdjustPosting(db::Connection &con, const QString &path, int lines, int &next, const QString &ours)
{
    std::vector<QStringList> written;
    bench::CFloor(path).run("SELECT (SELECT COUNT(*) FROM itemact WHERE batch = ?), (SELECT COUNT(*) FROM gl WHERE batch = ?)", {ours, ours},
          &written);
    if (written.at(0) != QStringList{QString::number(lines / 2), QStringLiteral("0")})
        std::printf("IPAdjustmentPosting floor: ours wrote %s activity and %s GL rows, the floor %d and 0\n",
                    qPrintable(written[0][0]), qPrintable(written[0][1]), lines / 2);
    const QString item = RightJustify(QStringLiteral("GRIPPER-LM"), 15);
    const QString cost = con.scalar(QStringLiteral("SELECT Cost FROM Item WHERE Item = :I"), {{QStringLiteral("I"), item}})
                             .toString();
    const auto store = [&](const QString &batch) { storeAdjustBatch(con, batch, lines); };
    return floorOnStored(path, next, 94000000, store, nullptr, [&](bench::CFloor &c, const QString &batch, const auto &) {
        c.run("UPDATE batchttl SET prnjrnl = prnjrnl WHERE batch = ?", {batch});
        c.run("INSERT INTO pstdglbatch (batch, \"desc\", source, period, total) VALUES (?, 'Bench adjustments', 'IP', '0126', 0)",
              {batch});
        int sum = 0, low = 0, last = 0;
        for (int i = 0; i < lines; ++i) {
            last = i % 2 == 0 ? 1 : -1;
            sum += last;
            low = std::min(low, sum);
            if (i % 2 == 0)
                c.run("INSERT INTO itemact (item, transcode, \"desc\", \"date\", qty, cost, username, batch) "
                      "VALUES (?, 'A', 'Bench count', '2026-01-15', 1, ?, 'ADMIN', ?)",
                      {item, cost, batch});
        }
        // The item's moves summed and written once, guarded by the lowest the
        // on hand went along the lines, as the posting writes them. The
        // quantities are floating point: PostgreSQL rounds them as numbers.
        const QString moved = QString::number(sum);
        c.run("UPDATE item SET onhand = ROUND(CAST(COALESCE(onhand, 0) + ? AS NUMERIC), 4), "
              "mtd_adj = ROUND(CAST(COALESCE(mtd_adj, 0) + ? AS NUMERIC), 4), "
              "ytd_adj = ROUND(CAST(COALESCE(ytd_adj, 0) + ? AS NUMERIC), 4), adjqty = ?, adjdate = '2026-01-15' "
              "WHERE item = ? AND ROUND(CAST(COALESCE(onhand, 0) + ? AS NUMERIC), 4) >= 0",
              {moved, moved, moved, QString::number(last), item, QString::number(low)});
        if (c.changes() != 1) {
            std::fprintf(stderr, "the adjustments' floor took the on hand below zero\n");
            std::exit(1);
        }
        c.run("DELETE FROM ipadjust WHERE batch = ?", {batch});
        c.run("DELETE FROM batchttl WHERE batch = ?", {batch});
    });
}

void leaveOutCentOffInvoice(db::Connection &con)
{
    con.execute(QStringLiteral("UPDATE OE SET Complete = FALSE WHERE [Type] = 'I' AND Number = :N"),
                {{QStringLiteral("N"), RightJustify(QLatin1String(tools::kDemoCentOffInvoice), 8)}});
}

void reportFloor(const char *name, double ours, double floor)
{
    std::printf("%s: %.4f %.4f %.1f\n", name, ours, floor, ours / floor);
    std::fflush(stdout);
}

// PostgreSQL: the old versions of the rows the last run changed cleaned
// up before the next run starts, not timed, so that no run pays for the
// server's cleaning after the one before it (a floor's thousands of
// updates of one row, say). Skipped where the server refuses it.
void settle(db::Connection &con)
{
    if (con.backend() != db::Backend::PostgreSQL)
        return;
    con.executeIgnoringError(QStringLiteral("VACUUM"));
    con.executeIgnoringError(QStringLiteral("CHECKPOINT"));
}

// SQLite: the seconds the last run's pages take to go from the log into the
// dataset file, counted as the run's own. A run that fills the log past its
// mark copies it back within its commit; a smaller one leaves that copy to
// whatever writes next. Without it a run of 1,000 paid less than its share
// and every growth, ours and the floors', read high.
double checkpointSeconds(db::Connection &con)
{
    if (con.backend() != db::Backend::SQLite)
        return 0;
    QElapsedTimer t;
    t.start();
    con.row(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    return bench::seconds(t);
}

// One posting at 1,000 and 10,000: its seconds, growth and floors.
void measure(db::Connection &con, const char *name, const char *unit, const std::function<double(int)> &ours,
             const std::function<double(int)> &floor)
{
    // By turns, one run each, so that a busy spell of the machine falls on
    // ours and its floor alike.
    bench::Best small, large, floorSmall, floorLarge;
    runsEach = 1;
    const auto timed = [&](bench::Best &best, const std::function<double(int)> &run, int size) {
        settle(con);
        const double seconds = run(size); // first: a sum's two sides may run in either order
        best.take(seconds + checkpointSeconds(con));
    };
    for (int run = 0; run < kRuns; ++run) {
        timed(small, ours, 1000);
        if (floor)
            timed(floorSmall, floor, 1000);
        timed(large, ours, 10000);
        if (floor)
            timed(floorLarge, floor, 10000);
    }
    runsEach = kRuns;
    std::printf("%s 1000 %s: %.4f\n", name, unit, small.seconds());
    std::printf("%s 10000 %s: %.4f\n", name, unit, large.seconds());
    std::printf("ratio: %.1f\n", large.seconds() / small.seconds());
    std::fflush(stdout);
    if (!floor)
        return;
    reportFloor(QByteArray(name).append(" 1000 ").append(unit).constData(), small.seconds(), floorSmall.seconds());
    reportFloor(QByteArray(name).append(" 10000 ").append(unit).constData(), large.seconds(), floorLarge.seconds());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // "payables" times the payables postings alone, "adjustments" the
    // inventory adjustment batches; "--only A,B" the
    // postings whose names hold one of the words.
    const bool payablesOnly = args.removeAll(QStringLiteral("payables")) > 0;
    const bool adjustmentsOnly = args.removeAll(QStringLiteral("adjustments")) > 0;
    const bench::Only wanted(args);
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    const QString path = dataset.path();
    auto sys = TdmSys::Create(path);
    db::Connection &con = *sys->MainCon();
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());
    leaveOutCentOffInvoice(con);
    bench::printRepetitions(kRuns);
    int next = 0;
    int floors = 0;
    if (payablesOnly) {
        benchPayables(con, path, next);
        return 0;
    }
    const auto adjustments = [&] {
        QString posted1000, posted10000;
        const double ad1000 = timeAdjustPosting(con, path, 1000, next, posted1000);
        const double ad10000 = timeAdjustPosting(con, path, 10000, next, posted10000);
        std::printf("IPAdjustmentPosting 1000 lines: %.4f\n", ad1000);
        std::printf("IPAdjustmentPosting 10000 lines: %.4f\n", ad10000);
        std::printf("ratio: %.1f\n", ad10000 / ad1000);
        std::fflush(stdout);
        reportFloor("IPAdjustmentPosting 1000 lines", ad1000, floorAdjustPosting(con, path, 1000, next, posted1000));
        reportFloor("IPAdjustmentPosting 10000 lines", ad10000, floorAdjustPosting(con, path, 10000, next, posted10000));
    };
    if (adjustmentsOnly) {
        adjustments();
        return 0;
    }
    if (wanted("GLJournalPosting"))
        measure(
            con, "GLJournalPosting", "lines",
            [&](int n) {
                return timeBatchCall(QStringLiteral("GLJournalPosting"), {QStringLiteral("yes"), QStringLiteral("ok")}, path, n,
                                     next, [&](const QString &batch, int size) { storeBatch(con, batch, size); });
            },
                [&](int n) { return floorGLPosting(path, n, floors); });
    int reference = 0;
    if (wanted("ARInvoicePosting"))
        measure(
            con, "ARInvoicePosting", "invoices",
            [&](int n) {
                return timeBatchCall(QStringLiteral("ARInvoicePosting"), {QStringLiteral("yes"), QStringLiteral("ok")}, path, n,
                                     next, [&](const QString &batch, int size) { storeARBatch(con, batch, size, reference); });
            },
                [&](int n) { return floorARPosting(path, n, floors); });
    if (wanted("ARPaymentPosting"))
        measure(
            con, "ARPaymentPosting", "payments",
            [&](int n) {
                return timeBatchCall(QStringLiteral("ARPaymentPosting"), {QStringLiteral("yes"), QStringLiteral("ok")}, path, n,
                                     next, [&](const QString &batch, int size) { storeARPayments(con, batch, size, reference); });
            },
            [&](int n) { return floorARPayments(con, path, n, next, reference); });
    int number = 0;
    if (wanted("OEInvoicePostingAll"))
        measure(con, "OEInvoicePostingAll", "invoices", [&](int n) { return timeOEPosting(con, path, n, number); },
                [&](int n) { return floorOEPosting(con, path, n, number); });
    if (wanted("APInvoicePosting") || wanted("APPreparedChequesPosting"))
        benchPayables(con, path, next);
    if (wanted("IPAdjustmentPosting"))
        adjustments();
    return 0;
}
