// The line-grid editor driven by keys and clicks as a clerk works it: over a
// grid of the window's own rows (stored through a hook) and over a dataset
// grid (stored through its model), with a calculator of the test's own.
#include "zarn/common/ZarnException.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"
#include "UiTestTables.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <gtest/gtest.h>
#include <vector>

using namespace zarn;
using namespace zarn::ui;

namespace {

// The calculator a test installs for F5: it records what it was opened on and
// puts `answer` (nothing: the clerk closed it).
struct TestCalculator {
    QString start;
    bool round2 = false;
    int opened = 0;
    std::optional<QString> answer = QStringLiteral("12.50");

    GridCalculator before = gridCalculator();

    TestCalculator()
    {
        SetGridCalculator([this](const QString &s, bool r, QString &result) {
            start = s;
            round2 = r;
            ++opened;
            if (!answer)
                return false;
            result = *answer;
            return true;
        });
    }
    ~TestCalculator() { SetGridCalculator(before); }
};

enum Col { cItem, cClass, cQty, cAmount, cNote, cCount };

// A grid of the window's own rows: item, class, quantity, amount and a note
// that is only shown. The store checks the quantity as a rule would.
class OwnRowsGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows = {{"GRIP", "A", "1", "2.00", "first"}, {"TACK", "B", "2", "3.00", "second"}};
        grid.setColumnCount(cCount);
        grid.setHorizontalHeaderLabels({"Item", "Class", "Qty", "Amount", "Note"});
        show();
        make(columns());
        grid.resize(700, 300);
        grid.show();
        grid.setFocus();
        grid.setCurrentCell(0, cItem);
    }

    // The rows as the window shows them.
    void show()
    {
        grid.setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < cCount; ++c)
                grid.setItem(r, c, new QTableWidgetItem(rows.at(std::size_t(r)).at(std::size_t(c))));
    }

    // The columns as most tests take them; a test changes one and makes the
    // editor again.
    QList<LineGridColumn> columns()
    {
        const auto pick = [this](int row, const QString &current) -> std::optional<QString> {
            picked.push_back({row, current});
            return pickAnswer;
        };
        return {LineGridColumn(QStringLiteral("Item"))
                    .at(cItem)
                    .picked(pick, PickByButton | PickByKey | PickByDoubleClick, QKeySequence(Qt::Key_F4))
                    .chars(15),
                LineGridColumn(QStringLiteral("Class"), CellKind::Choice).at(cClass),
                LineGridColumn(QStringLiteral("Qty"), CellKind::Quantity).at(cQty),
                LineGridColumn(QStringLiteral("Amount"), CellKind::Money).at(cAmount),
                LineGridColumn(QStringLiteral("Note"), CellKind::ReadOnly).at(cNote)};
    }

    void make(const QList<LineGridColumn> &cols)
    {
        delete editor;
        editor = new LineGridEditor(&grid, cols);
        editor->setStore([this](int row, const QString &field, const QString &text) {
            if (field == QLatin1String("Qty") && (text.toDouble() <= 0))
                throw EZarnException(QStringLiteral("The quantity must be more than nothing."));
            const int col = editor->columnOf(field);
            rows.at(std::size_t(row)).at(std::size_t(col)) = text;
            show();
        });
        editor->setChoices([](const QString &) {
            return QList<QPair<QString, QString>>{{"A", "Adhesives"}, {"B", "Broadloom"}, {"C", "Carpet tiles"}};
        });
        editor->setAppend([this] {
            rows.push_back({"", "", "", "", ""});
            show();
            return true;
        });
        editor->setEscape([this](int row) {
            escaped.push_back(row);
            return false;
        });
    }

    QLineEdit *cellEdit() const { return qobject_cast<QLineEdit *>(editor->cellEditor()); }
    QPoint at() const { return {grid.currentRow(), grid.currentColumn()}; }

    void typeAndEnter(const QString &text)
    {
        QTest::keyClicks(&grid, text.left(1));
        if (text.size() > 1)
            QTest::keyClicks(editor->cellEditor(), text.mid(1));
        QTest::keyClick(editor->cellEditor(), Qt::Key_Return);
    }

    std::vector<std::array<QString, cCount>> rows;
    QTableWidget grid;
    LineGridEditor *editor = nullptr;
    std::vector<std::pair<int, QString>> picked;
    std::optional<QString> pickAnswer = QStringLiteral("UNDERLAY");
    std::vector<int> escaped;
};

