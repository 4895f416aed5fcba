// Report library speed: each report unit made on shops of 10,000 and
// 100,000 order-entry documents (and as many stocked items at two
// locations), against a floor on SQLite's own C interface (CInterface.h)
// that runs the statements the unit runs (the dialog's settings and rights
// reads, the report's reads, for the debtors its procedure's reads and work
// table writes) and makes the report's text from them in plain C++: a line
// per row, headings and totals where the report groups. Fresh dataset made
// by the dataset command (SQLite). Prints "unit size: seconds" for the
// report and its floor (the two run by turns), then per unit "unit: ours
// floor ratio" at the larger size, "unit growth: ratio" (larger size over
// smaller) and "unit at 10000: ours floor ratio". Later report units add
// their lines to kUnits. "--only WORDS" measures just the units named.

#include "Args.h"
#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"
#include "zarn/reportcontrols/KvoRptChoice.h"
#include "zarn/reports/InventoryReports.h"
#include "zarn/reports/MarginReports.h"
#include "zarn/reports/OrderReports.h"
#include "zarn/reports/SalesReports.h"
#include "zarn/reports/SalesLineReports.h"
#include "zarn/reports/SalesSummaries.h"
#include "zarn/reports/VendorSales.h"
#include "zarn/reports/StockReports.h"

#include <QHash>
#include <QLocale>

#include <cstdio>
#include <functional>
#include <map>
#include <tuple>

using namespace zarn;
using namespace zarn::reports;

namespace {

// Both sides of a unit get at least this many turns through bestOfTurns, and the same number is
// handed to BenchDataset, so one constant has to serve both.
constexpr int kRuns = 3;
// Each unit's turns go on until both sides together took this long: a unit
// of a few milliseconds needs dozens of turns for its quickest to be true.
constexpr double kAtLeastSeconds = 0.5;
// The sizes must ascend: main only adds the rows between the last size and the next, so 10,000 is
// followed by rows 10,000 to 99,999. The result arrays, the loop over sizes and the growth line
// are written for exactly two sizes, so a third entry needs changes there too.
constexpr int kSizes[] = {10000, 100000};
// Document i goes to customer 1 + i % 200. Each customer therefore has 50 documents at the smaller
// size and 500 at the larger, so work done per customer grows through its documents while the
// number of customers stays the same.
constexpr int kCustomers = 200;

// Amounts are bound as db::Money rather than as doubles, since a figure such as 100.05 has no
// exact binary form.
QVariant money(double v)
{
    return QVariant::fromValue(db::Money::fromDouble(v));
}

// Keys are padded with leading spaces so that ordering them as text also orders them as numbers:
// at width 6, "     9" sorts before "    10". A number longer than the width comes back whole,
// which would break that order. Every writer of a key must use the same width as the rows it has
// to match, 6 for customers and 8 for document numbers.
QString pad(int n, int width)
{
    return QString::number(n).rightJustified(width);
}

// Documents numbered from `from` to `to` - 1: invoices (every eighth
// posted, with its receivable), quotes (every fifth waiting to be
// measured), orders and credit notes, two lines each, every fiftieth 0.05
// out of balance, every tenth with a note; a purchase order for every tenth.
void addDocuments(db::Connection &con, int from, int to)
{
    // The whole range goes in as one transaction. SQLite would otherwise commit every insert
    // separately, and filling the larger shop would take far longer.
    db::Transaction tx(con);
    const QDate today = QDate::currentDate();
    static const char *const types[] = {"I", "Q", "O", "C"};
    // Every pattern below is taken from the absolute i, not from the position within the range, so
    // adding 0 to 9,999 and later 10,000 to 99,999 gives the same mix as one pass over them all.
    // Changing a divisor changes how many rows the reports find.
    for (int i = from; i < to; ++i) {
        const QString type = QLatin1String(types[i % 4]);
        const QString number = pad(i + 1, 8);
        // The ids run from "     1" to "   200" and must match those main inserts into CUST. As
        // 200 divides by 4 and by 8, a customer's documents are all of one type and, for invoices,
        // all posted or all unposted: customer 1 gets i = 0, 200, 400, all posted invoices, and
        // customer 5 gets i = 4, 204, 404, all unposted ones.
        const QString customer = pad(1 + i % kCustomers, 6);
        const QString job = pad(i + 1, 6);
        const bool posted = type == QLatin1String("I") && i % 8 == 0;
        // Quotes have i % 4 == 1, so adding i % 5 == 1 leaves i % 20 == 1: documents 1, 21, 41 and
        // so on, 500 of them among 10,000. The measurers unit needs both the status W set here and
        // the JOBQSTATUS row written further down.
        const bool waiting = type == QLatin1String("Q") && i % 5 == 1;
        // The two lines below come to 100, so a header of 100.05 is five cents out. That is more
        // than the two cents floorIntegrity lets pass, so it prints 200 of 10,000 documents.
        const double subTotal = i % 50 == 0 ? 100.05 : 100;
        con.execute(QStringLiteral("INSERT INTO OE (TYPE, NUMBER, ID, [DATE], REQDDATE, SALESMAN, STATUS, JOBNO, POSTED, "
                                   "COMPLETE, SUBTOTAL, FEDTAX, SHIPTO2, SHIPTO4) VALUES (:T, :N, :C, :D, :D, :S, :W, :J, "
                                   ":P, FALSE, :ST, :TX, '1 Bench Road', 'Christchurch')"),
                    {{QStringLiteral("T"), type},
                     {QStringLiteral("N"), number},
                     {QStringLiteral("C"), customer},
                     {QStringLiteral("D"), today.addDays(-(i % 400))},
                     {QStringLiteral("S"), i % 2 ? QStringLiteral("Hemi Walker") : QStringLiteral("Ana Reid")},
                     {QStringLiteral("W"), waiting ? QStringLiteral("W") : QStringLiteral("H")},
                     {QStringLiteral("J"), job},
                     {QStringLiteral("P"), posted},
                     {QStringLiteral("ST"), money(subTotal)},
                     {QStringLiteral("TX"), money(15)}});
        for (int l = 0; l < 2; ++l)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, Item, Extend, POStatus) "
                                       "VALUES (:T, :N, :R, :I, :E, NULL)"),
                        {{QStringLiteral("T"), type},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("R"), l + 1},
                         {QStringLiteral("I"), l ? QStringLiteral("B-ROLL") : QStringLiteral("B-LABOUR")},
                         {QStringLiteral("E"), money(50)}});
        // With i % 20 == 1, the offset i % 30 takes just the values 1, 21 and 11, so the measurers
        // listing, which groups on this date, has three headings however many quotes are waiting.
        if (waiting)
            con.execute(QStringLiteral("INSERT INTO JOBQSTATUS (JOBNO, WSTATUS) VALUES (:J, :D)"),
                        {{QStringLiteral("J"), job}, {QStringLiteral("D"), today.addDays(-(i % 30))}});
        // A multiple of ten is even, so notes go to invoices (i = 0, 20, 40) and orders (i = 10,
        // 30, 50) and not to the waiting quotes. The debtors report joins these notes by number
        // and type.
        if (i % 10 == 0)
            con.execute(QStringLiteral("INSERT INTO OENOTE (TYPE, NUMBER, COMMENTS, MEASRDESC) VALUES (:T, :N, :M, :M)"),
                        {{QStringLiteral("T"), type},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("M"), QStringLiteral("Measure the lounge and the hall, uplift the old carpet "
                                                              "and take the stairs back to the boards.")}});
        // Only posted invoices get a receivable, of 115 for the usual subtotal of 100 plus tax of
        // 15. Reference and InvNo hold the same number, and OEDT 'I' leads the debtors procedure
        // back to the document. Unposted documents reach that procedure from OE instead.
        if (posted)
            con.execute(QStringLiteral("INSERT INTO AR (ID, Reference, InvNo, [Date], [Desc], Amt, Bal, Type, OEDT) "
                                       "VALUES (:C, :N, :N, :D, 'Invoice', :A, :A, 'IN', 'I')"),
                        {{QStringLiteral("C"), customer},
                         {QStringLiteral("N"), number},
                         {QStringLiteral("D"), today.addDays(-(i % 400))},
                         {QStringLiteral("A"), money(115)}});
        // Among these rows every third has CLOSED true (i = 0, 30, 60), and those are the ones the
        // purchase order unit's statement selects. The vendor id is written with its leading
        // spaces and must match the VEND row main inserts.
        if (i % 10 == 0)
            con.execute(QStringLiteral("INSERT INTO IP (NUMBER, ID, [DATE], COST, CLOSED, APDOCKET, CANCELED) "
                                       "VALUES (:N, '  V001', :D, :C, :CL, FALSE, FALSE)"),
                        {{QStringLiteral("N"), pad(i + 1, 10)},
                         {QStringLiteral("D"), today.addDays(-(i % 400))},
                         {QStringLiteral("C"), money(250)},
                         {QStringLiteral("CL"), i % 30 == 0}});
    }
    tx.commit();
}

