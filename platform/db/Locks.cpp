// Pessimistic record locks. SQLite: rows in zarn_locks keyed by table and
// record number, owned by a session row; a session whose process is gone
// loses its locks on the next attempt. PostgreSQL: session advisory locks,
// which the server frees when a connection ends, plus owner rows; past a
// few hundred a connection holds the rest as owner rows alone, which count
// while its one "alive" advisory lock stands. The owner row decides between
// the two kinds: it is taken over only from a session that no longer holds
// it.

#include "Internal.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Counter.h"

#include <QFile>
#include <QSqlError>
#include <QSysInfo>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace zarn::db {

QString processStartTime(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const int close = s.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> rest = s.mid(close + 2).split(' ');
    // starttime is field 22 overall, i.e. index 19 after the state field.
    return rest.size() > 19 ? QString::fromLatin1(rest.at(19)) : QString();
}

namespace {

bool sessionAlive(qint64 pid, const QString &host, const QString &procStart)
{
    if (host != QSysInfo::machineHostName())
        return true; // cannot tell for another machine; keep its locks
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    return processStartTime(pid_t(pid)) == procStart;
}

// Keys of an advisory lock: a hash of the table name and the record number.
qint32 tableKey(const QString &table)
{
    quint32 h = 2166136261u;
    for (QChar c : table.toLower())
        h = (h ^ c.unicode()) * 16777619u;
    return qint32(h);
}

// The advisory lock a connection holding owner rows alone keeps while it
// lives, with its server process number as the second key. Not a table's
// key: those are hashes of lower-case names.
constexpr qint32 kLiveLockKey = 0x7A61726E;

int serverRecordLocks = 256;

// Whether the session `session` (its server process number) still holds the
// lock on the record `rec` of the table keyed `key`: that record's advisory
// lock, or the session's live lock when it holds the record by its row alone.
QString heldByLiveSession(const QString &session, const QString &key, const QString &rec)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM pg_locks p WHERE p.locktype = 'advisory' AND p.granted "
                          "AND p.pid = %1 AND p.objsubid = 2 AND ((p.classid = CAST(CAST(%2 AS integer) AS oid) "
                          "AND p.objid = CAST(CAST(%3 AS integer) AS oid)) OR (p.classid = CAST(CAST(%4 AS integer) AS oid) "
                          "AND p.objid = CAST(CAST(%1 AS integer) AS oid))))")
        .arg(session, key, rec, QString::number(kLiveLockKey));
}

} // namespace

int Connection::setServerRecordLocks(int locks)
{
    return std::exchange(serverRecordLocks, locks);
}

void Connection::clearDeadSessions()
{
    QSqlQuery q = prepareNative(QStringLiteral("SELECT id, pid, host, procstart FROM zarn_sessions WHERE id <> :me"),
                                {{QStringLiteral("me"), sessionId_}});
    execNative(q, QStringLiteral("list sessions"));
    QList<qint64> dead;
    while (q.next())
        if (!sessionAlive(q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()))
            dead << q.value(0).toLongLong();
    q.finish();
    for (qint64 id : dead) {
        QSqlQuery d = prepareNative(QStringLiteral("DELETE FROM zarn_locks WHERE session = :s"), {{QStringLiteral("s"), id}});
        execNative(d, QStringLiteral("clear locks"));
        QSqlQuery s = prepareNative(QStringLiteral("DELETE FROM zarn_sessions WHERE id = :s"), {{QStringLiteral("s"), id}});
        execNative(s, QStringLiteral("clear session"));
    }
}

namespace {
QString heldKey(const QString &tbl, qint64 recNo)
{
    return tbl + QLatin1Char(':') + QString::number(recNo);
}
} // namespace

void Connection::lockRecord(const QString &table, qint64 recNo)
{
    const QString tbl = table.toLower();
    if (auto held = heldLocks_.find(heldKey(tbl, recNo)); held != heldLocks_.end()) {
        ++*held;
        return;
    }
    takeRecordLock(tbl, table, recNo);
    heldLocks_.insert(heldKey(tbl, recNo), 1);
}

