// The stocktake report's worksheet, written from the demo shop's stock and
// read back by the stock-take load into an adjustment batch.
#include "StockFixture.h"

#include "zarn/base/RunFolders.h"
#include "zarn/db/Query.h"
#include "zarn/reports/StockReports.h"
#include "zarn/sheets/Workbook.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zarn::iptest {
namespace {

class StocktakeExport : public StockFixture {
protected:
    // The sheet of a fresh dialog, written into `dir` and shown.
    // With no folder set up the sheet goes to a folder of the run's own.
    QString writeSheet(const QTemporaryDir *dir, bool costs = false)
    {
        // The dialog is made afresh on each call, so no option or folder carries over from an
        // earlier sheet. A null `dir` becomes an empty SpreadsheetFolder, which is how the tests
        // say that none is set up.
        auto form = reports::TZarnReportBase::Create<reports::TfrmIpStkRpt>(dm->MainCon(), nullptr, QStringLiteral("ADMIN"));
        form->rptckbOptions->CheckBox(2)->setChecked(costs);
        form->Writer().SpreadsheetFolder = dir ? dir->path() : QString();
        QString shown;
        // The hook only records the path it is handed, which lets the test check that SaveToXL
        // shows the same file it returns.
        form->ShowSheet = [&shown](const QString &path) { shown = path; };
        const QString path = form->SaveToXL();
        EXPECT_FALSE(path.isEmpty());
        EXPECT_EQ(shown, path) << "the sheet is shown once written";
        // Both sides go through absolutePath, so the comparison is between folders written the
        // same way.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir ? dir->path() : SessionTempFolder()).absolutePath())
            << "in the spreadsheet folder";
        return path;
    }

