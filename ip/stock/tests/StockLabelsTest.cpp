// Stock labels: the list, the labels made of its rows, the marking of the
// receipts behind them, and the dialog printing to a printer.
#include "StockFixture.h"

#include "zarn/base/Print.h"
#include "zarn/common/ItemTypes.h"
#include "zarn/common/Messages.h"
#include "zarn/db/Query.h"
#include "zarn/ip/StockLabels.h"
#include "zarn/ip/StockSQL.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/LikeFindCases.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace zarn::iptest {
namespace {

using namespace zarn::ip;

// Follows receipts from RECEIPTED through ReadStockLabelRows and BuildStockLabels to
// MarkStockLabelsPrinted, then takes the same path through the dialog, from a ticked row to the
// text of the printed PDF. Receipts are written with receipt() or with the logging SQL, and
// unprinted() or a plain count tells which of them were marked. Item, order and customer keys are
// padded with blanks on the left, so the literals carry the blanks wherever a key is stored or
// bound. s() only shortens the literals.
QString s(const char *t)
{
    return QString::fromLatin1(t);
}

class StockLabelsTest : public StockFixture {
protected:
    // Empties RECEIPTED first, so row and label counts depend only on what a test adds. Both
    // orders share one customer, salesman and job, so labels that come out separately for them
    // differ by order and not by customer.
    StockLabelsTest()
    {
        con().execute(s("DELETE FROM RECEIPTED"));
        con().execute(s("INSERT INTO CUST (ID, COMPANY, FIRSTNAME, BUSRES) VALUES ('  T901', 'Harbour Flooring', 'Ann', TRUE)"));
        con().execute(s("INSERT INTO JOBS (JOBNO, \"DESC\") VALUES ('  J901', 'Harbour refit')"));
        for (const char *n : {"  T5001", "  T5002"})
            con().execute(s("INSERT INTO OE (NUMBER, TYPE, ID, SALESMAN, JOBNO) VALUES (:N, 'O', '  T901', 'Mere Tane', '  J901')"),
                          {{s("N"), QLatin1String(n)}});
        // A multi order names each receipt's own document.
        con().execute(s("INSERT INTO IP (NUMBER, TYPE, ID) VALUES ('   TM1', 'M', 'V1')"));
    }
    // Writes one receipt against purchase order TM1. Without `loc` the location is stored as 0 and
    // not as NULL; a receipt with no location at all has to come from AddReceiptLogSQL, as in the
    // last test.
    void receipt(const QString &item, double q, const QString &oe, int loc = 0, bool printed = false)
    {
        con().execute(s("INSERT INTO RECEIPTED (ITEM, PONUMBER, QTY, ITEMLOC, OENUMBER, OETYPE, LABELPRNT) "
                        "VALUES (:I, '   TM1', :Q, :L, :O, 'O', :P)"),
                      {{s("I"), item}, {s("Q"), q}, {s("L"), loc}, {s("O"), oe}, {s("P"), printed}});
    }
    // A NULL mark counts as unprinted just like FALSE, so a receipt logged without the column set
    // is not missed.
    int unprinted(const QString &oe)
    {
        return con()
            .scalar(s("SELECT COUNT(*) FROM RECEIPTED WHERE OENUMBER = :O AND ((LABELPRNT = FALSE) OR (LABELPRNT IS NULL))"),
                    {{s("O"), oe}})
            .toInt();
    }
    // Reads in print mode, which gives a row for each receipt, because the labels need the single
    // quantities as well as their sum. An empty `oe` means no filter, so it cannot be used to pick
    // out receipts that name no order.
    QList<TStockLabel> labelsOf(TLabelShow show, const QString &oe = {})
    {
        TStockLabelChoice c;
        c.show = show;
        c.printMode = true;
        c.multiLoc = dm->MultiLoc();
        QList<TStockLabelRow> rows;
        for (const TStockLabelRow &r : ReadStockLabelRows(con(), c))
            if (oe.isEmpty() || r.oeNumber == oe)
                rows << r;
        return BuildStockLabels(*dm, rows, show, c.multiLoc);
    }
};

TEST_F(StockLabelsTest, TwoReceiptsOfOneRollForOneOrderMakeOneLabelWithTheirSumBothQuantitiesAndTheOrdersDocument)
{
    // The first two receipts share roll and order and become one label: 2 + 3.5 = 5.5, with "2.00,
    // 3.50" kept beside it. The third is the same roll for the same customer, but its other order
    // gives it a label of its own.
    receipt(kAspenRoll, 2, s("  T5001"));
    receipt(kAspenRoll, 3.5, s("  T5001"));
    receipt(kAspenRoll, 7, s("  T5002"));
    const QList<TStockLabel> labels = labelsOf(TLabelShow::Unprinted);
    ASSERT_EQ(labels.size(), 2);
    const TStockLabel &first = labels.first();
    EXPECT_EQ(first.item, kAspenRoll.trimmed());
    EXPECT_DOUBLE_EQ(first.qty, 5.5);
    EXPECT_EQ(first.qtys, s("2.00, 3.50"));
    EXPECT_EQ(first.custName, s("Harbour Flooring"));
    EXPECT_EQ(first.docType, s("Order"));
    EXPECT_EQ(first.docNumber.trimmed(), s("T5001"));
    EXPECT_EQ(first.jobDesc, s("Harbour refit"));
    EXPECT_EQ(first.poNumber, s("TM1"));
    EXPECT_DOUBLE_EQ(labels.at(1).qty, 7);
    EXPECT_EQ(labels.at(1).qtys, s("7.00"));
}

TEST_F(StockLabelsTest, MarkingPrintedTouchesOnlyTheReceiptsBehindTheLabelsInOneUnit)
{
    receipt(kAspenRoll, 2, s("  T5001"));
    receipt(kAspenRoll, 3, s("  T5001"));
    receipt(kAspenRoll, 7, s("  T5002"));
    // The result counts receipts, not labels: one label stands for the receipts of 2 and 3, so 2
    // comes back.
    EXPECT_EQ(MarkStockLabelsPrinted(con(), labelsOf(TLabelShow::Unprinted, s("  T5001"))), 2);
    EXPECT_EQ(unprinted(s("  T5001")), 0);
    EXPECT_EQ(unprinted(s("  T5002")), 1);
    // What stays listed as unprinted is the other order's receipt only.
    TStockLabelChoice c;
    const QList<TStockLabelRow> rows = ReadStockLabelRows(con(), c);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().oeNumber, s("  T5002"));
    // The list without print mode joins the two marked receipts into a single row of 2 + 3 = 5.
    c.show = TLabelShow::Printed;
    const QList<TStockLabelRow> printed = ReadStockLabelRows(con(), c);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_DOUBLE_EQ(printed.first().qty, 5);
    // A stock order's receipt names no document: its label marks it too.
    receipt(kAspenRoll, 1, QString());
    // labelsOf() would take an empty order as "all", so the label without an order is picked out
    // here; otherwise the T5002 receipt would be marked along with it.
    QList<TStockLabel> stock;
    for (const TStockLabel &l : labelsOf(TLabelShow::Unprinted))
        if (l.oeNumber.isEmpty())
            stock << l;
    ASSERT_EQ(stock.size(), 1);
    EXPECT_EQ(MarkStockLabelsPrinted(con(), stock), 1);
    EXPECT_EQ(unprinted(s("  T5002")), 1);
}

