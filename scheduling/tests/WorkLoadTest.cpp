/*
 * Checks how a contractor's work load for a day is gathered from order lines, and who may have
 * one. The fixture adds a contractor, a supplier and items of three types; line() then writes
 * document lines that differ in one respect at a time, so a wrong filter shows up as an extra or
 * missing item. TVendorWorkLoad is built for one contractor and filled by Load for one day, and it
 * reports bad use by throwing EZarnException.
 */
#include "SchedulingFixture.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/scheduling/VendWorkLoad.h"

namespace zarn::scheduling::test {
namespace {

class WorkLoadTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR, UNITPERDAY) VALUES (:I, 'Tui Flooring', "
                                    "TRUE, 40)"),
                     {{QStringLiteral("I"), vend}});
        // Exists in Vend but is not a contractor, which the last test needs to tell that refusal
        // from an unknown id.
        con->execute(QStringLiteral("INSERT INTO Vend (ID, COMPANY, CONTRACTOR) VALUES ('    S1', 'Supplier', FALSE)"));
        // Types 0 and 1 count as products in the load; type 3 does not.
        for (const auto &[item, type] : {std::pair{"CARPET", 0}, std::pair{"ROLL1", 1}, std::pair{"LABOUR", 3}})
            con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES (:I, :T)"),
                         {{QStringLiteral("I"), QLatin1String(item)}, {QStringLiteral("T"), type}});
    }
    void line(const char *type, const char *number, const char *item, double qty, const QDate &day,
              const QString &layer = vend)
    {
        // One quantity fills both QtyShip and QtyOrder, so these tests do not show which of the
        // two the load reads. Desc is in brackets because it is an SQL keyword.
        con->execute(QStringLiteral("INSERT INTO OEDet (Type, Number, Item, [Desc], QtyShip, QtyOrder, ParentVend, LayDate) "
                                    "VALUES (:T, :N, :I, :D, :Q, :Q, :V, :L)"),
                     {{QStringLiteral("T"), QLatin1String(type)},
                      {QStringLiteral("N"), QLatin1String(number)},
                      {QStringLiteral("I"), QLatin1String(item)},
                      {QStringLiteral("D"), QStringLiteral("Laid ") + QLatin1String(item)},
                      {QStringLiteral("Q"), qty},
                      {QStringLiteral("V"), layer},
                      {QStringLiteral("L"), day}});
    }
};

// Only the first two lines belong to Monday's load. The others on that day fail by document type,
// item or contractor, and the last one falls on Tuesday.
TEST_F(WorkLoadTest, ADaysLoadCountsTheInvoiceAndOrderLinesOfProductsTheContractorLays)
{
    const QDate monday(2020, 3, 2), tuesday(2020, 3, 3);
    line("I", "    1001", "CARPET", 10, monday);
    line("O", "    2001", "ROLL1", 5.5, monday);
    line("C", "    3001", "CARPET", 7, monday);  // a credit note
    line("Q", "    4001", "CARPET", 7, monday);  // a quote
    line("B", "    5001", "CARPET", 7, monday);  // a back order
    line("O", "    2002", "GONE", 7, monday);    // an item no longer there
    line("O", "    2003", "LABOUR", 7, monday);  // not a product
    line("O", "    2004", "CARPET", 7, monday, QStringLiteral("    V9"));
    line("O", "    2005", "CARPET", 3, tuesday);

    TVendorWorkLoad load(vend);
    EXPECT_EQ(load.UnitPerDay, 40);
    EXPECT_EQ(load.ContractorCompany, QStringLiteral("Tui Flooring"));
    // The constructor reads the contractor but no lines; those come with Load.
    EXPECT_EQ(load.Count(), 0);
    load.Load(monday);
    ASSERT_EQ(load.Count(), 2);
    // 10 from the invoice and 5.5 from the order. Any of the 7s slipping through would make it
    // 22.5 or more.
    EXPECT_EQ(load.LoadTotal, db::Money::fromDouble(15.5));
    EXPECT_EQ(load.GetItem(0).DocType, QStringLiteral("I"));
    // The number comes back without the padding it was stored with.
    EXPECT_EQ(load.GetItem(0).DocNumber, QStringLiteral("1001"));
    EXPECT_EQ(load.GetItem(0).ItemNumber, QStringLiteral("CARPET"));
    EXPECT_EQ(load.GetItem(0).Description, QStringLiteral("Laid CARPET"));
    EXPECT_EQ(load.GetItem(1).Quantity, db::Money::fromDouble(5.5));
    load.Load(tuesday);
    ASSERT_EQ(load.Count(), 1) << "a second day replaces the first";
    EXPECT_EQ(load.LoadTotal, db::Money::fromDouble(3));
    EXPECT_EQ(load.GetItem(0).DocNumber, QStringLiteral("2005"));
    // A day without lines must clear Tuesday's item and total, not keep them.
    load.Load(QDate(2020, 3, 4));
    EXPECT_EQ(load.Count(), 0);
    EXPECT_EQ(load.LoadTotal, db::Money());
    try {
        load.GetItem(0);
        // Reached only if GetItem returned on the empty list instead of throwing.
        ADD_FAILURE() << "no error past the items";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Index out of Bounds"));
    }
}

TEST_F(WorkLoadTest, OnlyAContractorHasAWorkLoad)
{
    // S1 is in the table but is not a contractor, X1 is not there at all, and the two give
    // different message numbers.
    const struct {
        QString id;
        int number;
        QString text;
    } cases[] = {
        {QStringLiteral("    S1"), 6332, LoadZarnResString(6332, {29, 45})},
        {QStringLiteral("    X1"), 6006, LoadZarnResString(6006, {29})},
    };
    for (const auto &c : cases) {
        try {
            TVendorWorkLoad load(c.id);
            // The constructor itself must throw, so getting this far is the failure.
            ADD_FAILURE() << c.id.toStdString();
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.message(), c.text);
        }
    }
}

} // namespace
} // namespace zarn::scheduling::test
