#pragma once
// A connection to one dataset: a SQLite file or a PostgreSQL database.
// Everything above platform/db talks to the database only through this
// class, Table, Query and StatementList.

#include "zarn/db/Errors.h"
#include "zarn/db/Params.h"
#include "zarn/db/SqlTranslator.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct pg_conn;
struct sqlite3_stmt;

namespace zarn::db {

struct LiteSelect;
struct Interrupter;
struct Statement;
class ConnectionPool;

enum class Backend { SQLite, PostgreSQL };

struct LockOwner {
    QString userName;    // the program's logged-on user
    QString osLogin;     // operating-system login of the holder's process
    QString host;
    qint64 pid = 0;
    bool found() const { return pid != 0; }
};

// Whether a dataset path names a PostgreSQL server: only the
// "postgresql://" and "postgres://" prefixes do; anything else is a file.
bool isServerPath(const QString &path);
// The path as it may be shown or stored: a password in a server URI is
// replaced by nothing.
QString displayPath(const QString &path);

// How long a SQLite statement waits while another program holds the write
// lock, and what it is told meanwhile: `progress(waitedMs, limitMs)` is called
// every few hundred milliseconds and answers false to stop waiting, and once
// with waitedMs -1 when the wait is over. When the wait ends without the
// lock, DatasetBusyError is raised.
struct BusyWait {
    int limitMs = 120000;
    std::function<bool(int waitedMs, int limitMs)> progress;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // The wait of every connection of this program (one setting per program).
    static void setBusyWait(BusyWait wait);
    static BusyWait busyWait();

    // Opens a dataset path: a SQLite file ("/x/zarn.db" or "sqlite:/x/zarn.db")
    // or "postgresql://host:port/db?user=...". The file must exist unless
    // `create` is set; a path that is no database, or not a regular file,
    // raises DatasetOpenError and leaves the file untouched. A server URI with
    // a password is refused: passwords come from ~/.pgpass only.
    // A read-only connection changes nothing in the dataset: it registers no
    // session and creates no table, so it can look at a file that may not be
    // a dataset at all.
    static std::shared_ptr<Connection> open(const QString &path, bool create = false);
    static std::shared_ptr<Connection> openReadOnly(const QString &path);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // A second connection to the same dataset with its own transactions.
    // Connections cloned on the thread that opened the first are kept once
    // let go, a few of them, and handed out again by the next clone: opening
    // one costs more than most units of work run on it. One kept is made as
    // a fresh one first (its transaction rolled back, temporary tables
    // dropped, settings as at opening); one holding record locks or that
    // cannot be made so is closed instead. The kept ones are closed with the
    // first connection and are never another program's "other session".
    std::shared_ptr<Connection> clone() const;

    Backend backend() const { return backend_; }
    Dialect dialect() const { return backend_ == Backend::SQLite ? Dialect::SQLite : Dialect::PostgreSQL; }
    const QString &path() const { return path_; }
    bool isOpen() const;
    void close();
    // Breaks off, from any thread and without waiting, the statement this
    // connection is running (on PostgreSQL as soon as the server hears of
    // it): it fails as a refused one does. A connection of a thread that is
    // asked to stop (QThread::requestInterruption) also stops waiting for
    // another program's lock. For work that must not outlive its window.
    void interrupt();

    // The user the program runs for; shown as the owner of this session's locks.
    void setUserName(const QString &user);
    const QString &userName() const { return userName_; }

    // Transactions are begun, committed and rolled back through
    // db::Transaction only.
    bool inTransaction() const { return txDepth_ > 0; }

    // Runs one old-dialect statement (or EXECUTE PROCEDURE) and answers the
    // rows it changed (for a procedure, the rows it reports).
    int execute(const QString &sql, const Params &params = {});
    // Runs `statements` in order, each as execute() runs it, calling `ran`
    // with each one's position and the rows it changed once it has run. On
    // PostgreSQL inside a unit of work, writes already prepared go to the
    // server many at a time, each batch's answers read together: a run of
    // thousands waits for the server a few dozen times, not thousands. The
    // first failure raises StatementListError naming its position; an
    // exception `ran` raises reaches the caller unchanged.
    void executeAll(const std::vector<Statement> &statements, const std::function<void(size_t, int)> &ran);
    // Runs a statement whose failure is to be ignored inside a transaction
    // (a savepoint around it); answers false when it failed, with the
    // database's message in `error` when one is given.
    bool executeIgnoringError(const QString &sql, const Params &params = {}, QString *error = nullptr);
    // First column of the first row, or an invalid QVariant.
    QVariant scalar(const QString &sql, const Params &params = {});
    // Every column of the first row, or an empty list (no procedure calls).
    QVariantList row(const QString &sql, const Params &params = {});