// The two stock locations the items are held at.
QList<int> benchLocations;

// Stocked items numbered from `from` to `to` - 1 in twenty classes, each
// held at the two bench locations with figures of its own.
void addItems(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    for (int i = from; i < to; ++i) {
        // The digits are zero-filled to seven, so item 1 is BI0000001 and text order is number
        // order. The letters keep these items apart from the S items of addStockItems and from
        // B-ROLL and B-LABOUR.
        const QString item = QStringLiteral("BI%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], CLASS, TYPE, UOFMSALES, COST, MTD_RCPTS, YTD_RCPTS, "
                                   "MTD_ISSUE, YTD_ISSUE, ONHAND, INDATE) VALUES (:I, :D, :C, 1, 'M2', 12.5, 30, 90, 10, 40, "
                                   "50, :T)"),
                    {{QStringLiteral("I"), item},
                     {QStringLiteral("D"), QStringLiteral("Bench carpet %1").arg(i + 1)},
                     {QStringLiteral("C"), QStringLiteral("B%1").arg(i % 20)},
                     {QStringLiteral("T"), QDate::currentDate().addDays(-(i % 300))}});
        // main must have filled benchLocations before this runs: QList::value gives 0 for a
        // missing entry, and the row would then be stored under location 0 without any error.
        // Receipts and stock are multiplied by loc, so the two locations show different figures,
        // 25 and 50 on hand.
        for (int loc = 1; loc <= 2; ++loc)
            con.execute(QStringLiteral("INSERT INTO ITEMDET (ITEM, ItemLoc, MTD_RCPTS, YTD_RCPTS, MTD_ISSUE, YTD_ISSUE, "
                                       "ONHAND, INDATE) VALUES (:I, :L, :R, :R, 5, 20, :O, :T)"),
                        {{QStringLiteral("I"), item},
                         {QStringLiteral("L"), benchLocations.value(loc - 1)},
                         {QStringLiteral("R"), 15.0 * loc},
                         {QStringLiteral("O"), 25.0 * loc},
                         {QStringLiteral("T"), QDate::currentDate().addDays(-(i % 300))}});
    }
    tx.commit();
}

// Items numbered from `from` to `to` - 1 for the stock reports: stock items
// kept between 10 and 20 (every third below), rolls and short ends in fifty
// families, every seventh stock item with a cost layer.
void addStockItems(db::Connection &con, int from, int to)
{
    db::Transaction tx(con);
    // Taken by i % 3, so a third of the rows is of type 5, a third of type 1 and a third of type
    // 8. The requirements unit finds its rows among type 5, the stocktake lists type 8 straight
    // from ITEM and the other two through ITEMDET.
    static const int types[] = {5, 1, 8};
    for (int i = from; i < to; ++i) {
        // pad fills with spaces, which are then turned into zeros, giving S and fourteen digits: i
        // = 0 becomes S00000000000001.
        const QString item = QStringLiteral("S") + pad(i + 1, 14).replace(QLatin1Char(' '), QLatin1Char('0'));
        const int type = types[i % 3];
        // For type 5, i is a multiple of 3, so 5 + i % 9 runs through 5, 8 and 11 against a
        // minimum of 10: the first two are short and the third is not. The other types have a
        // minimum of 0, which the requirements statement excludes with its test for a minimum
        // above 0.
        con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE, [DESC], CLASS, SORTKEY, UOFMSALES, ONHAND, ONORDER, COST, "
                                   "BUFFCOST, [MIN], [MAX], FACTOR, VENDOR) VALUES (:I, :T, :D, 'BC', :F, 'M2', :O, 0, :C, "
                                   ":C, :MI, 20, 4, '  V001')"),
                    {{QStringLiteral("I"), item},
                     {QStringLiteral("T"), type},
                     {QStringLiteral("D"), QStringLiteral("Bench stock %1").arg(i)},
                     {QStringLiteral("F"), QStringLiteral("FAMILY %1").arg(i % 50)},
                     {QStringLiteral("O"), double(i % 3 == 0 ? 5 + i % 9 : i % 7)},
                     {QStringLiteral("C"), money(2.5)},
                     {QStringLiteral("MI"), type == 5 ? 10 : 0}});
        // Type 5 means i % 3 == 0, so with i % 7 == 0 this picks i = 0, 21, 42 and so on. The unit
        // cost of 2.25 differs from the item's own 2.50, so layer lines can be told from item
        // lines in the stocktake.
        if (type == 5 && i % 7 == 0)
            con.execute(QStringLiteral("INSERT INTO ItemCost (Item, Qty, UnitCost, UnitBuff) VALUES (:I, 3, :C, :C)"),
                        {{QStringLiteral("I"), item}, {QStringLiteral("C"), money(2.25)}});
    }
    tx.commit();
}

// ---- floors: the same statements as each unit on the C interface ----------

// The report's default dates: from the first of the month to today.
QString floorFrom()
{
    // The units with a date range depend on the day the bench runs. Documents are dated today less
    // i % 400 days, so on the 10th the range takes offsets 0 to 9, which is 250 of 10,000
    // documents, while on the 1st it takes 25. Compare their times only between runs on the same
    // day of the month.
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
}

QString floorTo()
{
    // ISO text sorts in date order, so BETWEEN gives the right rows when dates are compared as
    // text. The range includes today, the date of every document with i % 400 == 0.
    return QDate::currentDate().toString(Qt::ISODate);
}

db::Money floorMoney(const QString &text)
{
    return db::Money::fromDouble(text.toDouble());
}

QString floorMoneyText(db::Money m)
{
    // The C locale keeps the decimal point the same whatever the machine's settings: 115 prints as
    // 115.00.
    return QLocale::c().toString(m.toDouble(), 'f', 2);
}

// The report's text: a line per row of texts, each in a column of its own.
class FloorText {
public:
    // Each text is trimmed, then padded or cut to twelve characters and followed by a space, which
    // is where the 13 in the reserve comes from. A longer text loses its end: "Bench carpet 10001"
    // prints as "Bench carpet". Texts that must stay whole go through line instead.
    void row(const QStringList &texts)
    {
        QString line;
        line.reserve(int(texts.size()) * 13);
        for (const QString &t : texts)
            line += t.trimmed().leftJustified(12, QLatin1Char(' '), true) + QLatin1Char(' ');
        lines_ << line;
    }
    void line(const QString &text) { lines_ << text; }
    qsizetype size() const { return lines_.size(); }

private:
    QStringList lines_;
};

// What each unit's dialog reads before its report: the shop's settings and,
// as often as the dialog asks, the user's rights. The date range the dialog
// keeps in a work table of its own is not kept here: the floor has its
// dates in hand.
void floorDialog(bench::CFloor &c, int rights)
{
    c.run("SELECT multiloc, multiacct, locs, cstctrmask, entpos, entlen, entity1st, cstctrpos, cstctrlen, maskchar, acctpos, "
          "acctlen, entmask, length, editmask, commmode, apperiod, apholdacct, fedtxaccti, wholdtaxgl, arperiod, glperiod, "
          "rptpdstart, rptpdend, acctpds, glsuppress, rollupchks, fedtxacct, prcdec, qtydec, company, pdfpath, sprdsheet, "
          "mailtemp FROM sys");
    // The menu number alternates between 3 and 4, so three reads ask for 3, 4 and 3. ADMIN is also
    // the user the unit factories further down create their dialogs with.
    for (int i = 0; i < rights; ++i)
        c.run("SELECT DISTINCT l.menu FROM levels v INNER JOIN lists l ON v.\"group\" = l.\"group\" WHERE upper(l.module) = ? "
              "AND upper(v.username) = upper(?) AND l.menu IN (?)",
              {QStringLiteral("QX"), QStringLiteral("ADMIN"), QString::number(3 + i % 2)});
}

