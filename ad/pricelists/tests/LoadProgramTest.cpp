// The loads as a new user meets them, in the real Administration program
// driven by a script on the demo shop: the mill's price list updating its
// products with the one it left out discontinued, the opening-stock sheet
// imported and posted, its batch then offered by Inventory/Purchasing's
// adjustments, and the program quit with a dialog open.
#include "DemoPriceLists.h"
#include "zarn/test/ModuleProgramTest.h"

#include "zarn/db/Connection.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Runs the real programs from scripts of user steps and then checks the database they leave
// behind. Each test works on its own shop dataset: demoBook writes the workbooks where a script
// needs one, run drives the Administration program to its end, and value reads the result over a
// new connection. The exit code is checked first, since the database says little about a script
// that broke off.
QString s(const char *t) { return QString::fromUtf8(t); }

class LoadProgram : public test::ModuleProgramTest {
protected:
    LoadProgram() : ModuleProgramTest(s("kvoad"), test::ShopDataset::Kind::Shop) {}
    // The demo's workbooks, as the dataset command writes them, in a folder of the test's.
    QString demoBook(const char *name)
    {
        // Writes all the demo's workbooks and returns the path of the one asked for. It has to
        // come before the run, because the script hands that path to the program.
        auto con = made.connect();
        tools::AddDemoPriceLists(*con, made.tempDir(), QDate::currentDate());
        return QDir(made.tempDir()).filePath(s(name));
    }
    QVariant value(const QString &sql, const db::Params &params = {})
    {
        // A connection per query, apart from the program's own, so a test sees only what the
        // program has committed.
        auto con = made.connect();
        return con->scalar(sql, params);
    }
};

