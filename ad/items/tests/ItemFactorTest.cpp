// Order factors, factor presets, stock locations and a stock item's parent,
// on a copy of the demo shop, through the rules the editors call.
#include "ItemFixture.h"

#include "zarn/ad/ItemFactorRules.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/test/LikeFindCases.h"

namespace zarn::ad::test {

// Calls the rules behind the editors directly, without a window, and checks both the refusal and
// what the tables hold afterwards. Each test makes its own items, presets or locations on the demo
// copy, then passes a row to a store, load, check or delete function. Refusals arrive as
// EZarnException: refusal() gives the number and can hand back the exception, while refusalText()
// also covers refusals that carry only a text. Rows accepted early in a test stay and count in its
// later overlap checks, so the order of the steps matters.
class ItemFactorTest : public ItemFixture {
protected:
    // A product whose costs every loaded factor starts with.
    QString product(const QString &family = QStringLiteral("BERBER"))
    {
        return key(newItem(itProduct, {}, {}, family));
    }

    // Factor and bounds are variants so that a case can leave them null, which is different from
    // 0. The id is not set, so storing the line adds a row. The description follows the factor: 30
    // gives "Roll of 30".
    TFactorLine factor(const QString &itemKey, QVariant f, int rule, QVariant min, QVariant max)
    {
        TFactorLine l;
        l.item = itemKey;
        l.uofm = QStringLiteral("ROLL");
        l.descript = QStringLiteral("Roll of ") + f.toString();
        l.factor = f;
        l.cost = 40.0;
        l.buffCost = 42.0;
        l.qtyType = rule;
        l.minQty = min;
        l.maxQty = max;
        return l;
    }

    // Reads the new row's ID back as the highest one, which holds only while IDs rise and nobody
    // else adds presets in between.
    qint64 newPreset(const QString &name)
    {
        con().execute(QStringLiteral("INSERT INTO ItemFactorPresets (Description) VALUES (:D)"), {{"D", name}});
        return con().scalar(QStringLiteral("SELECT MAX(ID) FROM ItemFactorPresets")).toLongLong();
    }

    // Puts every outcome into one string so that a table of cases can compare them: "accepted",
    // the number as text, or the message when the number is 0.
    QString refusalText(const std::function<void()> &action)
    {
        try {
            action();
            return QStringLiteral("accepted");
        } catch (const EZarnException &e) {
            return e.number() ? QString::number(e.number()) : e.message();
        }
    }