TEST_F(OwnRowsGrid, TypingStoresEachCellAndEnterGoesAlongTheLineThenToTheNextAndAppends)
{
    ScopedScriptedPrompter script;
    typeAndEnter(QStringLiteral("FELT"));
    EXPECT_EQ(rows[0][cItem], QStringLiteral("FELT"));
    EXPECT_EQ(at(), QPoint(0, cClass));
    // A choice cell: the key chooses the first entry whose code starts with it.
    QTest::keyClick(&grid, 'c');
    auto *box = qobject_cast<QComboBox *>(editor->cellEditor());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentText(), QStringLiteral("C - Carpet tiles"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(rows[0][cClass], QStringLiteral("C"));
    EXPECT_EQ(at(), QPoint(0, cQty));
    typeAndEnter(QStringLiteral("4"));
    EXPECT_EQ(at(), QPoint(0, cAmount));
    typeAndEnter(QStringLiteral("9.95"));
    EXPECT_EQ(rows[0], (std::array<QString, cCount>{"FELT", "C", "4", "9.95", "first"}));
    // The note is only shown: Enter passes over it to the next line.
    EXPECT_EQ(at(), QPoint(1, cItem));
    EXPECT_EQ(grid.item(0, cAmount)->text(), QStringLiteral("9.95"));

    // Enter without typing moves on too; past the last line a new one.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(at(), QPoint(2, cItem));
    EXPECT_EQ(rows[1], (std::array<QString, cCount>{"TACK", "B", "2", "3.00", "second"}));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(OwnRowsGrid, ShiftEnterGoesBackAndALineEndHookTakesEnterAtTheLinesEnd)
{
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(at(), QPoint(0, cQty));
    grid.setCurrentCell(0, cItem);
    QTest::keyClick(&grid, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(at(), QPoint(0, cItem)); // nothing at the first
    std::vector<int> ends;
    editor->setLineEnd([&](int row) {
        ends.push_back(row);
        grid.setCurrentCell(row, cQty);
        return true;
    });
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(at(), QPoint(0, cQty));
}

TEST_F(OwnRowsGrid, TabStoresTheCellAndOpensTheNextOnesEditorUnlessTheGridSaysTabOnlyStores)
{
    ScopedScriptedPrompter script;
    grid.setCurrentCell(0, cQty);
    QTest::keyClicks(&grid, QStringLiteral("6"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(rows[0][cQty], QStringLiteral("6"));
    EXPECT_EQ(at(), QPoint(0, cAmount));
    ASSERT_TRUE(cellEdit());
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("2.00"));
    QTest::keyClick(cellEdit(), Qt::Key_Backtab);
    EXPECT_EQ(at(), QPoint(0, cQty));
    ASSERT_TRUE(cellEdit());
    // Past the shown-only note the next line's first cell.
    QTest::keyClick(cellEdit(), Qt::Key_Escape);
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(cellEdit(), Qt::Key_Tab);
    EXPECT_EQ(at(), QPoint(0, cNote));
    EXPECT_FALSE(editor->isTyping());

    editor->setTabMoves(false);
    grid.setCurrentCell(1, cQty);
    QTest::keyClicks(&grid, QStringLiteral("8"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(rows[1][cQty], QStringLiteral("8"));
    EXPECT_EQ(at(), QPoint(1, cQty));
    EXPECT_FALSE(editor->isTyping());
    EXPECT_TRUE(script->records().isEmpty());
}

// What a column says of Enter and of its pick: a new line from any line, a
// step of the window's own, the cell a pick sends the cursor to; a column
// visited but not typed.
TEST_F(OwnRowsGrid, AColumnSendsEnterToANewLineOrItsOwnStepAndAPickOnToAnotherCell)
{
    ScopedScriptedPrompter script;
    std::vector<int> entered;
    bool takeEnter = true;
    QList<LineGridColumn> cols = columns();
    cols[cItem].pickGoesTo(QStringLiteral("Qty"));
    cols[cClass].untyped();
    cols[cQty].thenNewLine();
    cols[cAmount].onEnter([&](int row) {
        entered.push_back(row);
        return takeEnter;
    });
    make(cols);

    grid.setCurrentCell(0, cQty);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_EQ(rows.size(), 3u); // from the first of two lines
    EXPECT_EQ(at(), QPoint(2, cItem));

    grid.setCurrentCell(0, cAmount);
    typeAndEnter(QStringLiteral("5"));
    EXPECT_EQ(rows[0][cAmount], QStringLiteral("5")); // stored before the step is asked
    EXPECT_EQ(entered, std::vector<int>{0});
    EXPECT_EQ(at(), QPoint(0, cAmount));
    takeEnter = false;
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), QPoint(1, cItem)); // the usual step

    QTest::keyClick(&grid, Qt::Key_F4);
    EXPECT_EQ(rows[1][cItem], QStringLiteral("UNDERLAY"));
    EXPECT_EQ(at(), QPoint(1, cQty));

    grid.setCurrentCell(1, cItem);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), QPoint(1, cClass)); // visited
    QTest::keyClick(&grid, 'c');
    EXPECT_FALSE(editor->isTyping()); // but not typed
    EXPECT_EQ(rows[1][cClass], QStringLiteral("B"));
    EXPECT_TRUE(script->records().isEmpty());
}

// A list: no column typed, Enter walks its cells, line after line.
TEST_F(OwnRowsGrid, EnterWalksTheCellsOfAListWithNothingToType)
{
    QList<LineGridColumn> cols;
    for (const char *name : {"Item", "Class", "Qty", "Amount", "Note"})
        cols << LineGridColumn(QLatin1String(name), CellKind::ReadOnly).at(int(cols.size()));
    make(cols);
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), QPoint(0, cNote));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(at(), QPoint(1, cItem));
    QTest::keyClick(&grid, 'x');
    EXPECT_FALSE(editor->isTyping());
}