    // Translates old-dialect SQL for this backend.
    QString translate(const QString &sql) const;

    // Prepared statement on native SQL (already translated); binds params.
    QSqlQuery prepareNative(const QString &nativeSql, const Params &params = {}, bool forwardOnly = true);
    // The same, kept prepared on this connection for its statement text, so a
    // look-up repeated per line is prepared once. The caller reads the result
    // to the end or calls finish() before the next use of the same text; a
    // text whose statement is still being read gets a fresh statement.
    QSqlQuery prepareCached(const QString &nativeSql, const Params &params = {});
    // Runs one native write through the statement kept for its text and
    // answers the rows it changed: a row's update posted over and over is
    // prepared once. `select`, when given, tells whether it was a read.
    int executeNative(const QString &nativeSql, const Params &params, const QString &contextSql = {},
                      bool *select = nullptr);
    // Statements run on this connection so far (reads, writes, transaction
    // control): what a unit of work costs, in numbers a test can compare.
    quint64 statementCount() const { return statements_; }
    // Statements prepared on the engine so far: a text run over and over
    // through the cache is prepared once.
    quint64 prepareCount() const { return prepares_; }
    // Called with the native text of every statement run from here on (none
    // when empty): which tables a unit of work reads how often, for tests.
    void watchStatements(std::function<void(const QString &nativeSql)> watcher) { watcher_ = std::move(watcher); }
    void execNative(QSqlQuery &q, const QString &contextSql) const;
    // Runs native SQL without preparing it (DDL cannot be prepared everywhere).
    QSqlQuery execDirect(const QString &nativeSql, const QString &contextSql);

    // A value as this backend stores it (money, dates, booleans).
    QVariant toDbValue(const QVariant &v) const;
    // Native SQL for the upper case of a text expression, every letter
    // changed as the translator's UPPER changes it.
    QString upperExpr(const QString &nativeExpr) const;
    // An identifier as this backend's DDL created it.
    QString quoteIdent(const QString &name) const;

    bool tableExists(const QString &table);
    // Whether `#name` is a temporary table of this connection: a table of
    // another kind under the name it maps to does not count.
    bool temporaryTableExists(const QString &hashName);
    // The columns of an index: from the schema registry, else the catalogue.
    QStringList indexFields(const QString &table, const QString &indexName);

    // Pessimistic record locks. Fails at once with RecordLockedError when
    // another live session holds the row. Locks are counted per connection:
    // two datasets of one connection editing one row keep it locked until
    // both have let go.
    void lockRecord(const QString &table, qint64 recNo);
    void unlockRecord(const QString &table, qint64 recNo);
    // PostgreSQL: how many record locks a connection holds as the server's
    // own locks; past them it holds each as its owner row alone, under one
    // lock that says the connection lives. The server's lock table is shared
    // by every connection and holds a few thousand locks in all, so a run
    // that takes thousands of documents must not fill it. Answers the
    // setting it replaces (tests set a small one).
    static int setServerRecordLocks(int locks);
    LockOwner lockOwner(const QString &table, qint64 recNo);
    // True when another live session holds a lock on any row of `table`:
    // work that must not run while anyone edits that table's rows asks first.
    bool otherSessionLocksIn(const QString &table);

    // Whole-dataset maintenance.
    // True when another live program is connected to the dataset.
    bool otherSessionsActive();
    // Refuses (DbError) while another program is connected: work that needs
    // the dataset to itself, as the old exclusive open did.
    void requireExclusive();
    // Writes a consistent copy of the whole dataset into `folder` (made 0700)
    // and answers the file written (0600: a SQLite file, or a pg_dump archive).
    QString backupTo(const QString &folder);
    // Gives deleted rows' space back (deleted rows are gone already).
    void pack(const QString &table = {});
    // Rebuilds the indexes of one table, or of every table.
    void reindex(const QString &table = {});

    QSqlDatabase &database() { return db_; }
    qint64 sessionId() const { return sessionId_; }

    // Called after every statement that may have changed a table, so that open
    // cursors over it know their windows may be stale.
    quint64 changeCounter() const { return changes_; }
    // Anything may have changed (a write the layer cannot see into, or one
    // through another connection): every table counts as changed too.
    void noteChange() { ++changes_; markAllTables(); }
    // A write whose tables the statement tracking below has marked already.
    void noteTrackedChange() { ++changes_; }

