// The item rules on the demo shop: entry normalisation, field checks, the
// save with its numbers and what it passes on, delete and renumbering.

#include "ItemFixture.h"

#include "zarn/ad/NewItemNo.h"
#include "zarn/common/Messages.h"
#include "zarn/base/SmallDialogs.h"
#include "zarn/schema/ItemNumberColumns.h"
#include "zarn/db/Schema.h"
#include "zarn/test/Artifacts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace zarn::ad::test {
namespace {

// Drives the item data module the way a window would, through typed field text, Post, Delete and
// ChangeItemNumber, and then reads the tables directly to see what was written. Boxes are answered
// from a queue, so answers must be added before the call that shows the box, and the records are
// cleared first wherever a test looks at what was shown. Number counters are set to known values
// before a test depends on them.
class ItemRulesTest : public ItemFixture {};

// The text goes in through setText, which normalises it. The stored value and the displayed text
// are then checked apart, because padding belongs to the first and may be missing from the second.
TEST_F(ItemRulesTest, TypedKeysAreStoredAsTheItemFileKeepsThem)
{
    struct Case {
        const char *field, *typed;
        std::optional<QString> stored; // nothing: cleared
        // Null leaves the displayed text unchecked, as for the colour 12, whose stored form is
        // padded to 35 characters.
        const char *shown;
    };
    // A colour made of digits alone is right-justified, while one with letters is only
    // upper-cased: 12 is padded, red 12 becomes RED 12. A vendor keeps its padding on display too,
    // where an item number is shown trimmed.
    const std::vector<Case> cases = {
        {"ITEM", " r12 ", key(QStringLiteral("R12")), "R12"},
        {"ITEMMSTR", "old7", RightJustify(QStringLiteral("OLD7"), 20), "OLD7"},
        {"VENDOR", " 2001", QStringLiteral("  2001"), "  2001"},
        {"SORTCOLOUR", "12", RightJustify(QStringLiteral("12"), 35), nullptr},
        {"SORTCOLOUR", "red 12", QStringLiteral("RED 12"), "RED 12"},
        {"SORTKEY", " berber ", QStringLiteral("BERBER"), "BERBER"},
        {"SORTKEY", "", QString(""), ""},
        {"UPCCODE", " ab12 ", QStringLiteral("AB12"), "AB12"},
        {"UPCCODE", "  ", std::nullopt, ""},
        {"ITEM", "", std::nullopt, ""},
    };
    // One new row serves all the cases, each overwriting what the last one typed. It is never
    // saved, so the cancel at the end leaves the table as it was.
    item().append();
    for (const Case &c : cases) {
        db::Field &f = item()[QLatin1String(c.field)];
        f.setText(QLatin1String(c.typed));
        if (c.stored) {
            EXPECT_FALSE(f.isNull()) << c.field << " '" << c.typed << "'";
            EXPECT_EQ(f.asString(), *c.stored) << c.field << " '" << c.typed << "'";
        } else {
            EXPECT_TRUE(f.isNull()) << c.field << " '" << c.typed << "'";
        }
        if (c.shown) {
            EXPECT_EQ(f.displayText(), QLatin1String(c.shown)) << c.field << " '" << c.typed << "'";
        }
    }
    item().cancel();
}

// Each refusal needs something to collide with, so the first part plants the other item's codes,
// the vendors' flags and the workbook files. The cases then type one value each and expect either
// acceptance or one message number with the field unchanged.
TEST_F(ItemRulesTest, FieldChecksRefuseWithTheirMessageAndKeepTheField)
{
    const QString other = newItem(itProduct, QStringLiteral("BB-OTHER"));
    // These codes are stored in upper case, and the cases type upc9 and old9. The duplicate is
    // found only if the typed text is normalised before it is looked up.
    con().execute(QStringLiteral("UPDATE ITEM SET UPCCODE = 'UPC9', ITEMMSTR = :M WHERE ITEM = :I"),
                  {{QStringLiteral("I"), key(other)}, {QStringLiteral("M"), RightJustify(QStringLiteral("OLD9"), 20)}});
    const QString labour = newItem(itLabour, QStringLiteral("BB-LAY"));
    const QString mine = newItem(itProduct, QStringLiteral("BB-MINE"));
    // Mine holds a bar code of its own, so that typing it again shows that the duplicate check
    // leaves out the row being edited.
    con().execute(QStringLiteral("UPDATE ITEM SET UPCCODE = 'UPC1' WHERE ITEM = :I"), {{QStringLiteral("I"), key(mine)}});
    // Vendor 2002 becomes inactive and 2003 a service vendor. 2001 is left as it is and serves as
    // the vendor that labour refuses.
    con().execute(QStringLiteral("UPDATE VEND SET InActive = TRUE WHERE ID = '  2002'"));
    con().execute(QStringLiteral("UPDATE VEND SET SERVICE = TRUE WHERE ID = '  2003'"));
    const QString control = con().scalar(QStringLiteral("SELECT ARACCT FROM Sys")).toString();
    QTemporaryDir dir;
    // All three files exist, so A.XL can be refused only for its extension, and b.XLSX shows that
    // the letter case of the extension does not matter.
    for (const char *name : {"a.xls", "b.XLSX", "A.XL"}) {
        QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Builds a path without creating anything, which is how gone.xls comes to name a missing
    // workbook.
    const auto file = [&](const char *name) { return QDir(dir.path()).filePath(QLatin1String(name)); };

    struct Case {
        const char *what;
        QString onItem, field, typed;
        int message;                // 0: passes
        QList<int> inserted = {};   // texts the message names
    };
    // The cases sit on the edges of the ranges. A price may be 0 but an order factor may not, and
    // both refusals share 6198. A discount of exactly 100 passes while 100.0001 gives 6014, and
    // anything tried below 0 gives 6013.
    const std::vector<Case> cases = {
        {"a price of 0", mine, "PRICE_A", "0", 0},
        {"a negative price", mine, "PRICE_A", "-0.01", 6198},
        {"an order factor of 0", mine, "FACTOR", "0", 6198},
        {"not a number", mine, "COST_B", "12x", 6097},
        {"another item's bar code", mine, "UPCCODE", "upc9", 6004, {495}},
        {"its own bar code", mine, "UPCCODE", "UPC1", 0},
        {"another item's old number", mine, "ITEMMSTR", "old9", 6004, {159}},
        {"an existing .xls", mine, "XLPRICELST", file("a.xls"), 0},
        {"an existing .XLSX", mine, "XLPRICELST", file("b.XLSX"), 0},
        {"an existing .XL", mine, "XLPRICELST", file("A.XL"), 6083},
        {"a missing workbook", mine, "XLPRICELST", file("gone.xls"), 6081},
        {"a discount of 100", mine, "XLDISCOUNT", "100", 0},
        {"a discount above 100", mine, "XLDISCOUNT", "100.0001", 6014},
        {"a discount below 0", mine, "XLDISCOUNT", "-1", 6013},
        {"an unknown vendor", mine, "VENDOR", "9999", 6006, {29}},
        {"an inactive vendor", mine, "VENDOR", "2002", 6564},
        {"a service vendor", mine, "VENDOR", "2003", 6110},
        {"labour from a non-contractor", labour, "VENDOR", "2001", 6332, {29, 45}},
        {"a control account", mine, "REVACCT", control, 6202, {82}},
        {"an unknown account", mine, "COSACCT", acct("5999"), 6006, {120}},
        {"an inventory account for revenue", mine, "REVACCTS", acct("1300"), 6540},
    };
    for (const Case &c : cases) {
        // Finding the item again for each case, with the cancel at the end of the loop, keeps one
        // case's accepted value from reaching the next.
        ASSERT_TRUE(dm->FindItem(c.onItem)) << c.what;
        item().edit();
        db::Field &f = item()[c.field];
        // Taken before typing, since a refused value must leave the field exactly as it stood and
        // not cleared or half converted.
        const QVariant before = f.value();
        // Filled by refusal with the exception that was raised, so that the texts it names can be
        // compared as well as its number.
        EZarnException e(QString{});
        EXPECT_EQ(refusal([&] { f.setText(c.typed); }, &e), c.message) << c.what;
        if (c.message) {
            EXPECT_EQ(f.value(), before) << c.what;
            EXPECT_EQ(e.inserted(), c.inserted) << c.what;
        }
        if (c.message == 6202) {
            EXPECT_FALSE(e.args().isEmpty() || e.args().first().toString().isEmpty()) << "names the control account";
        }
        item().cancel();
    }

    // No to the warning keeps the old account, and nothing more is said.
    ASSERT_TRUE(dm->FindItem(mine));
    item().edit();
    prompter->addAnswers({QStringLiteral("no")});
    prompter->clearRecords();
    // A declined warning yields -1 and no message number. The field keeps 4000, and the single
    // record below is the question itself.
    EXPECT_EQ(refusal([&] { item()["REVACCT"].setText(acct("5100")); }), -1);
    EXPECT_EQ(item()["REVACCT"].asString(), acct("4000"));
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().text,
              QStringLiteral("This account is not an Income account.\rAre you sure you want to use it?"));
    // Yes takes it.
    prompter->addAnswers({QStringLiteral("yes")});
    item()["REVACCT"].setText(acct("5100"));
    EXPECT_EQ(item()["REVACCT"].asString(), acct("5100"));

    // A new entity rewrites the three normal accounts, not the stock-order ones.
    item()["ENTITY"].setAsString(QString());
    EXPECT_EQ(item()["INVACCT"].asString(), acct("1300"));
    // REVACCT held 5100 from the yes just given, so it becomes 02-01-5100 and not an account
    // ending in 4000. Clearing the entity a moment earlier had left the accounts alone.
    item()["ENTITY"].setAsString(QStringLiteral("02"));
    EXPECT_EQ(item()["REVACCT"].asString(), QStringLiteral("02-01-5100"));
    EXPECT_EQ(item()["INVACCT"].asString(), QStringLiteral("02-01-1300"));
    EXPECT_EQ(item()["COSACCT"].asString(), QStringLiteral("02-01-5000"));
    EXPECT_EQ(item()["REVACCTS"].asString(), acct("4000"));
    EXPECT_EQ(item()["INVACCTS"].asString(), acct("1300"));
    item().cancel();
    // Nothing left in the queue means that the no and the yes were each used by one question, so
    // the entity change asked nothing.
    EXPECT_EQ(prompter->remaining(), 0);
}

// Two counters feed all the types here. Rolls, samples and short ends share IPSUBGRPNO and differ
// only by the letters R, Z and S; the others share IPITEMNO, where a stock item gets an R and a
// product no letter.
TEST_F(ItemRulesTest, BlankNumbersComeFromTheTypesCounterSkippingNumbersInUse)
{
    setSys("IPSUBGRPNO", 41);
    setSys("IPITEMNO", 700);
    // R41 is taken: the roll goes on to R42.
    newItem(itProduct, QStringLiteral("R41"));
    struct Case {
        int type;
        const char *expected;
        double subGroupAfter, itemAfter;
    };
    // The order matters, as each case starts where the one before left the counters. The roll
    // tries R41, finds it taken, uses R42 and leaves 43; the sample then takes Z43 and leaves 44.
    // IPITEMNO stands at 700 until the stock item takes R700.
    const std::vector<Case> cases = {
        {itRollStock, "R42", 43, 700},
        {itSample, "Z43", 44, 700},
        {itShortEnd, "S44", 45, 700},
        {itStockItem, "R700", 45, 701},
        {itProduct, "701", 45, 702},
        // Expense items number from IPITEMNO, as every type but rolls,
        // samples and short ends does.
        {itExpenseItem, "702", 45, 703},
    };
    for (const Case &c : cases) {
        // Without this, the last record could be the saved box of an earlier item.
        prompter->clearRecords();
        const QString got = newItem(c.type);
        EXPECT_EQ(item()["ITEM"].asString(), key(QLatin1String(c.expected))) << GetItemTypeName(c.type).toStdString();
        EXPECT_EQ(got, QLatin1String(c.expected));
        // Both counters are checked for every type, so a save that moved the wrong one would show
        // even if its number came out right.
        EXPECT_EQ(sysNumber("IPSUBGRPNO"), c.subGroupAfter) << c.expected;
        EXPECT_EQ(sysNumber("IPITEMNO"), c.itemAfter) << c.expected;
        ASSERT_FALSE(prompter->records().isEmpty());
        EXPECT_EQ(prompter->records().last().number, 8449);
        EXPECT_EQ(prompter->records().last().text,
                  QStringLiteral("New %1 %2 saved.").arg(GetItemTypeName(c.type), QLatin1String(c.expected)));
    }
}

TEST_F(ItemRulesTest, TheSaveRefusesWhatIsMissingOrOutOfOrder)
{
    setSys("INVMARGIN", false);
    struct Case {
        const char *what;
        std::function<void(db::Table &)> change;
        // A 0 here does not mean that the save passes. The sales minimum refusals carry a text but
        // no message number, so they are told apart by the text below and by the row still being
        // in insert.
        int message;
        QString text = {};
    };
    // Each change is made on a row already filled in as a product, so the refusal comes from that
    // change alone. In the first price case 9.99 stands against a minimum of 10.
    const std::vector<Case> cases = {
        {"a minimum without a maximum", [](db::Table &t) { t["MIN"].setText(QStringLiteral("5")); }, 6244},
        {"price A under the sales minimum",
         [](db::Table &t) {
             t["PRICE"].setText(QStringLiteral("10"));
             t["PRICE_A"].setText(QStringLiteral("9.99"));
         },
         0, QStringLiteral("Price A is less than the Sales Minimum.")},
        {"price D under the sales minimum", [](db::Table &t) { t["PRICE_D"].setText(QStringLiteral("49.99")); }, 0,
         QStringLiteral("Price D is less than the Sales Minimum.")},
        {"values missing",
         [](db::Table &t) {
             // Five values are taken away in one go, and one message must name them all. Its order
             // is its own: the revenue account comes first there although it is blanked last here.
             t["TAXABLE"].clear();
             t["SORTKEY"].setText(QString());
             // A cost of 0 counts as missing, just as a cleared price does.
             t["COST_C"].setText(QStringLiteral("0"));
             t["PRICE_B"].clear();
             // An account with its leading segments but no final one counts as not filled in.
             t["REVACCT"].setAsString(QStringLiteral("01-01-"));
         },
         6009, QStringLiteral("The following must be filled in:\rRevenue Account,\rSales Tax Code,\rProduct Families,"
                              "\rPrice B,\rCost C.")},
    };
    for (const Case &c : cases) {
        item().append();
        fill(itProduct, QStringLiteral("BB-REFUSED"));
        c.change(item());
        EZarnException e(QString{});
        EXPECT_EQ(refusal([&] { dm->Post(); }, &e), c.message) << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(e.message(), c.text) << c.what;
        }
        // Refused: nothing written, the row still in insert with its values.
        EXPECT_EQ(item().state(), db::DataSetState::Insert) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), QStringLiteral("BB-REFUSED")), 0);
        // The refused row is still in insert, so it has to be dropped before the next case appends
        // another.
        item().cancel();
    }
    // With spreadsheet prices the sales minimum does not hold.
    QTemporaryDir dir;
    const QString book = QDir(dir.path()).filePath(QStringLiteral("prices.xlsx"));
    // An empty file is enough, since the field check accepted empty workbooks as long as they
    // exist and have a fitting extension.
    QFile(book).open(QIODevice::WriteOnly);
    item().append();
    fill(itProduct, QStringLiteral("BB-XL"));
    // These are the same 10 and 9.99 that were refused above; only the switch to spreadsheet
    // prices makes them pass.
    item()["PRICE"].setText(QStringLiteral("10"));
    item()["PRICE_A"].setText(QStringLiteral("9.99"));
    item()["USEXL"].setAsBoolean(true);
    item()["XLPRICELST"].setAsString(book);
    item()["XLDISCOUNT"].setText(QStringLiteral("5"));
    prompter->addAnswers({QStringLiteral("ok")});
    dm->Post();
    EXPECT_EQ(itemValue(QStringLiteral("BB-XL"), "PRICE_A").toDouble(), 9.99);
}