TEST_F(OwnRowsGrid, AShownOnlyCellOrOneTheWindowHoldsTakesNoTyping)
{
    grid.setCurrentCell(0, cNote);
    QTest::keyClick(&grid, 'x');
    EXPECT_FALSE(editor->isTyping());
    editor->setAllowed([](int, const QString &field) { return field != QLatin1String("Qty"); });
    grid.setCurrentCell(0, cQty);
    QTest::keyClick(&grid, '7');
    EXPECT_FALSE(editor->isTyping());
    EXPECT_EQ(rows[0][cQty], QStringLiteral("1"));
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_F2); // F2 opens on what the cell holds
    ASSERT_TRUE(cellEdit());
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("2.00"));
}

TEST_F(OwnRowsGrid, F5OpensTheCalculatorOnAnAmountOrQuantityAndItsResultLandsInTheCell)
{
    ScopedScriptedPrompter script;
    TestCalculator calc;
    struct Case {
        int column;
        const char *typed; // nullptr: F5 on the cell itself
        bool opens;
        bool round2;
        const char *start;
    };
    const Case cases[] = {
        {cAmount, nullptr, true, true, "2.00"},
        {cQty, nullptr, true, false, "1"},
        {cAmount, "7.5", true, true, "7.5"}, // on what is being typed
        {cItem, nullptr, false, false, ""},
        {cNote, nullptr, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString before = rows[0][std::size_t(c.column)];
        calc.opened = 0;
        grid.setCurrentCell(0, c.column);
        if (c.typed)
            QTest::keyClicks(&grid, QString::fromLatin1(c.typed));
        QTest::keyClick(c.typed ? editor->cellEditor() : static_cast<QWidget *>(&grid), Qt::Key_F5);
        EXPECT_EQ(calc.opened, c.opens ? 1 : 0);
        if (!c.opens) {
            EXPECT_EQ(rows[0][std::size_t(c.column)], before);
            continue;
        }
        EXPECT_EQ(calc.start, QString::fromLatin1(c.start));
        EXPECT_EQ(calc.round2, c.round2);
        EXPECT_FALSE(editor->isTyping());
        EXPECT_EQ(rows[0][std::size_t(c.column)], QStringLiteral("12.50"));
        EXPECT_EQ(grid.item(0, c.column)->text(), QStringLiteral("12.50"));
    }
    // A money column that keeps the result as it comes.
    QList<LineGridColumn> cols = columns();
    cols[cAmount].unrounded();
    make(cols);
    grid.setCurrentCell(0, cAmount);
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_FALSE(calc.round2);
    // Closed without a result: the cell keeps its value.
    calc.answer.reset();
    calc.opened = 0;
    grid.setCurrentCell(1, cAmount);
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(calc.opened, 1);
    EXPECT_EQ(rows[1][cAmount], QStringLiteral("3.00"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(OwnRowsGrid, EachTriggerOfAColumnsPickOpensItAndTheChoiceLands)
{
    ScopedScriptedPrompter script;
    QPushButton pick(QStringLiteral("Pick"));
    editor->setPickButton(&pick);
    const std::function<void()> triggers[] = {
        [&] { QTest::keyClick(&grid, Qt::Key_F4); },
        [&] { pick.click(); },
        [&] {
            const QRect cell = grid.visualRect(grid.model()->index(1, cItem));
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        },
    };
    int n = 0;
    for (const auto &trigger : triggers) {
        SCOPED_TRACE(n++);
        rows[1][cItem] = QStringLiteral("TACK");
        show();
        picked.clear();
        grid.setCurrentCell(1, cItem);
        EXPECT_TRUE(pick.isEnabled());
        trigger();
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0], (std::pair<int, QString>{1, QStringLiteral("TACK")}));
        EXPECT_EQ(rows[1][cItem], QStringLiteral("UNDERLAY"));
        EXPECT_EQ(grid.item(1, cItem)->text(), QStringLiteral("UNDERLAY"));
    }
    // A cell with no pick: the button is off, F4 and a double click open nothing.
    picked.clear();
    grid.setCurrentCell(1, cQty);
    EXPECT_FALSE(pick.isEnabled());
    QTest::keyClick(&grid, Qt::Key_F4);
    EXPECT_TRUE(picked.empty());
    // Nothing chosen: nothing stored.
    pickAnswer.reset();
    grid.setCurrentCell(0, cItem);
    QTest::keyClick(&grid, Qt::Key_F4);
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(rows[0][cItem], QStringLiteral("GRIP"));
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(OwnRowsGrid, EscDropsWhatIsTypedAndLeavesTheStoredRow)
{
    grid.setCurrentCell(1, cItem);
    QTest::keyClicks(&grid, QStringLiteral("WRONG"));
    ASSERT_TRUE(cellEdit());
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("WRONG"));
    QTest::keyClick(cellEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isTyping());
    EXPECT_EQ(rows[1], (std::array<QString, cCount>{"TACK", "B", "2", "3.00", "second"}));
    EXPECT_EQ(grid.item(1, cItem)->text(), QStringLiteral("TACK"));
    EXPECT_EQ(at(), QPoint(1, cItem));
    EXPECT_EQ(escaped, std::vector<int>{1}); // the window is asked whether the line goes
}


// A keyboard sends Shift on its own before a capital, and a clerk may press an
// arrow or Ctrl while typing: keys the cell's editor has no use for are
// dropped, and the typing goes on to be stored by Enter.
TEST_F(OwnRowsGrid, KeysTheCellsEditorHasNoUseForAreDroppedAndTheTypingGoesOn)
{
    ScopedScriptedPrompter script;
    QTest::keyClick(&grid, 'C');
    ASSERT_TRUE(cellEdit());
    for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown}) {
        QTest::keyPress(cellEdit(), key);
        QTest::keyRelease(cellEdit(), key);
        ASSERT_TRUE(cellEdit()) << key;
    }
    QTest::keyPress(cellEdit(), Qt::Key_Shift);
    QTest::keyClick(cellEdit(), 'T', Qt::ShiftModifier);
    QTest::keyRelease(cellEdit(), Qt::Key_Shift);
    // While the editor opens, a key that reaches the grid is the editor's.
    QTest::keyClick(&grid, '1');
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("CT1"));
    QTest::keyClick(cellEdit(), Qt::Key_Return);
    EXPECT_EQ(rows[0][cItem], QStringLiteral("CT1"));
    EXPECT_EQ(at(), QPoint(0, cClass));
    EXPECT_TRUE(script->records().isEmpty());
}
// A window closed while a cell is being typed stores the text first, so
// nothing typed is lost; a text its store refuses keeps the window open,
// saying why, with the typing in the cell.
TEST_F(OwnRowsGrid, ClosingTheWindowWhileACellIsTypedStoresItOrStaysOpenSayingWhy)
{
    for (const bool inWindow : {true, false}) {
        SCOPED_TRACE(inWindow ? "a grid in a window" : "the grid as the window");
        QWidget window;
        // The fixture's grid outlives the window.
        const auto release = qScopeGuard([&] {
            if (inWindow)
                grid.setParent(nullptr);
        });
        if (inWindow) {
            auto *lay = new QVBoxLayout(&window);
            lay->addWidget(&grid);
            grid.show(); // closed as a window before
            window.show();
        } else {
            grid.show();
        }
        QWidget &closed = inWindow ? window : static_cast<QWidget &>(grid);
        grid.setFocus();
        grid.setCurrentCell(0, cQty);
        QTest::keyClicks(&grid, QStringLiteral("-3"));
        ASSERT_TRUE(cellEdit());
        {
            ScopedScriptedPrompter script({"ok"});
            EXPECT_FALSE(closed.close());
            ASSERT_EQ(script->records().size(), 1);
            EXPECT_EQ(script->records()[0].text, QStringLiteral("The quantity must be more than nothing."));
        }
        EXPECT_TRUE(closed.isVisible());
        ASSERT_TRUE(cellEdit());
        EXPECT_EQ(cellEdit()->text(), QStringLiteral("-3"));
        cellEdit()->setText(QStringLiteral("7"));
        EXPECT_TRUE(closed.close());
        EXPECT_EQ(rows[0][cQty], QStringLiteral("7"));
    }
}

