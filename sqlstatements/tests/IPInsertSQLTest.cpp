/*
 * Checks the IP, IPDet and IPDetExtra insert builders by both the text they produce and the row
 * the database then holds, and checks the rules that turn an order's flags into a state or a
 * status letter. Each fixture test opens a first-start shop dataset, fills a plain value struct,
 * lets a builder turn it into a statement, runs that as its own unit of work and reads the row
 * back by its number. The state test compares three answers to one question: the program's
 * function, the database index for the state and the SQL condition. The letter test needs no
 * dataset.
 */
#include "zarn/sqlstatements/IPInsertSQL.h"

#include "zarn/db/Table.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <gtest/gtest.h>

namespace zarn::sqlstatements {
namespace {

// The connection is declared after the dataset, so it is destroyed first and never outlives the
// files it is open on.
class IPBuilders : public ::testing::Test {
protected:
    void SetUp() override { con = db::Connection::open(ds.path()); }
    // The line is added as a checked one, so an insert that changes no row throws and fails the
    // test instead of passing unnoticed.
    void run(const TSQLStatement &s)
    {
        TSQLLines lines;
        lines.AddSQL(s);
        RunSQLLines(lines, *con);
    }
    // A column name cannot be bound, so it is put into the text; the number is bound, which keeps
    // its leading blanks exact.
    QVariant ipValue(const QString &number, const char *column)
    {
        return con->scalar(QStringLiteral("SELECT %1 FROM IP WHERE [Number] = :N").arg(QLatin1String(column)),
                           {{QStringLiteral("N"), number}});
    }

    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

// A header every test can store as it is. The cost has four decimals to show that it is not
// rounded to cents, and the name holds a quote that would end an SQL literal early if it were
// written into the text.
TIPInsertValues header(const QString &number)
{
    TIPInsertValues v;
    v.ID = QStringLiteral("V1");
    v.Number = number;
    v.Date = QDate(2026, 3, 4);
    v.RequiredDate = QDate(2026, 3, 11);
    v.Cost = db::Money::fromDouble(1234.5678);
    v.RaisedBy = QStringLiteral("O'Hara");
    return v;
}

// What each case changes from the plain header, which column the statement
// must leave out (or write), and what the row then holds.
TEST_F(IPBuilders, TheHeaderLeavesOutWhatIsEmptyAndStoresTheRest)
{
    // The brackets belong to the searched name: they make the search match a whole column and not
    // the tail of a longer one. Each change touches the plain header only, so cases do not build
    // on one another.
    const struct {
        const char *what;
        std::function<void(TIPInsertValues &)> change;
        const char *column;
        bool written;
    } cases[] = {
        {"ship mode 0 with a warehouse", [](TIPInsertValues &v) { v.ShipMode = 0; v.WarehouseID = 3; }, "[WarehouseID]", false},
        {"ship mode 1 with a warehouse", [](TIPInsertValues &v) { v.ShipMode = 1; v.WarehouseID = 3; }, "[WarehouseID]", true},
        {"blank customer", [](TIPInsertValues &v) { v.CustID = QStringLiteral("   "); }, "[CustID]", false},
        {"a customer", [](TIPInsertValues &v) { v.CustID = QStringLiteral("C1"); }, "[CustID]", true},
        {"zero required date", [](TIPInsertValues &v) { v.RequiredDate = QDate(); }, "[RequiredDate]", false},
        {"stock order", [](TIPInsertValues &v) { v.Type.clear(); }, "[Type]", false},
        {"no dispatch method", [](TIPInsertValues &v) { v.DispatchMethod = 0; }, "[DispatchMethod]", false},
        {"a dispatch date", [](TIPInsertValues &v) { v.DispatchDate = QDate(2026, 4, 1); }, "[DispatchDate]", true},
        {"blank RMA number", [](TIPInsertValues &v) { v.RMAPONo = QStringLiteral(" "); }, "[RMAPONo]", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Right-aligns the counter in ten places, so the first case is stored as nine blanks and a
        // 1. A number of its own per case lets the read below find just that case's row.
        TIPInsertValues v = header(QStringLiteral("%1").arg(++n, 10));
        c.change(v);
        TSQLStatement s;
        IPInsertSQL(v, s);
        EXPECT_EQ(s.Text.contains(QLatin1String(c.column)), c.written) << c.what << ": " << s.Text.toStdString();
        EXPECT_FALSE(s.Text.contains(QStringLiteral("O'Hara"))) << "bound, not written";
        run(s);
        QString column = QLatin1String(c.column);
        column.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // The temporary byte array lives until the call returns, so the pointer passed stays valid
        // for the whole query.
        const QVariant stored = ipValue(v.Number, column.toLatin1().constData());
        // A column left out may read back as NULL or as an empty text; both count as not written.
        EXPECT_EQ(stored.isNull() || stored.toString().isEmpty(), !c.written) << c.what;
        EXPECT_EQ(ipValue(v.Number, "RaisedBy").toString(), QStringLiteral("O'Hara"));
        EXPECT_EQ(ipValue(v.Number, "[Date]").toDate(), QDate(2026, 3, 4));
        EXPECT_DOUBLE_EQ(ipValue(v.Number, "COST").toDouble(), 1234.5678) << c.what;
    }
    // The number keeps its leading blanks.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE [Number] = :N"), {{QStringLiteral("N"), QStringLiteral("         1")}}).toInt(), 1);
}

// The one state rule: what each flag combination is, in the program and in
// the state indexes of the database alike.
TEST_F(IPBuilders, EveryFlagCombinationHasOneStateTheIndexesAgreeWith)
{
    // The braces fill the flags in the order TIPFlags declares them, so reordering its fields
    // changes what these cases mean without a compile error.
    const struct {
        TIPFlags f;
        TIPState state;
    } cases[] = {
        {{}, ipsUnposted},
        {{true, false, false, false, false}, ipsPosted},
        {{true, true, false, false, false}, ipsBackOrder},
        {{true, true, true, false, false}, ipsReceipted},
        {{true, true, true, true, false}, ipsClosed},
        {{true, true, true, true, true}, ipsCancelled},
        {{false, false, false, false, true}, ipsCancelled},
        {{true, false, true, false, false}, ipsPosted}, // posted and closed, nothing received
        {{true, false, true, true, false}, ipsClosed},  // closed against the supplier's invoice
        {{false, true, false, false, false}, ipsUnposted},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The message shows n before it is raised: a failure marked 0 belongs to the row stored as
        // S1.
        EXPECT_EQ(IPOrderState(c.f), c.state) << n;
        TIPInsertValues v = header(QStringLiteral("S%1").arg(++n));
        v.Posted = c.f.Posted;
        v.POReceipt = c.f.POReceipt;
        v.Closed = c.f.Closed;
        v.APDocket = c.f.APDocket;
        v.Canceled = c.f.Canceled;
        TSQLStatement s;
        IPInsertSQL(v, s);
        run(s);
    }
    // A row whose flags were never written is unposted too.
    con->execute(QStringLiteral("INSERT INTO IP ([Number], ID) VALUES ('NULLS', 'V1')"));
    // Walks the states as consecutive integers, so a state added between the first and the last is
    // covered here too. Opening the table on a state's index must show the rows of that state and
    // no others.
    for (int st = ipsUnposted; st <= ipsCancelled; ++st) {
        db::Table t(con, QStringLiteral("IP"));
        t.setIndexName(IPStateIndex(TIPState(st)));
        t.open();
        QStringList numbers;
        for (t.first(); !t.eof(); t.next())
            numbers << t[QStringLiteral("NUMBER")].asString();
        // Case i was stored as S(i+1). For ipsPosted, cases 1 and 7 match, so S2 and S8 are
        // expected; for ipsUnposted it is S1, S10 and the row with unwritten flags.
        QStringList expected;
        for (int i = 0; i < int(std::size(cases)); ++i)
            if (cases[i].state == st)
                expected << QStringLiteral("S%1").arg(i + 1);
        if (st == ipsUnposted)
            expected << QStringLiteral("NULLS");
        // Both lists are sorted as text because only membership is compared, not the order in
        // which the index yields its rows.
        numbers.sort();
        expected.sort();
        EXPECT_EQ(numbers, expected) << st;
        // The condition is counted apart from the index. For ipsUnposted it must find 3 rows, so
        // it has to take a NULL flag as not set.
        const int counted = con->scalar(QStringLiteral("SELECT COUNT(*) FROM IP WHERE ") + IPStateCondition(TIPState(st))).toInt();
        EXPECT_EQ(counted, expected.size()) << st;
    }
}

// Needs no database: both functions work from flags alone.
TEST(IPStates, LinesAndChargesShowTheLetterOfTheirOrdersState)
{
    // Flags not named in the braces stay at their defaults, so closedOpen has its first three set
    // and no docket.
    const TIPFlags unposted{}, posted{true}, receipted{true, true}, closedOpen{true, true, true}, docket{true, true, true, true},
        cancelled{true, false, false, false, true};
    // The rows pin which condition wins. A cancelled line shows X on a posted order, and on a
    // docketed order Z wins over qtyRec. With qtyRec and paid both set on closedOpen, the line
    // shows B while the charge shows Z.
    const struct {
        TIPFlags h;
        bool cancelled, qtyRec, paid;
        char line, charge;
    } cases[] = {
        {cancelled, false, false, false, 'X', 'X'}, {posted, true, false, false, 'X', 'X'},
        {unposted, false, false, false, 'U', 'U'},  {docket, false, true, false, 'Z', 'Z'},
        {receipted, false, false, false, 'R', 'R'}, {receipted, false, false, true, 'Z', 'Z'},
        {receipted, false, true, false, 'B', 'R'},  {closedOpen, false, true, true, 'B', 'Z'},
        {posted, false, false, false, 'P', 'P'},
    };
    int n = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(IPLineStatus(c.h, c.cancelled, c.qtyRec, c.paid), QLatin1Char(c.line)) << n;
        // A charge has no qtyRec argument, so it cannot follow its line to B: the receipted case
        // with qtyRec set gives B for the line and R for the charge.
        EXPECT_EQ(IPExtraStatus(c.h, c.cancelled, c.paid), QLatin1Char(c.charge)) << n;
        ++n;
    }
    // A receipted order still open with a line on back order is a back order.
    EXPECT_EQ(IPOrderState(receipted), ipsBackOrder);
    // Closed alone does not make the order ipsClosed; with the docket flag set as well it would
    // be.
    EXPECT_EQ(IPOrderState(closedOpen), ipsReceipted);
}

TEST_F(IPBuilders, LinesAndChargesStoreTheirValuesWithQuotesAndLeaveOutEmptyOnes)
{
    TIPDetInsertValues d;
    // One blank counts as no type, so the column must be missing from the first statement.
    d.Type = QStringLiteral(" ");
    d.Number = QStringLiteral("      1234");
    d.Item = QStringLiteral("CARPET");
    d.Desc = QStringLiteral("Bob's berber");
    d.UofM = QStringLiteral("m2");
    // Lower case on purpose: the count below asks for 'GST' and has to find both lines.
    d.Taxable = QStringLiteral("gst");
    d.Qty = 12.5;
    d.Cost = db::Money::fromDouble(20.1234);
    d.Extend = db::Money::fromDouble(251.54);
    d.Factor = 1;
    TSQLStatement s;
    IPDetInsertSQL(d, s);
    for (const char *absent : {"[Type]", "[TrackID]", "[CutID]", "[PONumber]", "[POType]", "[PORecordNo]", "[RMARoll]"})
        EXPECT_FALSE(s.Text.contains(QLatin1String(absent))) << absent;
    run(s);
    // Fills the optional values and leaves the others alone, so both stored lines still match the
    // one count query below.
    d.Type = QStringLiteral("P");
    d.PONumber = QStringLiteral("    77");
    d.POType = QStringLiteral("O");
    d.CutID = 5;
    d.TrackID = 2;
    d.PORecordNo = 3;
    d.RMARoll = QStringLiteral("R1");
    // The statement object is used again, so the builder must replace its earlier content and not
    // add to it.
    IPDetInsertSQL(d, s);
    for (const char *present : {"[Type]", "[TrackID]", "[CutID]", "[PONumber]", "[POType]", "[PORecordNo]", "[RMARoll]"})
        EXPECT_TRUE(s.Text.contains(QLatin1String(present))) << present;
    run(s);
    TIPDetExtraInsertValues x;
    x.Number = d.Number;
    x.Descript = QStringLiteral("Freight 'express'");
    x.Taxable = QStringLiteral("GST");
    x.Acct = QStringLiteral("5-1000");
    x.Cost = db::Money::fromDouble(45.5);
    IPDetExtraInsertSQL(x, s);
    // Pins the column order, and that the values left unset in the charge add no column before or
    // between these five.
    EXPECT_TRUE(s.Text.startsWith(QStringLiteral("INSERT INTO IPDetExtra (Number, Descript, Taxable, Acct, Cost)")));
    run(s);
    const db::Params key{{QStringLiteral("N"), d.Number}};
    // The doubled quote is SQL's spelling of a single one, so this finds the rows only if the
    // bound text was stored with exactly one quote.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM IPDet WHERE [Number] = :N AND [Desc] = 'Bob''s berber' "
                                         "AND Taxable = 'GST' AND QTY = 12.5"), key).toInt(), 2);
    // The first line was stored without a type, so the type P picks out the second one.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CUTID FROM IPDet WHERE [Number] = :N AND [Type] = 'P'"), key).toInt(), 5);
    EXPECT_DOUBLE_EQ(con->scalar(QStringLiteral("SELECT COST FROM IPDet WHERE [Number] = :N AND [Type] = 'P'"), key).toDouble(),
              20.1234);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT Descript FROM IPDetExtra WHERE Number = :N"), key).toString(),
              QStringLiteral("Freight 'express'"));
}

} // namespace
} // namespace zarn::sqlstatements