    // Per-table change tracking, so that a result read earlier can be kept
    // while the tables it read stay as they were. Every statement this
    // connection runs that may write marks the tables it writes with the next
    // step of one sequence; one whose tables cannot be told (schema changes,
    // rollbacks, procedures) marks every table. Writes by other connections
    // are not seen here: a reader sees them when it reads afresh.
    quint64 changeStep() const { return step_; }
    // Whether any of `tables` (upper-case names as tablesNamed gives them)
    // was marked after `step`.
    bool changedSince(quint64 step, const QSet<QString> &tables) const;
    // Whether `table` was marked after `step` by a write that may have
    // changed one of `columns` (upper-case names): an UPDATE that sets only
    // other columns leaves them as they were; any other write of the table
    // may change every column.
    bool changedSince(quint64 step, const QString &table, const QStringList &columns) const;
    // Every name a native statement mentions, upper case: a superset of the
    // tables a result read by it depends on.
    static QSet<QString> tablesNamed(const QString &nativeSql);
    // Rows the datasets of this connection have read from results, counted
    // beside the statements: what a re-read costs, in numbers a test can compare.
    quint64 rowsRead() const { return rowsRead_; }
    void noteRowsRead(quint64 n) { rowsRead_ += n; }

    // A half-read result keeps the view of the dataset it started on (SQLite
    // holds it for the whole connection while the statement is open). Once
    // another connection has written since, this one can write only after
    // every such result has let go: a write that finds its view outdated calls
    // each `letGo`, which drops the open statement; the result reads on later
    // from where it was. Registered by the result while its statement is open.
    void addOpenResult(const void *owner, std::function<void()> letGo);
    void removeOpenResult(const void *owner);

private:
    friend class Transaction;
    friend class RowReader;
    friend class ConnectionPool;
    Connection();
    static std::unique_ptr<Connection> made(const QString &path, bool create, bool readOnly);
    // Makes a connection let go as a fresh one for the next clone; false
    // when it cannot be (it is then closed, not kept).
    bool madeFresh();
    bool wasInterrupted() const;
    // The settings every connection starts with; on PostgreSQL those the
    // session may have changed are first put back to the server's.
    void applySessionSettings(bool reset);
    // The pool this connection's clones come from and go back to: its own
    // once it has cloned, unless it was itself cloned from one.
    mutable std::shared_ptr<ConnectionPool> ownPool_;
    mutable std::weak_ptr<ConnectionPool> pool_;
    // The thread that opened it: its driver belongs to that thread.
    std::thread::id thread_;
    void begin();
    void commit();
    void rollback();
    void connect(bool create);
    void registerSqliteFunctions();
    // Runs `exec` again while SQLite answers that another program holds the
    // write lock, up to the program's busy wait.
    bool retryWhileBusy(QSqlQuery &q, const std::function<bool()> &exec) const;
    bool retryWhileBusy(const std::function<bool()> &exec, const std::function<QSqlError()> &error) const;
    // SQLite: a kept select run straight on the engine and stepped onto its
    // first row, its binding, busy wait and counting as execNative gives
    // them; null where the driver must run it (another backend, a statement
    // that writes or is still being read, a placeholder not named).
    std::shared_ptr<LiteSelect> runLiteSelect(const QString &nativeSql, const Params &params, const QString &contextSql);
    // A kept select (or, with `write`, a write that returns no rows)
    // prepared on the engine itself; null where only the driver can run it.
    std::shared_ptr<LiteSelect> prepareLite(const QString &nativeSql, const QStringList &places, bool write = false);
    // SQLite: a kept write of bound values run straight on the engine, its
    // texts bound without a copy; the rows it changed, or nothing where the
    // driver must run it. Binds, waits, counts and fails as execNative.
    std::optional<int> runLiteWrite(const QString &nativeSql, const Params &params, const QString &contextSql);
    // Counts and runs a statement prepared on the engine, waiting out
    // another program's write as execNative does; SQLITE_ROW or SQLITE_DONE.
    int stepLite(sqlite3_stmt *stmt, const QString &nativeSql, const QString &contextSql, bool write) const;
    // The texts a write run on the engine binds, each left where the
    // engine reads it until the write has run.
    std::string liteTexts_;
    // Asks every open result to let go; false when there was none.
    bool letGoOpenResults() const;
    void setUpSession();
    void ensureSystemTables();
    void clearDeadSessions();
    // Takes the row lock for this connection, without counting holders.
    void takeRecordLock(const QString &tbl, const QString &table, qint64 recNo);
    void takeServerRecordLock(const QString &tbl, const QString &table, qint64 recNo);
    int runProcedure(const QString &sql, const Params &params);

