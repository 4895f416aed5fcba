// Making items in sets, changing an item's type, converting between a
// product and a stock item, a roll into a short end, and moving stock
// between locations, on the demo shop.

#include "ItemFixture.h"

#include "zarn/ad/ItemConversions.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Posting.h"
#include "zarn/base/SysNumbers.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/MaskEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zarn::ad::test {
namespace {

// Reads the literal as Latin-1, so characters outside that set must not be passed through it.
QString s(const char *t)
{
    return QLatin1String(t);
}

// Adds row writers and readers to the item fixture. The writers put stock, documents, purchases
// and cost layers straight into the tables, past the program's own checks, so a test can build the
// exact state it needs; the readers give trimmed numbers or short texts that compare in one line.
// Item numbers pass through key() on the way in, since they are stored padded to 15.
class ItemMaking : public ItemFixture {
protected:
    // The module user is global state, so it is set for each test here and cleared again in the
    // destructor.
    ItemMaking() { SetCurrentModuleUser({s("ADMIN"), s("Administrator"), QString(), QLatin1Char('9')}); }
    // Undoes what outlives the fixture: the conversion hook, the posting library's path, the logon
    // ticket in the environment and the module user. Anything left set would reach the next test
    // in the same process.
    ~ItemMaking() override
    {
        // The hooks set by the tests capture locals by reference, so one left in place would be
        // called after those locals are gone.
        TDMType5Conversion::BeforeRun() = {};
        SetPostingLibraryFile({});
        qunsetenv(kLogonTicketVariable);
        SetCurrentModuleUser({});
    }
    void exec(const QString &sql, const db::Params &p = {}) { con().execute(sql, p); }
    int rows(const QString &sql, const db::Params &p = {}) { return con().scalar(sql, p).toInt(); }
    // Changes the total on the item row alone. No ItemDet row and no cost layer follows, so a test
    // that needs them adds them itself.
    void setOnHand(const QString &itemNo, double q)
    {
        exec(s("UPDATE ITEM SET ONHAND = :Q WHERE ITEM = :I"), {{s("Q"), q}, {s("I"), key(itemNo)}});
    }
    // A line of an invoice, order or credit (the header made once).
    void documentLine(const char *number, char type, const QString &itemNo, double qty, bool posted = false,
                      bool complete = false, const QVariant &poStatus = {}, int loc = 0, int recordNo = 1)
    {
        const QString n = RightJustify(QLatin1String(number), 8), t = QString(QLatin1Char(type));
        // The posted and complete flags count on the first call for a number and type. A second
        // call, as for O71 below, adds a line and leaves the header as it is.
        if (rows(s("SELECT COUNT(*) FROM OE WHERE NUMBER = :N AND TYPE = :T"), {{s("N"), n}, {s("T"), t}}) == 0)
            exec(s("INSERT INTO OE (TYPE, NUMBER, POSTED, COMPLETE) VALUES (:T, :N, :P, :C)"),
                 {{s("T"), t}, {s("N"), n}, {s("P"), posted}, {s("C"), complete}});
        exec(s("INSERT INTO OEDET (TYPE, NUMBER, ITEM, QTYSHIP, POSTATUS, ItemLoc, RecordNo) VALUES (:T, :N, :I, :Q, :S, :L, "
               ":R)"),
             {{s("T"), t}, {s("N"), n}, {s("I"), key(itemNo)}, {s("Q"), qty}, {s("S"), poStatus}, {s("L"), loc},
              {s("R"), recordNo}});
    }
    void purchaseLine(const char *po, const QString &itemNo, const QString &poType, bool apDocket)
    {
        // Inserts a header on each call, so a purchase number is meant for one call. The order is
        // posted, closed and not cancelled; the type and the docket flag are what the cases vary.
        exec(s("INSERT INTO IP (NUMBER, ID, TYPE, POSTED, CLOSED, CANCELED, APDOCKET) VALUES (:N, '  2001', :T, TRUE, TRUE, "
               "FALSE, :A)"),
             {{s("N"), RightJustify(QLatin1String(po), 10)}, {s("T"), poType}, {s("A"), apDocket}});
        exec(s("INSERT INTO IPDET (NUMBER, ITEM, QTY) VALUES (:N, :I, 1)"),
             {{s("N"), RightJustify(QLatin1String(po), 10)}, {s("I"), key(itemNo)}});
    }
    int type(const QString &itemNo) { return itemValue(itemNo, "TYPE").toInt(); }
    QStringList children(const QString &itemNo)
    {
        QStringList out;
        db::Query q(sys->MainCon(), s("SELECT ITEM FROM ITEM WHERE PARENTITEM = :I ORDER BY ITEM"));
        q.setParam(s("I"), key(itemNo));
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("ITEM")].asString().trimmed();
        return out;
    }
    // Every row of the tables a conversion writes, as text, to compare.
    QString tables()
    {
        // Builds one text from eight tables, so a single comparison before and after an action
        // shows whether anything was written. A change in a table outside the list, such as
        // ItemFactors or ItemCuts, does not show.
        QString out;
        for (const char *t : {"ITEM", "ItemDet", "ItemCost", "OEDET", "ItemAct", "PstdGLBatch", "BATCHTTL", "IPADJUST"}) {
            db::Query q(sys->MainCon(), s("SELECT * FROM %1").arg(QLatin1String(t)));
            q.open();
            QStringList lines;
            for (; !q.eof(); q.next()) {
                QStringList cells;
                // The zrecno column is skipped, so rows that differ in nothing else count as
                // equal.
                for (const auto &f : q.fields())
                    if (f->name().compare(s("zrecno"), Qt::CaseInsensitive) != 0)
                        cells << f->asString();
                lines << cells.join(QLatin1Char('|'));
            }
            // The SELECT has no ORDER BY, so the rows may come in a different order each time;
            // sorting makes the comparison depend on content alone.
            lines.sort();
            out += QLatin1String(t) + s(":") + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        return out;
    }
    QString newStockItem()
    {
        return newItem(itStockItem);
    }
    // The one cost is stored both as UnitCost and as UnitBuff. Neither the item's total nor the
    // location's stock is changed with it.
    void layer(const QString &itemNo, int loc, const QDate &d, double qty, double cost)
    {
        exec(s("INSERT INTO ItemCost (Item, ItemLoc, [Date], Qty, UnitCost, UnitBuff) VALUES (:I, :L, :D, :Q, :C, :C)"),
             {{s("I"), key(itemNo)}, {s("L"), loc}, {s("D"), d}, {s("Q"), qty}, {s("C"), cost}});
    }
    QStringList layers(const QString &itemNo, int loc)
    {
        QStringList out;
        // Oldest layer first, then the cheaper, then the larger. This fixes the order of the texts
        // that the tests compare, for example "3 at 10" before "2 at 12".
        db::Query q(sys->MainCon(), s("SELECT Qty, UnitCost FROM ItemCost WHERE Item = :I AND ItemLoc = :L ORDER BY [Date], UnitCost, Qty DESC"));
        q.setParam(s("I"), key(itemNo));
        q.setParam(s("L"), loc);
        q.open();
        for (; !q.eof(); q.next())
            out << s("%1 at %2").arg(q[s("Qty")].asFloat()).arg(q[s("UnitCost")].asFloat());
        return out;
    }
    // The IDs come from the table, so tests speak of the first or second location and never of a
    // fixed number. A test that uses at(1) or at(2) needs that many rows.
    QList<int> locations()
    {
        QList<int> out;
        db::Query q(sys->MainCon(), s("SELECT ID FROM ItemLocations ORDER BY ID"));
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("ID")].asInteger();
        return out;
    }
    void multiLoc() { setSys("MULTILOC", true); }
};

