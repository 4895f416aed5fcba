// Value adjustments typed into the window's grids on a copy of the demo
// shop: what is stored against what is shown, the checks of every page, and
// the split of a roll.

#include "StockFixture.h"

#include "zarn/base/AcctSegments.h"
#include "zarn/common/Messages.h"
#include "zarn/ip/AdjustValue.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/DataSetModel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace zarn::iptest {
namespace {

using ip::TValuePage;

// Item keys are stored right-aligned in 15 characters, so the ten of R-ASPEN-02 follow five
// blanks. The SQL needs this padded form, while the grids are typed the bare code.
inline const QString kAspenEnd = QStringLiteral("     R-ASPEN-02");
inline const QString kTiles = QStringLiteral("    TILE-CHAR50");

// A test runs begin to open a page and start a line, type to fill cells, save to store them, then
// lastShown to learn how the step was answered. Messages pile up in the prompter until lastShown
// or clearRecords empties it, so a step that leaves one unread hands it to the next check.
class ValueAdjustments : public StockFixture {
protected:
    ValueAdjustments()
    {
        // The checks read IPAdjustV without a WHERE, so lines left from the demo shop would be
        // counted or read as the test's own.
        con().execute(QStringLiteral("DELETE FROM IPAdjustV"));
        // COST is the base of the expected changes: a new cost of 10 is stored as 10 - 12.5 =
        // -2.5. BUFFCOST differs, so a change taken against it would come out as -3 and fail.
        con().execute(QStringLiteral("UPDATE ITEM SET COST = 12.5, BUFFCOST = 13 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
    }
    // The cell of the line being entered on `page`, by column name.
    QModelIndex cell(ip::TfrmAdjustmentValue &form, TValuePage page, const char *column)
    {
        ui::DataSetModel *m = form.Grid(page)->dataSetModel();
        // The line being entered is taken to be the last row, and max turns the -1 of an empty
        // grid into row 0.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldAt(c)->name() == QLatin1String(column))
                return m->index(std::max(0, m->rowCount() - 1), c);
        ADD_FAILURE() << "no column " << column;
        return {};
    }
    // An error box a step may show is answered OK.
    void answerable()
    {
        // An ok is queued just when nothing waits. An answer a test queued itself is thus used
        // first, and an ok that one step did not need serves the next instead of piling up.
        if (prompts->remaining() == 0)
            prompts->addAnswers({QStringLiteral("ok")});
    }
    void save(ip::TfrmAdjustmentValue &form)
    {
        answerable();
        ui::runGuarded([&] { form.SaveAll(); });
    }
    // The text goes in through the grid's model, not straight into the field, and the result of
    // setData is dropped: a refusal is read with lastShown.
    void type(ip::TfrmAdjustmentValue &form, TValuePage page, const char *column, const QString &text)
    {
        answerable();
        form.Grid(page)->dataSetModel()->setData(cell(form, page, column), text);
    }
    // Reads the cell as the grid displays it, where stored reads the table. The two can differ for
    // one line: a stored change of -2.5 shows as 10.00 while new costs are displayed.
    QString shows(ip::TfrmAdjustmentValue &form, TValuePage page, const char *column)
    {
        return form.Grid(page)->dataSetModel()->data(cell(form, page, column)).toString().trimmed();
    }
    // A new line of `item` with a description on `page`.
    void begin(ip::TfrmAdjustmentValue &form, TValuePage page, const QString &item)
    {
        // actAdd names no page, so the page must be made active first. The description is typed
        // even after a refused item, so a message about the item need not be the last one
        // recorded.
        form.SetActivePage(page);
        form.actAdd();
        type(form, page, "Item", item);
        type(form, page, "Desc", QStringLiteral("Reprice"));
    }
    // The last message shown since the last call, its number (-1 none).
    int lastShown()
    {
        // The number is taken out before the list is cleared. When a step shows several messages,
        // the earlier ones are dropped unread.
        const auto &r = prompts->records();
        const int n = r.isEmpty() ? -1 : r.constLast().number;
        prompts->clearRecords();
        return n;
    }
    // A column name cannot be bound as an SQL parameter, so it is put into the text. The value is
    // meaningful while the table holds a single line.
    double stored(const char *column)
    {
        return con().scalar(QStringLiteral("SELECT %1 FROM IPAdjustV").arg(QLatin1String(column))).toDouble();
    }
    int lines() { return con().scalar(QStringLiteral("SELECT COUNT(*) FROM IPAdjustV")).toInt(); }
    QString invAcct(const QString &item)
    {
        return con().scalar(QStringLiteral("SELECT INVACCT FROM ITEM WHERE ITEM = :K"), {{QStringLiteral("K"), item}}).toString();
    }
};

// Whichever way the cost is typed, the change is what gets stored: as a new cost, 10 becomes 10 -
// 12.5 = -2.5; as an adjustment, -2.5 is stored as it stands.
TEST_F(ValueAdjustments, TheRollPageStoresTheChangeAndShowsTheNewCostOrTheChange)
{
    struct Case {
        const char *typed;
        bool asAdjustments;
        // Typing and saving are checked apart: a bad cost is refused when typed, and the line it
        // leaves without a cost is then refused by the save.
        int refused;       // on typing the cost (-1 none)
        int refusedOnSave; // -1 saved
        double storedCost;
        const char *shown;
    };
    // An adjustment of -13 would leave 12.5 - 13 = -0.5, so it is refused like a new cost of -1.
    // Typing 12.5 as the new cost makes a change of 0, which passes the typing and is stopped by
    // the save.
    const Case cases[] = {
        {"10", false, -1, -1, -2.5, "10.00"},
        {"-2.5", true, -1, -1, -2.5, "-2.50"},
        {"12.5", false, -1, 6009, 0, nullptr}, // no change: the cost is missing
        {"-1", false, 6496, 6009, 0, nullptr},
        {"-13", true, 6496, 6009, 0, nullptr},
        {"0", false, -1, -1, -12.5, "0.00"}, // a new cost of 0 is kept here
        {"abc", false, 6097, 6009, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        con().execute(QStringLiteral("DELETE FROM IPAdjustV"));
        ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
        // Set before the cost is typed, since it decides whether the number is read as a new cost
        // or as a change.
        form.SetAsAdjustments(c.asAdjustments);
        begin(form, TValuePage::RollStock, QStringLiteral("r-aspen-01"));
        EXPECT_EQ(lastShown(), -1);
        EXPECT_FALSE(form.Lines(TValuePage::RollStock)[QStringLiteral("Acct")].asString().trimmed().isEmpty())
            << "the shrinkage account is offered";
        type(form, TValuePage::RollStock, "Cost", QString::fromLatin1(c.typed));
        EXPECT_EQ(lastShown(), c.refused);
        save(form);
        const int saved = lastShown();
        EXPECT_EQ(saved, c.refusedOnSave);
        if (c.refusedOnSave >= 0) {
            EXPECT_EQ(lines(), 0);
            continue;
        }
        ASSERT_EQ(lines(), 1);
        EXPECT_DOUBLE_EQ(stored("Cost"), c.storedCost);
        EXPECT_EQ(shows(form, TValuePage::RollStock, "Cost"), QLatin1String(c.shown));
        // The box turns the column over to the stored change, and back.
        form.SetAsAdjustments(!c.asAdjustments);
        // c.asAdjustments is the mode the cost was typed in, so by now the other one is on: the
        // -2.5 typed as a change shows as 12.5 - 2.5 = 10, and the 10 typed as a new cost shows as
        // -2.5.
        EXPECT_EQ(shows(form, TValuePage::RollStock, "Cost").toDouble(),
                  c.asAdjustments ? 12.5 + c.storedCost : c.storedCost);
        // A roll's line is on the roll page only.
        EXPECT_EQ(form.Grid(TValuePage::StockItems)->dataSetModel()->rowCount(), 0);
        EXPECT_EQ(form.Grid(TValuePage::RollSplit)->dataSetModel()->rowCount(), 0);
        EXPECT_EQ(form.Grid(TValuePage::Zero)->dataSetModel()->rowCount(), 0);
    }
}

TEST_F(ValueAdjustments, TheMissingCostIsListedAndTheAccountAndDateAreChecked)
{
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    begin(form, TValuePage::RollStock, QStringLiteral("R-ASPEN-01"));
    // The same as the present cost, so the change is 0 and the save treats the cost as missing.
    type(form, TValuePage::RollStock, "Cost", QStringLiteral("12.5"));
    prompts->clearRecords();
    save(form);
    ASSERT_FALSE(prompts->records().isEmpty());
    EXPECT_EQ(prompts->records().constLast().number, 6009);
    EXPECT_TRUE(prompts->records().constLast().text.contains(LoadZarnResString(316))) << prompts->records().constLast().text.toStdString();
    prompts->clearRecords();
    // The item's inventory account is refused as one (6576); another
    // account with its natural segment as the same account (6540).
    type(form, TValuePage::RollStock, "Acct", invAcct(kAspenRoll));
    EXPECT_EQ(lastShown(), 6576);
    const QString inv = invAcct(kAspenRoll), cc = CostCentreOfAccount(inv);
    // Makes a cost centre of the same length that differs from the item's: nines, or eights when
    // the item's own is all nines.
    QString otherCc(cc.size(), QLatin1Char('9'));
    if (otherCc == cc)
        otherCc.fill(QLatin1Char('8'));
    const QString sameNatural = BuildFullAccount(EntityOfAccount(inv), otherCc, AccountOfAccount(inv));
    // The account has to exist and carry InvAcct FALSE. Otherwise it could be turned down as
    // unknown or as an inventory account, and the refusal would say nothing about the natural
    // segment.
    con().execute(QStringLiteral("INSERT INTO ACCT (Acct, \"Desc\", Header, InvAcct) VALUES (:A, 'Stock elsewhere', FALSE, FALSE)"),
                  {{QStringLiteral("A"), sameNatural}});
    type(form, TValuePage::RollStock, "Acct", sameNatural);
    EXPECT_EQ(lastShown(), 6540);
    // A date outside the GL period: 6123.
    type(form, TValuePage::RollStock, "Date", QDate::currentDate().addYears(3).toString(db::shortDateFormat()));
    EXPECT_EQ(lastShown(), 6123);
    // 11 - 12.5 = -1.5. The save going through without a message shows that the refused accounts
    // and date did not stay behind to block the line.
    type(form, TValuePage::RollStock, "Cost", QStringLiteral("11"));
    save(form);
    EXPECT_EQ(lastShown(), -1);
    EXPECT_EQ(lines(), 1);
    EXPECT_DOUBLE_EQ(stored("Cost"), -1.5);
    // Pick List is on for the item, date and account columns only.
    ui::DBGrid *grid = form.Grid(TValuePage::RollStock);
    for (const auto &[column, on] : {std::pair{"Item", true}, std::pair{"Date", true}, std::pair{"Desc", false},
                                     std::pair{"Cost", false}, std::pair{"Acct", true}}) {
        // Moving the current cell is what has to switch the button, so each column is entered
        // before the check.
        grid->setCurrentIndex(cell(form, TValuePage::RollStock, column));
        EXPECT_EQ(form.bbnPick->isEnabled(), on) << column;
    }
    // Enter walks the columns; on the last it saves the line and starts the next.
    form.Lines(TValuePage::RollStock).edit();
    // BuffCost stands just before Acct, and Acct is the last column: the first Return moves
    // across, the second posts the line and opens another at column 0.
    grid->setCurrentIndex(cell(form, TValuePage::RollStock, "BuffCost"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->dataSetModel()->fieldAt(grid->currentIndex().column())->name(), QStringLiteral("Acct"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(form.Lines(TValuePage::RollStock).state(), db::DataSetState::Insert);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    EXPECT_EQ(form.Lines(TValuePage::RollStock)[QStringLiteral("Desc")].asString(), QStringLiteral("Reprice")) << "the page's last description";
    form.actDelete();
    EXPECT_EQ(lines(), 1);
    // A line saved by one user is listed in another's window.
    ip::TfrmAdjustmentValue other(QStringLiteral("O'NEIL"));
    EXPECT_EQ(other.Grid(TValuePage::RollStock)->dataSetModel()->rowCount(), 1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT UserName FROM IPAdjustV")).toString(), QStringLiteral("ADMIN"));
}

TEST_F(ValueAdjustments, AZeroLengthRollIsTakenOnlyWithoutStockAndItsLineHasAnAccount)
{
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 0 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenEnd}});
    con().execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, POSTED) VALUES ('  ZERO01', 'I', FALSE)"));
    // The quantity on unposted documents is judged after rounding to two decimals: 0.004 becomes
    // 0.00 and lets the roll through, 0.005 further down becomes 0.01 and stops it.
    con().execute(QStringLiteral("INSERT INTO OEDet (Number, Type, Item, QtyShip) VALUES ('  ZERO01', 'I', :K, 0.004)"),
                  {{QStringLiteral("K"), kAspenEnd}});
    {
        ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
        begin(form, TValuePage::Zero, QStringLiteral("R-ASPEN-02"));
        EXPECT_EQ(lastShown(), -1) << "0.004 unposted rounds to nothing";
        EXPECT_EQ(form.Lines(TValuePage::Zero)[QStringLiteral("Item")].asString(), kAspenEnd);
        type(form, TValuePage::Zero, "Cost", QStringLiteral("abc"));
        EXPECT_EQ(lastShown(), 6097);
        type(form, TValuePage::Zero, "Cost", QStringLiteral("11"));
        save(form);
        EXPECT_EQ(lastShown(), -1);
        EXPECT_EQ(lines(), 1);
        EXPECT_TRUE(con().scalar(QStringLiteral("SELECT ZeroAdj FROM IPAdjustV")).toBool());
        EXPECT_EQ(con().scalar(QStringLiteral("SELECT TransCode FROM IPAdjustV")).toString(), QStringLiteral("V"));
        EXPECT_FALSE(con().scalar(QStringLiteral("SELECT Acct FROM IPAdjustV")).toString().trimmed().isEmpty());
        EXPECT_EQ(form.Grid(TValuePage::Zero)->dataSetModel()->rowCount(), 1);
        EXPECT_EQ(form.Grid(TValuePage::RollStock)->dataSetModel()->rowCount(), 0);
    }
    con().execute(QStringLiteral("DELETE FROM IPAdjustV"));
    con().execute(QStringLiteral("UPDATE OEDet SET QtyShip = 0.005 WHERE Number = '  ZERO01'"));
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    begin(form, TValuePage::Zero, QStringLiteral("R-ASPEN-02"));
    ASSERT_FALSE(prompts->records().isEmpty());
    // The first record is read, since begin goes on to type the description after the refused
    // item.
    EXPECT_EQ(prompts->records().first().text, QStringLiteral("There is still stock for this Item on unposted Order Entry Documents."));
    // A refused item does not stay in the line: the field is blank again.
    EXPECT_TRUE(form.Lines(TValuePage::Zero)[QStringLiteral("Item")].asString().trimmed().isEmpty());
    // A roll with stock on it is no zero-length roll.
    prompts->clearRecords();
    type(form, TValuePage::Zero, "Item", QStringLiteral("R-ASPEN-01"));
    ASSERT_FALSE(prompts->records().isEmpty());
    EXPECT_EQ(prompts->records().first().text, QStringLiteral("There is still Stock for this Item."));
    // Neither is a product.
    prompts->clearRecords();
    type(form, TValuePage::Zero, "Item", QStringLiteral("ASPEN-OAT"));
    EXPECT_EQ(lastShown(), 6332);
}

TEST_F(ValueAdjustments, AStockItemsLineNamesOneCostLayer)
{
    const int layer = con().scalar(QStringLiteral("SELECT MIN(\"Key\") FROM ItemCost WHERE Item = :K"), {{QStringLiteral("K"), kTiles}}).toInt();
    ASSERT_GT(layer, 0);
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    // The layer pick answered with its first row.
    prompts->addAnswers({QStringLiteral("ok")});
    // The ok queued above answers the layer pick; answerable sees it waiting and adds no second
    // one.
    begin(form, TValuePage::StockItems, QStringLiteral("TILE-CHAR50"));
    const int chosen = form.Lines(TValuePage::StockItems)[QStringLiteral("StockKey")].asInteger();
    // The layer is looked up by the key the line took, whichever row the pick offered first, so
    // the expected change rests on that layer's UnitCost and not on the item's COST.
    const QVariantList of = con().row(QStringLiteral("SELECT Item, UnitCost FROM ItemCost WHERE \"Key\" = :S"), {{QStringLiteral("S"), chosen}});
    ASSERT_EQ(of.size(), 2);
    EXPECT_EQ(of[0].toString(), kTiles);
    type(form, TValuePage::StockItems, "Cost", QStringLiteral("90"));
    save(form);
    EXPECT_EQ(lastShown(), -1);
    EXPECT_EQ(con().scalar(QStringLiteral("SELECT StockKey FROM IPAdjustV")).toInt(), chosen);
    // The change is taken against the layer's own cost.
    EXPECT_DOUBLE_EQ(stored("Cost"), 90.0 - of[1].toDouble());
    EXPECT_EQ(form.Grid(TValuePage::StockItems)->dataSetModel()->rowCount(), 1);
    EXPECT_EQ(form.Grid(TValuePage::RollStock)->dataSetModel()->rowCount(), 0);
    // A roll is no stock item.
    form.actAdd();
    type(form, TValuePage::StockItems, "Item", QStringLiteral("R-ASPEN-01"));
    EXPECT_EQ(lastShown(), 6332);
}

TEST_F(ValueAdjustments, TheButtonsStandDownTheSideInOrderAndNewClickedStartsALine)
{
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    QBoxLayout *column = nullptr;
    for (int i = 0; i < form.layout()->count() && !column; ++i)
        if (auto *l = qobject_cast<QBoxLayout *>(form.layout()->itemAt(i)->layout()); l && l->indexOf(form.bbnPick) >= 0)
            column = l;
    ASSERT_NE(column, nullptr);
    const QList<QPushButton *> order{form.bbnPick, form.bbnOK, form.bbnAdd, form.bbnDelete, form.bbnHelp};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(column->indexOf(order[i]), i) << order[i]->objectName().toStdString();
    // The stretch comes last, below the buttons.
    EXPECT_NE(column->itemAt(column->count() - 1)->spacerItem(), nullptr);
    EXPECT_FALSE(form.bbnHelp->isEnabled());
    form.SetActivePage(TValuePage::RollStock);
    ui::DataSetModel *rows = form.Grid(TValuePage::RollStock)->dataSetModel();
    const int before = rows->rowCount();
    // A click on a disabled button does nothing, so without this check a disabled button would
    // show up as a missing row.
    ASSERT_TRUE(form.bbnAdd->isEnabled());
    form.bbnAdd->click();
    EXPECT_EQ(rows->rowCount(), before + 1);
    EXPECT_EQ(form.Lines(TValuePage::RollStock).state(), db::DataSetState::Insert);
}

TEST_F(ValueAdjustments, ASplitTakesAtMostTheRollAndShowsTheValueOfThePiece)
{
    con().execute(QStringLiteral("UPDATE ITEM SET ONHAND = 30, COST = 10 WHERE ITEM = :K"), {{QStringLiteral("K"), kAspenRoll}});
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    begin(form, TValuePage::RollSplit, QStringLiteral("R-ASPEN-01"));
    EXPECT_EQ(lastShown(), -1);
    struct Case {
        const char *typed;
        int refused;
    };
    // A split quantity is negative: 5 is refused for its sign, -30.0001 for going past the 30 on
    // hand, and -30, the whole roll, is just allowed.
    for (const Case &c : {Case{"5", 6494}, Case{"-30.0001", 6348}, Case{"-30", -1}}) {
        type(form, TValuePage::RollSplit, "Qty", QString::fromLatin1(c.typed));
        // Copied before lastShown clears the list, so the text of the message can still be read.
        const auto records = prompts->records();
        EXPECT_EQ(lastShown(), c.refused) << c.typed;
        if (c.refused == 6348) {
            EXPECT_TRUE(records.constLast().text.contains(QStringLiteral("-30"))) << records.constLast().text.toStdString();
        }
    }
    EXPECT_DOUBLE_EQ(form.Lines(TValuePage::RollSplit)[QStringLiteral("Qty")].asMoney().toDouble(), -30.0);
    // A new number typed in lower case is stored upper-case, right-aligned;
    // one that exists is refused.
    type(form, TValuePage::RollSplit, "NewItem", QStringLiteral("r new 1"));
    EXPECT_EQ(form.Lines(TValuePage::RollSplit)[QStringLiteral("NewItem")].asString(), QStringLiteral("        R NEW 1"));
    type(form, TValuePage::RollSplit, "NewItem", QStringLiteral("r-aspen-02"));
    EXPECT_EQ(lastShown(), 6004);
    EXPECT_EQ(form.Lines(TValuePage::RollSplit)[QStringLiteral("NewItem")].asString(), QStringLiteral("        R NEW 1"));
    // Cost 10, change 2, quantity -5: the piece is worth 50 and then 60.
    form.SetAsAdjustments(true);
    // Five of the thirty are taken: 5 x 10 = 50 at the present cost, 5 x (10 + 2) = 60 at the new
    // one, and 30 - 5 = 25 stay on the roll.
    type(form, TValuePage::RollSplit, "Qty", QStringLiteral("-5"));
    type(form, TValuePage::RollSplit, "Cost", QStringLiteral("2"));
    EXPECT_TRUE(form.lblInfo->text().contains(QStringLiteral("Current Total Cost : 50.00"))) << form.lblInfo->text().toStdString();
    EXPECT_TRUE(form.lblInfo->text().contains(QStringLiteral("New Total Cost : 60.00"))) << form.lblInfo->text().toStdString();
    EXPECT_TRUE(form.lblInfo->text().contains(QStringLiteral("New Onhand : 25.00"))) << form.lblInfo->text().toStdString();
    save(form);
    EXPECT_EQ(lastShown(), -1);
    const QVariantList row = con().row(QStringLiteral("SELECT MakeNew, Qty, NewItem, Cost, TransCode FROM IPAdjustV"));
    ASSERT_EQ(row.size(), 5);
    EXPECT_TRUE(row[0].toBool());
    EXPECT_DOUBLE_EQ(row[1].toDouble(), -5.0);
    EXPECT_EQ(row[2].toString(), QStringLiteral("        R NEW 1"));
    // Cost holds the change per unit, 2, not the 10 by which the value of the piece rises.
    EXPECT_DOUBLE_EQ(row[3].toDouble(), 2.0);
    EXPECT_EQ(row[4].toString(), QStringLiteral("A"));
    // Only a roll is split: a short end is refused on this page.
    form.actAdd();
    type(form, TValuePage::RollSplit, "Item", QStringLiteral("S-HARBOUR-01"));
    EXPECT_EQ(lastShown(), 6332);
}

TEST_F(ValueAdjustments, UnderStockPerLocationASplitTakesTheChosenLocationsStock)
{
    multiLoc();
    const QVariantList det = con().row(QStringLiteral("SELECT ItemLoc FROM ItemDet WHERE Item = :K ORDER BY ItemLoc"), {{QStringLiteral("K"), kAspenRoll}});
    ASSERT_FALSE(det.isEmpty());
    const int loc = det[0].toInt();
    // Makes the location's stock smaller than the roll's, so the limit shows which of the two is
    // used: -5 would pass against the roll's 30 and fails against the location's 4.
    con().execute(QStringLiteral("UPDATE ItemDet SET Onhand = 4 WHERE Item = :K AND ItemLoc = :N"),
                  {{QStringLiteral("K"), kAspenRoll}, {QStringLiteral("N"), loc}});
    ip::TfrmAdjustmentValue form(QStringLiteral("ADMIN"));
    prompts->addAnswers({QStringLiteral("ok")});
    begin(form, TValuePage::RollSplit, QStringLiteral("R-ASPEN-01"));
    EXPECT_EQ(form.Lines(TValuePage::RollSplit)[QStringLiteral("ItemLoc")].asInteger(), loc);
    type(form, TValuePage::RollSplit, "Qty", QStringLiteral("-5"));
    EXPECT_EQ(lastShown(), 6348) << "the location holds 4 of the roll's 30";
    type(form, TValuePage::RollSplit, "Qty", QStringLiteral("-4"));
    type(form, TValuePage::RollSplit, "Cost", QStringLiteral("12"));
    // Without a new location the line is incomplete, unless it makes a short end.
    save(form);
    EXPECT_EQ(lastShown(), 6009);
    // With ToShortEnd set, the same line is saved although NewItemLoc stays NULL.
    form.Lines(TValuePage::RollSplit)[QStringLiteral("ToShortEnd")].setAsBoolean(true);
    save(form);
    EXPECT_EQ(lastShown(), -1);
    EXPECT_EQ(lines(), 1);
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT ToShortEnd FROM IPAdjustV")).toBool());
    EXPECT_TRUE(con().scalar(QStringLiteral("SELECT NewItemLoc FROM IPAdjustV")).isNull());
}

} // namespace
} // namespace zarn::iptest
