// Order document printing speed: the working tables and the PDF of the
// standard document for 100 and for 1,000 invoices of ten lines each (one a
// kit of two components, one with two cuts), in a demo dataset made by the
// dataset command. Prints the count of runs each figure is the best of, then
// "name: ours" per size and the ratio, which should stay near 10; then
// "name: ours floor ratio" per size, the floor doing the same work on the
// database's own C interface (CInterface.h): the invoices, customers,
// receipts, payments, lines and cuts read once per run, working tables
// written and read back, the notes read, and the texts drawn straight onto
// QPdfWriter pages (PdfFloor.h), a page or more per invoice.
//
//   zarn-bench-oedocs [postgresql://...]
//
// Without an argument the dataset is a SQLite file.
#include "BestOf.h"
#include "CInterface.h"
#include "PdfFloor.h"
#include "zarn/base/KvoRept.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/orders/OEDocData.h"
#include "zarn/orders/OEDocLayouts.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <tuple>

using namespace zarn;
using namespace zarn::orders;

namespace {

// `count` invoices numbered <prefix>0001 …, written directly; not measured.
void makeInvoices(db::Connection &con, const QString &prefix, int count)
{
    // One transaction holds all the inserts, and the commit comes after the kit's item is in
    // place, so the invoices and the item their fifth lines name become visible together.
    db::Transaction tx(con);
    for (int d = 1; d <= count; ++d) {
        // The number is padded twice: zeros make the running part four digits, then blanks on the
        // left fill it to eight characters. For prefix BS and d = 7 this gives "  BS0007". The
        // queries further down therefore need a leading % in their LIKE pattern, and with four
        // digits text order is also number order up to 9999.
        const QString number = (prefix + QString::number(d).rightJustified(4, QLatin1Char('0'))).rightJustified(8);
        // The subtotal of 1000 matches the ten lines below at 2 x 50 = 100 each. The total worked
        // out in floorRun() is then 1000 + 100 = 1100.
        con.execute(QStringLiteral("INSERT INTO OE (ID, TYPE, NUMBER, TERMS, LAYDATE, SUBTOTAL, FEDTAX, PRINTED, POSTED) "
                                   "VALUES ('1001', 'I', :N, '', :L, 1000, 100, FALSE, FALSE)"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("L"), QDate(2026, 1, 10)}});
        // Record numbers 1 to 10 are the top-level lines, marked by ParentRec 0. Record 5 is the
        // kit, and its number is what the two parts below carry as their parent.
        for (int l = 1; l <= 10; ++l) {
            const bool kit = l == 5;
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], "
                                       "QtyOrder, QtyShip, Price, Extend, Cost, SalesCost, Taxable, Rounding) VALUES "
                                       "('I', :N, :R, 0, :R, :I, 'Bench line', 2, 2, 50, 100, 25, 25, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(l)},
                         {QStringLiteral("I"), QString::fromLatin1(kit ? "BENCH-KIT" : "ASPEN-OAT").rightJustified(15)}});
        }
        // The parts get records 11 and 12 and the same ListOrder, so they sort after all ten lines
        // and not next to their kit. Their extends of 50 + 50 add up to the kit's own 100.
        for (int c = 1; c <= 2; ++c)
            con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ParentRec, ListOrder, Item, [Desc], "
                                       "QtyOrder, QtyShip, Price, Extend, Cost, SalesCost, Taxable, Rounding) VALUES "
                                       "('I', :N, :R, 5, :R, :I, 'Kit part', 2, 2, 25, 50, 10, 10, 'S', 0)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("R"), double(10 + c)},
                         {QStringLiteral("I"), QStringLiteral("UND-FOAM10").rightJustified(15)}});
        // Both cuts hang on record 1. The cut ids of the two sets must not meet: BS with d up to
        // 100 uses 11 to 1002, while BL starts at 100011 because of the added 100000.
        for (int c = 1; c <= 2; ++c)
            con.execute(QStringLiteral("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, LocnDesc, CutID) "
                                       "VALUES ('I', :N, :I, 1, 1, 'Room', :C)"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("I"), QStringLiteral("ASPEN-OAT").rightJustified(15)},
                         {QStringLiteral("C"), double(d * 10 + c) + (prefix == u"BL" ? 100000.0 : 0.0)}});
    }
    // This function runs once per prefix on the same database, so the item is inserted only when
    // it isn't there yet; the second call leaves the first call's row alone.
    con.execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC], TYPE, TAXABLE) SELECT :I, 'Bench kit', 6, 'S' "
                               "WHERE NOT EXISTS (SELECT 1 FROM ITEM WHERE ITEM = :I)"),
                {{QStringLiteral("I"), QStringLiteral("BENCH-KIT").rightJustified(15)}});
    tx.commit();
}

