// Purchase-order matching speed: "Manage P.O.s" opened on an order of 100
// and one of 1,000 open lines, among 100,000 purchase-order lines of which
// half are already on supplier invoices, against the raw query of the
// offered lines alone. The lines already on an invoice are left out by an
// index, each account is checked and each tax code read once, so reading
// what the window offers ("read") should cost about what the query does at
// both sizes; "opened" adds building the window and its grids. Demo dataset
// made by the dataset command (SQLite, offscreen). Prints "name size:
// seconds", then "name ratio size: against the query", then each figure
// beside its floor on SQLite's own C interface (CInterface.h), run by turns
// with ours, as "name, size lines: ours floor ratio": "query" the same
// statement; "read" the same statements as the rules (the invoice with its
// vendor, the orders on its lines, the two work tables made, the offered
// lines and extras read, each account checked and each tax code read once,
// the lines' amounts worked out in plain C++ and written to the work table
// in one unit, the tables dropped); "opened" that and a plain QDialog with
// the same labels and two QTableWidgets filled with the same cells.

#include "BenchSetup.h"
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/ap/ManagePO.h"
#include "zarn/db/Query.h"
#include "zarn/db/Transaction.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

using namespace zarn;

namespace {

constexpr int kRuns = 7;
constexpr int kLines = 100000;
const QString kVendor = QStringLiteral("  2001");

QString poNumber(int n) { return QString::number(n).rightJustified(10); }

// `count` open lines on order `po`, and a matched line on an invoice for
// every other one of the filler orders.
void storeLines(db::Connection &con, int po, int count, bool matchHalf)
{
    const QString item = con.scalar(QStringLiteral("SELECT MIN(ITEM) FROM ITEM WHERE TYPE = 0")).toString();
    con.execute(QStringLiteral("INSERT INTO IP (NUMBER, TYPE, ID, PORECEIPT) VALUES (:N, 'P', :V, TRUE)"),
                {{QStringLiteral("N"), poNumber(po)}, {QStringLiteral("V"), kVendor}});
    for (int i = 0; i < count; ++i) {
        con.execute(QStringLiteral("INSERT INTO IPDet (NUMBER, TYPE, ITEM, [DESC], QTY, COST, Taxable, QtyArrived, PaidFor, "
                                   "CANCELLED) VALUES (:N, 'P', :I, 'Bench line', 4, 12.5, 'S', 4, FALSE, FALSE)"),
                    {{QStringLiteral("N"), poNumber(po)}, {QStringLiteral("I"), item}});
        if (matchHalf && i % 2 == 0)
            con.execute(QStringLiteral("INSERT INTO APBtchDT (REFERENCE, AMOUNT, IPDetID) SELECT 'BENCHM', 50, MAX(RecID) FROM IPDet"));
    }
}

// The offered lines of `po` as the dialog selects them, nothing more.
int rawQuery(db::Connection &con, const QString &po)
{
    db::Query q(con.shared_from_this(),
                QStringLiteral("SELECT D.TYPE, D.NUMBER, D.ITEM, D.COST, D.[DESC], D.RecID, D.FEDTAX, D.QtyArrived, D.Taxable, "
                               "I.PONUMBER, I.POTYPE, T.TYPE AS ITEMTYPE, T.COSACCT FROM IPDet D INNER JOIN IP I "
                               "ON D.NUMBER = I.NUMBER LEFT JOIN ITEM T ON T.ITEM = D.ITEM "
                               "WHERE COALESCE(D.PaidFor, FALSE) = FALSE AND COALESCE(D.CANCELLED, FALSE) = FALSE "
                               "AND D.QtyRec IS NULL AND NOT EXISTS (SELECT 1 FROM APBtchDT A WHERE A.IPDetID = D.RecID) "
                               "AND D.NUMBER IN (:P0) ORDER BY D.RecID"));
    q.setParam(QStringLiteral("P0"), po);
    q.open();
    int n = 0;
    for (; !q.eof(); q.next())
        ++n;
    return n;
}

// ---- floors on the C interface ----

// The same statement as rawQuery, every row and column read.
int floorQuery(bench::CFloor &c, const QString &po)
{
    return c.run("SELECT d.\"type\", d.number, d.item, d.cost, d.\"desc\", d.recid, d.fedtax, d.qtyarrived, d.taxable, "
                 "i.ponumber, i.potype, t.\"type\" AS itemtype, t.cosacct FROM ipdet d INNER JOIN ip i "
                 "ON d.number = i.number LEFT JOIN item t ON t.item = d.item "
                 "WHERE COALESCE(d.paidfor, FALSE) = FALSE AND COALESCE(d.cancelled, FALSE) = FALSE "
                 "AND d.qtyrec IS NULL AND NOT EXISTS (SELECT 1 FROM apbtchdt a WHERE a.ipdetid = d.recid) "
                 "AND d.number IN (?) ORDER BY d.recid",
                 {po});
}

// The system settings the rules take from the program's cached system row,
// read once as it is.
struct FloorSys {
    double fedTax = 0;
    QString holdAcct;
    QStringList controlNaturals; // AP, discount, tax and withholding accounts
    QString holdNatural;
    int acctPos = 0, acctLen = 0;
};

QString segment(const QString &code, int pos, int len)
{
    return pos < 1 || len < 1 || pos > code.size() ? QString() : code.mid(pos - 1, len);
}

FloorSys floorSys(bench::CFloor &c)
{
    std::vector<QStringList> rows;
    c.run("SELECT fedtax, apholdacct, multiacct, acctpos, acctlen, apacct, apdiscountacct, fedtxacct, fedtxaccti, wholdtaxgl "
          "FROM sys",
          {}, &rows);
    if (rows.empty())
        std::abort();
    const QStringList &r = rows.front();
    // The bench's shop keeps one entity: accounts stand as they are read.
    if (r.value(2) == QLatin1String("1"))
        std::abort();
    FloorSys s;
    s.fedTax = r.value(0).toDouble();
    s.holdAcct = r.value(1);
    s.acctPos = int(r.value(3).toDouble());
    s.acctLen = int(r.value(4).toDouble());
    for (int i = 5; i < 10; ++i)
        s.controlNaturals << segment(r.value(i), s.acctPos, s.acctLen).trimmed();
    s.holdNatural = segment(s.holdAcct, s.acctPos, s.acctLen).trimmed();
    return s;
}

double cents(double v) { return std::round(v * 100) / 100; }

struct FloorLine {
    QString number, item, desc, acct;
    double qty = 0, extend = 0;
    bool acctEditable = false; // a non-stock line's account is the user's to give
};
struct FloorExtra {
    QString number, descript, acct;
    double cost = 0;
};
struct FloorRead {
    QString vendorText, invNo;
    double amount = 0, discount = 0;
    std::vector<FloorLine> lines;
    std::vector<FloorExtra> extras;
};

// What the rules read and write for order `po` on invoice `reference`.
FloorRead floorRead(bench::CFloor &c, const FloorSys &sys, const QString &reference, const QString &po)
{
    FloorRead out;
    std::vector<QStringList> rows;
    c.run("SELECT a.id, a.invno, a.\"date\", a.batch, a.entity, a.discount, a.bal, a.amt, v.company FROM apbatch a "
          "LEFT JOIN vend v ON v.id = a.id WHERE a.reference = ?",
          {reference}, &rows);
    if (rows.empty())
        std::abort();
    out.vendorText = rows.front().value(0).trimmed() + QStringLiteral(" - ") + rows.front().value(8).trimmed();
    out.invNo = rows.front().value(1);
    out.discount = rows.front().value(5).toDouble();
    out.amount = rows.front().value(7).toDouble();
    QStringList orders{po};
    rows.clear();
    c.run("SELECT DISTINCT stockpo FROM apbtchdt WHERE reference = ? AND stockpo IS NOT NULL", {reference}, &rows);
    for (const QStringList &r : rows)
        if (!r.value(0).trimmed().isEmpty() && !orders.contains(r.value(0)))
            orders << r.value(0);
    // One order here; the invoice's lines name no other.
    if (orders.size() != 1)
        std::abort();
    c.run("CREATE TEMPORARY TABLE floor_lines (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, \"type\" TEXT, number TEXT, "
          "item TEXT, extend NUMERIC(19,4), cost NUMERIC(19,4), \"desc\" TEXT, qty REAL, fedtax NUMERIC(19,4), taxable TEXT, "
          "acct TEXT, recid INTEGER, potype TEXT, ponumber TEXT, selected INTEGER)");
    c.run("CREATE TEMPORARY TABLE floor_extras (zrecno INTEGER PRIMARY KEY AUTOINCREMENT, number TEXT, descript TEXT, "
          "cost NUMERIC(19,4), taxable TEXT, acct TEXT, recid INTEGER, selected INTEGER)");
    c.begin();
    QHash<QString, double> rates;
    const auto taxOf = [&](const QString &code, double amount) {
        if (code.trimmed().isEmpty())
            return 0.0;
        auto found = rates.find(code.trimmed());
        if (found == rates.end()) {
            std::vector<QStringList> rate;
            c.run("SELECT rate FROM gstrates WHERE id = ?", {code.trimmed()}, &rate);
            found = rates.insert(code.trimmed(), rate.empty() ? 0.0 : rate.front().value(0).toDouble());
        }
        return cents(amount * *found * 0.01);
    };
    QSet<QString> checked;
    const auto checkAcct = [&](const QString &acct, bool expense) {
        const QString key = QString::number(expense) + acct;
        if (acct.trimmed().isEmpty() || checked.contains(key))
            return;
        std::vector<QStringList> found;
        c.run("SELECT acct, header FROM acct WHERE UPPER(acct) = ?", {acct.toUpper()}, &found);
        const QString natural = segment(acct, sys.acctPos, sys.acctLen).trimmed();
        if (found.empty() || found.front().value(1) == QLatin1String("1") || sys.controlNaturals.contains(natural) ||
            (expense && natural == sys.holdNatural))
            std::abort();
        checked.insert(key);
    };
    struct Row {
        QStringList values;
        double extend, fedTax;
    };
    std::vector<Row> stored;
    // Each line worked out as it is read, its amounts read as numbers; the
    // accounts and tax codes looked up on statements of their own meanwhile.
    c.each("SELECT d.\"type\", d.number, d.item, d.cost, d.\"desc\", d.recid, d.fedtax, d.qtyarrived, d.taxable, "
           "CASE WHEN d.\"type\" = 'M' THEN d.ponumber ELSE i.ponumber END AS ponumber, "
           "CASE WHEN d.\"type\" = 'M' THEN d.potype ELSE i.potype END AS potype, t.\"type\" AS itemtype, t.cosacct "
           "FROM ipdet d INNER JOIN ip i ON d.number = i.number LEFT JOIN item t ON t.item = d.item "
           "WHERE COALESCE(d.paidfor, FALSE) = FALSE AND COALESCE(d.cancelled, FALSE) = FALSE AND d.qtyrec IS NULL "
           "AND NOT EXISTS (SELECT 1 FROM apbtchdt a WHERE a.ipdetid = d.recid) AND d.number IN (?) ORDER BY d.recid",
           {po}, [&](const bench::CFloor::Row &l) {
               const int itemType = l.isNull(11) ? 0 : int(l.integer(11));
               const bool expense = itemType == 7, nonInventory = itemType == 4;
               const QString acct = expense ? l.text(12) : nonInventory ? QString() : sys.holdAcct;
               checkAcct(acct, expense || nonInventory);
               FloorLine f{l.text(1), l.text(2), l.text(4), acct, l.number(7), 0, nonInventory};
               f.extend = cents(l.number(3) * f.qty);
               const QString taxable = l.text(8);
               const double fedTax = taxOf(taxable, f.extend);
               // The cost, quantity and record id written back as they were read.
               stored.push_back({{l.text(0), f.number, f.item, QString::number(f.extend, 'f', 2), l.text(3), f.desc.left(35),
                                  l.text(7), QString::number(fedTax, 'f', 2), taxable, acct, l.text(5), l.text(10),
                                  l.text(9).left(8)},
                                 f.extend, fedTax});
               out.lines.push_back(f);
           });
    std::vector<QStringList> extras;
    c.run("SELECT e.number, e.descript, e.cost, e.taxable, e.acct, e.recid FROM ipdetextra e "
          "WHERE COALESCE(e.paidfor, FALSE) = FALSE AND COALESCE(e.cancelled, FALSE) = FALSE "
          "AND NOT EXISTS (SELECT 1 FROM apbtchdt a WHERE a.ipdetextraid = e.recid) AND e.number IN (?) ORDER BY e.recid",
          {po}, &extras);
    for (const QStringList &e : extras) {
        checkAcct(e.value(4), false);
        (void)taxOf(e.value(3), e.value(2).toDouble());
        out.extras.push_back({e.value(0), e.value(1), e.value(4), e.value(2).toDouble()});
    }
    for (const Row &r : stored)
        c.run("INSERT INTO floor_lines (\"type\", number, item, extend, cost, \"desc\", qty, fedtax, taxable, acct, recid, "
              "potype, ponumber, selected) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
              r.values);
    for (const QStringList &e : extras)
        c.run("INSERT INTO floor_extras (number, descript, cost, taxable, acct, recid, selected) VALUES (?, ?, ?, ?, ?, ?, 0)",
              {e.value(0), e.value(1).left(32), e.value(2), e.value(3), e.value(4), e.value(5)});
    c.commit();
    return out;
}

void floorDropWorkTables(bench::CFloor &c)
{
    c.run("DROP TABLE floor_lines");
    c.run("DROP TABLE floor_extras");
}

// The window as plain Qt: the invoice's labels and the two grids with the
// same cells, built and thrown away as ours is.
int floorWindow(const FloorRead &read)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Manage P.O.s"));
    auto *top = new QVBoxLayout(&dialog);
    auto *info = new QFormLayout;
    info->addRow(QStringLiteral("Vendor :"), new QLabel(read.vendorText));
    info->addRow(QStringLiteral("Invoice :"), new QLabel(read.invNo));
    info->addRow(QStringLiteral("Available :"), new QLabel(QString::number(read.amount, 'f', 2)));
    info->addRow(QStringLiteral("Discount :"), new QLabel(QString::number(read.discount, 'f', 2)));
    // Nothing is ticked yet: all of the invoice remains.
    info->addRow(QStringLiteral("Remaining :"), new QLabel(QString::number(read.amount, 'f', 2)));
    top->addWidget(new QLabel(QStringLiteral("Invoice Details")));
    top->addLayout(info);
    top->addWidget(new QLabel(QStringLiteral("PO Details")));
    const auto grid = [](const QStringList &captions, int stretch) {
        auto *g = new QTableWidget(0, int(captions.size()));
        g->setHorizontalHeaderLabels(captions);
        g->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
        return g;
    };
    const auto cell = [](const QString &text, bool editable) {
        auto *i = new QTableWidgetItem(text);
        if (!editable)
            i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        return i;
    };
    QTableWidget *lines = grid({QStringLiteral("P.O."), QStringLiteral("Item"), QStringLiteral("Description"),
                                QStringLiteral("Account"), QStringLiteral("Qty"), QStringLiteral("Extended"),
                                QStringLiteral("Select")},
                               2);
    top->addWidget(lines);
    top->addWidget(new QLabel(QStringLiteral("0   0.00")));
    top->addWidget(new QLabel(QStringLiteral("PO Extras")));
    QTableWidget *extras = grid({QStringLiteral("P.O."), QStringLiteral("Description"), QStringLiteral("Account"),
                                 QStringLiteral("Cost"), QStringLiteral("Select")},
                                1);
    top->addWidget(extras);
    auto *buttons = new QDialogButtonBox;
    for (const QString &b : {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Pick"), QStringLiteral("Details")})
        buttons->addButton(b, b == QLatin1String("OK") ? QDialogButtonBox::AcceptRole
                              : b == QLatin1String("Cancel") ? QDialogButtonBox::RejectRole
                                                             : QDialogButtonBox::ActionRole);
    top->addWidget(buttons);
    lines->setRowCount(int(read.lines.size()));
    for (int r = 0; r < int(read.lines.size()); ++r) {
        const FloorLine &l = read.lines[size_t(r)];
        const QStringList t{l.number.trimmed(), l.item.trimmed(), l.desc.trimmed(), l.acct, QString::number(l.qty),
                            QString::number(l.extend, 'f', 2), QString()};
        for (int col = 0; col < t.size(); ++col)
            lines->setItem(r, col, cell(t[col], col == 3 && l.acctEditable));
    }
    extras->setRowCount(int(read.extras.size()));
    for (int r = 0; r < int(read.extras.size()); ++r) {
        const FloorExtra &x = read.extras[size_t(r)];
        const QStringList t{x.number.trimmed(), x.descript.trimmed(), x.acct, QString::number(x.cost, 'f', 2), QString()};
        for (int col = 0; col < t.size(); ++col)
            extras->setItem(r, col, cell(t[col], col == 2));
    }
    dialog.resize(760, 520);
    return lines->rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchDataset shop(argc, argv, {.repetitions = kRuns});
    db::Connection &con = shop.con();
    con.execute(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE"));
    shop.sys->Sys().refresh();
    {
        db::Transaction tx(con);
        con.execute(QStringLiteral("INSERT INTO APBatch (REFERENCE, BATCH, ID, INVNO, AMT, BAL, DISCOUNT) "
                                   "VALUES ('BENCH1', '   BENCH', :V, 'B-1', 100000, 100000, 0)"),
                    {{QStringLiteral("V"), kVendor}});
        storeLines(con, 8000001, 100, false);
        storeLines(con, 8000002, 1000, false);
        // The rest of the 100,000 lines on orders of 100, half of them on invoices.
        for (int po = 0; po < (kLines - 1100) / 100; ++po)
            storeLines(con, 8100000 + po, 100, true);
        tx.commit();
    }
    con.execute(QStringLiteral("ANALYZE"));
    bench::CFloor cfloor(shop.path);
    const FloorSys floorSettings = floorSys(cfloor);
    for (const auto &[po, size] : {std::pair{8000001, 100}, std::pair{8000002, 1000}}) {
        int offered = 0, got = 0, floorGot = 0, floorOffered = 0, floorShown = 0;
        const auto [raw, rawFloor] = bench::bestOfTurns([&] { got = rawQuery(con, poNumber(po)); },
                                                        [&] { floorGot = floorQuery(cfloor, poNumber(po)); }, kRuns, 0.5);
        const auto [read, readFloor] = bench::bestOfTurns(
            [&] {
                ap::TManagePORules rules(*shop.sys, QStringLiteral("BENCH1"), poNumber(po), false, QStringLiteral("ADMIN"));
                offered = int(rules.Lines().size());
            },
            [&] {
                floorOffered = int(floorRead(cfloor, floorSettings, QStringLiteral("BENCH1"), poNumber(po)).lines.size());
                floorDropWorkTables(cfloor);
            },
            kRuns, 0.5);
        const auto [opened, openedFloor] = bench::bestOfTurns(
            [&] {
                ap::TManagePORules rules(*shop.sys, QStringLiteral("BENCH1"), poNumber(po), false, QStringLiteral("ADMIN"));
                const auto dialog = ap::MakeManagePODialog(rules);
                offered = int(rules.Lines().size());
            },
            [&] {
                floorShown = floorWindow(floorRead(cfloor, floorSettings, QStringLiteral("BENCH1"), poNumber(po)));
                floorDropWorkTables(cfloor);
            },
            kRuns, 0.5);
        if (offered != size || got != size || floorGot != size || floorOffered != size || floorShown != size) {
            std::fprintf(stderr, "order of %d offers %d lines (query %d; floor %d, %d, %d)\n", size, offered, got, floorGot,
                         floorOffered, floorShown);
            return 1;
        }
        bench::printSized("query", size, raw);
        bench::printSized("read", size, read);
        bench::printSized("opened", size, opened);
        std::printf("read ratio %d: %.2f\n", size, raw > 0 ? read / raw : 0.0);
        std::printf("opened ratio %d: %.2f\n", size, raw > 0 ? opened / raw : 0.0);
        const QByteArray lines = ", " + QByteArray::number(size) + " lines";
        bench::printAgainst(("query" + lines).constData(), raw, rawFloor);
        bench::printAgainst(("read" + lines).constData(), read, readFloor);
        bench::printAgainst(("opened" + lines).constData(), opened, openedFloor);
    }
    return 0;
}
