// The calculator: its arithmetic, tape and keys, and the window driven as a
// script would drive it.
#include "Fixtures.h"
#include "zarn/base/Calc.h"
#include "zarn/db/Table.h"
#include "zarn/test/TestDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/LineGridEditor.h"
#include "zarn/ui/Prompt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::ui::MessageKind;
using zarn::ui::ScopedScriptedPrompter;

namespace {

// Key strings: digits and '.', and words for the other keys.
void press(CalculatorEngine &calc, const QStringList &keys)
{
    // Each word maps to the engine call behind that key. CE, SQRT, +/- and the memory words call
    // their own methods, because CalcKey has no codes for them.
    static const QMap<QString, std::function<void(CalculatorEngine &)>> words = {
        {"+", [](CalculatorEngine &c) { c.doKey(ckPlus); }},
        {"-", [](CalculatorEngine &c) { c.doKey(ckMinus); }},
        {"*", [](CalculatorEngine &c) { c.doKey(ckTimes); }},
        {"/", [](CalculatorEngine &c) { c.doKey(ckDivide); }},
        {"%", [](CalculatorEngine &c) { c.doKey(ckPercent); }},
        {"=", [](CalculatorEngine &c) { c.doKey(ckEquals); }},
        {"C", [](CalculatorEngine &c) { c.doKey(ckClear); }},
        {"CE", [](CalculatorEngine &c) { c.clearEntry(); }},
        {"BS", [](CalculatorEngine &c) { c.doKey(ckBackSpace); }},
        {"GST+", [](CalculatorEngine &c) { c.doKey(ckTaxPlus); }},
        {"GST-", [](CalculatorEngine &c) { c.doKey(ckTaxMinus); }},
        {"SQRT", [](CalculatorEngine &c) { c.squareRoot(); }},
        {"+/-", [](CalculatorEngine &c) { c.changeSign(); }},
        {"M", [](CalculatorEngine &c) { c.memoryStore(); }},
        {"M+", [](CalculatorEngine &c) { c.memoryAdd(); }},
        {"M-", [](CalculatorEngine &c) { c.memorySubtract(); }},
        {"MR", [](CalculatorEngine &c) { c.memoryRecall(); }},
        {"MC", [](CalculatorEngine &c) { c.memoryClear(); }},
    };
    for (const QString &k : keys) {
        if (auto it = words.find(k); it != words.end()) {
            it.value()(calc);
            continue;
        }
        // A string that is not in the map is typed character by character: "12.5" becomes 1, 2,
        // ckPoint, 5. Such a string may hold only digits and points, as digitValue() gives -1 for
        // a letter and that would go to doKey.
        for (QChar ch : k)
            calc.doKey(ch == QLatin1Char('.') ? int(ckPoint) : ch.digitValue());
    }
}

// One sequence typed into a fresh engine, with the display it must leave. `error` tells whether an
// error text must be waiting at the end.
struct KeyCase {
    const char *name;
    QStringList keys;
    QString display;
    QStringList tape = {}; // empty: not checked
    bool error = false;
};

} // namespace

