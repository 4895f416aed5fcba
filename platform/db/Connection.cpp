#include "zarn/db/Connection.h"
#include "zarn/db/DatasetPath.h"
#include "zarn/db/Money.h"
#include "zarn/db/Procedures.h"
#include "zarn/db/Schema.h"
#include "Internal.h"
#include "RowReader.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QThread>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVarLengthArray>
#include <pwd.h>
#include <thread>
#include "LibPq.h"
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace zarn::db {

namespace {

QAtomicInteger<quint64> g_connCounter;

// The SQLite files this process holds open, by connection name. Opening and
// closing a database file outside SQLite drops every lock the process holds
// on it, after which another program that ends takes itself for the last
// user and removes the write-ahead log this process still writes to: so the
// header check reads only files the process does not hold yet.
QMutex g_sqliteFilesMutex;
QHash<QString, QString> g_sqliteFiles;

bool sqliteFileHeld(const QString &canonical)
{
    QMutexLocker lock(&g_sqliteFilesMutex);
    for (const QString &held : std::as_const(g_sqliteFiles))
        if (held == canonical)
            return true;
    return false;
}

// One SQLite busy-timeout step: between steps the program's busy wait is told
// how long it has waited.
constexpr int kBusyStepMs = 250;

// Statements kept prepared per connection; past this many (a program that
// builds texts with varying literals) the set starts again.
constexpr size_t kMaxPrepared = 400;
constexpr size_t kMaxTranslated = 2000;

} // namespace

bool changesSchema(const QString &nativeSql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(nativeSql).hasMatch();
}

namespace {

QMutex g_busyMutex;
BusyWait g_busyWait;

bool isBusyError(const QSqlError &e)
{
    bool numeric = false;
    const int code = e.nativeErrorCode().toInt(&numeric);
    if (numeric)
        return (code & 0xFF) == SQLITE_BUSY;
    return e.databaseText().contains(QLatin1String("database is locked"));
}

// The write found that another connection has written since this one's open
// read began.
bool isStaleViewError(const QSqlError &e)
{
    return e.nativeErrorCode().toInt() == SQLITE_BUSY_SNAPSHOT;
}

} // namespace

// The server refuses a statement kept prepared on it once another program
// has changed the columns it answers (a column added by an upgrade). Told by
// its code alone, whatever language the server speaks; another refusal of
// the same code fails again alike when run again.
bool isStalePlanError(const QSqlError &e)
{
    return e.nativeErrorCode() == QLatin1String("0A000");
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.constData())
                                                                           : nullptr;
}

namespace {

// Upper and lower case of every letter, not only ASCII ones, so that finds
// match the way the program's own case conversion does.
void sqliteCaseFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool upper)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // Text of ASCII letters only (nearly every key and name) changes case
    // as Unicode would change it, byte by byte; a find over every item asks
    // this for each row, so it costs no conversion to and from UTF-16 there.
    const char from = upper ? 'a' : 'A';
    bool ascii = true, changes = false;
    for (int i = 0; i < bytes && ascii; ++i) {
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
        changes = changes || (text[i] >= from && text[i] <= from + 25);
    }
    if (ascii) {
        if (!changes && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        QByteArray out(text, bytes);
        for (char &c : out)
            if (c >= from && c <= from + 25)
                c = char(c ^ 0x20);
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
        return;
    }
    const QString s = QString::fromUtf8(text, bytes);
    const QByteArray out = (upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void sqliteUpper(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqliteCaseFunction(ctx, argc, argv, true);
}

void sqliteLower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    sqliteCaseFunction(ctx, argc, argv, false);
}

bool isSqliteFile(const QString &file, QString &why)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot be read");
        return false;
    }
    const QByteArray head = f.read(100);
    if (head.isEmpty())
        return true; // an empty file is a new, empty database
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        why = QStringLiteral("is not a database");
        return false;
    }
    // Page size and page count from the header must fit the file: a cut-off
    // file is corrupt.
    const auto u8 = [&](int i) { return quint32(quint8(head[i])); };
    quint32 pageSize = (u8(16) << 8) | u8(17);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = (u8(28) << 24) | (u8(29) << 16) | (u8(30) << 8) | u8(31);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        why = QStringLiteral("is a damaged database");
        return false;
    }
    if (pages != 0 && qint64(pages) * pageSize > f.size()) {
        // A write-ahead log may hold pages not yet copied into the file.
        if (!QFileInfo::exists(file + QStringLiteral("-wal"))) {
            why = QStringLiteral("is a damaged database (cut short)");
            return false;
        }
    }
    return true;
}

QString lastErrorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.trimmed();
}

int nativeErrorCode(const QSqlError &e)
{
    const QString native = e.nativeErrorCode();
    bool numeric = false;
    const int n = native.toInt(&numeric);
    if (numeric)
        return n;
    if (native.size() != 5)
        return 0;
    int packed = 0;
    for (int i = 0; i < 5; ++i)
        packed |= ((native[i].unicode() - u'0') & 0x3F) << (6 * i);
    return packed;
}

} // namespace

// A failed statement as the user is told of it: what went wrong in plain
// words, never the statement, which goes to the log for whoever looks after
// the dataset.
DbError statementError(const QSqlError &e, const QString &sql, Backend backend)
{
    const QString server = lastErrorText(e);
    qWarning().noquote() << "statement failed:" << server << "in:" << sql;
    // SQLite's result code, or the server's SQLSTATE (class 53100: disk full).
    const bool diskFull = backend == Backend::SQLite ? (e.nativeErrorCode().toInt() & 0xFF) == SQLITE_FULL
                                                     : e.nativeErrorCode() == QLatin1String("53100");
    if (diskFull)
        return DbError(QStringLiteral("The disk that holds the dataset is full: nothing was saved. Free some space on it "
                                      "and try again."),
                       sql, nativeErrorCode(e));
    return DbError(server, sql, nativeErrorCode(e));
}

bool isServerPath(const QString &path)
{
    return path.startsWith(QLatin1String("postgresql://")) || path.startsWith(QLatin1String("postgres://"));
}

QString displayPath(const QString &path)
{
    if (!isServerPath(path))
        return path;
    QUrl url(path);
    if (!url.isValid())
        return QStringLiteral("(a server path that cannot be read)");
    url.setPassword(QString());
    QUrlQuery q(url);
    q.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(q);
    return url.toString();
}