// Covers two things a save does beyond the typed values: it empties accounts that an expense item
// has no use for, and it writes one factor row for a new product.
TEST_F(ItemRulesTest, ASaveClearsAccountsTheTypeDoesNotUseAndGivesAProductItsDefaultFactor)
{
    item().append();
    fill(itExpenseItem);
    // Both accounts are filled in on purpose, so that finding them null afterwards proves the save
    // cleared them. The cost of sales account is one the type does use, and it stays.
    item()["REVACCT"].setAsString(acct("4000"));
    item()["INVACCT"].setAsString(acct("1300"));
    prompter->addAnswers({QStringLiteral("ok")});
    dm->Post();
    const QString expense = dm->CurrentItem();
    EXPECT_TRUE(itemValue(expense, "REVACCT").isNull());
    EXPECT_TRUE(itemValue(expense, "INVACCT").isNull());
    EXPECT_EQ(itemValue(expense, "COSACCT").toString(), acct("6000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), expense), 0);

    // Read before the product is saved, because that save takes this number for the default factor
    // and moves the counter on by one.
    const double nextFactor = sysNumber("NEXTFACTOR");
    const QString product = newItem(itProduct);
    const QVariantList f = con().row(QStringLiteral("SELECT FactorID, UOFM, Factor, Cost, BuffCost, Descript FROM ItemFactors "
                                                    "WHERE Item = :I"),
                                     {{QStringLiteral("I"), key(product)}});
    // Stops the test before the columns are read by index, should no factor row have been found.
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), product), 1);
    EXPECT_EQ(f[0].toLongLong(), qint64(nextFactor)) << "the factor's number comes from the counter";
    EXPECT_EQ(f[1].toString(), QStringLiteral("MTR"));
    EXPECT_EQ(f[2].toDouble(), 1.0);
    EXPECT_EQ(f[3].toDouble(), 40.0);
    EXPECT_EQ(f[4].toDouble(), 40.0);
    EXPECT_EQ(f[5].toString(), QStringLiteral("Default"));
    EXPECT_EQ(sysNumber("NEXTFACTOR"), nextFactor + 1);
    EXPECT_TRUE(dm->NeedTreeRefresh);
}

