/*
 * Writes small source documents into a dataset of its own, copies them with TdmNewInvCopyDoc and
 * reads headers, lines, notes, cuts, links and stock back with SQL. The fixture sets the Sys flags
 * and a handful of items first; a test then adds documents, queues the answers to the questions
 * the copy will ask, and runs it. Prompt and dialog answers have to be in place before the copy
 * starts, because it asks while it runs. Failure tests compare the number of headers, the source's
 * mark and the stock with their state before the copy.
 */
#include "zarn/orders/NewInvCopyDoc.h"

#include "zarn/test/ShopDataset.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Errors.h"
#include "zarn/common/ZarnException.h"
#include "zarn/orders/CopyDialogs.h"
#include "zarn/orders/DemoDocuments.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/Prompt.h"

#include <gtest/gtest.h>

namespace zarn::orders {
namespace {

// Document numbers are keys padded on the left to 8 characters: 1 becomes seven spaces and a 1. An
// unpadded number would not match the stored rows.
QString num(int n)
{
    return RightJustify(QString::number(n), 8);
}

QString item(const char *code)
{
    return RightJustify(QLatin1String(code), 15);
}

// One line of a source document, filled by position: {"ROLLP", 3, 10, 4, 2} is quantity 3, price
// 10, cost 4, record 2. A second line needs its own recordNo, or it would share record 1 with the
// first.
struct Line {
    const char *item;
    double qty;
    double price = 10, cost = 4;
    double recordNo = 1;
    // Stored as QGConfirm, which decides whether a member quote's line goes into the order made
    // from its group.
    bool confirmed = true;
};

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_unique<ui::ScopedScriptedPrompter>();
        path = ds.path();
        con = db::Connection::open(path);
        // Puts the flags these tests depend on into a known state; a test that needs one of them
        // on sets it itself before copying.
        exec(QStringLiteral("UPDATE Sys SET AUTOGINVNO = TRUE, DELQUOTE = FALSE, MULTILOC = FALSE, INVSAMPLE = FALSE"));
        // Both rolls have 50 on hand but name a parent with only 2. A copied roll line draws on
        // the parent's stock, so 3 of ROLL1 is too much for SHORT8 even though the roll itself has
        // plenty.
        const struct {
            const char *code;
            int type;
            double onhand;
            const char *parent;
        } items[] = {{"PROD0", 0, 2, ""}, {"SHORT8", 8, 2, ""}, {"ROLL1", 1, 50, "SHORT8"}, {"ROLLP", 1, 50, "PROD0"},
                     {"LAB", 3, 0, ""},   {"EXP", 7, 0, ""}};
        for (const auto &i : items)
            InsertRow(*con, QStringLiteral("ITEM"),
                      {{"ITEM", item(i.code)}, {"DESC", QLatin1String(i.code)}, {"TYPE", i.type}, {"ONHAND", i.onhand},
                       {"PARENTITEM", i.parent[0] ? item(i.parent) : QString()}});
        sys = TdmSys::Create(path);
    }
    void TearDown() override
    {
        // The dialog answers live outside the fixture and would carry over into the next test if
        // they were not cleared. As sys goes first, the prompter outlasts it.
        sys.reset();
        CopyDialogAnswers() = {};
        OrderDialogAnswers().expiredSale = {};
        prompts.reset();
    }
    void exec(const QString &sql, const db::Params &p = {}) { con->execute(sql, p); }
    QVariant scalar(const QString &sql, const db::Params &p = {}) { return con->scalar(sql, p); }
    // The column names are parameters because the tables differ: CPOEDetails and tracks use
    // OENumber and OEDT, Commissn uses DocType. Names go into the SQL text, values are bound.
    int count(const QString &table, const QString &number, const QString &type, const char *numberCol = "Number",
              const char *typeCol = "Type")
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N AND %3 = :T").arg(table, QLatin1String(numberCol), QLatin1String(typeCol)),
                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}})
            .toInt();
    }
    // A document with its lines (QtyOrder for quote kinds, else QtyShip).
    void document(int n, const char *type, std::initializer_list<Line> lines)
    {
        // Status H and a required date nine days ahead are values that an order must not take
        // over, so a test can tell a carried value from a fresh one. The cost center is needed
        // too: a source without one is refused.
        InsertRow(*con, QStringLiteral("OE"),
                  {{"NUMBER", num(n)}, {"TYPE", QLatin1String(type)}, {"ID", QStringLiteral("  1001")}, {"JOBNO", QStringLiteral("    J1")},
                   {"SALESMAN", QStringLiteral("O'Neill")}, {"CostCenter", QStringLiteral("01")}, {"TERMS", QStringLiteral("20th")},
                   {"STATUS", QStringLiteral("H")}, {"TAXINCL", false}, {"REQDDATE", today.addDays(9)}});
        // Quotes, quote groups and member quotes keep their quantity in QtyOrder, the other kinds
        // in QtyShip.
        const bool quote = QByteArray("QGM").contains(type[0]);
        int order = 0;
        // ListOrder counts 1, 2, 3 in the order given. SalesCost is the cost plus one, 5 for a
        // cost of 4, so the two cost columns of a line differ.
        for (const Line &l : lines)
            InsertRow(*con, QStringLiteral("OEDet"),
                      {{"Number", num(n)}, {"Type", QLatin1String(type)}, {"RecordNo", l.recordNo}, {"ListOrder", ++order},
                       {"Item", item(l.item)}, {"Desc", QStringLiteral("Line of %1").arg(QLatin1String(l.item))},
                       {quote ? "QtyOrder" : "QtyShip", l.qty}, {"Price", QVariant::fromValue(db::Money::fromDouble(l.price))},
                       {"Cost", QVariant::fromValue(db::Money::fromDouble(l.cost))},
                       {"SalesCost", QVariant::fromValue(db::Money::fromDouble(l.cost + 1))}, {"Taxable", QStringLiteral("S")},
                       {"QGConfirm", l.confirmed}});
    }
    // An exception from Execute passes through to the caller, which the rollback test relies on.
    QString copy(int source, TDocType from, TDocType to, const QString &group = {})
    {
        TdmNewInvCopyDoc dm(*sys, group, num(source), from, to);
        EXPECT_TRUE(dm.Execute());
        return dm.NewNumber();
    }
    double lineValue(const QString &number, const QString &type, double recordNo, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM OEDet WHERE Number = :N AND Type = :T AND RecordNo = :R").arg(QLatin1String(column)),
                      {{QStringLiteral("N"), number}, {QStringLiteral("T"), type}, {QStringLiteral("R"), recordNo}})
            .toDouble();
    }
    double onhand(const char *code)
    {
        return scalar(QStringLiteral("SELECT ONHAND FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), item(code)}}).toDouble();
    }
    // Counts headers of every kind; an unchanged count after a failed copy shows that no document
    // was left behind.
    int documents() { return scalar(QStringLiteral("SELECT COUNT(*) FROM OE")).toInt(); }

    // Declared first and therefore destroyed last, after con, which TearDown leaves open.
    zarn::test::ShopDataset ds{zarn::test::ShopDataset::Kind::FirstStart};
    // The test's own day, read as it starts (after its dataset is held): a
    // test run after midnight in a program started before expects the new
    // day, as the code under test does.
    const QDate today = QDate::currentDate();
    QString path;
    db::ConnectionPtr con;
    std::unique_ptr<TdmSys> sys;
    std::unique_ptr<ui::ScopedScriptedPrompter> prompts;
};

TEST_F(CopyTest, AQuoteIntoAnInvoiceWithDelQuoteTakesEveryRowOfTheQuoteWithIt)
{
    exec(QStringLiteral("UPDATE Sys SET DELQUOTE = TRUE"));
    document(1, "Q", {{"LAB", 2}});
    const db::Params q{{QStringLiteral("N"), num(1)}};
    // Gives the quote a row in each table that hangs on a document, so that the deletion can be
    // checked beyond header and lines.
    exec(QStringLiteral("INSERT INTO OENote (Number, Type, Comments) VALUES (:N, 'Q', 'Lounge')"), q);
    exec(QStringLiteral("INSERT INTO OEDTNote (Number, Type, ParentRec, Notes) VALUES (:N, 'Q', 1, 'Edge')"), q);
    exec(QStringLiteral("INSERT INTO ItemCuts (Number, Type, ParentRec, Quantity, CutID) VALUES (:N, 'Q', 1, 2, 5)"), q);
    exec(QStringLiteral("INSERT INTO CPOEDetails (OENumber, OEDT, ID) VALUES (:N, 'Q', 1)"), q);
    exec(QStringLiteral("INSERT INTO tracks (OENUMBER, OEDT, CutID) VALUES (:N, 'Q', 5)"), q);
    const QString invoice = copy(1, dtQuote, dtInvoice);
    EXPECT_EQ(count(QStringLiteral("OE"), invoice, QStringLiteral("I")), 1);
    // The quantity changes column on the way: QtyOrder 2 on the quote is QtyShip 2 on the invoice.
    EXPECT_EQ(lineValue(invoice, QStringLiteral("I"), 1, "QtyShip"), 2);
    EXPECT_EQ(count(QStringLiteral("OENote"), invoice, QStringLiteral("I")), 1);
    EXPECT_EQ(count(QStringLiteral("OEDTNote"), invoice, QStringLiteral("I")), 1);
    for (const char *table : {"OE", "OEDet", "OENote", "OEDTNote", "ItemCuts"})
        EXPECT_EQ(count(QLatin1String(table), num(1), QStringLiteral("Q")), 0) << table;
    EXPECT_EQ(count(QStringLiteral("CPOEDetails"), num(1), QStringLiteral("Q"), "OENumber", "OEDT"), 0);
    EXPECT_EQ(count(QStringLiteral("tracks"), num(1), QStringLiteral("Q"), "OENUMBER", "OEDT"), 0);
    EXPECT_EQ(count(QStringLiteral("Commissn"), invoice, QStringLiteral("I"), "Number", "DocType"), 1);
}

// A tax-inclusive quote's line copied into an invoice: four units shown at
// 91.89 with their tax at 15 % are 367.56, of which 319.62 before the tax;
// the price before tax (79.90) times the quantity would be 319.60.
TEST_F(CopyTest, ATaxInclusiveLineCopiedKeepsItsAmountBeforeTaxAsItsInclusiveAmountLessItsTax)
{
    exec(QStringLiteral("INSERT INTO GSTRates (ID, TAXDESC, RATE) VALUES ('Q15', 'Fifteen', 15)"));
    document(1, "Q", {{"LAB", 4, 79.90}});
    exec(QStringLiteral("UPDATE OE SET TAXINCL = TRUE WHERE Number = :N"), {{QStringLiteral("N"), num(1)}});
    // 79.90 plus 15 % is 91.885, shown as 91.89; the rounding of -0.005 is the exact price less
    // the shown one.
    exec(QStringLiteral("UPDATE OEDet SET Taxable = 'Q15', Rounding = -0.005 WHERE Number = :N"), {{QStringLiteral("N"), num(1)}});
    const QString invoice = copy(1, dtQuote, dtInvoice);
    // 367.56 / 1.15 is 319.617, rounded to 319.62. The unit price stays as it was, so Extend is
    // deliberately not price times quantity here.
    EXPECT_DOUBLE_EQ(lineValue(invoice, QStringLiteral("I"), 1, "Extend"), 319.62);
    EXPECT_DOUBLE_EQ(lineValue(invoice, QStringLiteral("I"), 1, "Price"), 79.90);
}

TEST_F(CopyTest, AQuoteIntoAnOrderStaysAndPointsAtItsCopy)
{
    // DELQUOTE is on to show that it does not remove a quote copied into an order; the quote stays
    // and is marked instead.
    exec(QStringLiteral("UPDATE Sys SET DELQUOTE = TRUE"));
    document(1, "Q", {{"LAB", 2}, {"ROLLP", 3, 10, 4, 2}});
    (*prompts)->addAnswers({QStringLiteral("ok")});
    const QString order = copy(1, dtQuote, dtOrder);
    // The link runs both ways: NumberTo and TypeTo on the quote name the order, NumberFrom on the
    // order names the quote.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumberTo FROM OE WHERE Number = :N AND Type = 'Q'"), {{QStringLiteral("N"), num(1)}}).toString(), order);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TypeTo FROM OE WHERE Number = :N AND Type = 'Q'"), {{QStringLiteral("N"), num(1)}}).toString(), QStringLiteral("O"));
    const db::Params o{{QStringLiteral("N"), order}};
    // The apostrophe would end a quoted SQL text early, so this also shows that the name survives
    // as a value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SalesMan FROM OE WHERE Number = :N AND Type = 'O'"), o).toString(), QStringLiteral("O'Neill"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NumberFrom FROM OE WHERE Number = :N AND Type = 'O'"), o).toString(), num(1));
    // The quote's status H is dropped and its required date replaced by the day of the copy.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Status FROM OE WHERE Number = :N AND Type = 'O'"), o).toString().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReqdDate FROM OE WHERE Number = :N AND Type = 'O'"), o).toDate(), today);
    // The roll line went back to its parent item, whose stock it takes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Item FROM OEDet WHERE Number = :N AND Type = 'O' AND RecordNo = 2"), o).toString(), item("PROD0"));
    // 2 on hand less 3 ordered; a shortage of this item does not stop the order.
    EXPECT_EQ(onhand("PROD0"), -1);
    // Exactly one question is asked for the two lines, so one scripted answer is enough.
    ASSERT_EQ((*prompts)->records().size(), 1);
    EXPECT_EQ((*prompts)->records().at(0).number, 5231);
}

TEST_F(CopyTest, CreditNotesNegateQuantitiesAndCostsOnlyFromOrders)
{
    // The quantity turns negative from either source, the unit cost only when the source is an
    // order: 4 stays 4 from an invoice and becomes -4 from an order.
    const struct {
        TDocType source;
        const char *letter;
        double cost;
    } cases[] = {{dtInvoice, "I", 4}, {dtOrder, "O", -4}};
    int n = 0;
    for (const auto &c : cases) {
        document(++n, c.letter, {{"LAB", 3, 10, 4}});
        const QString credit = copy(n, c.source, dtCreditNote);
        EXPECT_EQ(lineValue(credit, QStringLiteral("C"), 1, "QtyShip"), -3) << c.letter;
        EXPECT_EQ(lineValue(credit, QStringLiteral("C"), 1, "Cost"), c.cost) << c.letter;
        // The price keeps its sign, so -3 times 10 gives -30; negating both would bring the amount
        // back to 30.
        EXPECT_EQ(lineValue(credit, QStringLiteral("C"), 1, "Extend"), -30) << c.letter;
        const db::Params p{{QStringLiteral("N"), credit}};
        EXPECT_TRUE(scalar(QStringLiteral("SELECT Complete FROM OE WHERE Number = :N AND Type = 'C'"), p).toBool());
        EXPECT_EQ(scalar(QStringLiteral("SELECT LayDate FROM OE WHERE Number = :N AND Type = 'C'"), p).toDate(), today);
        // A credit note gets its commission row too, but with every amount at zero.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Commissn WHERE Number = :N AND DocType = 'C' AND Amount = 0 "
                                        "AND Cost = 0 AND Commission = 0 AND Bal = 0"), p).toInt(), 1);
    }
}

