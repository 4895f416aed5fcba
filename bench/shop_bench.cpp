// Order documents at a shop's size: each step of the document engine beside a
// floor that does the same reads and writes with plain SQL in the same
// process, and how each grows with the document (30 to 300 lines) or with the
// shop (a tenth of its size to all of it).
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
#include "BestOf.h"
#include "Floors.h"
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
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace zarn;
using namespace zarn::orders;

namespace {

constexpr int Repetitions = 7;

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
    // cost); left open.
    QString document(TDocType kind, int lines, const QString &item, const QString &figures)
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
                          {QStringLiteral("I"), item}, {QStringLiteral("F"), false}});
        tx.commit();
        dm->OpenDocument(number, kind);
        return number;
    }

    // An order of `lines` product lines.
    QString order(int lines)
    {
        return document(dtOrder, lines, RightJustify(QStringLiteral("ASPEN-OAT"), 15),
                        QStringLiteral("3.5, 3.5, 149, 521.5, 78.5, 78.5"));
    }

    void postLine()
    {
        dm->AppendLine();
        dm->SetLineItem(QStringLiteral("ASPEN-OAT"));
        dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
        dm->PostLine();
    }

    // An invoice of `lines` lines of a generated stock item.
    QString stockInvoice(int lines)
    {
        return document(dtInvoice, lines, bench::GeneratedItem(StockItem), QStringLiteral("2, 2, 30, 60, 12, 12"));
    }
    // Generated items of every fifth number are stock items.
    static constexpr int StockItem = 5;
};

// The floor's completion of a stock invoice: its lines read with their
// items, each line's stock issued, the totals summed and the header marked,
// in one unit of work.
void floorComplete(db::Connection &con, const QString &number)
{
    db::Transaction tx(con);
    const QString sql = con.translate(QStringLiteral("SELECT d.Item, d.QtyShip, i.TYPE FROM OEDet d JOIN ITEM i ON i.ITEM = d.Item "
                                                     "WHERE d.Number = :N AND d.Type = 'I'"));
    QSqlQuery q = con.prepareCached(sql, {{QStringLiteral("N"), number}});
    con.execNative(q, sql);
    QList<std::pair<QString, double>> issues;
    while (q.next())
        if (q.value(2).toInt() == 1)
            issues.append({q.value(0).toString(), q.value(1).toDouble()});
    q.finish();
    for (const auto &[item, qty] : issues)
        con.execute(QStringLiteral("UPDATE ITEM SET ONHAND = ONHAND - :Q WHERE ITEM = :I"),
                    {{QStringLiteral("Q"), qty}, {QStringLiteral("I"), item}});
    bench::floorTotals(con, number, QStringLiteral("I"));
    con.execute(QStringLiteral("UPDATE OE SET COMPLETE = :Y WHERE NUMBER = :N AND TYPE = 'I'"),
                {{QStringLiteral("Y"), true}, {QStringLiteral("N"), number}});
    tx.commit();
}

// The item pick's statement for its first screen of rows, with the pick's
// columns, joins, filters and order; `find` narrows it as the find box does.
void floorItemPick(db::Connection &con, const QString &find)
{
    QString sql = QStringLiteral(
        "SELECT I.ITEM, I.[DESC], V.COMPANY, C.CLASSDESC, I.SUPPLYLOT, I.ONHAND, I.DISCONTD, I.KITNO, I.TYPE, "
        "UPPER(I.[DESC]) SORTDESC, UPPER(I.SUPPLYLOT) SORTDYE, "
        "(SELECT COUNT(*) FROM SALE S WHERE S.ITEM = I.ITEM AND S.STARTDT <= :Today AND S.ENDDT >= :Today) ONSALE "
        "FROM (ITEM I LEFT OUTER JOIN VEND V ON I.VENDOR = V.ID) LEFT OUTER JOIN ITEMCLASS C ON I.CLASS = C.CLASS "
        "WHERE ((I.TYPE IN (1,8) AND (I.ONHAND <> 0)) OR (NOT I.TYPE IN (1,8))) "
        "AND (((I.DISCONTD IS NULL) OR (I.DISCONTD = FALSE)) OR ((I.DISCONTD = TRUE) AND (I.ONHAND <> 0))) ");
    db::Params params{{QStringLiteral("Today"), QDate::currentDate()}};
    if (!find.isEmpty()) {
        sql += QStringLiteral("AND UPPER(TRIM(I.ITEM)) LIKE :Find ");
        params.insert(QStringLiteral("Find"), find + QLatin1Char('%'));
    }
    sql += QStringLiteral("ORDER BY I.ITEM LIMIT 40");
    const QString native = con.translate(sql);
    QSqlQuery q = con.prepareCached(native, params);
    con.execNative(q, native);
    while (q.next()) {
    }
    q.finish();
}