TEST_F(OwnRowsGrid, ARefusedStoreSaysWhyAndKeepsWhatWasTyped)
{
    ScopedScriptedPrompter script({"ok"});
    grid.setCurrentCell(0, cQty);
    QTest::keyClicks(&grid, QStringLiteral("-3"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Return);
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].kind, MessageKind::Error);
    EXPECT_EQ(script->records()[0].text, QStringLiteral("The quantity must be more than nothing."));
    ASSERT_TRUE(cellEdit());
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("-3"));
    EXPECT_EQ(at(), QPoint(0, cQty)); // Enter did not move on
    EXPECT_EQ(rows[0][cQty], QStringLiteral("1"));
    // Mended, it is stored and Enter moves on.
    cellEdit()->setText(QStringLiteral("3"));
    QTest::keyClick(cellEdit(), Qt::Key_Return);
    EXPECT_EQ(rows[0][cQty], QStringLiteral("3"));
    EXPECT_EQ(at(), QPoint(0, cAmount));
}

// A value the calculator or a pick puts that the store refuses is said once
// and waits in the cell's editor, to be mended.
TEST_F(OwnRowsGrid, ARefusedCalculatorResultIsSaidOnceAndWaitsInTheCell)
{
    ScopedScriptedPrompter script({"ok"});
    TestCalculator calc;
    calc.answer = QStringLiteral("-1");
    grid.setCurrentCell(0, cQty);
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(script->records().size(), 1);
    ASSERT_TRUE(cellEdit());
    EXPECT_EQ(cellEdit()->text(), QStringLiteral("-1"));
    EXPECT_EQ(rows[0][cQty], QStringLiteral("1"));
}