    Backend backend_ = Backend::SQLite;
    QString path_;
    QString file_;
    QString connName_;
    QString userName_;
    QSqlDatabase db_;
    // The engine's handles interrupt() reaches from another thread.
    std::shared_ptr<Interrupter> interrupter_;
    int txDepth_ = 0;
    bool readOnly_ = false;
    bool txFailed_ = false; // an inner part of the open unit of work failed
    qint64 sessionId_ = 0;
    // Record locks this connection holds, by "table:recno", with how many holders.
    QHash<QString, int> heldLocks_;
    // PostgreSQL: the held locks that are owner rows alone, and whether the
    // lock that says this connection lives is taken.
    QSet<QString> rowAloneLocks_;
    bool holdsLiveLock_ = false;
    quint64 changes_ = 0;
    mutable std::map<const void *, std::function<void()>> openResults_;
    mutable quint64 statements_ = 0;
    quint64 prepares_ = 0;
    std::function<void(const QString &)> watcher_;
    // Statements kept prepared by text, and old-dialect texts already
    // translated; both dropped when a statement changes the schema.
    // Each kept statement with its places in the order of its text and,
    // per place, where the last values bound held its name: values built
    // alike bind by place, without a search per value.
    struct Prepared {
        QSqlQuery query;
        QStringList names, places; // "name", ":name"
        std::vector<qsizetype> at;
        // The same text prepared on the engine itself, for reading; made at
        // its first such run.
        std::shared_ptr<LiteSelect> lite;
        bool liteTried = false;
        // The same for a write, made at its first run.
        std::shared_ptr<LiteSelect> liteWrite;
        bool liteWriteTried = false;
        bool queryMade = true; // false while only the engine's is made
        // PostgreSQL: the same text prepared under a name of our own for
        // writes sent many at a time, each occurrence of a placeholder its
        // own parameter (as the driver numbers them), with the name each
        // stands for and the type the server gave it.
        enum class Batched { Unknown, Ready, Never } batched = Batched::Unknown;
        QByteArray serverName;
        std::vector<qsizetype> occurrence;
        std::vector<unsigned> serverTypes;
    };
    Prepared &keptStatement(const QString &nativeSql, bool withQuery);
    // The value params give the kept statement's place `i`, or null.
    static const QVariant *keptValue(Prepared &kept, qsizetype i, const Params &params);
    // A value as the database takes it: `converted` holds it when it had to change.
    const QVariant &dbValue(const QVariant &v, QVariant &converted) const;
    mutable std::map<QString, Prepared> prepared_;
    // PostgreSQL: after the server refused a kept statement whose table
    // changed its columns, every kept one is dropped and, outside a unit of
    // work, `q` is prepared again and run; whether it then ran.
    bool preparedAfresh(QSqlQuery &q) const;
    // The last date bound on SQLite and its text: a posting binds one date
    // over and over.
    mutable QDate boundDate_;
    mutable QString boundDateText_;
    void bindValue(QSqlQuery &q, const QString &place, const QVariant &v) const;
    mutable std::map<QString, QString> translated_;
    mutable quint64 translatedGeneration_ = ~quint64(0); // of the declarations the translations stand on
    void forgetPrepared() const;
    // PostgreSQL batches of writes (see executeAll): how many of `statements`
    // from `from` on ran as one batch, 0 when the one at `from` must go
    // through the driver.
    size_t runBatched(pg_conn *server, const std::vector<Statement> &statements, size_t from,
                      const std::function<void(size_t, int)> &ran);
    // The kept statement of `nativeSql` prepared on the server for batches,
    // or null when it is not a write a batch can carry.
    Prepared *batchable(pg_conn *server, const std::vector<Statement> &statements, size_t i, const QString &nativeSql);
    mutable std::vector<QByteArray> staleServerNames_; // to be deallocated once the server is free
    quint64 serverNames_ = 0;
    // The tables a statement writes, by its text: none for a read, empty
    // `tables` with `all` set when it cannot be told.
    struct WriteTarget {
        bool all = false;
        QStringList tables;
        bool countsRows = false; // the rows it changed are known once it ran
        QStringList columns;     // an UPDATE's SET columns, upper case; empty: any
        // Per table, its "TABLE.COLUMN" marks, made once: not per statement run.
        QList<QStringList> columnKeys;
    };
    static WriteTarget writeTargetOf(const QString &nativeSql);
    // Marks what a statement run wrote; `rowsChanged` 0 when it changed no
    // row, -1 when unknown.
    void noteWrites(const QString &nativeSql, int rowsChanged) const;
    void markAllTables() const { allTablesStep_ = ++step_; }
    mutable quint64 step_ = 0;
    mutable quint64 allTablesStep_ = 0;
    mutable QHash<QString, quint64> tableSteps_;
    // Per table, the last write that may have changed any column; per
    // "TABLE.COLUMN", the last UPDATE that set it.
    mutable QHash<QString, quint64> wholeRowSteps_, columnSteps_;
    mutable QHash<QString, WriteTarget> writeTargets_;
    quint64 rowsRead_ = 0;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The operating-system login of this process.
QString currentOsLogin();

} // namespace zarn::db