    // The sheet row of `item` (trimmed) at `loc` (0: any), or 0.
    static int rowOf(sheets::Sheet &s, const QString &item, int locColumn, int loc)
    {
        // Row 1 holds the captions, so the search starts at 2, and 0 is free to mean not found.
        // The sheet carries item numbers without their padding, hence the trimmed key. With a
        // `locColumn` of 0 the location is not looked at and the first row of the item wins.
        for (int r = 2; r <= s.lastRow(); ++r)
            if (s.cell(r, 1).valueText() == item && (locColumn == 0 || int(s.cell(r, locColumn).number()) == loc))
                return r;
        return 0;
    }
};

// No spreadsheet folder set up: the workbook is not left in the shared
// temporary folder but in one of this run's own that only its user enters.
TEST_F(StocktakeExport, WithNoSpreadsheetFolderTheSheetGoesToAPrivateFolderOfTheRun)
{
    SessionTempFolder(); // made where it always is, outlasting this test's folder
    QTemporaryDir shared;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // Points the temporary folder at an empty one, so whatever the export drops there can be seen.
    // The old value goes back straight after the export, before any check, so that later tests do
    // not inherit a folder that is deleted with `shared`.
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString path = writeSheet(nullptr);
    qputenv("TMPDIR", savedTmp);
    EXPECT_TRUE(QDir(shared.path()).entryList(QDir::Files).isEmpty()) << "nothing in the shared folder itself";
    EXPECT_NE(QFileInfo(path).absolutePath(), QDir(shared.path()).absolutePath());
    // Masks out all but the read and enter bits of group and others, and expects nothing left. A
    // folder with mode 0700 passes; one with 0755 leaves all four bits and fails.
    EXPECT_EQ(QFile::permissions(QFileInfo(path).absolutePath())
                  & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(StocktakeExport, WithSeveralLocationsTheSheetHoldsItemLocationOnHandAndPhysicalAndTheLoadReadsItBack)
{
    multiLoc();
    const int loc = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    // On hand at the default location only, since with several locations the sheet has a row for
    // each item and location. It must be above 2 because the count entered later is 2 lower and
    // should stay positive.
    const double rollAtLoc = con().scalar(QStringLiteral("SELECT ONHAND FROM ItemDet WHERE ITEM = :I AND ItemLoc = :L"),
                                          {{QStringLiteral("I"), kAspenRoll}, {QStringLiteral("L"), loc}})
                                 .toDouble();
    ASSERT_GT(rollAtLoc, 2);
    QTemporaryDir dir;
    const QString path = writeSheet(&dir);
    {
        auto book = sheets::Workbook::open(path);
        sheets::Sheet &s = book->activeSheet();
        const std::pair<const char *, const char *> captions[] = {
            {"A1", "Item #"}, {"B1", "Loc. ID #"}, {"C1", "Location"}, {"D1", "Description"},
            {"K1", "On Hand"}, {"L1", "Committed"}, {"M1", "Physical"}};
        for (const auto &[cell, caption] : captions)
            EXPECT_EQ(s.cell(QLatin1String(cell)).text(), QLatin1String(caption)) << cell;
        // At least two item rows, so the loop below has something to check.
        ASSERT_GT(s.lastRow(), 2);
        for (int r = 2; r <= s.lastRow(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(s.cell(r, 11).kind(), sheets::CellKind::Number);
            EXPECT_EQ(s.cell(r, 13).number(), s.cell(r, 11).number()) << "Physical starts as the on hand";
        }
        const int r = rowOf(s, kAspenRoll.trimmed(), 2, loc);
        ASSERT_GT(r, 0);
        EXPECT_DOUBLE_EQ(s.cell(r, 11).number(), rollAtLoc);
        // Column E. The two location columns push everything after the item two places right, so
        // the cost that stands in C with one location stands here.
        EXPECT_TRUE(s.cell(r, 5).isEmpty()) << "no costs unless asked";
    }
    // The counter writes a count on one row; the others stay as written.
    {
        auto book = sheets::Workbook::open(path, sheets::Workbook::Access::ReadWrite);
        sheets::Sheet &s = book->activeSheet();
        // Only Physical (column 13) is changed. On Hand stays as exported, so this row alone has a
        // difference.
        s.setNumber(rowOf(s, kAspenRoll.trimmed(), 2, loc), 13, rollAtLoc - 2);
        book->save();
    }
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    // One line from the whole sheet: rows whose Physical still equals the on hand add nothing to
    // the batch.
    EXPECT_EQ(ip::LoadStockTakeSheet(b.rules(), *dm, path), 1);
    db::Query q(dm->MainCon(), QStringLiteral("SELECT ITEM, ItemLoc, QTY FROM IPAdjust WHERE BATCH = :B"));
    q.setParam(QStringLiteral("B"), batch);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // The sheet held the trimmed number, yet the batch line carries the item's full key again.
    EXPECT_EQ(q[QStringLiteral("ITEM")].asString(), kAspenRoll);
    EXPECT_EQ(q[QStringLiteral("ItemLoc")].asInteger(), loc);
    // The line holds the difference, not the count: with 10 on hand and 8 counted, QTY is -2.
    EXPECT_DOUBLE_EQ(q[QStringLiteral("QTY")].asFloat(), -2.0);
}

TEST_F(StocktakeExport, WithOneLocationOnHandAndPhysicalStandInIAndKAndTheLoadReadsThemBack)
{
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = FALSE"));
    // The setting was changed by SQL behind the data module's back, so its Sys record is read
    // again before the report and the load use it.
    dm->Sys().refresh();
    const double roll = onHand(kAspenRoll);
    QTemporaryDir dir;
    const QString path = writeSheet(&dir);
    {
        auto book = sheets::Workbook::open(path, sheets::Workbook::Access::ReadWrite);
        sheets::Sheet &s = book->activeSheet();
        EXPECT_EQ(s.cell(QStringLiteral("B1")).text(), QStringLiteral("Description"));
        EXPECT_EQ(s.cell(QStringLiteral("I1")).text(), QStringLiteral("On Hand"));
        EXPECT_EQ(s.cell(QStringLiteral("K1")).text(), QStringLiteral("Physical"));
        // Without the two location columns Physical ends the sheet at K, and L has no caption.
        EXPECT_TRUE(s.cell(QStringLiteral("L1")).isEmpty());
        const int r = rowOf(s, kAspenRoll.trimmed(), 0, 0);
        ASSERT_GT(r, 0);
        EXPECT_DOUBLE_EQ(s.cell(r, 9).number(), roll);
        EXPECT_DOUBLE_EQ(s.cell(r, 11).number(), roll);
        // A count above the on hand, and a fractional one, so the load must keep both the sign and
        // the decimals.
        s.setNumber(r, 11, roll + 1.5);
        // The load reads the file by its path, so the count has to be saved first.
        book->save();
    }
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    EXPECT_EQ(ip::LoadStockTakeSheet(b.rules(), *dm, path), 1);
    EXPECT_DOUBLE_EQ(con().scalar(QStringLiteral("SELECT QTY FROM IPAdjust WHERE BATCH = :B AND ITEM = :I"),
                                  {{QStringLiteral("B"), batch}, {QStringLiteral("I"), kAspenRoll}})
                         .toDouble(),
                     1.5);
}

TEST_F(StocktakeExport, WithShowCostsTheSheetCarriesEachRowsCostAndValueAndWithoutThemLeavesThemEmpty)
{
    con().execute(QStringLiteral("UPDATE Sys SET MULTILOC = FALSE"));
    dm->Sys().refresh();
    const double cost = con().scalar(QStringLiteral("SELECT COST FROM ITEM WHERE ITEM = :I"), {{QStringLiteral("I"), kAspenRoll}})
                            .toDouble();
    // Each pass writes into its own folder, so the second cannot read the first one's workbook.
    for (bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "costs" : "none");
        QTemporaryDir dir;
        const auto book = sheets::Workbook::open(writeSheet(&dir, costs));
        sheets::Sheet &s = book->activeSheet();
        EXPECT_EQ(s.cell(QStringLiteral("C1")).text(), QStringLiteral("Cost"));
        EXPECT_EQ(s.cell(QStringLiteral("D1")).text(), QStringLiteral("Value"));
        const int r = rowOf(s, kAspenRoll.trimmed(), 0, 0);
        ASSERT_GT(r, 0);
        // The captions in C and D are there either way; only the cells below them depend on the
        // option.
        EXPECT_EQ(s.cell(r, 3).isEmpty(), !costs);
        EXPECT_EQ(s.cell(r, 4).isEmpty(), !costs);
        if (costs) {
            // The cost is compared as shown text with two decimals, so a cost of 3.5 has to read
            // 3.50.
            EXPECT_EQ(s.cell(r, 3).text(), QString::number(cost, 'f', 2));
        }
    }
}

} // namespace
} // namespace zarn::iptest
