// Customer search speed: the duplicate check of a new customer (by company
// and first initial, and by address) and the customer card's company find,
// over 10,000 and 100,000 customers with as many prospects, in a fresh
// SQLite dataset. Each figure is compared with the same statement run
// straight on the SQLite C API (prepared once, the duplicate checks scanning
// their tables as ours does), by turns; prints "name: ours raw ratio" and
// each operation's growth from the smaller to the larger.
#include "BestOf.h"
#include "zarn/cm/ContactEdt.h"
#include "zarn/cm/DupCust.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Transaction.h"

#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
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

void print(const char *name, int rows, double ours, double rawSeconds)
{
    std::printf("%s_%dk: %.4f %.4f %.1f\n", name, rows / 1000, ours, rawSeconds, ours / rawSeconds);
    std::fflush(stdout);
}

// Every row is looked at (the patterns start with a wildcard), so both
// halves scan their table and the union is sorted once, as ours runs them.
const char *const DupSql =
    "SELECT C.ID, C.TITLE, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.BUSRES, 1 AS ISCUST, C.Inactive FROM CUST C "
    "NOT INDEXED %1 UNION ALL SELECT C.ID, C.TITLE, C.FIRSTNAME, C.COMPANY, C.ADDR1, C.ADDR2, C.CITY, C.BUSRES, 0 AS ISCUST, "
    "C.Inactive FROM PROSPECT C NOT INDEXED %1 ORDER BY 4, 1";

// One size's dataset, its customers and prospects written, open through our
// layer and on the C API.
struct Sized {
    int rows = 0;
    QTemporaryDir dir;
    db::ConnectionPtr con;
    sqlite3 *raw = nullptr;
    explicit Sized(int n) : rows(n)
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        con = db::Connection::open(path, true);
        db::SchemaRegistry::instance().createAll(*con);
        fill(*con, rows);
        sqlite3_open(path.toUtf8().constData(), &raw);
        // As the data layer sets up its own connections.
        for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL",
                                   "PRAGMA cache_size=-32768"})
            sqlite3_exec(raw, pragma, nullptr, nullptr, nullptr);
    }
    ~Sized()
    {
        for (const auto &[sql, st] : prepared)
            sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    // Each statement prepared once, as ours keeps its statements.
    std::map<const char *, sqlite3_stmt *> prepared;
};

// The statement on the C API, every column of every row read.
void rawRun(Sized &s, const char *sql, const std::vector<std::string> &params)
{
    sqlite3_stmt *&st = s.prepared[sql];
    if (!st && sqlite3_prepare_v2(s.raw, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(s.raw));
        std::exit(1);
    }
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, int(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sqlite3_column_text(st, c);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printRepetitions();
    // Both sizes are written first and then measured in rounds by turns, so
    // that a spell of the machine falls on both sizes alike and not on one
    // size's figures, which would move the growth.
    std::array<std::unique_ptr<Sized>, 2> sized{std::make_unique<Sized>(10000), std::make_unique<Sized>(100000)};
    const QByteArray companySql = QString::fromLatin1(DupSql)
                                      .arg(QStringLiteral("WHERE UPPER(C.COMPANY) LIKE ?1 ESCAPE '\\' AND UPPER(C.FIRSTNAME) LIKE ?2 ESCAPE '\\'"))
                                      .toUtf8();
    const QByteArray addressSql =
        QString::fromLatin1(DupSql).arg(QStringLiteral("WHERE UPPER(C.ADDR1) LIKE ?1 ESCAPE '\\'")).toUtf8();
    const char *const findSql = "SELECT C.ID, C.COMPANY, C.FIRSTNAME, C.ADDR1, C.CITY, C.PHONE, C.BUSRES, C.Inactive FROM CUST C "
                                "WHERE 0=0 AND UPPER(C.COMPANY) LIKE ?1 ESCAPE '\\' ORDER BY UPPER(C.COMPANY), C.ID";
    cm::CardListFilter filter;
    filter.findText = QStringLiteral("jones 5");
    filter.inactive = true;
    db::Params params;
    const QString listSql = cm::CardListSql(true, filter, params);

    const char *const names[] = {"duplicates_by_company", "duplicates_by_address", "card_company_find"};
    // [operation][size]: ours and the C API's best.
    std::array<std::array<std::pair<bench::Best, bench::Best>, 2>, 3> best;
    constexpr int Rounds = 3;
    const int perRound = (bench::kRepetitions + Rounds - 1) / Rounds;
    for (int round = 0; round < Rounds; ++round)
        for (size_t at = 0; at < 2; ++at) {
            Sized &s = *sized[at];
            const auto take = [&](size_t op, auto &&ours, auto &&raw) {
                const auto [o, r] = bench::bestOfTurns(ours, raw, perRound, 0);
                best[op][at].first.take(o);
                best[op][at].second.take(r);
            };
            take(0, [&] { cm::FindDuplicateCustomers(*s.con, QStringLiteral("Mary"), QStringLiteral("Smith 12"), QString()); },
                 [&] { rawRun(s, companySql.constData(), {"%SMITH 12%", "M%"}); });
            take(1, [&] { cm::FindDuplicateCustomers(*s.con, QString(), QString(), QStringLiteral("12 High Street")); },
                 [&] { rawRun(s, addressSql.constData(), {"%12 HIGH%"}); });
            take(2,
                 [&] {
                     db::Query q(s.con, listSql);
                     for (auto it = params.begin(); it != params.end(); ++it)
                         q.setParam(it.key(), it.value());
                     q.open();
                     for (; !q.eof(); q.next())
                         q.fieldByName(QStringLiteral("COMPANY")).asString();
                 },
                 [&] { rawRun(s, findSql, {"%JONES 5%"}); });
        }
    for (size_t at = 0; at < 2; ++at)
        for (size_t op = 0; op < 3; ++op)
            print(names[op], sized[at]->rows, best[op][at].first.seconds(), best[op][at].second.seconds());
    for (size_t op = 0; op < 3; ++op)
        std::printf("%s growth: %.2f (raw %.2f)\n", names[op], best[op][1].first.seconds() / best[op][0].first.seconds(),
                    best[op][1].second.seconds() / best[op][0].second.seconds());
    return 0;
}
