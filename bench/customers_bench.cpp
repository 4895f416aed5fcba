// Customer search speed: the duplicate check of a new customer (by company
// and first initial, and by address) and the customer card's company find,
// over 10,000 and 100,000 customers with as many prospects, in a fresh
// SQLite dataset. Each figure is compared with the same statement run
// straight on the SQLite C API; prints "name: ours raw ratio".
#include "BestOf.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/cm/DupCust.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

using namespace zarn;

namespace {

const char *const Surnames[] = {"SMITH", "JONES", "TAYLOR", "BROWN", "WILLIAMS", "WILSON", "NGATA", "PATEL", "CHEN", "KING"};
const char *const Firsts[] = {"MARGARET", "JOHN", "ANN", "HEMI", "PRIYA", "LIAM", "SARAH", "TANE", "MEI", "JACK"};

void fill(db::Connection &con, int rows)
{
    db::Transaction tx(con);
    for (const char *table : {"CUST", "PROSPECT"}) {
        db::Query insert(con.shared_from_this(),
                         QStringLiteral("INSERT INTO %1 (ID, FIRSTNAME, COMPANY, ADDR1, CITY, PHONE, BUSRES, InActive) "
                                        "VALUES (:ID, :F, :C, :A, 'Riverton', :P, FALSE, FALSE)")
                             .arg(QLatin1String(table)));
        const int base = table[0] == 'C' ? 0 : rows;
        for (int i = 0; i < rows; ++i) {
            const qint64 k = qint64(i) * 7919;
            insert.setParam(QStringLiteral("ID"), QStringLiteral("%1").arg(base + i + 1, 6));
            insert.setParam(QStringLiteral("F"), QLatin1String(Firsts[k % 10]));
            insert.setParam(QStringLiteral("C"), QStringLiteral("%1 %2").arg(QLatin1String(Surnames[(k / 10) % 10])).arg(k % 997));
            insert.setParam(QStringLiteral("A"), QStringLiteral("%1 HIGH STREET").arg(k % 5000));
            insert.setParam(QStringLiteral("P"), QStringLiteral("09 %1").arg(i, 7, 10, QLatin1Char('0')));
            insert.execSql();
        }
    }
    tx.commit();
}

// The statement on the C API, all rows stepped; best of the runs.
double raw(sqlite3 *db, const char *sql, const std::vector<std::string> &params)
{
    return bench::bestOf([&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
        sqlite3_finalize(st);
    });
}

void print(const char *name, int rows, double ours, double rawSeconds)
{
    std::printf("%s_%dk: %.4f %.4f %.1f\n", name, rows / 1000, ours, rawSeconds, ours / rawSeconds);
    std::fflush(stdout);
}

const char *const DupSql =
    "SELECT C.ID, C.TITLE, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.BUSRES, 1 AS ISCUST, C.Inactive FROM CUST C %1 "
    "UNION ALL SELECT C.ID, C.TITLE, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.BUSRES, 0 AS ISCUST, C.Inactive "
    "FROM PROSPECT C %1 ORDER BY 4, 1";

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printRepetitions();
    for (int rows : {10000, 100000}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        auto con = db::Connection::open(path, true);
        db::SchemaRegistry::instance().createAll(*con);
        fill(*con, rows);
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);

        const double byCompany = bench::bestOf([&] {
            cm::FindDuplicateCustomers(*con, QStringLiteral("Mary"), QStringLiteral("Smith 12"), QString());
        });
        const QByteArray companySql = QString::fromLatin1(DupSql)
                                          .arg(QStringLiteral("WHERE UPPER(C.COMPANY) LIKE ?1 ESCAPE '\\' AND UPPER(C.FIRSTNAME) LIKE ?2 ESCAPE '\\'"))
                                          .toUtf8();
        print("duplicates_by_company", rows, byCompany, raw(db, companySql.constData(), {"%SMITH 12%", "M%"}));

        const double byAddress = bench::bestOf([&] {
            cm::FindDuplicateCustomers(*con, QString(), QString(), QStringLiteral("12 High Street"));
        });
        const QByteArray addressSql =
            QString::fromLatin1(DupSql).arg(QStringLiteral("WHERE UPPER(C.ADDR1) LIKE ?1 ESCAPE '\\'")).toUtf8();
        print("duplicates_by_address", rows, byAddress, raw(db, addressSql.constData(), {"%12 HIGH%"}));

        cm::CardListFilter filter;
        filter.findText = QStringLiteral("jones 5");
        filter.inactive = true;
        db::Params params;
        const QString listSql = cm::CardListSql(true, filter, params);
        const double find = bench::bestOf([&] {
            db::Query q(con, listSql);
            for (auto it = params.begin(); it != params.end(); ++it)
                q.setParam(it.key(), it.value());
            q.open();
            for (; !q.eof(); q.next())
                q.fieldByName(QStringLiteral("COMPANY")).asString();
        });
        print("card_company_find", rows, find,
              raw(db,
                  "SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.ADDR1, C.CITY, C.PHONE, C.BUSRES, C.Inactive FROM CUST C "
                  "WHERE 0=0 AND UPPER(C.COMPANY) LIKE ?1 ESCAPE '\\' ORDER BY UPPER(C.COMPANY), C.ID",
                  {"%JONES 5%"}));
        sqlite3_close(db);
    }
    return 0;
}