TEST(CalculatorEngine, KeySequences)
{
    // Operators work strictly from left to right, so 2 + 3 * 4 gives 20, not 14. Removing tax from
    // 10 takes 10 / 1.125 = 8.888..., which makes the tax 1.11 and the rest 8.89. In the memory
    // case 5 + 3 - 2 leaves 6: the digit after M+ starts a new number instead of making 53, and C
    // leaves the memory alone. The root of a negative number is noted on the tape only, so that
    // case expects no error text.
    const QList<KeyCase> cases = {
        {"percent of a number", {"200", "%", "15", "="}, "30", {"200 %", "15", "30 ="}},
        {"tax added", {"100", "GST+"}, "112.5", {"100", "+ GST of 12.5", "= 112.5"}},
        {"tax removed", {"112.5", "GST-"}, "100", {"112.5", "- GST of 12.5", "= 100"}},
        {"tax rounds to cents", {"10", "GST-"}, "8.89", {"10", "- GST of 1.11", "= 8.89"}},
        {"division by zero", {"5", "/", "0", "="}, "0", {"5 /", "0"}, true},
        {"no binary noise", {"0.1", "+", "0.2", "="}, "0.3"},
        {"subtraction order", {"7", "-", "10", "="}, "-3"},
        {"chained operators", {"2", "+", "3", "*", "4", "="}, "20", {"2 +", "3", "5 =", "5 *", "4", "20 ="}},
        {"twentieth digit ignored", {"12345678901234567890"}, "1234567890123456789"},
        {"leading zero dropped", {"0", "0", "7"}, "7"},
        {"second point moves to the end", {"12.5", "."}, "125."},
        {"back space to nothing", {"12", "BS", "BS", "BS"}, "0"},
        {"back space leaves no lone minus", {"5", "+/-", "BS"}, "0"},
        {"sign of zero stays", {"0", "+/-"}, "0"},
        {"clear drops the pending operator", {"5", "+", "C", "3", "="}, "3"},
        {"clear entry keeps it", {"5", "+", "9", "CE", "3", "="}, "8"},
        {"square root", {"16", "SQRT"}, "4", {"16 SQRT", "4 ="}},
        {"square root of a negative", {"4", "+/-", "SQRT"}, "-4", {"Negative Number!"}},
        {"memory", {"5", "M+", "3", "M+", "2", "M-", "C", "MR"}, "6"},
        {"memory store and clear", {"9", "M", "MC", "MR"}, "0"},
    };
    for (const KeyCase &c : cases) {
        // A new engine for each case keeps memory, tape and a pending operator from leaking into
        // the next one.
        CalculatorEngine calc(12.5);
        press(calc, c.keys);
        EXPECT_EQ(calc.display(), c.display) << c.name;
        if (!c.tape.isEmpty()) {
            EXPECT_EQ(calc.tape(), c.tape) << c.name;
        }
        // takeError() clears the text as it reads it, so it is called just once per case.
        EXPECT_EQ(!calc.takeError().isEmpty(), c.error) << c.name;
    }
}

TEST(CalculatorEngine, TapeKeepsTheLast101Lines)
{
    CalculatorEngine calc;
    for (int i = 1; i <= 60; ++i)
        press(calc, {QString::number(i), "+"});
    ASSERT_EQ(calc.tape().size(), CalculatorEngine::MaxTapeLines);
    // The last sum is 60 x 61 / 2 = 1830. In all 1 + 59 x 3 = 178 lines were written, so the
    // oldest one kept is the 78th. That is the second of the three lines for 27, and 1 to 27 add
    // up to 378.
    EXPECT_EQ(calc.tape().last(), "1830 +");
    // 1 +, then per number n: n, the sum =, the sum +; the oldest 77 lines went.
    EXPECT_EQ(calc.tape().first(), "378 =");
}

TEST(CalculatorEngine, KeyboardCodes)
{
    // Shift and the keypad flag do not change what a key means, but Alt turns C into a key the
    // calculator does not use. Escape has its own answer, -1, apart from ckNone.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, -1},
        {Qt::Key_Return, Qt::NoModifier, ckEquals},
        {Qt::Key_Return, Qt::ShiftModifier, ckEquals},
        {Qt::Key_Equal, Qt::NoModifier, ckEquals},
        {Qt::Key_Percent, Qt::ShiftModifier, ckPercent},
        {Qt::Key_Asterisk, Qt::ShiftModifier, ckTimes},
        {Qt::Key_Asterisk, Qt::KeypadModifier, ckTimes},
        {Qt::Key_Plus, Qt::ShiftModifier, ckPlus},
        {Qt::Key_7, Qt::NoModifier, 7},
        {Qt::Key_0, Qt::KeypadModifier, 0},
        {Qt::Key_Backspace, Qt::NoModifier, ckBackSpace},
        {Qt::Key_C, Qt::NoModifier, ckClear},
        {Qt::Key_C, Qt::AltModifier, ckNone},
        {Qt::Key_Minus, Qt::KeypadModifier, ckMinus},
        {Qt::Key_Period, Qt::NoModifier, ckPoint},
        {Qt::Key_Slash, Qt::NoModifier, ckDivide},
        {Qt::Key_A, Qt::NoModifier, ckNone},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcKeyCode(c.key, c.mods), c.code) << c.key;
}

