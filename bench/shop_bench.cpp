// Order documents at a shop's size: each step of the document engine beside a
// floor that does the same reads and writes with plain SQL in the same
// process, and how each grows with the document (30 to 300 lines) or with the
// history (a tenth of the documents to all of them).
//
//   zarn-bench-shop [postgresql://...] [--documents N]
//
// The shop is the dataset command's demonstration shop with a history of N
// invoice headers (500,000 unless given) written in bulk. Prints the count
// of runs each figure is the best of, then "name: ours floor ratio" per
// operation and "name growth: ratio" per growth figure.
#include "BestOf.h"
#include "Floors.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/SysNumbers.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"
#include "zarn/orders/NewInv.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <map>

using namespace zarn;
using namespace zarn::orders;

namespace {

constexpr int Repetitions = 7;

void report(const char *name, double ours, double floor)
{
    std::printf("%s: %.6f %.6f %.1f\n", name, ours, floor, ours / floor);
    std::fflush(stdout);
}

// Invoice headers numbered from `from` to `to`, written in one statement.
void writeHistory(db::Connection &con, int from, int to)
{
    const bool pg = con.backend() == db::Backend::PostgreSQL;
    // Above the demonstration shop's own numbers.
    const QString number = pg ? QStringLiteral("lpad(CAST(1000000 + i AS text), 8)") : QStringLiteral("printf('%8d', 1000000 + i)");
    const QString id = pg ? QStringLiteral("lpad(CAST(1001 + i % 60 AS text), 6)") : QStringLiteral("printf('%6d', 1001 + i % 60)");
    con.execDirect(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                  "INSERT INTO %3 (%4, %5, %6, %7) SELECT %8, 'I', %9, 100 FROM n")
                       .arg(from)
                       .arg(to)
                       .arg(con.quoteIdent(QStringLiteral("OE")), con.quoteIdent(QStringLiteral("NUMBER")),
                            con.quoteIdent(QStringLiteral("TYPE")), con.quoteIdent(QStringLiteral("ID")),
                            con.quoteIdent(QStringLiteral("SUBTOTAL")), number, id),
                   QStringLiteral("history"));
    if (pg)
        con.execDirect(QStringLiteral("ANALYZE oe"), QStringLiteral("analyze"));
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

    // An order of `lines` product lines, the lines written directly.
    QString order(int lines)
    {
        editor.docType = dtOrder;
        dm->SetCustomerChoice(QStringLiteral("1001"));
        dm->NewDocument(dtOrder);
        dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
        dm->SetJobNoText(QStringLiteral("1001"));
        dm->SaveHeader();
        const QString number = dm->tblOE_[QStringLiteral("NUMBER")].asString();
        db::Transaction tx(*con);
        for (int i = 1; i <= lines; ++i)
            con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, RecordNo, ListOrder, Item, [Desc], QtyShip, QtyOrder, "
                                        "Price, Extend, Cost, SalesCost, Taxable, OnSale, QGConfirm) VALUES ('O', :N, :R, :R, :I, "
                                        "'Bench line', 3.5, 3.5, 149, 521.5, 78.5, 78.5, 'S', :F, :F)"),
                         {{QStringLiteral("N"), number}, {QStringLiteral("R"), i},
                          {QStringLiteral("I"), RightJustify(QStringLiteral("ASPEN-OAT"), 15)}, {QStringLiteral("F"), false}});
        tx.commit();
        dm->OpenDocument(number, dtOrder);
        return number;
    }

    void postLine()
    {
        dm->AppendLine();
        dm->SetLineItem(QStringLiteral("ASPEN-OAT"));
        dm->qryOEDet_[QStringLiteral("QtyShip")].setAsFloat(2);
        dm->PostLine();
    }
};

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
void floorNumber(db::Connection &con)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE Sys SET OEINVOICE = OEINVOICE + 1"));
    const int n = con.scalar(QStringLiteral("SELECT OEINVOICE FROM Sys")).toInt();
    con.scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"),
               {{QStringLiteral("N"), RightJustify(QString::number(n), 8)}});
    tx.commit();
}

// The floor's new header: the number taken as floorNumber does, the header
// row written.
void floorHeader(db::Connection &con)
{
    db::Transaction tx(con);
    con.execute(QStringLiteral("UPDATE Sys SET OEINVOICE = OEINVOICE + 1"));
    const int n = con.scalar(QStringLiteral("SELECT OEINVOICE FROM Sys")).toInt();
    const QString number = RightJustify(QString::number(n), 8);
    con.scalar(QStringLiteral("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = 'I'"), {{QStringLiteral("N"), number}});
    con.execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, SUBTOTAL) VALUES (:N, 'I', :C, 'Hemi Walker', 0)"),
                {{QStringLiteral("N"), number}, {QStringLiteral("C"), RightJustify(QStringLiteral("1001"), 6)}});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int documents = 500000;
    if (const qsizetype at = args.indexOf(QStringLiteral("--documents")); at >= 0) {
        documents = args.value(at + 1).toInt();
        args.remove(at, 2);
    }
    if (!args.isEmpty())
        qputenv("ZARN_TEST_DB", args.first().toUtf8());
    else
        qunsetenv("ZARN_TEST_DB");
    ui::ScopedScriptedPrompter prompts;
    test::ShopDataset dataset;
    std::printf("backend: %s\n", dataset.isPostgres() ? "PostgreSQL" : "SQLite");
    bench::printRepetitions(Repetitions);
    const auto best = [](auto &&work) { return bench::bestOf(work, Repetitions); };

    // New invoice numbers with a tenth of the history, then all of it.
    std::map<int, double> number;
    {
        db::ConnectionPtr con = dataset.connect();
        con->execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = :T, OEINVOICE = :N"),
                     {{QStringLiteral("T"), true}, {QStringLiteral("N"), 2000000}});
        int written = 0;
        for (int share : {10, 1}) {
            writeHistory(*con, written + 1, documents / share);
            written = documents / share;
            Shop shop(dataset.path());
            TSysNumbers numbers(*shop.sys);
            const double ours = best([&] { numbers.NextInvoiceNumber(8); });
            const double floor = best([&] { floorNumber(*shop.con); });
            report(share == 10 ? "new invoice number, a tenth of the history" : "new invoice number, all the history", ours,
                   floor);
            number[share] = ours;
        }
        std::printf("new invoice number growth: %.2f\n", number[1] / number[10]);
    }

    Shop shop(dataset.path());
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

    // A new invoice's header, its number included.
    shop.editor.docType = dtInvoice;
    const double header = best([&] {
        shop.dm->SetCustomerChoice(QStringLiteral("1001"));
        shop.dm->NewDocument(dtInvoice);
        shop.dm->tblOE_[QStringLiteral("SALESMAN")].setAsString(QStringLiteral("Hemi Walker"));
        shop.dm->SetJobNoText(QStringLiteral("1001"));
        shop.dm->SaveHeader();
    });
    const double headerFloor = best([&] { floorHeader(*shop.con); });
    report("new invoice header", header, headerFloor);
    return 0;
}