// ---- type changes --------------------------------------------------------------

TEST_F(ItemMaking, ATypeChangeRunsItsUsageChecksAfterTheConfirmationAndAdjustsTheRow)
{
    // The refusal column holds 0 for a change, a message number for a refusal that throws, and -2
    // for a No at the question, which returns false without throwing. typeAfter is the stored type
    // once any open edit is cancelled.
    struct Case {
        const char *name;
        int from, to;
        std::function<void(const QString &)> setUp;
        const char *answer;
        int refusal; // 0: changed
        int typeAfter;
    };
    const Case cases[] = {
        {"product with rolls to labour", itProduct, itLabour,
         [&](const QString &i) { newItem(itRollStock, {}, i); }, "yes", 6529, itProduct},
        {"labour with unposted lines to product", itLabour, itProduct,
         [&](const QString &i) {
             // Two unposted invoices hold 3 and 2, so as a product the item must start with a
             // stock of -5.
             documentLine("T1", 'I', i, 3);
             documentLine("T2", 'I', i, 2);
         },
         "yes", 0, itProduct},
        {"non inventory waiting on a PO (R)", itNonInventory, itProduct,
         [&](const QString &i) { documentLine("T3", 'O', i, 1, false, false, s("R")); }, "yes", 6528, itNonInventory},
        {"non inventory waiting on a PO (Z)", itNonInventory, itProduct,
         [&](const QString &i) { documentLine("T4", 'I', i, 1, false, false, s("Z")); }, "yes", 6528, itNonInventory},
        {"expense on a typed PO without docket", itExpenseItem, itProduct,
         [&](const QString &i) { purchaseLine("P1", i, s("P"), false); }, "yes", 6527, itExpenseItem},
        {"expense on an untyped PO without docket", itExpenseItem, itProduct,
         [&](const QString &i) { purchaseLine("P2", i, QString(), false); }, "yes", 0, itProduct},
        {"No to a refused pair", itProduct, itLabour, [&](const QString &i) { newItem(itRollStock, {}, i); }, "no", -2,
         itProduct},
        {"No to an allowed pair", itLabour, itProduct, [](const QString &) {}, "no", -2, itLabour},
        // Left in edit for the user to save: cancelling keeps the old type.
        {"labour to non inventory, cancelled", itLabour, itNonInventory, [](const QString &) {}, "yes", 0, itLabour},
    };
    // The cases run on one shop and make their own items, so rows of earlier cases stay; the
    // snapshot is therefore taken anew each time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString i = newItem(c.from);
        c.setUp(i);
        ASSERT_TRUE(dm->FindItem(i));
        // Taken after the set-up and after the item is found, so a difference can only come from
        // the type change.
        const QString before = tables();
        prompter->clearRecords();
        prompter->addAnswers({s(c.answer)});
        bool changed = false;
        const int got = refusal([&] { changed = dm->ChangeItemType(c.to); });
        // A declined question does not throw, so -2 expects 0 here; the false checked next tells
        // it from a change.
        EXPECT_EQ(got, c.refusal < 0 ? 0 : c.refusal);
        EXPECT_EQ(changed, c.refusal == 0);
        // Covers the refusals and the No alike: neither may leave a trace in the tables.
        if (c.refusal != 0) {
            EXPECT_EQ(tables(), before);
        }
        // Whatever the change saved is written; what it left in edit is not.
        if (item().state() != db::DataSetState::Browse)
            item().cancel();
        EXPECT_EQ(type(i), c.typeAfter);
        // The flag must be down after a refusal that threw as well, or the module would go on as
        // if a change were still running.
        EXPECT_FALSE(dm->ChangingType);
        ASSERT_FALSE(prompter->records().isEmpty());
        // The confirmation is the first box even where the change is refused, which proves that
        // the usage checks come after it.
        EXPECT_EQ(prompter->records().first().number, 8457);
        prompter->clearRecords();
        // The two counts belong together: one factor named Default and one factor in all means
        // that nothing else was added.
        if (c.from == itLabour && c.to == itProduct && c.refusal == 0) {
            EXPECT_DOUBLE_EQ(itemValue(i, "ONHAND").toDouble(), -5);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I AND Descript = 'Default'"), i), 1);
            EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), i), 1);
        }
    }
}

// ---- builders ------------------------------------------------------------------

TEST_F(ItemMaking, AFamilyColourWithANumberIsDescribedByFamilyNumberAndColour)
{
    const QString source = newItem(itProduct, {}, {}, s("SUPREME TWIST"));
    prompter->clearRecords();
    prompter->addAnswers({s("ok")});
    // A colour is given as item number, colour and colour number. The blank first part leaves the
    // numbering to the module; the 14 goes into the description and the number fields.
    dm->MakeFamily(source, {{QString(), s("blue"), s("14")}});
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 8071);
    // The box names the new item after a colon, which is the only way the test learns the number
    // it was given.
    const QString made = prompter->records().first().text.section(QLatin1Char(':'), 1).trimmed();
    ASSERT_FALSE(made.isEmpty());
    // The family and the colour are put in mixed case and joined as family, number, dash, colour:
    // SUPREME TWIST, 14 and blue give "Supreme Twist 14 - Blue".
    EXPECT_EQ(itemValue(made, "DESC").toString(), s("Supreme Twist 14 - Blue"));
    for (const char *f : {"REALNAME", "ALIASNAME", "REALNO", "ALIASNO"})
        EXPECT_EQ(itemValue(made, f).toString().trimmed(), s("14")) << f;
    for (const char *f : {"REALLDESC", "ALIASLDESC"})
        EXPECT_EQ(itemValue(made, f).toString(), s("Supreme Twist")) << f;
    EXPECT_EQ(itemValue(made, "SORTCOLOUR").toString(), s("BLUE"));
    EXPECT_EQ(type(made), itProduct);
    // The copy takes over as many order factors as its source has.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), made),
              count(s("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), source));
}

TEST_F(ItemMaking, AFamilyOfThreeColoursIsListedInTheOrderMadeWithTheGivenNumber)
{
    const QString source = newItem(itProduct);
    prompter->clearRecords();
    prompter->addAnswers({s("ok")});
    // The middle colour brings its own number, 123, while its neighbours are numbered by the
    // module. The list must still follow the order given and not the order of the numbers.
    dm->MakeFamily(source, {{QString(), s("Red"), QString()}, {s("123"), s("Green"), QString()}, {QString(), s("Gold"), QString()}});
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 8071);
    // The box separates the numbers with a comma and a carriage return.
    const QStringList made = prompter->records().first().text.section(QLatin1Char(':'), 1).split(s(",\r"));
    ASSERT_EQ(made.size(), 3);
    EXPECT_EQ(made.at(1), s("123"));
    const char *colours[] = {"RED", "GREEN", "GOLD"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(itemValue(made.at(n), "SORTCOLOUR").toString(), QLatin1String(colours[n]));
        EXPECT_EQ(type(made.at(n)), itProduct);
    }
    // Without a colour number the description goes straight from the family to the dash.
    EXPECT_EQ(itemValue(made.at(0), "DESC").toString(), s("Berber - Red"));
}