TEST(CalculatorEngine, TapePrintout)
{
    // An afternoon time shows that the heading uses the 12-hour clock: 14:07 prints as 02:07 PM.
    // The two widths differ by the blank and sign that end an operator line, so the digits of "200
    // %", "30 =" and "15" all end in the same column.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    // Lines ending in a digit are right-aligned in 25 characters, others in 27.
    EXPECT_EQ(TapePrintout({"200 %", "30 =", "15"}, when),
              QStringList({"Calculator Tape Printout for Tuesday, March 5, 2024  02:07 PM", "",
                           "Line    1" + QString(22, ' ') + "200 %", "Line    2" + QString(23, ' ') + "30 =",
                           "Line    3" + QString(23, ' ') + "15", "", "*** End ***"}));
}

TEST(Calculator, WindowShowsErrorsAndUsesTheRate)
{
    // The script has to be in place before the division by zero, since its "ok" answers the error
    // box. The rate of 15 differs from the default 12.5, so the title and the tax key must both
    // use the constructor's value.
    ScopedScriptedPrompter script({"ok"});
    TfrmCalculator calc(15);
    EXPECT_EQ(calc.windowTitle(), "Calculator  - GST @ 15%");
    calc.DoKey(1);
    calc.DoKey(ckDivide);
    calc.DoKey(0);
    calc.DoKey(ckEquals);
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records().first().kind, MessageKind::Info);
    calc.SetValue(100);
    calc.DoKey(ckTaxPlus);
    EXPECT_EQ(calc.txtDisplay->text(), "115");
    // The failed division leaves two lines, "1 /" and "0", and the tax key adds three: the amount,
    // the tax and the total. SetValue itself writes nothing to the tape.
    EXPECT_EQ(calc.tapelist->count(), 5);
}

TEST(Calculator, ShowCalculatorByScript)
{
    // One script serves both openings: the first two words belong to the first, the last two to
    // the second. Without a connection the tax key works at 12.5, so 100 becomes 112.5. The second
    // opening types a 5 and cancels, and the caller's value must stay as it was.
    ScopedScriptedPrompter script({"do btnGSTPlus", "do btnPut", "do btn5", "cancel"});
    double value = 100;
    EXPECT_TRUE(ShowCalculator(value));
    EXPECT_EQ(value, 112.5);
    EXPECT_FALSE(ShowCalculator(value));
    EXPECT_EQ(value, 112.5);
    EXPECT_EQ(script->remaining(), 0);
}

