// Order documents at a shop's size: each step of the document engine beside a
// floor that does the same reads and writes on the database's own C interface
// (sqlite3, libpq; CInterface.h) in the same process, and how each grows with
// the document (30 to 300 lines) or with the shop (a tenth of its size to all
// of it). Documents are keyed as a shop keys them, another item on every line;
// the figures of documents of one item stay beside them.
//
//   zarn-bench-shop [postgresql://...] [--full] [--only NAME[,NAME...]]
//
// The shop is the dataset command's demonstration shop with a generated
// history written in bulk (ShopGenerator.h): by default a hundredth and then
// a tenth of a full-size shop, which keeps the run short; with --full a tenth
// and then the full size (100,000 customers, 50,000 items, 500,000 documents
// of 3 to 10 lines, one customer with 2,000 documents). Prints the count of
// runs each figure is the best of, then "name: ours floor ratio" per
// operation and "name growth: ratio" per growth figure; peak memory in kB.
// --only measures just the operations whose names hold one of the words given
// (say "--only PostLine,totals"), for a quicker look at one step.
#include "Args.h"
#include "BestOf.h"
#include "CInterface.h"
#include "PickFloors.h"
#include "ModuleStarts.h"
#include "ProcessRun.h"
#include "TotalsFloor.h"
#include "ShopGenerator.h"
#include "zarn/base/IniFile.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Settings.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/DocTree.h"
#include "zarn/orders/LazyTree.h"
#include "zarn/orders/ListItemPick.h"
#include "zarn/orders/NewInv.h"
#include "zarn/picklists/PickListTypes.h"
#include "zarn/ui/DataControls.h"
#include "zarn/test/TestDataset.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <array>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zarn;
using namespace zarn::orders;
using zarn::bench::ProcessRun;
using zarn::bench::runProcess;

namespace {

constexpr int Repetitions = 7;
// Rounds of line posts into documents of each size, taken by turns.
constexpr int PostRounds = 5;

void report(const char *name, double ours, double floor)
{
    std::printf("%s: %.6f %.6f %.1f\n", name, ours, floor, ours / floor);
    std::fflush(stdout);
}

struct Shop {
    std::unique_ptr<TdmSys> sys;
    THeadlessEditor editor;
    THeadlessMainWindow mainWindow;
    std::unique_ptr<TdmNewInv> dm;
    db::ConnectionPtr con;

    explicit Shop(const QString &path)
    {
        sys = TdmSys::Create(path);
        con = sys->MainCon();
        dm = std::make_unique<TdmNewInv>(*sys, editor, mainWindow);
    }

    // A new header of customer 1001 saved through the engine; its number.
    QString header(TDocType kind)
    {
        editor.docType = kind;
        dm->SetCustomerChoice(QStringLiteral("1001"));
        dm->NewDocument(kind);
        dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
        dm->SetJobNoText(QStringLiteral("1001"));
        dm->SaveHeader();
        return dm->tblOE_[QStringLiteral("NUMBER")].asString();
    }

