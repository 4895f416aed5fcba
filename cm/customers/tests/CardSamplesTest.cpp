// Samples lent from the card: due dates and the refusals of an issue, the
// stock a loan holds (moved only when the row is written, by what the write
// changed), the sample price with its tax, and two programs lending the last
// unit at once.

#include "zarn/cm/CardSamples.h"

#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/test/Racers.h"
#include "zarn/test/ShopDataset.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Tests lending samples on three levels: the free checks and TSampleRules, which refuse or price a
// loan; TSampleTable, which moves stock when a loan row is posted or deleted; and two separate
// programs competing for one unit. Refusals arrive as EZarnException, and raisedBy turns them into
// a message number, with 0 for work that went through, so allowed and refused cases share one
// table. The fixture supplies a borrower and four items, and its small readers query the stock and
// the loans by SQL, independently of the table object under test.
int raisedBy(const std::function<void()> &work, QString *text = nullptr)
{
    // Just EZarnException is turned into a number; another exception passes through to the caller,
    // which is why the failing-write case below has to catch its own.
    try {
        work();
    } catch (const EZarnException &e) {
        // The text is written on a refusal and left alone otherwise, so after several calls it
        // holds the message of the last one refused.
        if (text)
            *text = e.message();
        return e.number();
    }
    return 0;
}

// Rows are stored and looked up under the same key form, so a bare name such as "RUG" can be used
// throughout the tests.
QString key(const char *item)
{
    return cm::SampleItemKey(QLatin1String(item));
}