TEST_F(CopyTest, ACheckThatFailsWritesNothingAndKeepsItsMessage)
{
    // The first line is valid and the second has no quantity, so the check fails after a line has
    // already been built; still nothing may be written.
    document(1, "Q", {{"LAB", 2}, {"PROD0", 0, 10, 4, 2}});
    document(2, "I", {{"EXP", 1}});
    document(3, "O", {{"SHORT8", 3}});
    document(4, "I", {{"PROD0", -2}});
    // Has neither lines nor a cost center, so the header check is what stops it.
    exec(QStringLiteral("INSERT INTO OE (Number, Type, ID, JobNo, SalesMan) VALUES (:N, 'O', '  1001', '    J1', 'Sam')"),
         {{QStringLiteral("N"), num(5)}});
    // An error is known either by its number or by its text: number 0 goes with a message to
    // compare, and an empty message means that only the number counts. Source 9 does not exist at
    // all.
    const struct {
        int source;
        TDocType from, to;
        QString message;
        int number;
    } cases[] = {
        {1, dtQuote, dtOrder, QStringLiteral("A Quantity is not set on the source Quote."), 0},
        {2, dtInvoice, dtCreditNote, {}, 6310},
        {3, dtOrder, dtInvoice, QStringLiteral("There is not enough Stock onhand for Item # SHORT8."), 0},
        {4, dtInvoice, dtInvoice, QStringLiteral("Quantity must be positive on a Invoice."), 0},
        {5, dtOrder, dtInvoice, QStringLiteral("The Cost Center is not set on the source Order"), 0},
        {9, dtOrder, dtInvoice, {}, 6006},
    };
    (*prompts)->addAnswers({QStringLiteral("no")}); // the invoice's cuts
    const int before = documents();
    for (const auto &c : cases) {
        TdmNewInvCopyDoc dm(*sys, {}, num(c.source), c.from, c.to);
        try {
            dm.Execute();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.source << " copied";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number) << c.source;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(e.message(), c.message);
            }
        }
        EXPECT_EQ(documents(), before) << c.source;
        // The source must not be marked as copied. For source 9 there is no row, and the empty
        // result passes as well.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT NumberTo FROM OE WHERE Number = :N"), {{QStringLiteral("N"), num(c.source)}})
                        .toString().trimmed().isEmpty());
    }
    EXPECT_EQ(onhand("SHORT8"), 2);
}

