// Data-layer speed against the SQLite C API doing the same work.
// Prints the count of runs a figure is the best of, then "name: ours_seconds
// raw_seconds ratio" per line.
#include "BestOf.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

using namespace zarn::db;

namespace {

// Success comes back as one of three codes: OK from open, prepare and exec, ROW or DONE from a
// step. One test therefore serves all of them, and anything else ends the run with status 1 before
// a figure can be printed from a statement that did not work.
void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Rows that a SELECT answers are dropped, as no callback is given; main uses this to read the big
// table through without keeping it.
void exec(sqlite3 *db, const char *sql)
{
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// The registry must be given the definition once, yet createSchema asks for it for each file, so
// the flag lets later calls go straight to the find. The index name matters elsewhere: main names
// BenchItem_PK_CODE in an INDEXED BY, which SQLite refuses to prepare if no such index exists.
const TableDef &benchTable()
{
    static bool done = false;
    if (!done) {
        SchemaRegistry::instance().add({QStringLiteral("BenchItem"),
                                        {{QStringLiteral("Code"), FieldType::String, 12},
                                         {QStringLiteral("Descr"), FieldType::String, 40},
                                         {QStringLiteral("Price"), FieldType::Money, 0}},
                                        {{QStringLiteral("PK_CODE"), {QStringLiteral("Code")}, true}}});
        done = true;
    }
    return *SchemaRegistry::instance().find(QStringLiteral("BenchItem"));
}

// Files that the raw side fills are made here too, so both sides write the same columns and keep
// the same index up to date.
void createSchema(const QString &path)
{
    auto con = Connection::open(path, true);
    SchemaRegistry::instance().createTable(*con, benchTable());
}

// Fills the table through the C API; not measured.
void fill(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // One transaction round all the rows; without it each insert would commit by itself.
    exec(db, "BEGIN");
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO \"BenchItem\" (\"Code\", \"Descr\", \"Price\") VALUES (?, ?, ?)", -1, &st, nullptr), db);
    char code[32];
    // The product is taken in 64 bits because i * 7919 leaves the int range once i passes 271,181.
    // With 1,000,000 rows the codes run 0, 7919, 15838, and i = 127 wraps to 5713. As 7919 is
    // prime, each code from 0 to rows - 1 comes once unless rows is a multiple of it.
    for (int i = 0; i < rows; ++i) {
        // Insert out of key order so that index order differs from record order.
        std::snprintf(code, sizeof code, "%012d", int((i * 7919LL) % rows));
        // The buffer is written again on the next turn, so SQLite is told to take its own copy;
        // the literal below outlives the statement and needs none.
        sqlite3_bind_text(st, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "Berber loop pile, oatmeal", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 12.5 + i % 100);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    // Moves what is still in the write-ahead log into the database file and empties the log, so
    // that readers find the rows in the main file.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    // Let the file reach the disk so that write-back does not run during the
    // measurements.
    ::sync();
}

// Both sides open the dataset first; the figure is opening the table and
// reading its first screen, the best of several tries.
double rawOpenRead(const QString &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // The clock starts after the open but before the prepare. SQLite reads the schema at a
    // connection's first prepare, so that cost is in the figure.
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT zrecno, \"Code\", \"Descr\", \"Price\" FROM \"BenchItem\" ORDER BY \"Code\", zrecno", -1, &st,
                             nullptr),
          db);
    double sum = 0;
    // The count is tested before the step, so no 51st row is fetched.
    for (int i = 0; i < 50 && sqlite3_step(st) == SQLITE_ROW; ++i)
        sum += sqlite3_column_double(st, 3) + double(sqlite3_column_bytes(st, 1));
    sqlite3_finalize(st);
    const double s = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    // The prices start at 12.5, so this never prints; it gives the sum a use, so that the compiler
    // cannot drop the reads.
    if (sum < 0)
        std::printf("%f", sum);
    return s;
}

double oursOpenRead(const QString &path)
{
    // Opened before the clock starts, as on the raw side. The return value is worked out before
    // tbl and con are destroyed, so their closing is not counted.
    auto con = Connection::open(path);
    QElapsedTimer t;
    t.start();
    Table tbl(con, QStringLiteral("BenchItem"));
    tbl.setIndexName(QStringLiteral("PK_CODE"));
    tbl.open();
    Money sum;
    for (int i = 0; i < 50 && !tbl.eof(); ++i, tbl.next())
        sum += tbl[QStringLiteral("Price")].asMoney();
    return t.nsecsElapsed() / 1e9;
}

double rawInsert(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // A plain C connection starts with SQLite's defaults, and synchronous belongs to the
    // connection and not to the file, so both settings are given here, ahead of the clock.
    exec(db, "PRAGMA journal_mode=WAL");
    exec(db, "PRAGMA synchronous=NORMAL");
    QElapsedTimer t;
    t.start();
    // Takes the write lock at once and not at the first insert.
    exec(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO \"BenchItem\" (\"Code\", \"Descr\", \"Price\") VALUES (?, ?, ?)", -1, &st, nullptr), db);
    for (int i = 0; i < rows; ++i) {
        // Padded on the left to twelve characters, so text order is number order and each new key
        // lands at the end of the index, unlike the scattered keys of fill.
        const QByteArray code = QByteArray::number(i).rightJustified(12, ' ');
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "Sisal weave, natural", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, 12.5 + i % 100);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    const double s = t.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return s;
}