TEST_F(OwnRowsGrid, ACellsEditorIsAsWideAsItsCell)
{
    grid.setColumnWidth(cItem, 260);
    grid.setCurrentCell(0, cItem);
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_TRUE(cellEdit());
    QTest::keyClicks(cellEdit(), QStringLiteral("X")); // an editor that grows with its text
    EXPECT_GE(cellEdit()->width(), grid.visualRect(grid.currentIndex()).width());
}

TEST_F(OwnRowsGrid, ACellsEditorIsNamedByItsColumnsTitle)
{
    const struct {
        int column;
        const char *name;
    } cases[] = {{cItem, "Item"}, {cClass, "Class"}, {cAmount, "Amount"}};
    for (const auto &c : cases) {
        grid.setCurrentCell(0, c.column);
        QTest::keyClick(&grid, Qt::Key_F2);
        ASSERT_TRUE(editor->cellEditor()) << c.name;
        EXPECT_EQ(editor->cellEditor()->accessibleName(), QString::fromLatin1(c.name));
        QTest::keyClick(editor->cellEditor(), Qt::Key_Escape);
        EXPECT_FALSE(editor->cellEditor()) << c.name;
    }
}

TEST_F(OwnRowsGrid, AColumnIsAsWideAsItsStoredWidthInTheGridsFont)
{
    for (const int points : {7, 10, 15}) {
        SCOPED_TRACE(points);
        QFont font = grid.font();
        font.setPointSize(points);
        grid.setFont(font);
        QCoreApplication::processEvents();
        const QString widest = QStringLiteral("WWWWWWWWWWWWWWW").left(15);
        EXPECT_GE(grid.columnWidth(cItem), textWidthForChars(grid.fontMetrics(), 15));
        EXPECT_GE(grid.columnWidth(cItem), grid.fontMetrics().horizontalAdvance(QStringLiteral("GRIPPER-LM-1234")));
        EXPECT_LT(grid.columnWidth(cItem), grid.fontMetrics().horizontalAdvance(widest) * 3);
    }
}