TEST_F(CopyTest, StockThatWouldGoBelowZeroFailsTheWholeCopyButAProductMayGoNegative)
{
    // The line is for ROLL1, so the shortage of its parent SHORT8 gets past the checks and
    // surfaces only when the stock update runs: 2 - 3 would be -1. A line for SHORT8 itself is
    // refused earlier, with the message about stock on hand.
    document(1, "O", {{"ROLL1", 3}});
    document(2, "O", {{"PROD0", 3}});
    const int before = documents();
    try {
        copy(1, dtOrder, dtInvoice);
        ADD_FAILURE() << "copied";
    } catch (const EZarnException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("SQL Failed.\r")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("UPDATE Item SET OnHand")));
        // The padded item in the message is the parent whose stock was to change, not the roll on
        // the line.
        EXPECT_TRUE(e.message().contains(QStringLiteral(":I = ") + item("SHORT8"))) << "the values too";
    }
    // The header insert belongs to the same transaction as the failed update, so it has to be gone
    // as well.
    EXPECT_EQ(documents(), before);
    EXPECT_EQ(onhand("SHORT8"), 2);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NumberTo FROM OE WHERE Number = :N"), {{QStringLiteral("N"), num(1)}})
                    .toString().trimmed().isEmpty());
    // The same shortage on PROD0 goes through and leaves -1.
    copy(2, dtOrder, dtInvoice);
    EXPECT_EQ(onhand("PROD0"), -1);
}