    int factors(const QString &itemKey)
    {
        return con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactors WHERE Item = :I"), {{"I", itemKey}}).toInt();
    }
};

namespace {

// These two refusals have no number, so refusalText() returns their wording and the cases compare
// against it.
const QString kOverlap = QStringLiteral("There is an overlap with the Quantity range selected.");
const QString kMinMax = QStringLiteral("Minimum Quantity must be less then the Maximum Quantity.");

} // namespace

TEST_F(ItemFactorTest, FactorRowsAreRefusedOrStoredAsTheTableOfCasesSays)
{
    const QString p = product();
    // The save gave the product its Default factor (factor 1, boundless).
    ASSERT_EQ(factors(p), 1);
    // The range 5 to 10 at factor 5 is the row that the overlap cases below are measured against.
    StoreItemFactor(*sys, factor(p, 5, fqRange, 5.0, 10.0));

    struct Case {
        const char *what;
        // A function and not a finished line, so that the row is built inside the loop when its
        // case runs.
        std::function<TFactorLine()> line;
        QString expected;
    };
    // Bounds belong to their range: 10 to 20 shares the 10 with 5 to 10 and is refused, while 11
    // to 20 is accepted. The same 1 to 20 is refused at factor 5 and accepted at 6. A row without
    // bounds covers every quantity, so 50 to 60 at factor 1 meets the Default row. The accepted
    // rows stay, and the 11 to 20 one is used again after the loop.
    const QList<Case> cases = {
        {"unknown item", [&] { return factor(key("NOSUCH"), 5, fqRange, 30.0, 40.0); }, QStringLiteral("6006")},
        {"factor 0", [&] { return factor(p, 0.0, fqAny, {}, {}); }, QStringLiteral("6406")},
        {"factor empty", [&] { return factor(p, QVariant(), fqAny, {}, {}); }, QStringLiteral("6009")},
        {"negative factor", [&] { return factor(p, -2, fqAny, {}, {}); }, QStringLiteral("6406")},
        {"negative bound", [&] { return factor(p, 7, fqRange, -1.0, 10.0); }, QStringLiteral("6503")},
        {"max below min", [&] { return factor(p, 7, fqRange, 10.0, 5.0); }, kMinMax},
        {"enclosing range", [&] { return factor(p, 5, fqRange, 1.0, 20.0); }, kOverlap},
        {"min inside", [&] { return factor(p, 5, fqRange, 8.0, 20.0); }, kOverlap},
        {"touching bound", [&] { return factor(p, 5, fqRange, 10.0, 20.0); }, kOverlap},
        {"boundless Any beside a range", [&] { return factor(p, 5, fqAny, {}, {}); }, kOverlap},
        {"beside the boundless Default", [&] { return factor(p, 1, fqRange, 50.0, 60.0); }, kOverlap},
        {"range after it", [&] { return factor(p, 5, fqRange, 11.0, 20.0); }, QStringLiteral("accepted")},
        {"another factor value", [&] { return factor(p, 6, fqRange, 1.0, 20.0); }, QStringLiteral("accepted")},
        {"less than, no max", [&] { return factor(p, 9, fqLessThan, 0.0, {}); }, QStringLiteral("6009")},
        {"greater than", [&] { return factor(p, 9, fqGreaterThan, 100.0, kFactorQtyTop); }, QStringLiteral("accepted")},
    };
    for (const Case &c : cases) {
        // Counted afresh for each case because accepted rows stay. A refused case must leave the
        // count as it was, an accepted one must add exactly one.
        const int before = factors(p);
        const QString got = refusalText([&] { StoreItemFactor(*sys, c.line()); });
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(factors(p), before + (got == QStringLiteral("accepted") ? 1 : 0)) << c.what;
    }

    // The missing list names what is missing, one per line.
    TFactorLine blank;
    blank.item = p;
    blank.qtyType = fqRange;
    // Only a holder: refusal() copies the exception it caught into it, so that the arguments can
    // be looked at afterwards.
    EZarnException caught(0);
    ASSERT_EQ(refusal([&] { StoreItemFactor(*sys, blank); }, &caught), 6009);
    // Each missing name is preceded by a carriage return, and the last ends in a full stop instead
    // of a comma. The two quantities are listed because the rule is Range, which needs both
    // bounds.
    EXPECT_EQ(caught.args().value(0).toString(),
              QStringLiteral("\rUnit of Measure,\rDescription,\rOrder Factor,\rCost,\rBuffered Cost,\r"
                             "Minimum Quantity,\rMaximum Quantity."));

    // An edited row is not compared with itself.
    const qint64 id =
        con().scalar(QStringLiteral("SELECT FactorID FROM ItemFactors WHERE Item = :I AND Factor = 5 AND MinQty = 11"),
                     {{"I", p}})
            .toLongLong();
    // The range 11 to 30 overlaps the row's own stored 11 to 20 but stays clear of 5 to 10. With
    // the id set, the stored version is left out of the comparison and the same id comes back.
    TFactorLine edited = factor(p, 5, fqRange, 11.0, 30.0);
    edited.id = id;
    EXPECT_EQ(StoreItemFactor(*sys, edited), id);
}

TEST_F(ItemFactorTest, OnlyProductsAndStockItemsHaveFactorsAndAFactorFindTakesWholeNumbers)
{
    // A roll needs a product as its parent. It is refused below with the same number as labour, so
    // its parent's having factors does not help it.
    const QString roll = key(newItem(itRollStock, {}, newItem(itProduct)));
    const QString labour = key(newItem(itLabour));
    const QString stock = key(newItem(itStockItem));
    EXPECT_EQ(refusal([&] { CheckFactorItem(con(), key("NOSUCH")); }), 6006);
    EXPECT_EQ(refusal([&] { CheckFactorItem(con(), labour); }), 6557);
    EXPECT_EQ(refusal([&] { CheckFactorItem(con(), roll); }), 6557);
    EXPECT_EQ(refusal([&] { CheckFactorItem(con(), stock); }), 0);

    // The text is checked while the query is being built, so the refusal comes without anything
    // being run against the database.
    EXPECT_EQ(refusal([&] { FactorListQuery(stock, TFactorFind::Factor, QStringLiteral("x"), TFactorFind::Description, false); }),
              6097);
    // A find by unit takes any text, bound: a quote finds nothing and breaks nothing.
    const TListQuery q = FactorListQuery(stock, TFactorFind::Unit, QStringLiteral("o'"), TFactorFind::Factor, true);
    EXPECT_FALSE(q.sql.contains(QStringLiteral("o'")));
    // The list query is wrapped as a subquery to count its rows, with its own parameters passed
    // along. The quote travels in those parameters, which is why it cannot end the statement
    // early.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM (") + q.sql + QStringLiteral(") X"), q.params).toInt(), 0);
    const TListQuery all = FactorListQuery(stock, TFactorFind::Factor, QStringLiteral("1"), TFactorFind::Unit, false);
    // The one row is the factor of 1 that the new stock item has without any being stored here.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM (") + all.sql + QStringLiteral(") X"), all.params).toInt(),
              1);
}