TEST_F(ItemMaking, TwoSamplesOfThreeProductsMakeSixLendableSamplesUnderTheirProducts)
{
    const QString a = newItem(itProduct), b = newItem(itProduct), c = newItem(itProduct);
    TSamplesRun run;
    run.Category = s("FLR");
    run.ItemClass = s("CPT");
    run.SubClass = s("WOL");
    // Two copies of three sources give the six samples that the box must list.
    run.Copies = 2;
    run.Sources = {a, b, c};
    prompter->clearRecords();
    prompter->addAnswers({s("ok")});
    dm->MakeSamples(run);
    for (const QString &p : {a, b, c}) {
        const QStringList z = children(p);
        ASSERT_EQ(z.size(), 2) << p.toStdString();
        for (const QString &sample : z) {
            EXPECT_TRUE(sample.startsWith(QLatin1Char('Z')));
            EXPECT_EQ(type(sample), itSample);
            // A sample starts with one piece in stock and CANAPPRO set, without any receipt being
            // entered.
            EXPECT_DOUBLE_EQ(itemValue(sample, "ONHAND").toDouble(), 1);
            EXPECT_TRUE(itemValue(sample, "CANAPPRO").toBool());
        }
    }
    // Counts the letter in the whole text, so it relies on the message itself having no other
    // capital Z.
    EXPECT_EQ(prompter->records().first().text.count(QLatin1Char('Z')), 6);
}

TEST_F(ItemMaking, WhenTheFourthOfSixRollsFailsThreeStayAndTheFailureListsThem)
{
    const QString product = newItem(itProduct);
    // The hook gets a number counted from 0, so 3 is the fourth roll. Throwing here stands for a
    // failure just before that roll is saved.
    dm->beforeRollSaved = [](int n) {
        if (n == 3)
            throw EZarnException(s("disk full"));
    };
    EZarnException caught(s(""));
    // The caller sees 6080 and not the plain "disk full": the module replaces the error with one
    // that lists the rolls already made.
    EXPECT_EQ(refusal([&] { dm->MakeRolls(product, QString(), {}, 6); }, &caught), 6080);
    const QStringList made = children(product);
    // Rolls are saved one by one, so those before the failure stay; the fifth and sixth are not
    // tried.
    ASSERT_EQ(made.size(), 3);
    for (const QString &r : made)
        EXPECT_TRUE(caught.message().contains(r)) << caught.message().toStdString();
    // The failed roll must not leave the table in insert or the flags raised, since the next
    // action on the same module would start from them.
    EXPECT_EQ(item().state(), db::DataSetState::Browse);
    EXPECT_FALSE(dm->Building || dm->BulkMaking);
}

TEST_F(ItemMaking, AProductCopiedAsARollWithoutPricesStillTakesPriceAndCostLevelsAndItsStockCostFromLevelA)
{
    const QString source = newItem(itProduct);
    // fill() gives the costs 40 and the level prices 90, so the changed figures show where each
    // value comes from: 41 and 43 from level A, 7 from the old stock cost, 95 from a single price
    // level.
    exec(s("UPDATE ITEM SET COST_A = 41, BUFFCOST_A = 43, COST = 7, PRICE_C = 95 WHERE ITEM = :I"), {{s("I"), key(source)}});
    ASSERT_TRUE(dm->NewItemFromExisting(source, itRollStock, false));
    EXPECT_EQ(item().state(), db::DataSetState::Insert);
    // 41 is COST_A; a 7 would mean that the product's own COST had been copied.
    EXPECT_DOUBLE_EQ(item()["COST"].asFloat(), 41);
    EXPECT_DOUBLE_EQ(item()["BUFFCOST"].asFloat(), 43);
    EXPECT_DOUBLE_EQ(item()["COST_B"].asFloat(), 40);
    EXPECT_DOUBLE_EQ(item()["PRICE_C"].asFloat(), 95);
    EXPECT_EQ(item()["PARENTITEM"].asString(), key(source));
    // The new roll is still in insert and unsaved; it is dropped so that the next call starts from
    // a table at rest.
    item().cancel();
    // An unknown source is answered with false and not with an exception.
    EXPECT_FALSE(dm->NewItemFromExisting(s("NO-SUCH"), itRollStock, false));
}

// ---- product and stock item ------------------------------------------------------

