// General Ledger speed: the Cash Receipts and Posted Batch reports over
// 10,000 and 100,000 posted documents (ledger rows of other batches and
// posted invoices the reports must not read), and a 10,000-line journal
// batch opened in the batch window and journalled; the cash account
// reconciliation opened over 100,000 open rows of its account and posted;
// the financial statement preparation over 100,000 and 1,000,000 ledger
// rows on 1,000 accounts (its growth between the two), and the trial
// balance of 10,000 accounts flat and rolled up. Demo dataset made by the
// dataset command (SQLite, offscreen). Prints "name: ours floor ratio" in
// seconds, each floor on SQLite's own C interface (CInterface.h), ours and
// the floor run by turns:
// - the reports: the same statements (the cash report's four reads, the
//   posted batch's header reads and its rows with their account and user
//   names) and the same text lines made in plain C++, paged with their
//   column heads;
// - the batch opened: the window's statements (the pages of the batch, its
//   periods and tax rates, the row counts, the totals, the account list,
//   the lock taken and let go) and the journal's read and lines;
// - the reconciliation opened: its six reads, each list's rows kept as
//   read; posted: the rows cleared as ours clears them, the
//   one update in a unit of its own and the three reads of the totals. Its
//   writes leave the rows as ours leaves them, and each run of either first
//   clears them, so neither spoils the other;
// - the preparation: the procedure's reads, sums and writes in one unit, a
//   statement per account and roll-up row as ours writes them, the ledger
//   streamed row by row on the unit's connection, as ours reads it. It writes
//   what ours writes from the same ledger, and each run rebuilds every
//   table it writes, so neither spoils the other. The growth line is ours
//   at 1,000,000 against ours at 100,000, then the same for the floor;
// - the trial balances: the report's reads of the system row, entities and
//   chart, the balances netted (and rolled up through the parents) and the
//   lines made.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/gl/ChkRec.h"
#include "zarn/gl/ChkRecWindow.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/gl/TrialBalance.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 3;
// Steps of a fraction of a millisecond run by turns until both had this
// long, for their quickest to be true.
constexpr double kAtLeastSeconds = 1.0;

// `count` posted documents: ledger rows of other batches, and posted,
// on-account invoices; one posted batch of 20 rows to report. Not measured.
void storeHistory(db::Connection &con, int count, int &next)
{
    // The caller keeps the counter, so a second call goes on where the first stopped and no batch
    // or invoice number comes twice. All rows go in under one transaction, which also makes them
    // visible to the floor's connection together.
    db::Transaction tx(con);
    for (int i = 0; i < count; ++i) {
        // The counter is raised here, and the reference and the invoice number below use the
        // raised value: the first document gets batch 60000001, reference 1 and invoice number 1
        // padded to seven characters.
        const QString batch = QString::number(60000000 + ++next).rightJustified(8);
        con.execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                   "VALUES (:B, '01-01-4000', 'History', 0, 10, '0001', 'OE', 'ADMIN', :D, :R)"),
                    {{QStringLiteral("B"), batch}, {QStringLiteral("D"), QDate(2020, 1, 1)}, {QStringLiteral("R"), next}});
        // Posted and on account, so the invoice read of floorCashReceipts, which wants neither,
        // leaves every one of these out; they are there as weight in the table.
        con.execute(QStringLiteral("INSERT INTO OE (NUMBER, \"TYPE\", ID, \"DATE\", ONACCOUNT, POSTED) "
                                   "VALUES (:N, 'I', '  1001', :D, TRUE, TRUE)"),
                    {{QStringLiteral("N"), QString::number(next).rightJustified(7)}, {QStringLiteral("D"), QDate(2020, 1, 1)}});
    }
    tx.commit();
}

