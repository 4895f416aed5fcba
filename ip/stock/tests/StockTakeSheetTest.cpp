// A count sheet written as the stocktake export lays it out, read back into
// an adjustment batch.
#include "StockFixture.h"

#include "zarn/common/StockTakeSheet.h"
#include "zarn/ip/Adjust.h"
#include "zarn/db/Query.h"

#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace zarn::iptest {
namespace {

// One data row of the sheet. Location, reference and count are texts, so that a row can hold an
// empty cell, a number, or a text that is no number.
struct SheetRow {
    const char *item; // nullptr: a number cell
    double itemNumber;
    const char *location; // nullptr: empty
    const char *reference, *count; // a number text, or anything else as text; nullptr: empty
};

QString writeSheet(const QString &path, const std::vector<SheetRow> &rows)
{
    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    int col = 0;
    for (const StockTakeSheetColumn &c : kStockTakeSheetColumns)
        worksheet_write_string(ws, 0, lxw_col_t(col++), std::string(c.caption).c_str(), nullptr);
    // The reader's column numbers start at 1 and the writer's at 0, so each use takes one off. The
    // argument true asks for the layout with a location column.
    const StockTakeSheetReadColumns at = StockTakeSheetRead(true);
    // Text that reads as a number becomes a number cell, as a spreadsheet would hold it: "25" is
    // stored as 25, while "abc" stays text. A nullptr leaves the cell out.
    const auto cell = [&](int r, int c, const char *v) {
        if (!v)
            return;
        bool number = false;
        const double d = QString::fromLatin1(v).toDouble(&number);
        if (number)
            worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c - 1), d, nullptr);
        else
            worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c - 1), v, nullptr);
    };
    int r = 1;
    for (const SheetRow &row : rows) {
        if (row.item)
            worksheet_write_string(ws, lxw_row_t(r), 0, row.item, nullptr);
        else
            worksheet_write_number(ws, lxw_row_t(r), 0, row.itemNumber, nullptr);
        cell(r, at.location, row.location);
        cell(r, at.onHand, row.reference);
        cell(r, at.physical, row.count);
        ++r;
    }
    // The library writes the file only on closing, so there is nothing to read at the path before
    // this.
    workbook_close(wb);
    return path;
}

class CountSheet : public StockFixture {};

// The count less the reference is the adjustment: 25 - 30 = -5 and 3 - 3.2 = -0.2. A row with no
// difference, a negative count or a text count is passed over, but an unknown item ends the load,
// so the UND-RUBBER11 row after it is never reached. Of seven rows, two become lines.
TEST_F(CountSheet, RowsBecomeStockTakeLinesUntilAnUnknownItemEndsTheLoad)
{
    multiLoc();
    const int loc = con().scalar(QStringLiteral("SELECT ID FROM ItemLocations WHERE DefaultLoc = TRUE")).toInt();
    // The rows hold bare pointers into this array, so it has to live until writeSheet is done.
    const QByteArray locText = QByteArray::number(loc);
    QTemporaryDir dir;
    const QString path = writeSheet(dir.filePath(QStringLiteral("count.xlsx")),
                                    {
                                        {"R-ASPEN-01", 0, locText.constData(), "30", "30.004"}, // equal once rounded
                                        {"R-ASPEN-01", 0, locText.constData(), "30", "-1"},     // no negative count
                                        {"R-ASPEN-01", 0, locText.constData(), "30", "25"},     // -5
                                        {"S-HARBOUR-01", 0, "0", "3.2", "3"},                  // item level
                                        {"UND-FOAM10", 0, locText.constData(), "310", "abc"},  // skipped
                                        {"NO-SUCH-ITEM", 0, nullptr, "1", "2"},                 // ends the load
                                        {"UND-RUBBER11", 0, locText.constData(), "240", "200"},
                                    });
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    EXPECT_EQ(ip::LoadStockTakeSheet(b.rules(), *dm, path), 2);
    db::Query q(dm->MainCon());
    // ListOrder gives back the order of the sheet, and the checks below go by position.
    q.setSql(QStringLiteral("SELECT ITEM, ItemLoc, QTY, \"DESC\" FROM IPAdjust WHERE BATCH = :B ORDER BY ListOrder"));
    q.setParam(QStringLiteral("B"), batch);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q[QStringLiteral("ITEM")].asString(), kAspenRoll);
    EXPECT_EQ(q[QStringLiteral("ItemLoc")].asInteger(), loc);
    EXPECT_DOUBLE_EQ(q[QStringLiteral("QTY")].asFloat(), -5.0);
    EXPECT_EQ(q[QStringLiteral("DESC")].asString(), QStringLiteral("Stock Take Adjustment"));
    q.next();
    EXPECT_EQ(q[QStringLiteral("ITEM")].asString().trimmed(), QStringLiteral("S-HARBOUR-01"));
    EXPECT_EQ(q[QStringLiteral("ItemLoc")].asInteger(), 0);
    // 3 - 3.2 has no exact binary value, hence the tolerance.
    EXPECT_NEAR(q[QStringLiteral("QTY")].asFloat(), -0.2, 1e-9);
}

