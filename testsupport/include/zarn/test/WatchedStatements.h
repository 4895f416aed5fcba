#pragma once
// Counts the statements that match a pattern on one or more connections
// while it lives: how often a unit of work reads a table, for tests that pin
// a cost to a fixed number of statements.

#include "zarn/db/Connection.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <vector>

namespace zarn::test {

class WatchedStatements {
public:
    // Each connection once, even when given twice.
    WatchedStatements(const QRegularExpression &pattern, std::vector<db::Connection *> connections)
        : pattern_(pattern)
    {
        for (db::Connection *c : connections)
            if (c && std::find(watched_.begin(), watched_.end(), c) == watched_.end())
                watched_.push_back(c);
        for (db::Connection *c : watched_)
            c->watchStatements([this](const QString &sql) {
                if (!pattern_.match(sql).hasMatch())
                    return;
                ++count_;
                texts_.insert(sql);
            });
    }
    ~WatchedStatements()
    {
        for (db::Connection *c : watched_)
            c->watchStatements({});
    }
    WatchedStatements(const WatchedStatements &) = delete;
    WatchedStatements &operator=(const WatchedStatements &) = delete;

    int count() const { return count_; }
    // The distinct texts of the matching statements: a statement that binds
    // its values repeats one text, one that writes them in does not.
    const std::set<QString> &texts() const { return texts_; }

private:
    QRegularExpression pattern_;
    std::vector<db::Connection *> watched_;
    int count_ = 0;
    std::set<QString> texts_;
};

} // namespace zarn::test