// Twenty rows in one batch: ten debits of 5 on one account and ten credits of 5 on another, so
// both columns of the report total 50.00. The batch text is eight characters with its leading
// blanks, and main has to pass it in exactly that form.
void storeReportedBatch(db::Connection &con)
{
    db::Transaction tx(con);
    for (int i = 0; i < 20; ++i)
        con.execute(QStringLiteral("INSERT INTO GL (BATCH, ACCT, \"DESC\", DEBIT, CREDIT, PERIOD, SOURCE, USERNAME, \"DATE\", REF) "
                                   "VALUES ('   55555', :A, 'Reported', :DR, :CR, '0001', 'GL', 'ADMIN', :D, :R)"),
                    {{QStringLiteral("A"), i % 2 ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-6000")},
                     {QStringLiteral("DR"), i % 2 ? 0 : 5},
                     {QStringLiteral("CR"), i % 2 ? 5 : 0},
                     {QStringLiteral("D"), QDate(2020, 1, 1)},
                     {QStringLiteral("R"), 90000000 + i}});
    tx.commit();
}

void storeLines(db::Connection &con, const QString &batch, int lines)
{
    db::Transaction tx(con);
    // The header must go in before the lines: each line's insert selects its period and date from
    // this row, and without it would add nothing and raise no error. The header itself takes its
    // period from Sys and needs that period to be in PERIODS.
    con.execute(QStringLiteral("INSERT INTO BATCHTTL (BATCH, BATCHTYPE, PERIOD, [DATE], [DESC], CLOSING, PRNJRNL) "
                               "SELECT :B, 'GL', S.GLPERIOD, P.[START], 'Bench journal', FALSE, FALSE "
                               "FROM Sys S INNER JOIN PERIODS P ON P.PERIOD = S.GLPERIOD"),
                {{QStringLiteral("B"), batch}});
    // Even lines debit 1.25 and odd lines credit 1.25, so 10,000 lines come to 6,250.00 on each
    // side. The list order starts at 1 and follows the loop.
    for (int i = 0; i < lines; ++i)
        con.execute(QStringLiteral("INSERT INTO BatchDet (BATCH, PERIOD, ACCT, [DATE], DEBIT, CREDIT, [DESC], REVERSING, "
                                   "SOURCE, MISCCASH, USERNAME, ListOrder) SELECT :B, T.PERIOD, :A, T.[DATE], :DR, :CR, "
                                   "'Bench line', FALSE, 'GL', FALSE, 'ADMIN', :O FROM BATCHTTL T WHERE T.BATCH = :B"),
                    {{QStringLiteral("B"), batch},
                     {QStringLiteral("A"), i % 2 ? QStringLiteral("01-01-1000") : QStringLiteral("01-01-6000")},
                     {QStringLiteral("DR"), i % 2 ? 0.0 : 1.25},
                     {QStringLiteral("CR"), i % 2 ? 1.25 : 0.0},
                     {QStringLiteral("O"), i + 1}});
    tx.commit();
}

// ---- floors on the C interface -------------------------------------------

using Rows = std::vector<QStringList>;

// An amount as the engine answers it, in ten-thousandths, so that sums stay
// exact as the data layer's money does.
long long amountOf(const QString &text)
{
    // Rounds instead of cutting off, because a decimal such as 1.15 has no exact double and its
    // product may fall just under the whole number. The text 12.5 becomes 125000; a null, read as
    // empty text, counts as 0.
    return text.isEmpty() ? 0 : std::llround(std::strtod(text.toUtf8().constData(), nullptr) * 10000);
}

// A whole number as the engine answers it: SQLite may hold it as a real.
int wholeOf(const QString &text)
{
    // Read as a double first, since QString's toInt refuses a text such as 3.0 and answers 0.
    return int(text.toDouble());
}

// The way back from amountOf, for binding to a statement: 125000 becomes 12.5000. Four decimals
// hold every ten-thousandth, so nothing is lost between the two.
QString bound(long long amount)
{
    return QString::number(double(amount) / 10000, 'f', 4);
}

// Rounds the ten-thousandths to whole cents before formatting, halves away from zero: 12345678 is
// 123456.78 cents, becomes 123457 and prints as 1,234.57. The locale is made once, as this runs
// for each amount of a report.
QString money(long long amount)
{
    static const QLocale english(QLocale::English);
    return english.toString(double(std::llround(double(amount) / 100)) / 100, 'f', 2);
}

// For the detail rows of a journal, where the unused side stays blank. Totals and summary lines
// call money instead and show 0.00.
QString moneyOrBlank(long long amount)
{
    return amount == 0 ? QString() : money(amount);
}

// Looks at the first ten characters only, so a date with a time behind it reads the same:
// 2020-01-01 00:00:00 gives 01/01/2020. An empty or unreadable date gives empty text.
QString shortDate(const QString &iso)
{
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Texts in fixed columns: each cut to its width and padded as aligned
// ('L', 'R' or 'C').
QString columns(const std::vector<int> &widths, const char *aligns, const QStringList &texts)
{
    // Every column takes its width plus one blank, so a line is as long as the widths' sum plus
    // their count. The alignment string must have a letter for each width.
    QString line;
    for (size_t i = 0; i < widths.size(); ++i) {
        const int w = widths[i];
        // A list shorter than the widths is allowed: value answers empty text past the end, and
        // the column is then all blanks.
        const QString t = texts.value(qsizetype(i)).left(w);
        switch (aligns[i]) {
        case 'R':
            line += t.rightJustified(w);
            break;
        case 'C': {
            // The odd blank goes to the right: a text of 5 in a column of 10 gets 2 before it and
            // 3 after.
            const qsizetype left = (w - t.size()) / 2;
            line += QString(left, QLatin1Char(' ')) + t + QString(w - left - t.size(), QLatin1Char(' '));
            break;
        }
        default:
            line += t.leftJustified(w);
        }
        line += QLatin1Char(' ');
    }
    return line;
}

// One character for each column: an equals sign or a dash fills that column's width, anything else
// leaves it blank, as does a string that is too short. The blank after each column matches that of
// columns, so rules stand exactly under their texts.
QString rules(const std::vector<int> &widths, const QString &chars)
{
    QString line;
    for (size_t i = 0; i < widths.size(); ++i) {
        const QChar c = qsizetype(i) < chars.size() ? chars[qsizetype(i)] : QLatin1Char(' ');
        line += QString(widths[i], c == QLatin1Char('=') || c == QLatin1Char('-') ? c : QLatin1Char(' ')) + QLatin1Char(' ');
    }
    return line;
}

// A report's text lines, a page of 60 each, every page opened with the
// title, the company and run date, and the column heads in force.
class FloorLines {
public:
    // The time is taken once, so every page of a report carries the same stamp.
    explicit FloorLines(QString title) : title_(std::move(title)), stamp_(QDateTime::currentDateTime().toString()) {}
    // Takes effect at the next page break, not on the page now being filled. A caller that wants
    // the heads in the middle of a page must add them as lines too, as journalLines does for its
    // summary.
    void heads(QStringList lines) { heads_ = std::move(lines); }
    void add(const QString &line)
    {
        // A page begins whenever the count stands at a multiple of 60. The title is pushed before
        // the page number is worked out, so the first page has 1 / 60 + 1 = 1 and the second 61 /
        // 60 + 1 = 2. Two head lines leave 55 of the 60 for the report itself.
        if (lines_.size() % kPage == 0) {
            lines_.push_back(title_);
            lines_.push_back(QStringLiteral("Halvorn Floors  ") + stamp_ + QStringLiteral("  Page ")
                             + QString::number(lines_.size() / kPage + 1));
            lines_.push_back(QString());
            for (const QString &h : heads_)
                lines_.push_back(h);
        }
        lines_.push_back(line);
    }
    // Pads the current page with blank lines, so that the next line added opens a new page. Called
    // on a full page or an empty report, it does nothing.
    void fillOut()
    {
        while (lines_.size() % kPage != 0)
            lines_.push_back(QString());
    }
    size_t count() const { return lines_.size(); }

private:
    static constexpr size_t kPage = 60;
    QString title_, stamp_;
    QStringList heads_;
    std::vector<QString> lines_;
};

// A journal's rows with their per-account summary, as the batch reports
// lay them out.
struct JournalRow {
    // Holds the row's texts without the two amounts; journalLines puts those in at the position
    // its caller names, so the order here must be the report's column order with the debit and
    // credit taken out.
    QStringList texts;
    QString acct, acctDesc;
    long long debit = 0, credit = 0;
};

void journalLines(FloorLines &out, const std::vector<JournalRow> &rows, const std::vector<int> &widths, const char *aligns,
                  int amountColumn, const QStringList &titles, int accountWidth)
{
    // The heads are set before any row is added, so each page that the rows open carries them.
    out.heads({columns(widths, aligns, titles), rules(widths, QString(qsizetype(widths.size()), QLatin1Char('=')))});
    struct Sum {
        QString acct, desc;
        long long debit = 0, credit = 0;
    };
    std::vector<Sum> sums;
    QHash<QString, size_t> byAcct;
    long long debits = 0, credits = 0;
    for (const JournalRow &r : rows) {
        debits += r.debit;
        credits += r.credit;
        // The size of sums serves as the mark for an account not yet met and is also the place its
        // new entry will take. For the first row both are 0, so the account is noted at 0 and
        // pushed there; a later row of the same account gets 0 back while the size is already 1.
        const size_t at = byAcct.value(r.acct, sums.size());
        if (at == sums.size()) {
            byAcct.insert(r.acct, at);
            sums.push_back({r.acct, r.acctDesc});
        }
        sums[at].debit += r.debit;
        sums[at].credit += r.credit;
        // A copy, because the amounts are put into the list and the caller's rows are const. The
        // debit goes in first and the credit one place further on, so amountColumn may be at most
        // the number of texts.
        QStringList texts = r.texts;
        texts.insert(amountColumn, moneyOrBlank(r.debit));
        texts.insert(amountColumn + 1, moneyOrBlank(r.credit));
        out.add(columns(widths, aligns, texts));
    }
    QString rule(qsizetype(widths.size()), QLatin1Char(' '));
    rule[amountColumn] = rule[amountColumn + 1] = QLatin1Char('=');
    out.add(rules(widths, rule));
    QStringList totals(qsizetype(widths.size()));
    totals[amountColumn] = money(debits);
    totals[amountColumn + 1] = money(credits);
    out.add(columns(widths, aligns, totals));
    if (sums.empty())
        return;
    const std::vector<int> summary{accountWidth, 30, 14, 14};
    out.add(QString());
    out.add(QStringLiteral("Summary of Accounts"));
    // The sum counts the widths alone and not the blank after each column, and stops at 255.
    out.add(QString(std::min(std::accumulate(widths.begin(), widths.end(), 0), 255), QLatin1Char('-')));
    out.add(QString());
    // Until here the accounts stand in the order they were first met. The comparison ignores case,
    // and a stable sort keeps that first order for accounts that differ only in case.
    std::stable_sort(sums.begin(), sums.end(), [](const Sum &a, const Sum &b) { return a.acct.toUpper() < b.acct.toUpper(); });
    const QStringList heads{columns(summary, "LLRR", {QStringLiteral("Account #"), QStringLiteral("Account Description"),
                                                      QStringLiteral("Debit"), QStringLiteral("Credit")}),
                            rules(summary, QStringLiteral("===="))};
    // Set for the pages that may follow, and then added as lines, because the summary starts in
    // the middle of a page.
    out.heads(heads);
    for (const QString &h : heads)
        out.add(h);
    for (const Sum &s : sums)
        out.add(columns(summary, "LLRR", {s.acct, s.desc, money(s.debit), money(s.credit)}));
    out.fillOut();
}

// Three kinds of receipt are listed one after the other, from miscellaneous cash, payments and
// cash sales, and added into one total. A fourth read only collects what was already paid towards
// invoices, and has to come before the cash sales that it is taken from.
size_t floorCashReceipts(bench::CFloor &cf)
{
    static const std::vector<int> widths{10, 6, 35, 9, 35, 12};
    FloorLines out(QStringLiteral("Cash Journal Report"));
    out.heads({columns(widths, "CRLRLR", {QStringLiteral("Date"), QStringLiteral("Cust#"), QStringLiteral("Customer Name"),
                                          QStringLiteral("Chk/Inv#"), QStringLiteral("Description"), QStringLiteral("Amount")}),
               rules(widths, QStringLiteral("======"))});
    long long total = 0;
    Rows rows;
    // COALESCE makes a null flag count as not set, so rows that never had it written are left out.
    cf.run("SELECT a.\"date\", a.debit, a.\"desc\" FROM batchdet a WHERE COALESCE(a.misccash, 0) = 1 AND a.debit > 0", {}, &rows);
    for (const QStringList &r : rows) {
        const long long amount = amountOf(r[1]);
        out.add(columns(widths, "CRLRLR", {shortDate(r[0]), QString(), QString(), QString(), r[2], money(amount)}));
        total += amount;
    }
    rows.clear();
    cf.run("SELECT a.id, a.\"check\", a.amount, a.\"date\", c.company FROM payments a LEFT JOIN cust c ON c.id = a.id", {}, &rows);
    for (const QStringList &r : rows) {
        const long long amount = amountOf(r[2]);
        out.add(columns(widths, "CRLRLR", {shortDate(r[3]), r[0], r[4], r[1], QStringLiteral("Payment on Account"), money(amount)}));
        total += amount;
    }
    rows.clear();
    // Keyed by the invoice number without its padding, since the numbers come from other tables
    // than the invoice itself; the lookup below trims its side as well. Several part payments of
    // one invoice add up under one key.
    QHash<QString, long long> deposits;
    cf.run("SELECT d.invno, d.pdtoday AS paid FROM paydet d INNER JOIN payments p ON p.reference = d.payref "
           "WHERE d.oedt = 'I' AND COALESCE(d.fromposted, 0) = 0 "
           "UNION ALL SELECT a.invno, a.amt AS paid FROM ar a WHERE a.type = 'UN' AND a.oedt = 'I'",
           {}, &rows);
    for (const QStringList &r : rows)
        deposits[r[0].trimmed()] += amountOf(r[1]);
    rows.clear();
    cf.run("SELECT o.id, o.number, o.\"date\", o.subtotal, o.salestax, o.fedtax, c.company FROM oe o "
           "LEFT JOIN cust c ON c.id = o.id WHERE o.type = 'I' AND (o.posted = 0 OR o.posted IS NULL) "
           "AND COALESCE(o.onaccount, 0) = 0 AND o.complete = 1",
           {}, &rows);
    for (const QStringList &r : rows) {
        const long long gross = amountOf(r[3]) + amountOf(r[4]) + amountOf(r[5]);
        // The total is rounded to whole cents first and the deposits taken off after. A gross of
        // 1234567 becomes 1234600, and with deposits of 200000 the line shows 103.46.
        const long long amount = std::llround(double(gross) / 100) * 100 - deposits.value(r[1].trimmed());
        // An invoice paid in full or overpaid by its deposits brought no cash of its own, so it
        // gets no line and does not lower the total.
        if (amount <= 0)
            continue;
        out.add(columns(widths, "CRLRLR", {shortDate(r[2]), r[0], r[6], r[1], QStringLiteral("Cash Sale"), money(amount)}));
        total += amount;
    }
    out.add(rules(widths, QStringLiteral("     =")));
    out.add(columns(widths, "CRLRLR", {QString(), QString(), QString(), QString(), QStringLiteral("Total Receipts"), money(total)}));
    out.fillOut();
    return out.count();
}

size_t floorPostedBatch(bench::CFloor &cf, const QString &batch, int accountWidth)
{
    Rows desc, period, date, rows;
    cf.run("SELECT \"desc\" FROM pstdglbatch WHERE batch = ?", {batch}, &desc);
    // MIN without a GROUP BY answers one row even when the batch has none, holding a null; the
    // lines below then show an empty period and date.
    cf.run("SELECT MIN(period) FROM gl WHERE batch = ?", {batch}, &period);
    cf.run("SELECT MIN(\"date\") FROM gl WHERE batch = ?", {batch}, &date);
    FloorLines out(QStringLiteral("General Ledger Posted Batch Report"));
    out.heads({});
    out.add(QStringLiteral("Batch Number : ") + batch.trimmed());
    if (!desc.empty())
        out.add(QStringLiteral("Batch Description : ") + desc.front().value(0));
    out.add(QStringLiteral("Batch Period : ") + (period.empty() ? QString() : period.front().value(0)));
    out.add(QStringLiteral("Batch Date : ") + (date.empty() ? QString() : shortDate(date.front().value(0))));
    // The left joins keep a ledger row whose account or user is not on file. User names are
    // matched without regard to case.
    cf.run("SELECT g.id, g.invc, g.acct, g.\"desc\", g.debit, g.credit, g.username, a.\"desc\" AS acctdesc, n.displaynm "
           "FROM gl g LEFT JOIN acct a ON a.acct = g.acct LEFT JOIN names n ON UPPER(n.username) = UPPER(g.username) "
           "WHERE g.batch = ?",
           {batch}, &rows);
    std::vector<JournalRow> lines;
    lines.reserve(rows.size());
    // The display name is used only when the row names a user, so a blank user name cannot pick up
    // a name from a blank entry in the names table. The six texts leave the amounts to be put in
    // at position 6, after the account description.
    for (const QStringList &r : rows)
        lines.push_back({{r[6].trimmed().isEmpty() ? QString() : r[8], r[3], r[0], r[1], r[2], r[7]}, r[2], r[7],
                         amountOf(r[4]), amountOf(r[5])});
    journalLines(out, lines, {30, 40, 15, 8, accountWidth, 25, 14, 14}, "LLRRLLRR", 6,
                 {QStringLiteral("User"), QStringLiteral("Transaction Description"), QStringLiteral("ID #"),
                  QStringLiteral("Inv. #"), QStringLiteral("Account #"), QStringLiteral("Account Description"),
                  QStringLiteral("Debit"), QStringLiteral("Credit")},
                 accountWidth);
    return out.count();
}

// The batch window opened on `batch` (its pages, periods, tax rates, counts
// and totals read, the batch row locked) and the journal printed, then
// the window let go.
size_t floorOpenBatch(bench::CFloor &cf, const QString &batch, int accountWidth)
{
    // Most reads below all go into page, and their rows are not looked at again; only header and
    // first supply values to later statements.
    Rows page, header, first;
    cf.run("SELECT zrecno, period, start, \"end\", closed, realperiod FROM periods ORDER BY period, zrecno LIMIT 64", {}, &page);
    cf.run("SELECT zrecno, batch, batchtype, period, \"date\", \"desc\", total, debits, credits, closing, prnjrnl, printed "
           "FROM batchttl ORDER BY batch, zrecno LIMIT 64",
           {}, &page);
    cf.run("SELECT zrecno, batch, batchtype, period, \"date\", \"desc\", total, debits, credits, closing, prnjrnl, printed "
           "FROM batchttl WHERE (batch = ?) ORDER BY batch, zrecno LIMIT 1",
           {batch}, &header);
    const QString recno = header.empty() ? QString() : header.front().value(0);
    const QString period = header.empty() ? QString() : header.front().value(3);
    // The lock's table, row and session, kept in one list because the DELETE at the end must name
    // exactly the row that the INSERT put in.
    const QStringList lock{QStringLiteral("BATCHTTL"), recno, QStringLiteral("990001")};
    // OR IGNORE turns a clash with a lock already there into an insert of nothing, without an
    // error, so the count of changes is the only sign of whether the lock was taken.
    cf.run("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (?, ?, ?)", lock);
    // Taken when the row went in, as ours tests it; the floor's lock is let
    // go at the end of each run, so nothing else holds it.
    if (cf.changes() != 1) {
        std::fprintf(stderr, "the floor's lock on batch %s was not taken\n", qPrintable(batch));
        std::exit(1);
    }
    cf.run("SELECT zrecno, batch, batchtype, period, \"date\", \"desc\", total, debits, credits, closing, prnjrnl, printed "
           "FROM batchttl WHERE (zrecno = ?) LIMIT 1",
           {recno}, &page);
    cf.run("SELECT zrecno, detailid, batch, period, acct, \"date\", debit, credit, \"desc\", taxcode, reversing, source, "
           "misccash, username, listorder, id, invc, intid1 FROM batchdet ORDER BY batch, listorder, zrecno LIMIT 64",
           {}, &page);
    // The range has the batch at both ends. It is run twice, and the first answer supplies the key
    // that the position counts below start from.
    const char *ranged = "SELECT zrecno, detailid, batch, period, acct, \"date\", debit, credit, \"desc\", taxcode, reversing, "
                         "source, misccash, username, listorder, id, invc, intid1 FROM batchdet "
                         "WHERE (batch >= ?) AND (batch <= ?) ORDER BY batch, listorder, zrecno LIMIT 64";
    cf.run(ranged, {batch, batch}, &first);
    cf.run("SELECT acct, header, \"desc\" FROM acct", {}, &page);
    cf.run("SELECT zrecno, id, taxdesc, rate, taxdefault, zerodefault FROM gstrates ORDER BY zrecno LIMIT 64", {}, &page);
    cf.run("SELECT SUM(debit) d FROM batchdet WHERE batch = ?", {batch}, &page);
    cf.run("SELECT SUM(credit) c FROM batchdet WHERE batch = ?", {batch}, &page);
    cf.run(ranged, {batch, batch}, &page);
    cf.run("SELECT COALESCE(MAX(listorder), 0) imax FROM batchdet WHERE batch = ?", {batch}, &page);
    // The key in the order the row comparison below takes it: batch, list order, record number,
    // which are columns 2, 14 and 0 of the ranged read. A batch without lines gets a key with only
    // the batch filled in.
    const QStringList key = first.empty() ? QStringList{batch, QString(), QString()}
                                          : QStringList{first.front().value(2), first.front().value(14), first.front().value(0)};
    // Two counts: all lines of the batch, and the lines that sort before the key. The second
    // compares the three columns as one row value, so the list order decides only within the same
    // batch and the record number only within the same list order.
    for (int i = 0; i < 2; ++i) {
        cf.run("SELECT COUNT(*) FROM batchdet WHERE (batch >= ?) AND (batch <= ?)", {batch, batch}, &page);
        cf.run("SELECT COUNT(*) FROM batchdet WHERE (batch >= ?) AND (batch <= ?) "
               "AND (((batch, listorder, zrecno) < (?, ?, ?) OR batch IS NULL))",
               {batch, batch, key[0], key[1], key[2]}, &page);
    }
    for (int i = 0; i < 2; ++i)
        cf.run("SELECT zrecno, period, start, \"end\", closed, realperiod FROM periods WHERE (period = ?) "
               "ORDER BY period, zrecno LIMIT 1",
               {period}, &page);

    Rows journalHeader, rows;
    cf.run("SELECT batch, batchtype, period, \"date\", total FROM batchttl WHERE batch = ?", {batch}, &journalHeader);
    FloorLines out(QStringLiteral("General Journal"));
    // A batch with no header row still has its lines read and laid out, just without these four
    // lines at the top.
    if (!journalHeader.empty()) {
        const QStringList &h = journalHeader.front();
        out.add(QStringLiteral("Batch # : ") + batch.trimmed());
        out.add(QStringLiteral("Period : ") + h[2]);
        out.add(QStringLiteral("Batch Total : ") + (h[4].isEmpty() ? QString() : money(amountOf(h[4]))));
        out.add(QStringLiteral("Batch Date : ")
                + QLocale().toString(QDate::fromString(h[3].left(10), Qt::ISODate), QLocale::LongFormat));
    }
    cf.run("SELECT d.acct, d.\"desc\", d.\"date\", d.debit, d.credit, d.taxcode, d.username, a.\"desc\" AS acctdesc, "
           "n.displaynm FROM batchdet d LEFT JOIN acct a ON a.acct = d.acct "
           "LEFT JOIN names n ON UPPER(n.username) = UPPER(d.username) WHERE d.batch = ? ORDER BY d.listorder, d.detailid",
           {batch}, &rows);
    std::vector<JournalRow> lines;
    lines.reserve(rows.size());
    // Texts in the order description, account, account description, date, tax code and user. The
    // amounts go in at position 4, between the date and the tax code, which puts the short column
    // T after the credit.
    for (const QStringList &r : rows)
        lines.push_back({{r[1], r[0], r[7], shortDate(r[2]), r[5], r[8]}, r[0], r[7], amountOf(r[3]), amountOf(r[4])});
    journalLines(out, lines, {30, accountWidth, 30, 10, 14, 14, 3, 25}, "LLLCRRCL", 4,
                 {QStringLiteral("Transaction Description"), QStringLiteral("Account #"), QStringLiteral("Account Description"),
                  QStringLiteral("Date"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("T"),
                  QStringLiteral("User")},
                 accountWidth);
    // Must run every time: with the row left behind, the next run's INSERT would change nothing
    // and the program would stop at the check above.
    cf.run("DELETE FROM zarn_locks WHERE tbl = ? AND recno = ? AND session = ?", lock);
    return out.count();
}

// The reconciliation totals: what the window shows under its lists.
void floorRecTotals(bench::CFloor &cf, const QStringList &accountAndDate)
{
    // Three reads, as ours makes them: the open rows not yet ticked, all rows up to the statement
    // date, and the account's opening balances. The list holds the account first and the date
    // second, and the last read needs only the account. The sums are fetched for their cost and
    // not used.
    Rows r;
    cf.run("SELECT SUM(CASE WHEN g.debit <> 0 THEN g.debit ELSE 0 END), SUM(CASE WHEN g.credit <> 0 THEN g.credit ELSE 0 END) "
           "FROM gl g WHERE g.rec IS NULL AND g.acct = ? AND g.\"date\" <= ? "
           "AND (g.currec IS NULL OR g.currec = '' OR g.currec = ' ')",
           accountAndDate, &r);
    cf.run("SELECT SUM(debit), SUM(credit) FROM gl WHERE acct = ? AND \"date\" <= ?", accountAndDate, &r);
    cf.run("SELECT begdr, begcr FROM acct WHERE acct = ?", {accountAndDate.front()}, &r);
}

// The reconciliation window's reads, each list's rows kept as read for
// the list to show.
size_t floorRecOpen(bench::CFloor &cf, const QString &cash, const QDate &statement)
{
    // The date is bound as ISO text, whose alphabetical order is date order, so the comparison
    // with the stored dates works as text.
    const QStringList p{cash, statement.toString(Qt::ISODate)};
    // Withdrawals and deposits are kept apart, as two lists would show them. They are read by
    // whether each side is not zero, so a row with both amounts would stand in both.
    Rows found, credits, debits;
    cf.run("SELECT COUNT(*) FROM acct WHERE acct = ?", {cash}, &found);
    cf.run("SELECT g.ref, g.\"date\", g.batch, g.\"desc\", g.debit, g.credit, g.currec, g.source FROM gl g "
           "WHERE g.rec IS NULL AND g.acct = ? AND g.\"date\" <= ? AND g.credit <> 0 ORDER BY g.\"date\", g.batch, g.ref",
           p, &credits);
    cf.run("SELECT g.ref, g.\"date\", g.batch, g.\"desc\", g.debit, g.credit, g.currec, g.source FROM gl g "
           "WHERE g.rec IS NULL AND g.acct = ? AND g.\"date\" <= ? AND g.debit <> 0 ORDER BY g.\"date\", g.batch, g.ref",
           p, &debits);
    floorRecTotals(cf, p);
    return credits.size() + debits.size();
}

// The reconciliation posted: the ticked rows cleared (as ours is run), the
// update in a unit of its own and the totals read again.
void floorRecPost(bench::CFloor &cf, const QString &cash, const QDate &statement)
{
    const QStringList p{cash, statement.toString(Qt::ISODate)};
    // Undoes the last posting, outside the unit. Without it the update below, which looks for rows
    // still open, would find nothing from the second run on and would measure an empty update.
    cf.run("UPDATE gl SET rec = NULL WHERE acct = ?", {cash});
    cf.begin();
    // Copies the tick into the posted mark, so the first of the total reads that follow no longer
    // counts these rows.
    cf.run("UPDATE gl SET rec = currec WHERE rec IS NULL AND acct = ? AND \"date\" <= ? AND currec = 'X'", p);
    cf.commit();
    floorRecTotals(cf, p);
}

// Text as the engine holds it, without its outer spaces.
std::string_view trimmed(std::string_view v)
{
    // Only moves the ends of the view and copies nothing, so the result is good only as long as
    // the bytes it was given. Text of blanks alone comes back empty.
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return v;
}

// The statement preparation for one period, as the procedure makes it: in
// one unit, every account's movements summed from the ledger read once in
// account order and written a statement per account, the period's
// snapshot, and the roll-ups to the top accounts and by natural account
// worked out in memory and written a row each.
void floorPrepare(bench::CFloor &cf, const QString &period)
{
    // The order is that of the ten amount columns in the two INSERT statements further down, and
    // write binds the sums by simply running through the array. Moving a name here without moving
    // its column would store amounts under the wrong heading.
    enum { BegDR, BegCR, OldDR, OldCR, CurDR, CurCR, OldDRYA, OldCRYA, CurDRYA, CurCRYA, SumCount };
    struct Account {
        QString acct, desc, type, cls, bdgtCat, parent;
        long long sums[SumCount] = {};
    };
    // Puts the century before a period code so that text order is time order: 2601 becomes 202601
    // and 9912 becomes 199912. Codes whose first two characters sort below 90 belong to the 2000s.
    const auto real = [](const QString &code) {
        return (code.left(2) < QLatin1String("90") ? QStringLiteral("20") : QStringLiteral("19")) + code;
    };
    // Everything up to the commit is one unit, so a reader on another connection sees either the
    // old statement tables or the new ones and never a chart whose sums have been set to zero.
    cf.begin();
    int entLen = 0, cstCtrLen = 0, acctLen = 0, acctPos = 0, cstCtrPos = 0, entPos = 0;
    QString maskChar, locs;
    cf.each("SELECT entlen, cstctrlen, acctlen, acctpos, cstctrpos, entpos, maskchar, locs FROM sys", {},
            [&](const bench::CFloor::Row &r) {
                entLen = int(r.number(0));
                cstCtrLen = int(r.number(1));
                acctLen = int(r.number(2));
                acctPos = int(r.number(3));
                cstCtrPos = int(r.number(4));
                entPos = int(r.number(5));
                maskChar = r.text(6).left(1);
                locs = r.text(7);
            });
    cf.run("UPDATE sys SET rptpdstart = ?, rptpdend = ?", {period, period});
    const QString realPeriod = real(period);

    std::vector<Account> accounts;
    QHash<QString, size_t> index;
    cf.each("SELECT acct, \"desc\", type, class, bdgtcat, parent, begdr, begcr FROM acct ORDER BY acct", {},
            [&](const bench::CFloor::Row &r) {
                Account a{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5).trimmed()};
                a.sums[BegDR] = std::llround(r.number(6) * 10000);
                a.sums[BegCR] = std::llround(r.number(7) * 10000);
                // The map is filled before the push: the size is then the place the account is
                // about to take, and a still holds its text, which the move on the next line gives
                // away.
                index.insert(a.acct, accounts.size());
                accounts.push_back(std::move(a));
            });
    // Answers a pointer into the vector, or null for an account that is not in the chart. The
    // pointers hold only because nothing is added to accounts after the chart has been read.
    const auto find = [&](const QString &acct) -> Account * {
        const auto it = index.constFind(acct);
        return it == index.constEnd() ? nullptr : &accounts[*it];
    };
    // Needed because only accounts with movements are written below; one without any would
    // otherwise keep the sums of the last preparation.
    cf.run("UPDATE acct SET oldcr = 0, olddr = 0, curcr = 0, curdr = 0, oldcrya = 0, olddrya = 0, curdrya = 0, curcrya = 0");

    // Read for its cost alone, as one of the statements that ours runs; the count is not used.
    cf.each("SELECT COUNT(*) FROM gl", {}, [](const bench::CFloor::Row &r) { (void)r.integer(0); });
    // One account's movements: debit and credit before the period, then debit and credit within
    // it. The key is kept as the engine's own bytes, so that no QString has to be made for each
    // ledger row.
    struct Gathered {
        QByteArray key;
        long long sums[4] = {};
    };
    std::vector<Gathered> gathered;
    // The view on the next line points into this array, which must therefore stay alive and
    // unchanged until the ledger has been read.
    const QByteArray realBytes = realPeriod.toLatin1();
    const std::string_view realRange(realBytes.constData(), size_t(realBytes.size()));
    // Read in the unit, which has not written the ledger, as ours reads it.
    cf.each("SELECT g.acct, g.credit, g.debit, p.period, p.realperiod FROM gl g "
            "LEFT OUTER JOIN periods p ON g.period = p.period ORDER BY g.acct",
            {}, [&](const bench::CFloor::Row &row) {
                // The rows come in account order, so equal accounts stand together and comparing
                // with the last key is enough. Without the ORDER BY an account could get several
                // entries, and the loop after this one, which assigns and does not add, would keep
                // only the last.
                const std::string_view acct = row.bytes(0);
                if (gathered.empty() || gathered.back().key != QByteArrayView(acct.data(), qsizetype(acct.size())))
                    gathered.push_back({QByteArray(acct.data(), qsizetype(acct.size()))});
                Gathered &g = gathered.back();
                std::string_view in = trimmed(row.bytes(4));
                // Declared outside the condition because the view may come to point into it and is
                // still read after the condition closes.
                std::string made;
                // A period on file without a real period has it made from its code, by the same
                // rule as real above. A ledger row whose period is not on file at all keeps the
                // empty text, which sorts before every code, and so counts as an earlier movement.
                if (in.empty() && !row.isNull(3)) {
                    const std::string_view code = row.bytes(3);
                    made = std::string(code.substr(0, 2) < "90" ? "20" : "19") + std::string(code);
                    in = made;
                }
                // Gives the place of the debit in sums, the credit being one further on. When
                // 202601 is prepared, 202512 gives 0, 202601 gives 2, and 202602 gives -1 and is
                // left out.
                const int at = in < realRange ? 0 : in <= realRange ? 2 : -1;
                if (at >= 0) {
                    // The query answers the credit before the debit, hence column 2 first and then
                    // column 1.
                    g.sums[at] += std::llround(row.number(2) * 10000);
                    g.sums[at + 1] += std::llround(row.number(1) * 10000);
                }
            });
    for (const Gathered &g : gathered) {
        const QString acct = QString::fromUtf8(g.key);
        // Ledger rows on an account that is not in the chart are read and summed but go no
        // further.
        Account *a = find(acct);
        if (!a)
            continue;
        a->sums[OldDR] = g.sums[0];
        a->sums[OldCR] = g.sums[1];
        a->sums[CurDR] = g.sums[2];
        a->sums[CurCR] = g.sums[3];
        cf.run("UPDATE acct SET olddr = ?, oldcr = ?, curdr = ?, curcr = ? WHERE acct = ?",
               {bound(g.sums[0]), bound(g.sums[1]), bound(g.sums[2]), bound(g.sums[3]), acct});
    }

    // A year earlier: the snapshots of the same period.
    const QString yearAgo = QString::number(realPeriod.toLongLong() - 100);
    // The real period less 100 is the same month a year before: 202601 gives 202501. The range
    // read below has that value at both ends.
    QString firstYearAgo;
    bool first = true;
    std::vector<Account *> touched;
    // A mark per account, by its place in the vector, so that an account met several times is put
    // on the touched list once and written once.
    std::vector<char> seen(accounts.size());
    cf.each("SELECT g.acct, g.curdr, g.curcr, g.olddr, g.oldcr, p.realperiod FROM periods p "
            "LEFT OUTER JOIN glhist g ON g.period = p.period WHERE p.realperiod BETWEEN ? AND ? ORDER BY p.realperiod",
            {yearAgo, yearAgo}, [&](const bench::CFloor::Row &r) {
                const QString snapshot = r.text(5);
                // Set before the account is looked at, so the first snapshot is fixed even when
                // its row, through the left join, has no account.
                if (first) {
                    firstYearAgo = snapshot;
                    first = false;
                }
                const QString acct = r.text(0);
                Account *a = acct.isEmpty() ? nullptr : find(acct);
                if (!a)
                    return;
                if (!seen[size_t(a - accounts.data())]) {
                    seen[size_t(a - accounts.data())] = 1;
                    touched.push_back(a);
                }
                a->sums[CurDRYA] += std::llround(r.number(1) * 10000);
                a->sums[CurCRYA] += std::llround(r.number(2) * 10000);
                // The amounts of the current period are added from every row, but the earlier ones
                // only from the first snapshot: they already hold all that came before it, and
                // adding those of a later one would count the same movements again.
                if (snapshot == firstYearAgo) {
                    a->sums[OldDRYA] += std::llround(r.number(3) * 10000);
                    a->sums[OldCRYA] += std::llround(r.number(4) * 10000);
                }
            });
    for (const Account *a : touched)
        cf.run("UPDATE acct SET olddrya = ?, oldcrya = ?, curdrya = ?, curcrya = ? WHERE acct = ?",
               {bound(a->sums[OldDRYA]), bound(a->sums[OldCRYA]), bound(a->sums[CurDRYA]), bound(a->sums[CurCRYA]), a->acct});

    // Takes out the period's snapshot first, so that preparing a period again replaces it and does
    // not add a second one. The copy reads the sums from acct and so has to follow the updates
    // above.
    cf.run("DELETE FROM glhist WHERE period = ?", {period});
    cf.run("INSERT INTO glhist (curcr, curdr, oldcr, olddr, acct, period) SELECT curcr, curdr, oldcr, olddr, acct, ? FROM acct",
           {period});

    const char *insertSum = "INSERT INTO acctsum (acct, \"desc\", type, class, bdgtcat, parent, begdr, begcr, olddr, oldcr, "
                            "curdr, curcr, olddrya, oldcrya, curdrya, curcrya) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const char *insertTotal = "INSERT INTO acctttl (acct, \"desc\", type, class, bdgtcat, parent, begdr, begcr, olddr, oldcr, "
                              "curdr, curcr, olddrya, oldcrya, curdrya, curcrya) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Binds six texts and then the ten sums, sixteen values for the sixteen marks of either
    // statement. The parent always goes in as an empty text, since a rolled-up row stands at the
    // top.
    const auto write = [&](const char *sql, const std::vector<Account> &list) {
        for (const Account &a : list) {
            QStringList v{a.acct, a.desc, a.type, a.cls, a.bdgtCat, QString()};
            for (long long sum : a.sums)
                v << bound(sum);
            cf.run(sql, v);
        }
    };
    // Each account's sums go to its top account: one with no parent, or a
    // parent that is not in the chart.
    const auto top = [&](const Account &a) { return a.parent.isEmpty() || !find(a.parent); };
    cf.run("DELETE FROM acctsum");
    std::vector<Account> sums;
    QHash<QString, size_t> sumOf;
    // All top accounts get their rows in a first pass, with their own amounts, because an account
    // can sort before the top account that it is to be added to.
    for (const Account &a : accounts)
        if (top(a)) {
            sumOf.insert(a.acct, sums.size());
            sums.push_back(a);
            sums.back().parent.clear();
        }
    for (const Account &a : accounts) {
        if (top(a))
            continue;
        const Account *walk = find(a.parent);
        // Climbs to the top account, whatever the depth of the chart. The count of steps ends the
        // climb when parents point at each other in a ring, which would otherwise go on for ever.
        for (size_t steps = 0; !top(*walk) && steps <= accounts.size(); ++steps)
            walk = find(walk->parent);
        Account &t = sums[sumOf.value(walk->acct)];
        for (int i = 0; i < SumCount; ++i)
            t.sums[i] += a.sums[i];
    }
    write(insertSum, sums);

    cf.run("DELETE FROM acctttl");
    // Stand for any entity and any cost centre in the key: with lengths of 2 they are EE and CC.
    const QString entity(entLen, QLatin1Char('E')), costCentre(cstCtrLen, QLatin1Char('C'));
    std::vector<Account> totals;
    QHash<QString, size_t> totalOf;
    for (const Account &a : sums) {
        // Positions in the system row count from 1, hence the 1 taken off. In 01-02-1000 with
        // position 7 and length 4 the natural account is 1000.
        const QString natural = a.acct.mid(acctPos - 1, acctLen);
        const int e = entPos, c = cstCtrPos, n = acctPos;
        QString key;
        // Joins the three parts in the order in which their positions place them in an account
        // number. With the entity at 1, the cost centre at 4, the account at 7 and a dash between,
        // 01-02-1000 and 02-01-1000 both become EE-CC-1000 and share a row. When no position is
        // smaller than both others, the layout text of the system row is the key.
        if (e < c && e < n)
            key = (n <= c ? QStringList{entity, natural, costCentre} : QStringList{entity, costCentre, natural}).join(maskChar);
        else if (c < e && c < n)
            key = (n <= e ? QStringList{costCentre, natural, entity} : QStringList{costCentre, entity, natural}).join(maskChar);
        else if (n < e && n < c)
            key = (e <= c ? QStringList{natural, entity, costCentre} : QStringList{natural, costCentre, entity}).join(maskChar);
        else
            key = locs;
        const auto it = totalOf.constFind(key);
        // The first account with a key lends the row its description, type and class; those after
        // it add only their amounts. As sums follows the chart's order, that is the lowest account
        // number.
        if (it == totalOf.constEnd()) {
            totalOf.insert(key, totals.size());
            totals.push_back(a);
            totals.back().acct = key;
        } else {
            for (int i = 0; i < SumCount; ++i)
                totals[*it].sums[i] += a.sums[i];
        }
    }
    write(insertTotal, totals);

    // The code split in two: 2601 gives year 26 and period 01.
    const QStringList yearAndPeriod{period.left(2), period.mid(2, 2)};
    // The old history of this period goes first, so that a second preparation does not double it.
    // The copies below read acctsum and acctttl and therefore come after both have been written.
    cf.run("DELETE FROM acctsumhist WHERE \"year\" = ? AND pd = ?", yearAndPeriod);
    cf.run("DELETE FROM acctttlhist WHERE \"year\" = ? AND pd = ?", yearAndPeriod);
    cf.run("INSERT INTO acctsumhist (\"year\", pd, \"desc\", begdr, begcr, olddr, oldcr, curdr, curcr, olddrya, oldcrya, curdrya, "
           "curcrya, type, class, bdgtcat, acct, parent) SELECT ?, ?, \"desc\", begdr, begcr, olddr, oldcr, curdr, curcr, "
           "olddrya, oldcrya, curdrya, curcrya, type, class, bdgtcat, acct, parent FROM acctsum",
           yearAndPeriod);
    cf.run("INSERT INTO acctttlhist (\"year\", pd, \"desc\", begdr, begcr, olddr, oldcr, curdr, curcr, olddrya, oldcrya, curdrya, "
           "curcrya, type, class, bdgtcat, acct, parent) SELECT ?, ?, \"desc\", begdr, begcr, olddr, oldcr, curdr, curcr, "
           "olddrya, oldcrya, curdrya, curcrya, type, class, bdgtcat, acct, parent FROM acctttl",
           yearAndPeriod);
    cf.commit();
}

// A trial balance's amounts: the period's and the year's, each pair netted.
struct Balance {
    // Four amounts, two pairs. Adding keeps the pairs as they are and does not net them again, so
    // a total shows the sum of the debit balances beside the sum of the credit balances.
    long long curDR = 0, curCR = 0, ytdDR = 0, ytdCR = 0;
    void add(const Balance &o)
    {
        curDR += o.curDR;
        curCR += o.curCR;
        ytdDR += o.ytdDR;
        ytdCR += o.ytdCR;
    }
    // In the order of the last four columns of both trial balances.
    QStringList texts() const { return {money(curDR), money(curCR), money(ytdDR), money(ytdCR)}; }
};

// Leaves the difference on the larger side and 0 on the other: 300 and 500 become 0 and 200, and
// equal amounts leave nothing on either side.
void net(long long &dr, long long &cr)
{
    const long long n = dr - cr;
    dr = n > 0 ? n : 0;
    cr = n < 0 ? -n : 0;
}

// Takes six amounts from position at on: opening, earlier and current, each debit before credit.
// An account with 10 and 0, 5 and 2, 3 and 1 has a current balance of 2 debit; its year is 18
// against 3, so 15 debit. The year is summed from the amounts as stored, before the current pair
// is netted.
Balance balanceOf(const QStringList &r, int at)
{
    const long long beg[2] = {amountOf(r[at]), amountOf(r[at + 1])}, old[2] = {amountOf(r[at + 2]), amountOf(r[at + 3])},
                    cur[2] = {amountOf(r[at + 4]), amountOf(r[at + 5])};
    Balance b{cur[0], cur[1], beg[0] + old[0] + cur[0], beg[1] + old[1] + cur[1]};
    net(b.curDR, b.curCR);
    net(b.ytdDR, b.ytdCR);
    return b;
}

// The row keeps the thirteen columns of the second read by position: 0 and 1 are the report's
// periods, 2 and 3 the multi-entity and suppress flags, 6 and 7 the place and length of the
// entity. Changing that SELECT means changing these numbers in the callers.
struct TrialSys {
    QStringList row;
    QStringList entities;
    int length = 0;
};

TrialSys floorTrialSys(bench::CFloor &cf)
{
    TrialSys s;
    Rows r;
    cf.run("SELECT length FROM sys", {}, &r);
    s.length = r.empty() ? 0 : wholeOf(r.front().value(0));
    r.clear();
    cf.run("SELECT rptpdstart, rptpdend, multiacct, glsuppress, maskchar, length, entpos, entlen, cstctrpos, cstctrlen, "
           "acctpos, acctlen, locs FROM sys",
           {}, &r);
    // With no system row, thirteen empty texts take its place, so the callers can still read by
    // position and get 0 or blank.
    s.row = r.empty() ? QStringList(13) : r.front();
    r.clear();
    cf.run("SELECT entity, \"desc\" FROM entity ORDER BY entity", {}, &r);
    for (const QStringList &e : r)
        s.entities << e[0];
    return s;
}

// The one date is printed as both start and end, in keeping with main, which gives our report the
// same date for the two.
void trialOptions(FloorLines &out, const TrialSys &s, const QDate &from)
{
    const QString date = QLocale(QLocale::English).toString(from, QStringLiteral("dd MMMM yyyy"));
    out.add(QStringLiteral("Starting Date : ") + date);
    out.add(QStringLiteral("Ending Date : ") + date);
    out.add(QStringLiteral("Starting Period : ") + s.row[0]);
    out.add(QStringLiteral("Ending Period : ") + s.row[1]);
    out.add(QString());
}

size_t floorTrialFlat(bench::CFloor &cf, const QDate &from)
{
    const TrialSys s = floorTrialSys(cf);
    // The account column is as wide as the system row says, but at least 1 and at most 40.
    const std::vector<int> widths{std::clamp(s.length, 1, 40), 70, 14, 14, 14, 14};
    FloorLines out(QStringLiteral("Trial Balance"));
    out.heads({columns(widths, "LLRRRR", {QStringLiteral("Account #"), QStringLiteral("Descripton"), QStringLiteral("Debits"),
                                          QStringLiteral("Credits"), QStringLiteral("YTD Debits"), QStringLiteral("YTD Credits")}),
               rules(widths, QStringLiteral("======"))});
    trialOptions(out, s, from);
    const bool suppress = wholeOf(s.row[3]) != 0;
    Rows rows;
    cf.run("SELECT a.acct, a.\"desc\", a.begdr, a.begcr, a.curdr, a.curcr, a.olddr, a.oldcr FROM acct a "
           "WHERE ((a.header = 0) OR (a.header IS NULL)) ORDER BY a.acct",
           {}, &rows);
    Balance grand;
    for (const QStringList &r : rows) {
        // The query answers current before old: put them in the order balanceOf takes.
        const QStringList ordered{r[2], r[3], r[6], r[7], r[4], r[5]};
        const Balance b = balanceOf(ordered, 0);
        // The year is tested after netting but the current period as stored. An account with 5
        // debit and 5 credit in the period thus stays on the report although its balances are all
        // zero, while one with no movement and no balance is dropped.
        if (suppress && b.ytdDR == 0 && b.ytdCR == 0 && amountOf(r[4]) == 0 && amountOf(r[5]) == 0)
            continue;
        out.add(columns(widths, "LLRRRR", QStringList{r[0], r[1]} + b.texts()));
        grand.add(b);
    }
    out.add(rules(widths, QStringLiteral("  ----")));
    out.add(columns(widths, "LLRRRR", QStringList{QString(), QStringLiteral("Grand Total")} + grand.texts()));
    out.fillOut();
    return out.count();
}

size_t floorTrialRolledUp(bench::CFloor &cf, const QDate &from)
{
    const TrialSys s = floorTrialSys(cf);
    static const std::vector<int> widths{70, 14, 14, 14, 14};
    FloorLines out(QStringLiteral("Trial Balance"));
    out.heads({columns(widths, "LRRRR", {QStringLiteral("Account"), QStringLiteral("Debits"), QStringLiteral("Credits"),
                                         QStringLiteral("YTD Debits"), QStringLiteral("YTD Credits")}),
               rules(widths, QStringLiteral("====="))});
    trialOptions(out, s, from);
    const bool multi = wholeOf(s.row[2]) != 0;
    const int entPos = wholeOf(s.row[6]), entLen = wholeOf(s.row[7]);
    Rows rows;
    cf.run("SELECT acct, \"desc\", parent, header, begdr, begcr, olddr, oldcr, curdr, curcr FROM acct ORDER BY acct", {}, &rows);
    struct Node {
        // Points into rows, which must not change once the trees are being built. Nodes refer to
        // each other by index and not by pointer, because the vector that holds them moves as it
        // grows.
        const QStringList *row = nullptr;
        long long parent = -1; // index of the parent node, -1 at the top
        std::vector<size_t> children;
        Balance amounts;
    };
    QHash<QString, size_t> chart;
    for (size_t i = 0; i < rows.size(); ++i)
        chart.insert(rows[i][0], i);
    // One tree per entity, each account placed under its parent chain, the
    // chain made first where it is missing.
    struct Tree {
        std::vector<Node> nodes;
        std::vector<size_t> tops;
        QHash<QString, size_t> byAcct;
        Balance amounts;
    };
    // One tree for each entity, at the same index as the entity in the list. The vector gets its
    // full size here, so the reference that each account takes to its tree holds.
    std::vector<Tree> trees(size_t(s.entities.size()));
    // Answers the account's place in the tree, making it if need be. Each tree makes its own node
    // for a parent, even a parent whose number belongs to another entity. The lambda is handed to
    // itself as an argument because it cannot name itself.
    const auto place = [&](Tree &t, size_t row, auto &&self, int depth) -> size_t {
        const QString &acct = rows[row][0];
        if (const auto it = t.byAcct.constFind(acct); it != t.byAcct.constEnd())
            return *it;
        const QString parent = rows[row][2].trimmed();
        long long up = -1;
        // An account naming itself, or a parent missing from the chart, goes to the top. The depth
        // limit of 64 ends the recursion when parents form a ring.
        if (!parent.isEmpty() && parent != acct && depth < 64)
            if (const auto p = chart.constFind(parent); p != chart.constEnd())
                up = (long long)self(t, *p, self, depth + 1);
        // Read only after the parent has been placed, as that may have added nodes and moved the
        // end of the vector.
        const size_t at = t.nodes.size();
        t.nodes.push_back({&rows[row], up, {}, {}});
        t.byAcct.insert(acct, at);
        if (up < 0)
            t.tops.push_back(at);
        else
            t.nodes[size_t(up)].children.push_back(at);
        return at;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // The entity is cut out of the account number by position, counted from 1. An account
        // whose entity is not on file is left out of the trees and so out of the grand total too.
        const qsizetype e = s.entities.indexOf(rows[i][0].mid(entPos - 1, entLen));
        if (e < 0)
            continue;
        Tree &t = trees[size_t(e)];
        const size_t at = place(t, i, place, 0);
        // A heading holds its place in the tree but brings no amounts of its own; what it shows
        // comes from the accounts below it.
        if (wholeOf(rows[i][3]) != 0)
            continue;
        const Balance b = balanceOf(rows[i], 4);
        // Adds the balance to the account itself and to every node above it, up to the parent of
        // -1. The tree's total takes it once, outside the loop, so the depth of the chart does not
        // change it.
        for (long long n = (long long)at; n >= 0; n = t.nodes[size_t(n)].parent)
            t.nodes[size_t(n)].amounts.add(b);
        t.amounts.add(b);
    }
    const auto line = [&](const QString &first, const Balance &b) { out.add(columns(widths, "LRRRR", QStringList{first} + b.texts())); };
    // Prints the nodes below one node, each followed by its own children with five more blanks
    // before them. The children stand in the order they were placed, which follows the account
    // order of the query.
    const auto print = [&](const Tree &t, size_t n, const QString &indent, auto &&self) -> void {
        for (size_t c : t.nodes[n].children) {
            line(indent + (*t.nodes[c].row)[0] + QLatin1Char(' ') + (*t.nodes[c].row)[1], t.nodes[c].amounts);
            self(t, c, indent + QStringLiteral("     "), self);
        }
    };
    Balance grand;
    for (size_t e = 0; e < trees.size(); ++e) {
        const Tree &t = trees[e];
        if (multi) {
            out.add(QStringLiteral("Entity : ") + s.entities[qsizetype(e)]);
            out.add(QString());
        }
        for (size_t i = 0; i < t.tops.size(); ++i) {
            const Node &n = t.nodes[t.tops[i]];
            line((*n.row)[0] + QLatin1Char(' ') + (*n.row)[1], n.amounts);
            print(t, t.tops[i], QStringLiteral("     "), print);
            // A blank line parts one top account from the next; only after the last do the rule
            // and the total follow. An entity without accounts therefore prints no total.
            if (i + 1 < t.tops.size()) {
                out.add(QString());
                continue;
            }
            out.add(rules(widths, multi ? QStringLiteral("-----") : QStringLiteral("=====")));
            line(multi ? QStringLiteral("Total") : QStringLiteral("Grand Total"), t.amounts);
        }
        grand.add(t.amounts);
        // Each entity but the last fills its page, so that the next one starts on a new page.
        if (e + 1 < trees.size())
            out.fillOut();
    }
    if (multi) {
        out.add(QString());
        out.add(rules(widths, QStringLiteral("=====")));
        line(QStringLiteral("Grand Total"), grand);
    }
    out.fillOut();
    return out.count();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    // Opened on the same dataset as ours, beside the data layer's own connection. Whatever ours
    // stores must be committed before the floor can read it.
    bench::CFloor cfloor(shop.path);
    // The account width the journals lay out, as ours holds it from the
    // system row it read at the start.
    const int accountWidth = std::clamp(con.scalar(QStringLiteral("SELECT LENGTH FROM Sys")).toInt(), 1, 40);

    int next = 0;
    // Stored once, ahead of the history, so that the same twenty rows are reported at both sizes
    // and only the ledger round them grows.
    storeReportedBatch(con);
    int stored = 0;
    for (const int size : {10000, 100000}) {
        // Adds only what is missing: 10,000 documents on the first turn and 90,000 on the second.
        storeHistory(con, size - stored, next);
        stored = size;
        const auto [cashOurs, cashFloor] = bench::bestOfTurns([] { gl::TCashJournalReport r; r.DoReport(60, 132); },
                                                              [&] { floorCashReceipts(cfloor); }, kRuns, kAtLeastSeconds);
        bench::printAgainst(size == 10000 ? "cash receipts 10000" : "cash receipts 100000", cashOurs, cashFloor);
        // The report is made inside the measured part, so its reads count each time and nothing is
        // carried over from one run to the next.
        const auto [postedOurs, postedFloor] = bench::bestOfTurns(
            [] { gl::TPostedBatchReport r(QStringLiteral("   55555")); r.DoReport(60, 200); },
            [&] { floorPostedBatch(cfloor, QStringLiteral("   55555"), accountWidth); }, kRuns, kAtLeastSeconds);
        bench::printAgainst(size == 10000 ? "posted batch 10000" : "posted batch 100000", postedOurs, postedFloor);
    }

    const QString batch = QStringLiteral("   77777");
    storeLines(con, batch, 10000);
    const auto [openOurs, openFloor] = bench::bestOfTurns(
        [&] {
            gl::TfrmGLBatch2 w(batch, QStringLiteral("ADMIN"));
            gl::TGenJournalReport r(batch);
            r.DoReport(60, 132);
            // The floor stops the program when the batch's lock is already held, and the two run
            // by turns, so ours must have let the batch go by the end of each run.
            w.tblBatchTTL.cancel();
        },
        [&] { floorOpenBatch(cfloor, batch, accountWidth); }, kRuns, kAtLeastSeconds);
    bench::printAgainst("batch 10000 lines opened and journalled", openOurs, openFloor);
    // 100,000 open rows of a cash account of its own, half deposits, half
    // withdrawals, every one ticked; not measured.
    const QString cash = QStringLiteral("BENCH-CASH");
    const QDate day(2026, 1, 15);
    {
        db::Transaction tx(con);
        con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", \"TYPE\", BEGDR, BEGCR) VALUES (:A, 'Bench bank', 'BA', 0, 0)"),
                    {{QStringLiteral("A"), cash}});
        // Fifty rows to a batch make 2,000 batches. Even rows are deposits of 10 to 16 and odd
        // rows withdrawals of 5 to 7, so each of the two lists gets 50,000. The X in CUREC's
        // column is the tick that the posting looks for.
        for (int i = 0; i < 100000; ++i)
            con.execute(QStringLiteral("INSERT INTO GL (ACCT, BATCH, \"DESC\", SOURCE, PERIOD, \"DATE\", DEBIT, CREDIT, REF, CURREC) "
                                       "VALUES (:A, :B, 'Bench row', 'GL', '2601', :D, :DR, :CR, :R, 'X')"),
                        {{QStringLiteral("A"), cash},
                         {QStringLiteral("B"), QString::number(80000000 + i / 50).rightJustified(8)},
                         {QStringLiteral("D"), day},
                         {QStringLiteral("DR"), i % 2 ? 0.0 : 10.0 + i % 7},
                         {QStringLiteral("CR"), i % 2 ? 5.0 + i % 3 : 0.0},
                         {QStringLiteral("R"), 900000000.0 + i}});
        tx.commit();
    }
    const auto [recOurs, recFloor] =
        bench::bestOfTurns([&] { gl::TfrmChkRec w(shop.con().shared_from_this(), cash); },
                           [&] { floorRecOpen(cfloor, cash, QDate::currentDate()); }, kRuns, kAtLeastSeconds);
    bench::printAgainst("reconciliation 100000 open rows opened", recOurs, recFloor);
    // Opens the posted rows again before each of our postings. It is timed along with the posting,
    // and the floor's own clearing is timed in the same way.
    const auto reset = [&] {
        con.execute(QStringLiteral("UPDATE GL SET REC = NULL WHERE ACCT = :A"), {{QStringLiteral("A"), cash}});
    };
    // Made once, outside the measured part, so the figure holds the clearing and the posting and
    // not the setting up of this object.
    gl::TChkRecData data(shop.con().shared_from_this(), cash, QDate::currentDate());
    const auto [postOurs, postFloor] = bench::bestOfTurns([&] { reset(); data.Post(); },
                                                          [&] { floorRecPost(cfloor, cash, QDate::currentDate()); }, kRuns,
                                                          kAtLeastSeconds);
    bench::printAgainst("reconciliation 100000 ticked rows posted", postOurs, postFloor);
    // A chart of 1,000 accounts under 10 headings and ledger rows spread
    // over them and the year's periods; not measured.
    const QString period = con.scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString();
    QStringList periods;
    {
        db::Query q(shop.con().shared_from_this(), QStringLiteral("SELECT PERIOD FROM PERIODS ORDER BY PERIOD"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            periods << q[QStringLiteral("PERIOD")].asString();
    }
    // Replaces the whole chart. Account i = 7234 becomes 02-03-1234: 7234 / 5000 + 1 is 2, 7 % 5 +
    // 1 is 3, and 1000 + 234 is 1234. Its parent is heading 01-99-9004, from the last digit. Up to
    // 10,000 accounts this gives each its own number.
    const auto chart = [&](int accounts) {
        db::Transaction tx(con);
        con.execute(QStringLiteral("DELETE FROM ACCT"));
        for (int h = 0; h < 10; ++h)
            con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", HEADER, PARENT) VALUES (:A, 'Bench heading', TRUE, '')"),
                        {{QStringLiteral("A"), QStringLiteral("01-99-%1").arg(9000 + h)}});
        for (int i = 0; i < accounts; ++i)
            con.execute(QStringLiteral("INSERT INTO ACCT (ACCT, \"DESC\", HEADER, PARENT, BEGDR, BEGCR, OLDDR, OLDCR, CURDR, CURCR) "
                                       "VALUES (:A, 'Bench account', FALSE, :P, 10, 0, 5, 2, :C, 1)"),
                        {{QStringLiteral("A"), QStringLiteral("%1-%2-%3").arg(i / 5000 + 1, 2, 10, QLatin1Char('0')).arg(i / 1000 % 5 + 1, 2, 10, QLatin1Char('0')).arg(1000 + i % 1000)},
                         {QStringLiteral("P"), QStringLiteral("01-99-%1").arg(9000 + i % 10)},
                         {QStringLiteral("C"), i % 7}});
        tx.commit();
    };
    chart(1000);
    // Clears the history, the reported batch and the reconciliation rows, whose figures have been
    // taken by now, so the row counts below are exact.
    con.execute(QStringLiteral("DELETE FROM GL"));
    // Kept outside the lambda, so the second call goes on from 100,000 and adds 900,000 rows to
    // the same ledger.
    int rows = 0;
    const auto ledger = [&](int upTo) {
        db::Transaction tx(con);
        for (; rows < upTo; ++rows)
            con.execute(QStringLiteral("INSERT INTO GL (ACCT, PERIOD, DEBIT, CREDIT, SOURCE, BATCH) VALUES (:A, :P, :D, 0, 'GL', '    1')"),
                        {{QStringLiteral("A"), QStringLiteral("01-%1-%2").arg(rows / 1000 % 5 + 1, 2, 10, QLatin1Char('0')).arg(1000 + rows % 1000)},
                         {QStringLiteral("P"), periods.isEmpty() ? period : periods[rows % periods.size()]},
                         {QStringLiteral("D"), 1.25}});
        tx.commit();
    };
    const auto prepare = [&] {
        con.execute(QStringLiteral("EXECUTE PROCEDURE GLFinPrep(:S, :E, 0)"), {{QStringLiteral("S"), period}, {QStringLiteral("E"), period}});
    };
    ledger(100000);
    const auto [prep100k, floor100k] = bench::bestOfTurns(prepare, [&] { floorPrepare(cfloor, period); }, kRuns, kAtLeastSeconds);
    bench::printAgainst("statements prepared, 100000 ledger rows", prep100k, floor100k);
    ledger(1000000);
    // Runs this long need no least time, so 0 is given and the count of turns alone decides.
    const auto [prep1m, floor1m] = bench::bestOfTurns(prepare, [&] { floorPrepare(cfloor, period); }, kRuns, 0);
    bench::printAgainst("statements prepared, 1000000 ledger rows", prep1m, floor1m);
    // Both figures are ours here, the larger ledger first, so the ratio printed is the growth; ten
    // times the rows at an even cost would give about 10. The next line does the same for the
    // floor.
    bench::printAgainst("statements prepared, growth 1000000 / 100000", prep1m, prep100k);
    bench::printAgainst("statements prepared floor, growth 1000000 / 100000", floor1m, floor100k);

    // Ten times the accounts of the chart before it, written anew with opening, earlier and
    // current amounts already in place, so the trial balances need no preparation first.
    chart(10000);
    // Both trial balances print these two periods from the system row, so they are set to the
    // period whose start date is passed to the reports.
    con.execute(QStringLiteral("UPDATE Sys SET RPTPDSTART = :P, RPTPDEND = :P"), {{QStringLiteral("P"), period}});
    const QDate from = con.scalar(QStringLiteral("SELECT START FROM PERIODS WHERE PERIOD = :P"), {{QStringLiteral("P"), period}}).toDate();
    const auto [flatOurs, flatFloor] = bench::bestOfTurns(
        [&] {
            gl::trialbal::TRpt r(shop.con().shared_from_this(), {}, from, from);
            r.DoReport(60, 200);
        },
        [&] { floorTrialFlat(cfloor, from); }, kRuns, kAtLeastSeconds);
    bench::printAgainst("trial balance 10000 accounts", flatOurs, flatFloor);
    const auto [treeOurs, treeFloor] = bench::bestOfTurns(
        [&] {
            gl::TTrialBalanceParams p;
            p.showHeaders = true;
            gl::trialbal::TRpt r(shop.con().shared_from_this(), p, from, from);
            r.DoReport(60, 200);
        },
        [&] { floorTrialRolledUp(cfloor, from); }, kRuns, kAtLeastSeconds);
    bench::printAgainst("trial balance 10000 accounts rolled up", treeOurs, treeFloor);
    return 0;
}