// A product passes changes on to its children by type. The family goes to rolls but not to
// samples, and prices go to samples but not to rolls.
TEST_F(ItemRulesTest, AFamilyChangeReachesTheRollsAndAPriceChangeTheSamples)
{
    const QString product = newItem(itProduct, QStringLiteral("BB-PROD"));
    const QString roll = newItem(itRollStock, {}, product);
    const QString sample = newItem(itSample, {}, product);
    // Creating the roll and the sample moved the module off the product, so it has to be found
    // again before it is edited.
    ASSERT_TRUE(dm->FindItem(product));
    EXPECT_FALSE(dm->NeedTreeRefresh) << "moving to another row clears it";
    item().edit();
    item()["SORTKEY"].setText(QStringLiteral("twist"));
    dm->Post();
    EXPECT_TRUE(dm->NeedTreeRefresh);
    EXPECT_EQ(itemValue(roll, "SORTKEY").toString(), QStringLiteral("TWIST"));
    // The sample keeps BERBER while the roll has followed to TWIST.
    EXPECT_EQ(itemValue(sample, "SORTKEY").toString(), QStringLiteral("BERBER"));
    EXPECT_FALSE(dm->Rules().PricesChanged());

    item().edit();
    item()["PRICE_A"].setText(QStringLiteral("95"));
    // The flag rises as soon as the price is typed. The family save before left it down, and the
    // Post below resets it once the samples have their new price.
    EXPECT_TRUE(dm->Rules().PricesChanged());
    dm->Post();
    EXPECT_EQ(itemValue(sample, "PRICE_A").toDouble(), 95.0);
    // The roll stays at 90 although its parent now asks 95.
    EXPECT_EQ(itemValue(roll, "PRICE_A").toDouble(), 90.0);
    EXPECT_FALSE(dm->Rules().PricesChanged());
}

