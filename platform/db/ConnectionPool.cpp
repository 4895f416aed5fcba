// Connections cloned from one and let go, kept for the next clone: opening
// a connection reads the dataset's schema (SQLite) or starts a server
// process (PostgreSQL), which costs more than most units of work run on it.

#include "Internal.h"
#include "LibPq.h"
#include "zarn/db/OwnedText.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace zarn::db {

ConnectionPool::ConnectionPool(const QString &path, std::thread::id thread) : path_(path), thread_(thread) {}

ConnectionPool::~ConnectionPool()
{
    closeAll();
}

std::shared_ptr<Connection> ConnectionPool::handOut(const QString &userName)
{
    std::unique_ptr<Connection> made;
    bool keep = onItsThread();
    if (keep) {
        const std::lock_guard<std::mutex> held(mutex_);
        keep = !closed_;
        if (keep && !spares_.empty()) {
            made = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    if (!made)
        made = Connection::made(path_, false, false);
    made->pool_ = weak_from_this();
    std::shared_ptr<Connection> out;
    if (keep)
        out.reset(made.release(), [pool = weak_from_this()](Connection *gone) {
            if (const std::shared_ptr<ConnectionPool> p = pool.lock())
                p->giveBack(gone);
            else
                delete gone;
        });
    else
        out = std::move(made);
    if (out->userName() != userName)
        out->setUserName(userName);
    return out;
}

void ConnectionPool::giveBack(Connection *gone)
{
    std::unique_ptr<Connection> con(gone);
    if (!onItsThread())
        return;
    {
        const std::lock_guard<std::mutex> held(mutex_);
        if (closed_ || spares_.size() >= kMaxSpares)
            return;
    }
    if (!con->madeFresh())
        return;
    {
        const std::lock_guard<std::mutex> held(mutex_);
        if (!closed_ && spares_.size() < kMaxSpares)
            spares_.push_back(std::move(con));
    }
    // One not kept closes here, the lock let go.
}

void ConnectionPool::closeAll()
{
    std::vector<std::unique_ptr<Connection>> closing;
    {
        const std::lock_guard<std::mutex> held(mutex_);
        closed_ = true;
        closing.swap(spares_);
    }
}

std::vector<qint64> ConnectionPool::spareSessions() const
{
    const std::lock_guard<std::mutex> held(mutex_);
    std::vector<qint64> sessions;
    for (const std::unique_ptr<Connection> &c : spares_)
        sessions.push_back(c->sessionId());
    return sessions;
}

bool Connection::madeFresh()
{
    // Record locks are the session's: closing frees every one of them.
    // A break-off asked for may reach the server after the connection has
    // gone on to other work.
    if (!isOpen() || readOnly_ || !heldLocks_.isEmpty() || !rowAloneLocks_.isEmpty() || holdsLiveLock_ || wasInterrupted())
        return false;
    try {
        watcher_ = {};
        if (txDepth_ > 0)
            rollback();
        letGoOpenResults();
        openResults_.clear();
        // A kept statement still being read holds its view of the dataset,
        // and kept texts may be literals of a library freed since.
        forgetPrepared();
        writeTargets_.clear();
        tableSteps_.clear();
        wholeRowSteps_.clear();
        columnSteps_.clear();
        userName_ = ownedText(userName_);
        QSqlQuery q(db_);
        std::vector<QString> temporary;
        if (backend_ == Backend::SQLite) {
            sqlite3 *engine = sqliteHandle(db_);
            if (!engine)
                return false;
            if (!sqlite3_get_autocommit(engine))
                q.exec(QStringLiteral("ROLLBACK"));
            // A statement someone still holds keeps the view it began on.
            for (sqlite3_stmt *s = sqlite3_next_stmt(engine, nullptr); s; s = sqlite3_next_stmt(engine, s))
                if (sqlite3_stmt_busy(s))
                    return false;
            if (!sqlite3_get_autocommit(engine))
                return false;
            QSqlQuery names = execDirect(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"),
                                         QStringLiteral("temporary tables"));
            while (names.next())
                temporary.push_back(QStringLiteral("DROP TABLE temp.%1").arg(quoteIdent(names.value(0).toString())));
        } else {
            pg_conn *server = pgConnOf(db_.driver());
            if (!server)
                return false;
            const PGTransactionStatusType status = pq().PQtransactionStatus(server);
            if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
                q.exec(QStringLiteral("ROLLBACK"));
            if (pq().PQtransactionStatus(server) != PQTRANS_IDLE)
                return false;
            QSqlQuery any = execDirect(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_class WHERE relnamespace = pg_my_temp_schema())"),
                                       QStringLiteral("temporary tables"));
            if (any.next() && any.value(0).toBool())
                temporary.push_back(QStringLiteral("DISCARD TEMP"));
        }
        q.finish();
        for (const QString &drop : temporary)
            execDirect(drop, QStringLiteral("drop temporary tables"));
        if (!temporary.empty())
            forgetPrepared();
        applySessionSettings(true);
        // Whatever was read through it before counts as read long ago.
        noteChange();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace zarn::db