// Times the program's own path from the selection to the PDF and returns the figure of bestOf().
// Building the objects is inside the measured lambda, so each repetition starts with a fresh
// TOEDocData and layout run.
double timeRun(TdmSys &sys, const QString &prefix, const QString &pdf, int repetitions)
{
    return bench::bestOf(
        [&] {
            TOEDocData data(sys);
            // For BS the filter becomes O.NUMBER LIKE '%BS%': only the %1 is replaced, and the
            // percent signs on both sides stay as wildcards. floorRun() builds the same pattern,
            // so both sides select the same invoices.
            data.BuildHeaders(TDocSelection::Status(dtInvoice, QStringLiteral("O.NUMBER LIKE '%%1%'").arg(prefix)));
            data.BuildPayments();
            data.OpenNotes();
            data.BuildLines(pkStandard);
            // The run is declared after the data it is bound to, so it is destroyed first and
            // never outlives that data.
            layout::TLayoutRun run(&sys);
            data.Bind(run);
            run.SetDestination(layout::TLayoutDestination::File);
            run.SetOutputFile(pdf);
            run.Execute(kReportStandard);
        },
        repetitions);
}

// The floor of timeRun(), doing its work the way a careful programmer would
// on the C interface: the invoices with their customers, receipts, product
// classes, payments, lines and cuts each read in one statement for the whole
// run; working tables of the header, payment and line rows (with cuts and
// without) written by one prepared insert each, in one unit (pipelined on
// PostgreSQL); the notes read for the documents of the header table; then
// the working tables read back in print order and drawn, the header and the
// totals boxed. The working tables are made once on the connection
// (`tablesMade` tells) and emptied after each run, as ours keeps its own.
double floorRun(bench::CFloor &c, bool &tablesMade, const QString &prefix, const QString &pdf, int repetitions)
{
    // The inserts below name no columns, so the column order here is a contract with the row lists
    // built later: 17 values for fh, 6 for fp and 10 each for fl and fn. A column added or moved
    // here has to be added or moved there too. Amounts are numeric(19,4), which is why they are
    // formatted with four decimals.
    const auto makeTables = [&] {
        c.run("CREATE TEMP TABLE fh (number char(8), type char(1), id char(6), dsp_name char(75), bill_1 char(75), "
              "bill_2 char(35), bill_3 char(75), laydate date, due date, terms char(35), subtotal numeric(19,4), "
              "fedtax numeric(19,4), total numeric(19,4), totalpayments numeric(19,4), balance numeric(19,4), "
              "receipts text, products text)");
        c.run("CREATE INDEX fh_number ON fh (number)");
        c.run("CREATE TEMP TABLE fp (number char(8), type char(2), \"date\" date, \"desc\" char(40), "
              "amt numeric(19,4), reference char(6))");
        c.run("CREATE INDEX fp_number ON fp (number)");
        for (const char *create :
             {"CREATE TEMP TABLE fl (number char(8), seq integer, item char(15), \"desc\" char(35), qtyship double "
              "precision, price numeric(19,4), extend numeric(19,4), extendinc numeric(19,4), iscut boolean, "
              "locndesc char(30))",
              "CREATE TEMP TABLE fn (number char(8), seq integer, item char(15), \"desc\" char(35), qtyship double "
              "precision, price numeric(19,4), extend numeric(19,4), extendinc numeric(19,4), iscut boolean, "
              "locndesc char(30))"})
            c.run(create);
        c.run("CREATE INDEX fl_number ON fl (number)");
        c.run("CREATE INDEX fn_number ON fn (number)");
    };
    return bench::bestOf(
        [&] {
            // The tables are temporary and belong to the connection, so the flag is the caller's
            // and lasts across calls. Only the first repetition of the first call pays for
            // creating them; a second attempt on the same connection would fail because the names
            // exist.
            if (!tablesMade) {
                makeTables();
                tablesMade = true;
            }
            const QString like = QLatin1Char('%') + prefix + QLatin1Char('%');

            std::map<QString, std::pair<int, int>> terms; // by description: mode, day
            c.each("SELECT \"desc\", mode, day FROM terms", {}, [&](const bench::CFloor::Row &r) {
                terms[r.text(0)] = {int(r.integer(1)), int(r.integer(2))};
            });
            // Tax rates in percent by code. The code is trimmed and put in upper case here and
            // again at the lookup, so padding or case in a line's tax code doesn't lose the rate.
            std::map<QString, double> rates;
            c.each("SELECT id, rate FROM gstrates", {}, [&](const bench::CFloor::Row &r) {
                rates[r.text(0).trimmed().toUpper()] = r.number(1);
            });
            // Both lists are keyed by the invoice number exactly as read, blanks included, and
            // looked up later with the number from oe in the same form. The ORDER BY fixes the
            // order in which the entries are joined with commas.
            std::map<QString, QStringList> receipts, mainProducts;
            c.each("SELECT invno, receipt FROM banking WHERE oedt = 'I' AND invno LIKE ? ORDER BY invno, receipt", {like},
                   [&](const bench::CFloor::Row &r) { receipts[r.text(0)] << r.text(1).trimmed(); });
            c.each("SELECT d.number, d.\"desc\" FROM oedet d INNER JOIN item i ON d.item = i.item INNER JOIN itemclass k "
                   "ON i.class = k.class WHERE d.type = 'I' AND d.number LIKE ? AND (k.mainprod = TRUE OR k.secprod = TRUE) "
                   "ORDER BY d.number, d.listorder",
                   {like}, [&](const bench::CFloor::Row &r) { mainProducts[r.text(0)] << r.text(1).trimmed(); });
            // Payments are summed per invoice while their rows are collected for fp, so one pass
            // serves both. The amounts are summed with the sign they have in ar; the header turns
            // the sign.
            std::map<QString, double> paid;
            std::vector<QStringList> payRows;
            c.each("SELECT invno, type, \"date\", \"desc\", amt, reference FROM ar WHERE oedt = 'I' AND invno LIKE ? "
                   "AND bal = amt AND type = 'UN' ORDER BY invno, \"date\"",
                   {like}, [&](const bench::CFloor::Row &r) {
                       paid[r.text(0)] += r.number(4);
                       payRows.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)});
                   });
            std::vector<QStringList> headRows;
            // The outer joins keep an invoice whose job, entity, area or customer is absent; an
            // inner join would drop it from the print. For a customer not found the name and
            // address columns are null.
            c.each("SELECT o.number, o.type, o.id, o.laydate, o.terms, o.subtotal, o.fedtax, c.company, c.firstname, "
                   "c.addr1, c.addr2, c.city, c.zip, c.busres FROM oe o LEFT JOIN jobs j ON j.jobno = o.jobno LEFT JOIN "
                   "entity e ON e.entity = o.entity LEFT JOIN oearea a ON a.code = o.area LEFT JOIN cust c ON c.id = o.id "
                   "WHERE o.type = 'I' AND o.number LIKE ? ORDER BY o.number",
                   {like}, [&](const bench::CFloor::Row &r) {
                       const QString number = r.text(0), company = r.text(7).trimmed();
                       // A nonzero busres prints the company field alone; otherwise the first name
                       // is put before it. The outer trim removes the blank left over when one of
                       // the two is empty.
                       const QString name = r.integer(13) != 0 ? company : (r.text(8).trimmed() + QLatin1Char(' ') + company).trimmed();
                       const QDate lay = QDate::fromString(r.text(3).left(10), Qt::ISODate);
                       const auto t = terms.find(r.text(4));
                       // Unknown terms or an unreadable lay date leave the due date invalid, and
                       // its text is then empty. Mode 0 adds the days: 2026-01-10 with 30 days
                       // gives 2026-02-09. Any other mode gives the first of the following month,
                       // here 2026-02-01.
                       const QDate due = t == terms.end() || !lay.isValid() ? QDate()
                                         : t->second.first == 0 ? lay.addDays(t->second.second)
                                                                : QDate(lay.year(), lay.month(), 1).addMonths(1);
                       // Negating the sum shows payments as a positive figure that is taken off
                       // the total: with 1100 due and -300 in ar, payments are 300 and the balance
                       // is 800. An invoice without payments gets a zero entry from the map, so
                       // its balance equals its total.
                       const double total = r.number(5) + r.number(6), payments = -paid[number];
                       headRows.push_back({number, r.text(1), r.text(2), name, name, r.text(9),
                                           (r.text(11).trimmed() + QLatin1Char(' ') + r.text(12).trimmed()).trimmed(),
                                           lay.toString(Qt::ISODate), due.toString(Qt::ISODate), r.text(4),
                                           QString::number(r.number(5), 'f', 4), QString::number(r.number(6), 'f', 4),
                                           QString::number(total, 'f', 4), QString::number(payments, 'f', 4),
                                           QString::number(total - payments, 'f', 4),
                                           receipts[number].join(QStringLiteral(", ")),
                                           mainProducts[number].join(QStringLiteral(", "))});
                   });
            // Lines with their kits' parts summed and their cuts below them.
            struct Cut {
                double parent, qty;
                QString where;
            };
            // The key is the trimmed number, unlike the maps above, and endDoc trims its lookup to
            // match.
            std::map<QString, std::vector<Cut>> cutsOf;
            c.each("SELECT number, parentrec, quantity, locndesc FROM itemcuts WHERE type = 'I' AND number LIKE ? "
                   "ORDER BY number, parentrec, cutid",
                   {like}, [&](const bench::CFloor::Row &r) {
                       cutsOf[r.text(0).trimmed()].push_back({r.number(1), r.number(2), r.text(3)});
                   });
            // Two row sets come from the same lines: withCuts fills fl, which is drawn, and noCuts
            // fills fn. For the invoices made here that is 12 and 10 rows per invoice.
            std::vector<QStringList> withCuts, noCuts;
            // One counter runs over all documents and is never reset, so seq is unique within a
            // table and gives the reading order inside each number.
            int seq = 0;
            QString lastNumber;
            std::map<double, double> kitParts; // extend by parent record, of the current document
            std::vector<std::tuple<QStringList, double, double>> docLines; // row, record, rate
            // Finishes the lines held back for one document. They have to wait because a kit's
            // parts arrive after the kit itself (records 11 and 12 after 5), so its sum is known
            // only when the whole document has been read. Clearing both containers at the end
            // matters because record numbers start again at 1 in the next invoice, and old sums
            // would land on its lines.
            const auto endDoc = [&] {
                for (auto &[row, record, rate] : docLines) {
                    // Indexes into the row follow the columns of fl: 5 is price, 6 extend, 7
                    // extendinc. A line with parts has its own extend replaced by their sum, 50 +
                    // 50 = 100.0000 for the bench kit; a line without parts keeps what was read.
                    if (const auto k = kitParts.find(record); k != kitParts.end())
                        row[6] = QString::number(k->second, 'f', 4);
                    // Must come after the kit's sum is set, since it reads row[6]. At a rate of 10
                    // an extend of 100 becomes 110.0000; a rate of 0 leaves it unchanged.
                    row[7] = QString::number(row[6].toDouble() * (1 + rate / 100), 'f', 4);
                    noCuts.push_back(row);
                    withCuts.push_back(row);
                    for (const Cut &cut : cutsOf[row[0].trimmed()])
                        if (cut.parent == record) {
                            // A cut is priced at its parent line's price times its own quantity,
                            // so one unit at 50 gives 50.0000, and it takes the parent's tax rate
                            // as well.
                            const double extend = row[5].toDouble() * cut.qty;
                            withCuts.push_back({row[0], QString::number(++seq), row[2], cut.where, QString::number(cut.qty),
                                                row[5], QString::number(extend, 'f', 4),
                                                QString::number(extend * (1 + rate / 100), 'f', 4), QStringLiteral("1"),
                                                cut.where});
                        }
                }
                docLines.clear();
                kitParts.clear();
            };
            c.each("SELECT d.number, d.item, d.\"desc\", d.qtyship, d.price, d.extend, d.recordno, d.parentrec, d.taxable, "
                   "i.type, i.uofmsales, i.binlocation FROM oedet d LEFT JOIN item i ON i.item = d.item WHERE d.type = 'I' "
                   "AND d.number LIKE ? ORDER BY d.number, d.listorder, d.recordno",
                   {like}, [&](const bench::CFloor::Row &r) {
                       const QString number = r.text(0);
                       // The rows are sorted by number, so a change of number means the previous
                       // document is complete. On the first row nothing is held yet and endDoc
                       // adds nothing.
                       if (number != lastNumber) {
                           endDoc();
                           lastNumber = number;
                       }
                       // A row with a parent only adds its extend to that parent's sum and
                       // produces no line of its own. The sum is kept by record number, so it
                       // doesn't matter whether the parent has been read already.
                       if (r.number(7) != 0) {
                           kitParts[r.number(7)] += r.number(5);
                           return;
                       }
                       // A tax code that isn't in the table counts as rate 0, which makes
                       // extendinc equal to extend.
                       const auto rate = rates.find(r.text(8).trimmed().toUpper());
                       docLines.emplace_back(QStringList{number, QString::number(++seq), r.text(1), r.text(2), r.text(3),
                                                         r.text(4), r.text(5), QString(), QStringLiteral("0"), QString()},
                                             r.number(6), rate == rates.end() ? 0.0 : rate->second);
                   });
            // No change of number follows the last document, so it has to be finished here;
            // without this call its lines would be absent from both tables.
            endDoc();
            // One transaction spans the four bulk inserts, which avoids a commit per table or row.
            c.begin();
            c.writeMany("INSERT INTO fh VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", headRows);
            c.writeMany("INSERT INTO fp VALUES (?, ?, ?, ?, ?, ?)", payRows);
            c.writeMany("INSERT INTO fl VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", withCuts);
            c.writeMany("INSERT INTO fn VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", noCuts);
            c.commit();
            // The joins take their documents from fh, so the notes can be read only after the
            // header rows are written. The rows are fetched into memory for the work of reading
            // them and aren't drawn.
            std::vector<QStringList> notes, lineNotes;
            c.run("SELECT n.* FROM oenote n INNER JOIN fh h ON h.number = n.number AND h.type = n.type "
                  "ORDER BY n.number, n.type",
                  {}, &notes);
            c.run("SELECT n.type, n.number, n.parentrec, n.notes FROM oedtnote n INNER JOIN fh h ON h.number = n.number "
                  "AND h.type = n.type ORDER BY n.number, n.type, n.parentrec",
                  {}, &lineNotes);

            // The three results are all sorted by number first, which the drawing loop depends on.
            // The positions used with value() below follow these select lists, not the column
            // order of the tables.
            std::vector<QStringList> headers, lines, payments;
            c.run("SELECT number, dsp_name, bill_2, bill_3, laydate, due, subtotal, fedtax, total, totalpayments, "
                  "balance, receipts FROM fh ORDER BY number",
                  {}, &headers);
            c.run("SELECT number, item, \"desc\", qtyship, price, extend FROM fl ORDER BY number, seq", {}, &lines);
            c.run("SELECT number, \"date\", \"desc\", amt FROM fp ORDER BY number, \"date\"", {}, &payments);
            bench::PdfFloor out(pdf, ReportFontFamily());
            // These two positions only move forward across all invoices, so lines and payments are
            // merged with the headers in one pass instead of being searched per invoice. This
            // works as long as the sort orders agree and each line or payment belongs to a header:
            // a row with no matching header would hold its position there for the rest of the run.
            size_t l = 0, p = 0;
            for (size_t h = 0; h < headers.size(); ++h) {
                const QStringList &head = headers[h];
                // The page change falls between invoices, so none is asked for before the first
                // one.
                if (h > 0)
                    out.page();
                out.box(4 * 13 + 22);
                out.row({QStringLiteral("Tax Invoice"), head.value(0), head.value(4)}, 22);
                out.row({head.value(1), head.value(2), head.value(3)});
                out.row({QStringLiteral("Due"), head.value(5), head.value(11)});
                out.row({QString(), QString(), QString()});
                for (; l < lines.size() && lines[l].value(0) == head.value(0); ++l) {
                    const QStringList &line = lines[l];
                    out.row({line.value(1).trimmed(), line.value(2), line.value(3), line.value(5)});
                }
                for (; p < payments.size() && payments[p].value(0) == head.value(0); ++p)
                    out.row({payments[p].value(1), payments[p].value(2), payments[p].value(3)});
                out.box(4 * 13 + 9);
                out.row({QString(), QStringLiteral("Subtotal"), head.value(6)}, 22);
                out.row({QString(), QStringLiteral("GST"), head.value(7)});
                out.row({QString(), QStringLiteral("Payments"), head.value(9)});
                out.row({QString(), QStringLiteral("Balance"), head.value(10)});
            }
            // The inserts only append, so the tables must be empty before the next repetition or
            // the next size. Otherwise a second run over 100 invoices would read back 200 headers.
            // The deletes are part of the measured time.
            for (const char *empty : {"DELETE FROM fh", "DELETE FROM fp", "DELETE FROM fl", "DELETE FROM fn"})
                c.run(empty);
        },
        repetitions);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to be
    // set before it. With offscreen the benchmark runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Set before the dataset is constructed. The variable is cleared when there is no argument, so
    // a value inherited from the shell can't change which database is measured.
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    ui::ScopedScriptedPrompter prompts;
    // Holds the four PDFs and is deleted with them when main() returns.
    QTemporaryDir dir;
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    auto sys = TdmSys::Create(dataset.path());
    EnsureOEDocLayouts();
    // Both sets are written before anything is timed, so the run over 100 invoices also works on
    // tables that hold the other 1,000. The prefixes alone keep the two selections apart.
    makeInvoices(*sys->MainCon(), QStringLiteral("BS"), 100);
    makeInvoices(*sys->MainCon(), QStringLiteral("BL"), 1000);
    const int repetitions = 3;
    bench::printRepetitions(repetitions);
    const double s100 = timeRun(*sys, QStringLiteral("BS"), dir.filePath(QStringLiteral("s.pdf")), repetitions);
    const double s1000 = timeRun(*sys, QStringLiteral("BL"), dir.filePath(QStringLiteral("l.pdf")), repetitions);
    std::printf("standard document 100 invoices: %.4f\n", s100);
    std::printf("standard document 1000 invoices: %.4f\n", s1000);
    std::printf("ratio: %.1f\n", s1000 / s100);
    // One connection serves both floor calls, because the temporary tables exist only on it and
    // floorTables tells the second call that they are there.
    bench::CFloor cfloor(dataset.path());
    bool floorTables = false;
    const double f100 =
        floorRun(cfloor, floorTables, QStringLiteral("BS"), dir.filePath(QStringLiteral("fs.pdf")), repetitions);
    const double f1000 =
        floorRun(cfloor, floorTables, QStringLiteral("BL"), dir.filePath(QStringLiteral("fl.pdf")), repetitions);
    // These lines start with the same names as the ones above but carry three figures. The last is
    // our time divided by the floor's: 0.9 against 0.3 seconds prints 3.0, and a value below 1
    // would mean ours was faster.
    std::printf("standard document 100 invoices: %.4f %.4f %.1f\n", s100, f100, s100 / f100);
    std::printf("standard document 1000 invoices: %.4f %.4f %.1f\n", s1000, f1000, s1000 / f1000);
    return 0;
}