void Connection::takeRecordLock(const QString &tbl, const QString &table, qint64 recNo)
{
    if (backend_ == Backend::PostgreSQL) {
        takeServerRecordLock(tbl, table, recNo);
        return;
    }
    // Prepared once per connection: a posting takes a lock per document.
    const Params p{{QStringLiteral("t"), tbl}, {QStringLiteral("r"), recNo}, {QStringLiteral("s"), sessionId_}};
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery q = prepareCached(QStringLiteral("INSERT OR IGNORE INTO zarn_locks (tbl, recno, session) VALUES (:t, :r, :s)"), p);
        execNative(q, QStringLiteral("lock record"));
        const bool inserted = q.numRowsAffected() == 1;
        q.finish();
        if (inserted)
            return;
        QSqlQuery mine = prepareCached(QStringLiteral("SELECT session FROM zarn_locks WHERE tbl = :t AND recno = :r"), p);
        execNative(mine, QStringLiteral("lock record"));
        const bool ours = mine.next() && mine.value(0).toLongLong() == sessionId_;
        mine.finish();
        if (ours)
            return;
        if (attempt == 0)
            clearDeadSessions();
    }
    throw RecordLockedError(table, recNo);
}

void Connection::takeServerRecordLock(const QString &tbl, const QString &table, qint64 recNo)
{
    const Params key{{QStringLiteral("k"), tableKey(tbl)}, {QStringLiteral("r"), recNo}};
    const bool rowAlone = heldLocks_.size() - rowAloneLocks_.size() >= serverRecordLocks;
    if (rowAlone && !holdsLiveLock_) {
        QSqlQuery live = prepareCached(QStringLiteral("SELECT pg_advisory_lock(:k, CAST(:s AS integer))"),
                                       {{QStringLiteral("k"), kLiveLockKey}, {QStringLiteral("s"), sessionId_}});
        execNative(live, QStringLiteral("lock record"));
        live.finish();
        holdsLiveLock_ = true;
    }
    if (!rowAlone) {
        QSqlQuery q = prepareCached(QStringLiteral("SELECT pg_try_advisory_lock(:k, CAST(:r AS integer))"), key);
        execNative(q, QStringLiteral("lock record"));
        const bool taken = q.next() && q.value(0).toBool();
        q.finish();
        if (!taken)
            throw RecordLockedError(table, recNo);
    }
    // A row left by a session that holds the record no more is taken over;
    // one whose session still does refuses the lock.
    QSqlQuery o = prepareCached(
        QStringLiteral("INSERT INTO zarn_locks (tbl, recno, session, pid, host, oslogin, username) "
                       "VALUES (:t, :r, :s, :p, :h, :o, :u) ON CONFLICT (tbl, recno) DO UPDATE SET "
                       "session = EXCLUDED.session, pid = EXCLUDED.pid, host = EXCLUDED.host, "
                       "oslogin = EXCLUDED.oslogin, username = EXCLUDED.username WHERE zarn_locks.session = "
                       "EXCLUDED.session OR NOT ") +
            heldByLiveSession(QStringLiteral("zarn_locks.session"), QStringLiteral(":k"), QStringLiteral(":r")),
        {{QStringLiteral("t"), tbl}, {QStringLiteral("r"), recNo}, {QStringLiteral("s"), sessionId_},
         {QStringLiteral("p"), qint64(getpid())}, {QStringLiteral("h"), QSysInfo::machineHostName()},
         {QStringLiteral("o"), currentOsLogin()}, {QStringLiteral("u"), userName_}, {QStringLiteral("k"), tableKey(tbl)}});
    execNative(o, QStringLiteral("lock owner"));
    const bool owned = o.numRowsAffected() == 1;
    o.finish();
    if (!owned) {
        if (!rowAlone) {
            QSqlQuery u = prepareCached(QStringLiteral("SELECT pg_advisory_unlock(:k, CAST(:r AS integer))"), key);
            execNative(u, QStringLiteral("unlock record"));
            u.finish();
        }
        throw RecordLockedError(table, recNo);
    }
    if (rowAlone)
        rowAloneLocks_.insert(heldKey(tbl, recNo));
}