class CardSamples : public ::testing::Test {
protected:
    CardSamples() : con(made.connect())
    {
        con->execute(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('G15', 'GST', 15)"));
        con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, BUSRES, PRICE_CODE, TAXINC, InActive) "
                                    "VALUES ('  S001', 'Sample Borrower', TRUE, 'A', FALSE, FALSE)"));
        // A carpet held in stock at two locations, its sample board (of the
        // sample type, under the carpet) and a rug of one unit.
        addItem("CARPET", 1, 5, "", 50, 40);
        // The board has no price and no stock of its own: a price for it has to come from the
        // carpet, and lending it depends on whether sample items keep stock.
        addItem("BOARD", 2, 0, "CARPET", 0, 0);
        addItem("RUG", 0, 1, "", 90, 80);
        addItem("EMPTY", 0, 0, "", 10, 10);
        // Location 1 alone gets a stock row. Lending the carpet from location 2 is refused below
        // because no row is there.
        con->execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 3)"), {{QStringLiteral("I"), key("CARPET")}});
    }

    // An empty parent stores the item's own key as its parent, so the carpet, the rug and the
    // empty item are their own parents.
    void addItem(const char *item, int type, double onHand, const char *parent, double priceA, double priceC)
    {
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, ONHAND, PARENTITEM, PRICE_A, PRICE_C, TAXABLE) "
                                    "VALUES (:I, :D, :T, :O, :P, :A, :C, 'G15')"),
                     {{QStringLiteral("I"), key(item)},
                      {QStringLiteral("D"), QStringLiteral("%1 sample").arg(QLatin1String(item))},
                      {QStringLiteral("T"), type},
                      {QStringLiteral("O"), onHand},
                      {QStringLiteral("P"), QString(*parent ? key(parent) : key(item))},
                      {QStringLiteral("A"), QVariant::fromValue(db::Money::fromDouble(priceA))},
                      {QStringLiteral("C"), QVariant::fromValue(db::Money::fromDouble(priceC))}});
    }

    double onHand(const char *item)
    {
        return con->scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), key(item)}}).toDouble();
    }
    double atLocation(const char *item, int loc)
    {
        return con->scalar(QStringLiteral("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                           {{QStringLiteral("I"), key(item)}, {QStringLiteral("L"), loc}})
            .toDouble();
    }
    int loans()
    {
        return con->scalar(QStringLiteral("SELECT COUNT(*) FROM SAMPLEIO WHERE ID = '  S001'")).toInt();
    }
    // A column name can't be a bound parameter, so it is put into the statement text; the value is
    // bound.
    void setSys(const QString &field, bool on)
    {
        con->execute(QStringLiteral("UPDATE Sys SET %1 = :V").arg(field), {{QStringLiteral("V"), on}});
    }

    // A new loan row in the card's table, not yet stored.
    void newLoan(cm::TSampleTable &t, const char *item, int loc = 0)
    {
        t.append();
        t[QStringLiteral("ID")].setAsString(QStringLiteral("  S001"));
        t[QStringLiteral("Item")].setAsString(key(item));
        // Location 0 means none was given, and the field is then left unset.
        if (loc)
            t[QStringLiteral("ItemLoc")].setAsInteger(loc);
        t[QStringLiteral("Desc")].setAsString(QStringLiteral("x"));
        t[QStringLiteral("DateOut")].setAsDate(QDate::currentDate());
        t[QStringLiteral("Price")].setAsMoney(db::Money::fromDouble(1));
    }

    // Declared before the connection because the constructor connects through it.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

TEST_F(CardSamples, AnIssueIsDueOnTheNextWorkingDayAndIsRefusedWithItsReason)
{
    // 17 December 2026 is a Thursday.
    const QDate thursday(2026, 12, 17);
    // Two days on is Saturday the 19th and three is Sunday the 20th, and both move to Monday the
    // 21st. One day on is Friday the 18th, which stays.
    EXPECT_EQ(cm::SampleDueDate(thursday, 2), QDate(2026, 12, 21));
    EXPECT_EQ(cm::SampleDueDate(thursday, 3), QDate(2026, 12, 21));
    EXPECT_EQ(cm::SampleDueDate(thursday, 1), QDate(2026, 12, 18));

    cm::TSampleRules rules(*con, cm::SampleSettings::Read(*con, {}));
    int loc = 0;
    QString missing;
    // Message 0 marks what must be allowed. The pairs sit at the edges: due on the day out passes
    // and a day earlier does not; an ordinary item with nothing on hand is refused, while the
    // board, a sample item, passes with none. The case with nothing filled in has to stay last,
    // because the check after the loop reads the text it leaves in "missing".
    const struct {
        const char *what;
        std::function<void()> work;
        int message;
    } cases[] = {
        {"no salesperson", [] { cm::CheckSampleIssue({}, false); }, 6360},
        {"inactive", [] { cm::CheckSampleIssue(QStringLiteral("Sam"), true); }, 6545},
        {"allowed", [] { cm::CheckSampleIssue(QStringLiteral("Sam"), false); }, 0},
        {"due before out", [&] { cm::CheckSampleDue(thursday, thursday.addDays(-1)); }, 6242},
        {"due the same day", [&] { cm::CheckSampleDue(thursday, thursday); }, 0},
        {"unknown item", [&] { rules.CheckItem(QStringLiteral("NOSUCH"), loc, {}); }, 6006},
        {"not a sample, none on hand", [&] { rules.CheckItem(QStringLiteral("empty"), loc, {}); }, 6006},
        {"a sample without stock", [&] { rules.CheckItem(QStringLiteral("BOARD"), loc, {}); }, 0},
        {"nothing filled in", [&] { cm::CheckSampleFilled({}, {}, QVariant()); }, 6009},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(raisedBy(c.work, &missing), c.message);
    }
    // With everything blank, the message names the three fields in this order, one to a line, with
    // commas between them and a full stop at the end.
    EXPECT_EQ(missing, FormatZarnMessage(6009, {QStringLiteral("\nSample,\nDescription,\nPrice.")}));
    EXPECT_EQ(FormatZarnMessage(6242, {240, 346}, {}), QStringLiteral("The Due Date must not be before the Date Out."));
    // The full stop right after "Description" shows that the price, which was given, is no longer
    // listed.
    raisedBy([] { cm::CheckSampleFilled(QStringLiteral("RUG"), {}, 5); }, &missing);
    EXPECT_TRUE(missing.endsWith(QLatin1String("\nDescription."))) << missing.toStdString();
}

TEST_F(CardSamples, StockMovesOnlyByWhatTheStoredLoanChanged)
{
    // Each case starts from carpet 5 (3 of them at location 1), rug 1 and board 0. The numbers
    // after the message are the carpet, the carpet at location 1, the rug, the board and the loans
    // left stored.
    const struct {
        const char *what;
        bool invSample, multiLoc;
        std::function<void(cm::TSampleTable &)> work;
        int message;
        double carpet, carpetAtOne, rug, board;
        int rows;
    } cases[] = {
        {"issued then deleted", false, true,
         [this](cm::TSampleTable &t) {
             // Posting takes the carpet from 5 to 4 and location 1 from 3 to 2; deleting the loan
             // puts both back.
             newLoan(t, "CARPET", 1);
             t.post();
             t.deleteRecord();
         },
         0, 5, 3, 1, 0, 0},
        {"issued", false, true,
         [this](cm::TSampleTable &t) {
             newLoan(t, "CARPET", 1);
             t.post();
         },
         0, 4, 2, 1, 0, 1},
        {"edited then cancelled", false, false,
         [this](cm::TSampleTable &t) {
             // The rug goes from 1 to 0 on posting. The change to carpet is cancelled before it is
             // written, so the rug stays out and the carpet stays at 5.
             newLoan(t, "RUG");
             t.post();
             t.edit();
             t[QStringLiteral("Item")].setAsString(key("CARPET"));
             t.cancel();
         },
         0, 5, 3, 0, 0, 1},
        {"edited to another item", false, false,
         [this](cm::TSampleTable &t) {
             // Writing the changed item gives the rug back, 0 to 1, and takes a carpet, 5 to 4.
             // With locations switched off, the location's 3 is untouched.
             newLoan(t, "RUG");
             t.post();
             t.edit();
             t[QStringLiteral("Item")].setAsString(key("CARPET"));
             t.post();
         },
         0, 4, 3, 1, 0, 1},
        {"returned, then deleted", false, false,
         [this](cm::TSampleTable &t) {
             // The return already brings the rug back to 1. Deleting the returned loan must not
             // add it again, which would leave 2.
             newLoan(t, "RUG");
             t.post();
             t.edit();
             t[QStringLiteral("DateReturn")].setAsDate(QDate::currentDate());
             t.post();
             t.deleteRecord();
         },
         0, 5, 3, 1, 0, 0},
        {"the write fails", false, false,
         [this](cm::TSampleTable &t) {
             // The forced error is raised before the row is written. The rug must still read 1, so
             // no stock may have been taken for a loan that isn't there.
             t.beforeWrite = [] { throw std::runtime_error("forced"); };
             newLoan(t, "RUG");
             EXPECT_THROW(t.post(), std::runtime_error);
             t.cancel();
         },
         0, 5, 3, 1, 0, 0},
        {"the last rug twice", false, false,
         [this](cm::TSampleTable &t) {
             // The first loan takes the only rug, so the second post is refused with 6006: one
             // loan is stored and the stock stops at 0, not at -1.
             newLoan(t, "RUG");
             t.post();
             newLoan(t, "RUG");
             t.post();
         },
         6006, 5, 3, 0, 0, 1},
        {"sample items keep no stock", false, false,
         [this](cm::TSampleTable &t) {
             // With INVSAMPLE off, the loan is stored though the board has none, and its stock
             // stays at 0.
             newLoan(t, "BOARD");
             t.post();
         },
         0, 5, 3, 1, 0, 1},
        {"sample items keep stock and have none", true, false,
         [this](cm::TSampleTable &t) {
             // The same loan with INVSAMPLE on counts stock, finds none and is refused.
             newLoan(t, "BOARD");
             t.post();
         },
         6006, 5, 3, 1, 0, 0},
        {"no stock row at the location", false, true,
         [this](cm::TSampleTable &t) {
             // Location 2 has no stock row. The refusal must also leave the item's total at 5, so
             // the total and the location move together or not at all.
             newLoan(t, "CARPET", 2);
             t.post();
         },
         6349, 5, 3, 1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Stock is set back directly because cases leave it changed and loans in place; deleting
        // the rows by SQL does not go through the table that would return the stock.
        con->execute(QStringLiteral("DELETE FROM SAMPLEIO"));
        con->execute(QStringLiteral("UPDATE ITEM SET ONHAND = 5 WHERE ITEM = :I"), {{QStringLiteral("I"), key("CARPET")}});
        con->execute(QStringLiteral("UPDATE ITEM SET ONHAND = 1 WHERE ITEM = :I"), {{QStringLiteral("I"), key("RUG")}});
        con->execute(QStringLiteral("UPDATE ITEM SET ONHAND = 0 WHERE ITEM = :I"), {{QStringLiteral("I"), key("BOARD")}});
        con->execute(QStringLiteral("UPDATE ItemDet SET Onhand = 3"));
        setSys(QStringLiteral("INVSAMPLE"), c.invSample);
        setSys(QStringLiteral("MULTILOC"), c.multiLoc);
        // The settings are read after the two switches above are stored; read earlier, the rules
        // would work with the previous case's values.
        cm::TSampleRules rules(*con, cm::SampleSettings::Read(*con, {}));
        cm::TSampleTable t(con, rules);
        t.setFilter(QStringLiteral("ID = '  S001'"));
        t.open();
        EXPECT_EQ(raisedBy([&] { c.work(t); }), c.message);
        // A refused post may leave its row open for entry, so it is dropped before the stored
        // figures are compared.
        t.cancel();
        EXPECT_EQ(onHand("CARPET"), c.carpet);
        EXPECT_EQ(atLocation("CARPET", 1), c.carpetAtOne);
        EXPECT_EQ(onHand("RUG"), c.rug);
        EXPECT_EQ(onHand("BOARD"), c.board);
        EXPECT_EQ(loans(), c.rows);
    }
}

TEST_F(CardSamples, ThePriceFollowsTheLevelTheSpecialOfTheDayAndTheTax)
{
    cm::TSampleRules rules(*con, cm::SampleSettings::Read(*con, {}));
    const cm::SampleItem board = *rules.FindItem(QStringLiteral("BOARD"));
    const QDate day(2026, 12, 17);
    // The board's price is its parent's, the carpet's: level C gives 40, and an unknown or blank
    // level falls back to level A, 50.
    EXPECT_EQ(rules.SamplePrice(board, QStringLiteral("C"), day), db::Money::fromDouble(40));
    EXPECT_EQ(rules.SamplePrice(board, QStringLiteral("X"), day), db::Money::fromDouble(50));
    EXPECT_EQ(rules.SamplePrice(board, {}, day), db::Money::fromDouble(50));
    // The special runs from the day before through the day itself. Its last day still counts, so
    // level C gives 35, and a day later level A is back at 50.
    con->execute(QStringLiteral("INSERT INTO SALE (ITEM, STARTDT, ENDDT, PRICE_A, PRICE_C) VALUES (:I, :S, :E, 45, 35)"),
                 {{QStringLiteral("I"), key("CARPET")}, {QStringLiteral("S"), day.addDays(-1)}, {QStringLiteral("E"), day}});
    EXPECT_EQ(rules.SamplePrice(board, QStringLiteral("C"), day), db::Money::fromDouble(35));
    EXPECT_EQ(rules.SamplePrice(board, QStringLiteral("A"), day.addDays(1)), db::Money::fromDouble(50));
    // A parent that is named but doesn't exist is refused; it does not fall back to the item's own
    // price.
    cm::SampleItem orphan = board;
    orphan.parent = QStringLiteral("GONE");
    EXPECT_EQ(raisedBy([&] { rules.SamplePrice(orphan, {}, day); }), 6006);
    // An item naming no parent is priced as itself.
    cm::SampleItem rug = *rules.FindItem(QStringLiteral("RUG"));
    rug.parent.clear();
    EXPECT_EQ(rules.SamplePrice(rug, QStringLiteral("C"), day), db::Money::fromDouble(80));

    // The rate comes back just when prices are shown with tax; without it, StoredPrice and
    // ShownPrice leave the amount as it is.
    const std::optional<double> rate = rules.ShownRate(QStringLiteral("BOARD"), true);
    ASSERT_TRUE(rate);
    EXPECT_FALSE(rules.ShownRate(QStringLiteral("BOARD"), false));
    // At 15 per cent, a typed 115.00 is stored as 115 / 1.15 = 100 and shown again as 100 x 1.15 =
    // 115. Without a rate, 115 is stored and shown unchanged. Text that is no number and a
    // negative price have different messages.
    const struct {
        const char *typed;
        bool taxInc;
        double stored;
        int message;
    } cases[] = {{"115.00", true, 100, 0}, {"115.00", false, 115, 0}, {"abc", true, 0, 6087}, {"-1", false, 0, 6198}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> r = c.taxInc ? rate : std::nullopt;
        db::Money stored;
        EXPECT_EQ(raisedBy([&] { stored = cm::TSampleRules::StoredPrice(QLatin1String(c.typed), r); }), c.message);
        // A refused price leaves nothing stored to compare.
        if (c.message)
            continue;
        EXPECT_EQ(stored, db::Money::fromDouble(c.stored));
        EXPECT_EQ(cm::TSampleRules::ShownPrice(stored, r), db::Money::fromDouble(115));
    }
}

// Two programs lending the carpet's last unit at once: one has it, the other
// is told there is none, and the stock never goes below nothing.
TEST_F(CardSamples, TwoProgramsIssuingTheLastSampleLendItOnce)
{
    const int rounds = zarn::test::raceRounds(4);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // The last round's loan and stock are cleared, since the checks below expect exactly one
        // loan and a stock that went from 1 to 0. The item raced for is the rug.
        con->execute(QStringLiteral("DELETE FROM SAMPLEIO"));
        con->execute(QStringLiteral("UPDATE ITEM SET ONHAND = 1 WHERE ITEM = :I"), {{QStringLiteral("I"), key("RUG")}});
        // Both racers get the same dataset, customer and item, so nothing but timing decides which
        // of them is refused.
        const QStringList said = zarn::test::race(
            {{QStringLiteral("zarn_cm_customer_racer"), {QStringLiteral("sample"), made.path(), QStringLiteral("  S001"), key("RUG")}},
             {QStringLiteral("zarn_cm_customer_racer"), {QStringLiteral("sample"), made.path(), QStringLiteral("  S001"), key("RUG")}}});
        const QString all = said.join(QLatin1Char('|'));
        // Which racer wins is left open; what counts is one "issued" and one refusal for lack of
        // stock. Two successes would mean both had seen the same last unit.
        EXPECT_EQ(said.count(QStringLiteral("issued")), 1) << all.toStdString();
        EXPECT_EQ(said.filter(QStringLiteral("refused 6006")).size(), 1) << all.toStdString();
        EXPECT_EQ(onHand("RUG"), 0);
        EXPECT_EQ(loans(), 1);
    }
}

} // namespace
