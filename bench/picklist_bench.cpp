// Pick-list speed: a customer-style pick over 100,000 customers in a fresh
// SQLite dataset, opened and shown (first screen painted), then a find on it.
// Prints the count of runs each figure is the best of, then "name: seconds"
// per line, and each again as "name floor: ours floor ratio" beside a floor
// on sqlite3 (CInterface.h), the two measured by turns.
//
// The floors read what the pick reads and show it as a plain program
// would: opening reads the settings and the first page of customers in the
// pick's order, fills a plain QTableWidget of the pick's columns in a new
// window as large as the pick's grid and paints it; the find reads the
// page of customers found, as the pick finds them, into the same table in
// place of the rows it showed, painted.
#include "BestOf.h"
#include "CInterface.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/DocPickBase.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarn;
using namespace zarn::picklists;

namespace {

constexpr int Rows = 100000;

// Customers by number, name or company; a program's own pick form on the
// library's base.
class TfrmBenchCustomerPick : public TDocPickBase {
public:
    explicit TfrmBenchCustomerPick(db::ConnectionPtr conn) : TDocPickBase(std::move(conn)) {}

protected:
    void SetUpColumns() override
    {
        ApplyDesign({QStringLiteral("Customer"), QStringLiteral("Customers"), QStringLiteral("ID"),
                     {{QStringLiteral("ID"), 0, Qt::AlignRight},
                      {QStringLiteral("FirstName"), 100},
                      {QStringLiteral("Company"), 150},
                      {QStringLiteral("Addr1"), 150},
                      {QStringLiteral("Phone")},
                      {QStringLiteral("InActive"), 16, Qt::AlignHCenter}},
                     {},
                     {{QStringLiteral("Number"), QStringLiteral("c.ID"), FindKind::Text, QStringLiteral("UPPER(c.ID)")},
                      {QStringLiteral("Name"), QStringLiteral("c.FirstName"), FindKind::Text, QStringLiteral("UPPER(c.FirstName)")},
                      {QStringLiteral("Company"), QStringLiteral("c.Company"), FindKind::Text, QStringLiteral("UPPER(c.Company)")}},
                     2});
    }
    void SetSQL() override
    {
        OpenStatement({QStringLiteral("SELECT c.ID, c.FirstName, c.Company, c.Addr1, c.Phone, c.InActive, "),
                       {QStringLiteral("FROM Cust c"), QStringLiteral("WHERE 0=0")}});
    }
};

// Fills the dataset; not measured.
void fill(db::Connection &con)
{
    db::SchemaRegistry::instance().createAll(con);
    con.execute(QStringLiteral("INSERT INTO Sys (PrcDec, QtyDec) VALUES (2, 2)"));
    db::Transaction tx(con);
    db::Query insert(con.shared_from_this(),
                     QStringLiteral("INSERT INTO Cust (ID, FirstName, Company, Addr1, Phone, InActive) "
                                    "VALUES (:ID, :FirstName, :Company, :Addr1, :Phone, FALSE)"));
    for (int i = 0; i < Rows; ++i) {
        insert.setParam(QStringLiteral("ID"), QStringLiteral("%1").arg(i + 1, 6));
        insert.setParam(QStringLiteral("FirstName"), QStringLiteral("NAME %1").arg(qint64(i) * 7919 % Rows));
        insert.setParam(QStringLiteral("Company"), QStringLiteral("COMPANY %1").arg(qint64(i) * 104729 % Rows, 6, 10, QLatin1Char('0')));
        insert.setParam(QStringLiteral("Addr1"), QStringLiteral("%1 HIGH STREET").arg(i % 500));
        insert.setParam(QStringLiteral("Phone"), QStringLiteral("09 %1").arg(i, 7, 10, QLatin1Char('0')));
        insert.execSql();
    }
    tx.commit();
}

// The pick's page of customers, in its order: every one, or those whose
// company holds `find` (upper-cased) as the pick finds them.
void floorPickRows(bench::CFloor &c, const QString &find, std::vector<QStringList> &rows)
{
    static const std::string page = " ORDER BY sortfld, 1) zp LIMIT " + std::to_string(ui::DataSetModel::PageSize) + " OFFSET 0";
    static const std::string pick = "SELECT * FROM (SELECT c.id, c.firstname, c.company, c.addr1, c.phone, c.inactive, "
                                    "UPPER(c.company) sortfld FROM cust c WHERE 0=0";
    static const std::string all = pick + page;
    static const std::string found = pick + " AND UPPER(c.company) LIKE ? ESCAPE '\\'" + page;
    if (find.isEmpty())
        c.run(all.c_str(), {}, &rows);
    else
        c.run(found.c_str(), {QLatin1Char('%') + find.trimmed().toUpper() + QLatin1Char('%')}, &rows);
}

// The rows in the table, the pick's six columns.
void showRows(QTableWidget &table, const std::vector<QStringList> &rows)
{
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int col = 0; col < 6; ++col)
            table.setItem(r, col, new QTableWidgetItem(rows[size_t(r)].value(col)));
}