QString passwordInPathRefusal(const QString &path)
{
    if (!isServerPath(path))
        return {};
    const QUrl url(path);
    if (url.password().isEmpty() && !QUrlQuery(url).hasQueryItem(QStringLiteral("password")))
        return {};
    return QStringLiteral("The dataset path %1 carries a password. A password is never taken from a dataset path: "
                          "put it in ~/.pgpass and give the path without it.")
        .arg(displayPath(path));
}

// The engine's handles, kept apart from the driver's connection so that
// another thread may break off a statement without touching the driver.
struct Interrupter {
    QMutex mutex;
    sqlite3 *lite = nullptr;
    // Shared with a cancel under way, which may outlast the connection.
    std::shared_ptr<PGcancel> pg;

    void take(const QSqlDatabase &db)
    {
        std::shared_ptr<PGcancel> cancel;
        if (PGconn *server = pgConnOf(db.driver()))
            if (PGcancel *c = pq().PQgetCancel(server))
                cancel.reset(c, pq().PQfreeCancel);
        QMutexLocker lock(&mutex);
        lite = sqliteHandle(db);
        pg = std::move(cancel);
    }
    void drop()
    {
        QMutexLocker lock(&mutex);
        lite = nullptr;
        pg.reset();
    }
    bool used = false; // interrupt() was called
};

Connection::Connection() : interrupter_(std::make_shared<Interrupter>()) {}

void Connection::interrupt()
{
    std::shared_ptr<PGcancel> cancel;
    {
        QMutexLocker lock(&interrupter_->mutex);
        interrupter_->used = true;
        if (interrupter_->lite)
            sqlite3_interrupt(interrupter_->lite);
        cancel = interrupter_->pg;
    }
    // The server's cancel opens a connection of its own and waits for it:
    // on a thread of its own, so that a server out of reach holds up no
    // window and no program's end.
    if (cancel)
        std::thread([cancel] {
            char why[256] = {};
            pq().PQcancel(cancel.get(), why, int(sizeof why));
        }).detach();
}

bool Connection::wasInterrupted() const
{
    QMutexLocker lock(&interrupter_->mutex);
    return interrupter_->used;
}

void Connection::setBusyWait(BusyWait wait)
{
    QMutexLocker lock(&g_busyMutex);
    g_busyWait = std::move(wait);
}

BusyWait Connection::busyWait()
{
    QMutexLocker lock(&g_busyMutex);
    return g_busyWait;
}

bool Connection::retryWhileBusy(QSqlQuery &q, const std::function<bool()> &exec) const
{
    return retryWhileBusy(exec, [&] { return q.lastError(); });
}

bool Connection::retryWhileBusy(const std::function<bool()> &exec, const std::function<QSqlError()> &error) const
{
    // Our own half-read results may hold a view older than another
    // program's write: no wait ends that, letting go of them does.
    const auto run = [&] {
        if (exec())
            return true;
        return backend_ == Backend::SQLite && isStaleViewError(error()) && letGoOpenResults() && exec();
    };
    if (run())
        return true;
    if (backend_ != Backend::SQLite || !isBusyError(error()))
        return false;
    const BusyWait wait = busyWait();
    QElapsedTimer waited;
    waited.start();
    const auto over = qScopeGuard([&] {
        if (wait.progress)
            wait.progress(-1, wait.limitMs);
    });
    for (;;) {
        const int ms = int(qMin<qint64>(waited.elapsed(), INT_MAX));
        // A thread asked to stop stops waiting: its window may be closing.
        if (QThread::currentThread()->isInterruptionRequested())
            throw DatasetBusyError(QStringLiteral("The dataset %1 is in use by another program; the wait for it was stopped. "
                                                  "Nothing was changed.")
                                       .arg(displayPath(path_)));
        if (ms >= wait.limitMs || (wait.progress && !wait.progress(ms, wait.limitMs)))
            throw DatasetBusyError(
                QStringLiteral("The dataset %1 is in use: another program has been writing to it for more than %2 "
                               "seconds. Nothing was changed; try again when it has finished.")
                    .arg(displayPath(path_))
                    .arg(qMax(1, ms / 1000)));
        if (run())
            return true;
        if (!isBusyError(error()))
            return false;
    }
}

void Connection::addOpenResult(const void *owner, std::function<void()> letGo)
{
    openResults_[owner] = std::move(letGo);
}

void Connection::removeOpenResult(const void *owner)
{
    openResults_.erase(owner);
}

bool Connection::letGoOpenResults() const
{
    // A result that lets go unregisters itself: walk a copy.
    const auto results = std::exchange(openResults_, {});
    for (const auto &[owner, letGo] : results)
        letGo();
    return !results.empty();
}

QString currentOsLogin()
{
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

std::unique_ptr<Connection> Connection::made(const QString &path, bool create, bool readOnly)
{
    std::unique_ptr<Connection> c(new Connection());
    c->path_ = path;
    c->readOnly_ = readOnly;
    c->thread_ = std::this_thread::get_id();
    c->connect(create);
    return c;
}

std::shared_ptr<Connection> Connection::open(const QString &path, bool create)
{
    return made(path, create, false);
}

std::shared_ptr<Connection> Connection::openReadOnly(const QString &path)
{
    return made(path, false, true);
}

std::shared_ptr<Connection> Connection::clone() const
{
    std::shared_ptr<ConnectionPool> pool = pool_.lock();
    if (!pool) {
        ownPool_ = std::make_shared<ConnectionPool>(path_, thread_);
        pool_ = ownPool_;
        pool = ownPool_;
    }
    return pool->handOut(userName_);
}

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    return db_.isValid() && db_.isOpen();
}