TEST_F(StockLabelsTest, AFindTextIsBoundSoAQuoteInItStillListsItsRows)
{
    // The doubled quotes are SQL escapes: the stored values are O'Brien Loop and B'7. That is why
    // "o'brien" finds the roll, ignoring case, while "o''brien" is taken literally and finds
    // nothing.
    con().execute(s("UPDATE ITEM SET \"DESC\" = 'O''Brien Loop', SUPPLYLOT = 'B''7' WHERE ITEM = :I"), {{s("I"), kAspenRoll}});
    receipt(kAspenRoll, 2, s("  T5001"));
    struct Case {
        int findBy;
        const char *text;
        int rows;
    } cases[] = {{lcDesc, "o'brien", 1}, {lcDesc, "o''brien", 0}, {lcDyeBatch, "b'7", 1}, {lcItem, "ASPEN", 1}, {lcItem, "' OR 1=1 --", 0}};
    for (const Case &k : cases) {
        TStockLabelChoice c;
        c.findBy = k.findBy;
        c.findText = QLatin1String(k.text);
        const TStockLabelSql sql = StockLabelListSql(c);
        // The typed text must not turn up in the statement itself, in either case of letters; row
        // counts alone would not show that it travels as a parameter.
        EXPECT_FALSE(sql.sql.contains(QLatin1String(k.text), Qt::CaseInsensitive)) << k.text;
        EXPECT_EQ(ReadStockLabelRows(con(), c).size(), k.rows) << k.text;
    }
}

