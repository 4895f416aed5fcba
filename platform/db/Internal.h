#pragma once
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/OwnedText.h"
#include "zarn/db/Schema.h"

#include <QSqlField>
#include <QString>
#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <sys/types.h>

class QSqlDatabase;
class QSqlDriver;
struct pg_conn;
struct sqlite3;

namespace zarn::db {

class Connection;
// The server connection under a driver: null for a driver of another kind.
pg_conn *pgConnOf(const QSqlDriver *driver);
// The database handle under a SQLite connection: null for another kind.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
// Start time of a process as the kernel counts it, so that a reused process
// id is not taken for the process that held a lock; empty when it is gone.
QString processStartTime(pid_t pid);
// Writes the changed values of one row back by its record number; a row that
// is gone raises DbError.
void updateByRecNo(Connection &con, const QString &table, const std::vector<FieldDef> &defs, const QVariantList &oldValues,
                   const QVariantList &newValues, qint64 recNo);
void deleteByRecNo(Connection &con, const QString &table, qint64 recNo);
// An amount from decimal text in single bytes (as the server sends one),
// as Money::parse reads it.
std::optional<Money> parseAmount(QByteArrayView text);
// The field type of a result column the schema does not declare.
FieldType fieldTypeOf(const QSqlField &f);

// Whether a native statement changes the schema (kept statements may stand
// on what it changes).
bool changesSchema(const QString &nativeSql);
// A failed statement as the user is told of it (see Connection.cpp).
DbError statementError(const QSqlError &e, const QString &sql, Backend backend);
// The server refused a kept statement whose table changed its columns.
bool isStalePlanError(const QSqlError &e);
// Whether the driver binds `v` as NULL.
bool boundAsNull(const QVariant &v);
// Each named placeholder (":name") of a statement outside quoted texts, in
// the order of the text: where it starts, its length with the colon, its name.
void eachPlaceholder(const QString &sql, const std::function<void(qsizetype at, qsizetype length, const QString &name)> &found);

// The connections cloned from one (see Connection::clone): those let go are
// kept, made as fresh ones, for the next clone on the same thread. A
// connection and its driver belong to the thread that opened it, so a
// clone asked for on another thread, or let go there, is neither kept nor
// taken from here.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
    ConnectionPool(const QString &path, std::thread::id thread);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    // A connection to the pool's dataset for the user: a kept one, or one
    // opened now; it comes back here when its last holder lets it go.
    std::shared_ptr<Connection> handOut(const QString &userName);
    // Closes the kept ones; from now on nothing is kept.
    void closeAll();
    // The sessions of the kept connections (their session ids).
    std::vector<qint64> spareSessions() const;
    // How many connections are kept at most: a posting run uses two.
    static constexpr size_t kMaxSpares = 4;

private:
    void giveBack(Connection *gone);
    bool onItsThread() const { return std::this_thread::get_id() == thread_; }

    const QString path_;
    const std::thread::id thread_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> spares_;
    bool closed_ = false;
};

// What is worked out from a statement's text alone (and the declared
// tables), kept per text on the thread: a run opens the same few statements
// thousands of times, and reading their text again cost more than running
// them. Starts again when a table is declared or it holds too many texts.
// A text is kept as an owned copy: the one asked with may be a literal of
// the posting library, gone once the library is freed.
template <typename Answer>
class TextMemo {
public:
    template <typename Work>
    Answer get(const QString &text, const Work &work)
    {
        const quint64 generation = SchemaRegistry::instance().generation();
        if (generation != generation_ || answers_.size() >= kMaxTexts) {
            answers_.clear();
            generation_ = generation;
        }
        auto it = answers_.constFind(text);
        if (it == answers_.constEnd())
            it = answers_.insert(ownedText(text), work());
        return *it;
    }

private:
    static constexpr qsizetype kMaxTexts = 2000;
    QHash<QString, Answer> answers_;
    quint64 generation_ = ~quint64(0);
};
} // namespace zarn::db