void Connection::connect(bool create)
{
    connName_ = QStringLiteral("zarn_%1").arg(++g_connCounter);
    if (isServerPath(path_)) {
        backend_ = Backend::PostgreSQL;
        QUrl url(path_);
        if (!url.isValid() || url.path().size() < 2)
            throw DatasetOpenError(QStringLiteral("The dataset path %1 names no database.").arg(displayPath(path_)));
        if (const QString refusal = passwordInPathRefusal(path_); !refusal.isEmpty())
            throw DatasetOpenError(refusal);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName_);
        db_.setHostName(url.host());
        db_.setPort(url.port(5432));
        db_.setDatabaseName(url.path().mid(1));
        QUrlQuery q(url);
        if (q.hasQueryItem(QStringLiteral("user")))
            db_.setUserName(q.queryItemValue(QStringLiteral("user")));
        // Passwords come from the user's ~/.pgpass, never from the path.
        db_.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=zarn"));
    } else {
        backend_ = Backend::SQLite;
        file_ = path_.startsWith(QLatin1String("sqlite:")) ? path_.mid(7) : path_;
        QFileInfo fi(file_);
        if (file_.isEmpty())
            throw DatasetOpenError(QStringLiteral("No dataset path was given."));
        if (!fi.exists()) {
            if (!create)
                throw DatasetOpenError(QStringLiteral("The dataset %1 does not exist.").arg(file_));
            if (!QFileInfo(fi.absolutePath()).isDir())
                throw DatasetOpenError(QStringLiteral("The folder of the dataset %1 does not exist.").arg(file_));
        } else {
            QString why;
            if (fi.isDir())
                throw DatasetOpenError(QStringLiteral("The dataset %1 is a folder, not a database.").arg(file_));
            // A pipe or device would block the header check, or worse.
            if (!fi.isFile())
                throw DatasetOpenError(QStringLiteral("The dataset %1 is not a regular file.").arg(file_));
            if (!sqliteFileHeld(fi.canonicalFilePath()) && !isSqliteFile(file_, why))
                throw DatasetOpenError(QStringLiteral("The dataset %1 %2.").arg(file_, why));
        }
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
        db_.setDatabaseName(file_);
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                  .arg(kBusyStepMs)
                                  .arg(readOnly_ ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    }
    if (!db_.open()) {
        const QString err = lastErrorText(db_.lastError());
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName_);
        throw DatasetOpenError(QStringLiteral("Cannot open the dataset %1: %2").arg(path_, err));
    }
    interrupter_->take(db_);
    if (backend_ == Backend::SQLite) {
        QMutexLocker lock(&g_sqliteFilesMutex);
        g_sqliteFiles.insert(connName_, QFileInfo(file_).canonicalFilePath());
    }
    try {
        setUpSession();
    } catch (const DatasetBusyError &) {
        close();
        throw;
    } catch (const DbError &e) {
        close();
        throw DatasetOpenError(QStringLiteral("Cannot open the dataset %1: %2").arg(path_, e.message()));
    }
}