TEST_F(CopyTest, CutsAreCopiedWithNewNumbersWhenTheUserAsks)
{
    document(1, "I", {{"LAB", 5}});
    // Two cuts of 2 and 3 make up the line's 5, under cut numbers 200 and 300.
    for (const double cut : {2.0, 3.0})
        exec(QStringLiteral("INSERT INTO ItemCuts (Number, Type, Item, ParentRec, Quantity, CutID, LocnDesc, TrackID) "
                            "VALUES (:N, 'I', :I, 1, :Q, :C, 'Hall', 4)"),
             {{QStringLiteral("N"), num(1)}, {QStringLiteral("I"), item("LAB")}, {QStringLiteral("Q"), cut}, {QStringLiteral("C"), cut * 100}});
    (*prompts)->addAnswers({QStringLiteral("yes")});
    const QString invoice = copy(1, dtInvoice, dtInvoice);
    EXPECT_EQ((*prompts)->records().at(0).number, 5230);
    EXPECT_EQ(count(QStringLiteral("ItemCuts"), invoice, QStringLiteral("I")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Quantity) FROM ItemCuts WHERE Number = :N AND Type = 'I'"), {{QStringLiteral("N"), invoice}}).toDouble(), 5);
    // The copies must have cut numbers of their own; TrackID, checked next, is carried over as it
    // is.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ItemCuts WHERE CutID IN (200, 300) AND Number = :N"), {{QStringLiteral("N"), invoice}}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(TrackID) FROM ItemCuts WHERE Number = :N AND Type = 'I'"), {{QStringLiteral("N"), invoice}}).toInt(), 4);
}

TEST_F(CopyTest, AGroupBecomesOneOrderOfItsConfirmedLinesWithEachMembersNotes)
{
    InsertRow(*con, QStringLiteral("OEArea"), {{"CODE", 3.0}, {"DESC", QStringLiteral("Lounge")}});
    // The group has no lines itself; what the order gets comes from its members.
    document(10, "G", {});
    document(11, "M", {{"LAB", 2, 10, 4, 1, true}, {"PROD0", 1, 10, 4, 2, false}});
    document(12, "M", {{"LAB", 4, 12, 4, 1, true}});
    // Only member 11 has an area, which shows in the headings of the joined notes below.
    exec(QStringLiteral("UPDATE OE SET Area = 3 WHERE Number = :N"), {{QStringLiteral("N"), num(11)}});
    for (int m : {11, 12}) {
        InsertRow(*con, QStringLiteral("OEQuoteGrps"),
                  {{"PARENT", num(10)}, {"QUOTE", num(m)}, {"CUSTOMER", QStringLiteral("  1001")}, {"ParentType", QStringLiteral("G")},
                   {"QuoteType", QStringLiteral("M")}});
        exec(QStringLiteral("INSERT INTO OENote (Number, Type, Comments) VALUES (:N, 'M', :C)"),
             {{QStringLiteral("N"), num(m)}, {QStringLiteral("C"), QStringLiteral("Member %1").arg(m)}});
    }
    exec(QStringLiteral("INSERT INTO OENote (Number, Type, Comments, Terms) VALUES (:N, 'G', 'Whole house', 'Net 20')"),
         {{QStringLiteral("N"), num(10)}});
    QString shown;
    // The handler refers to the local variable shown; TearDown clears it before another test could
    // call it.
    CopyDialogAnswers().quoteGroupOptions = [&](const QString &g) { shown = g; };
    const QString order = copy(10, dtQuoteGroup, dtOrder);
    EXPECT_EQ(shown, num(10));
    // Two of the three member lines are confirmed; the PROD0 line of member 11 stays out.
    EXPECT_EQ(count(QStringLiteral("OEDet"), order, QStringLiteral("O")), 2);
    // Both confirmed lines are record 1 in their own quote. On the order they are renumbered, so
    // member 12's line with 4 becomes record 2.
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 2, "QtyShip"), 4);
    // The group's comment comes first, then a heading and the comment of each member, joined with
    // CR LF. Member 12 has no area, yet its heading keeps the space after the number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comments FROM OENote WHERE Number = :N AND Type = 'O'"), {{QStringLiteral("N"), order}}).toString(),
              QStringLiteral("Whole house\r\nQuote # 11 Lounge\r\nMember 11\r\nQuote # 12 \r\nMember 12"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Terms FROM OENote WHERE Number = :N AND Type = 'O'"), {{QStringLiteral("N"), order}}).toString(),
              QStringLiteral("Net 20"));
}