// The checks come in two stages. Stock on hand refuses at once; the search for other uses follows,
// with a please-wait box up, and gathers all its reasons into one message.
TEST_F(ItemRulesTest, DeleteRefusesAnItemInUseAndTakesItsFactorsAndStockWithIt)
{
    // Stock on hand: refused at once, no please-wait box.
    const QString stocked = newItem(itProduct, QStringLiteral("BB-STOCK"));
    // Half a unit is enough to block the delete.
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 0.5 WHERE ITEM = :I"), {{QStringLiteral("I"), key(stocked)}});
    QStringList boxes;
    // Called while the search for uses is running, and notes the text of the box showing at that
    // moment. An empty list therefore means that the search never began.
    dm->Rules().duringDeleteChecks = [&] { boxes << (PleaseWaitBox() ? PleaseWaitBox()->lblStatus->text() : QString()); };
    ASSERT_TRUE(dm->FindItem(stocked));
    EXPECT_EQ(refusal([&] { dm->Delete(); }), 6315);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(PleaseWaitBox(), nullptr);

    // On a document line and the parent of a roll: both reasons.
    const QString used = newItem(itProduct, QStringLiteral("BB-USED"));
    // The roll is made only to name this product as its parent, which supplies the Child Item
    // reason.
    newItem(itRollStock, {}, used);
    con().execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, Item) VALUES ('    9999', 'Q', 1, :I)"),
                  {{QStringLiteral("I"), key(used)}});
    ASSERT_TRUE(dm->FindItem(used));
    EZarnException e(QString{});
    EXPECT_EQ(refusal([&] { dm->Delete(); }, &e), 6069);
    EXPECT_EQ(e.inserted(), QList<int>{139});
    ASSERT_EQ(e.args().size(), 1);
    // Both reasons arrive as one argument: each starts on a new line, a comma divides them and a
    // full stop ends the list.
    EXPECT_EQ(e.args().first().toString(), QStringLiteral("\rDocument Line,\rChild Item."));
    // One entry in spite of two reasons, and none from the stocked item, so the hook ran once in
    // all.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Checking Item, please wait...")});
    EXPECT_EQ(PleaseWaitBox(), nullptr) << "closed in every case";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), used), 1);

    // A free item goes with its factors and stock rows, in one unit.
    const QString free = newItem(itProduct, QStringLiteral("BB-FREE"));
    // A stock row with 0 on hand does not keep an item from being deleted; it is removed along
    // with it.
    con().execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 0)"),
                  {{QStringLiteral("I"), key(free)}});
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), free), 1);
    ASSERT_TRUE(dm->FindItem(free));
    bool rebuilt = false;
    dm->rebuildTree = [&] { rebuilt = true; };
    dm->Delete();
    EXPECT_TRUE(rebuilt);
    for (const char *sql : {"SELECT COUNT(*) FROM ITEM WHERE ITEM = :I", "SELECT COUNT(*) FROM ItemFactors WHERE Item = :I",
                            "SELECT COUNT(*) FROM ItemDet WHERE Item = :I"})
        EXPECT_EQ(count(QLatin1String(sql), free), 0) << sql;
}

