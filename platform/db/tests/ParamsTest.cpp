// A statement's named values answer as the map they replace: the same
// values, names and order after the same calls.

#include "zarn/db/Params.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zarn::db;

namespace {

// Both kinds given the same calls; every answer compared.
struct Both {
    Params params;
    QVariantMap map;
};

// Uses EXPECT checks throughout, so one call reports every difference a step left, each labelled
// with the step's text.
void expectSame(const Both &b, const char *step)
{
    EXPECT_EQ(b.params.size(), b.map.size()) << step;
    EXPECT_EQ(b.params.isEmpty(), b.map.isEmpty()) << step;
    EXPECT_EQ(b.params.keys(), b.map.keys()) << step;
    EXPECT_EQ(b.params.values(), b.map.values()) << step;
    QStringList walkedNames;
    QVariantList walkedValues;
    // The iterators are walked by hand as well as through keys() and values(), since key(),
    // value() and ++ could go wrong on their own.
    for (auto it = b.params.begin(); it != b.params.end(); ++it) {
        walkedNames << it.key();
        walkedValues << it.value();
    }
    EXPECT_EQ(walkedNames, b.map.keys()) << step;
    EXPECT_EQ(walkedValues, b.map.values()) << step;
    QVariantList ranged;
    for (const QVariant &v : b.params)
        ranged << v;
    EXPECT_EQ(ranged, b.map.values()) << step;
    // "none" and the null QString are put in by no step, so they take the not-found path each
    // time; the other names come and go with the steps.
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("p10"), QStringLiteral("p2"),
                                QStringLiteral("none"), QString()}) {
        EXPECT_EQ(b.params.contains(name), b.map.contains(name)) << step << " " << qPrintable(name);
        EXPECT_EQ(b.params.value(name), b.map.value(name)) << step << " " << qPrintable(name);
        // The fallback 7 may come back only for a name that is absent. Once a step has set "B" to
        // a null QVariant, "B" is still present and must answer null, not 7.
        EXPECT_EQ(b.params.value(name, 7), b.map.value(name, 7)) << step << " " << qPrintable(name);
        // Iterators of two different containers cannot be compared with each other, so each is
        // compared with its own end and only the found or not-found answers are matched.
        EXPECT_EQ(b.params.constFind(name) == b.params.constEnd(), b.map.constFind(name) == b.map.constEnd())
            << step << " " << qPrintable(name);
    }
    EXPECT_EQ(b.params.toMap(), b.map) << step;
    // Building from the map must give an equal Params, so the conversion is checked in both
    // directions.
    EXPECT_EQ(Params(b.map), b.params) << step;
}

TEST(Params, EveryCallAnswersAsTheMapItReplaces)
{
    const struct {
        const char *step;
        std::function<void(Both &)> call;
    } steps[] = {
        {"built from a list, a name twice keeping its last value",
         [](Both &b) {
             // The second p2 overwrites the first: two entries remain, a = "x" and p2 = 3.
             b.params = {{QStringLiteral("p2"), 2}, {QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("p2"), 3}};
             b.map = {{QStringLiteral("p2"), 2}, {QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("p2"), 3}};
         }},
        {"names inserted out of order, p10 among p1 and p2",
         [](Both &b) {
             // Order is by character code, not by number or alphabet. After this step the keys run
             // B, a, b, p0, p1, p10, p11, p2: capitals first, and p10 before p2.
             for (const char *n : {"p1", "p10", "B", "p0", "b", "p11"}) {
                 b.params.insert(QString::fromLatin1(n), QString::fromLatin1(n).toUpper());
                 b.map.insert(QString::fromLatin1(n), QString::fromLatin1(n).toUpper());
             }
         }},
        {"a value replaced",
         [](Both &b) {
             b.params.insert(QStringLiteral("B"), QVariant());
             b.map.insert(QStringLiteral("B"), QVariant());
         }},
        {"set through [] and a new name made by it",
         [](Both &b) {
             b.params[QStringLiteral("a")] = 1.5;
             b.map[QStringLiteral("a")] = 1.5;
             // The bare [] is the whole test: reading a missing name this way adds it with an
             // invalid QVariant, so the size grows by one.
             b.params[QStringLiteral("new")];
             b.map[QStringLiteral("new")];
         }},
        {"removed and taken, present or not",
         [](Both &b) {
             // remove() answers how many entries went, 1 for p0 and 0 for "gone"; take() below
             // answers the value itself, "P1" for p1 and an invalid QVariant for "gone".
             EXPECT_EQ(b.params.remove(QStringLiteral("p0")), b.map.remove(QStringLiteral("p0")));
             EXPECT_EQ(b.params.remove(QStringLiteral("gone")), b.map.remove(QStringLiteral("gone")));
             EXPECT_EQ(b.params.take(QStringLiteral("p1")), b.map.take(QStringLiteral("p1")));
             EXPECT_EQ(b.params.take(QStringLiteral("gone")), b.map.take(QStringLiteral("gone")));
         }},
        {"changed through an iterator",
         [](Both &b) {
             *b.params.find(QStringLiteral("b")) = QStringLiteral("changed");
             *b.map.find(QStringLiteral("b")) = QStringLiteral("changed");
         }},
        {"another's values put in, shared names taking the other's",
         [](Both &b) {
             // "b" holds "changed" from the step before and must become 9, while z is new.
             const Params other{{QStringLiteral("b"), 9}, {QStringLiteral("z"), 26}};
             b.params.insert(other);
             b.map.insert(other.toMap());
         }},
        {"a copy changed leaves the first as it was",
         [](Both &b) {
             // The copy must part from its source on the first write, whether or not the two share
             // storage until then.
             Params copy = b.params;
             QVariantMap mapCopy = b.map;
             copy.insert(QStringLiteral("only in the copy"), 1);
             mapCopy.insert(QStringLiteral("only in the copy"), 1);
             EXPECT_FALSE(b.params.contains(QStringLiteral("only in the copy")));
             EXPECT_EQ(copy.toMap(), mapCopy);
         }},
        {"cleared",
         [](Both &b) {
             b.params.clear();
             b.map.clear();
         }},
    };
    // One pair goes through all the steps, so their order matters: the iterator step dereferences
    // find("b") unchecked and relies on "b" having been inserted earlier.
    Both b;
    expectSame(b, "new");
    for (const auto &s : steps) {
        s.call(b);
        expectSame(b, s.step);
    }
}

} // namespace