// The floor of the document tree: the customer's documents counted by kind
// (the tree's first level), and with `all` every document read as the
// opened branches show them.
void floorDocTree(db::Connection &con, const QString &customer, bool all)
{
    const QString sql = con.translate(
        all ? QStringLiteral("SELECT TYPE, NUMBER, [DATE], JOBNO, SALESMAN, SUBTOTAL, POSTED FROM OE WHERE ID = :C "
                             "ORDER BY TYPE, [DATE] DESC, NUMBER")
            : QStringLiteral("SELECT TYPE, COUNT(*) FROM OE WHERE ID = :C GROUP BY TYPE"));
    QSqlQuery q = con.prepareCached(sql, {{QStringLiteral("C"), customer}});
    con.execNative(q, sql);
    while (q.next()) {
    }
    q.finish();
}

// A program started and waited for: its seconds, peak memory (kB) and
// exit code.
struct ProcessRun {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// With `sampleMemory` its peak memory is sampled as it runs (the timing is
// then not the quickest).
ProcessRun runProcess(const QString &program, const QStringList &arguments, const QMap<QString, QString> &overrides,
                      bool sampleMemory = false)
{
    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args.append(a.toUtf8());
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!overrides.contains(QString::fromUtf8(entry.left(entry.indexOf('=')))))
            env.append(entry);
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        env.append((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    std::vector<char *> argv, envp;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    ProcessRun r;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return r;
    int status = 0;
    if (sampleMemory) {
        // The child's own high-water mark, read while it runs: the kernel's
        // figure for a spawned child starts from the spawner's size.
        const QString statusFile = QStringLiteral("/proc/%1/status").arg(pid);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            QFile f(statusFile);
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray &line : f.readAll().split('\n'))
                    if (line.startsWith("VmHWM:"))
                        r.peakKb = std::max(r.peakKb, line.mid(6).trimmed().split(' ').value(0).toLong());
            usleep(1000);
        }
    } else {
        waitpid(pid, &status, 0);
    }
    r.seconds = bench::seconds(t);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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

// The floor's line post: the item read, the line written, the header's
// totals moved by the line, in one unit of work.
void floorPostLine(db::Connection &con, const QString &number, int recordNo)
{
    db::Transaction tx(con);
    const QVariant price = con.scalar(QStringLiteral("SELECT PRICE_A FROM ITEM WHERE ITEM = :I"),
                                      {{QStringLiteral("I"), RightJustify(QStringLiteral("ASPEN-OAT"), 15)}});
    con.execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, Price, Extend) "
                               "VALUES ('O', :N, :R, :R, :I, 'Floor line', 2, :P, :E)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("R"), recordNo},
                 {QStringLiteral("I"), RightJustify(QStringLiteral("ASPEN-OAT"), 15)}, {QStringLiteral("P"), price},
                 {QStringLiteral("E"), price.toDouble() * 2}});
    con.execute(QStringLiteral("UPDATE OE SET SUBTOTAL = SUBTOTAL + :E WHERE NUMBER = :N AND TYPE = 'O'"),
                {{QStringLiteral("N"), number}, {QStringLiteral("E"), price.toDouble() * 2}});
    tx.commit();
}