    // A document of `lines` lines of `item`, the lines written directly with
    // `figures` (quantity shipped and ordered, price, extension, cost, sales
    // cost); left open. With `distinct`, line i is of generated item
    // `distinct(i)` instead.
    QString document(TDocType kind, int lines, const QString &item, const QString &figures,
                     const std::function<QString(int)> &distinct = {})
    {
        const QString number = header(kind);
        const QString type = kind == dtOrder ? QStringLiteral("O") : QStringLiteral("I");
        db::Transaction tx(*con);
        for (int i = 1; i <= lines; ++i)
            con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, QtyOrder, "
                                        "Price, Extend, Cost, SalesCost, Taxable, OnSale, QGConfirm) VALUES (:T, :N, :R, :R, :I, "
                                        "'Bench line', %1, 'S', :F, :F)")
                             .arg(figures),
                         {{QStringLiteral("T"), type}, {QStringLiteral("N"), number}, {QStringLiteral("R"), i},
                          {QStringLiteral("I"), distinct ? distinct(i) : item}, {QStringLiteral("F"), false}});
        tx.commit();
        dm->OpenDocument(number, kind);
        return number;
    }

    // An order of `lines` product lines, each of another of the shop's
    // generated items (the generator's mix of stock and roll items) unless
    // `oneItem`.
    QString order(int lines, bool oneItem = false)
    {
        ++documents;
        return document(dtOrder, lines, RightJustify(QStringLiteral("ASPEN-OAT"), 15),
                        QStringLiteral("3.5, 3.5, 149, 521.5, 78.5, 78.5"),
                        oneItem ? std::function<QString(int)>()
                                : [this](int i) { return bench::GeneratedItem(1 + (documents * 331 + i) % items); });
    }
    int items = 1;
    int documents = 0;

    void postLine()
    {
        dm->AppendLine();
        dm->SetLineItem(QStringLiteral("ASPEN-OAT"));
        dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
        dm->PostLine();
    }

    // An invoice of `lines` lines of generated stock items, each another.
    QString stockInvoice(int lines)
    {
        ++documents;
        return document(dtInvoice, lines, bench::GeneratedItem(StockItem), QStringLiteral("2, 2, 30, 60, 12, 12"),
                        [this](int i) { return bench::GeneratedItem(StockItem * (1 + (documents * 331 + i) % (items / StockItem))); });
    }
    // Generated items of every fifth number are stock items.
    static constexpr int StockItem = 5;
};

// The totals of a completed document written to its header, summed as a
// totals pass sums them.
void floorWriteTotals(bench::CFloor &c, const QString &number, const QString &type)
{
    const bench::FloorTotals t = bench::floorTotals(c, bench::floorOpen(c, number, type));
    c.run("UPDATE oe SET subtotal = ?, fedtax = ?, cost = ? WHERE number = ? AND type = ?",
          {QString::number(t.subTotal, 'f', 2), QString::number(t.tax, 'f', 2), QString::number(t.cost, 'f', 2), number,
           type});
}

// The floor of opening a document and walking it with the fields its grid
// shows: the header, then the lines whole (the editor holds every column of
// each line, to edit it in place) joined to what the grid shows of their
// items, every value read. The grid's lines are those of the document
// itself (no kit's components), in its order: list place, then the line's
// own number between lines of one place.
void floorWalk(bench::CFloor &c, const QString &number)
{
    c.run("SELECT * FROM oe WHERE number = ? AND type = 'O'", {number});
    c.run("SELECT d.*, i.type, i.paycomm, i.commrate, i.supplylot, i.localrefno, i.binlocation, i.cost_a FROM oedet d "
          "LEFT JOIN item i ON i.item = d.item WHERE d.number = ? AND d.type = 'O' AND d.parentrec IS NULL "
          "ORDER BY d.listorder, d.recordno",
          {number});
}

// The floor's completion of a stock invoice: its lines read with their
// items, each line's stock issued, the totals summed and the header marked,
// in one unit of work.
void floorComplete(bench::CFloor &c, const QString &number)
{
    c.begin();
    std::vector<QStringList> lines;
    c.run("SELECT d.item, d.qtyship, i.type FROM oedet d JOIN item i ON i.item = d.item WHERE d.number = ? AND d.type = 'I'",
          {number}, &lines);
    for (const QStringList &l : lines)
        if (l[2].toInt() == 1)
            c.run("UPDATE item SET onhand = onhand - ? WHERE item = ?", {l[1], l[0]});
    floorWriteTotals(c, number, QStringLiteral("I"));
    c.run("UPDATE oe SET complete = TRUE WHERE number = ? AND type = 'I'", {number});
    c.commit();
}