// The rows that name an item, for one number.
QList<int> referenceCounts(db::Connection &con, const QString &itemNo)
{
    // The order of the queries is the order of the counts, and the callers compare whole lists. A
    // table added here needs another entry in each of their expected lists.
    QList<int> counts;
    for (const char *sql : {"SELECT COUNT(*) FROM ITEM WHERE ITEM = :I", "SELECT COUNT(*) FROM ItemFactors WHERE Item = :I",
                            "SELECT COUNT(*) FROM ItemDet WHERE Item = :I", "SELECT COUNT(*) FROM ITEM WHERE PARENTITEM = :I",
                            "SELECT COUNT(*) FROM OEDet WHERE Item = :I", "SELECT COUNT(*) FROM KitDetails WHERE Item = :I",
                            "SELECT COUNT(*) FROM PresetDetails WHERE Item = :I",
                            "SELECT COUNT(*) FROM IPReserve WHERE ITEM = :I"})
        counts << con.scalar(QLatin1String(sql), {{QStringLiteral("I"), key(itemNo)}}).toInt();
    return counts;
}

// One row is planted in each place that names an item, so a place the renumbering misses shows up
// as a 1 under the old number and a 0 under the new one.
TEST_F(ItemRulesTest, RenumberingMovesEveryReferenceOrNothing)
{
    const QString product = newItem(itProduct, QStringLiteral("BB-OLD"));
    // The roll supplies the PARENTITEM reference, the one that sits in ITEM itself.
    newItem(itRollStock, {}, product);
    const db::Params p{{QStringLiteral("I"), key(product)}};
    con().execute(QStringLiteral("INSERT INTO ItemDet (Item, ItemLoc, Onhand) VALUES (:I, 1, 0)"), p);
    con().execute(QStringLiteral("INSERT INTO OEDet (Number, Type, RecordNo, Item) VALUES ('    9998', 'Q', 1, :I)"), p);
    con().execute(QStringLiteral("INSERT INTO KitDetails (KitID, Item) VALUES (77, :I)"), p);
    con().execute(QStringLiteral("INSERT INTO PresetDetails (PresetID, Item) VALUES (77, :I)"), p);
    con().execute(QStringLiteral("INSERT INTO IPReserve (RESERVENO, ITEM, QUANTITY) VALUES (77, :I, 2)"), p);
    const QList<int> before = referenceCounts(con(), product);
    ASSERT_EQ(before, (QList<int>{1, 1, 1, 1, 1, 1, 1, 1}));

    // A failure on the way changes nothing.
    ASSERT_TRUE(dm->FindItem(product));
    // Raises a database error just before the references are moved, at a point where a half-done
    // change would be visible in the counts.
    dm->Rules().beforeReferencesMoved = [] { throw db::DbError(QStringLiteral("disk full")); };
    // The text answer fills in the number dialog and the ok closes the error box that follows.
    prompter->addAnswers({QStringLiteral("text bb-new"), QStringLiteral("ok")});
    prompter->clearRecords();
    EXPECT_FALSE(dm->ChangeItemNumber());
    ASSERT_FALSE(prompter->records().isEmpty());
    EXPECT_EQ(prompter->records().last().number, 6533);
    EXPECT_EQ(referenceCounts(con(), product), before);
    EXPECT_EQ(referenceCounts(con(), QStringLiteral("BB-NEW")), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(item()["ITEM"].asString(), key(product)) << "the row shows its own number again";
    // The failed attempt leaves the row open, so it is dropped before the second attempt starts.
    item().cancel();

    // The same number is refused and asked again; then everything follows.
    dm->Rules().beforeReferencesMoved = {};
    // Three answers for two rounds of the dialog: bb-old is the item's present number and brings
    // up 6532, ok closes that message, and bb-new is then accepted.
    prompter->addAnswers({QStringLiteral("text bb-old"), QStringLiteral("ok"), QStringLiteral("text bb-new")});
    prompter->clearRecords();
    EXPECT_TRUE(dm->ChangeItemNumber());
    EXPECT_EQ(prompter->remaining(), 0);
    QList<int> shown;
    for (const ui::PromptRecord &r : prompter->records())
        if (r.kind == ui::MessageKind::Error)
            shown << r.number;
    // Exactly one error, for the repeated number; the successful second entry adds none.
    EXPECT_EQ(shown, QList<int>{6532});
    EXPECT_EQ(referenceCounts(con(), QStringLiteral("BB-NEW")), before);
    EXPECT_EQ(referenceCounts(con(), product), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(item().state(), db::DataSetState::Edit) << "back in edit";
    EXPECT_TRUE(dm->NeedTreeRefresh);
    item().cancel();
}

TEST_F(ItemRulesTest, RenumberingRefusesKitsAndNumbersInUse)
{
    const QString kit = newItem(itKit, QStringLiteral("BB-KIT"));
    ASSERT_TRUE(dm->FindItem(kit));
    // One answer is enough, because a kit is refused before any number is asked for. The single
    // record below confirms it.
    prompter->addAnswers({QStringLiteral("ok")});
    prompter->clearRecords();
    EXPECT_FALSE(dm->ChangeItemNumber());
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 6531);
    EXPECT_EQ(prompter->records().first().text, FormatZarnMessage(6531, {387}, {}));

    const QString taken = newItem(itProduct, QStringLiteral("BB-TAKEN"));
    const QString mine = newItem(itProduct, QStringLiteral("BB-MINE"));
    ASSERT_TRUE(dm->FindItem(mine));
    // The dialog refuses the number in use and stays open; Cancel ends it.
    prompter->addAnswers({QStringLiteral("text bb-taken"), QStringLiteral("ok"), QStringLiteral("cancel")});
    prompter->clearRecords();
    EXPECT_FALSE(dm->ChangeItemNumber());
    EXPECT_EQ(prompter->remaining(), 0);
    QList<int> shown;
    for (const ui::PromptRecord &r : prompter->records())
        if (r.kind == ui::MessageKind::Error)
            shown << r.number;
    // Only error boxes are gathered, so the list shows that the number in use was refused once and
    // that the cancel caused no further message.
    EXPECT_EQ(shown, QList<int>{6004});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), taken), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), mine), 1);
    EXPECT_EQ(item().state(), db::DataSetState::Edit) << "left in edit";
    item().cancel();
}