TEST_F(ItemMaking, ConvertingAProductToAStockItemFoldsItsRollsAndRefusesOrFailsWithNothingWritten)
{
    // setUp builds the product and returns its number, and check runs after a successful
    // conversion. A non-empty refusal is a part of the expected message. forceFailure makes the
    // conversion break while its statements run.
    struct Case {
        const char *name;
        bool multiLoc;
        std::function<QString()> setUp; // the product
        std::function<void(const QString &)> check;
        const char *refusal; // empty: converted
        bool forceFailure = false;
    };
    const Case cases[] = {
        {"no children", false, [&] { return newItem(itProduct); },
         [&](const QString &p) {
             EXPECT_EQ(type(p), itStockItem);
             EXPECT_DOUBLE_EQ(itemValue(p, "ONHAND").toDouble(), 0);
             EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemCost WHERE Item = :I"), p), 0);
         },
         ""},
        {"a roll on a completed unposted credit", false,
         [&] {
             const QString p = newItem(itProduct);
             const QString r = newItem(itRollStock, {}, p);
             setOnHand(r, 4);
             // The credit is complete but not posted, with a quantity of -1. That alone must block
             // the conversion, although the roll has stock.
             documentLine("C1", 'C', r, -1, false, true);
             return p;
         },
         [](const QString &) {}, "is on a completed Invoice or Credit."},
        {"by location", true,
         [&] {
             const QList<int> l = locations();
             const QString p = newItem(itProduct);
             const QString r1 = newItem(itRollStock, {}, p), r2 = newItem(itRollStock, {}, p);
             // The first location gets 6 from one roll and 4 from the other, the second gets 2.
             // The rolls' own totals are 6 and 4 + 2 = 6, so the stock item must end with 12.
             exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, InDate, MTD_Rcpts, YTD_Rcpts) VALUES "
                    "(:I, :L, 6, 6, '2026-03-01', 6, 6)"),
                  {{s("I"), key(r1)}, {s("L"), l.at(0)}});
             exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, InDate, MTD_Rcpts, YTD_Rcpts) VALUES "
                    "(:I, :L, 4, 4, '2026-04-01', 4, 4)"),
                  {{s("I"), key(r2)}, {s("L"), l.at(0)}});
             exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand, InQty, InDate) VALUES (:I, :L, 2, 2, '2026-02-01')"),
                  {{s("I"), key(r2)}, {s("L"), l.at(1)}});
             setOnHand(r1, 6);
             setOnHand(r2, 6);
             return p;
         },
         [&](const QString &p) {
             const QList<int> l = locations();
             EXPECT_EQ(type(p), itStockItem);
             EXPECT_DOUBLE_EQ(itemValue(p, "ONHAND").toDouble(), 12);
             // Each roll's stock at a location becomes a layer of its own; 6 and 4 are not joined
             // to 10, although both cost 40.
             EXPECT_EQ(layers(p, l.at(0)), (QStringList{s("6 at 40"), s("4 at 40")}));
             EXPECT_EQ(layers(p, l.at(1)), QStringList{s("2 at 40")});
             EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemDet WHERE Item = :I"), p), 2);
             const QVariantList first = con().row(s("SELECT Onhand, InQty, InDate, MTD_Rcpts FROM ItemDet WHERE Item = :I AND "
                                                    "ItemLoc = :L"),
                                                  {{s("I"), key(p)}, {s("L"), l.at(0)}});
             ASSERT_EQ(first.size(), 4);
             EXPECT_DOUBLE_EQ(first.at(0).toDouble(), 10);
             // On hand and month receipts are summed, 6 + 4 = 10, but the last receipt is not:
             // quantity 4 and 1 April come together from the row with the later date.
             EXPECT_DOUBLE_EQ(first.at(1).toDouble(), 4);
             EXPECT_EQ(first.at(2).toDate(), QDate(2026, 4, 1));
             EXPECT_DOUBLE_EQ(first.at(3).toDouble(), 10);
             EXPECT_TRUE(children(p).isEmpty());
         },
         ""},
        {"a sample child stays", false,
         [&] {
             const QString p = newItem(itProduct);
             const QString r = newItem(itRollStock, {}, p);
             setOnHand(r, 3);
             newItem(itSample, {}, p);
             return p;
         },
         [&](const QString &p) {
             // The roll is folded in and gone as a child, while the sample keeps its type and its
             // parent, which is now a stock item.
             const QStringList c = children(p);
             ASSERT_EQ(c.size(), 1);
             EXPECT_EQ(type(c.first()), itSample);
             // With locations switched off the layer is written under location 0, at the cost of
             // 40 that fill() gave the roll.
             EXPECT_EQ(layers(p, 0), QStringList{s("3 at 40")});
         },
         ""},
        {"the rolls' lines and cuts move, a sample's stay", false,
         [&] {
             const QString p = newItem(itProduct);
             const QString r1 = newItem(itRollStock, {}, p), r2 = newItem(itRollStock, {}, p);
             const QString sample = newItem(itSample, {}, p);
             setOnHand(r1, 2);
             setOnHand(r2, 3);
             // Both rolls are on one order as records 1 and 2, and the sample is on an order of
             // its own, so a statement that moved lines too widely would show on O72.
             documentLine("O71", 'O', r1, 1, false, false, {}, 0, 1);
             documentLine("O71", 'O', r2, 1, false, false, {}, 0, 2);
             documentLine("O72", 'O', sample, 1, false, false, {}, 0, 1);
             // One cut for a roll and one for the sample, both tied to record 1 of their order.
             for (const QString &item : {r1, sample})
                 exec(s("INSERT INTO ItemCuts (Type, Number, Item, Quantity, ParentRec, CutID) VALUES ('O', :N, :I, 1, 1, :C)"),
                      {{s("N"), RightJustify(s(item == r1 ? "O71" : "O72"), 8)}, {s("I"), key(item)},
                       {s("C"), item == r1 ? 71 : 72}});
             return p;
         },
         [&](const QString &p) {
             const QString sample = children(p).value(0);
             ASSERT_EQ(type(sample), itSample);
             // Lists the items that one document's rows name. The table name is set into the text
             // because a name cannot be bound as a parameter.
             const auto named = [&](const char *table, const char *number) {
                 QStringList items;
                 db::Query q(sys->MainCon(), s("SELECT Item FROM %1 WHERE Number = :N ORDER BY Item").arg(s(table)));
                 q.setParam(s("N"), RightJustify(s(number), 8));
                 for (q.open(); !q.eof(); q.next())
                     items << q[s("Item")].asString().trimmed();
                 return items;
             };
             EXPECT_EQ(named("OEDet", "O71"), (QStringList{key(p).trimmed(), key(p).trimmed()}));
             EXPECT_EQ(named("ItemCuts", "O71"), QStringList{key(p).trimmed()});
             EXPECT_EQ(named("OEDet", "O72"), QStringList{key(sample).trimmed()});
             EXPECT_EQ(named("ItemCuts", "O72"), QStringList{key(sample).trimmed()});
             EXPECT_DOUBLE_EQ(itemValue(p, "ONHAND").toDouble(), 7); // the rolls' 5 with the 2 their lines hold
         },
         ""},
        {"a failing required line", false,
         [&] {
             const QString p = newItem(itProduct);
             setOnHand(newItem(itRollStock, {}, p), 3);
             return p;
         },
         [](const QString &) {}, "Error converting Item.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, so the setting of the case before does not carry over.
        setSys("MULTILOC", c.multiLoc);
        const QString p = c.setUp();
        // The hook gets the conversion's statements before they run. In the failing case a
        // statement on a table that does not exist is added, so the unit breaks and whatever ran
        // before it must be undone.
        TDMType5Conversion::BeforeRun() = [&](sqlstatements::TSQLLines &lines) {
            if (c.forceFailure)
                lines.AddSQL(s("UPDATE NoSuchTable SET X = 1"));
        };
        const QString before = tables();
        EZarnException caught(s(""));
        // The inner EXPECT is reached only when the conversion returns; on a refusal the exception
        // passes it and lands in caught.
        const int got = refusal([&] { EXPECT_TRUE(ConvertToType5(*sys, p)); }, &caught);
        if (*c.refusal) {
            EXPECT_FALSE(caught.message().isEmpty());
            EXPECT_TRUE(caught.message().contains(QLatin1String(c.refusal))) << caught.message().toStdString();
            // Holds for both kinds of failure: a refusal before the unit runs and a unit that
            // breaks halfway.
            EXPECT_EQ(tables(), before);
        } else {
            EXPECT_EQ(got, 0);
            EXPECT_TRUE(caught.message().isEmpty()) << caught.message().toStdString();
            c.check(p);
        }
    }
}