// The preset and location finds: '_', '%', '\\' and a quote match
// themselves, so only the rows holding them are listed.
TEST_F(ItemFactorTest, ThePresetAndLocationFindsListOnlyTheRowsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    int n = 0;
    for (const QString &text : zarn::test::LikeFindRows()) {
        newPreset(text);
        // Each text goes into both tables, so one loop over the cases can test both finds. The
        // short names L1, L2 and so on only keep the locations apart.
        con().execute(QStringLiteral("INSERT INTO ItemLocations (ShortName, FullName) VALUES (:S, :F)"),
                      {{"S", QStringLiteral("L%1").arg(++n)}, {"F", text}});
    }
    for (const auto &c : zarn::test::kLikeFindCases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QStringList only{QString::fromUtf8(c.listed)};
        // The whole list is compared, not just searched for the expected row, so a wildcard taken
        // as a pattern shows up as extra rows.
        EXPECT_EQ(listed(PresetListQuery(typed, false), "Description"), only) << "presets: " << c.typed;
        EXPECT_EQ(listed(LocationListQuery(TLocationFind::Long, typed, TLocationFind::Long, false), "FullName"), only)
            << "locations: " << c.typed;
    }
}

TEST_F(ItemFactorTest, PresetLinesOverlapOnlyWithinOneFactorAndALoadReplacesTheFactorsWhole)
{
    const qint64 preset = newPreset(QStringLiteral("Rolls and half rolls"));
    // The item is left empty because a preset line belongs to its preset, named by the preset
    // field set next.
    TFactorLine a = factor({}, 5, fqRange, 5.0, 10.0);
    a.preset = preset;
    StorePresetLine(con(), a);
    TFactorLine enclosing = factor({}, 5, fqRange, 1.0, 20.0);
    enclosing.preset = preset;
    EXPECT_EQ(refusalText([&] { StorePresetLine(con(), enclosing); }), kOverlap);
    // The same bounds, 1 to 20, that were refused at factor 5 are stored at 30, where no other
    // line stands.
    TFactorLine other = factor({}, 30, fqRange, 1.0, 20.0);
    other.preset = preset;
    StorePresetLine(con(), other);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemFactorPresetDetails WHERE PresetID = :P"), {{"P", preset}})
                  .toInt(),
              2);

    // The load copies unit, factor, description, rule and bounds at the item's costs.
    const QString p = product();
    // 12.5 and 13.75 differ from the 40 and 42 that factor() fills in, so the loaded row shows
    // whose costs were taken.
    con().execute(QStringLiteral("UPDATE ITEM SET Cost_A = 12.5, BuffCost_A = 13.75 WHERE ITEM = :I"), {{"I", p}});
    ASSERT_TRUE(LoadFactorPreset(*sys, p, preset));
    // Picks the line by factor 30, so that column needs no check of its own. The values are read
    // by position, in the order of the select list.
    const QVariantList row = con().row(QStringLiteral("SELECT UOFM, Factor, Descript, QtyType, MinQty, MaxQty, Cost, BuffCost "
                                                      "FROM ItemFactors WHERE Item = :I AND Factor = 30"),
                                       {{"I", p}});
    ASSERT_EQ(row.size(), 8);
    EXPECT_EQ(row[0].toString(), QStringLiteral("ROLL"));
    EXPECT_EQ(row[2].toString(), QStringLiteral("Roll of 30"));
    EXPECT_EQ(row[3].toInt(), fqRange);
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(row[5].toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(row[6].toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row[7].toDouble(), 13.75);
    EXPECT_EQ(factors(p), 2); // the Default factor went

    // With Cost_A 0 the load is refused before anything is deleted.
    const QString q = product(QStringLiteral("TWIST"));
    con().execute(QStringLiteral("UPDATE ITEM SET Cost_A = 0 WHERE ITEM = :I"), {{"I", q}});
    ASSERT_EQ(factors(q), 1);
    // The load needs a cost above 0 on the item. The count and the Default description are checked
    // afterwards, because a refusal after the delete would leave the product without factors.
    EXPECT_EQ(refusal([&] { LoadFactorPreset(*sys, q, preset); }), 6406);
    EXPECT_EQ(factors(q), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT Descript FROM ItemFactors WHERE Item = :I"), {{"I", q}}).toString(),
              QStringLiteral("Default"));
    // A preset that is gone does nothing.
    EXPECT_FALSE(LoadFactorPreset(*sys, p, preset + 100));
    EXPECT_EQ(factors(p), 2);
}