// Checks the Autogen button by itself. The dialogs here are never accepted, yet the counter has
// moved, so a number is used up when it is proposed and not when it is taken.
TEST_F(ItemRulesTest, AutogenTakesTheTypesCounterUntilANumberIsFree)
{
    struct Case {
        int type;
        const char *counter;
        // A double holds 99999999999999 exactly, as it lies below 2 to the power of 53.
        double start;
        const char *takenFirst; // an item holding the first number, or null
        const char *expected;
        double after;
    };
    // In the third case the letter R and fourteen nines fill the 15 characters an item number may
    // have, so the counter starts over at 1. In the second, R41 is held by another item, so R42 is
    // proposed and 43 is left.
    const std::vector<Case> cases = {
        {itRollStock, "IPSUBGRPNO", 41, nullptr, "R41", 42},
        {itRollStock, "IPSUBGRPNO", 41, "R41", "R42", 43},
        {itRollStock, "IPSUBGRPNO", 99999999999999.0, nullptr, "R99999999999999", 1},
        {itSample, "IPSUBGRPNO", 7, nullptr, "Z7", 8},
        {itShortEnd, "IPSUBGRPNO", 7, nullptr, "S7", 8},
        {itStockItem, "IPITEMNO", 800, nullptr, "R800", 801},
        {itProduct, "IPITEMNO", 800, nullptr, "800", 801},
        // Expense items from IPITEMNO, as the save numbers them.
        {itExpenseItem, "IPITEMNO", 9, nullptr, "9", 10},
        {itKit, "NEXTKIT", 12, nullptr, "12", 13},
    };
    for (const Case &c : cases) {
        // Set anew for each case, so unlike the cases for saved items these do not depend on their
        // order.
        setSys(c.counter, c.start);
        // Written straight to the table and not through a save, so that holding the number does
        // not itself touch a counter. The row is removed again at the end of the case.
        if (c.takenFirst)
            con().execute(QStringLiteral("INSERT INTO ITEM (ITEM, TYPE) VALUES (:I, 1)"),
                          {{QStringLiteral("I"), key(QLatin1String(c.takenFirst))}});
        TfrmNewItemNo dlg(c.type, sys->MainCon());
        dlg.show();
        EXPECT_FALSE(dlg.bbnOK->isEnabled());
        dlg.bbnAutogen->click();
        EXPECT_EQ(dlg.edItemNumber->text(), key(QLatin1String(c.expected))) << c.expected;
        EXPECT_TRUE(dlg.bbnOK->isEnabled());
        EXPECT_EQ(sysNumber(c.counter), c.after) << c.expected;
        if (c.takenFirst)
            con().execute(QStringLiteral("DELETE FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), key(QLatin1String(c.takenFirst))}});
    }
}

// Compares the list and the schema in both directions. Every listed column must be declared, and
// every declared text column with ITEM in its name must be listed or named as an exception.
TEST_F(ItemRulesTest, TheNumberColumnListNamesEveryDeclaredColumnThatHoldsAnItem)
{
    QStringList listed;
    for (const schema::ItemNumberColumn &c : schema::ItemNumberColumns()) {
        const db::TableDef *t = db::SchemaRegistry::instance().find(QLatin1String(c.table));
        // An assertion and not an expectation, because the table is used on the next lines.
        ASSERT_NE(t, nullptr) << c.table;
        ASSERT_NE(t->field(QLatin1String(c.column)), nullptr) << c.table << "." << c.column;
        // Upper-cased on both sides, so a difference in letter case between the list and the
        // schema does not count as a missing column.
        listed << (t->name + QLatin1Char('.') + QLatin1String(c.column)).toUpper();
    }
    // Columns that hold something else under a name with ITEM in it.
    const QStringList notItems = {QStringLiteral("ITEM.ITEMMSTR"), QStringLiteral("APBTCHDTOEDET.ITEMDESC"),
                                  QStringLiteral("SKIVRAMAPPING.SKIVRAITEM")}; // the floor-plan file's own code
    for (const db::TableDef *t : db::SchemaRegistry::instance().tables())
        for (const db::FieldDef &f : t->fields) {
            const QString name = (t->name + QLatin1Char('.') + f.name).toUpper();
            // Passes over columns that are not text, names without ITEM, the exceptions above and
            // tables whose names start with #. A new text column with ITEM in its name fails the
            // test until it is listed or excepted.
            if (f.type != db::FieldType::String || !f.name.contains(QLatin1String("ITEM"), Qt::CaseInsensitive) ||
                notItems.contains(name) || t->name.startsWith(QLatin1Char('#')))
                continue;
            EXPECT_TRUE(listed.contains(name)) << name.toStdString() << " names an item but is not in the list";
        }
}

} // namespace
} // namespace zarn::ad::test

