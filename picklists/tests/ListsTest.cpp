/*
 * Checks the value lists and the object lists without a database. The value lists are filled
 * through Add or Insert and then read back by index, so a test sees both the answer of a call and
 * what it left in the list. The object lists are built as a tree of orders, lines and cuts, where
 * the constructor of each list type sets the class that its Add creates.
 */
#include "zarn/picklists/Lists.h"

#include <gtest/gtest.h>

using namespace zarn::picklists;
using zarn::db::Money;

TEST(Lists, IntegerListFindsAndRemovesTheFirstOfEqualValues)
{
    TIntegerList l;
    for (int v : {5, 7, 9, 7})
        l.Add(v);
    EXPECT_EQ(l.IndexOf(7), 1);
    EXPECT_EQ(l.Remove(7), 1);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Get(2), 7); // only the first one went
    EXPECT_EQ(l.Extract(7), 7);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Remove(42), -1);
}

TEST(Lists, ExtractOfAnAbsentValueAnswersZeroAndKeepsTheList)
{
    TIntegerList l;
    for (int v : {1, 2, 3})
        l.Add(v);
    // Zero could also be a stored value, so the answer alone does not tell absent from found; the
    // count and the elements are checked as well.
    EXPECT_EQ(l.Extract(7), 0);
    ASSERT_EQ(l.Count(), 3);
    EXPECT_EQ(l.First(), 1);
    EXPECT_EQ(l.Get(1), 2);
    EXPECT_EQ(l.Last(), 3);
}

TEST(Lists, IndexErrorsAndInsert)
{
    TIntegerList l;
    l.Add(4);
    EXPECT_EQ(l.First(), l.Last());
    l.Insert(0, 3);
    l.Insert(2, 5); // at Count: appends
    l.Put(1, 40);
    EXPECT_EQ(l.Get(0), 3);
    EXPECT_EQ(l.Get(1), 40);
    EXPECT_EQ(l.Get(2), 5);
    // The list holds 3, 40 and 5, so index 3 equals Count: Insert takes that position, Get refuses
    // it.
    EXPECT_THROW(l.Get(3), std::out_of_range);
    EXPECT_THROW(l.Delete(-1), std::out_of_range);
    EXPECT_THROW(l.Insert(5, 1), std::out_of_range);
}

TEST(Lists, CurrencyListComparesAmountsByValue)
{
    TCurrencyList l;
    l.Add(Money::fromRaw(10000));
    l.Add(*Money::parse(u"12.3400"));
    EXPECT_EQ(l.IndexOf(*Money::parse(u"12.34")), 1);
    EXPECT_EQ(l.Extract(Money(99)), Money());
    EXPECT_EQ(l.Count(), 2);
}

namespace {

struct Cut : TSimpleObj {
    int length = 0;
};

struct Line : TSimpleObjList {
    Line() { SetItemClass<Cut>(); }
};

struct Order : TSimpleObjList {
    Order() { SetItemClass<Line>(); }
};

} // namespace

TEST(Lists, SimpleObjListsBuildTreesOfTheirItemClass)
{
    Order order;
    EXPECT_EQ(order.GetCount(), 0);
    EXPECT_EQ(order.GetList(0), nullptr);
    order.Clear(); // nothing to do
    auto *line = dynamic_cast<Line *>(order.Add());
    ASSERT_NE(line, nullptr);
    auto *cut = dynamic_cast<Cut *>(line->Add());
    ASSERT_NE(cut, nullptr);
    cut->length = 12;
    EXPECT_EQ(static_cast<Cut *>(static_cast<Line *>(order.GetList(0))->GetList(0))->length, 12);
    order.Clear();
    EXPECT_EQ(order.GetCount(), 0);
    // Clear drops the lines but keeps the item class, so the order can be filled again.
    order.Add();
    EXPECT_EQ(order.GetCount(), 1);
    EXPECT_NE(order.GetList(0), nullptr);
}