TEST_F(CopyTest, KitComponentsFollowTheirKitLineWithItsInstallerAndTakeTheirStock)
{
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", item("KIT")}, {"DESC", QStringLiteral("Kit")}, {"TYPE", 6}});
    document(1, "O", {{"KIT", 2}});
    exec(QStringLiteral("UPDATE OEDet SET ParentVend = '  2006' WHERE Number = :N"), {{QStringLiteral("N"), num(1)}});
    // The components point at record 1, the kit line, and have no installer of their own; only the
    // kit line was given one.
    for (const auto &[code, qty, rec] : {std::tuple{"PROD0", 0.5, 2.0}, std::tuple{"LAB", 4.0, 3.0}})
        InsertRow(*con, QStringLiteral("OEDet"),
                  {{"Number", num(1)}, {"Type", QStringLiteral("O")}, {"RecordNo", rec}, {"ParentRec", 1.0}, {"Item", item(code)},
                   {"Desc", QLatin1String(code)}, {"QtyShip", qty}, {"Price", QVariant::fromValue(db::Money(3))}});
    const QString invoice = copy(1, dtOrder, dtInvoice);
    const db::Params p{{QStringLiteral("N"), invoice}};
    EXPECT_EQ(count(QStringLiteral("OEDet"), invoice, QStringLiteral("I")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEDet WHERE Number = :N AND ParentRec = 1 AND ParentVend = '  2006'"), p).toInt(), 2);
    // A component's quantity already covers the whole kit line: 4 times 3 is 12. Multiplying by
    // the kit's 2 again would give 24.
    EXPECT_EQ(lineValue(invoice, QStringLiteral("I"), 3, "Extend"), 12);
    // 2 less the component's 0.5, by the same rule.
    EXPECT_EQ(onhand("PROD0"), 1.5);
}

TEST_F(CopyTest, AMemberQuoteTakesItsHeaderFromTheGroupAndJoinsIt)
{
    document(10, "G", {});
    // Seller and status now differ from those of the quote, so the header checks can tell which
    // document they came from.
    exec(QStringLiteral("UPDATE OE SET SalesMan = 'Group Seller', Status = 'W' WHERE Number = :N"), {{QStringLiteral("N"), num(10)}});
    document(1, "Q", {{"LAB", 2}});
    (*prompts)->addAnswers({QStringLiteral("no")}); // cuts
    // The group number is given unpadded; the constructor brings it to the stored form.
    const QString member = copy(1, dtQuote, dtGroupQuote, QStringLiteral("10"));
    const db::Params p{{QStringLiteral("N"), member}};
    EXPECT_EQ(scalar(QStringLiteral("SELECT SalesMan FROM OE WHERE Number = :N AND Type = 'M'"), p).toString(), QStringLiteral("Group Seller"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM OE WHERE Number = :N AND Type = 'M'"), p).toString(), QStringLiteral("W"));
    EXPECT_EQ(lineValue(member, QStringLiteral("M"), 1, "QtyOrder"), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OEQuoteGrps WHERE Quote = :N AND Parent = :G AND ParentType = 'G' AND QuoteType = 'M'"),
                     {{QStringLiteral("N"), member}, {QStringLiteral("G"), num(10)}}).toInt(), 1);
    // Group 11 does not exist, and the copy must refuse instead of making a member without a
    // group.
    TdmNewInvCopyDoc missing(*sys, QStringLiteral("11"), num(1), dtQuote, dtGroupQuote);
    try {
        missing.Execute();
        ADD_FAILURE() << "copied";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6073);
    }
}

TEST_F(CopyTest, ALineOnAnEndedSpecialIsRepricedAndOneOnARunningSpecialStaysOnIt)
{
    // LAB's special ended ten days ago, PROD0's runs for another five. The sale dates set below,
    // 20 days and 1 day ago, each lie within their item's special.
    for (const auto &[start, end] : {std::pair{-30, -10}, std::pair{-5, 5}})
        InsertRow(*con, QStringLiteral("SALE"),
                  {{"ITEM", item(start == -30 ? "LAB" : "PROD0")}, {"STARTDT", today.addDays(start)}, {"ENDDT", today.addDays(end)}});
    document(1, "Q", {{"LAB", 1}, {"PROD0", 1, 10, 4, 2}});
    exec(QStringLiteral("UPDATE OEDet SET OnSale = TRUE, SaleDate = :D WHERE Number = :N AND RecordNo = 1"),
         {{QStringLiteral("N"), num(1)}, {QStringLiteral("D"), today.addDays(-20)}});
    exec(QStringLiteral("UPDATE OEDet SET OnSale = TRUE, SaleDate = :D WHERE Number = :N AND RecordNo = 2"),
         {{QStringLiteral("N"), num(1)}, {QStringLiteral("D"), today.addDays(-1)}});
    TExpiredSale asked;
    // The dialog works on the sale by reference: asked keeps what was offered, then the new price
    // and cost are handed back for the line. A later question about PROD0 would overwrite asked,
    // so finding LAB in it also shows that the running special was not asked about last.
    OrderDialogAnswers().expiredSale = [&](TExpiredSale &sale) {
        asked = sale;
        sale.Price = db::Money(14);
        sale.TrueCost = db::Money(6);
    };
    const QString order = copy(1, dtQuote, dtOrder);
    EXPECT_EQ(asked.Item, item("LAB"));
    EXPECT_EQ(asked.Price, db::Money(10));
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 1, "Price"), 14);
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 1, "Cost"), 6);
    // The repriced line is no longer a sale line; the line on the running special keeps its mark.
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 1, "OnSale"), 0);
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 2, "OnSale"), 1);
}