double oursTableInsert(const QString &path, int rows)
{
    auto con = Connection::open(path);
    Table tbl(con, QStringLiteral("BenchItem"));
    tbl.open();
    // The three fields are looked up once, before the clock, and used through these references for
    // every row, so tbl must stay alive and open for the whole loop.
    Field &code = tbl[QStringLiteral("Code")];
    Field &descr = tbl[QStringLiteral("Descr")];
    Field &price = tbl[QStringLiteral("Price")];
    QElapsedTimer t;
    t.start();
    Transaction tx(*con);
    for (int i = 0; i < rows; ++i) {
        tbl.append();
        code.setAsString(QString::number(i).rightJustified(12, QLatin1Char(' ')));
        descr.setAsString(QStringLiteral("Sisal weave, natural"));
        // Worked out in raw integer units, so no floating-point amount is made per row; the steps
        // are those of rawInsert, a whole unit more for each i up to 99 and then round again.
        price.setAsMoney(Money::fromRaw(125000 + (i % 100) * Money::Scale));
        tbl.post();
    }
    tx.commit();
    return t.nsecsElapsed() / 1e9;
}

// The same rows as oursTableInsert, but sent as a statement whose parameters are set by name on
// each turn. The Query object is made before the clock starts; the commit is inside it.
double oursQueryInsert(const QString &path, int rows)
{
    auto con = Connection::open(path);
    Query q(con, QStringLiteral("INSERT INTO BenchItem (Code, Descr, Price) VALUES (:Code, :Descr, :Price)"));
    QElapsedTimer t;
    t.start();
    Transaction tx(*con);
    for (int i = 0; i < rows; ++i) {
        q.setParam(QStringLiteral("Code"), QString::number(i).rightJustified(12, QLatin1Char(' ')));
        q.setParam(QStringLiteral("Descr"), QStringLiteral("Sisal weave, natural"));
        q.setParam(QStringLiteral("Price"), QVariant::fromValue(Money::fromRaw(125000 + (i % 100) * Money::Scale)));
        q.execSql();
    }
    tx.commit();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The child process started further down comes in here: it gets the file and the row count,
    // fills the table and leaves without measuring.
    if (argc == 4 && QByteArray(argv[1]) == "--fill") {
        fill(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
        return 0;
    }
    const int bigRows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int insertRows = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir(qEnvironmentVariable("ZARN_BENCH_DIR", QDir::tempPath()) + QStringLiteral("/zarn-bench-XXXXXX"));
    // Setting ZARN_BENCH_KEEP to anything leaves the datasets on disk after the run.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("ZARN_BENCH_KEEP"));
    const QString big = dir.filePath(QStringLiteral("big.db"));
    // The table has to exist before the child starts, as fill only inserts.
    createSchema(big);
    // The big table is filled by a child process, so that nothing of the
    // filling lingers in this one.
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--fill"), big, QString::number(bigRows)}) != 0)
        return 1;
    // Bring the whole file into the system's cache for both sides alike.
    {
        sqlite3 *db = nullptr;
        check(sqlite3_open(big.toUtf8().constData(), &db), db);
        exec(db, "SELECT sum(length(\"Descr\")) FROM \"BenchItem\"");
        // INDEXED BY makes SQLite walk the index or fail, so the index pages are read as well as
        // the table's pages above.
        exec(db, "SELECT count(*) FROM \"BenchItem\" INDEXED BY \"BenchItem_PK_CODE\" WHERE \"Code\" > ''");
        sqlite3_close(db);
    }
    zarn::bench::printRepetitions();
    // Each side once untimed, so that no first-use cost counts.
    oursOpenRead(big);
    rawOpenRead(big);
    // Taken in turns, so that a busy spell of the machine falls on both sides.
    zarn::bench::Best ours, raw;
    for (int i = 0; i < zarn::bench::kRepetitions; ++i) {
        ours.take(oursOpenRead(big));
        raw.take(rawOpenRead(big));
    }
    zarn::bench::printAgainst("open_1m_read_50", ours.seconds(), raw.seconds());

    // Each insert run needs an empty table of its own, because all of them write the same codes
    // from 0 up.
    auto fresh = [&](const char *name) {
        const QString p = dir.filePath(QLatin1String(name));
        createSchema(p);
        return p;
    };
    // Run once, and its figure is the divisor for both of our insert figures below.
    const double rawIns = rawInsert(fresh("raw.db"), insertRows);
    zarn::bench::printAgainst("insert_100k_table", oursTableInsert(fresh("table.db"), insertRows), rawIns);
    zarn::bench::printAgainst("insert_100k_query", oursQueryInsert(fresh("query.db"), insertRows), rawIns);
    return 0;
}