// A listing: each row a line, a heading where `group` changes and a total of
// the `sums` columns under each group (or once at the end).
void floorListing(const std::vector<QStringList> &rows, int group, const std::vector<int> &sums, FloorText &out)
{
    // The rows must come sorted on the group column, because a heading is printed at each change
    // of value and a value that returns later would get a second heading and total. A group of -1
    // means no groups. Each index in sums must be a real column of the row, since the texts are
    // replaced by index without a check.
    std::vector<db::Money> total(sums.size()), grand(sums.size());
    QString current;
    bool started = false;
    // Prints the totals and sets them back to zero through the reference, so the next group starts
    // empty. Without the reset each group's total would include the groups before it.
    const auto close = [&](const QString &label, std::vector<db::Money> &t) {
        QStringList texts{label};
        for (db::Money &m : t) {
            texts << floorMoneyText(m);
            m = {};
        }
        out.row(texts);
    };
    for (const QStringList &r : rows) {
        // The started flag is needed because current begins empty: a first group whose own value
        // is empty would compare equal and get no heading.
        if (group >= 0 && (!started || r.value(group) != current)) {
            if (started)
                close(QStringLiteral("Total for ") + current.trimmed(), total);
            current = r.value(group);
            out.line(current.trimmed());
        }
        started = true;
        QStringList texts;
        for (int col = 0; col < r.size(); ++col)
            texts << r[col];
        // The amount's own text is replaced by its two-decimal form in the same column, and the
        // amount goes into the group and the grand total together, so the grand total does not
        // depend on how the rows are grouped.
        for (size_t i = 0; i < sums.size(); ++i) {
            const db::Money m = floorMoney(r.value(sums[i]));
            texts[sums[i]] = floorMoneyText(m);
            total[i] += m;
            grand[i] += m;
        }
        out.row(texts);
    }
    // No change of value follows the last row, so its group has to be closed here. With no rows at
    // all, started stays false and the listing is just a Grand Total line of zeros.
    if (group >= 0 && started)
        close(QStringLiteral("Total for ") + current.trimmed(), total);
    close(QStringLiteral("Grand Total"), grand);
}

// A unit of one statement printed as a listing.
std::function<void(bench::CFloor &)> floorListed(int rights, const char *sql, std::vector<QString> values, int group,
                                                 std::vector<int> sums)
{
    // Everything is captured by value because the function is kept in kUnits and called long after
    // floorListed has returned. Only the sql pointer is shared, so it must point at text that
    // lives as long as the program, as a string literal does.
    return [=](bench::CFloor &c) {
        floorDialog(c, rights);
        QStringList bound;
        // :FROM and :TO are markers in the list of values, not SQL parameters. They are replaced
        // by dates at each call, as the table of units is built before main starts. The statement
        // itself has plain question marks, filled in the order of this list.
        for (const QString &v : values)
            bound << (v == QLatin1String(":FROM") ? floorFrom() : v == QLatin1String(":TO") ? floorTo() : v);
        std::vector<QStringList> rows;
        c.run(sql, bound, &rows);
        FloorText out;
        floorListing(rows, group, sums, out);
    };
}

void floorIntegrity(bench::CFloor &c)
{
    floorDialog(c, 0);
    FloorText out;
    // The sums read as numbers; the texts only of the documents printed.
    c.each("SELECT o.number, o.\"date\", o.type, o.subtotal, sum(d.extend) sumex FROM oe o INNER JOIN oedet d ON (o.number = "
           "d.number AND o.type = d.type) GROUP BY o.\"date\", o.type, o.number, o.subtotal ORDER BY o.\"date\", o.type, o.number",
           {}, [&](const bench::CFloor::Row &r) {
               // The difference is taken in Money's whole units and divided down to cents, cutting
               // towards zero. 100.05 against 100 gives 5 and is printed; a difference of 2.9
               // cents gives 2 and is not. The test runs both ways, so lines above the header are
               // caught as well.
               const db::Money header = db::Money::fromDouble(r.number(3)), lines = db::Money::fromDouble(r.number(4));
               const qint64 cents = (header - lines).raw() / (db::Money::Scale / 100);
               if (cents > 2 || cents < -2)
                   out.row({r.text(0), r.text(1), r.text(2), floorMoneyText(header), floorMoneyText(lines)});
           });
}