TEST_F(CountSheet, ANumberInTheItemColumnIsThatItemNumber)
{
    // A short end, counted at item level, renamed to a number.
    con().execute(QStringLiteral("UPDATE ITEM SET ITEM = :N WHERE ITEM = :K"),
                  {{QStringLiteral("N"), ip::ItemKey(QStringLiteral("123"))}, {QStringLiteral("K"), QStringLiteral("   S-HARBOUR-01")}});
    QTemporaryDir dir;
    const QString path = writeSheet(dir.filePath(QStringLiteral("count.xlsx")), {{nullptr, 123, nullptr, "3.2", "3"}});
    multiLoc();
    const QString batch = newBatch();
    BatchLines b(*dm, batch);
    EXPECT_EQ(ip::LoadStockTakeSheet(b.rules(), *dm, path), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT ITEM FROM IPAdjust WHERE BATCH = :B"), {{QStringLiteral("B"), batch}}).toString(),
              ip::ItemKey(QStringLiteral("123")));
}

TEST_F(CountSheet, TheEditorsLoadShowsTheNewLinesAndSaysDoneEvenWhenTheLoadStopsEarly)
{
    QTemporaryDir dir;
    // Without stock per location: item in A, reference and count in I and K.
    const QString path = dir.filePath(QStringLiteral("count.xlsx"));
    {
        lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        const StockTakeSheetReadColumns at = StockTakeSheetRead(false);
        // Row 0 is left empty where the captions would be; the data starts on the row beneath.
        worksheet_write_string(ws, 1, lxw_col_t(at.item - 1), "R-ASPEN-01", nullptr);
        worksheet_write_number(ws, 1, lxw_col_t(at.onHand - 1), 30, nullptr);
        worksheet_write_number(ws, 1, lxw_col_t(at.physical - 1), 28.5, nullptr);
        // An unknown item here ends the load after one line, and the message must come up all the
        // same.
        worksheet_write_string(ws, 2, lxw_col_t(at.item - 1), "NOT-AN-ITEM", nullptr);
        worksheet_write_number(ws, 2, lxw_col_t(at.onHand - 1), 1, nullptr);
        worksheet_write_number(ws, 2, lxw_col_t(at.physical - 1), 2, nullptr);
        workbook_close(wb);
    }
    const QString batch = newBatch();
    ip::TfrmAdjustment f(batch, QStringLiteral("ADMIN"));
    // Queued before LoadSheet, since the prompt comes up inside that call.
    prompts->addAnswers({QStringLiteral("ok")});
    EXPECT_EQ(f.LoadSheet(path), 1);
    EXPECT_TRUE(shown(5045));
    EXPECT_EQ(f.tblIPAdjust.recordCount(), 1);
    f.tblIPAdjust.first();
    EXPECT_DOUBLE_EQ(f.tblIPAdjust[QStringLiteral("QTY")].asFloat(), -1.5);
    EXPECT_EQ(f.tblIPAdjust[QStringLiteral("DESC")].asString(), QStringLiteral("Stock Take Adjustment"));
    f.actOK();
}

} // namespace
} // namespace zarn::iptest