// The floor's new number: the counter moved and the number checked by key.
QString floorNumber(db::Connection &con)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE Sys SET OEINVOICE = OEINVOICE + 1"));
    const QString number = RightJustify(QString::number(con.scalar(QStringLiteral("SELECT OEINVOICE FROM Sys")).toInt()), 8);
    con.scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}});
    tx.commit();
    return number;
}

// The floor's new header, with the reads and writes a header needs: the
// customer's defaults read when it is chosen, the number taken as
// floorNumber does, the salesman and job checked, then in one unit of work
// the terms note, the header row and the salesman's commission row written.
void floorHeader(db::Connection &con)
{
    const QString customer = RightJustify(QStringLiteral("1001"), 6);
    const QString salesman = QStringLiteral("Hemi Walker");
    const QVariant terms = con.scalar(QStringLiteral("SELECT TERMS FROM CUST WHERE ID = :C"), {{QStringLiteral("C"), customer}});
    const QString number = floorNumber(con);
    con.scalar(QStringLiteral("SELECT COSTCENTER FROM SALESMEN WHERE SALESMAN = :S"), {{QStringLiteral("S"), salesman}});
    con.scalar(QStringLiteral("SELECT JOBNO FROM JOBS WHERE JOBNO = :J"), {{QStringLiteral("J"), customer}});
    db::Transaction tx(con);
    con.execute(QStringLiteral("INSERT INTO OENOTE (NUMBER, TYPE, TERMS) SELECT :N, 'I', LONGDESC FROM TERMS WHERE [DESC] = :D"),
                {{QStringLiteral("N"), number}, {QStringLiteral("D"), terms}});
    con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, TERMS, JOBNO, SUBTOTAL) VALUES (:N, 'I', :C, :S, :T, :C, 0)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("C"), customer}, {QStringLiteral("S"), salesman}, {QStringLiteral("T"), terms}});
    con.execute(QStringLiteral("INSERT INTO Commissn (SalesMan, ID, NUMBER, DOCTYPE, PAID, Amount, Cost, Commission, Bal) "
                               "VALUES (:S, :C, :N, 'I', :F, 0, 0, 0, 0)"),
                {{QStringLiteral("S"), salesman}, {QStringLiteral("C"), customer}, {QStringLiteral("N"), number}, {QStringLiteral("F"), false}});
    tx.commit();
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
    QStringList only;
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at >= 0 && at + 1 < args.size()) {
        only = args.at(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        args.remove(at, 2);
    }
    const auto wanted = [&](const char *name) {
        return only.isEmpty() ||
               std::any_of(only.begin(), only.end(), [&](const QString &w) { return QLatin1String(name).contains(w, Qt::CaseInsensitive); });
    };
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    ui::ScopedScriptedPrompter prompts;
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    bench::printRepetitions(Repetitions);
    const auto best = [](auto &&work) { return bench::bestOf(work, Repetitions); };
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
    std::map<QString, std::map<int, double>> growth; // name -> size index -> ours
    {
        db::ConnectionPtr con = dataset.connect();
        con->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :T, OEINVOICE = :N"),
                     {{QStringLiteral("T"), true}, {QStringLiteral("N"), 2000000}});
        bench::ShopGenerator generator(*con);
        for (int at : {0, 1}) {
            const bench::ShopSize &size = at == 0 ? small : large;
            QElapsedTimer made;
            made.start();
            generator.growTo(size);
            std::printf("shop: %d customers, %d items, %d documents (%.1f s to write)\n", size.customers, size.items,
                        size.documents, bench::seconds(made));
            std::fflush(stdout);
            const QByteArray tag = at == 0 ? QByteArray(", smaller shop") : QByteArray(", larger shop");
            const auto measure = [&](const char *name, double ours, double floor) {
                report((name + tag).constData(), ours, floor);
                growth[QLatin1String(name)][at] = ours;
            };
            Shop shop(dataset.path());

            TSysNumbers numbers(*shop.sys);
            if (wanted("new invoice number"))
                measure("new invoice number", best([&] { numbers.NextInvoiceNumber(8); }), best([&] { floorNumber(*shop.con); }));
            // A new invoice's header, its number included.
            if (wanted("new invoice header"))
                measure("new invoice header", best([&] { shop.header(dtInvoice); }), best([&] { floorHeader(*shop.con); }));

            if (wanted("item pick")) {
                // The item pick opened (first screen painted), then a find.
                std::unique_ptr<TfrmListItemPick> pick;
                const TItemTypes allTypes = ITAll;
                const double pickOpen = best([&] {
                    pick.reset();
                    pick = std::make_unique<TfrmListItemPick>(shop.con, QString(), QString(), QString(), allTypes, false, false,
                                                              QString());
                    pick->show();
                    QCoreApplication::processEvents();
                });
                measure("item pick open", pickOpen, best([&] { floorItemPick(*shop.con, QString()); }));
                // Found by item number, starting with the typed text, as the floor finds.
                pick->rgFindBy->SetItemIndex(0);
                pick->rgType->SetItemIndex(0);
                const double pickFind = best([&] {
                    pick->edFind->setText(QStringLiteral("GEN00012"));
                    pick->CallSetSQL();
                    QCoreApplication::processEvents();
                });
                measure("item pick find", pickFind, best([&] { floorItemPick(*shop.con, QStringLiteral("GEN00012")); }));
                pick.reset();
            }

            if (wanted("document tree")) {
                // The tree customer's documents: the tree shown, then every
                // branch opened.
                QTreeWidget view;
                TOEDocTree tree(shop.con, &view);
                measure("document tree open", best([&] { tree.ShowCustomer(bench::TreeCustomer()); }),
                        best([&] { floorDocTree(*shop.con, bench::TreeCustomer(), false); }));
                measure("document tree, every branch", best([&] {
                            tree.ShowCustomer(bench::TreeCustomer());
                            for (int i = 0; i < view.topLevelItemCount(); ++i)
                                TLazyTree::ExpandAll(view.topLevelItem(i));
                        }),
                        best([&] { floorDocTree(*shop.con, bench::TreeCustomer(), true); }));
            }
        }
        for (const auto &[name, ours] : growth)
            if (ours.size() == 2)
                std::printf("%s growth: %.2f\n", qPrintable(name), ours.at(1) / ours.at(0));
        std::fflush(stdout);
    }

    Shop shop(dataset.path());
    if (wanted("open and walk") || wanted("totals pass") || wanted("PostLine")) {
        std::map<int, double> post;
        for (int lines : {30, 300}) {
            const QString doc = shop.order(lines);
            const QByteArray name = QByteArray::number(lines);
            // Open and walk every line, as a totals pass or a print does.
            const double walk = best([&] {
                shop.dm->OpenDocument(doc, dtOrder);
                for (shop.dm->qryOEDet_.first(); !shop.dm->qryOEDet_.eof(); shop.dm->qryOEDet_.next()) {
                }
            });
            const double walkFloor = best([&] {
                const QString sql = shop.con->translate(QStringLiteral("SELECT * FROM OEDet WHERE Number = :N AND Type = 'O' ORDER BY ListOrder"));
                QSqlQuery q = shop.con->prepareCached(sql, {{QStringLiteral("N"), doc}});
                shop.con->execNative(q, sql);
                while (q.next()) {
                }
                q.finish();
            });
            report(("open and walk, " + name + " lines").constData(), walk, walkFloor);
            shop.dm->OpenDocument(doc, dtOrder);
            shop.dm->EditHeader();
            const double totals = best([&] { shop.dm->RecalcTotals(); });
            const double totalsFloor = best([&] { bench::floorTotals(*shop.con, doc, QStringLiteral("O")); });
            report(("totals pass, " + name + " lines").constData(), totals, totalsFloor);
            shop.postLine(); // the first post after opening sums the document once
            const double ours = best([&] { shop.postLine(); });
            int recordNo = 100000;
            const double floor = best([&] { floorPostLine(*shop.con, doc, ++recordNo); });
            report(("PostLine, " + name + " lines").constData(), ours, floor);
            post[lines] = ours;
            shop.dm->SaveHeader();
        }
        std::printf("PostLine growth 30 to 300 lines: %.2f\n", post[300] / post[30]);
    }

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
                    floorPostLine(*shop.con, keyedFloor, ++keyedRecord);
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
            floorComplete(*shop.con, plain);
            floor.take(bench::seconds(t));
        }
        report("complete a 300-line stock invoice", ours.seconds(), floor.seconds());
    }

    // kvooe from its start to its main window, ended by its prompt script
    // once it waits for the user; the floor is this program opening the
    // dataset and showing an empty main window.
    if (wanted("kvooe")) {
        QTemporaryDir config;
        QDir().mkpath(config.path() + QStringLiteral("/Halvorn/Zarn"));
        {
            // Written out when it closes.
            IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
            ini.writeString(kIniSetup, kIniDataSet, dataset.path());
            ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Bench shop"));
        }
        const QString script = config.filePath(QStringLiteral("script.txt"));
        QFile f(script);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("quit\n");
        f.close();
        QMap<QString, QString> env{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                   {QStringLiteral("XDG_CONFIG_HOME"), config.path()},
                                   {QStringLiteral("ZARN_PROMPT_SCRIPT"), script},
                                   {QStringLiteral("ZARN_PROMPT_LOG"), config.filePath(QStringLiteral("prompts.log"))}};
        constexpr int Starts = 5;
        bench::Best ours, floor;
        long oursKb = 0, floorKb = 0;
        // The last start of each samples its memory and is not timed.
        for (int i = 0; i <= Starts; ++i) {
            const bool sample = i == Starts;
            // A fresh runtime folder: the program's single-copy gate starts clear.
            QTemporaryDir runtime;
            env[QStringLiteral("XDG_RUNTIME_DIR")] = runtime.path();
            QProcessEnvironment handed;
            HandLogonTicket(handed, IssueLogonTicket(*shop.con, QStringLiteral("ADMIN"), QStringLiteral("9"),
                                                     std::chrono::hours(1)));
            env[QString::fromLatin1(kLogonTicketFileVariable)] =
                handed.value(QString::fromLatin1(kLogonTicketFileVariable));
            const ProcessRun k = runProcess(QDir(test::binDir()).filePath(QStringLiteral("kvooe")),
                                            {QStringLiteral("9"), QStringLiteral("ADMIN")}, env, sample);
            if (k.status != 0)
                std::fprintf(stderr, "kvooe ended with %d\n", k.status);
            const ProcessRun r = runProcess(QCoreApplication::applicationFilePath(), {QStringLiteral("--raw-start"), dataset.path()},
                                            {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}, sample);
            if (sample) {
                oursKb = k.peakKb;
                floorKb = r.peakKb;
            } else {
                ours.take(k.seconds);
                floor.take(r.seconds);
            }
        }
        // A start that showed a message did not reach its main window alone.
        QFile shown(config.filePath(QStringLiteral("prompts.log")));
        if (shown.open(QIODevice::ReadOnly) && shown.size() > 0)
            std::fprintf(stderr, "kvooe showed: %s\n", shown.readAll().constData());
        report("kvooe start to main window", ours.seconds(), floor.seconds());
        std::printf("kvooe peak memory kB: %ld %ld %.2f\n", oursKb, floorKb, double(oursKb) / double(std::max(1L, floorKb)));
    }

    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("bench peak memory kB: %ld\n", self.ru_maxrss);
    return 0;
}
