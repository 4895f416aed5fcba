// Pick-list speed: a customer-style pick over 100,000 customers in a fresh
// SQLite dataset, opened and shown (first screen painted), then a find on it.
// Prints the count of runs each figure is the best of, then "name: seconds"
// per line.
#include "BestOf.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"
#include "zarn/picklists/DocPickBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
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
    std::unique_ptr<TfrmBenchCustomerPick> form;
    const double pick = bench::bestOf([&] {
        form.reset();
        form = TDocPickBase::Create<TfrmBenchCustomerPick>(con);
        form->show();
        QCoreApplication::processEvents(); // the first screen is painted
    });
    std::printf("pick_customers_100k: %.4f\n", pick);

    const double find = bench::bestOf([&] {
        form->edFind->setText(QStringLiteral("company 0421"));
        form->CallSetSQL();
        QCoreApplication::processEvents();
    });
    std::printf("find_customers_100k: %.4f\n", find);
    std::fprintf(stderr, "found: %lld rows\n", form->qryList_->recordCount());
    return 0;
}