// Typed '_', '%', '\\' and a quote match themselves: only the rolls whose
// description holds them are listed.
TEST_F(StockLabelsTest, AFindListsOnlyTheRollsHoldingWhatWasTypedWildcardsAndQuotesAlike)
{
    int n = 0;
    for (const QString &desc : zarn::test::LikeFindRows()) {
        // The counter keeps the keys unique, and the padding to 15 characters matches the width of
        // kAspenRoll. Each roll also gets a receipt, since the default choice lists only rolls
        // with something unprinted.
        const QString item = QStringLiteral("R-LIKE-%1").arg(++n).rightJustified(15);
        con().execute(s("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, CLASS, UOFMSALES) VALUES (:I, :D, :T, 'CPT', 'M')"),
                      {{s("I"), item}, {s("D"), desc}, {s("T"), ITToString(itRollStock)}});
        receipt(item, 1, s("  T5001"));
    }
    for (const auto &k : zarn::test::kLikeFindCases) {
        TStockLabelChoice c;
        c.findBy = lcDesc;
        c.findText = QString::fromUtf8(k.typed);
        QStringList listed;
        for (const TStockLabelRow &r : ReadStockLabelRows(con(), c))
            listed << r.desc;
        // Comparing the whole list checks both sides at once: the expected description is there,
        // exactly once, and no other roll slipped in through a wildcard.
        EXPECT_EQ(listed, QStringList{QString::fromUtf8(k.listed)}) << k.typed;
    }
}

TEST_F(StockLabelsTest, AllWithTwoLocationsOfOneRollGivesTwoRowsAndTwoLabels)
{
    multiLoc();
    con().execute(s("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('TA', 'Test A')"));
    con().execute(s("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('TB', 'Test B')"));
    const int a = con().scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'TA'")).toInt();
    const int b = con().scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'TB'")).toInt();
    // Clears the roll's existing location rows so that the two added next are its only ones. No
    // receipt is written in this test: the quantities 4 and 6 come from ItemDet.
    con().execute(s("DELETE FROM ItemDet WHERE ITEM = :I"), {{s("I"), kAspenRoll}});
    for (const auto &[loc, q] : {std::pair{a, 4.0}, std::pair{b, 6.0}})
        con().execute(s("INSERT INTO ItemDet (ITEM, ITEMLOC, ONHAND, BINLOCATION) VALUES (:I, :L, :Q, 'B1')"),
                      {{s("I"), kAspenRoll}, {s("L"), loc}, {s("Q"), q}});
    TStockLabelChoice c;
    c.show = TLabelShow::All;
    c.multiLoc = true;
    c.findBy = lcItem;
    c.findText = kAspenRoll.trimmed();
    EXPECT_EQ(ReadStockLabelRows(con(), c).size(), 2);
    QList<TStockLabel> labels;
    // labelsOf() sets no find text, so with All it can return labels of other items too; only this
    // roll's are kept. Label items are trimmed, hence the trimmed comparison.
    for (const TStockLabel &l : labelsOf(TLabelShow::All))
        if (l.item == kAspenRoll.trimmed())
            labels << l;
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.at(0).shortName, s("TA"));
    EXPECT_DOUBLE_EQ(labels.at(0).qty, 4);
    EXPECT_EQ(labels.at(1).shortName, s("TB"));
    EXPECT_DOUBLE_EQ(labels.at(1).qty, 6);
}