// Another connection adds a roll with a line after the rolls were read and
// before the conversion's unit runs: the unit would move the new roll's line
// and leave the roll, so it stops and writes nothing.
TEST_F(ItemMaking, ARollAddedWhileAProductIsConvertedStopsTheConversionWithNothingWritten)
{
    const QString p = newItem(itProduct);
    const QString r = newItem(itRollStock, {}, p);
    setOnHand(r, 3);
    documentLine("O81", 'O', r, 1);
    QString added;
    // By the time the hook runs the rolls have been read, so this one is unknown to the statements
    // already prepared.
    TDMType5Conversion::BeforeRun() = [&](sqlstatements::TSQLLines &) {
        added = newItem(itRollStock, {}, p);
        documentLine("O82", 'O', added, 1);
    };
    EZarnException caught(s(""));
    refusal([&] { ConvertToType5(*sys, p); }, &caught);
    EXPECT_TRUE(caught.message().contains(s("Error converting Item."))) << caught.message().toStdString();
    EXPECT_EQ(type(p), itProduct);
    EXPECT_EQ(children(p).size(), 2);
    // Each order line must still name its own roll. A line pointing to the product would mean that
    // part of the unit had been kept.
    for (const auto &[number, item] : {std::pair{"O81", r}, {"O82", added}})
        EXPECT_EQ(con().scalar(s("SELECT Item FROM OEDet WHERE Number = :N"), {{s("N"), RightJustify(s(number), 8)}})
                      .toString()
                      .trimmed(),
                  key(item).trimmed());
}

TEST_F(ItemMaking, ConvertingAStockItemBackMakesARollPerLayerAndMovesPostedLinesToTheFirst)
{
    multiLoc();
    const QList<int> l = locations();
    // No at the warning: nothing.
    const QString one = newStockItem();
    layer(one, l.at(0), QDate(2026, 3, 1), 3, 10);
    QString before = tables();
    prompter->addAnswers({s("no")});
    // No returns false and does not throw, and the snapshots show that the layer is still there.
    EXPECT_FALSE(ConvertFromType5(*sys, one));
    EXPECT_EQ(prompter->records().last().text,
              s("Converting this Item will delete ALL of its History.\rAre you really sure that you want to proceed?"));
    EXPECT_EQ(tables(), before);

    // Two layers of one cost at two locations, a posted line.
    const QString item = newStockItem();
    // The layers agree in date and cost and differ in location alone, so two rolls prove that
    // layers are not merged by cost.
    layer(item, l.at(0), QDate(2026, 3, 1), 3, 10);
    layer(item, l.at(1), QDate(2026, 3, 1), 2, 10);
    documentLine("P9", 'I', item, 1, true);
    prompter->addAnswers({s("yes")});
    ASSERT_TRUE(ConvertFromType5(*sys, item));
    EXPECT_EQ(type(item), itProduct);
    const QStringList rolls = children(item);
    ASSERT_EQ(rolls.size(), 2);
    double total = 0;
    for (const QString &r : rolls) {
        EXPECT_EQ(type(r), itRollStock);
        EXPECT_DOUBLE_EQ(itemValue(r, "COST").toDouble(), 10);
        total += itemValue(r, "ONHAND").toDouble();
    }
    // The rolls carry the 3 and the 2 of their layers, so nothing is lost or counted twice.
    EXPECT_DOUBLE_EQ(total, 5);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemCost WHERE Item = :I"), item), 0);
    // The posted invoice named the stock item; it now names the roll with the lowest number.
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM OEDET WHERE Item = :I"), rolls.first()), 1);
    EXPECT_EQ(count(s("SELECT COUNT(*) FROM ItemAct WHERE Item IN (SELECT ITEM FROM ITEM WHERE PARENTITEM = :I)"), item), 2);

    // On a kit: refused before anything is written.
    const QString kitted = newStockItem();
    // One row in KITS makes the item part of a kit; the count in the message below comes from it.
    exec(s("INSERT INTO KITS (KITNO, ITEM, Qty) VALUES ('        K1', :I, 1)"), {{s("I"), key(kitted)}});
    before = tables();
    prompter->addAnswers({s("yes")});
    EZarnException caught(s(""));
    refusal([&] { ConvertFromType5(*sys, kitted); }, &caught);
    EXPECT_EQ(caught.message(), s("Item is used in 1 Kits."));
    EXPECT_EQ(tables(), before);
}

// The rolls made back from a stock item's layers are written to the stock
// history in one batch of their own, recorded once as the conversion's.
TEST_F(ItemMaking, ConvertingAStockItemBackRecordsTheRollsHistoryInOneConversionBatch)
{
    const QString item = newStockItem();
    // Different dates and costs give two rolls, yet both must land in one batch.
    layer(item, 0, QDate(2026, 3, 1), 3, 10);
    layer(item, 0, QDate(2026, 3, 2), 2, 12);
    prompter->addAnswers({s("yes")});
    ASSERT_TRUE(ConvertFromType5(*sys, item));
    const QVariantList b = con().row(s("SELECT Batch, Source, Period, Total FROM PstdGLBatch WHERE [Desc] = 'Item conversion'"));
    ASSERT_EQ(b.size(), 4);
    // The query above reads a single row, so the count is needed to rule out a second record, one
    // per roll for instance.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM PstdGLBatch WHERE [Desc] = 'Item conversion'")), 1);
    EXPECT_EQ(b[0].toString().size(), 8);
    EXPECT_EQ(b[1].toString(), s("IP"));
    EXPECT_EQ(b[2].toString(), con().scalar(s("SELECT GLPERIOD FROM Sys")).toString());
    // The record is made without a total, and null is checked because 0 would be a different
    // value.
    EXPECT_TRUE(b[3].isNull());
    // Ties the history to the record: both rolls have an adjustment entry under that same batch
    // number.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B AND TransCode = 'A' AND Item IN "
                     "(SELECT ITEM FROM ITEM WHERE PARENTITEM = :I)"),
                   {{s("B"), b[0]}, {s("I"), key(item)}}),
              2);
}