TEST_F(LoadProgram, TheMillsPriceListUpdatesItsProductsAndTheOneLeftOutIsDiscontinued)
{
    const QString book = demoBook(tools::kDemoPriceListFile);
    // The steps run strictly in order, and the bare "ok", "yes" and "no" answer whatever prompt is
    // up at that point. A prompt added to or dropped from the load shifts every answer after it.
    const Run r = run({s("9"), s("ADMIN")}, issueTicket(),
                      {
                          s("do mniItemLoadUpdate"),
                          s("focus edID"),
                          s("type 2001"),
                          s("key Return"),
                          s("focus edEXCEL"),
                          s("type ") + book,
                          s("key Return"),
                          s("do bbnDoit"),
                          s("ok"),
                          // Items to Discontinue: the Berber in stone, ticked and discontinued.
                          s("do mniAll"),
                          s("do bbnOK"),
                          s("yes"),
                          s("no"),
                          s("no"),
                          s("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_TRUE(r.log.join(QLatin1Char('\n')).contains(s("5045"))) << qPrintable(r.log.join(QLatin1Char('\n')));
    // Item numbers are stored right-justified to 15, so ASPEN-OAT needs six blanks in front.
    // Without them the query would find no row and the price would read as 0.
    const auto item = [](const char *code) { return db::Params{{s("i"), s(code).rightJustified(15)}}; };
    EXPECT_EQ(value(s("SELECT PRICE FROM ITEM WHERE ITEM = :i"), item("ASPEN-OAT")).toDouble(), 154.90);
    EXPECT_EQ(value(s("SELECT PRICE FROM ITEM WHERE ITEM = :i"), item("BERBER-SAND")).toDouble(), 92.90);
    EXPECT_TRUE(value(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :i"), item("BERBER-STONE")).toBool());
    // "do mniAll" ticks every candidate, so this shows that a product claimed by a row never
    // became one.
    EXPECT_FALSE(value(s("SELECT DISCONTD FROM ITEM WHERE ITEM = :i"), item("BERBER-SAND")).toBool());
}

TEST_F(LoadProgram, TheOpeningStockSheetIsImportedAndPostedAndItsBatchWaitsInInventory)
{
    const QString book = demoBook(tools::kDemoOpeningStockFile);
    // Counted before the run, so that "IP" batches already in the dataset do not matter; only the
    // one added is tested.
    const int before = value(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'IP'")).toInt();
    Run r = run({s("9"), s("ADMIN")}, issueTicket(),
                {
                    s("do mniItemLoadOpeningStock"),
                    s("yes"),
                    s("do bbnImport"),
                    s("file ") + book,
                    s("ok"),
                    s("do bbnPost"),
                    s("ok"),
                    s("quit"),
                });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    ASSERT_EQ(value(s("SELECT COUNT(*) FROM BATCHTTL WHERE BATCHTYPE = 'IP'")).toInt(), before + 1);
    // The highest number among the lines with this description is taken as the batch just posted.
    const QString batch = value(s("SELECT MAX(BATCH) FROM IPADJUST WHERE [DESC] = 'Load Opening Stock'")).toString();
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM IPADJUST WHERE BATCH = :b"), {{s("b"), batch}}).toInt(), 2);
    // Rows the post passes over stay staged, so an empty table means that every imported line was
    // posted.
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM LoadOpenStock")).toInt(), 0);
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM ITEM WHERE LOCALREFNO = 'TCM-119001' AND TYPE = 1")).toInt(), 1);
    // The batch number just read goes into the script of a second program, which works on the same
    // dataset and must be able to pick it.
    r = runProgram(s("kvoip"), {s("9"), s("ADMIN")}, issueTicket(),
                   {s("do mnuInvEnterEditAdjustments"), s("pick ") + batch, s("quit")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
}

TEST_F(LoadProgram, QuitWithTheLoadDialogsOpenEndsTheProgram)
{
    for (const char *command : {"do mniItemLoadPrepare", "do mniItemLoadNewItems", "do mniItemLoadUpdate"}) {
        const Run r = run({s("9"), s("ADMIN")}, issueTicket(), {s(command), s("quit")});
        // EXPECT rather than ASSERT, so a failure with one dialog still lets the others be tried.
        EXPECT_EQ(r.exitCode, 0) << command << qPrintable(r.errors);
    }
    // Kept out of the loop because this command needs a "yes" before its dialog can be left open.
    const Run r = run({s("9"), s("ADMIN")}, issueTicket(), {s("do mniItemLoadOpeningStock"), s("yes"), s("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

} // namespace

namespace {

// A line typed by hand: Enter walks the details, the product's description
// and costs come with it, Enter on the bin saves the line and starts the next.
TEST_F(LoadProgram, ALineTypedByHandWalksTheDetailsWithEnterAndIsSavedOnTheBin)
{
    // Only the item, the quantity, the dye, the roll and the bin are typed; the other fields are
    // passed with Enter alone. Enter on the bin has already begun a second line, so "do bbnCancel"
    // must drop it before "do bbnOK" closes the dialog. Nothing is posted, which leaves the saved
    // line in the staging table for the checks below.
    const Run r = run({s("9"), s("ADMIN")}, issueTicket(),
                      {
                          s("do mniItemLoadOpeningStock"),
                          s("yes"),
                          s("do bbnAdd"),
                          s("focus dbeItem"),
                          s("type aspen-oat"),
                          s("key Return"),
                          s("key Return"),
                          s("shows Aspen Wool Loop 3.66m Oatmeal"),
                          s("key Return"),
                          s("type 5"),
                          s("key Return"),
                          s("key Return"),
                          s("key Return"),
                          s("key Return"),
                          s("type DL9"),
                          s("key Return"),
                          s("type RL9"),
                          s("key Return"),
                          s("type A9"),
                          s("key Return"),
                          s("do bbnCancel"),
                          s("do bbnOK"),
                          s("yes"),
                          s("quit"),
                      });
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    const QVariantList line = made.connect()->row(s("SELECT Item, Qty, Cost, Dye, Roll, BinLoc FROM LoadOpenStock"));
    // The row is empty when no line was saved, and indexing it below would then run out of range,
    // so the test stops here.
    ASSERT_EQ(line.size(), 6);
    // Typed as "aspen-oat", the number is stored upper-cased and justified.
    EXPECT_EQ(line[0].toString(), s("ASPEN-OAT").rightJustified(15));
    EXPECT_EQ(line[1].toDouble(), 5);
    EXPECT_EQ(line[2].toDouble(), 78.5) << "the product's level A cost";
    EXPECT_EQ(line[3].toString(), s("DL9"));
    EXPECT_EQ(line[4].toString(), s("RL9"));
    EXPECT_EQ(line[5].toString(), s("A9"));
    EXPECT_EQ(value(s("SELECT COUNT(*) FROM LoadOpenStock")).toInt(), 1) << "the started line was cancelled";
}

} // namespace