// A dataset grid: what is typed goes through the field, as the grid's own
// editing does.
class DataSetGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        tests::declareTables();
        con = data.connect();
        auto &reg = db::SchemaRegistry::instance();
        reg.createTable(*con, *reg.find(QStringLiteral("UiCust")));
        for (int id : {1, 2})
            con->execute(QStringLiteral("INSERT INTO UiCust (ID, Name, Rep, Balance) VALUES (:i, 'Line', 'AB', 10)"),
                         {{QStringLiteral("i"), id}});
        lines = std::make_unique<db::Table>(con, QStringLiteral("UiCust"));
        lines->setIndexName(QStringLiteral("PK_ID"));
        lines->open();
        grid = std::make_unique<DBGrid>(lines.get(), QStringLiteral("Lines"));
        grid->dataSetModel()->setColumns({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Rep"),
                                          QStringLiteral("Balance")});
        // Enter goes from the name to the balance, passing over the rep.
        editor = new LineGridEditor(grid.get(), {LineGridColumn(QStringLiteral("ID"), CellKind::ReadOnly),
                                                 LineGridColumn(QStringLiteral("Name")).then(QStringLiteral("Balance")),
                                                 LineGridColumn(QStringLiteral("Rep")),
                                                 LineGridColumn(QStringLiteral("Balance"), CellKind::Money)});
        grid->resize(600, 300);
        grid->show();
        grid->setFocus();
    }

    // The stored value, read back on a second connection.
    template <class Read>
    auto storedField(const QString &field, int id, Read read)
    {
        auto other = data.connect();
        db::Query q(other, QStringLiteral("SELECT %1 FROM UiCust WHERE ID = :id").arg(field));
        q.setParam(QStringLiteral("id"), id);
        q.open();
        return read(q.fieldByName(field));
    }
    QString stored(const QString &field, int id)
    {
        return storedField(field, id, [](const db::Field &f) { return f.asString(); });
    }
    double storedAmount(const QString &field, int id)
    {
        return storedField(field, id, [](const db::Field &f) { return f.asFloat(); });
    }

    test::TestDataset data;
    db::ConnectionPtr con;
    std::unique_ptr<db::Table> lines;
    std::unique_ptr<DBGrid> grid;
    LineGridEditor *editor = nullptr;
};