TEST_F(ItemFactorTest, LocationsKeepOneDefaultAndAreNotDeletedWhileNamed)
{
    const qint64 show = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'SHOW'")).toLongLong();
    const qint64 whse = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'")).toLongLong();
    // An id other than 0 updates that row. Storing it as the default has to clear the flag on the
    // others too, so SHOW is read back as well.
    StoreLocation(con(), {whse, QStringLiteral("WHSE"), QStringLiteral("Penrose Warehouse"), true});
    EXPECT_FALSE(con().scalar(QStringLiteral("SELECT DefaultLoc FROM ItemLocations WHERE ID = :I"), {{"I", show}}).toBool());
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT DefaultLoc FROM ItemLocations WHERE ID = :I"), {{"I", whse}}).toBool());
    EXPECT_EQ(refusal([&] { StoreLocation(con(), {0, {}, {}, false}); }), 6009);

    // An id of 0 adds a row, and the call returns the ID it was given.
    const qint64 spare = StoreLocation(con(), {0, QStringLiteral("YARD"), QStringLiteral("Back Yard"), false});
    struct Case {
        const char *table;
        QString expected;
    };
    // Rows naming the spare location, first in a document line, then also in
    // an AP batch line, which is checked first.
    con().execute(QStringLiteral("INSERT INTO OEDet (ItemLoc) VALUES (:L)"), {{"L", spare}});
    EZarnException caught(0);
    EXPECT_EQ(refusal([&] { DeleteLocation(con(), spare); }, &caught), 6047);
    EXPECT_EQ(caught.message(), QStringLiteral("This Location is used by 1 Document Line and cannot be deleted."));
    con().execute(QStringLiteral("INSERT INTO APBtchDtOEDet (ItemLoc) VALUES (:L)"), {{"L", spare}});
    // Two rows make the message use the plural and the count 2, where the single document line
    // above gave "1 Document Line".
    con().execute(QStringLiteral("INSERT INTO APBtchDtOEDet (ItemLoc) VALUES (:L)"), {{"L", spare}});
    EXPECT_EQ(refusal([&] { DeleteLocation(con(), spare); }, &caught), 6047);
    EXPECT_EQ(caught.message(), QStringLiteral("This Location is used by 2 AP Batch Order Lines and cannot be deleted."));
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations WHERE ID = :I"), {{"I", spare}}).toInt(), 1);
    // Both tables have to be cleared before the delete can succeed, as a row in either one is
    // enough to refuse it.
    con().execute(QStringLiteral("DELETE FROM APBtchDtOEDet WHERE ItemLoc = :L"), {{"L", spare}});
    con().execute(QStringLiteral("DELETE FROM OEDet WHERE ItemLoc = :L"), {{"L", spare}});
    DeleteLocation(con(), spare);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT COUNT(*) FROM ItemLocations WHERE ID = :I"), {{"I", spare}}).toInt(), 0);

    // An ID find takes a number only, and like the factor find it is refused while the query is
    // built.
    EXPECT_EQ(refusal([&] { LocationListQuery(TLocationFind::ID, QStringLiteral("x"), TLocationFind::Long, false); }), 6097);

    // No default among two: closing is refused; with one left it becomes the default.
    con().execute(QStringLiteral("UPDATE ItemLocations SET DefaultLoc = :F"), {{"F", false}});
    EXPECT_EQ(refusalText([&] { CheckLocationsOnClose(con()); }),
              QStringLiteral("Please set a Location as the Default Location"));
    // Leaves SHOW as the only location and still without the flag. The check then does more than
    // check: it writes the default itself, which the last line reads back.
    con().execute(QStringLiteral("DELETE FROM ItemLocations WHERE ID <> :I"), {{"I", show}});
    CheckLocationsOnClose(con());
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT DefaultLoc FROM ItemLocations WHERE ID = :I"), {{"I", show}}).toBool());
}