// A conversion whose batch number the register already holds goes on into
// that batch and leaves its record as it was.
TEST_F(ItemMaking, ConvertingBackIntoABatchNumberAlreadyRecordedKeepsItsRecord)
{
    const QString first = newStockItem(), second = newStockItem();
    layer(first, 0, QDate(2026, 3, 1), 3, 10);
    layer(second, 0, QDate(2026, 3, 1), 4, 11);
    prompter->addAnswers({s("yes")});
    ASSERT_TRUE(ConvertFromType5(*sys, first));
    // The first conversion shows which number was used last. Batch is text, so it goes through a
    // number to add 1 and back to eight characters.
    const double taken = con().scalar(s("SELECT Batch FROM PstdGLBatch WHERE [Desc] = 'Item conversion'")).toString().toDouble();
    const QString next = NumberText(taken + 1, 8);
    // Takes the next number in advance. Its description, source, period and total differ from what
    // a conversion writes, so any overwriting would be seen.
    exec(s("INSERT INTO PstdGLBatch (Batch, [Desc], Source, Period, Total) VALUES (:B, 'Made elsewhere', 'GL', '2601', 7)"),
         {{s("B"), next}});
    prompter->addAnswers({s("yes")});
    ASSERT_TRUE(ConvertFromType5(*sys, second));
    const QVariantList b = con().row(s("SELECT [Desc], Source, Period, Total FROM PstdGLBatch WHERE Batch = :B"), {{s("B"), next}});
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0].toString(), s("Made elsewhere"));
    EXPECT_EQ(b[1].toString(), s("GL"));
    EXPECT_EQ(b[2].toString(), s("2601"));
    EXPECT_DOUBLE_EQ(b[3].toDouble(), 7);
    // The second item had one layer, so one history row must stand in the batch that was already
    // recorded.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B AND Item IN (SELECT ITEM FROM ITEM WHERE PARENTITEM = :I)"),
                   {{s("B"), next}, {s("I"), key(second)}}),
              1);
    EXPECT_EQ(type(second), itProduct);
}

// ---- roll to short end -----------------------------------------------------------

class ShortEnd : public ItemMaking {
protected:
    // Puts a one-hour logon ticket into the environment for the posting. The base fixtures are
    // built first, so con() is ready here, and the base destructor removes the variable again.
    ShortEnd()
    {
        qputenv(kLogonTicketVariable,
                IssueLogonTicket(con(), s("ADMIN"), s("9"), std::chrono::hours(1)).toUtf8());
    }
    // Makes a product of its own for each roll, then sets the roll's total; rows per location are
    // left to the test.
    QString roll(double onHand)
    {
        const QString p = newItem(itProduct);
        const QString r = newItem(itRollStock, {}, p);
        setOnHand(r, onHand);
        return r;
    }
    QStringList shortEnds()
    {
        QStringList out;
        db::Query q(sys->MainCon(), s("SELECT ITEM FROM ITEM WHERE \"TYPE\" = 8 ORDER BY ITEM"));
        q.open();
        for (; !q.eof(); q.next())
            out << q[s("ITEM")].asString().trimmed();
        return out;
    }
};

TEST_F(ShortEnd, TheRollsPositiveLocationsMoveToANewShortEndThroughAPostedBatch)
{
    multiLoc();
    exec(s("INSERT INTO ItemLocations (ShortName, FullName, DefaultLoc) VALUES ('YARD', 'Back yard', FALSE)"));
    const QList<int> l = locations();
    // The three stock figures below need three locations, which is why one was added.
    ASSERT_GE(l.size(), 3);
    // The item's own stock counts what the positive locations hold: the
    // posting refuses an adjustment that takes it below zero.
    const QString r = roll(5);
    // One positive, one empty and one negative location: only the 5 may move.
    const double stock[] = {5, 0, -1};
    for (int n = 0; n < 3; ++n)
        exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, :Q)"),
             {{s("I"), key(r)}, {s("L"), l.at(n)}, {s("Q"), stock[n]}});
    const QStringList before = shortEnds();
    TfrmConvertRollToShortEnd dlg(*sys, r);
    save(dlg, "short-end.png");
    // The cost has decimals and the price is 0, to show that a free price is kept and that PRICE
    // on the new item follows the cost.
    dlg.edCost->setText(s("22.5"));
    dlg.edPrice->setText(s("0"));
    // Confirm; the posting library asks and reports.
    prompter->addAnswers({s("yes"), s("yes"), s("ok"), s("ok")});
    // Called directly, without running the dialog modally, so the scripted answers serve the boxes
    // that it opens and the result can be read right after.
    dlg.actOKExecute();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QString made = dlg.NewItem().trimmed();
    ASSERT_TRUE(made.startsWith(QLatin1Char('S')));
    EXPECT_EQ(shortEnds().size(), before.size() + 1);
    EXPECT_DOUBLE_EQ(itemValue(made, "PRICE_A").toDouble(), 0);
    EXPECT_DOUBLE_EQ(itemValue(made, "COST").toDouble(), 22.5);
    EXPECT_DOUBLE_EQ(itemValue(made, "PRICE").toDouble(), 22.5);
    // The history row is written by the posting, so finding it proves that the batch was posted
    // and gives its number for the checks below.
    const QString batch = con().scalar(s("SELECT Batch FROM ItemAct WHERE Item = :I"), {{s("I"), key(made)}}).toString();
    ASSERT_FALSE(batch.isEmpty()) << "posted";
    // Posting empties the batch of waiting adjustments; a row left here could be posted a second
    // time.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM IPADJUST WHERE Batch = :B"), {{s("B"), batch}}), 0);
    const QVariantList head = con().row(s("SELECT \"Desc\", BatchType FROM BatchTTLHist WHERE Batch = :B"), {{s("B"), batch}});
    ASSERT_EQ(head.size(), 2);
    EXPECT_EQ(head.at(0).toString(), s("Roll to Short End"));
    EXPECT_EQ(head.at(1).toString(), s("IP"));
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B AND Item = :I AND Qty = -5 AND ItemLoc = :L"),
                   {{s("B"), batch}, {s("I"), key(r)}, {s("L"), l.at(0)}}),
              1);
    // Exactly one row for the roll: with the check above, the 5 left the first location and the
    // empty and negative ones were not touched.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B AND Item = :I"), {{s("B"), batch}, {s("I"), key(r)}}), 1);
    // The short end receives the 5 without a location, stored as null or as 0.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM ItemAct WHERE Batch = :B AND Item = :I AND Qty = 5 AND COALESCE(ItemLoc, 0) = 0"),
                   {{s("B"), batch}, {s("I"), key(made)}}),
              1);
}

TEST_F(ShortEnd, TheDialogRefusesNoStockAZeroCostAndTakesNoNumberOnCancelOrNo)
{
    EZarnException caught(s(""));
    // The refusal comes from the constructor, so no dialog exists when the message is checked.
    refusal([&] { TfrmConvertRollToShortEnd dlg(*sys, roll(0)); }, &caught);
    EXPECT_EQ(caught.message(), s("There is no Stock to convert to a Short End."));

    const QString r = roll(3);
    // Read after the roll is made and before the dialog opens, so any difference at the end comes
    // from the dialog.
    const double sub = sysNumber("IPSUBGRPNO"), batch = sysNumber("NEXTBATCH");
    {
        TfrmConvertRollToShortEnd dlg(*sys, r);
        prompter->clearRecords();
        dlg.edCost->setText(s("0"));
        prompter->addAnswers({s("ok")});
        EXPECT_FALSE(dlg.LeaveCost());
        EXPECT_EQ(shown(), QStringList{s("6198")});
        // An empty cost is no error box; it only keeps the OK button off.
        dlg.edCost->setText(s(""));
        dlg.UpdateOk();
        EXPECT_FALSE(dlg.btnOK->isEnabled());
        dlg.edCost->setText(s("12"));
        // A price may be 0 where a cost may not.
        dlg.edPrice->setText(s("0"));
        EXPECT_TRUE(dlg.LeavePrice());
        dlg.UpdateOk();
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        prompter->addAnswers({s("no")});
        dlg.actOKExecute();
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        // This answer goes to the dialog itself, which the function opens; on cancel it returns
        // false and leaves the number empty.
        prompter->addAnswers({s("cancel")});
        QString made;
        EXPECT_FALSE(ConvertRollToShortEnd(nullptr, *sys, r, made));
        EXPECT_TRUE(made.isEmpty());
    }
    // Numbers are taken after the confirmation, so neither a No nor a cancel leaves a gap in the
    // two counters.
    EXPECT_EQ(sysNumber("IPSUBGRPNO"), sub);
    EXPECT_EQ(sysNumber("NEXTBATCH"), batch);
}