namespace zarn::ad::test {
namespace {

TEST_F(ItemRulesTest, TheNumberDialogShowsItsCaptionsAndTakesATypedNumberAsTheItemFileStoresIt)
{
    const QString taken = newItem(itProduct, QStringLiteral("BB-HELD"));
    TfrmNewItemNo dlg(itRollStock, sys->MainCon());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Item Number"));
    EXPECT_EQ(dlg.lbMessage->text(), QStringLiteral("Please enter the new Item Number"));
    EXPECT_EQ(dlg.lbItemNumber->text(), QStringLiteral("Item Number :"));
    EXPECT_EQ(dlg.bbnAutogen->text(), QStringLiteral("&Autogen"));
    EXPECT_EQ(dlg.edItemNumber->maxLength(), 15);
    // OK is there from the start but stays disabled until the field has a number.
    EXPECT_TRUE(dlg.bbnOK->isVisible());
    EXPECT_FALSE(dlg.bbnOK->isEnabled());
    dlg.grab().save(QDir(zarn::test::artifactDir()).filePath(QStringLiteral("NewItemNumber.png")));

    // A number in use: 6004, and the dialog stays open with the text selected.
    prompter->addAnswers({QStringLiteral("ok")});
    prompter->clearRecords();
    dlg.edItemNumber->setText(QStringLiteral("bb-held"));
    dlg.bbnOK->click();
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 6004);
    // A result of 0 is also what a rejected dialog gives, so the visibility check that follows is
    // needed to tell a dialog still open from a cancelled one.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(dlg.isVisible());
    // Pressing OK puts the text into its stored form before looking it up, so even a refused
    // bb-held now reads upper-cased and padded.
    EXPECT_EQ(dlg.edItemNumber->text(), key(taken));
    // A free one, typed in lower case, is taken upper-cased and right-justified.
    dlg.edItemNumber->setText(QStringLiteral(" r77 "));
    dlg.bbnOK->click();
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg.ItemNo(), key(QStringLiteral("R77")));
}

} // namespace
} // namespace zarn::ad::test

namespace zarn::ad::test {
namespace {

// Description and alias name are each built from the other, so this also checks that a change runs
// through the chain once and then stops.
TEST_F(ItemRulesTest, TheTemplateInForceRewritesTheColumnsBuiltFromAChangedOne)
{
    // The three case settings differ so that each can be seen in its result: 0 goes with Twist
    // Plain, 2 with TWIST PLAIN and 1 with twist plain loop.
    con().execute(QStringLiteral("INSERT INTO ItemTmpl (ID, TEMPLATE, \"DESC\", DESCCASE, ALIASNAME, ANAMECASE, ALIASDESC, "
                                 "ADESCCASE) VALUES ('    77', 'Ring', '<%FAMILY%> <%ALIASNAME%>', 0, '<%DESC%>', 2, "
                                 "'<%DESC%> loop', 1)"));
    struct Case {
        const char *what;
        QString templateId;
        bool building;
        const char *desc, *aliasName, *aliasDesc; // after the family is typed
    };
    const std::vector<Case> cases = {
        // "Plain" typed first made the alias name PLAIN; the family then
        // rebuilds the description from both, and the alias name and alias
        // description from it; the ring back to the description ends there.
        {"a template", QStringLiteral("77"), false, "Twist Plain", "TWIST PLAIN", "twist plain loop"},
        {"no template", QString(), false, "Plain", nullptr, nullptr},
        {"while building", QStringLiteral("77"), true, "Plain", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // Both switches are set before the row is appended. The rewriting needs a template and
        // must not take place while Building is on.
        dm->SetTemplateID(c.templateId);
        dm->Building = c.building;
        item().append();
        item()["DESC"].setAsString(QStringLiteral("Plain"));
        // Typing the family is what sets off the rebuild of the description: twist and the alias
        // name PLAIN give Twist Plain.
        item()["SORTKEY"].setText(QStringLiteral("twist"));
        EXPECT_EQ(item()["DESC"].asString(), QLatin1String(c.desc)) << c.what;
        if (c.aliasName) {
            EXPECT_EQ(item()["ALIASNAME"].asString(), QLatin1String(c.aliasName)) << c.what;
            EXPECT_EQ(item()["ALIASLDESC"].asString(), QLatin1String(c.aliasDesc)) << c.what;
        } else {
            // With no rewriting, even the description typed first must have left the aliases null.
            EXPECT_TRUE(item()["ALIASNAME"].isNull()) << c.what;
            EXPECT_TRUE(item()["ALIASLDESC"].isNull()) << c.what;
        }
        item().cancel();
    }
    // The last case leaves the flag on, and rewriting stays off as long as it is.
    dm->Building = false;
}

} // namespace
} // namespace zarn::ad::test

namespace zarn::ad::test {
namespace {

// The item row, its factor and both counters belong to one unit of work. An error in the last step
// must take back all of them.
TEST_F(ItemRulesTest, ASaveThatFailsAfterTheRowLeavesNothingWritten)
{
    // With the counter at 900 and no number typed, the item would have become 900, which is the
    // number looked for afterwards.
    setSys("IPITEMNO", 900);
    const double factors = sysNumber("NEXTFACTOR");
    item().append();
    fill(itProduct);
    // The default factor's insert fails after the item row is written.
    con().watchStatements([](const QString &sql) {
        // Lets the insert of the item row through and stops only the one into the factor table, in
        // whatever letter case the statement is written.
        if (sql.contains(QLatin1String("INSERT INTO"), Qt::CaseInsensitive) && sql.contains(QLatin1String("itemfactors"), Qt::CaseInsensitive))
            throw db::DbError(QStringLiteral("disk full"));
    });
    EXPECT_THROW(dm->Post(), db::DbError);
    // Takes the watcher off again, so that it no longer sees the statements of the checks below.
    con().watchStatements({});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE ITEM = :I"), QStringLiteral("900")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), QStringLiteral("900")), 0);
    EXPECT_EQ(sysNumber("IPITEMNO"), 900) << "the number went back with the unit";
    EXPECT_EQ(sysNumber("NEXTFACTOR"), factors);
    // No answer was queued either, as the box belongs after a completed save.
    EXPECT_TRUE(prompter->records().isEmpty()) << "no saved box for a save that did not happen";
}

TEST_F(ItemRulesTest, FactorsAreCopiedOnlyBetweenTwoProductsOrStockItems)
{
    const QString source = newItem(itProduct, QStringLiteral("BB-SRC"));
    // With the default factor from the save, the source now has two. The unusual values, 30 and
    // 999, let the copy be recognised later.
    con().execute(QStringLiteral("INSERT INTO ItemFactors (FactorID, Item, UOFM, Factor, Cost, BuffCost, Descript, QtyType, "
                                 "MinQty, MaxQty) VALUES (99001, :I, 'ROLL', 30, 55, 57, 'Roll of 30', 1, 0, 999)"),
                  {{QStringLiteral("I"), key(source)}});
    const QString stockItem = newItem(itStockItem, QStringLiteral("BB-STK"));
    const QString roll = newItem(itRollStock, QStringLiteral("BB-ROLL"));
    struct Case {
        QString target;
        int factorsAfter;
    };
    // The stock item receives both factors and the roll none. Copying the source onto itself
    // leaves it at 2 and does not double them.
    for (const Case &c : std::vector<Case>{{stockItem, 2}, {roll, 0}, {source, 2}}) {
        dm->CopyItemFactors(source, c.target);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), c.target), c.factorsAfter)
            << c.target.toStdString();
    }
    // The copy must match in its values but have a FactorID other than 99001, so each copied row
    // gets a number of its own.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I AND Descript = 'Roll of 30' AND "
                                          "Factor = 30 AND QtyType = 1 AND MaxQty = 999 AND FactorID <> 99001"),
                           {{QStringLiteral("I"), key(stockItem)}})
                  .toInt(),
              1);
    // A product made from a source takes the source's factors, not a default.
    dm->CopyFactorsFromSource = true;
    // Both settings have to be in place before the save, which reads them and then clears the
    // flag, so the next new product gets a plain default again.
    dm->SourceItem = source;
    const QString copy = newItem(itProduct, QStringLiteral("BB-COPY"));
    EXPECT_FALSE(dm->CopyFactorsFromSource) << "cleared by the save";
    // Two and not three: the copied factors replace the default that a new product otherwise
    // receives.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), copy), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I AND Descript = 'Default' AND Cost = 40"),
                    copy),
              1) << "the source's own default comes along";
}

} // namespace
} // namespace zarn::ad::test