TEST(Calculator, GridFieldTakesTheResult)
{
    zarn::test::TestDataset data;
    auto con = data.connect();
    createFixtureTable(*con, {QStringLiteral("CalcFix"),
                              {{QStringLiteral("ID"), db::FieldType::Integer},
                               {QStringLiteral("AMT"), db::FieldType::Money},
                               {QStringLiteral("NOTE"), db::FieldType::String, 10}},
                              {{QStringLiteral("PK_ID"), {QStringLiteral("ID")}, true}}});
    con->execute(QStringLiteral("INSERT INTO CalcFix (ID, AMT, NOTE) VALUES (1, 10, 'abc')"));
    db::Table table(con, QStringLiteral("CalcFix"));
    table.setIndexName(QStringLiteral("PK_ID"));
    table.open();
    ui::DBGrid grid(&table, QStringLiteral("Rows"));
    // Finds a column by its field name, so the test does not depend on the order in which the
    // model shows the fields; -1 when there is no such field.
    auto column = [&](const QString &name) {
        for (int c = 0; c < grid.dataSetModel()->columnCount(); ++c)
            if (grid.dataSetModel()->fieldAt(c)->name().compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    };

    // The words are enough for one opening only. The calls expected to answer false must do so
    // without needing any.
    ScopedScriptedPrompter script({"do btnDivide", "do btn3", "do btnEquals", "do btnPut"});
    grid.setCurrentIndex(grid.dataSetModel()->index(0, column(QStringLiteral("AMT"))));
    // The current cell is the one the next call accepts, so only the key can be the reason for the
    // refusal.
    EXPECT_FALSE(CalcGridField(&grid, Qt::Key_F4, Qt::NoModifier, true)) << "only F5";
    EXPECT_TRUE(CalcGridField(&grid, Qt::Key_F5, Qt::NoModifier, true));
    EXPECT_EQ(table.state(), db::DataSetState::Edit);
    // 10 / 3 is rounded to 3.33 before it is stored. The raw value counts ten-thousandths, hence
    // 33300.
    EXPECT_EQ(table.fieldByName(QStringLiteral("AMT")).asMoney(), db::Money::fromRaw(33300));

    grid.setCurrentIndex(grid.dataSetModel()->index(0, column(QStringLiteral("NOTE"))));
    EXPECT_FALSE(CalcGridField(&grid, Qt::Key_F5, Qt::NoModifier, true)) << "not a number";
    // AMT was accepted above, so the refusal below can come only from this flag.
    table.fieldByName(QStringLiteral("AMT")).readOnly = true;
    grid.setCurrentIndex(grid.dataSetModel()->index(0, column(QStringLiteral("AMT"))));
    EXPECT_FALSE(CalcGridField(&grid, Qt::Key_F5, Qt::NoModifier, true)) << "read-only";
    EXPECT_EQ(script->remaining(), 0);
    // CalcGridField leaves the row in edit state without posting it. The cancel drops the stored
    // result and ends the edit before the table goes.
    table.cancel();
}

TEST(Calculator, ACellsTextTakesTheResultAsText)
{
    struct Case {
        const char *text;
        std::initializer_list<const char *> keys;
        bool round2, stored;
        // A blank cell starts at 0, so adding 7 gives 7. The result is the shortest text, "25" and
        // not "25.00", even when it was rounded.
        const char *result;
    } const cases[] = {
        {"12.5", {"do btnTimes", "do btn2", "do btnEquals", "do btnPut"}, false, true, "25"},
        {"", {"do btnPlus", "do btn7", "do btnEquals", "do btnPut"}, false, true, "7"},
        {"10", {"do btnDivide", "do btn3", "do btnEquals", "do btnPut"}, true, true, "3.33"},
        {"10", {"cancel"}, false, false, ""},
        {"abc", {}, false, false, ""},
    };
    for (const Case &c : cases) {
        QStringList keys;
        for (const char *k : c.keys)
            keys << QString::fromLatin1(k);
        ScopedScriptedPrompter script(keys);
        // Declared anew in each pass, so an empty text after a refusal or a cancel shows that
        // nothing was written to it.
        QString result;
        EXPECT_EQ(CalcCellText(QString::fromLatin1(c.text), c.round2, result), c.stored) << c.text;
        EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.text;
        EXPECT_EQ(script->remaining(), 0) << c.text << ": a text that is no number opens no calculator";
    }
}

// A line grid's F5 opens the kit's calculator with nothing wired by the
// window, and the result put lands in the cell.
TEST(Calculator, EveryLineGridsF5OpensTheKitsCalculator)
{
    // Stops the test at once when no calculator is registered for grids, as the steps below depend
    // on it.
    ASSERT_TRUE(ui::gridCalculator());
    QTableWidget grid(1, 1);
    grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("10")));
    // The editor is declared after the grid it works on, so it is destroyed first.
    ui::LineGridEditor editor(&grid, {ui::LineGridColumn(QStringLiteral("Amount"), ui::CellKind::Money).at(0)});
    grid.show();
    grid.setCurrentCell(0, 0);
    ScopedScriptedPrompter script({"do btnDivide", "do btn4", "do btnEquals", "do btnPut"});
    // The calculator is modal, so keyClick returns only after "&Put Result" has closed it, and the
    // cell can be checked right away: 10 / 4 = 2.5.
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("2.5"));
}