void Connection::setUpSession()
{
    QSqlQuery q(db_);
    if (backend_ == Backend::SQLite) {
        // Reading the schema fails on a damaged file before anything is written.
        if (!retryWhileBusy(q, [&] { return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")); }))
            throw DbError(lastErrorText(q.lastError()));
        q.finish();
        registerSqliteFunctions();
        if (readOnly_)
            return;
        applySessionSettings(false);
    } else {
        applySessionSettings(false);
        if (readOnly_) {
            if (!q.exec(QStringLiteral("SET default_transaction_read_only = on")))
                throw DbError(lastErrorText(q.lastError()));
            return;
        }
    }
    ensureSystemTables();
}

void Connection::applySessionSettings(bool reset)
{
    QSqlQuery q(db_);
    const auto run = [&](const QString &sql) {
        if (!retryWhileBusy(q, [&] { return q.exec(sql); }))
            throw DbError(lastErrorText(q.lastError()), sql);
        q.finish();
    };
    if (backend_ == Backend::SQLite) {
        // The journal is the file's, not the session's: set once, at opening.
        if (!reset)
            run(QStringLiteral("PRAGMA journal_mode=WAL"));
        for (const char *p : {"PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-32768"})
            run(QLatin1String(p));
        return;
    }
    if (reset)
        run(QStringLiteral("RESET ALL"));
    // Our look-ups read rows by key, and a server's pages are mostly in
    // memory or on solid state: costed as for spinning disks, a look-up of a
    // few hundred keys scans a table of thousands of rows instead.
    run(QStringLiteral("SELECT set_config('client_min_messages', 'warning', false), "
                       "set_config('random_page_cost', '1.1', false)"));
}

void Connection::registerSqliteFunctions()
{
    sqlite3 *h = sqliteHandle(db_);
    if (!h)
        throw DbError(QStringLiteral("The SQLite driver gave no database handle."));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, sqliteUpper, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, sqliteLower, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register the case functions: %1").arg(QString::fromUtf8(sqlite3_errmsg(h))));
}

void Connection::ensureSystemTables()
{
    QStringList ddl;
    if (backend_ == Backend::SQLite) {
        ddl << QStringLiteral("CREATE TABLE IF NOT EXISTS zarn_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "pid INTEGER, host TEXT, oslogin TEXT, username TEXT, procstart TEXT, started TEXT)")
            << QStringLiteral("CREATE TABLE IF NOT EXISTS zarn_locks (tbl TEXT NOT NULL, recno INTEGER NOT NULL, "
                              "session INTEGER NOT NULL, PRIMARY KEY (tbl, recno))");
    } else {
        ddl << QStringLiteral("CREATE TABLE IF NOT EXISTS zarn_locks (tbl TEXT NOT NULL, recno BIGINT NOT NULL, "
                              "session INTEGER NOT NULL, pid BIGINT, host TEXT, oslogin TEXT, username TEXT, "
                              "PRIMARY KEY (tbl, recno))");
    }
    QSqlQuery q(db_);
    for (const QString &s : ddl) {
        // Another program may create the same table at the same moment.
        if (!q.exec(s) && !tableExists(QStringLiteral("zarn_locks")))
            throw DbError(lastErrorText(q.lastError()), s);
    }
    if (backend_ == Backend::SQLite) {
        QSqlQuery ins = prepareNative(QStringLiteral("INSERT INTO zarn_sessions (pid, host, oslogin, username, procstart, started) "
                                                     "VALUES (:pid, :host, :os, :user, :ps, :st)"),
                                      {{QStringLiteral("pid"), qint64(getpid())},
                                       {QStringLiteral("host"), QSysInfo::machineHostName()},
                                       {QStringLiteral("os"), currentOsLogin()},
                                       {QStringLiteral("user"), userName_},
                                       {QStringLiteral("ps"), processStartTime(getpid())},
                                       {QStringLiteral("st"), QDateTime::currentDateTime().toString(Qt::ISODate)}});
        execNative(ins, QStringLiteral("register session"));
        sessionId_ = ins.lastInsertId().toLongLong();
    } else {
        QSqlQuery pid(db_);
        if (!pid.exec(QStringLiteral("SELECT pg_backend_pid()")) || !pid.next())
            throw DbError(lastErrorText(pid.lastError()));
        sessionId_ = pid.value(0).toLongLong();
        // Rows a gone connection of the same server process number left: no
        // live connection had that number while they were written.
        QSqlQuery stale = prepareNative(QStringLiteral("DELETE FROM zarn_locks WHERE session = :s"),
                                        {{QStringLiteral("s"), sessionId_}});
        execNative(stale, QStringLiteral("clear locks"));
    }
}

void Connection::close()
{
    // The kept clones go with the connection they were cloned from.
    if (ownPool_)
        ownPool_->closeAll();
    if (!db_.isValid())
        return;
    // No other thread may reach the engine's handle once it closes.
    interrupter_->drop();
    if (db_.isOpen()) {
        try {
            if (txDepth_ > 0)
                rollback();
            QSqlQuery q(db_);
            if (backend_ == Backend::SQLite) {
                q.prepare(QStringLiteral("DELETE FROM zarn_locks WHERE session = ?"));
                q.addBindValue(sessionId_);
                q.exec();
                q.prepare(QStringLiteral("DELETE FROM zarn_sessions WHERE id = ?"));
                q.addBindValue(sessionId_);
                q.exec();
            } else {
                q.prepare(QStringLiteral("DELETE FROM zarn_locks WHERE session = ?"));
                q.addBindValue(sessionId_);
                q.exec();
            }
        } catch (...) {
        }
        // The engine's own statements must be gone before the file closes.
        letGoOpenResults();
        forgetPrepared();
        db_.close();
    }
    prepared_.clear();
    translated_.clear(); // the next open may be on the other backend
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connName_);
    QMutexLocker lock(&g_sqliteFilesMutex);
    g_sqliteFiles.remove(connName_);
}

void Connection::begin()
{
    if (txDepth_ > 0)
        throw DbError(QStringLiteral("A transaction is already active on this connection."));
    QSqlQuery q(db_);
    ++statements_;
    const QString sql = backend_ == Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    if (!retryWhileBusy(q, [&] { return q.exec(sql); }))
        throw DbError(lastErrorText(q.lastError()), sql);
    txDepth_ = 1;
    txFailed_ = false;
}

void Connection::commit()
{
    if (txDepth_ == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    QSqlQuery q(db_);
    ++statements_;
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const DbError err = statementError(q.lastError(), QStringLiteral("COMMIT"), backend_);
        rollback();
        throw err;
    }
    txDepth_ = 0;
    txFailed_ = false;
    noteTrackedChange();
}

void Connection::rollback()
{
    if (txDepth_ == 0)
        return;
    txDepth_ = 0;
    txFailed_ = false;
    QSqlQuery q(db_);
    ++statements_;
    q.exec(QStringLiteral("ROLLBACK"));
    noteChange();
}

QString Connection::translate(const QString &sql) const
{
    // A translation stands on the text and the declared tables alone, so a
    // table created or dropped on the database leaves it standing.
    if (const quint64 generation = SchemaRegistry::instance().generation(); generation != translatedGeneration_) {
        translated_.clear();
        translatedGeneration_ = generation;
    }
    if (const auto known = translated_.find(sql); known != translated_.end())
        return known->second;
    static const QRegularExpression createTable(
        QStringLiteral("^\\s*CREATE\\s+(TEMPORARY\\s+|TEMP\\s+)?TABLE\\s+[^(]+\\("),
        QRegularExpression::CaseInsensitiveOption);
    QString native = translateSql(sql, dialect(), [](const QString &col) {
        // A column is text when some declared table has it as text.
        for (const TableDef *t : SchemaRegistry::instance().tables())
            if (const FieldDef *f = t->field(col))
                return f->type == FieldType::String || f->type == FieldType::Memo;
        return false;
    });
    // Tables created by statement carry a record number like declared ones.
    const auto m = createTable.match(native);
    if (m.hasMatch() && !native.contains(QLatin1String(RecNoColumn))) {
        const QString col = backend_ == Backend::SQLite
                                ? QStringLiteral("%1 INTEGER PRIMARY KEY AUTOINCREMENT, ").arg(RecNoColumn)
                                : QStringLiteral("%1 BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, ").arg(RecNoColumn);
        native.insert(m.capturedEnd(), col);
    }
    if (translated_.size() >= kMaxTranslated)
        translated_.clear();
    // Kept as copies: a text may be a literal of the posting library, gone
    // once it is freed, while the connection lives on (kept for a clone).
    return translated_.emplace(ownedText(sql), ownedText(native)).first->second;
}

// What `v` is bound as on this backend, into `out`; false when it is bound
// as it is (no converted copy made).
static bool convertedForDb(Backend b, const QVariant &v, QVariant &out)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.userType() == qMetaTypeId<Money>()) {
        const Money m = v.value<Money>();
        out = b == Backend::SQLite ? QVariant(m.toDouble()) : QVariant(m.toString(4));
        return true;
    }
    if (b == Backend::SQLite) {
        switch (v.typeId()) {
        case QMetaType::QDate:
            out = v.toDate().toString(Qt::ISODate);
            return true;
        case QMetaType::QDateTime:
            out = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            return true;
        case QMetaType::QTime:
            out = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
            return true;
        case QMetaType::Bool:
            out = v.toBool() ? 1 : 0;
            return true;
        default:
            break;
        }
    }
    return false;
}

static QVariant toDb(Backend b, const QVariant &v)
{
    QVariant out;
    return convertedForDb(b, v, out) ? out : v;
}

const QVariant &Connection::dbValue(const QVariant &v, QVariant &converted) const
{
    // A posting binds the same date over and over: its text is made once.
    if (backend_ == Backend::SQLite && v.userType() == QMetaType::QDate && !v.isNull()) {
        const QDate d = v.toDate();
        if (boundDateText_.isNull() || d != boundDate_) {
            boundDateText_ = d.toString(Qt::ISODate);
            boundDate_ = d;
        }
        converted = boundDateText_;
        return converted;
    }
    return convertedForDb(backend_, v, converted) ? converted : v;
}

void Connection::bindValue(QSqlQuery &q, const QString &place, const QVariant &v) const
{
    QVariant converted;
    q.bindValue(place, dbValue(v, converted));
}

QVariant Connection::toDbValue(const QVariant &v) const
{
    return toDb(backend_, v);
}