namespace zarn::ad::test {
namespace {

// The entity is put into a typed account only when accounts are held per entity and the item is a
// sample. The product case shows the difference on the same row.
TEST_F(ItemRulesTest, ASampleWithAnEntityTakesTypedAccountsUnderItWhenAccountsAreHeldPerEntity)
{
    setSys("MULTIACCT", true);
    // Adds the account under entity 02, so that the rewritten 02-01-4000 is one that exists.
    con().execute(QStringLiteral("INSERT INTO ACCT (Acct, \"Desc\", \"Type\", Header, InvAcct) VALUES ('02-01-4000', "
                                 "'Sales - Floor Coverings (02)', 'IN', FALSE, FALSE)"));
    item().append();
    // Type and entity are set before the account is typed, because the account is rewritten at the
    // moment it is entered.
    item()["TYPE"].setAsInteger(itSample);
    item()["ENTITY"].setAsString(QStringLiteral("02"));
    item()["REVACCT"].setText(acct("4000"));
    EXPECT_EQ(item()["REVACCT"].asString(), QStringLiteral("02-01-4000"));
    // A product keeps what was typed.
    item()["TYPE"].setAsInteger(itProduct);
    item()["REVACCT"].setText(acct("4000"));
    EXPECT_EQ(item()["REVACCT"].asString(), acct("4000"));
    // All three segments empty clears it.
    item()["REVACCT"].setText(QStringLiteral("  -  -    "));
    EXPECT_TRUE(item()["REVACCT"].isNull());
    item().cancel();
}

// Passing prices on to the samples is not part of the product's own save. If it fails, the error
// is shown and the product keeps its new price, whereas a failed factor insert undoes the whole
// save.
TEST_F(ItemRulesTest, ASamplesPriceUpdateThatFailsIsShownAndTheProductStaysSaved)
{
    const QString product = newItem(itProduct, QStringLiteral("BB-PRICED"));
    const QString sample = newItem(itSample, {}, product);
    ASSERT_TRUE(dm->FindItem(product));
    item().edit();
    item()["PRICE_A"].setText(QStringLiteral("99"));
    con().watchStatements([](const QString &sql) {
        // The three conditions together pick out the update that carries prices to the child
        // items, so the product's own row is still written.
        if (sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive) && sql.contains(QLatin1String("BUFFCOST_E"), Qt::CaseInsensitive) &&
            sql.contains(QLatin1String("PARENTITEM"), Qt::CaseInsensitive))
            throw db::DbError(QStringLiteral("disk full"));
    });
    prompter->addAnswers({QStringLiteral("ok")});
    prompter->clearRecords();
    dm->Post();
    con().watchStatements({});
    // The error is the only box, so a single ok is enough; saving a changed item does not add a
    // saved box as a new one does.
    ASSERT_EQ(prompter->records().size(), 1);
    EXPECT_EQ(prompter->records().first().number, 6078);
    EXPECT_TRUE(prompter->records().first().text.contains(QLatin1String("disk full")));
    EXPECT_EQ(itemValue(product, "PRICE_A").toDouble(), 99.0);
    // The sample keeps 90 while its parent has 99.
    EXPECT_EQ(itemValue(sample, "PRICE_A").toDouble(), 90.0);
}

} // namespace
} // namespace zarn::ad::test