TEST_F(DataSetGrid, TypingWritesTheFieldEnterFollowsTheColumnsNextAndLeavingTheLinePostsIt)
{
    ScopedScriptedPrompter script;
    TestCalculator calc;
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClicks(grid.get(), QStringLiteral("B"));
    QTest::keyClicks(editor->cellEditor(), QStringLiteral("erber"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(lines->state(), db::DataSetState::Edit);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Berber"));
    EXPECT_EQ(grid->currentIndex().column(), 3); // the balance
    QTest::keyClick(grid.get(), Qt::Key_F5);
    EXPECT_EQ(calc.start, QStringLiteral("10.00"));
    EXPECT_TRUE(calc.round2);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Balance")).asMoney().toString(), QStringLiteral("12.50"));
    QTest::keyClick(grid.get(), Qt::Key_Return);
    // Past the line's last cell: the next line, the first one posted.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    EXPECT_EQ(stored(QStringLiteral("Name"), 1), QStringLiteral("Berber"));
    EXPECT_EQ(storedAmount(QStringLiteral("Balance"), 1), 12.5);
    EXPECT_TRUE(script->records().isEmpty());
}

// A grid bound again by a hook (the lines read afresh) is followed: Enter
// past the last line lands on the new line, widths hold on the new model, and
// a pick opens only where the field may be written.
TEST_F(DataSetGrid, AGridBoundAgainIsFollowedAndAPickOpensOnlyWhereTheFieldIsWritable)
{
    ScopedScriptedPrompter script;
    int picks = 0;
    delete editor;
    editor = new LineGridEditor(
        grid.get(), {LineGridColumn(QStringLiteral("Name"))
                         .chars(18)
                         .picked([&](int, const QString &) -> std::optional<QString> {
                             ++picks;
                             return QStringLiteral("Picked");
                         }),
                     LineGridColumn(QStringLiteral("Balance"), CellKind::Money)});
    editor->setAppend([&] {
        lines->checkBrowseMode();
        grid->bind(lines.get());
        grid->dataSetModel()->setColumns({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Rep"),
                                          QStringLiteral("Balance")});
        lines->append();
        lines->fieldByName(QStringLiteral("ID")).setAsInteger(3);
        return true;
    });
    grid->setCurrentIndex(grid->model()->index(1, 3));
    QTest::keyClick(grid.get(), Qt::Key_Return);
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 1));
    QTest::keyClicks(grid.get(), QStringLiteral("N"));
    QTest::keyClicks(editor->cellEditor(), QStringLiteral("ew"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(2, 3));
    lines->post();
    EXPECT_EQ(stored(QStringLiteral("Name"), 3), QStringLiteral("New"));
    QCoreApplication::processEvents();
    EXPECT_GE(grid->columnWidth(1), textWidthForChars(grid->fontMetrics(), 18));

    grid->setCurrentIndex(grid->model()->index(0, 1));
    EXPECT_TRUE(editor->currentHasPick());
    EXPECT_TRUE(editor->pickCurrent());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Picked"));
    lines->cancel();
    lines->fieldByName(QStringLiteral("Name")).readOnly = true;
    EXPECT_FALSE(editor->currentHasPick());
    EXPECT_FALSE(editor->pickCurrent());
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(script->records().isEmpty());
}

TEST_F(DataSetGrid, EscOnTheGridPutsBackTheLineAsStored)
{
    ScopedScriptedPrompter script;
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QTest::keyClicks(grid.get(), QStringLiteral("X"));
    QTest::keyClick(editor->cellEditor(), Qt::Key_Return);
    ASSERT_EQ(lines->state(), db::DataSetState::Edit);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(lines->state(), db::DataSetState::Browse);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("Line"));
    EXPECT_EQ(stored(QStringLiteral("Name"), 2), QStringLiteral("Line"));
    // A read-only column takes no typing.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClicks(grid.get(), QStringLiteral("9"));
    EXPECT_FALSE(editor->isTyping());
    EXPECT_TRUE(script->records().isEmpty());
}

} // namespace