void Connection::unlockRecord(const QString &table, qint64 recNo)
{
    if (!isOpen())
        return;
    const QString tbl = table.toLower();
    const QString held = heldKey(tbl, recNo);
    if (auto it = heldLocks_.find(held); it != heldLocks_.end()) {
        if (--*it > 0)
            return;
        heldLocks_.erase(it);
    }
    QSqlQuery q = prepareCached(QStringLiteral("DELETE FROM zarn_locks WHERE tbl = :t AND recno = :r AND session = :s"),
                                {{QStringLiteral("t"), tbl}, {QStringLiteral("r"), recNo}, {QStringLiteral("s"), sessionId_}});
    execNative(q, QStringLiteral("unlock record"));
    q.finish();
    if (backend_ == Backend::PostgreSQL && !rowAloneLocks_.remove(held)) {
        QSqlQuery u = prepareCached(QStringLiteral("SELECT pg_advisory_unlock(:k, CAST(:r AS integer))"),
                                    {{QStringLiteral("k"), tableKey(tbl)}, {QStringLiteral("r"), recNo}});
        execNative(u, QStringLiteral("unlock record"));
        u.finish();
    }
}

LockOwner Connection::lockOwner(const QString &table, qint64 recNo)
{
    LockOwner o;
    const QString tbl = table.toLower();
    if (backend_ == Backend::PostgreSQL) {
        // The owner row counts only while its session still holds the lock.
        QSqlQuery q = prepareNative(
            QStringLiteral("SELECT l.username, l.oslogin, l.host, l.pid FROM zarn_locks l WHERE l.tbl = :t AND l.recno = :r "
                           "AND ") +
                heldByLiveSession(QStringLiteral("l.session"), QStringLiteral(":k"), QStringLiteral(":r")),
            {{QStringLiteral("t"), tbl}, {QStringLiteral("r"), recNo}, {QStringLiteral("k"), tableKey(tbl)}});
        execNative(q, QStringLiteral("lock owner"));
        if (q.next()) {
            o.userName = q.value(0).toString();
            o.osLogin = q.value(1).toString();
            o.host = q.value(2).toString();
            o.pid = q.value(3).toLongLong();
        }
        return o;
    }
    QSqlQuery q = prepareNative(QStringLiteral("SELECT s.username, s.oslogin, s.host, s.pid, s.procstart FROM zarn_locks l "
                                               "JOIN zarn_sessions s ON s.id = l.session WHERE l.tbl = :t AND l.recno = :r"),
                                {{QStringLiteral("t"), tbl}, {QStringLiteral("r"), recNo}});
    execNative(q, QStringLiteral("lock owner"));
    if (q.next() && sessionAlive(q.value(3).toLongLong(), q.value(2).toString(), q.value(4).toString())) {
        o.userName = q.value(0).toString();
        o.osLogin = q.value(1).toString();
        o.host = q.value(2).toString();
        o.pid = q.value(3).toLongLong();
    }
    return o;
}

bool Connection::otherSessionLocksIn(const QString &table)
{
    const QString tbl = table.toLower();
    if (backend_ == Backend::PostgreSQL) {
        // The advisory locks themselves: the server frees them with their
        // connection, so every one granted is held by a live session; and
        // the rows held alone by a session that lives.
        QSqlQuery q = prepareNative(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_locks p WHERE p.locktype = 'advisory' AND p.granted "
                           "AND p.pid <> pg_backend_pid() AND p.classid = CAST(CAST(:k AS integer) AS oid) "
                           "AND p.database = (SELECT d.oid FROM pg_database d WHERE d.datname = current_database())) + "
                           "(SELECT COUNT(*) FROM zarn_locks l WHERE l.tbl = :t AND l.session <> pg_backend_pid() AND ") +
                heldByLiveSession(QStringLiteral("l.session"), QStringLiteral(":k"), QStringLiteral("l.recno")) +
                QStringLiteral(")"),
            {{QStringLiteral("k"), tableKey(tbl)}, {QStringLiteral("t"), tbl}});
        execNative(q, QStringLiteral("table locks"));
        const bool held = q.next() && q.value(0).toLongLong() > 0;
        q.finish();
        return held;
    }
    QSqlQuery q = prepareNative(QStringLiteral("SELECT s.pid, s.host, s.procstart FROM zarn_locks l "
                                               "JOIN zarn_sessions s ON s.id = l.session WHERE l.tbl = :t AND l.session <> :me"),
                                {{QStringLiteral("t"), tbl}, {QStringLiteral("me"), sessionId_}});
    execNative(q, QStringLiteral("table locks"));
    bool held = false;
    while (!held && q.next())
        held = sessionAlive(q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString());
    q.finish();
    return held;
}

} // namespace zarn::db

