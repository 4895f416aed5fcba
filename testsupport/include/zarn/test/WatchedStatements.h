#pragma once
// Counts the statements that match a pattern on one or more connections
// while it lives: how often a unit of work reads a table, for tests that pin
// a cost to a fixed number of statements.

#include "zarn/db/Connection.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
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

// Counts the statements of several kinds at once (a connection has one
// watcher), one count per pattern, matched case-insensitively across lines.
// On PostgreSQL a result longer than its first page is read on by one more
// statement ("... zq OFFSET n"): the same read, not a look-up, so not
// counted.
class WatchedKinds {
public:
    struct Kind {
        const char *what; // for the test's trace
        const char *pattern;
    };
    WatchedKinds(const std::vector<Kind> &kinds, std::vector<db::Connection *> connections) : counts_(kinds.size(), 0)
    {
        for (const Kind &k : kinds)
            patterns_.emplace_back(QLatin1String(k.pattern), QRegularExpression::CaseInsensitiveOption |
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
    ~WatchedKinds()
    {
        for (db::Connection *c : watched_)
            c->watchStatements({});
    }
    WatchedKinds(const WatchedKinds &) = delete;
    WatchedKinds &operator=(const WatchedKinds &) = delete;

    // In the order of the kinds.
    const std::vector<int> &counts() const { return counts_; }

private:
    std::vector<QRegularExpression> patterns_;
    std::vector<db::Connection *> watched_;
    std::vector<int> counts_;
};

// A run over few documents and one over many asked each kind the same
// number of times, and at least once.
inline void ExpectSameCounts(const std::vector<WatchedKinds::Kind> &kinds, const std::vector<int> &few,
                             const std::vector<int> &many)
{
    ASSERT_EQ(few.size(), kinds.size());
    ASSERT_EQ(many.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].what);
        EXPECT_GE(few[i], 1);
        EXPECT_EQ(many[i], few[i]);
    }
}

} // namespace zarn::test