QString Connection::upperExpr(const QString &nativeExpr) const
{
    return backend_ == Backend::PostgreSQL ? QStringLiteral("UPPER((%1) COLLATE \"und-x-icu\") COLLATE \"C\"").arg(nativeExpr)
                                           : QStringLiteral("UPPER(%1)").arg(nativeExpr);
}

QString Connection::quoteIdent(const QString &name) const
{
    return QLatin1Char('"') + (backend_ == Backend::PostgreSQL ? name.toLower() : name) + QLatin1Char('"');
}

QSqlQuery Connection::prepareNative(const QString &nativeSql, const Params &params, bool forwardOnly)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), nativeSql);
    QSqlQuery q(db_);
    q.setForwardOnly(forwardOnly);
    ++prepares_;
    if (!q.prepare(nativeSql))
        throw statementError(q.lastError(), nativeSql, backend_);
    for (auto it = params.begin(); it != params.end(); ++it)
        bindValue(q, QLatin1Char(':') + it.key(), it.value());
    return q;
}

void eachPlaceholder(const QString &sql, const std::function<void(qsizetype at, qsizetype length, const QString &name)> &found)
{
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(':') && (i == 0 || sql[i - 1] != QLatin1Char(':')) && i + 1 < sql.size()
                   && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_')))
                ++end;
            found(i, end - i, sql.mid(i + 1, end - i - 1));
            i = end - 1;
        }
    }
}

// The named placeholders of a statement by name and as bound (":name"),
// each once in the order the text first names it.
static void placeholdersOf(const QString &sql, QStringList &names, QStringList &places)
{
    eachPlaceholder(sql, [&](qsizetype, qsizetype, const QString &name) {
        if (!names.contains(name))
            names << name;
    });
    for (const QString &name : names)
        places << QLatin1Char(':') + name;
}

// The same name: the same text shared (a literal, a kept name) is the
// common case and needs no comparing.
static bool sameName(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

Connection::Prepared &Connection::keptStatement(const QString &nativeSql, bool withQuery)
{
    auto it = prepared_.find(nativeSql);
    if (it == prepared_.end()) {
        if (prepared_.size() >= kMaxPrepared)
            forgetPrepared();
        Prepared made;
        if (withQuery)
            made.query = prepareNative(nativeSql);
        made.queryMade = withQuery;
        placeholdersOf(nativeSql, made.names, made.places);
        made.at.assign(size_t(made.names.size()), -1);
        it = prepared_.emplace(nativeSql, std::move(made)).first;
    } else if (withQuery && !it->second.queryMade) {
        it->second.query = prepareNative(nativeSql);
        it->second.queryMade = true;
    }
    return it->second;
}

const QVariant *Connection::keptValue(Prepared &kept, qsizetype i, const Params &params)
{
    qsizetype &at = kept.at[size_t(i)];
    if (at < 0 || at >= params.size() || !sameName(params.at(at).first, kept.names[i]))
        at = params.indexOf(kept.names[i]);
    return at >= 0 ? &params.at(at).second : nullptr;
}

QSqlQuery Connection::prepareCached(const QString &nativeSql, const Params &params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), nativeSql);
    auto it = prepared_.find(nativeSql);
    if (it != prepared_.end() && it->second.query.isActive())
        return prepareNative(nativeSql, params); // still being read by an outer caller
    Prepared &kept = keptStatement(nativeSql, true);
    // A copy shares the prepared statement (and outlives a cache that starts
    // again while it is read). A placeholder given no value is NULL, as in a
    // freshly prepared statement; a value no placeholder names is left out.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSqlQuery q = kept.query;
    QT_WARNING_POP
    for (qsizetype i = 0; i < kept.names.size(); ++i) {
        if (const QVariant *v = keptValue(kept, i, params))
            bindValue(q, kept.places[i], *v);
        else
            q.bindValue(kept.places[i], QVariant());
    }
    return q;
}

// The driver binds NULL for a value of no type and for a null or invalid
// text, bytes, day, time or moment.
bool boundAsNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

namespace {

// A value bound as the driver binds it, so that a statement compares it alike
// whichever way it runs.
int bindLiteValue(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

QSqlError liteError(sqlite3 *db, const QString &what)
{
    return QSqlError(what, QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(db)));
}

} // namespace

std::shared_ptr<LiteSelect> Connection::prepareLite(const QString &nativeSql, const QStringList &places, bool write)
{
    sqlite3 *db = sqliteHandle(db_);
    if (!db)
        return nullptr;
    const QByteArray text = nativeSql.toUtf8();
    auto lite = std::make_shared<LiteSelect>();
    const char *tail = nullptr;
    // A text the engine cannot take, or takes only in part, is left to the
    // driver, which says why.
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &lite->stmt, &tail) != SQLITE_OK
        || !lite->stmt)
        return nullptr;
    ++prepares_;
    if (tail && !QByteArrayView(tail).trimmed().isEmpty() && QByteArrayView(tail).trimmed() != ";")
        return nullptr;
    // A write that answers rows (RETURNING) or changes the schema is the
    // driver's, as is a select given as a write.
    const bool fits = write ? !sqlite3_stmt_readonly(lite->stmt) && sqlite3_column_count(lite->stmt) == 0
                                  && !changesSchema(nativeSql)
                            : sqlite3_stmt_readonly(lite->stmt) && sqlite3_column_count(lite->stmt) > 0;
    if (!fits || sqlite3_bind_parameter_count(lite->stmt) != int(places.size()))
        return nullptr;
    for (const QString &place : places) {
        const int index = sqlite3_bind_parameter_index(lite->stmt, place.toUtf8().constData());
        if (index <= 0)
            return nullptr;
        lite->index.push_back(index);
    }
    return lite;
}

int Connection::stepLite(sqlite3_stmt *stmt, const QString &nativeSql, const QString &contextSql, bool write) const
{
    ++statements_;
    if (watcher_)
        watcher_(nativeSql);
    // Captured as one reference beside the statement: the step fits in the
    // callable's own room, no allocation per statement run.
    struct {
        int rc = SQLITE_OK;
        QSqlError failed;
    } out;
    const auto step = [&out, stmt] {
        out.rc = sqlite3_step(stmt);
        if (out.rc == SQLITE_ROW || out.rc == SQLITE_DONE)
            return true;
        out.failed = liteError(sqlite3_db_handle(stmt), QStringLiteral("Unable to fetch row"));
        sqlite3_reset(stmt);
        return false;
    };
    if (!retryWhileBusy(step, [&out] { return out.failed; })) {
        if (write)
            noteWrites(nativeSql, -1);
        throw statementError(out.failed, contextSql, backend_);
    }
    return out.rc;
}