TEST_F(CopyTest, StockLocationsAreChosenForStockItemsAndCancelWritesNothing)
{
    exec(QStringLiteral("UPDATE Sys SET MULTILOC = TRUE"));
    InsertRow(*con, QStringLiteral("ITEM"), {{"ITEM", item("UND5")}, {"DESC", QStringLiteral("Underlay")}, {"TYPE", 5}});
    InsertRow(*con, QStringLiteral("ItemLocations"), {{"ShortName", QStringLiteral("MAIN")}, {"DefaultLoc", true}});
    // The database gives the ID, so it is read back; the highest one is taken as the row just
    // added.
    const int loc = scalar(QStringLiteral("SELECT MAX(ID) FROM ItemLocations")).toInt();
    InsertRow(*con, QStringLiteral("ItemDet"), {{"Item", item("UND5")}, {"ItemLoc", loc}, {"Onhand", 50.0}});
    document(1, "Q", {{"UND5", 6}, {"LAB", 6, 10, 4, 2}});
    (*prompts)->addAnswers({QStringLiteral("cancel")});
    const int before = documents();
    TdmNewInvCopyDoc cancelled(*sys, {}, num(1), dtQuote, dtOrder);
    // Cancelling ends the copy with SilentAbort and not with an EZarnException, so a caller has to
    // handle the two apart.
    EXPECT_THROW(cancelled.Execute(), db::SilentAbort);
    EXPECT_EQ(documents(), before);
    (*prompts)->addAnswers({QStringLiteral("ok")});
    // A new object makes the second attempt; the cancelled one is not run again.
    const QString order = copy(1, dtQuote, dtOrder);
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 1, "ItemLoc"), loc);
    // LAB is not a stock item and gets no location, which reads as 0 here.
    EXPECT_EQ(lineValue(order, QStringLiteral("O"), 2, "ItemLoc"), 0);
}