TEST_F(StockLabelsTest, TheDialogPrintsTheTickedRollsLabelAndMarksOnlyItsReceiptsWhilePreviewAndNoPrinterMarkNothing)
{
    receipt(kAspenRoll, 2, s("  T5001"));
    receipt(kAspenRoll, 3, s("  T5001"));
    receipt(kAspenRoll, 7, s("  T5002"));
    // Toggles the current row, so on a row already ticked it would clear the tick. The checks
    // below rely on the first row being order T5001.
    const auto tickFirst = [](TfrmStockLabels &form) {
        form.dbgStock->setFocus();
        form.ToggleCurrent();
    };
    {
        // No printer: told, nothing marked.
        DeclarePdfPrinter({});
        // On a machine with a real printer installed this part is skipped, because the refusal
        // cannot be brought about there.
        if (!PrinterInstalled()) {
            TfrmStockLabels form(*dm, s("ADMIN"));
            tickFirst(form);
            ui::ScopedScriptedPrompter script({s("ok")});
            EXPECT_FALSE(form.PrintLabels());
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records().first().number, 6547);
            EXPECT_EQ(unprinted(s("  T5001")), 2);
        }
    }
    // Left where a person can look at the label page.
    const QString pdf = test::artifactDir() + s("/stock-labels.pdf");
    // Removes the result of an earlier run, so the text read at the end can only come from this
    // one.
    QFile::remove(pdf);
    DeclarePdfPrinter(pdf);
    {
        TfrmStockLabels form(*dm, s("ADMIN"));
        EXPECT_FALSE(form.bbnOK->isEnabled());
        tickFirst(form);
        EXPECT_TRUE(form.bbnOK->isEnabled());
        // The ticked receipt's order document fills the notes.
        EXPECT_TRUE(form.mmoNotes->isEnabled());
        EXPECT_TRUE(form.mmoNotes->toPlainText().startsWith(s("Customer : T901 - Harbour Flooring"))) << form.mmoNotes->toPlainText().toStdString();
        // A second toggle clears the only tick and must disable the button again; the row is then
        // ticked once more for the cancelled run.
        form.ToggleCurrent();
        EXPECT_FALSE(form.bbnOK->isEnabled());
        tickFirst(form);
        // Answering the print prompt with cancel makes PrintLabels() return false, and both
        // receipts stay unprinted for the real run in the next block.
        ui::ScopedScriptedPrompter script({s("cancel")});
        EXPECT_FALSE(form.PrintLabels());
        EXPECT_EQ(unprinted(s("  T5001")), 2);
    }
    {
        TfrmStockLabels form(*dm, s("ADMIN"));
        tickFirst(form);
        ui::ScopedScriptedPrompter script({s("do bbnPrint")});
        EXPECT_TRUE(form.PrintLabels());
    }
    // Withdraws the declared PDF printer, which would otherwise still be in force for tests that
    // run later in this process.
    DeclarePdfPrinter({});
    EXPECT_EQ(unprinted(s("  T5001")), 0);
    EXPECT_EQ(unprinted(s("  T5002")), 1);
    const QString text = test::pdfText(pdf);
    // "5.00" is the sum and "2.00, 3.00" the receipts behind it; the remaining texts come from the
    // customer, order, job and purchase order.
    for (const char *shown : {"R-ASPEN-01", "5.00", "2.00, 3.00", "Harbour Flooring", "Mere Tane", "Harbour refit", "TM1"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

TEST_F(StockLabelsTest, TheDialogListsTheUnprintedRollOnceAndShowsItTickedWithItsNotes)
{
    receipt(kAspenRoll, 2, s("  T5001"));
    receipt(kAspenRoll, 3, s("  T5001"));
    TfrmStockLabels form(*dm, s("ADMIN"));
    form.show();
    // Two receipts of one roll and order fill a single row, whose quantity is checked below as 2 +
    // 3 = 5.
    ASSERT_EQ(form.dbgStock->model()->rowCount(), 1);
    form.ToggleCurrent();
    const QAbstractItemModel &m = *form.dbgStock->model();
    QStringList titles;
    for (int c = 0; c < m.columnCount(); ++c)
        titles << m.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(m.index(0, 0).data().toString().trimmed(), s("R-ASPEN-01"));
    // Read by field name through the grid's model, so the check does not depend on where the
    // column stands.
    EXPECT_TRUE(form.dbgStock->dataSetModel()->fieldValueAt(0, s("TICKED")).toBool());
    EXPECT_DOUBLE_EQ(form.dbgStock->dataSetModel()->fieldValueAt(0, s("QTY")).toDouble(), 5);
    EXPECT_EQ(titles.size(), 8) << titles.join(s("|")).toStdString();
    EXPECT_TRUE(titles.contains(LoadZarnResString(3114))) << titles.join(s("|")).toStdString();
    EXPECT_TRUE(form.mmoNotes->toPlainText().contains(s("Purchase Order : TM1")));
    const QString png = test::artifactDir() + s("/stock-labels.png");
    EXPECT_TRUE(form.grab().save(png));
}

} // namespace
} // namespace zarn::iptest