namespace zarn::db {

void Connection::setUserName(const QString &user)
{
    userName_ = user;
    if (backend_ == Backend::SQLite && isOpen() && sessionId_ > 0) {
        QSqlQuery q = prepareNative(QStringLiteral("UPDATE zarn_sessions SET username = :u WHERE id = :s"),
                                    {{QStringLiteral("u"), user}, {QStringLiteral("s"), sessionId_}});
        execNative(q, QStringLiteral("session user"));
    }
}

} // namespace zarn::db

namespace zarn::db {

std::optional<double> stepCounter(Connection &con, const QString &table, const QString &column, double limit,
                                  qint64 by)
{
    if (by < 1)
        throw DbError(QStringLiteral("A counter steps on by at least one."));
    // Names from code, checked against the declarations before they reach SQL.
    const TableDef *def = SchemaRegistry::instance().find(table);
    const FieldDef *field = def ? def->field(column) : nullptr;
    if (!field)
        throw DbError(QStringLiteral("%1 has no counter %2.").arg(table, column));
    const QString t = con.quoteIdent(def->name);
    const QString c = con.quoteIdent(field->name);
    const QString tbl = table.toLower();
    // The last number of the block stays below the limit.
    Params p{{QStringLiteral("lim"), limit - double(by - 1)}, {QStringLiteral("by"), by}};
    QString unlocked;
    if (con.backend() == Backend::PostgreSQL) {
        // Shared with every other stepper, refused while an editor holds the
        // row's lock (it goes with the transaction) or holds it by its owner
        // row alone.
        unlocked = QStringLiteral("pg_try_advisory_xact_lock_shared(CAST(:k AS integer), CAST(%1.%2 AS integer)) AND "
                                  "NOT EXISTS (SELECT 1 FROM zarn_locks l WHERE l.tbl = :t AND l.recno = %1.%2 "
                                  "AND l.session <> pg_backend_pid() AND ")
                       .arg(t, QLatin1String(RecNoColumn)) +
                   heldByLiveSession(QStringLiteral("l.session"), QStringLiteral(":k"), QStringLiteral("l.recno")) +
                   QLatin1Char(')');
        p.insert(QStringLiteral("k"), tableKey(tbl));
        p.insert(QStringLiteral("t"), tbl);
    } else {
        // The statement holds the write lock, under which locks are taken.
        unlocked = QStringLiteral("NOT EXISTS (SELECT 1 FROM zarn_locks l WHERE l.tbl = :t AND l.recno = %1.%2 "
                                  "AND l.session <> :s)")
                       .arg(t, QLatin1String(RecNoColumn));
        p.insert(QStringLiteral("t"), tbl);
        p.insert(QStringLiteral("s"), con.sessionId());
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 = %2 + :by WHERE %2 < :lim AND %3 RETURNING %2").arg(t, c, unlocked);
    QSqlQuery q = con.prepareCached(sql, p);
    con.execNative(q, sql);
    std::optional<double> before;
    if (q.next())
        before = q.value(0).toDouble() - double(by);
    q.finish();
    if (before)
        con.noteTrackedChange();
    return before;
}

} // namespace zarn::db
