// Indexes that order some fields downwards and hold only the rows that meet
// a condition: the table on them shows those rows in that order, forwards
// and backwards, and its ranges and key searches keep to them.
#include "zarn/db/Schema.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

const QString kTable = QStringLiteral("TOrder");

void declareOrders()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SchemaRegistry::instance().add({kTable,
                                    {{QStringLiteral("Num"), FieldType::String, 4},
                                     {QStringLiteral("Vend"), FieldType::String, 6},
                                     {QStringLiteral("Kind"), FieldType::String, 1},
                                     {QStringLiteral("Day"), FieldType::Date, 0},
                                     {QStringLiteral("Shut"), FieldType::Boolean, 0}},
                                    {{QStringLiteral("OPEN"),
                                      {QStringLiteral("Vend"), QStringLiteral("Kind"), QStringLiteral("Day")},
                                      false,
                                      {QStringLiteral("Kind"), QStringLiteral("Day")},
                                      QStringLiteral("Shut IS NOT TRUE")}}});
}

class IndexOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        declareOrders();
        con = ds.connect();
        SchemaRegistry::instance().createTable(*con, *SchemaRegistry::instance().find(kTable));
        // Number, vendor, kind (empty: none), day of March, shut (-1: never written).
        const struct {
            const char *num, *vend, *kind;
            int day, shut;
        } rows[] = {
            {"a1", "A", "", 3, 0},  {"a2", "A", "P", 1, 0}, {"a3", "A", "P", 9, -1}, {"a4", "A", "M", 5, 0},
            {"a5", "A", "P", 7, 1}, {"b1", "B", "M", 2, 0}, {"b2", "B", "", 4, 1},   {"c1", "AA", "P", 6, 0},
            {"a6", "A", "", 8, 0},
        };
        for (const auto &r : rows) {
            Params p{{QStringLiteral("n"), QLatin1String(r.num)},
                     {QStringLiteral("v"), QLatin1String(r.vend)},
                     {QStringLiteral("k"), *r.kind ? QVariant(QLatin1String(r.kind)) : QVariant()},
                     {QStringLiteral("d"), QDate(2026, 3, r.day)}};
            if (r.shut >= 0)
                p.insert(QStringLiteral("s"), r.shut == 1);
            con->execute(r.shut >= 0 ? QStringLiteral("INSERT INTO TOrder (Num, Vend, Kind, Day, Shut) VALUES (:n, :v, :k, :d, :s)")
                                     : QStringLiteral("INSERT INTO TOrder (Num, Vend, Kind, Day) VALUES (:n, :v, :k, :d)"),
                         p);
        }
    }
    static QStringList forwards(Table &t)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t[QStringLiteral("Num")].asString();
        return out;
    }
    static QStringList backwards(Table &t)
    {
        QStringList out;
        for (t.last(); !t.bof(); t.prior())
            out.prepend(t[QStringLiteral("Num")].asString());
        return out;
    }
    TestDataset ds;
    ConnectionPtr con;
};

TEST_F(IndexOrder, RowsOfTheConditionInMixedOrderBothWaysAndInRanges)
{
    Table t(con, kTable);
    t.setIndexName(QStringLiteral("OPEN"));
    t.open();
    // Vendor up; kind down (none last); day down. Shut rows are not there.
    const QStringList all{"a3", "a2", "a4", "a6", "a1", "c1", "b1"};
    EXPECT_EQ(forwards(t), all);
    EXPECT_EQ(backwards(t), all);
    EXPECT_EQ(t.recordCount(), all.size());

    // One vendor: from (vendor, "Z", the last day) to (vendor).
    const struct {
        const char *vend;
        QStringList nums;
    } ranges[] = {{"A", {"a3", "a2", "a4", "a6", "a1"}}, {"B", {"b1"}}, {"AA", {"c1"}}, {"Q", {}}};
    for (const auto &r : ranges) {
        t.setRange({QLatin1String(r.vend), QStringLiteral("Z"), QDate(9999, 12, 31)}, {QLatin1String(r.vend)});
        EXPECT_EQ(forwards(t), r.nums) << r.vend;
        EXPECT_EQ(backwards(t), r.nums) << r.vend;
    }
    t.cancelRange();

    // Key searches land on the first row of the key in index order, and never
    // on a row the index does not hold.
    const struct {
        QVariantList key;
        const char *num; // nullptr: not found
    } keys[] = {
        {{QStringLiteral("A"), QStringLiteral("P")}, "a3"},
        {{QStringLiteral("A"), QStringLiteral("M")}, "a4"},
        {{QStringLiteral("A"), QStringLiteral("P"), QDate(2026, 3, 1)}, "a2"},
        {{QStringLiteral("A"), QStringLiteral("P"), QDate(2026, 3, 7)}, nullptr}, // shut
        {{QStringLiteral("B"), QVariant()}, nullptr},                              // shut
        {{QStringLiteral("A"), QVariant()}, "a6"},
    };
    for (const auto &k : keys) {
        EXPECT_EQ(t.findKey(k.key), k.num != nullptr) << k.key.value(1).toString().toStdString();
        if (k.num) {
            EXPECT_EQ(t[QStringLiteral("Num")].asString(), QLatin1String(k.num));
        }
    }
    t.findNearest({QStringLiteral("A"), QStringLiteral("N")});
    EXPECT_EQ(t[QStringLiteral("Num")].asString(), QStringLiteral("a4"));
}

TEST_F(IndexOrder, TheDatabaseIndexHoldsOnlyTheRowsOfItsCondition)
{
    const bool pg = con->backend() == Backend::PostgreSQL;
    const QString definition =
        con->scalar(pg ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'torder_open'")
                       : QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'TOrder_OPEN'"))
            .toString()
            .toUpper();
    EXPECT_TRUE(definition.contains(QStringLiteral("WHERE"))) << definition.toStdString();
    EXPECT_TRUE(definition.contains(QStringLiteral("DESC"))) << definition.toStdString();
}

} // namespace
