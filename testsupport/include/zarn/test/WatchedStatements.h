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

// Counts, on one or more connections while it lives, the statements that
// match each of several patterns (case-insensitive, across lines): how often
// a run asks each kind of look-up. On PostgreSQL a result longer than its
// first page is read on by one more statement ("... zq OFFSET n"): the same
// read, not a look-up, so not counted.
class TalliedStatements {
public:
    TalliedStatements(const std::vector<QString> &patterns, std::vector<db::Connection *> connections)
        : counts_(patterns.size(), 0)
    {
        for (const QString &p : patterns)
            patterns_.emplace_back(p, QRegularExpression::CaseInsensitiveOption |
                                          QRegularExpression::DotMatchesEverythingOption);
        for (db::Connection *c : connections)
            if (c && std::find(watched_.begin(), watched_.end(), c) == watched_.end())
                watched_.push_back(c);
        for (db::Connection *c : watched_)
            c->watchStatements([this](const QString &sql) {
                static const QRegularExpression readOn(QStringLiteral("\\)\\s+zq\\s+OFFSET\\s+\\d+\\s*$"));
                if (readOn.match(sql).hasMatch())
                    return;
                for (size_t i = 0; i < patterns_.size(); ++i)
                    counts_[i] += patterns_[i].match(sql).hasMatch() ? 1 : 0;
            });
    }
    ~TalliedStatements()
    {
        for (db::Connection *c : watched_)
            c->watchStatements({});
    }
    TalliedStatements(const TalliedStatements &) = delete;
    TalliedStatements &operator=(const TalliedStatements &) = delete;

    // One count per pattern, in the order given.
    const std::vector<int> &counts() const { return counts_; }

private:
    std::vector<QRegularExpression> patterns_;
    std::vector<db::Connection *> watched_;
    std::vector<int> counts_;
};

} // namespace zarn::test