std::shared_ptr<LiteSelect> Connection::runLiteSelect(const QString &nativeSql, const Params &params, const QString &contextSql)
{
    if (backend_ != Backend::SQLite)
        return nullptr;
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), nativeSql);
    Prepared &kept = keptStatement(nativeSql, false);
    if (!kept.liteTried) {
        kept.liteTried = true;
        kept.lite = prepareLite(nativeSql, kept.places);
    }
    if (!kept.lite)
        return nullptr;
    std::shared_ptr<LiteSelect> lite = kept.lite;
    if (lite.use_count() > 2) // still being read by an outer caller
        lite = prepareLite(nativeSql, kept.places);
    if (!lite)
        return nullptr;
    sqlite3_stmt *stmt = lite->stmt;
    sqlite3 *db = sqlite3_db_handle(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (qsizetype i = 0; i < kept.names.size(); ++i) {
        const QVariant *v = keptValue(kept, i, params);
        if (!v)
            continue;
        QVariant converted;
        if (bindLiteValue(stmt, lite->index[size_t(i)], dbValue(*v, converted)) != SQLITE_OK)
            throw statementError(liteError(db, QStringLiteral("Unable to bind parameters")), contextSql, backend_);
    }
    lite->hasRow = stepLite(stmt, nativeSql, contextSql, false) == SQLITE_ROW;
    return lite;
}

std::optional<int> Connection::runLiteWrite(const QString &nativeSql, const Params &params, const QString &contextSql)
{
    if (backend_ != Backend::SQLite || !isOpen())
        return std::nullopt;
    Prepared &kept = keptStatement(nativeSql, false);
    if (!kept.liteWriteTried) {
        kept.liteWriteTried = true;
        kept.liteWrite = prepareLite(nativeSql, kept.places, true);
    }
    if (!kept.liteWrite)
        return std::nullopt;
    // Kept alive here: a forgotten cache does not finalize it mid-run.
    const std::shared_ptr<LiteSelect> lite = kept.liteWrite;
    sqlite3_stmt *stmt = lite->stmt;
    sqlite3 *db = sqlite3_db_handle(stmt);
    const auto unbind = qScopeGuard([&] {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    });
    // Texts go into one buffer, bound once it has stopped growing: a
    // posting's hundred thousand writes bind without an allocation each.
    struct Text {
        int index;
        size_t at, size;
    };
    QVarLengthArray<Text, 32> texts;
    liteTexts_.clear();
    for (qsizetype i = 0; i < kept.names.size(); ++i) {
        const int index = lite->index[size_t(i)];
        const QVariant *v = keptValue(kept, i, params);
        QVariant converted;
        const QVariant &value = v ? dbValue(*v, converted) : converted;
        int rc = SQLITE_OK;
        if (value.typeId() == QMetaType::QString && !boundAsNull(value)) {
            const QString &s = *static_cast<const QString *>(value.constData());
            const size_t at = liteTexts_.size();
            liteTexts_.resize(at + size_t(s.size()) * 3);
            QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
            char *end = utf8.appendToBuffer(liteTexts_.data() + at, s);
            texts.push_back({index, at, size_t(end - (liteTexts_.data() + at))});
            liteTexts_.resize(at + texts.back().size);
        } else {
            rc = bindLiteValue(stmt, index, value);
        }
        if (rc != SQLITE_OK)
            throw statementError(liteError(db, QStringLiteral("Unable to bind parameters")), contextSql, backend_);
    }
    for (const Text &t : texts)
        if (sqlite3_bind_text(stmt, t.index, liteTexts_.data() + t.at, int(t.size), SQLITE_STATIC) != SQLITE_OK)
            throw statementError(liteError(db, QStringLiteral("Unable to bind parameters")), contextSql, backend_);
    stepLite(stmt, nativeSql, contextSql, true);
    const int changed = sqlite3_changes(db);
    noteWrites(nativeSql, changed);
    return changed;
}

void Connection::forgetPrepared() const
{
    // A result still being read keeps its own share of its statement; the
    // server's copies of batched ones go when it next takes a batch.
    for (const auto &[text, kept] : prepared_)
        if (!kept.serverName.isEmpty())
            staleServerNames_.push_back(kept.serverName);
    prepared_.clear();
}