TEST_F(ShortEnd, AnInventoryAccountTypedWithoutItsEntityTakesTheRollsAndIsChecked)
{
    const QString r = roll(3);
    exec(s("UPDATE ITEM SET ENTITY = '01' WHERE ITEM = :I"), {{s("I"), key(r)}});
    setSys("MULTIACCT", true);
    TfrmConvertRollToShortEnd dlg(*sys, r);
    prompter->clearRecords();
    // The blank entity is filled from the roll before the account is checked, so the stored form
    // is expected for the refused accounts too: "  -01-4000" becomes 01-01-4000 and is then
    // refused with 6577.
    const struct {
        const char *typed, *stored;
        int refusal;
    } cases[] = {{"  -01-1300", "01-01-1300", 0}, {"  -01-4000", "01-01-4000", 6577}, {"  -01-9999", "01-01-9999", 6006}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dlg.edInv->setValue(QLatin1String(c.typed));
        // An answer is queued only where a box is due, so none is left over for the next case.
        if (c.refusal)
            prompter->addAnswers({s("ok")});
        EXPECT_EQ(dlg.LeaveInv(), c.refusal == 0);
        EXPECT_EQ(dlg.edInv->value(), QLatin1String(c.stored));
        EXPECT_EQ(shown(), c.refusal ? QStringList{QString::number(c.refusal)} : QStringList{});
    }
}

TEST_F(ShortEnd, TheInventoryAccountIsTypedIntoTheAccountMaskAndCheckedAsItIsLeft)
{
    const QString r = roll(3);
    TfrmConvertRollToShortEnd dlg(*sys, r);
    dlg.show();
    // Keyboard focus needs an active window, and the checks below depend on focus entering and
    // leaving the field.
    QApplication::setActiveWindow(&dlg);
    prompter->clearRecords();
    // The clerk types only the digits; the mask puts the separators in.
    dlg.edInv->setValue(QString());
    dlg.edInv->setFocus();
    // Real key events pass through the mask, whereas setValue would go around the typing: 01011300
    // becomes 01-01-1300.
    QTest::keyClicks(dlg.edInv, s("01011300"));
    EXPECT_EQ(dlg.edInv->text(), s("01-01-1300"));
    // Leaving the field starts the check. A good account shows no box and lets the focus go.
    QTest::keyClick(dlg.edInv, Qt::Key_Tab);
    EXPECT_FALSE(dlg.edInv->hasFocus());
    EXPECT_EQ(shown(), QStringList{});
    EXPECT_EQ(dlg.edInv->value(), s("01-01-1300"));
    // A letter does not go into a digit's place.
    dlg.edInv->setValue(QString());
    dlg.edInv->setFocus();
    // The x is rejected in a digit's place and the 1 takes that place, so the text starts with 01.
    QTest::keyClicks(dlg.edInv, s("0x1"));
    EXPECT_TRUE(dlg.edInv->text().startsWith(s("01"))) << qPrintable(dlg.edInv->text());
    EXPECT_FALSE(dlg.edInv->text().contains(QLatin1Char('x')));
}

TEST_F(ShortEnd, F5RunsTheCalculatorInTheCostAndADoubleClickPicksTheAccountWithTheRollsEntity)
{
    const QString r = roll(3);
    exec(s("UPDATE ITEM SET ENTITY = '01' WHERE ITEM = :I"), {{s("I"), key(r)}});
    QStringList asked;
    // Stands in for the account picker: it records what the dialog passes and returns a different
    // account, so both directions can be checked.
    RegisterShellRoutine(s("PickInventoryAcct"), std::function<QString(QString, QString)>([&](QString start, QString entity) {
                             asked << start << entity;
                             return s("01-01-1310");
                         }));
    // The routine captures a local by reference and the registration would outlive the test, so it
    // is removed on every way out.
    const auto unregister = qScopeGuard([] { UnregisterShellRoutine(s("PickInventoryAcct")); });
    TfrmConvertRollToShortEnd dlg(*sys, r);
    dlg.show();
    // The calculator starts from the cost in the field, 40 from fill(): plus 25 gives 65, and
    // btnPut writes it back as 65.00.
    prompter->addAnswers({s("do btnPlus"), s("do btn2"), s("do btn5"), s("do btnEquals"), s("do btnPut")});
    QTest::keyClick(dlg.edCost, Qt::Key_F5);
    EXPECT_EQ(dlg.edCost->text(), s("65.00"));
    QTest::mouseDClick(dlg.edInv, Qt::LeftButton);
    // The picker is opened with the account now in the field and the entity of the roll.
    EXPECT_EQ(asked, (QStringList{s("01-01-1300"), s("01")}));
    EXPECT_EQ(dlg.edInv->value(), s("01-01-1310"));
}

TEST_F(ShortEnd, WithoutThePostingLibraryTheShortEndStaysMadeAndTheDialogCloses)
{
    const QString r = roll(3);
    const int before = int(shortEnds().size());
    SetPostingLibraryFile(made.tempDir() + s("/no-such-library.so"));
    TfrmConvertRollToShortEnd dlg(*sys, r);
    dlg.edCost->setText(s("10"));
    // Two answers instead of the four of a posted run: the confirmation, and the box saying that
    // the library was not found.
    prompter->addAnswers({s("yes"), s("ok")});
    dlg.actOKExecute();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(int(shortEnds().size()), before + 1);
    EXPECT_TRUE(shown().contains(s("Zarn Posting DLL not found.")));
    // The batch waits for the posting of adjustments.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM IPADJUST WHERE Item = :I"), {{s("I"), key(r)}}), 1);
    // The batch header is still waiting as well, so the adjustments can be posted later as one
    // batch.
    EXPECT_EQ(rows(s("SELECT COUNT(*) FROM BATCHTTL WHERE \"Desc\" = 'Roll to Short End'")), 1);
}

// ---- stock per location ----------------------------------------------------------