namespace zarn::iptest {
namespace {

TEST_F(StockLabelsTest, AReceiptLoggedWithNoLocationIsListedPrintedAndMarkedAsTheMainLocationOnceStockIsKeptPerLocation)
{
    // Logged as a shop of one location logs it: the location column left out.
    TSQLLines lines;
    for (double q : {2.0, 3.0}) {
        TReceiptLog r;
        // With the last member false the statement leaves the location out, so the column stays
        // NULL; the count after the run confirms this before anything builds on it.
        r.Place = TStockPlace{kAspenRoll, 0, false};
        r.PONumber = s("   TM1");
        r.Qty = Money::fromDouble(q);
        r.ForMultiOrder = true;
        r.OENumber = s("  T5001");
        r.OEType = s("O");
        AddReceiptLogSQL(lines, r);
    }
    sqlstatements::RunSQLLines(lines, con());
    ASSERT_EQ(con().scalar(s("SELECT COUNT(*) FROM RECEIPTED WHERE ITEMLOC IS NULL")).toInt(), 2);
    // One of the same roll written with the main location's 0, and then the
    // shop keeps stock per location and receives at a location of its own.
    receipt(kAspenRoll, 4, s("  T5001"), 0);
    // Has to come after the receipts above are logged: the test is about rows written before stock
    // was kept per location and read afterwards.
    multiLoc();
    con().execute(s("INSERT INTO ItemLocations (ShortName, FullName) VALUES ('TA', 'Test A')"));
    const int a = con().scalar(s("SELECT ID FROM ItemLocations WHERE ShortName = 'TA'")).toInt();
    receipt(kAspenRoll, 5, s("  T5001"), a);

    struct Case {
        bool printMode;
        // Four receipts give four rows in print mode, but two in the list, one per location. The
        // sums agree either way: 2 + 3 + 4 = 9 at the main location, where NULL and 0 count as the
        // same place, and 5 at TA.
        int rows;
    } cases[] = {{false, 2}, {true, 4}};
    for (const Case &k : cases) {
        TStockLabelChoice c;
        c.multiLoc = true;
        c.printMode = k.printMode;
        const QList<TStockLabelRow> rows = ReadStockLabelRows(con(), c);
        ASSERT_EQ(rows.size(), k.rows) << k.printMode;
        double atMain = 0, atA = 0;
        for (const TStockLabelRow &r : rows) {
            // A NULL location has to be read back as 0; any other value would belong to neither
            // sum.
            EXPECT_TRUE(r.itemLoc == 0 || r.itemLoc == a) << r.itemLoc;
            (r.itemLoc == a ? atA : atMain) += r.qty;
        }
        EXPECT_DOUBLE_EQ(atMain, 9) << k.printMode;
        EXPECT_DOUBLE_EQ(atA, 5) << k.printMode;
    }
    const QList<TStockLabel> labels = labelsOf(TLabelShow::Unprinted, s("  T5001"));
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.at(0).itemLoc, 0);
    EXPECT_EQ(labels.at(0).shortName, QString());
    EXPECT_DOUBLE_EQ(labels.at(0).qty, 9);
    EXPECT_EQ(labels.at(1).shortName, s("TA"));
    EXPECT_DOUBLE_EQ(labels.at(1).qty, 5);

