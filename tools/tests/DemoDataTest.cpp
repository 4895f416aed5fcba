/*
 * Fills a throwaway dataset with the demo shop and checks the result by plain SQL counts and
 * single-row lookups. Each test opens its own dataset, lets the schema registry create the tables,
 * then calls fillDemoData with a fixed day, so results do not change with the date of the run. The
 * checks cover row counts, references between tables, the account layout against demoSysSettings,
 * and bookings that overlap. Two further tests make the fill fail and compare row counts to show
 * that it is kept whole or undone whole.
 */
#include "DemoData.h"

#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"
#include "zarn/db/StatementList.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

using namespace zarn::db;
using zarn::test::TestDataset;

namespace {

// The day the shop is made for: its rows do not depend on the clock.
const QDate Day(2026, 6, 15);

// The tables the shop fills and the rows it puts in each.
const std::map<QString, int> ShopRows = {
    {QStringLiteral("Entity"), 1},        {QStringLiteral("CstCtr"), 3}, {QStringLiteral("GSTRates"), 3},
    {QStringLiteral("ItemLocations"), 2}, {QStringLiteral("ACCT"), 44},  {QStringLiteral("SALESMEN"), 4},
    {QStringLiteral("VEND"), 12},         {QStringLiteral("CUST"), 17},  {QStringLiteral("ITEM"), 46},
    {QStringLiteral("ItemDet"), 15},     {QStringLiteral("MARGINS"), 8}, {QStringLiteral("ItemComm"), 2},
};

// Expects a query that yields one number. The result passes through QVariant::toInt, which gives 0
// for a value it cannot convert.
int count(Connection &con, const QString &sql)
{
    return con.scalar(sql).toInt();
}

// Counts just the tables named in ShopRows, so the result has the same keys and can be compared
// with it directly. A table outside that list, such as CUSTTYPE or Booking, can change without
// this noticing.
std::map<QString, int> rowCounts(Connection &con)
{
    std::map<QString, int> out;
    for (const auto &[table, n] : ShopRows)
        out[table] = count(con, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table));
    return out;
}

// The tables must exist before the fill, which is why each test goes through here first. Callers
// declare the dataset before the connection, so the connection handle is released first at the end
// of the test.
ConnectionPtr emptyDataset(const TestDataset &ds)
{
    auto con = ds.connect();
    SchemaRegistry::instance().createAll(*con);
    return con;
}

} // namespace

