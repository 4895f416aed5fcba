#pragma once
// An ordered list of statements run in one transaction. A statement that
// changes no row fails the list unless it is marked no-check; the failure
// names the statement and nothing of the list stays in the database.

#include "zarn/db/Connection.h"

#include <QString>
#include <functional>
#include <vector>

namespace zarn::db {

struct Statement {
    QString sql;
    Params params;
    bool noCheck = false;
};

class StatementListError : public DbError {
public:
    StatementListError(const QString &message, int index, const QString &sql)
        : DbError(message, sql), index_(index) {}
    int index() const { return index_; } // 0-based position of the statement
private:
    int index_;
};

class StatementList {
public:
    void add(const QString &sql, const Params &params = {}, bool noCheck = false)
    {
        items_.push_back({sql, params, noCheck});
    }
    void addNoCheck(const QString &sql, const Params &params = {}) { add(sql, params, true); }
    const std::vector<Statement> &items() const { return items_; }
    bool isEmpty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    // Runs every statement on `con` as one unit of work (a db::Transaction:
    // its own, or the caller's when one is open) and raises
    // StatementListError on the first failure. Its own transaction is
    // committed or rolled back here; a caller's is left open to the caller,
    // marked failed so that it cannot be committed.
    void run(Connection &con) const;
    // The same, calling `step` inside the unit of work: once with -1 after it
    // has begun, then with each statement's position after it has run. An
    // exception `step` raises ends the run as a failing statement does
    // (nothing stays written) and reaches the caller unchanged.
    void run(Connection &con, const std::function<void(int)> &step) const;

private:
    std::vector<Statement> items_;
};

} // namespace zarn::db