// The item pick's statement for its grid's first page of rows (as many as
// the pick reads as it opens), with the pick's columns, joins, filters and
// order; `find` narrows it as the find box does.
void floorItemPick(bench::CFloor &c, const QString &find, std::vector<QStringList> *rows = nullptr)
{
    static const std::string pick =
        "SELECT i.item, i.\"desc\", v.company, c.classdesc, i.supplylot, i.onhand, i.discontd, i.kitno, i.type, "
        "UPPER(i.\"desc\") sortdesc, UPPER(i.supplylot) sortdye, "
        "(SELECT COUNT(*) FROM sale s WHERE s.item = i.item AND s.startdt <= ? AND s.enddt >= ?) onsale "
        "FROM (item i LEFT OUTER JOIN vend v ON i.vendor = v.id) LEFT OUTER JOIN itemclass c ON i.class = c.class "
        "WHERE ((i.type IN (1,8) AND (i.onhand <> 0)) OR (NOT i.type IN (1,8))) "
        "AND (((i.discontd IS NULL) OR (i.discontd = FALSE)) OR ((i.discontd = TRUE) AND (i.onhand <> 0))) ";
    static const std::string page = " LIMIT " + std::to_string(ui::DataSetModel::PageSize);
    // Empty keys first, as the key index holds them on both backends.
    static const std::string all = pick + "ORDER BY i.item NULLS FIRST" + page;
    // The find compared as the server sees ours, so that it takes the same
    // index: PostgreSQL upper-cases every alphabet's letters.
    const auto finding = [&](const char *trimmedUpper) {
        return pick + "AND " + trimmedUpper + " LIKE ? ORDER BY i.item NULLS FIRST" + page;
    };
    static const std::string foundLite = finding("UPPER(TRIM(i.item))");
    static const std::string foundPg = finding("UPPER(TRIM(i.item) COLLATE \"und-x-icu\") COLLATE \"C\"");
    const std::string &found = c.postgres() ? foundPg : foundLite;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    if (find.isEmpty())
        c.run(all.c_str(), {today, today}, rows);
    else
        c.run(found.c_str(), {today, today, find + QLatin1Char('%')}, rows);
}

// The floor of what the item pick reads, unpainted: as it opens, the
// settings and the user's Find By rights; then the first screen (of `find`'s
// rows when given) and the first row's details.
void floorItemPickReads(bench::CFloor &c, const QString &find)
{
    if (find.isEmpty()) {
        c.run("SELECT qtydec, multiloc, multiacct, deffindtyp, deffindin FROM sys");
        c.run("SELECT DISTINCT l.menu FROM levels v INNER JOIN lists l ON v.\"group\" = l.\"group\" "
              "WHERE UPPER(l.module) = ? AND UPPER(v.username) = UPPER(?) AND l.menu IN (?, ?, ?, ?, ?)",
              {QStringLiteral("QX"), QString(), QStringLiteral("18"), QStringLiteral("19"), QStringLiteral("20"),
               QStringLiteral("21"), QStringLiteral("78")});
    }
    std::vector<QStringList> rows;
    floorItemPick(c, find, &rows);
    if (!rows.empty())
        bench::floorItemDetails(c, rows.front().value(0));
}

// The floor of a find in the open item pick: the rows found as
// floorItemPick finds them, shown in place of the last ones in a plain
// table and painted.
void floorItemPickFindShown(bench::CFloor &c, QTableWidget &table, const QString &find)
{
    std::vector<QStringList> rows;
    floorItemPick(c, find, &rows);
    bench::showRows(table, rows);
    QCoreApplication::processEvents();
}

// The floor of opening the item pick: its first screen read as
// floorItemPick reads it, shown in a plain table of a new window as large as
// the pick's grid (as many rows on screen), painted.
void floorItemPickShown(bench::CFloor &c, const QSize &grid)
{
    std::vector<QStringList> rows;
    floorItemPick(c, QString(), &rows);
    QTableWidget table(0, 9);
    bench::showRows(table, rows);
    table.resize(grid);
    table.show();
    QCoreApplication::processEvents();
}

// The floor of the document tree: the customer's documents counted by kind
// (the tree's first level), and with `all` every document read as the
// opened branches show them (its number, date, posted, job's description,
// conversion and order of writing).
void floorDocTree(bench::CFloor &c, const QString &customer, bool all)
{
    c.run("SELECT type, COUNT(*) FROM oe WHERE id = ? AND type <> 'M' GROUP BY type", {customer});
    if (all)
        c.run("SELECT o.type, o.number, o.\"date\", o.posted, j.\"desc\", o.zrecno, o.typeto "
              "FROM oe o LEFT OUTER JOIN jobs j ON j.jobno = o.jobno WHERE o.id = ? AND o.type <> 'M' "
              "ORDER BY o.type, o.\"date\" DESC, o.zrecno",
              {customer});
}