TEST_F(ItemFactorTest, AMovedRollTakesItsNewParentsFilingAndASampleKeepsItsOwn)
{
    // Kept as newItem() returned it, since that is the form newItem() is given as a parent. The
    // rules are given the key() form, so the code is converted where it is passed to them.
    const QString oldParent = newItem(itProduct);
    const QString newParent = key(newItem(itProduct, {}, {}, QStringLiteral("TWIST")));
    // The new parent is filed differently in every column compared below, so a value that was not
    // carried over cannot pass by chance.
    con().execute(QStringLiteral("UPDATE ITEM SET CLASS = 'VNL', SUBCLASS = 'SHT', SORTCOLOUR = 'GREY' WHERE ITEM = :I"),
                  {{"I", newParent}});
    const QString roll = key(newItem(itRollStock, {}, oldParent));
    const QString sample = key(newItem(itSample, {}, oldParent));

    // Blanks around the code and its case do not matter, and the result equals the stored key
    // exactly. Blanks alone give an empty code.
    EXPECT_EQ(StockCodeAsTyped(QStringLiteral("  ") + roll.trimmed().toLower() + QStringLiteral(" ")), roll);
    EXPECT_EQ(StockCodeAsTyped(QStringLiteral("  ")), QString());
    EXPECT_EQ(refusal([&] { CheckStockParent(con(), roll, key(oldParent)); }), 6542);
    EZarnException caught(0);
    EXPECT_EQ(refusal([&] { CheckStockChild(con(), TStockWhat::RollStock, sample); }, &caught), 6332);
    // Both mismatches carry the number 6332. The second inserted entry tells them apart: 143 when
    // rolls are expected, 144 when samples are.
    EXPECT_EQ(caught.inserted(), (QList<int>{139, 143}));
    EXPECT_EQ(refusal([&] { CheckStockChild(con(), TStockWhat::Samples, roll); }, &caught), 6332);
    EXPECT_EQ(caught.inserted(), (QList<int>{139, 144}));
    EXPECT_EQ(refusal([&] { CheckStockChild(con(), TStockWhat::RollStock, key("NOSUCH")); }), 6006);
    // A roll offered as its own parent fails with 6332, not with the 6542 that stands for the
    // parent it already has.
    EXPECT_EQ(refusal([&] { CheckStockParent(con(), roll, roll); }), 6332);

    ChangeStockParent(con(), TStockWhat::RollStock, roll, newParent);
    const QVariantList r =
        con().row(QStringLiteral("SELECT CLASS, SUBCLASS, SORTKEY, SORTCOLOUR, PARENTITEM FROM ITEM WHERE ITEM = :I"), {{"I", roll}});
    // The filing columns are trimmed before comparing, while PARENTITEM is compared whole because
    // newParent is already in key() form.
    EXPECT_EQ(r.value(0).toString().trimmed(), QStringLiteral("VNL"));
    EXPECT_EQ(r.value(1).toString().trimmed(), QStringLiteral("SHT"));
    EXPECT_EQ(r.value(2).toString().trimmed(), QStringLiteral("TWIST"));
    EXPECT_EQ(r.value(3).toString().trimmed(), QStringLiteral("GREY"));
    EXPECT_EQ(r.value(4).toString(), newParent);

    // For a sample only the parent changes. It keeps CPT and BERBER, although the new parent is
    // filed under VNL and TWIST.
    ChangeStockParent(con(), TStockWhat::Samples, sample, newParent);
    const QVariantList sm =
        con().row(QStringLiteral("SELECT CLASS, SORTKEY, PARENTITEM FROM ITEM WHERE ITEM = :I"), {{"I", sample}});
    EXPECT_EQ(sm.value(0).toString().trimmed(), QStringLiteral("CPT"));
    EXPECT_EQ(sm.value(1).toString().trimmed(), QStringLiteral("BERBER"));
    EXPECT_EQ(sm.value(2).toString(), newParent);
}

} // namespace zarn::ad::test