namespace {

// The columns an UPDATE sets, read from `from` (just after its table name):
// "SET a = ..., b = ..." up to WHERE, FROM or RETURNING outside brackets and
// quotes. Empty when the text is anything else (an alias, a row of columns).
QStringList updatedColumns(const QString &sql, qsizetype from)
{
    static const QRegularExpression set(QStringLiteral("^\\s+SET\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(QStringLiteral("^\\s*[\"\\[]?([A-Za-z0-9_#$]+)[\"\\]]?\\s*="));
    static const QRegularExpression end(QStringLiteral("^\\s(WHERE|FROM|RETURNING)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString rest = sql.mid(from);
    const auto s = set.match(rest);
    if (!s.hasMatch())
        return {};
    QStringList items;
    qsizetype start = s.capturedEnd() - 1, depth = 0;
    bool quoted = false;
    for (qsizetype i = start; i <= rest.size(); ++i) {
        const QChar c = i < rest.size() ? rest.at(i) : QChar();
        if (quoted) {
            quoted = c != QLatin1Char('\'');
            continue;
        }
        const bool atEnd = i == rest.size()
            || (depth == 0 && c.isSpace() && end.match(rest.mid(i, 12)).hasMatch());
        if (atEnd || (depth == 0 && c == QLatin1Char(','))) {
            items << rest.mid(start, i - start);
            start = i + 1;
            if (atEnd)
                break;
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        }
    }
    QStringList columns;
    for (const QString &item : items) {
        const auto m = target.match(item);
        if (!m.hasMatch())
            return {};
        columns << m.captured(1).toUpper();
    }
    return columns;
}

} // namespace

Connection::WriteTarget Connection::writeTargetOf(const QString &nativeSql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*([A-Za-z]+)"));
    // The written table of a plain INSERT, UPDATE or DELETE; a schema-qualified
    // name counts by its last part.
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:INSERT\\s+(?:OR\\s+[A-Za-z]+\\s+)?INTO|REPLACE\\s+INTO|UPDATE(?:\\s+OR\\s+[A-Za-z]+)?"
                       "(?:\\s+ONLY)?|DELETE\\s+FROM(?:\\s+ONLY)?)\\s+(?:[\"\\[]?[A-Za-z0-9_#$]+[\"\\]]?\\s*\\.\\s*)?"
                       "[\"\\[]?([A-Za-z0-9_#$]+)[\"\\]]?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writes(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    WriteTarget t;
    const QString verb = head.match(nativeSql).captured(1).toUpper();
    if (verb == QLatin1String("SELECT") || verb == QLatin1String("VALUES") || verb == QLatin1String("EXPLAIN")
        || verb == QLatin1String("SHOW") || verb == QLatin1String("SET") || verb == QLatin1String("BEGIN")
        || verb == QLatin1String("COMMIT") || verb == QLatin1String("END") || verb == QLatin1String("SAVEPOINT")
        || verb == QLatin1String("RELEASE"))
        return t;
    if (verb == QLatin1String("WITH")) {
        t.all = nativeSql.contains(writes);
        // Writes named one by one in its parts (INSERT, UPDATE, DELETE) mark
        // their tables; their columns where every part is an UPDATE that
        // names them. Anything else marks every table.
        static const QRegularExpression part(
            QStringLiteral("\\b(INSERT\\s+INTO|UPDATE(?:\\s+ONLY)?|DELETE\\s+FROM(?:\\s+ONLY)?)\\s+[\"\\[]?([A-Za-z0-9_#$]+)[\"\\]]?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression merge(QStringLiteral("\\bMERGE\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!t.all || nativeSql.contains(merge))
            return t;
        bool everyColumnNamed = true;
        for (auto it = part.globalMatch(nativeSql); it.hasNext();) {
            const auto m = it.next();
            t.tables << m.captured(2).toUpper();
            const QStringList columns = m.captured(1).startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
                                            ? updatedColumns(nativeSql, m.capturedEnd())
                                            : QStringList();
            everyColumnNamed = everyColumnNamed && !columns.isEmpty();
            t.columns << columns;
        }
        if (t.tables.isEmpty())
            return t;
        t.all = false;
        t.countsRows = false;
        if (!everyColumnNamed)
            t.columns.clear();
        return t;
    }
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("REPLACE") || verb == QLatin1String("UPDATE")
        || verb == QLatin1String("DELETE")) {
        if (const auto m = target.match(nativeSql); m.hasMatch()) {
            t.tables << m.captured(1).toUpper();
            // A result of rows (RETURNING) tells its count only once read.
            static const QRegularExpression returning(QStringLiteral("\\bRETURNING\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
            t.countsRows = (verb == QLatin1String("UPDATE") || verb == QLatin1String("DELETE"))
                           && !nativeSql.contains(returning);
            if (verb == QLatin1String("UPDATE"))
                t.columns = updatedColumns(nativeSql, m.capturedEnd());
            return t;
        }
    }
    // Schema changes, rollbacks, procedure calls and whatever else.
    t.all = true;
    return t;
}

void Connection::noteWrites(const QString &nativeSql, int rowsChanged) const
{
    auto it = writeTargets_.constFind(nativeSql);
    if (it == writeTargets_.constEnd()) {
        if (writeTargets_.size() >= qsizetype(kMaxTranslated))
            writeTargets_.clear();
        WriteTarget target = writeTargetOf(nativeSql);
        for (const QString &table : std::as_const(target.tables)) {
            QStringList keys;
            for (const QString &column : std::as_const(target.columns))
                keys << table + QLatin1Char('.') + column;
            target.columnKeys << keys;
        }
        it = writeTargets_.insert(nativeSql, target);
    }
    if (it->all)
        markAllTables();
    else if (rowsChanged != 0 || !it->countsRows) // a write that changed no row changed no table
        for (qsizetype i = 0; i < it->tables.size(); ++i) {
            const QString &table = it->tables.at(i);
            tableSteps_[table] = ++step_;
            if (it->columns.isEmpty())
                wholeRowSteps_[table] = step_;
            for (const QString &key : it->columnKeys.at(i))
                columnSteps_[key] = step_;
        }
}

bool Connection::changedSince(quint64 step, const QString &table, const QStringList &columns) const
{
    if (step_ == step)
        return false;
    if (allTablesStep_ > step || wholeRowSteps_.value(table) > step)
        return true;
    if (tableSteps_.value(table) <= step)
        return false;
    for (const QString &column : columns)
        if (columnSteps_.value(table + QLatin1Char('.') + column) > step)
            return true;
    return false;
}

bool Connection::changedSince(quint64 step, const QSet<QString> &tables) const
{
    if (allTablesStep_ > step)
        return true;
    if (step_ == step)
        return false;
    for (const QString &table : tables)
        if (tableSteps_.value(table) > step)
            return true;
    return false;
}

QSet<QString> Connection::tablesNamed(const QString &nativeSql)
{
    thread_local TextMemo<QSet<QString>> named;
    return named.get(nativeSql, [&] {
        static const QRegularExpression word(QStringLiteral("[A-Za-z_#$][A-Za-z0-9_#$]*"));
        QSet<QString> names;
        for (auto it = word.globalMatch(nativeSql); it.hasNext();)
            names.insert(it.next().captured(0).toUpper());
        return names;
    });
}

QSqlQuery Connection::execDirect(const QString &nativeSql, const QString &contextSql)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection is closed."), contextSql);
    ++statements_;
    if (watcher_)
        watcher_(nativeSql);
    // A changed table may change what a kept statement would read.
    if (changesSchema(nativeSql))
        forgetPrepared();
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // A statement that failed counts as having written what it names.
    if (!retryWhileBusy(q, [&] { return q.exec(nativeSql); })) {
        noteWrites(nativeSql, -1);
        throw statementError(q.lastError(), contextSql, backend_);
    }
    noteWrites(nativeSql, q.numRowsAffected());
    return q;
}

void Connection::execNative(QSqlQuery &q, const QString &contextSql) const
{
    ++statements_;
    if (watcher_)
        watcher_(q.lastQuery());
    if (!retryWhileBusy(q, [&] { return q.exec(); }) && !preparedAfresh(q)) {
        noteWrites(q.lastQuery(), -1);
        throw statementError(q.lastError(), contextSql, backend_);
    }
    noteWrites(q.lastQuery(), q.numRowsAffected());
}

bool Connection::preparedAfresh(QSqlQuery &q) const
{
    if (backend_ != Backend::PostgreSQL || !isStalePlanError(q.lastError()))
        return false;
    // Every kept statement may stand on the old columns: each is prepared
    // again at its next run. Within a unit of work the server has ended the
    // unit, so the refusal stands; outside one the statement runs again now.
    forgetPrepared();
    if (txDepth_ > 0)
        return false;
    const QVariantList values = q.boundValues();
    if (!q.prepare(q.lastQuery()))
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    ++statements_;
    return q.exec();
}

int Connection::execute(const QString &sql, const Params &params)
{
    QString name;
    QStringList args;
    if (parseProcedureCall(sql, name, args))
        return callProcedure(*this, sql, params).rowsAffected;
    const QString native = translate(sql);
    if (!params.isEmpty()) {
        bool select = false;
        const int changed = executeNative(native, params, sql, &select);
        if (!select)
            noteTrackedChange();
        return changed;
    }
    QSqlQuery q = execDirect(native, sql);
    const bool select = q.isSelect();
    const int n = select ? 0 : q.numRowsAffected();
    q.finish();
    if (!select)
        noteTrackedChange();
    return n;
}

int Connection::executeNative(const QString &nativeSql, const Params &params, const QString &contextSql, bool *select)
{
    const QString &context = contextSql.isEmpty() ? nativeSql : contextSql;
    if (select)
        *select = false;
    if (const std::optional<int> changed = runLiteWrite(nativeSql, params, context))
        return *changed;
    QSqlQuery q = prepareCached(nativeSql, params);
    execNative(q, context);
    const bool read = q.isSelect();
    if (select)
        *select = read;
    const int n = read ? 0 : q.numRowsAffected();
    q.finish();
    return n;
}

bool Connection::executeIgnoringError(const QString &sql, const Params &params, QString *error)
{
    if (!inTransaction()) {
        try {
            execute(sql, params);
            return true;
        } catch (const DbError &e) {
            if (error)
                *error = e.message();
            return false;
        }
    }
    QSqlQuery sp(db_);
    sp.exec(QStringLiteral("SAVEPOINT zarn_ignore"));
    try {
        execute(sql, params);
        sp.exec(QStringLiteral("RELEASE SAVEPOINT zarn_ignore"));
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zarn_ignore"));
        sp.exec(QStringLiteral("RELEASE SAVEPOINT zarn_ignore"));
        noteChange(); // what the failed statement wrote is undone
        return false;
    }
}

QVariant Connection::scalar(const QString &sql, const Params &params)
{
    QString name;
    QStringList args;
    if (parseProcedureCall(sql, name, args)) {
        ProcedureResult r = callProcedure(*this, sql, params);
        return r.rows.isEmpty() || r.rows.first().isEmpty() ? QVariant() : r.rows.first().first();
    }
    QSqlQuery q = prepareCached(translate(sql), params);
    execNative(q, sql);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

QVariantList Connection::row(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareCached(translate(sql), params);
    execNative(q, sql);
    QVariantList values;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i);
    q.finish();
    return values;
}

bool Connection::tableExists(const QString &table)
{
    const QString name = isTemporaryName(table) ? temporaryTableName(table) : table;
    QSqlQuery q = backend_ == Backend::SQLite
                      ? prepareNative(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :n COLLATE NOCASE "
                                                     "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = :n COLLATE NOCASE"),
                                      {{QStringLiteral("n"), name}})
                      : prepareNative(QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname = lower(:n) AND c.relkind IN ('r','p') "
                                                     "AND pg_table_is_visible(c.oid)"),
                                      {{QStringLiteral("n"), name}});
    execNative(q, QStringLiteral("table exists"));
    return q.next();
}

bool Connection::temporaryTableExists(const QString &hashName)
{
    if (!isTemporaryName(hashName))
        return false;
    QSqlQuery q = backend_ == Backend::SQLite
                      ? prepareNative(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = :n COLLATE NOCASE"),
                                      {{QStringLiteral("n"), temporaryTableName(hashName)}})
                      : prepareNative(QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname = lower(:n) AND c.relkind IN ('r','p') "
                                                     "AND c.relnamespace = pg_my_temp_schema()"),
                                      {{QStringLiteral("n"), temporaryTableName(hashName)}});
    execNative(q, QStringLiteral("temporary table exists"));
    return q.next();
}

QStringList Connection::indexFields(const QString &table, const QString &indexName)
{
    if (const TableDef *def = SchemaRegistry::instance().find(table)) {
        if (const IndexDef *i = def->index(indexName))
            return i->fields;
    }
    QStringList out;
    if (backend_ == Backend::SQLite) {
        for (const char *schema : {"main", "temp"}) {
            QSqlQuery q(db_);
            const QString idx = indexName;
            q.prepare(QStringLiteral("SELECT name FROM pragma_index_info(:i, '%1') ORDER BY seqno").arg(QLatin1String(schema)));
            q.bindValue(QStringLiteral(":i"), idx);
            if (q.exec())
                while (q.next())
                    out << q.value(0).toString();
            if (out.isEmpty()) {
                q.bindValue(QStringLiteral(":i"), (isTemporaryName(table) ? temporaryTableName(table) : table) +
                                                      QLatin1Char('_') + indexName);
                if (q.exec())
                    while (q.next())
                        out << q.value(0).toString();
            }
            if (!out.isEmpty())
                break;
        }
    } else {
        QSqlQuery q = prepareNative(
            QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                           "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(CAST(i.indkey AS int2[])) "
                           "WHERE (c.relname = lower(:i) OR c.relname = lower(:j)) AND pg_table_is_visible(c.oid) "
                           "ORDER BY array_position(CAST(i.indkey AS int2[]), a.attnum)"),
            {{QStringLiteral("i"), indexName},
             {QStringLiteral("j"), (isTemporaryName(table) ? temporaryTableName(table) : table) + QLatin1Char('_') + indexName}});
        execNative(q, QStringLiteral("index fields"));
        while (q.next())
            out << q.value(0).toString();
    }
    if (out.isEmpty())
        throw DbError(QStringLiteral("Index %1 of table %2 does not exist.").arg(indexName, table));
    return out;
}

} // namespace zarn::db