// The floor of a program's start: the dataset opened, its system row read,
// an empty main window shown, ended once the message loop runs.
int rawStart(int argc, char **argv, const QString &path)
{
    QApplication app(argc, argv);
    db::ConnectionPtr con = db::Connection::open(path);
    con->scalar(QStringLiteral("SELECT COUNT(*) FROM Sys"));
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

// The floor's line post: the item read with the line's tax rate, the line
// written, the item's stock on hand moved by the line's quantity (an order's
// product line takes its stock as ours does), the header's sum and tax moved
// by the line and the customer's work in progress with them, in one unit of
// work. On PostgreSQL the header and the balance move in one statement, as
// ours moves them.
void floorPostLine(bench::CFloor &c, const QString &number, int recordNo)
{
    const QString item = RightJustify(QStringLiteral("ASPEN-OAT"), 15);
    c.begin();
    std::vector<QStringList> price;
    c.run("SELECT i.price_a, g.rate FROM item i LEFT JOIN gstrates g ON g.id = ? WHERE i.item = ?", {QStringLiteral("S"), item},
          &price);
    c.run("UPDATE item SET onhand = COALESCE(onhand, 0) - 2 WHERE item = ?", {item});
    const QString p = price.empty() ? QStringLiteral("0") : price.front().value(0);
    const double rate = price.empty() ? 0 : price.front().value(1).toDouble();
    const QString extend = QString::number(p.toDouble() * 2, 'f', 2);
    const QString tax = QString::number(extend.toDouble() * rate / 100, 'f', 2);
    const QString moved = QString::number(extend.toDouble() + tax.toDouble(), 'f', 2);
    c.run("INSERT INTO oedet (type, number, recordno, listorder, item, \"desc\", qtyship, price, extend) "
          "VALUES ('O', ?, ?, ?, ?, 'Floor line', 2, ?, ?)",
          {number, QString::number(recordNo), QString::number(recordNo), item, p, extend});
    if (c.postgres()) {
        c.run("WITH h AS (UPDATE oe SET subtotal = COALESCE(subtotal, 0) + ?, fedtax = COALESCE(fedtax, 0) + ? "
              "WHERE number = ? AND type = 'O' RETURNING id) "
              "UPDATE custbal SET wip = COALESCE(wip, 0) + ? FROM h WHERE custbal.custid = h.id",
              {extend, tax, number, moved});
    } else {
        c.run("UPDATE oe SET subtotal = COALESCE(subtotal, 0) + ?, fedtax = COALESCE(fedtax, 0) + ? WHERE number = ? AND type = 'O'",
              {extend, tax, number});
        c.run("UPDATE custbal SET wip = COALESCE(wip, 0) + ? WHERE custid = (SELECT id FROM oe WHERE number = ? AND type = 'O')",
              {moved, number});
    }
    c.commit();
}

// The floor's new number: the counter moved and the number checked by key,
// padded and bare as ours checks it (an imported number may be stored bare).
QString floorNumber(bench::CFloor &c)
{
    c.begin();
    std::vector<QStringList> taken;
    c.run("UPDATE sys SET oeinvoice = oeinvoice + 1");
    c.run("SELECT oeinvoice FROM sys", {}, &taken);
    const QString bare = QString::number(taken.front().value(0).toDouble(), 'f', 0);
    const QString number = RightJustify(bare, 8);
    c.run("SELECT COUNT(*) FROM oe WHERE number IN (?, ?) AND type = 'I'", {number, bare});
    c.commit();
    return number;
}

// The floor's new header, with the reads and writes a header needs: the
// customer's defaults read when it is chosen, the number taken as
// floorNumber does, the salesman and job checked, then in one unit of work
// the terms note, the header row and the salesman's commission row written.
void floorHeader(bench::CFloor &c)
{
    const QString customer = RightJustify(QStringLiteral("1001"), 6);
    const QString salesman = QStringLiteral("Hemi Walker");
    std::vector<QStringList> terms;
    c.run("SELECT terms FROM cust WHERE id = ?", {customer}, &terms);
    const QString term = terms.empty() ? QString() : terms.front().value(0);
    const QString number = floorNumber(c);
    c.run("SELECT costcenter FROM salesmen WHERE salesman = ?", {salesman});
    c.run("SELECT jobno FROM jobs WHERE jobno = ?", {customer});
    c.begin();
    c.run("INSERT INTO oenote (number, type, terms) SELECT ?, 'I', longdesc FROM terms WHERE \"desc\" = ?", {number, term});
    c.run("INSERT INTO oe (number, type, id, salesman, terms, jobno, subtotal) VALUES (?, 'I', ?, ?, ?, ?, 0)",
          {number, customer, salesman, term, customer});
    c.run("INSERT INTO commissn (salesman, id, number, doctype, paid, amount, cost, commission, bal) "
          "VALUES (?, ?, ?, 'I', FALSE, 0, 0, 0, 0)",
          {salesman, customer, number});
    c.commit();
}

// Opening and walking a document with the fields its grid shows, a totals
// pass and a line post, at 30 and 300 lines: documents of another item on
// every line, then of one item.
template <class Best>
void documentSteps(Shop &shop, bench::CFloor &cfloor, const Best &best)
{
    static const char *const shown[] = {"Item",     "Desc",   "DSPQty",      "Price",      "CostCalc", "DispCost",
                                        "ExtendCalc", "Margin", "Commission", "RollDSP",    "BinLocation", "CalcDesc",
                                        "ImIndex"};
    for (const bool oneItem : {false, true}) {
        const QByteArray kind = oneItem ? QByteArray(", one item") : QByteArray();
        for (int lines : {30, 300}) {
            const QString doc = shop.order(lines, oneItem);
            const QByteArray name = QByteArray::number(lines) + " lines" + kind;
            // Open and walk every line reading what the grid shows.
            // The walk changes nothing, so it runs by turns with its floor.
            const auto [walk, walkFloor] = bench::bestOfTurns([&] {
                shop.dm->OpenDocument(doc, dtOrder);
                qsizetype read = 0;
                for (shop.dm->qryOEDet_.first(); !shop.dm->qryOEDet_.eof(); shop.dm->qryOEDet_.next())
                    for (const char *field : shown)
                        read += shop.dm->qryOEDet_[QLatin1String(field)].asString().size();
                if (read == 0)
                    std::fprintf(stderr, "the walk read nothing\n");
            }, [&] { floorWalk(cfloor, doc); }, Repetitions, 0.5);
            report(("open and walk, " + name).constData(), walk, walkFloor);
            shop.dm->OpenDocument(doc, dtOrder);
            shop.dm->EditHeader();
            const double totals = best([&] { shop.dm->RecalcTotals(); });
            // Neither writes: the pass sets the header being edited.
            const bench::FloorDocument floorDoc = bench::floorOpen(cfloor, doc, QStringLiteral("O"));
            const double totalsFloor = best([&] { bench::floorTotals(cfloor, floorDoc); });
            report(("totals pass, " + name).constData(), totals, totalsFloor);
            shop.dm->SaveHeader();
        }
        // A line posted into documents of both sizes by turns, each round on
        // fresh documents: the growth compares the sizes under the same load
        // of the machine, and no document grows by the rounds' posts.
        std::map<int, std::pair<double, double>> post; // lines to ours and floor
        for (int round = 0; round < PostRounds; ++round)
            for (int lines : {30, 300}) {
                const QString doc = shop.order(lines, oneItem);
                shop.dm->OpenDocument(doc, dtOrder);
                shop.dm->EditHeader();
                shop.postLine(); // the first post after opening sums the document once
                int recordNo = 100000;
                const auto [ours, floor] = bench::bestOfTurns([&] { shop.postLine(); },
                                                              [&] { floorPostLine(cfloor, doc, ++recordNo); }, Repetitions, 0);
                shop.dm->SaveHeader();
                auto [kept, fresh] = post.try_emplace(lines, ours, floor);
                if (!fresh)
                    kept->second = {std::min(kept->second.first, ours), std::min(kept->second.second, floor)};
            }
        for (const auto &[lines, figures] : post)
            report(("PostLine, " + QByteArray::number(lines) + " lines" + kind).constData(), figures.first, figures.second);
        std::printf("PostLine growth 30 to 300 lines%s: %.2f\n", kind.constData(), post[300].first / post[30].first);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--raw-start") == 0)
        return rawStart(argc, argv, QString::fromUtf8(argv[2]));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool full = args.removeAll(QStringLiteral("--full")) > 0;
    const bench::Only wanted(args);
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    ui::ScopedScriptedPrompter prompts;
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    bench::printRepetitions(Repetitions);
    const auto best = [](auto &&work) { return bench::bestOf(work, Repetitions); };
    // Ours and its floor by turns, so that both meet the machine as it is.
    const auto turns = [](auto &&ours, auto &&floor) { return bench::bestOfTurns(ours, floor, Repetitions, 0); };
    {
        // Qt's one-time start-up (fonts, styles) is not a form's cost.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }

    // The shop at two sizes; what depends on the history's size is measured
    // at each and its growth printed.
    const bench::ShopSize large = full ? bench::ShopSize::full() : bench::ShopSize::tenth();
    const bench::ShopSize small = large.scaled(10);
    std::map<QString, std::map<int, double>> growth; // name -> size index -> ours (the floor's under "name (floor)")
    {
        // The smaller shop is a dataset of its own, so that the two sizes
        // can be measured in turns: a spell of the machine then falls on
        // both alike instead of on one size's whole set of steps.
        test::ShopDataset smallDataset;
        const std::array<const test::ShopDataset *, 2> sized{&smallDataset, &dataset};
        for (int at : {0, 1}) {
            db::ConnectionPtr con = sized[size_t(at)]->connect();
            con->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :T, OEINVOICE = :N"),
                         {{QStringLiteral("T"), true}, {QStringLiteral("N"), 2000000}});
            bench::ShopGenerator generator(*con);
            for (const bench::ShopSize *size : {&small, &large}) {
                QElapsedTimer made;
                made.start();
                generator.growTo(*size);
                std::printf("shop: %d customers, %d items, %d documents (%.1f s to write)\n", size->customers, size->items,
                            size->documents, bench::seconds(made));
                std::fflush(stdout);
                if (at == 0)
                    break;
            }
        }
        // Each size's best of every round, ours and its floor; printed in the
        // order first measured.
        std::vector<QByteArray> named;
        std::map<QByteArray, std::array<std::pair<bench::Best, bench::Best>, 2>> bestOf;
        constexpr int Rounds = 4;
        for (int turn = 0; turn < 2 * Rounds; ++turn) {
            const int at = turn % 2;
            bench::CFloor cfloor(sized[size_t(at)]->path());
            const auto shown = [&](const char *name, double ours, double floor) {
                const auto [it, added] = bestOf.try_emplace(name);
                if (added)
                    named.push_back(name);
                auto &[oursBest, floorBest] = it->second[size_t(at)];
                oursBest.take(ours);
                floorBest.take(floor);
            };
            const auto measure = [&](const char *name, double ours, double floor) {
                shown(name, ours, floor);
                const auto &[oursBest, floorBest] = bestOf[name][size_t(at)];
                growth[QLatin1String(name)][at] = oursBest.seconds();
                growth[QLatin1String(name) + QStringLiteral(" (floor)")][at] = floorBest.seconds();
            };
            Shop shop(sized[size_t(at)]->path());

            TSysNumbers numbers(*shop.sys);
            if (wanted("new invoice number")) {
                const auto [ours, floor] = turns([&] { numbers.NextInvoiceNumber(8); }, [&] { floorNumber(cfloor); });
                measure("new invoice number", ours, floor);
            }
            // A new invoice's header, its number included.
            if (wanted("new invoice header")) {
                const auto [ours, floor] = turns([&] { shop.header(dtInvoice); }, [&] { floorHeader(cfloor); });
                measure("new invoice header", ours, floor);
            }

            if (wanted("item pick")) {
                // The item pick opened as the program opens it, then a find:
                // first what it reads, then (", shown") its first screen
                // painted too, beside a floor that paints. The program keeps
                // its dialog and makes it ready again for every pick (the
                // list, details, settings and rights read again); each run
                // ends the pick before it, as the dialog closes.
                const TItemTypes allTypes = ITAll;
                std::unique_ptr<TfrmListItemPick> own;
                TfrmListItemPick *pick = nullptr;
                const auto readyPick = [&] {
                    if (pick) {
                        pick->hide();
                        pick->PickEnded();
                    }
                    pick = &TfrmListItemPick::Kept(shop.con, QString(), QString(), QString(), allTypes, false, false,
                                                   QString(), own);
                };
                const auto openPick = [&] {
                    readyPick();
                    pick->show();
                    QCoreApplication::processEvents();
                };
                const auto [pickOpen, pickOpenFloor] = turns(readyPick, [&] { floorItemPickReads(cfloor, QString()); });
                measure("item pick open", pickOpen, pickOpenFloor);
                // Beside a floor that also shows what it read in a plain table.
                // The floor's table shows as many rows as the pick's grid.
                openPick();
                const QSize grid = pick->dbgData->size();
                const auto [pickShown, pickShownFloor] = turns(openPick, [&] { floorItemPickShown(cfloor, grid); });
                shown("item pick open, shown", pickShown, pickShownFloor);
                {
                    // A dialog built for the pick, as the program's first pick builds it.
                    std::unique_ptr<TfrmListItemPick> built;
                    const auto [builtOpen, builtFloor] = turns(
                        [&] {
                            built.reset();
                            built = std::make_unique<TfrmListItemPick>(shop.con, QString(), QString(), QString(), allTypes,
                                                                       false, false, QString());
                            built->show();
                            QCoreApplication::processEvents();
                        },
                        [&] { floorItemPickShown(cfloor, grid); });
                    shown("item pick first open, shown", builtOpen, builtFloor);
                }
                // Found by item number, starting with the typed text, as the
                // floor finds: a hundred items of every size of shop, so the
                // growth compares finds of as many rows.
                const QString typed = QStringLiteral("GEN00001");
                pick->rgFindBy->SetItemIndex(0);
                pick->rgType->SetItemIndex(0);
                const auto findReads = [&] {
                    pick->edFind->setText(typed);
                    pick->CallSetSQL();
                };
                const auto find = [&] {
                    findReads();
                    QCoreApplication::processEvents();
                };
                const auto [pickFind, pickFindFloor] = turns(findReads, [&] { floorItemPickReads(cfloor, typed); });
                measure("item pick find", pickFind, pickFindFloor);
                // Beside a floor that also shows what it found in a plain table.
                QTableWidget found(0, 9);
                found.resize(grid);
                found.show();
                const auto [findShown, findShownFloor] = turns(find, [&] { floorItemPickFindShown(cfloor, found, typed); });
                measure("item pick find, shown", findShown, findShownFloor);
                pick->hide();
            }

            if (wanted("document tree")) {
                // The tree customer's documents: the tree shown, then every
                // branch opened.
                QTreeWidget view;
                TOEDocTree tree(shop.con, &view);
                const auto [treeOpen, treeOpenFloor] = turns([&] { tree.ShowCustomer(bench::TreeCustomer()); },
                                                     [&] { floorDocTree(cfloor, bench::TreeCustomer(), false); });
                measure("document tree open", treeOpen, treeOpenFloor);
                const auto [every, everyFloor] = turns(
                    [&] {
                        tree.ShowCustomer(bench::TreeCustomer());
                        for (int i = 0; i < view.topLevelItemCount(); ++i)
                            TLazyTree::ExpandAll(view.topLevelItem(i));
                    },
                    [&] { floorDocTree(cfloor, bench::TreeCustomer(), true); });
                measure("document tree, every branch", every, everyFloor);
            }
        }
        for (int at : {0, 1})
            for (const QByteArray &name : named) {
                const auto &[ours, floor] = bestOf[name][size_t(at)];
                report((name + (at == 0 ? ", smaller shop" : ", larger shop")).constData(), ours.seconds(), floor.seconds());
            }
        for (const auto &[name, ours] : growth)
            if (ours.size() == 2)
                std::printf("%s growth: %.2f\n", qPrintable(name), ours.at(1) / ours.at(0));
        // A spell of the machine longer than a round still moves a growth
        // and its floor's alike; ours beside its floor's is what the history
        // costs us.
        for (const auto &[name, ours] : growth) {
            const auto floor = growth.find(name + QStringLiteral(" (floor)"));
            if (ours.size() == 2 && floor != growth.end() && floor->second.size() == 2)
                std::printf("%s growth against its floor's: %.2f\n", qPrintable(name),
                            (ours.at(1) / ours.at(0)) / (floor->second.at(1) / floor->second.at(0)));
        }
        std::fflush(stdout);
    }

    Shop shop(dataset.path());
    bench::CFloor cfloor(dataset.path());
    {
        const db::ConnectionPtr con = dataset.connect();
        shop.items = con->scalar(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM LIKE :G"), {{QStringLiteral("G"), QStringLiteral("%GEN%")}}).toInt();
    }
    if (wanted("open and walk") || wanted("totals pass") || wanted("PostLine"))
        documentSteps(shop, cfloor, best);
    if (wanted("key a")) {
        // Keying a whole document, one line after another, on a fresh order each
        // run; the floor writes as many lines with their header totals.
        constexpr int Keyed = 300;
        const double keying = bench::bestOf(
            [&] {
                shop.order(0);
                shop.dm->EditHeader();
                for (int i = 0; i < Keyed; ++i)
                    shop.postLine();
                shop.dm->SaveHeader();
            },
            3);
        const QString keyedFloor = shop.order(0);
        int keyedRecord = 0;
        const double keyingFloor = bench::bestOf(
            [&] {
                for (int i = 0; i < Keyed; ++i)
                    floorPostLine(cfloor, keyedFloor, ++keyedRecord);
            },
            3);
        report("key a 300-line document", keying, keyingFloor);
    }

    // Completing a 300-line stock invoice: each run on a fresh invoice, only
    // the completion timed; the floor on another fresh invoice.
    if (wanted("complete")) {
        bench::Best ours, floor;
        for (int i = 0; i < 3; ++i) {
            shop.stockInvoice(300);
            QElapsedTimer t;
            t.start();
            shop.dm->CompleteDocument(true);
            ours.take(bench::seconds(t));
            const QString plain = shop.stockInvoice(300);
            t.restart();
            floorComplete(cfloor, plain);
            floor.take(bench::seconds(t));
        }
        report("complete a 300-line stock invoice", ours.seconds(), floor.seconds());
    }

    // kvooe from its start to its main window, ended by its prompt script
    // once it waits for the user; the floor of its time is this program
    // opening the dataset and showing an empty main window, the floor of its
    // memory the minimal Qt Widgets program (this program holds our
    // libraries; zarn-bench-start has every module program).
    if (wanted("kvooe")) {
        bench::ModuleStarts starts(*shop.con, dataset.path(), QStringLiteral("Bench shop"));
        const QMap<QString, QString> offscreen{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
        const bench::StartFigures f =
            bench::timeStarts(starts, QDir(test::binDir()).filePath(QStringLiteral("kvooe")), 5, [&](bool sample) {
                return sample ? runProcess(QDir(test::binDir()).filePath(QStringLiteral("zarn-bench-minimal-qt")), {}, offscreen, true)
                              : runProcess(QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--raw-start"), dataset.path()}, offscreen, false);
            });
        const bench::Best &ours = f.ours, &floor = f.floor;
        const long oursKb = f.oursKb, floorKb = f.floorKb;
        report("kvooe start to main window", ours.seconds(), floor.seconds());
        std::printf("kvooe peak memory kB: %ld %ld %.2f\n", oursKb, floorKb, double(oursKb) / double(std::max(1L, floorKb)));
    }

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("bench peak memory kB: %ld\n", self.ru_maxrss);
    return 0;
}