// The floor of opening the pick: its settings and first page read, shown in
// a new table as large as the pick's grid, painted.
void floorPickShown(bench::CFloor &c, std::unique_ptr<QTableWidget> &table, const QSize &grid)
{
    c.run("SELECT qtydec, prcdec, multiacct, multiloc FROM sys");
    std::vector<QStringList> rows;
    floorPickRows(c, QString(), rows);
    table.reset();
    table = std::make_unique<QTableWidget>(0, 6);
    table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("FirstName"), QStringLiteral("Company"),
                                      QStringLiteral("Addr1"), QStringLiteral("Phone"), QStringLiteral("InActive")});
    showRows(*table, rows);
    table->resize(grid);
    table->show();
    QCoreApplication::processEvents();
}

// The floor of the find: the page found shown in place of the last, painted.
void floorFindShown(bench::CFloor &c, QTableWidget &table, const QString &find)
{
    std::vector<QStringList> rows;
    floorPickRows(c, find, rows);
    showRows(table, rows);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto con = db::Connection::open(dir.filePath(QStringLiteral("bench.db")), true);
    QElapsedTimer f;
    f.start();
    fill(*con);
    std::fprintf(stderr, "filled in %.1f s\n", bench::seconds(f));

    {
        // Qt's one-time start-up (fonts, styles) is not the pick's cost.
        QWidget warmUp;
        warmUp.show();
        QCoreApplication::processEvents();
    }

    bench::printRepetitions();
    bench::CFloor cfloor(dir.filePath(QStringLiteral("bench.db")));
    std::unique_ptr<TfrmBenchCustomerPick> form;
    const auto openPick = [&] {
        form.reset();
        form = TDocPickBase::Create<TfrmBenchCustomerPick>(con);
        form->show();
        QCoreApplication::processEvents(); // the first screen is painted
    };
    // The floor's table as large as the pick's grid: as many rows on screen.
    openPick();
    const QSize grid = form->dbgAvail->size();
    std::unique_ptr<QTableWidget> table;
    const auto [pick, pickFloor] =
        bench::bestOfTurns(openPick, [&] { floorPickShown(cfloor, table, grid); }, bench::kRepetitions, 1.0);
    std::printf("pick_customers_100k: %.4f\n", pick);

    const QString typed = QStringLiteral("company 0421");
    const auto [find, findFloor] = bench::bestOfTurns(
        [&] {
            form->edFind->setText(typed);
            form->CallSetSQL();
            QCoreApplication::processEvents();
        },
        [&] { floorFindShown(cfloor, *table, typed); }, bench::kRepetitions, 1.0);
    std::printf("find_customers_100k: %.4f\n", find);
    bench::printAgainst("pick_customers_100k floor", pick, pickFloor);
    bench::printAgainst("find_customers_100k floor", find, findFloor);
    std::fprintf(stderr, "found: %lld rows\n", form->qryList_->recordCount());
    return 0;
}