// The debtors procedure as its own statements run it: per customer its
// ledger items, the rows sharing their references and its unposted
// documents read, each document looked up by number, the sums kept in
// memory and written to the connection's own work tables in one unit; then
// the report read from them. The work tables are temporary tables of the
// floor's connection, so nothing of ours is touched.
void floorDebtors(bench::CFloor &c)
{
    // The order matters: the first five values index Sums::v, and sumTexts writes them in this
    // order into the columns in, pa, cr, dr and un of both inserts. None is one past the end of v,
    // so it has to be tested before it is used as an index.
    enum { IN, PA, CR, DR, UN, None };
    // Two pairs of ledger types share a column: PP counts as PA, and LC counts as DR. A type that
    // is not listed gives None, and its amount is left out of the sums.
    const auto columnOf = [](const QString &t) {
        if (t == QLatin1String("IN"))
            return int(IN);
        if (t == QLatin1String("PA") || t == QLatin1String("PP"))
            return int(PA);
        if (t == QLatin1String("CR"))
            return int(CR);
        if (t == QLatin1String("DR") || t == QLatin1String("LC"))
            return int(DR);
        if (t == QLatin1String("UN"))
            return int(UN);
        return int(None);
    };
    struct Sums {
        db::Money v[5];
        // Charges (IN and DR) count up and UN, PA and CR count down. An invoice of 115 with a
        // payment of 100 leaves 15; a result of zero is what drops a row from the work tables
        // later.
        db::Money balance() const { return v[IN] + v[DR] - (v[UN] + v[PA] + v[CR]); }
    };
    struct Assigned {
        QString date;
        bool posted = false;
        QString salesman, terms;
        Sums sums;
    };
    floorDialog(c, 0);
    // The report reads this table with a.* and picks columns by position, so their order here is
    // part of the contract: moving one means changing the indexes used where the rows are printed.
    // The create would fail on a second turn over the same connection if the tables were not
    // dropped at the end.
    c.run("CREATE TEMPORARY TABLE floor_assigned (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT, \"date\" TEXT, oedt TEXT, "
          "invno TEXT, \"in\" NUMERIC(19,4), pa NUMERIC(19,4), cr NUMERIC(19,4), dr NUMERIC(19,4), posted INTEGER, terms TEXT, "
          "salesman TEXT, un NUMERIC(19,4))");
    c.run("CREATE TEMPORARY TABLE floor_unassigned (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT, un NUMERIC(19,4), "
          "dr NUMERIC(19,4), \"in\" NUMERIC(19,4), invno TEXT, pa NUMERIC(19,4), cr NUMERIC(19,4))");
    c.run("CREATE TEMPORARY TABLE floor_sales (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, salesperson TEXT)");
    c.run("CREATE TEMPORARY TABLE floor_terms (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, terms TEXT)");
    for (const char *table : {"floor_assigned", "floor_unassigned", "floor_sales", "floor_terms"})
        c.run("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {QLatin1String(table)});
    // The tables have just been made, so these two reads find nothing. They are run for their
    // cost, as part of the unit's list of statements.
    c.run("SELECT id, invno, oedt, \"date\", posted, salesman, terms, \"in\", pa, cr, dr, un FROM floor_assigned");
    c.run("SELECT id, invno, \"in\", pa, cr, dr, un FROM floor_unassigned");

    // Sums are gathered per customer, invoice number and document type, so all ledger rows for one
    // document meet in one entry. The unassigned map has no document type in its key, only
    // customer and invoice number.
    std::map<std::tuple<QString, QString, QString>, Assigned> assigned;
    std::map<std::pair<QString, QString>, Sums> unassigned;
    std::vector<QStringList> found;
    // The row found is left in the shared vector, which the next call empties. A caller that wants
    // its columns must take them before looking up anything else, as addAssigned does.
    const auto findDocument = [&](const QString &number, const QString &type) {
        found.clear();
        c.run("SELECT posted, salesman, terms, reqddate FROM oe WHERE number = ? AND type = ?", {number, type}, &found);
        return !found.empty();
    };
    const auto addAssigned = [&](const QString &id, const QString &type, const QString &invNo, const QString &oedt,
                                 db::Money amount) {
        // The entry is created at first touch. Its header fields are filled only by an IN amount
        // and only while the salesperson is still blank, so a document with a salesperson is not
        // read here again for later amounts. The lookup stands last in the condition so that the
        // statement runs only when the cheaper tests pass.
        Assigned &row = assigned[{id, invNo, oedt}];
        if (type == QLatin1String("IN") && row.salesman.trimmed().isEmpty() && findDocument(invNo, oedt)) {
            const QStringList &d = found.front();
            // The date is taken, from REQDDATE, only for a posted document. An unposted one keeps
            // an empty date and therefore shows no age in the report.
            row.posted = d.value(0) == QLatin1String("1");
            if (row.posted)
                row.date = d.value(3);
            row.salesman = d.value(1);
            row.terms = d.value(2);
        }
        if (const int col = columnOf(type); col != None)
            row.sums.v[col] += amount;
    };
    // A type without a column still creates the entry, with zero sums. Such an entry is dropped
    // when the table is written if nothing else is added to it.
    const auto addUnassigned = [&](const QString &id, const QString &type, const QString &invNo, db::Money amount) {
        if (const int col = columnOf(type); col != None)
            unassigned[{id, invNo}].v[col] += amount;
        else
            (void)unassigned[{id, invNo}];
    };
    std::vector<QStringList> customers;
    c.run("SELECT id FROM cust ORDER BY id", {}, &customers);
    for (const QStringList &customer : customers) {
        const QString &id = customer.value(0);
        std::vector<QStringList> items, shared;
        c.run("SELECT reference, type, oedt, invno, amt, bal, zrecno FROM ar WHERE id = ? ORDER BY reference, zrecno", {id},
              &items);
        // This reads the rows of every customer that share a reference with this one, so a payment
        // booked under another id is counted too. The row's number comes along so that an item can
        // be told from the others under its reference.
        c.run("SELECT l.reference, l.type, l.amt, l.zrecno FROM ar l WHERE l.reference IN (SELECT a.reference FROM ar a WHERE "
              "a.id = ?) ORDER BY l.reference, l.zrecno",
              {id}, &shared);
        // The hash holds pointers into shared, which must not grow or be refilled while they are
        // in use. Both are made anew for each customer, so no pointer outlives its rows.
        QHash<QString, std::vector<const QStringList *>> byReference;
        for (const QStringList &r : shared)
            byReference[r.value(0)].push_back(&r);
        for (const QStringList &item : items) {
            const QString type = item.value(1).trimmed(), oedt = item.value(2), invNo = item.value(3);
            const db::Money amount = floorMoney(item.value(4)), balance = floorMoney(item.value(5));
            // True when the item names a document type other than P. The receivables from
            // addDocuments carry I, so they go on to a lookup in OE; a blank or P is treated as
            // having no document to look up.
            const bool letter = !oedt.trimmed().isEmpty() && oedt.trimmed() != QLatin1String("P");
            // Hands on the rows under the same reference except the item itself, recognised by its
            // record number (column 6 here, column 3 in the shared rows). Without that test an
            // invoice of 115 would be added once for itself and once more as its own companion.
            const auto others = [&](const std::function<void(const QString &, db::Money)> &add) {
                for (const QStringList *r : byReference.value(item.value(0)))
                    if (r->value(3) != item.value(6))
                        add(r->value(1).trimmed(), floorMoney(r->value(2)));
            };
            // An invoice whose document exists goes to the assigned sums along with everything
            // under its reference; otherwise all of it goes to the unassigned ones. The companions
            // are filed under the invoice's number and type, not their own, which is what sets a
            // payment against its invoice.
            if (type == QLatin1String("IN")) {
                if (letter && findDocument(invNo, oedt)) {
                    addAssigned(id, type, invNo, oedt, amount);
                    others([&](const QString &t, db::Money a) { addAssigned(id, t, invNo, oedt, a); });
                } else {
                    addUnassigned(id, type, invNo, amount);
                    others([&](const QString &t, db::Money a) { addUnassigned(id, t, invNo, a); });
                }
            } else if (type == QLatin1String("LC")) {
                addUnassigned(id, type, invNo, amount);
                others([&](const QString &t, db::Money a) { addUnassigned(id, t, invNo, a); });
            } else if (type == QLatin1String("UN")) {
                // When balance and amount differ, a balance of zero adds nothing, and otherwise
                // the difference is added under an empty invoice number: 100 with a balance of 40
                // adds 60. When they are equal, the full amount goes to the document if one is
                // found and to the unassigned sums if not.
                if (balance != amount) {
                    if (!balance.isZero())
                        addUnassigned(id, type, QString(), amount - balance);
                } else if (letter && findDocument(invNo, oedt)) {
                    addAssigned(id, type, invNo, oedt, amount);
                } else {
                    addUnassigned(id, type, invNo, amount);
                }
            }
        }
        // Each unposted document summed as it is read, its amounts as numbers.
        c.each("SELECT type, number, subtotal, fedtax FROM oe WHERE id = ? AND type IN ('I', 'O', 'C') AND (posted IS NULL OR "
               "posted = FALSE) ORDER BY type, number",
               {id}, [&](const bench::CFloor::Row &d) {
                   // Every unposted document is entered as IN, whatever its own type, with
                   // subtotal plus tax as its amount, usually 100 + 15 = 115. The key is the same
                   // as for ledger items, so amounts already filed for that document end up in the
                   // same row. addAssigned runs its lookup while this statement is still being
                   // read.
                   addAssigned(id, QStringLiteral("IN"), d.text(1), d.text(0),
                               db::Money::fromDouble(d.number(2)) + db::Money::fromDouble(d.number(3)));
               });
    }
    c.run("SELECT salesperson FROM floor_sales");
    c.run("SELECT terms FROM floor_terms");
    // The deletes and all the inserts share one transaction, so SQLite does not commit thousands
    // of rows one at a time.
    c.begin();
    c.run("DELETE FROM floor_assigned");
    c.run("DELETE FROM floor_unassigned");
    const auto sumTexts = [](const Sums &s) {
        QStringList t;
        // Four decimals match the NUMERIC(19,4) columns, so nothing is rounded away between the
        // sums and the report that reads them back.
        for (const db::Money &m : s.v)
            t << m.toString(4);
        return t;
    };
    for (const auto &[key, row] : assigned) {
        // Posted and settled left out; every unposted one kept, as the
        // dialog asks by default.
        if (row.posted && row.sums.balance().isZero())
            continue;
        // Seven texts and the five sums fill the twelve placeholders, so the order of the column
        // list, of this list and of the enum must change together. Posted goes in as 1 or 0 and is
        // compared with "1" when the report reads it.
        c.run("INSERT INTO floor_assigned (id, invno, oedt, \"date\", posted, salesman, terms, \"in\", pa, cr, dr, un) VALUES "
              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              QStringList{std::get<0>(key), std::get<1>(key), std::get<2>(key), row.date,
                          row.posted ? QStringLiteral("1") : QStringLiteral("0"), row.salesman, row.terms}
                  + sumTexts(row.sums));
    }
    for (const auto &[key, sums] : unassigned) {
        if (sums.balance().isZero())
            continue;
        // An unassigned row can have a null invoice number, since a partly used UN item is filed
        // under QString(). COALESCE stores it as empty text.
        c.run("INSERT INTO floor_unassigned (id, invno, \"in\", pa, cr, dr, un) VALUES (?, COALESCE(?, ''), ?, ?, ?, ?, ?)",
              QStringList{key.first, key.second} + sumTexts(sums));
    }
    c.commit();
    c.run("DROP TABLE floor_sales");
    c.run("DROP TABLE floor_terms");

    // The report: a line per document under its salesperson, with totals.
    std::vector<QStringList> rows, rest;
    // a.* gives thirteen columns in the order of the create statement, so 5 to 8 are in, pa, cr
    // and dr, 9 is posted, 11 the salesman and 12 un. The customer's columns follow from 13 and
    // the note is 18. The order by salesman is what makes the grouping below work.
    c.run("SELECT a.*, c.company, c.phone, c.addr1, c.addr2, c.city, n.comments FROM floor_assigned a LEFT OUTER JOIN cust c "
          "ON c.id = a.id LEFT OUTER JOIN oenote n ON n.number = a.invno AND n.type = a.oedt ORDER BY a.salesman, a.id, a.invno",
          {}, &rows);
    FloorText out;
    const QDate today = QDate::currentDate();
    Sums group, running;
    QString salesperson;
    const auto totalLine = [&](const QString &label, const Sums &s) {
        QStringList texts{label};
        for (const db::Money &m : s.v)
            texts << floorMoneyText(m);
        out.row(texts << floorMoneyText(s.balance()));
    };
    const auto add = [](Sums &to, const Sums &s) {
        for (int i = 0; i < 5; ++i)
            to.v[i] += s.v[i];
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows[i];
        if (i == 0 || r.value(11) != salesperson) {
            salesperson = r.value(11);
            out.line(QStringLiteral("Salesperson : ") + salesperson.trimmed());
        }
        Sums s;
        // un stands apart at 12 because the table has posted, terms and salesman between dr and
        // un, so the enum value cannot simply be added to 5.
        for (int k = 0; k < 5; ++k)
            s.v[k] = floorMoney(r.value(k == IN ? 5 : k == PA ? 6 : k == CR ? 7 : k == DR ? 8 : 12));
        const bool posted = r.value(9) == QLatin1String("1");
        const QDate date = QDate::fromString(r.value(2).left(10), Qt::ISODate);
        QStringList texts{r.value(3), r.value(4), posted ? QStringLiteral("*") : QString(), r.value(1), r.value(13),
                          r.value(15).trimmed() + QLatin1Char(' ') + r.value(16).trimmed() + QLatin1Char(' ') + r.value(17).trimmed(),
                          r.value(14)};
        for (const db::Money &m : s.v)
            texts << floorMoneyText(m);
        // The age is the days from the stored date to today, so a posted document dated eight days
        // ago shows 8. It stays blank for unposted rows and for a date that cannot be read.
        texts << floorMoneyText(s.balance()) << (posted && date.isValid() ? QString::number(date.daysTo(today)) : QString())
              << r.value(18).left(35);
        out.row(texts);
        add(group, s);
        // Looks ahead to the next row to close the group, which also covers the last row. The
        // group is added to running before it is cleared; clearing it also leaves it empty for the
        // unassigned rows, which reuse it.
        if (i + 1 == rows.size() || rows[i + 1].value(11) != salesperson) {
            add(running, group);
            totalLine(QStringLiteral("Total for : ") + salesperson.trimmed(), group);
            group = {};
        }
    }
    totalLine(QStringLiteral("Assigned Totals"), running);
    // The columns of u.* have an order of their own: 2 is un, 3 dr, 4 in, 5 the invoice number, 6
    // pa and 7 cr, with the customer's company, phone and address from 8 on. The sums are
    // therefore picked one by one below instead of in a loop.
    c.run("SELECT u.*, c.company, c.phone, c.addr1, c.addr2, c.city FROM floor_unassigned u LEFT OUTER JOIN cust c ON c.id = "
          "u.id ORDER BY u.id, u.invno",
          {}, &rest);
    for (const QStringList &r : rest) {
        Sums s;
        s.v[IN] = floorMoney(r.value(4));
        s.v[PA] = floorMoney(r.value(6));
        s.v[CR] = floorMoney(r.value(7));
        s.v[DR] = floorMoney(r.value(3));
        s.v[UN] = floorMoney(r.value(2));
        QStringList texts{QString(), r.value(5), QString(), r.value(1), r.value(8), r.value(10), r.value(9)};
        for (const db::Money &m : s.v)
            texts << floorMoneyText(m);
        out.row(texts << floorMoneyText(s.balance()));
        add(group, s);
    }
    // The unassigned rows are added to running only now, after the Assigned Totals line has been
    // printed, so that line covers the assigned part alone and the grand total covers both.
    add(running, group);
    totalLine(QStringLiteral("Grand Total"), running);
    // These tables live as long as the connection, which is kept for the whole run, so they must
    // be gone before the next turn creates them again.
    c.run("DROP TABLE floor_assigned");
    c.run("DROP TABLE floor_unassigned");
}

// Each document's header, then its lines read by a statement of their own,
// as the report reads them.
void floorSalesActivity(bench::CFloor &c)
{
    floorDialog(c, 3);
    std::vector<QStringList> headers;
    c.run("SELECT o.type, o.number, o.subtotal, o.cost, o.salescost, o.id, o.install_p, o.finance, o.financetot, "
          "o.install_tc, o.install_bc, o.entity, c.company, e.\"desc\" entitydesc FROM (oe o LEFT OUTER JOIN cust c ON c.id = "
          "o.id) LEFT OUTER JOIN entity e ON e.entity = o.entity WHERE 0=0 AND o.type IN (?, ?) AND o.\"date\" BETWEEN ? AND ? "
          "ORDER BY o.entity, o.type, o.number",
          {QStringLiteral("I"), QStringLiteral("C"), floorFrom(), floorTo()}, &headers);
    FloorText out;
    db::Money sales, cost;
    std::vector<QStringList> lines;
    // One more statement runs for each header, so the number of statements grows with the
    // documents in the date range. The totals come from the headers, not from the lines, so the
    // type 6 items left out below do not change them.
    for (const QStringList &h : headers) {
        out.row({h.value(0), h.value(1), h.value(5), h.value(12), floorMoneyText(floorMoney(h.value(2))),
                 floorMoneyText(floorMoney(h.value(3)))});
        sales += floorMoney(h.value(2));
        cost += floorMoney(h.value(3));
        lines.clear();
        // An item missing from ITEM has a NULL type after the outer join, and NULL <> 6 is not
        // true, so the separate IS NULL test is needed to keep such lines.
        c.run("SELECT d.item, d.\"desc\", d.qtyship, d.price, d.cost, d.salescost, i.type itype FROM oedet d LEFT OUTER JOIN "
              "item i ON i.item = d.item WHERE 0=0 AND d.type = ? AND d.number = ? AND (i.type IS NULL OR i.type <> 6) ORDER BY "
              "d.recordno",
              {h.value(0), h.value(1)}, &lines);
        for (const QStringList &l : lines)
            out.row({QString(), l.value(0), l.value(1), l.value(2), floorMoneyText(floorMoney(l.value(3))),
                     floorMoneyText(floorMoney(l.value(4)))});
    }
    out.row({QStringLiteral("Grand Total"), floorMoneyText(sales), floorMoneyText(cost)});
}

// Items with their location lines: the lines read in one statement and
// found by item, each item printed with its own.
void floorWithLocations(bench::CFloor &c, int rights, const std::vector<const char *> &lookups, const char *lineSql,
                        const char *itemSql, int group)
{
    // Both statements must return the item as their first column: it is the key that joins them.
    // Pass -1 as group for a listing without headings; otherwise the items must come sorted on
    // that column.
    floorDialog(c, rights);
    for (const char *sql : lookups)
        c.run(sql);
    std::vector<QStringList> lines, items;
    c.run(lineSql, {}, &lines);
    QHash<QString, std::vector<const QStringList *>> byItem;
    for (const QStringList &l : lines)
        byItem[l.value(0)].push_back(&l);
    c.run(itemSql, {}, &items);
    FloorText out;
    QString current;
    for (size_t i = 0; i < items.size(); ++i) {
        const QStringList &item = items[i];
        if (group >= 0 && (i == 0 || item.value(group) != current)) {
            current = item.value(group);
            out.line(current.trimmed());
        }
        out.row(item);
        // An item without location rows gets an empty list and prints just its own line, as the S
        // items do. mid(1) drops the item key, and an empty text takes its place so that the
        // location lines stand indented.
        for (const QStringList *l : byItem.value(item.value(0)))
            out.row(QStringList{QString()} + l->mid(1));
    }
}

// The stocktake sheet: the items and their location rows, with what is
// committed of each (by item and by location) and their cost layers found
// by key.
void floorStocktake(bench::CFloor &c)
{
    floorDialog(c, 1);
    c.run("SELECT class, classdesc FROM itemclass ORDER BY class");
    std::vector<QStringList> rows, locations, layers;
    // The first half of the union yields type 8 only, with itemloc fixed at 0; the second gives
    // types 1 and 5 one row per location. That 0 is what later decides between quantities by item
    // and quantities by location. The sort on class is needed for the class headings.
    c.run("SELECT i.entity, i.item, i.\"desc\", i.uofmsales, i.onhand onhand, i.cost, i.buffcost, i.class, i.binlocation "
          "binlocation, i.sortkey, i.supplylot, i.localrefno, i.type, 0 itemloc FROM item i WHERE 0=0 AND i.type IN (2,8) AND "
          "i.type <> 2 UNION ALL SELECT i.entity, i.item, i.\"desc\", i.uofmsales, d.onhand onhand, i.cost, i.buffcost, i.class, "
          "d.binlocation binlocation, i.sortkey, i.supplylot, i.localrefno, i.type, d.itemloc itemloc FROM item i LEFT OUTER "
          "JOIN itemdet d ON i.item = d.item WHERE 0=0 AND i.type IN (1,5) ORDER BY class, sortkey, \"desc\"",
          {}, &rows);
    c.run("SELECT id, shortname FROM itemlocations", {}, &locations);
    c.run("SELECT item, itemloc, qty, unitcost, unitbuff FROM itemcost", {}, &layers);
    QHash<QString, QString> locationNames;
    for (const QStringList &l : locations)
        locationNames.insert(l.value(0), l.value(1));
    // What is committed, by item and by item and location, kept by key as it
    // is read, its quantity read as a number.
    QHash<QString, double> held[4];
    // The first two maps are keyed by item alone and the last two by item and location joined with
    // a bar. The statements must return the sum first, then the item, then the location, because
    // the columns are read by position.
    const auto committed = [&](int k, const char *sql) {
        c.each(sql, {}, [&](const bench::CFloor::Row &r) {
            held[k].insert(k < 2 ? r.text(1) : r.text(1) + QLatin1Char('|') + r.text(2), r.number(0));
        });
    };
    committed(0, "SELECT sum(d.qtyship) committed, d.item FROM oedet d INNER JOIN oe o ON (d.number = o.number AND d.type = "
                 "o.type) INNER JOIN item i ON d.item = i.item WHERE o.type IN ('I','O') AND o.posted = FALSE AND i.type IN "
                 "(1,8) GROUP BY d.item");
    committed(1, "SELECT sum(d.qtyship) committed, d.item FROM oedet d INNER JOIN oe o ON (d.number = o.number AND d.type = "
                 "o.type) WHERE o.type = 'I' AND o.posted = FALSE AND o.complete = TRUE GROUP BY d.item");
    committed(2, "SELECT sum(d.qtyship) committed, d.item, d.itemloc FROM oedet d INNER JOIN oe o ON (d.number = o.number "
                 "AND d.type = o.type) INNER JOIN item i ON d.item = i.item WHERE o.type IN ('I','O') AND o.posted = FALSE "
                 "AND i.type = 1 GROUP BY d.item, d.itemloc");
    committed(3, "SELECT sum(d.qtyship) committed, d.item, d.itemloc FROM oedet d INNER JOIN oe o ON (d.number = o.number "
                 "AND d.type = o.type) WHERE o.type = 'I' AND o.posted = FALSE AND o.complete = TRUE GROUP BY d.item, "
                 "d.itemloc");
    // Layers are grouped under the same item-and-location key as the rows, so a layer prints only
    // under the row of its own location. The pointers stay good because layers is not changed
    // after this.
    QHash<QString, std::vector<const QStringList *>> layersOf;
    for (const QStringList &l : layers)
        layersOf[l.value(0) + QLatin1Char('|') + l.value(1)].push_back(&l);
    FloorText out;
    QString currentClass;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList &r = rows[i];
        if (i == 0 || r.value(7) != currentClass) {
            currentClass = r.value(7);
            out.line(currentClass.trimmed());
        }
        const QString item = r.value(1), key = item + QLatin1Char('|') + r.value(13);
        // Takes what is on unposted invoices and orders and subtracts what is on unposted invoices
        // already marked complete: 12 less 4 leaves 8. A key that is not in a map gives 0, so an
        // item nobody has ordered shows 0.
        const double committedQty = r.value(13) == QLatin1String("0") ? held[0].value(item) - held[1].value(item)
                                                                      : held[2].value(key) - held[3].value(key);
        out.row({item, r.value(2), r.value(3), locationNames.value(r.value(13)), r.value(4), QString::number(committedQty),
                 floorMoneyText(floorMoney(r.value(5))), r.value(8)});
        for (const QStringList *l : layersOf.value(key))
            out.row({QString(), l->value(2), floorMoneyText(floorMoney(l->value(3)))});
    }
}