TEST(DemoData, FillsASmallShop)
{
    TestDataset ds;
    auto con = emptyDataset(ds);
    zarn::tools::fillDemoData(*con, Day);

    EXPECT_EQ(rowCounts(*con), ShopRows);

    // Each of these must hold exactly one row.
    for (const char *sql : {
             "SELECT COUNT(*) FROM GSTRates WHERE TaxDefault = TRUE AND ID = 'S' AND RATE = 15",
             "SELECT COUNT(*) FROM GSTRates WHERE ZeroDefault = TRUE AND RATE = 0",
             "SELECT COUNT(*) FROM ItemLocations WHERE DefaultLoc = TRUE",
             "SELECT COUNT(*) FROM CstCtr WHERE [Default] = TRUE",
             "SELECT COUNT(*) FROM Entity WHERE OEDEFAULT = TRUE",
         })
        EXPECT_EQ(count(*con, QLatin1String(sql)), 1) << sql;

    // Every reference between the shop's rows leads somewhere; each count is of broken ones.
    for (const char *sql : {
             "SELECT COUNT(*) FROM ITEM I WHERE NOT EXISTS (SELECT 1 FROM VEND V WHERE V.ID = I.VENDOR)",
             "SELECT COUNT(*) FROM ITEM I WHERE I.PARENTITEM IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ITEM P WHERE P.ITEM = I.PARENTITEM)",
             "SELECT COUNT(*) FROM ITEM I WHERE I.REVACCT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ACCT A WHERE A.Acct = I.REVACCT)",
             "SELECT COUNT(*) FROM ITEM I WHERE I.INVACCT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ACCT A WHERE A.Acct = I.INVACCT)",
             "SELECT COUNT(*) FROM ITEM I WHERE NOT EXISTS (SELECT 1 FROM ACCT A WHERE A.Acct = I.COSACCT)",
             "SELECT COUNT(*) FROM ITEM I WHERE NOT EXISTS (SELECT 1 FROM GSTRates G WHERE G.ID = I.TaxableBuy)",
             "SELECT COUNT(*) FROM VEND V WHERE NOT EXISTS (SELECT 1 FROM ACCT A WHERE A.Acct = V.ACCT)",
             "SELECT COUNT(*) FROM SALESMEN S WHERE NOT EXISTS (SELECT 1 FROM CstCtr C WHERE C.CSTCTR = S.COSTCENTER)",
             "SELECT COUNT(*) FROM ItemDet D WHERE D.ItemLoc IS NULL OR NOT EXISTS (SELECT 1 FROM ITEM I WHERE I.ITEM = D.Item)",
             "SELECT COUNT(*) FROM CUST C WHERE C.PRICE_CODE NOT IN ('A', 'B', 'C', 'D', 'E')",
             // The motel's type has no row on purpose: the customer-type report's heading without a name.
             "SELECT COUNT(*) FROM CUST C WHERE NOT EXISTS (SELECT 1 FROM CUSTTYPE T WHERE T.TYPECODE = C.CUSTTYPE) "
             "AND C.COMPANY <> 'Harbour View Motel'",
             "SELECT COUNT(*) FROM PROSPECT P WHERE NOT EXISTS (SELECT 1 FROM CUSTTYPE T WHERE T.TYPECODE = P.CUSTTYPE)",
             "SELECT COUNT(*) FROM ITEM I WHERE I.CommRate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ItemComm C WHERE C.ID = I.CommRate)",
         })
        EXPECT_EQ(count(*con, QLatin1String(sql)), 0) << sql;
    // COUNT(DISTINCT) skips NULL, so an item without a type would not add to the 8.
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(DISTINCT [TYPE]) FROM ITEM")), 8); // every type but kits

    Query cust(con, QStringLiteral("SELECT * FROM CUST WHERE ID = :id"));
    // IDs are stored as text padded on the left to six characters, so the two leading spaces are
    // part of the key.
    cust.setParam(QStringLiteral("id"), QStringLiteral("  1011"));
    cust.open();
    // An assertion that ends the test, because the field reads below need a current row.
    ASSERT_FALSE(cust.eof());
    EXPECT_EQ(cust[QStringLiteral("COMPANY")].asString(), QStringLiteral("O'Sullivan"));
    EXPECT_EQ(cust[QStringLiteral("FIRSTNAME")].asString(), QStringLiteral("Liam"));
    EXPECT_FALSE(cust[QStringLiteral("BUSRES")].asBoolean());
    EXPECT_TRUE(cust[QStringLiteral("ONACCOUNT")].asBoolean());
    EXPECT_EQ(cust[QStringLiteral("CREDITLMT")].asMoney(), Money(2500));
    EXPECT_EQ(cust[QStringLiteral("PRICE_CODE")].asString(), QStringLiteral("B"));
    EXPECT_EQ(cust[QStringLiteral("EMAIL")].asString(), QStringLiteral("liam.osullivan@example.co.nz"));
}

TEST(DemoData, AccountsFollowTheSystemLayout)
{
    TestDataset ds;
    auto con = emptyDataset(ds);
    zarn::tools::fillDemoData(*con, Day);
    const QVariantMap sys = zarn::tools::demoSysSettings();
    // The map is const, so a missing key yields an invalid QVariant rather than a new entry; toInt
    // then gives 0.
    const auto setting = [&sys](const char *name) { return sys[QLatin1String(name)]; };
    // Table and column names cannot be bound as parameters, so they are put into the SQL text; the
    // value is bound.
    const auto rows = [&con](const char *table, const char *column, const QVariant &value) {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = :v").arg(QLatin1String(table), QLatin1String(column)),
                           {{QStringLiteral("v"), value}})
            .toInt();
    };
    // Positions in the settings count from 1 and QString::mid counts from 0. With position 4 and
    // length 2, "01-01-6000" gives mid(3, 2), which is "01".
    const auto segment = [&setting](const QString &acct, const char *pos, const char *len) {
        return acct.mid(setting(pos).toInt() - 1, setting(len).toInt());
    };
    const QChar sep = setting("MASKCHAR").toString().at(0);

    Query accts(con, QStringLiteral("SELECT Acct FROM ACCT"));
    accts.open();
    for (; !accts.eof(); accts.next()) {
        const QString a = accts[QStringLiteral("Acct")].asString();
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(a.size(), setting("LENGTH").toInt());
        EXPECT_EQ(rows("Entity", "ENTITY", segment(a, "ENTPOS", "ENTLEN")), 1);
        EXPECT_EQ(rows("CstCtr", "CSTCTR", segment(a, "CSTCTRPOS", "CSTCTRLEN")), 1);
        // One is taken off to count from 0 and one more to reach the character before the segment:
        // position 4 looks at index 2, the first dash of "01-01-6000".
        EXPECT_EQ(a.at(setting("CSTCTRPOS").toInt() - 2), sep);
        EXPECT_EQ(a.at(setting("ACCTPOS").toInt() - 2), sep);
    }
    // Each control account named in the settings must be a real row of the chart, found exactly
    // once.
    for (const char *control : {"CSHACCT", "ARACCT", "APACCT", "FEDTXACCT", "FEDTXACCTI", "REACCT", "INVSRKACCT"})
        EXPECT_EQ(rows("ACCT", "Acct", setting(control)), 1) << control;
    // Numbering of new customers and vendors continues right after the shop's.
    const auto id = [](int n) { return QString::number(n).rightJustified(6); };
    // The setting holds the next free number, so the number below it must be taken and the number
    // itself still free. Both are padded to six characters to match the stored keys.
    EXPECT_EQ(rows("CUST", "ID", id(setting("CUSTOMER").toInt() - 1)), 1);
    EXPECT_EQ(rows("CUST", "ID", id(setting("CUSTOMER").toInt())), 0);
    EXPECT_EQ(rows("VEND", "ID", id(setting("VENDOR").toInt() - 1)), 1);
    EXPECT_EQ(rows("VEND", "ID", id(setting("VENDOR").toInt())), 0);
}