namespace zarn::ad::test {

TEST_F(ItemFactorTest, ARowHeldByAnotherWorkstationIsRefusedNamingItsHolder)
{
    const QString parent = newItem(itProduct);
    const QString other = key(newItem(itProduct, {}, {}, QStringLiteral("TWIST")));
    const QString roll = key(newItem(itRollStock, {}, parent));
    const qint64 whse = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE ShortName = 'WHSE'")).toLongLong();

    auto second = sys->MainCon()->clone();
    // Table and column names cannot be bound as parameters, so they are put into the text, and
    // only from literals in this test. The key value is bound.
    const auto recNo = [&](const char *table, const char *column, const QVariant &k) {
        return second->scalar(QStringLiteral("SELECT zrecno FROM %1 WHERE %2 = :K").arg(QLatin1String(table), QLatin1String(column)),
                              {{"K", k}})
            .toLongLong();
    };
    second->lockRecord(QStringLiteral("ItemLocations"), recNo("ItemLocations", "ID", whse));
    second->lockRecord(QStringLiteral("ITEM"), recNo("ITEM", "ITEM", roll));

    EZarnException caught(0);
    // The lock is taken in the constructor, so the refusal comes out of the declaration itself.
    // The number is not looked at here, only the message that begins with the holder.
    refusal([&] { TRowLock held(con(), QStringLiteral("ItemLocations"), QStringLiteral("ID"), whse); }, &caught);
    EXPECT_TRUE(caught.message().startsWith(QStringLiteral("Record locked by "))) << qPrintable(caught.message());
    EXPECT_EQ(refusal([&] { ChangeStockParent(con(), TStockWhat::RollStock, roll, other); }, &caught), 6095);
    EXPECT_EQ(caught.inserted(), QList<int>{504});
    // A refused change must leave the roll under its old parent, with nothing half written.
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{"I", roll}}).toString(), key(parent));

    // Let go, the same change goes through.
    second->unlockRecord(QStringLiteral("ITEM"), recNo("ITEM", "ITEM", roll));
    ChangeStockParent(con(), TStockWhat::RollStock, roll, other);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT PARENTITEM FROM ITEM WHERE ITEM = :I"), {{"I", roll}}).toString(), other);
}

} // namespace zarn::ad::test
