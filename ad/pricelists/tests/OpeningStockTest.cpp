// Opening stock: the sheet's rows staged by the import (refused, skipped,
// taken once), the date a date cell holds, and the post that makes the rolls
// and one adjustment batch or, failing, nothing at all.
#include "LoadFixture.h"

#include "zarn/ad/OpeningStock.h"
#include "zarn/ad/PriceListForms.h"
#include "zarn/base/AcctSegments.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Table.h"
#include "zarn/test/Racers.h"
#include "zarn/ui/DataControls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace zarn;
using namespace zarn::ad;
using namespace zarn::loadtest;

namespace {

// Every test starts with one product, P-STOCK, and one roll of it, R-STOCK. The roll is there to
// be refused where a product is asked for. The helpers build a workbook and count what the import
// and the post leave in the tables.
class OpeningStock : public LoadFixture {
protected:
    OpeningStock()
    {
        addItem("P-STOCK", "Stock Twist 4m Grey", s("STOCK TWIST"));
        addItem("R-STOCK", "Stock Twist roll", QVariant(), 1, "P-STOCK");
        // These two costs are what a staged line takes over when none is typed, so 12.5 and 13.25
        // come back in the checks on staged lines, on posted rolls and in the calculator test.
        exec(s("UPDATE ITEM SET COST_A = 12.5, BUFFCOST_A = 13.25 WHERE ITEM = :i"), {{s("i"), item("P-STOCK")}});
        period = dm->Sys()[s("GLPERIOD")].asString();
        // The date is derived from the current ledger period instead of being fixed, so the tests
        // don't depend on which period the fixture's data is in.
        inPeriod = dm->DateInPeriod(period);
    }
    // A sheet row: A status, B product, C new number, D description, G..M.
    QVariantList row(const QVariant &status, const char *product, const QVariant &newItem, double qty,
                     const QVariant &date, const char *roll = "RL-1")
    {
        // Thirteen values fill columns A to M. Indexes 4 and 5 (E and F) stay empty, and the
        // location test overwrites index 5. Quantity is index 6, the date 7, cost and buff 8 and
        // 9, then dye, roll and bin. Moving a value here shifts the column it is read from.
        return {status, s(product), newItem, s("Loaded roll"), QVariant(), QVariant(), qty, date, 20.0, 21.0,
                s("DYE-7"), s(roll), s("C3")};
    }
    QString book(const QList<QVariantList> &rows)
    {
        // The captions take sheet row 1, so the first entry of rows lands in sheet row 2 and entry
        // n, counted from 0, in row n + 2. The cellText checks use these sheet numbers.
        QList<QVariantList> all{{s("Status"), s("Product")}};
        return write("stock.xlsx", all + rows);
    }
    int staged() { return value(s("SELECT COUNT(*) FROM LoadOpenStock")).toInt(); }
    int batches() { return value(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'IP'")).toInt(); }
    QString period;
    QDate inPeriod;
};

TEST_F(OpeningStock, TheImportSkipsDoneAndUnknownRowsTakesEachRowOnceAndKeepsADateCellsDate)
{
    const QDate date = inPeriod;
    // Sheet rows 2 to 6 are in turn: already done, unknown product, quantity zero, a good row with
    // its own roll number, and a good row with a product in small letters and no real date. Only
    // rows 5 and 6 may be staged.
    const QString b = book({row(s("done"), "P-STOCK", QVariant(), 5, date), row(QVariant(), "NO-SUCH", QVariant(), 5, date),
                            row(QVariant(), "P-STOCK", QVariant(), 0, date),
                            row(QVariant(), "P-STOCK", s("NEWROLL1"), 7.5, date),
                            row(QVariant(), "p-stock", QVariant(), 3, s("not a date"))});
    TfrmLoadOpeningStock w(*dm);
    {
        ui::ScopedScriptedPrompter p({"ok"});
        w.Import(b);
        EXPECT_EQ(numbers(*p), QList<int>{5045});
    }
    ASSERT_EQ(staged(), 2);
    const QVariantList first = con().row(s("SELECT Item, RNum, Qty, [Date], Cost, Buff, Roll, Dye, BinLoc, Description "
                                           "FROM LoadOpenStock ORDER BY ID"));
    EXPECT_EQ(first[0].toString(), item("P-STOCK"));
    EXPECT_EQ(first[1].toString(), item("NEWROLL1"));
    EXPECT_EQ(first[2].toDouble(), 7.5);
    EXPECT_EQ(first[3].toDate(), date) << "a date cell keeps its date";
    EXPECT_EQ(first[4].toDouble(), 20);
    EXPECT_EQ(first[5].toDouble(), 21);
    EXPECT_EQ(first[6].toString(), s("RL-1"));
    EXPECT_EQ(first[7].toString(), s("DYE-7"));
    EXPECT_EQ(first[8].toString(), s("C3"));
    EXPECT_EQ(first[9].toString(), s("Loaded roll"));
    // The row typed as p-stock is the one without a new number, so RNum IS NULL picks it out.
    EXPECT_EQ(value(s("SELECT MAX([Date]) FROM LoadOpenStock WHERE RNum IS NULL")).toDate(), QDate::currentDate())
        << "text that is no date gives today";
    // The import writes Done into the rows it took. Row 2 keeps its own small-letter done, so a
    // skipped row is not rewritten, and row 3 stays empty because its product is unknown.
    EXPECT_EQ(cellText(b, 5, 1), s("Done"));
    EXPECT_EQ(cellText(b, 6, 1), s("Done"));
    EXPECT_EQ(cellText(b, 2, 1), s("done"));
    EXPECT_EQ(cellText(b, 3, 1), QString());
    {
        ui::ScopedScriptedPrompter p({"ok"});
        // The same workbook goes in again, now with Done in rows 5 and 6. Row 2 shows that the
        // mark alone keeps an otherwise good row out, whatever its case.
        w.Import(b);
    }
    EXPECT_EQ(staged(), 2) << "a second import adds nothing";
    EXPECT_EQ(w.dbgItems->model()->rowCount(), 2);
}

TEST_F(OpeningStock, ARollNamedAsProductStopsTheImportThereWithItsReason)
{
    // The roll sits in the middle, in sheet row 3, with a good row on each side. That tells a stop
    // at the bad row from a skip: row 4 is good, yet it must not be staged.
    const QString b = book({row(QVariant(), "P-STOCK", QVariant(), 2, inPeriod),
                            row(QVariant(), "R-STOCK", QVariant(), 2, inPeriod),
                            row(QVariant(), "P-STOCK", QVariant(), 4, inPeriod)});
    TfrmLoadOpeningStock w(*dm);
    ui::ScopedScriptedPrompter p({"ok"});
    w.bbnImport->setEnabled(true);
    // The guard turns the exception thrown by Import into a message for the prompter, where its
    // number and text can be read. Called bare, the exception would end the test.
    ui::runGuarded([&] { w.Import(b); });
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records()[0].number, 6310);
    EXPECT_EQ(p->records()[0].text, LoadZarnResString(6310, {139, 143}));
    EXPECT_EQ(staged(), 1) << "the row before stays staged";
    // The import is not undone as a whole. A row staged before the stop keeps its Done mark, so a
    // later run with the sheet corrected does not take it twice.
    EXPECT_EQ(cellText(b, 2, 1), s("Done"));
    EXPECT_EQ(cellText(b, 3, 1), QString());
    EXPECT_EQ(cellText(b, 4, 1), QString());
}

TEST_F(OpeningStock, APostMakesOneBatchWithOneAdjustmentAndLeavesTheRowWhoseNumberIsTaken)
{
    db::Table t(dm->MainCon());
    // The rules object is not called by name again, but it works on the table: it checks values as
    // they are set and fills in cost and date. It therefore has to live as long as lines are being
    // added.
    TLoadOpenStockRules rules(*dm, t);
    t.open();
    // A null rnum leaves the number empty, and the post then gives the roll a number of its own,
    // one that starts with R.
    const auto stage = [&](const char *rnum, double qty, const char *bin) {
        t.append();
        t[s("Item")].setText(s("p-stock"));
        if (rnum)
            t[s("RNum")].setText(s(rnum));
        t[s("Qty")].setAsFloat(qty);
        t[s("BinLoc")].setAsString(s(bin));
        t.post();
    };
    stage("TAKEN", 3, "A1");
    stage(nullptr, 9.5, "B2");
    EXPECT_EQ(t[s("Cost")].asFloat(), 12.5) << "the product's level A cost";
    EXPECT_EQ(t[s("Date")].asDate(), inPeriod);
    // This has to come after the staging. A number already in use is refused when it is typed into
    // RNum, so the clash can only arise once the line is saved.
    addItem("TAKEN", "Someone else's", QVariant(), 5); // the first row's number goes meanwhile
    const int before = batches();
    TfrmLoadOpeningStock w(*dm);
    {
        ui::ScopedScriptedPrompter p({"ok"});
        w.actPost();
        // A post that leaves a row behind ends with message 17130. One that posts every line, as
        // in the location test, ends with 5045.
        EXPECT_EQ(numbers(*p), QList<int>{17130});
    }
    ASSERT_TRUE(w.lastPost);
    EXPECT_EQ(batches(), before + 1);
    const QString batch = w.lastPost->batch;
    EXPECT_EQ(value(s("SELECT PERIOD FROM BATCHTTL WHERE BATCH = :b"), {{s("b"), batch}}).toString(), period);
    ASSERT_EQ(w.lastPost->items.size(), 1);
    const QString roll = w.lastPost->items.first();
    EXPECT_TRUE(roll.trimmed().startsWith(QLatin1Char('R')));
    const QVariantList adjust = con().row(s("SELECT ITEM, QTY, TRANSCODE, [DESC], USERNAME FROM IPADJUST WHERE BATCH = :b"),
                                          {{s("b"), batch}});
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM IPADJUST WHERE BATCH = :b"), {{s("b"), batch}}).toInt(), 1);
    EXPECT_EQ(adjust[0].toString(), roll);
    EXPECT_EQ(adjust[1].toDouble(), 9.5);
    EXPECT_EQ(adjust[2].toString(), s("A"));
    EXPECT_EQ(adjust[3].toString(), s("Load Opening Stock"));
    EXPECT_EQ(adjust[4].toString(), s("ADMIN"));
    const QVariantList made = con().row(s("SELECT [TYPE], PARENTITEM, BinLocation, COST, BUFFCOST, REALLDESC, VENDOR "
                                          "FROM ITEM WHERE ITEM = :i"),
                                        {{s("i"), roll}});
    EXPECT_EQ(made[0].toInt(), 1);
    EXPECT_EQ(made[1].toString(), item("P-STOCK"));
    EXPECT_EQ(made[2].toString(), s("B2")) << "without stock per location the bin is the item's";
    EXPECT_EQ(made[3].toDouble(), 12.5);
    EXPECT_EQ(made[4].toDouble(), 13.25);
    // The roll's real description comes from the product's description, not from the product's own
    // real description, which is STOCK TWIST.
    EXPECT_EQ(made[5].toString(), s("Stock Twist 4m Grey"));
    EXPECT_EQ(made[6].toString(), kVendor);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ItemDet WHERE Item = :i"), {{s("i"), roll}}).toInt(), 0);
    EXPECT_EQ(staged(), 1);
    EXPECT_EQ(value(s("SELECT RNum FROM LoadOpenStock")).toString(), item("TAKEN"));
}

TEST_F(OpeningStock, AFailingPostMakesNoItemAndNoBatchAndKeepsEveryRow)
{
    db::Table t(dm->MainCon());
    TLoadOpenStockRules rules(*dm, t);
    t.open();
    for (double qty : {2.0, 4.0}) {
        t.append();
        t[s("Item")].setText(s("P-STOCK"));
        t[s("Qty")].setAsFloat(qty);
        t.post();
    }
    const int before = batches();
    const int items = value(s("SELECT COUNT(*) FROM ITEM")).toInt();
    int adjustments = 0;
    // The hook sees each statement on this connection and throws at the second insert into
    // IPADJUST. By then the first line's adjustment has gone through, so the unchanged counts
    // below prove a rollback and not merely an early stop.
    con().watchStatements([&adjustments](const QString &sql) {
        if (sql.startsWith(s("INSERT")) && sql.contains(s("IPADJUST"), Qt::CaseInsensitive) && ++adjustments == 2)
            throw db::DbError(s("disk I/O error"));
    });
    TfrmLoadOpeningStock w(*dm);
    ui::ScopedScriptedPrompter p({"ok"});
    // QPushButton::click does nothing on a disabled button, so this also relies on the window
    // having found the staged lines and enabled Post.
    w.bbnPost->click();
    // The hook holds a reference to a local counter, so it has to be removed before the test
    // returns.
    con().watchStatements({});
    EXPECT_EQ(numbers(*p).contains(5045), false);
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(batches(), before);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM")).toInt(), items);
    EXPECT_EQ(staged(), 2);
}

TEST_F(OpeningStock, ARowIsSavedOnlyWithEveryValueAndNamesWhatIsMissing)
{
    db::Table t(dm->MainCon());
    TLoadOpenStockRules rules(*dm, t);
    t.open();
    t.append();
    try {
        t.post();
        FAIL() << "saved without values";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6009);
        EXPECT_TRUE(e.message().contains(LoadZarnResString(123))) << qPrintable(e.message());
        EXPECT_TRUE(e.message().endsWith(QLatin1Char('.')));
    }
    // All cases are typed into the one row still being added. In turn they are an unknown product,
    // a roll given as product, a roll number already in use, a date with no such month, and two
    // negative amounts.
    struct Case {
        const char *field, *text;
        int number;
    } const cases[] = {{"Item", "NO-SUCH", 6006}, {"Item", "R-STOCK", 6310}, {"RNum", "P-STOCK", 6004},
                       {"Date", "31/31/2020", 6023}, {"Cost", "-1", 6106}, {"Buff", "-2", 6106}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        try {
            t[s(c.field)].setText(s(c.text));
            // No case expects 0, so getting here, which means the value was accepted, always fails
            // and prints the number that was due.
            EXPECT_EQ(c.number, 0);
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    t.cancel();
}

} // namespace

namespace {

// Two programs posting the same staged lines at once: each line is posted
// once, by one of them, and the other makes no second batch of them.
TEST_F(OpeningStock, TwoProgramsPostingAtOncePostEachLineOnce)
{
    const QString path = made.path();
    const int rounds = test::raceRounds(3);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        {
            // The table and its rules are closed at the end of this block, before the two programs
            // start, so the test itself holds nothing open during the race.
            db::Table t(dm->MainCon());
            TLoadOpenStockRules rules(*dm, t);
            t.open();
            for (double qty : {1.0, 2.0, 3.0}) {
                t.append();
                t[s("Item")].setText(s("P-STOCK"));
                t[s("Qty")].setAsFloat(qty);
                t.post();
            }
        }
        const int batchesBefore = batches();
        // Rounds share one database and earlier adjustments stay in it, so both counts are taken
        // afresh each round. RACER is the user name the racing program posts under.
        const int linesBefore = value(s("SELECT COUNT(*) FROM IPADJUST WHERE USERNAME = 'RACER'")).toInt();
        const QStringList said = test::race({{s("zarn_adpricelists_racer"), {path}}, {s("zarn_adpricelists_racer"), {path}}});
        const QString all = said.join(QLatin1Char('|'));
        // One program must post all 3 lines. The other may find nothing left and say posted 0, or
        // be refused with 6573. A split such as 1 and 2 fails, and a post of nothing must not add
        // a batch.
        const int posted = said.count(s("posted 3"));
        EXPECT_EQ(posted, 1) << all.toStdString();
        for (const QString &w : said)
            EXPECT_TRUE(w == s("posted 3") || w == s("posted 0") || w.startsWith(s("refused 6573"))) << all.toStdString();
        EXPECT_EQ(staged(), 0);
        EXPECT_EQ(batches(), batchesBefore + 1) << all.toStdString();
        EXPECT_EQ(value(s("SELECT COUNT(*) FROM IPADJUST WHERE USERNAME = 'RACER'")).toInt(), linesBefore + 3);
    }
}

} // namespace

namespace {

// Stock per location: the sheet's F names the location (a row without one
// is passed over), and the post keeps the bin on the roll's stock row.
TEST_F(OpeningStock, WithStockPerLocationTheLocationComesFromTheSheetAndTheBinGoesToTheStockRow)
{
    exec(s("UPDATE Sys SET MULTILOC = TRUE"));
    // The data module keeps its own copy of the Sys row, so the update reaches MultiLoc only after
    // this refresh.
    dm->Sys().refresh();
    ASSERT_TRUE(dm->MultiLoc());
    exec(s("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('LOADS', 'Loads Warehouse')"));
    const int loc = value(s("SELECT MAX(ID) FROM ItemLocations")).toInt();
    QVariantList located = row(QVariant(), "P-STOCK", s("LOCROLL1"), 6, inPeriod);
    // Index 5 is column F. Of the three rows one names a real location, one a number that no
    // location has, and one leaves F empty. Only the first is staged, and the import still ends
    // with its usual message.
    located[5] = double(loc);
    QVariantList unknown = row(QVariant(), "P-STOCK", s("LOCROLL2"), 6, inPeriod);
    unknown[5] = 999999.0;
    const QVariantList none = row(QVariant(), "P-STOCK", s("LOCROLL3"), 6, inPeriod);
    const QString b = book({located, unknown, none});
    TfrmLoadOpeningStock w(*dm);
    {
        ui::ScopedScriptedPrompter p({"ok"});
        w.Import(b);
        EXPECT_EQ(numbers(*p), QList<int>{5045});
    }
    ASSERT_EQ(staged(), 1);
    EXPECT_EQ(value(s("SELECT ItemLoc FROM LoadOpenStock")).toInt(), loc);
    {
        ui::ScopedScriptedPrompter p({"ok"});
        w.actPost();
        EXPECT_EQ(numbers(*p), QList<int>{5045});
    }
    const QString roll = item("LOCROLL1");
    // This is the reverse of the post without locations: there the bin is on the item and ItemDet
    // has no row, here ItemDet holds C3 and the item's own bin stays empty.
    EXPECT_EQ(value(s("SELECT BinLocation FROM ItemDet WHERE Item = :i AND ItemLoc = :l"), {{s("i"), roll}, {s("l"), loc}})
                  .toString(),
              s("C3"));
    const QVariant itemBin = value(s("SELECT BinLocation FROM ITEM WHERE ITEM = :i"), {{s("i"), roll}});
    EXPECT_TRUE(itemBin.isNull() || itemBin.toString().isEmpty());
    EXPECT_EQ(value(s("SELECT ItemLoc FROM IPADJUST WHERE ITEM = :i"), {{s("i"), roll}}).toInt(), loc);
}

} // namespace

namespace {

// Accounts per entity: a line's entity becomes the roll's, and the roll's
// accounts and the adjustment's account are rebuilt with it.
TEST_F(OpeningStock, WithAccountsPerEntityTheLinesEntityRebuildsTheRollsAccounts)
{
    exec(s("UPDATE Sys SET MULTIACCT = TRUE"));
    dm->Sys().refresh();
    ASSERT_TRUE(dm->MultiAcct());
    exec(s("INSERT INTO ENTITY (ENTITY, [DESC]) VALUES ('77', 'Loads Branch')"));
    const QVariantList accts = con().row(s("SELECT INVACCTS, COSACCTS, REVACCTS FROM ITEM WHERE ITEM = :i"),
                                         {{s("i"), item("ASPEN-OAT")}});
    // P-STOCK borrows the three accounts of ASPEN-OAT, so the post has full accounts to rebuild
    // and the test can compare them part by part.
    exec(s("UPDATE ITEM SET INVACCTS = :a, COSACCTS = :b, REVACCTS = :c WHERE ITEM = :i"),
         {{s("a"), accts[0]}, {s("b"), accts[1]}, {s("c"), accts[2]}, {s("i"), item("P-STOCK")}});
    {
        db::Table t(dm->MainCon());
        TLoadOpenStockRules rules(*dm, t);
        t.open();
        t.append();
        t[s("Item")].setText(s("P-STOCK"));
        t[s("RNum")].setText(s("ENTROLL1"));
        t[s("Qty")].setAsFloat(4);
        try {
            // The refusal must leave the row open, because the valid entity is typed into the same
            // row afterwards. ADD_FAILURE is used since FAIL would return from the test here.
            t[s("Entity")].setText(s("99"));
            ADD_FAILURE() << "an unknown entity was taken";
        } catch (const EZarnException &e) {
            EXPECT_EQ(e.number(), 6006);
            EXPECT_EQ(e.inserted(), QList<int>{90});
        }
        t[s("Entity")].setText(s("77"));
        t.post();
    }
    const OpeningStockPost post = PostOpeningStock(*dm, s("ADMIN"));
    ASSERT_EQ(post.items, QStringList{item("ENTROLL1")});
    const QVariantList made = con().row(s("SELECT ENTITY, INVACCT, COSACCT, REVACCT FROM ITEM WHERE ITEM = :i"),
                                        {{s("i"), item("ENTROLL1")}});
    EXPECT_EQ(made[0].toString(), s("77"));
    // Column i of the made item pairs with accts[i - 1], because column 0 is the entity. Only the
    // entity part may change to 77; cost centre and account stay those of the product.
    for (int i = 1; i <= 3; ++i) {
        const QString was = accts[i - 1].toString();
        EXPECT_EQ(made[i].toString(), BuildFullAccount(s("77"), CostCentreOfAccount(was), AccountOfAccount(was))) << i;
        EXPECT_EQ(EntityOfAccount(made[i].toString()), s("77")) << i;
    }
    const QString adjust = value(s("SELECT ACCT FROM IPADJUST WHERE ITEM = :i"), {{s("i"), item("ENTROLL1")}}).toString();
    EXPECT_EQ(EntityOfAccount(adjust), s("77"));
}

} // namespace

namespace {

TEST_F(OpeningStock, F5InACostOpensTheCalculatorAndPutsItsResultIntoTheLine)
{
    TfrmLoadOpeningStock w(*dm);
    w.actAdd();
    w.Staging()[s("Item")].setText(s("P-STOCK"));
    ui::DBEdit *cost = w.edits.value(s("Cost"));
    ASSERT_TRUE(cost);
    {
        // Each entry presses one calculator button. It starts from the field's 12.50, so plus, 2,
        // 5, equals gives 37.5, and btnPut writes that back. sendEvent returns only when the key
        // has been handled, so the script must be used up by then.
        ui::ScopedScriptedPrompter script({s("do btnPlus"), s("do btn2"), s("do btn5"), s("do btnEquals"), s("do btnPut")});
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QCoreApplication::sendEvent(cost, &f5);
        EXPECT_EQ(script->remaining(), 0);
    }
    EXPECT_EQ(w.Staging()[s("Cost")].asFloat(), 37.5) << "12.50 from the product, plus 25";
    w.actCancel();
}

} // namespace