TEST(CopyNotes, NoteInsertsLeaveOutEmptyTextsAndBindEveryValue)
{
    sqlstatements::TSQLStatement s;
    // Notes holds two spaces and counts as empty. Its column is left out and the placeholders
    // close up, so PODesc is bound as p4.
    BuildOEDetNoteInsert(num(1), QStringLiteral("O"), item("LAB"), QStringLiteral("  "), QStringLiteral("O'Neill's"), 3, s);
    EXPECT_EQ(s.Text, QStringLiteral("INSERT INTO OEDTNote (Number, \"Type\", Item, ParentRec, PODesc) VALUES (:p0, :p1, :p2, :p3, :p4)"));
    EXPECT_EQ(s.Params.value(QStringLiteral("p4")).toString(), QStringLiteral("O'Neill's"));
    // The statement object is used again; the exact comparison shows that the builder replaces the
    // earlier text and does not add to it.
    BuildOENoteInsert(num(1), QStringLiteral("O"), {}, QStringLiteral("Measure"), {}, {}, {}, {}, QStringLiteral("Net"), s);
    EXPECT_EQ(s.Text, QStringLiteral("INSERT INTO OENote (Number, \"Type\", MeasrDesc, Terms) VALUES (:p0, :p1, :p2, :p3)"));
}

} // namespace
} // namespace zarn::orders