    // The dialog lists the main location's receipts once, prints that label
    // and marks all three receipts behind it; the other location's waits.
    const QString pdf = test::artifactDir() + s("/stock-labels-main-location.pdf");
    QFile::remove(pdf);
    DeclarePdfPrinter(pdf);
    {
        TfrmStockLabels form(*dm, s("ADMIN"));
        form.show();
        const QAbstractItemModel &m = *form.dbgStock->model();
        ASSERT_EQ(m.rowCount(), 2);
        // The row is searched for by its location, since the order of the two rows is not taken
        // for granted; -1 means it was not found.
        int main = -1;
        for (int row = 0; row < m.rowCount(); ++row)
            if (form.dbgStock->dataSetModel()->fieldValueAt(row, s("ItemLoc")).toInt() == 0)
                main = row;
        ASSERT_GE(main, 0);
        EXPECT_DOUBLE_EQ(form.dbgStock->dataSetModel()->fieldValueAt(main, s("QTY")).toDouble(), 9);
        form.dbgStock->setFocus();
        // ToggleCurrent() works on the current row, so the main location's row has to be made
        // current first.
        form.dbgStock->setCurrentIndex(m.index(main, 0));
        form.ToggleCurrent();
        EXPECT_TRUE(form.dbgStock->dataSetModel()->fieldValueAt(main, s("TICKED")).toBool());
        // 1 - main is the other row only because the grid was checked to hold exactly two.
        EXPECT_FALSE(form.dbgStock->dataSetModel()->fieldValueAt(1 - main, s("TICKED")).toBool());
        ui::ScopedScriptedPrompter script({s("do bbnPrint")});
        EXPECT_TRUE(form.PrintLabels());
    }
    DeclarePdfPrinter({});
    // COALESCE brings together the two receipts with NULL and the one with 0, which makes three.
    // The next count shows that the receipt at TA is still waiting.
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM RECEIPTED WHERE COALESCE(ITEMLOC, 0) = 0 AND LABELPRNT = TRUE")).toInt(), 3);
    EXPECT_EQ(con().scalar(s("SELECT COUNT(*) FROM RECEIPTED WHERE ITEMLOC = :L AND ((LABELPRNT = FALSE) OR (LABELPRNT IS NULL))"),
                           {{s("L"), a}})
                  .toInt(),
              1);
    const QString text = test::pdfText(pdf);
    for (const char *shown : {"R-ASPEN-01", "9.00", "Harbour Flooring", "TM1"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
}

} // namespace
} // namespace zarn::iptest