TEST_F(ItemMaking, AMoveTakesTheSourceLayersInTheValuationOrderAndAddsToAMatchingTargetLayer)
{
    multiLoc();
    const QList<int> l = locations();
    struct Case {
        int invValue;
        QStringList moved, left;
    };
    // The item holds 3 at 10 from March and 4 at 12 from April, and 5 are moved. With INVVALUE 1
    // the oldest go first: all 3 at 10 and 2 at 12, leaving 2 at 12. With 0 the newest go first:
    // all 4 at 12 and 1 at 10, leaving 2 at 10.
    const Case cases[] = {
        {1, {s("3 at 10"), s("2 at 12")}, {s("2 at 12")}},
        {0, {s("1 at 10"), s("4 at 12")}, {s("2 at 10")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invValue);
        setSys("INVVALUE", c.invValue);
        const QString item = newStockItem();
        exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 7)"), {{s("I"), key(item)}, {s("L"), l.at(0)}});
        exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 0)"), {{s("I"), key(item)}, {s("L"), l.at(1)}});
        layer(item, l.at(0), QDate(2026, 3, 1), 3, 10);
        layer(item, l.at(0), QDate(2026, 4, 1), 4, 12);
        TfrmMutliLocDetails dlg(*sys, item);
        dlg.MoveStock(l.at(0), l.at(1), 5);
        EXPECT_EQ(layers(item, l.at(1)), c.moved);
        EXPECT_EQ(layers(item, l.at(0)), c.left);
        EXPECT_DOUBLE_EQ(con().scalar(s("SELECT Onhand FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                                      {{s("I"), key(item)}, {s("L"), l.at(1)}})
                             .toDouble(),
                         5);
        // The same date and costs again: added to the target layer.
        dlg.MoveStock(l.at(0), l.at(1), 2);
        EXPECT_EQ(layers(item, l.at(0)), QStringList{});
        // Two layers and not three: the moved 2 joined the layer with the same date and cost.
        EXPECT_EQ(int(layers(item, l.at(1)).size()), 2);
        // More than is there: nothing moves.
        EZarnException caught(s(""));
        // Both moves together took the whole 7, so even a single unit must now be refused.
        refusal([&] { dlg.MoveStock(l.at(0), l.at(1), 1); }, &caught);
        EXPECT_EQ(caught.message(), s("Unable to move Stock."));
    }
}

TEST_F(ItemMaking, TwoWorkstationsMovingMoreThanTheLocationHoldsBetweenThemMoveOnlyOnce)
{
    multiLoc();
    const QList<int> l = locations();
    const int rounds = zarn::test::raceRounds(2);
    for (int round = 0; round < rounds; ++round) {
        // A fresh item for each round, so a round starts from 5 in the first location and 0 in the
        // second.
        const QString item = newStockItem();
        exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 5)"), {{s("I"), key(item)}, {s("L"), l.at(0)}});
        exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 0)"), {{s("I"), key(item)}, {s("L"), l.at(1)}});
        layer(item, l.at(0), QDate(2026, 3, 1), 5, 10);
        // Both racers are separate programs on the same shop and ask for 3 of the 5. Either move
        // alone fits, but the two together need 6.
        const QStringList args{made.path(), item, QString::number(l.at(0)), QString::number(l.at(1)), s("3")};
        const QStringList results =
            zarn::test::race({{s("zarn_aditemmaking_racer"), args}, {s("zarn_aditemmaking_racer"), args}});
        ASSERT_EQ(results.size(), 2);
        EXPECT_EQ(results.count(s("moved")), 1) << results.join(s(" | ")).toStdString();
        // The loser must get this refusal, which shows that the stock is tested again at the
        // moment of removal.
        EXPECT_EQ(results.count(s("refused Unable to remove Stock from old Location.")), 1)
            << results.join(s(" | ")).toStdString();
        EXPECT_EQ(layers(item, l.at(0)), QStringList{s("2 at 10")});
        EXPECT_EQ(layers(item, l.at(1)), QStringList{s("3 at 10")});
        // Whichever racer won, the sum over the locations stays 5.
        EXPECT_DOUBLE_EQ(con().scalar(s("SELECT SUM(Onhand) FROM ItemDet WHERE Item = :I"), {{s("I"), key(item)}}).toDouble(), 5);
    }
}

TEST_F(ItemMaking, TheLocationDialogAsksAgainForTooMuchRefusesAHeldLocationAndMovesOnlyWithTwoRows)
{
    multiLoc();
    const QList<int> l = locations();
    const QString item = newStockItem();
    exec(s("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, :L, 3)"), {{s("I"), key(item)}, {s("L"), l.at(0)}});
    layer(item, l.at(0), QDate(2026, 3, 1), 3, 10);
    TfrmMutliLocDetails dlg(*sys, item);
    // A move needs a second location to go to, so with one row the button is off.
    EXPECT_FALSE(dlg.btnMove->isEnabled());
    EXPECT_EQ(dlg.grdRolls->rowCount(), 1);
    // Adding the location it already has.
    prompter->addAnswers({s("yes"), s("pick %1").arg(l.at(0))});
    EZarnException caught(s(""));
    refusal([&] { dlg.Add(); }, &caught);
    EXPECT_EQ(caught.message(), s("This location is already used by this Stock Item."));
    prompter->clearRecords();
    prompter->addAnswers({s("yes"), s("pick %1").arg(l.at(1))});
    dlg.Add();
    EXPECT_EQ(dlg.grdRolls->rowCount(), 2);
    // Selects the source row, the first location; Move() takes the stock from it.
    dlg.grdRolls->setCurrentCell(0, 0);
    EXPECT_TRUE(dlg.btnMove->isEnabled());
    prompter->clearRecords();
    // Picks the target, asks for 9 where 3 are held, closes the resulting box, then asks for 2.
    // The second question belongs to the same move, so Move() is called once.
    prompter->addAnswers({s("pick %1").arg(l.at(1)), s("text 9"), s("ok"), s("text 2")});
    dlg.Move();
    bool asked6016 = false;
    // The boxes for picking and typing are recorded too, so the records are searched for 6016
    // instead of relying on its position.
    for (const ui::PromptRecord &r : prompter->records())
        asked6016 = asked6016 || r.number == 6016;
    EXPECT_TRUE(asked6016);
    EXPECT_EQ(layers(item, l.at(1)), QStringList{s("2 at 10")});
    // The grid must show the new stock without the dialog being opened again.
    EXPECT_EQ(dlg.grdRolls->item(1, 2)->text(), s("2.00"));
    // A bin typed for the chosen location is stored when the edit is left.
    dlg.grdRolls->setCurrentCell(1, 0);
    dlg.edBin->setText(s("B-07"));
    // setText clears the modified flag, so it is set by hand to make the text count as typed; the
    // signal then stands for leaving the field.
    dlg.edBin->setModified(true);
    Q_EMIT dlg.edBin->editingFinished();
    EXPECT_EQ(con().scalar(s("SELECT BinLocation FROM ItemDet WHERE Item = :I AND ItemLoc = :L"),
                           {{s("I"), key(item)}, {s("L"), l.at(1)}})
                  .toString(),
              s("B-07"));
    save(dlg, "location-details.png");
}

} // namespace
} // namespace zarn::ad::test