// Pairs a report with its measure. The dialog function has to return a form ready for its report
// to be made, with any procedure already run, because main goes straight on to the writer.
struct Unit {
    const char *name;
    std::function<std::unique_ptr<TZarnReportBase>(const db::ConnectionPtr &)> dialog;
    std::function<void(bench::CFloor &)> floor; // the same statements on the C interface
};

// The debtors dialog's report needs its procedure run first.
std::unique_ptr<TZarnReportBase> builtDebtors(const db::ConnectionPtr &con)
{
    auto form = TZarnReportBase::Create<TfrmDebtorsRpt2>(con, nullptr, QStringLiteral("ADMIN"));
    form->Unattended = true;
    form->BuildData();
    // The build goes on through the event loop, so events have to be processed here until
    // tblSalesTemp_ is empty or BuildFailed is set. There is no time limit. After a failed build
    // the form is returned all the same.
    while (!form->BuildFailed && !form->tblSalesTemp_.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return form;
}

// An instance of this template for a form class can stand directly in kUnits as the unit's dialog
// function. It suits forms that need nothing beyond the connection and the user.
template <typename Form>
std::unique_ptr<TZarnReportBase> plain(const db::ConnectionPtr &con)
{
    return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"));
}

// As plain, but passes a further true to the form, for the classes whose Create takes that choice.
template <typename Form>
std::unique_ptr<TZarnReportBase> details(const db::ConnectionPtr &con)
{
    return TZarnReportBase::Create<Form>(con, nullptr, QStringLiteral("ADMIN"), true);
}

// The history report in its detail choice: each item's location lines.
std::unique_ptr<TZarnReportBase> historyDetail(const db::ConnectionPtr &con)
{
    auto form = TZarnReportBase::Create<TfrmHistoryReport>(con, nullptr, QStringLiteral("ADMIN"));
    form->rgReportType->SetItemIndex(0);
    return form;
}

// For a listing, the group and sum columns are counted from 0 in the select list, so adding a
// column to a statement shifts them: in item sales, 0 is the item, 7 the extend and 8 the cost.
// The values follow the order of the question marks, which differs between units; two-level
// details asks for the types before the dates.
const Unit kUnits[] = {
    {"integrity", plain<TfrmInvIntegrityRpt>,
     floorIntegrity},
    {"ready to post", plain<TfrmReadyToPostRpt>,
     floorListed(0,
         "select distinct o.\"date\", o.id, o.number, o.jobno, o.subtotal, o.fedtax, o.complete, c.company, "
         "c.firstname, c.title, c.busres from oe o inner join oedet d on o.number = d.number and o.type = d.type "
         "inner join item i on d.item = i.item left outer join cust c on c.id = o.id where o.type = 'I' and "
         "o.posted = false and ((d.postatus is null) or (d.postatus = 'Z')) and (i.type not in (0,7)) order by "
         "o.\"date\", o.number",
         {}, -1, {4, 5})},
    {"measurers", plain<TfrmMeasureRpt>,
     floorListed(0,
         "select c.company, c.firstname, o.number, o.salesman, o.shipto1, o.shipto2, o.shipto3, o.shipto4, "
         "o.shipto5, c.phone, c.fax, c.altphone, c.phonew, n.measrdesc, j.wstatus, c.busres, upper(c.company) "
         "sortfld from ((oe o inner join cust c on o.id = c.id) inner join jobqstatus j on o.jobno = j.jobno) left "
         "outer join oenote n on (o.type = n.type and o.number = n.number) where o.type in ('Q', 'G') and o.status "
         "= 'W' order by j.wstatus, sortfld",
         {}, 14, {})},
    {"open purchase orders", plain<TfrmOpenPORpt>,
     floorListed(1,
         "select i.id, i.number, i.\"date\", i.cost, v.company from ip i left outer join vend v on v.id = i.id "
         "where ((i.canceled = false) or (i.canceled is null)) and i.closed = true and ((i.apdocket = false) or "
         "(i.apdocket is null)) order by i.\"date\", i.number",
         {}, -1, {3})},
    {"debtors", builtDebtors,
     floorDebtors},
    {"item sales", plain<TfrmItemsSales>,
     floorListed(3,
         "select r.item ritem, r.\"desc\" rdesc, upper(r.\"desc\") sortfld, d.type, d.number, d.qtyship, "
         "d.qtyorder, d.extend, d.cost, d.salescost, o.id, o.salesman, o.\"date\" dt, o.entity, c.company, "
         "e.\"desc\" entitydesc from ((((item r inner join item i on (i.item = r.item or i.parentitem = r.item)) "
         "inner join oedet d on d.item = i.item) inner join oe o on (o.number = d.number and o.type = d.type)) left "
         "outer join cust c on c.id = o.id) left outer join entity e on e.entity = o.entity where not (r.type in "
         "(2, 1, 6, 7, 8)) and o.\"date\" between ? and ? and o.type in (?, ?) order by sortfld, r.item, o.entity, "
         "o.salesman, dt, d.number",
         {QStringLiteral(":FROM"), QStringLiteral(":TO"), QStringLiteral("I"), QStringLiteral("C")}, 0, {7, 8})},
    {"two-level details", details<TfrmSalesByCategoryBySalesPerson>,
     floorListed(3,
         "select d.item, d.\"desc\", d.type, d.number, d.qtyship, d.qtyorder, d.price, d.cost, d.salescost, "
         "o.salesman, o.entity, i.category, c.descript, e.\"desc\" entitydesc from ((oedet d inner join oe o on "
         "d.number = o.number and d.type = o.type) inner join item i on d.item = i.item) left outer join itemcat c "
         "on c.catid = i.category left outer join entity e on e.entity = o.entity where 0=0 and d.type in (?, ?) "
         "and o.\"date\" between ? and ? and i.type <> 6 order by o.salesman, i.category, d.item",
         {QStringLiteral("I"), QStringLiteral("C"), QStringLiteral(":FROM"), QStringLiteral(":TO")}, 9, {6, 7})},
    {"customer detail", plain<TfrmSalesByCustomerDetail>,
     floorListed(3,
         "select o.number, o.type, o.\"date\" dt, o.subtotal, o.cost, o.salescost, o.entity, c.id, c.company, "
         "e.\"desc\" entitydesc, d.number linenumber, d.item, d.\"desc\" linedesc, d.price, d.cost linecost, "
         "d.salescost linesalescost, d.qtyship, d.qtyorder, i.item itemfound, i.type itemtype from oe o inner join "
         "cust c on o.id = c.id left outer join entity e on e.entity = o.entity left outer join oedet d on d.number "
         "= o.number and d.type = o.type left outer join item i on i.item = d.item where 0=0 and o.\"date\" between "
         "? and ? and o.type in (?, ?) order by o.entity, c.id, dt, o.type, o.number, d.recordno",
         {QStringLiteral(":FROM"), QStringLiteral(":TO"), QStringLiteral("I"), QStringLiteral("C")}, 7, {13, 14})},
    {"sales activity detail", plain<TfrmSalesActD>,
     floorSalesActivity},
    {"document detail", plain<TfrmDocDetail>,
     floorListed(3,
         "select o.type, o.number, o.salesman, o.\"date\" dt, o.subtotal, o.cost, o.salescost, o.jobno, o.entity, "
         "e.\"desc\" entitydesc, d.item, d.\"desc\" ldesc, d.extend, d.cost lcost, d.salescost lsalescost, "
         "d.qtyorder, d.qtyship from oe o join oedet d on d.number = o.number and d.type = o.type left outer join "
         "item i on i.item = d.item left outer join entity e on e.entity = o.entity where 0=0 and o.\"date\" "
         "between ? and ? and o.type in (?, ?) and (i.type is null or i.type <> 6) order by o.salesman, o.\"date\", "
         "o.type, o.number, d.recordno",
         {QStringLiteral(":FROM"), QStringLiteral(":TO"), QStringLiteral("I"), QStringLiteral("C")}, 2, {12, 13})},
    {"invoice detail", details<TfrmInvDtlSum>,
     floorListed(3,
         "select o.type, o.number, o.salesman, o.subtotal, o.cost, o.salescost, o.\"date\", o.id, o.entity, "
         "e.\"desc\" entitydesc, c.company, d.type ltype, d.\"desc\" ldesc, d.qtyship, d.extend, d.cost lcost, "
         "d.salescost lsalescost from oe o left outer join entity e on e.entity = o.entity left outer join cust c "
         "on c.id = o.id left outer join oedet d on d.number = o.number and d.type = o.type and not exists (select "
         "1 from item i where i.item = d.item and i.type = 6) where o.type in ('I', 'C') and o.\"date\" between ? "
         "and ? order by o.\"date\", o.number, o.type, d.recordno",
         {QStringLiteral(":FROM"), QStringLiteral(":TO")}, 1, {14, 15})},
    {"item history detail", historyDetail,
     [](bench::CFloor &c) {
         // No rights are read for this unit. The items are ordered by description, not by class,
         // so the group is -1 and no headings are printed.
         floorWithLocations(c, 0, {"select class, classdesc from itemclass order by class"},
                            "select d.item, l.fullname, d.mtd_rcpts, d.ytd_rcpts, d.mtd_issue, d.ytd_issue, d.mtd_adj, d.ytd_adj, "
                            "d.onhand from (itemdet d inner join item i on i.item = d.item) left outer join itemlocations l on l.id = "
                            "d.itemloc where 0 = 0 and not i.type in (3,4,6,7) order by d.item, d.itemloc",
                            "select i.item, i.\"desc\", i.class, i.uofmsales, i.mtd_rcpts, i.ytd_rcpts, i.mtd_issue, i.ytd_issue, "
                            "i.mtd_adj, i.ytd_adj, i.onhand from item i where 0 = 0 and not i.type in (3,4,6,7) order by i.\"desc\"",
                            -1);
     }},
    {"item listing", plain<TfrmItemList>,
     [](bench::CFloor &c) {
         // Group 2 is the class, the first key of the item statement's order, so each class gets
         // one heading.
         floorWithLocations(c, 1, {"select class, classdesc from itemclass", "select class, classdesc from itemclass order by class"},
                            "select d.item, l.fullname, d.onhand, d.indate from (itemdet d inner join item i on i.item = d.item) left "
                            "outer join itemlocations l on l.id = d.itemloc where 0=0 and i.type <> 6 order by d.item, d.itemloc",
                            "select i.item, i.\"desc\", i.class, i.cost, i.onhand, i.revacct, i.invacct, i.cosacct, i.type, i.cost_a, "
                            "i.indate from item i where 0=0 and i.type <> 6 order by i.class, i.\"desc\"",
                            2);
     }},
    {"sales details", plain<TfrmSalesDetails>,
     floorListed(0,
         "select d.item oeitem, d.number, d.\"desc\" linedesc, d.qtyship qty, d.extend, o.\"date\" oedate, o.id, "
         "i.class, o.entity, c.company, ic.classdesc, e.\"desc\" entitydesc from ((((oe o inner join oedet d on "
         "(o.number = d.number and o.type = d.type)) inner join item i on d.item = i.item) left outer join cust c "
         "on o.id = c.id) left outer join itemclass ic on ic.class = i.class) left outer join entity e on e.entity "
         "= o.entity where 0=0 and o.\"date\" between ? and ? and o.type in (?, ?) and i.type <> 6 and i.type in "
         "(1,8) order by o.entity, i.class, o.\"date\", d.item, o.id, d.number",
         {QStringLiteral(":FROM"), QStringLiteral(":TO"), QStringLiteral("I"), QStringLiteral("C")}, 7, {4})},
    {"salesperson detail", plain<TfrmSalesBySalesperson>,
     floorListed(3,
         "select o.number, o.type, o.\"date\" dt, o.subtotal, o.cost, o.salescost, o.salesman, o.entity, e.\"desc\" "
         "entitydesc, d.number linenumber, d.item, d.\"desc\" linedesc, d.price, d.cost linecost, d.salescost "
         "linesalescost, d.qtyship, d.qtyorder, i.item itemfound, i.type itemtype from oe o left outer join entity "
         "e on e.entity = o.entity left outer join oedet d on d.number = o.number and d.type = o.type left outer "
         "join item i on i.item = d.item where 0=0 and o.\"date\" between ? and ? and o.type in (?, ?) order by "
         "o.entity, o.salesman, dt, o.type, o.number, d.recordno",
         {QStringLiteral(":FROM"), QStringLiteral(":TO"), QStringLiteral("I"), QStringLiteral("C")}, 6, {12, 13})},
    {"posted sales", plain<TfrmPostedSales>,
     [](bench::CFloor &c) {
         floorDialog(c, 3);
         // The same joins and conditions are counted before the rows are read, so the join work is
         // done twice, as the unit's list of statements has it. Both statements take the same two
         // dates.
         c.run("select count(*) from (select 1 from oe o left outer join cust c on c.id = o.id left outer join entity e "
               "on e.entity = o.entity left outer join (select a.invno, sum(a.amt) pmts, max(a.\"date\") lastpaid from ar "
               "a where a.type in ('PA', 'CR') group by a.invno) p on p.invno = o.number where o.type in ('I', 'C') and "
               "o.posted = true and o.\"date\" between ? and ? ) zq",
               {floorFrom(), floorTo()});
         std::vector<QStringList> rows;
         c.run("select o.id, o.number, o.salesman, o.reqddate, o.laydate, o.\"date\", o.subtotal, o.fedtax gst, o.cost, "
               "o.salescost buffcost, o.salescomis, o.type, o.entity, c.company, e.\"desc\" entitydesc, p.pmts, "
               "p.lastpaid from oe o left outer join cust c on c.id = o.id left outer join entity e on e.entity = "
               "o.entity left outer join (select a.invno, sum(a.amt) pmts, max(a.\"date\") lastpaid from ar a where "
               "a.type in ('PA', 'CR') group by a.invno) p on p.invno = o.number where o.type in ('I', 'C') and o.posted "
               "= true and o.\"date\" between ? and ? order by o.entity, o.salesman, o.number, o.\"date\"",
               {floorFrom(), floorTo()}, &rows);
         FloorText out;
         floorListing(rows, 2, {6, 7}, out);
     }},
    {"stocktake", plain<TfrmIpStkRpt>,
     floorStocktake},
    {"requirements", plain<TfrmItemsNeededReport>,
     floorListed(1,
         "select x.* from ( select i.item, i.\"desc\", i.uofmorders, i.uofmsales, i.onhand, i.onorder, i.vendor, "
         "v.company, i.cost, i.\"min\", i.\"max\", i.type, i.factor, (select sum(r.onhand) from item r where "
         "r.parentitem = i.item and r.type = 1) rollonhand, (select sum(d.qtyship) from oedet d inner join oe o on "
         "(d.number = o.number and d.type = o.type) where d.item = i.item and (o.type = 'O' or (o.type = 'I' and "
         "(o.posted is null or o.posted = false) and (o.complete is null or o.complete = false)))) reservedqty from "
         "item i left outer join vend v on v.id = i.vendor where i.type in (0,5) and i.\"min\" > 0 and ((i.discontd "
         "= false) or (i.discontd is null)) ) x where (case when x.type = 0 then coalesce(x.rollonhand, 0) + "
         "coalesce(x.onhand, 0) else coalesce(x.onhand, 0) - coalesce(x.reservedqty, 0) end) + coalesce(x.onorder, "
         "0) < x.\"min\" + 0.001 order by x.vendor, x.item",
         {}, 6, {8})},
};

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.demo = false, .quiet = true, .logOn = true, .repetitions = kRuns});
    QStringList args = QCoreApplication::arguments().mid(1);
    const bench::Only wanted(args);
    // The report side works on this connection, while the floor opens one of its own on the same
    // database file further down.
    const db::ConnectionPtr con = shop.sys->MainCon();
    {
        db::Transaction tx(*con);
        // Ids are padded to six like those in addDocuments; with another width the documents would
        // find no customer, and the inner joins on CUST would return nothing.
        for (int c = 1; c <= kCustomers; ++c)
            con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES, ADDR1, CITY, PHONE) VALUES (:I, :C, TRUE, "
                                        "'1 Bench Road', 'Christchurch', '03 555 0101')"),
                         {{QStringLiteral("I"), pad(c, 6)}, {QStringLiteral("C"), QStringLiteral("Customer %1").arg(c)}});
        con->execute(QStringLiteral("INSERT INTO ITEM (Item, Type, [Desc]) VALUES ('B-ROLL', 1, 'Roll'), ('B-LABOUR', 0, "
                                    "'Labour')"));
        con->execute(QStringLiteral("INSERT INTO VEND (ID, COMPANY) VALUES ('  V001', 'Bench Supplier')"));
        // Two stock locations, so that the stock listings print each
        // item's location lines.
        for (const char *name : {"Bench Shop Floor", "Bench Back Yard"}) {
            // The short name is five characters from position 6, just after "Bench ", so the two
            // are "Shop " and "Back ", trailing space included. A new name must keep that
            // six-character start.
            con->execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES (:S, :F, FALSE)"),
                         {{QStringLiteral("S"), QLatin1String(name).mid(6, 5)}, {QStringLiteral("F"), QLatin1String(name)}});
            // Read straight after the insert, so the highest id is the location just added. The
            // order of the list is the order in which addItems gives out its figures.
            benchLocations.append(con->scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt());
        }
        // B0 to B19 are the classes addItems hands out with i % 20, so this count and that divisor
        // must stay equal.
        for (int c = 0; c < 20; ++c)
            con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES (:C, :D)"),
                         {{QStringLiteral("C"), QStringLiteral("B%1").arg(c)},
                          {QStringLiteral("D"), QStringLiteral("Bench class %1").arg(c)}});
        con->execute(QStringLiteral("UPDATE Sys SET MultiLoc = TRUE"));
        con->execute(QStringLiteral("INSERT INTO ITEMCLASS (CLASS, CLASSDESC) VALUES ('BC', 'Bench stock')"));
        // The floor reads through a second connection, and SQLite shows it only committed rows, so
        // the setup must be committed before the first unit is measured.
        tx.commit();
    }
    constexpr int units = int(std::size(kUnits));
    // All figures start at zero, and a unit that --only leaves out keeps them; the printing loops
    // skip the same units, so no zero is shown as a time.
    double ours[2][units] = {}, floors[2][units] = {};
    int made = 0;
    bench::CFloor cfloor(shop.path);
    for (int s = 0; s < 2; ++s) {
        // Only the rows still lacking are added, 0 to 9,999 at first and then 10,000 to 99,999,
        // before any unit is timed. made must be moved on after all three calls, since each of
        // them starts from it.
        addDocuments(*con, made, kSizes[s]);
        addItems(*con, made, kSizes[s]);
        addStockItems(*con, made, kSizes[s]);
        made = kSizes[s];
        for (int u = 0; u < units; ++u) {
            const Unit &unit = kUnits[u];
            if (!wanted(unit.name))
                continue;
            std::tie(ours[s][u], floors[s][u]) = bench::bestOfTurns(
                [&] {
                    // A new form is made, used and destroyed within the timed part at each turn,
                    // so the dialog's own reads count towards the report. That is why the floors
                    // run floorDialog as well.
                    auto form = unit.dialog(con);
                    form->Writer().DoReport(100, 0);
                },
                [&] { unit.floor(cfloor); }, kRuns, kAtLeastSeconds);
            bench::printSized(unit.name, kSizes[s], ours[s][u]);
            bench::printSized((std::string(unit.name) + " floor").c_str(), kSizes[s], floors[s][u]);
        }
    }
    for (int u = 0; u < units; ++u) {
        if (!wanted(kUnits[u].name))
            continue;
        bench::printAgainst(kUnits[u].name, ours[1][u], floors[1][u]);
        // The larger shop has ten times the rows, so a cost that grows in step with them gives
        // about 10: 0.2 seconds and then 2.0 prints 10.00. A much higher figure points to work
        // that grows faster than the data. A first time of zero prints 0.00 instead of dividing by
        // it.
        std::printf("%s growth: %.2f\n", kUnits[u].name, ours[0][u] > 0 ? ours[1][u] / ours[0][u] : 0.0);
    }
    // The smaller size is printed in a loop of its own, so these lines come after the main figures
    // of all units instead of between them.
    for (int u = 0; u < units; ++u)
        if (wanted(kUnits[u].name))
            bench::printAgainst((std::string(kUnits[u].name) + " at " + std::to_string(kSizes[0])).c_str(), ours[0][u],
                                floors[0][u]);
    return 0;
}