TEST(DemoData, FillingTwiceFailsAndKeepsTheFirstFill)
{
    TestDataset ds;
    auto con = emptyDataset(ds);
    zarn::tools::fillDemoData(*con, Day);
    const auto first = rowCounts(*con);

    EXPECT_THROW(zarn::tools::fillDemoData(*con, Day), StatementListError);
    // A failed fill must also close its transaction, or later work on this connection would land
    // inside it.
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(rowCounts(*con), first);
}

TEST(DemoData, AClashLateInTheFillLeavesNothingBehind)
{
    TestDataset ds;
    auto con = emptyDataset(ds);
    // An item that the shop also brings: its rows come after everything else.
    con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, [DESC]) VALUES (:i, 'Existing')"),
                 {{QStringLiteral("i"), QStringLiteral("LAB-CARPET").rightJustified(15)}});

    EXPECT_THROW(zarn::tools::fillDemoData(*con, Day), StatementListError);
    // The one ITEM row is the one inserted above; zero in the other tables shows that rows written
    // before the clash were rolled back.
    for (const auto &[table, n] : rowCounts(*con))
        EXPECT_EQ(n, table == QLatin1String("ITEM") ? 1 : 0) << table.toStdString();
}

// Bookings of the coming days are laid relative to the day the shop is made,
// others to its week: on no day of the week may they book one contractor
// twice at once, as the scheduler itself refuses.
TEST(DemoData, NoContractorIsBookedTwiceAtOnceWhateverTheDayTheShopIsMadeOn)
{
    // Seven days in a row, from Monday 15 to Sunday 21 June 2026, cover each weekday once.
    for (int shift = 0; shift < 7; ++shift) {
        const QDate day = Day.addDays(shift);
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        // A new dataset per day is needed, since a second fill of the same one throws.
        TestDataset ds;
        auto con = emptyDataset(ds);
        zarn::tools::fillDemoData(*con, day);
        // Guards against an empty pass: without bookings from this day on, the clash query could
        // find nothing and prove little.
        ASSERT_GT(con->scalar(QStringLiteral("SELECT COUNT(*) FROM Booking WHERE BEGDATE >= :d"), {{QStringLiteral("d"), day}})
                      .toInt(),
                  0)
            << "bookings of the coming days";
        // A.ID < B.ID keeps a booking from matching itself and lists each pair once. Dates overlap
        // inclusively, but times strictly, so 9 to 12 and 12 to 14 on one day do not clash.
        Query clash(con, QStringLiteral("SELECT A.ID, B.ID AS OTHER FROM Booking A JOIN Booking B ON B.VENDID = A.VENDID "
                                        "AND A.ID < B.ID AND A.BEGDATE <= B.ENDDATE AND B.BEGDATE <= A.ENDDATE "
                                        "AND A.STARTTIME < B.FINISHTIME AND B.STARTTIME < A.FINISHTIME ORDER BY A.ID, B.ID"));
        QStringList pairs;
        for (clash.open(); !clash.eof(); clash.next())
            pairs << clash[QStringLiteral("ID")].asString() + QLatin1Char('/') + clash[QStringLiteral("OTHER")].asString();
        EXPECT_TRUE(pairs.isEmpty()) << pairs.join(QStringLiteral(", ")).toStdString();
    }
}
