// The "Quick Calc" window: what a user without the cost right sees, the
// choice lock while lines exist, the commands of an empty list, the grid's
// columns and keys as a user types, the picks, and the printed calculation
// read back from its PDF.
#include "zarn/cm/QuickCalcForm.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/Print.h"
#include "zarn/base/StrUtil.h"
#include "zarn/base/TblSys.h"
#include "zarn/cm/QuickCalcPrint.h"
#include "zarn/orders/OrderDialogs.h"
#include "zarn/test/Artifacts.h"
#include "zarn/test/PdfPrinter.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// Hidden columns are left out, so the result is what the user sees in either price or cost mode.
QStringList titles(const ui::DBGrid &grid)
{
    QStringList out;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            out << grid.model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The focus as a click gives it, in a window made active first.
void focus(QWidget *w)
{
    // activateWindow only asks the window system, which may not answer in time, so Qt is also told
    // directly which window is active. Processing events then delivers the focus change before the
    // caller checks anything.
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Reads the text as the grid displays it, rounding included, and trims it because item codes are
// stored with leading spaces.
QString cell(const cm::TfrmQuickCalc &form, int row, const char *field)
{
    return form.grid()->model()->index(row, form.columnOf(QLatin1String(field))).data().toString().trimmed();
}

} // namespace

// Two items carry the sums of these tests. WOOL costs nothing on record and sells at 25. SLATE
// sells at 60 but is on special today at 45 with a buffered cost of 21. Three SLATE therefore give
// 135 in sales, 63 in cost and a margin of 72.
class QuickCalcForm : public ::testing::Test {
protected:
    QuickCalcForm() : dm(TdmSys::Create(made.path())), con(dm->MainCon())
    {
        // Item codes are stored right-justified to 15 characters. The tests type plain "wool" and
        // rely on the data to find the padded code.
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, PRICE_A) VALUES (:I, 'Wool loop', 4, 25, 25)"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("WOOL"), 15)}});
        con->execute(QStringLiteral("INSERT INTO ITEM (ITEM, \"DESC\", TYPE, PRICE, PRICE_A, COST_A, BUFFCOST_A) "
                                    "VALUES (:I, 'Slate tile', 4, 60, 60, 30, 31)"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("SLATE"), 15)}});
        // The special runs from yesterday to tomorrow, so today lies inside it whatever day the
        // tests run.
        con->execute(QStringLiteral("INSERT INTO SALE (ITEM, STARTDT, ENDDT, SALEDESC, PRICE_A, COST_A, BUFF_A) "
                                    "VALUES (:I, :S, :E, 'Winter', 45, 20, 21)"),
                     {{QStringLiteral("I"), RightJustify(QStringLiteral("SLATE"), 15)},
                      {QStringLiteral("S"), QDate::currentDate().addDays(-1)},
                      {QStringLiteral("E"), QDate::currentDate().addDays(1)}});
    }

    // A line as typed straight into the data.
    static void line(cm::TfrmQuickCalc &form, const char *item, const char *qty)
    {
        // Bypasses the grid and its keys. The item is set first because setting it reads the
        // item's price, then the quantity, and the post makes the line count in the totals.
        db::Table &l = form.data().lines();
        l.append();
        l.fieldByName(QStringLiteral("ITEM")).setText(QLatin1String(item));
        l.fieldByName(QStringLiteral("QTY")).setText(QLatin1String(qty));
        l.post();
    }

    // Types into the grid's current cell through its editor, then presses
    // Enter there, as the user does.
    static void typeIntoCell(cm::TfrmQuickCalc &form, const QString &text)
    {
        ui::DBGrid *grid = form.grid();
        // Opens the editor on the current cell, so the caller must already stand on the right
        // column.
        grid->edit(grid->currentIndex());
        // The editor normally holds the focus, inside the viewport or in the application. If that
        // widget is not a line edit, the search among the viewport's children below is the second
        // try.
        auto *editor = qobject_cast<QLineEdit *>(grid->viewport()->focusWidget() ? grid->viewport()->focusWidget()
                                                                                 : QApplication::focusWidget());
        if (!editor)
            editor = grid->viewport()->findChild<QLineEdit *>();
        // Ends only this helper, as a fatal assertion returns from the function it stands in. The
        // calling test carries on with its own checks.
        ASSERT_NE(editor, nullptr);
        // Selecting everything first makes the keys replace the cell's old value instead of adding
        // to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        // Return is sent to the editor, not the grid. Events are processed afterwards so that the
        // move to the next cell has happened when the caller looks.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Built top to bottom and destroyed in reverse: the dataset first, then the system opened on
    // its path, then the connection taken from it.
    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    std::unique_ptr<TdmSys> dm;
    db::ConnectionPtr con;
};

TEST_F(QuickCalcForm, WithoutTheCostRightNoShowCostsAndLinesLockTheChoiceUntilTheLastIsDeleted)
{
    // A user name without the cost right, so the check box for costs must not be offered at all.
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    EXPECT_FALSE(form.showCosts()->isVisibleTo(&form));
    EXPECT_FALSE(form.clearButton()->isEnabled());
    EXPECT_FALSE(form.printButton()->isEnabled());
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Delete"));
    EXPECT_TRUE(form.usePriceLevel()->isEnabled());

    db::Table &l = form.data().lines();
    // While a line is being typed the delete button turns into Cancel and is enabled, even though
    // no line has been posted yet.
    l.append();
    l.fieldByName(QStringLiteral("ITEM")).setText(QStringLiteral("wool"));
    EXPECT_EQ(form.deleteButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(form.deleteButton()->isEnabled());
    l.fieldByName(QStringLiteral("QTY")).setText(QStringLiteral("2"));
    l.post();
    // One posted line locks both mode buttons, the price level and the GST box, since a change to
    // any of them would alter what the existing lines were priced by.
    for (QWidget *w : std::initializer_list<QWidget *>{form.usePriceLevel(), form.useCustomer(), form.priceLevel(), form.gstInc()})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form.clearButton()->isEnabled());
    // 2 x 25, with no special on WOOL.
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("50.00"));
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("quick-calc.png"))));

    // The button deletes the one posted line. The list is empty again, so the four controls are
    // released, Clear is disabled and the total returns to zero.
    form.deleteButton()->click();
    EXPECT_TRUE(l.isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{form.usePriceLevel(), form.useCustomer(), form.priceLevel(), form.gstInc()})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form.clearButton()->isEnabled());
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("0.00"));
}

TEST_F(QuickCalcForm, SwitchingToCustomerDisablesTheGridUntilACustomerIsChosen)
{
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TAXINC, PRICE_CODE) VALUES ('  3001', 'Harbour Homes', TRUE, 'A')"));
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    EXPECT_TRUE(form.grid()->isEnabled());
    // In customer mode without a customer there is no price basis, so lines cannot be entered yet.
    form.useCustomer()->setChecked(true);
    EXPECT_FALSE(form.grid()->isEnabled());
    EXPECT_TRUE(form.customer()->isVisibleTo(&form));
    // Typed without the padding, although the stored code is "  3001". Setting it enables the grid
    // and takes the GST choice from the customer's TAXINC, which is true here.
    form.data().header().fieldByName(QStringLiteral("ID")).setText(QStringLiteral("3001"));
    EXPECT_TRUE(form.grid()->isEnabled());
    EXPECT_TRUE(form.gstInc()->isChecked());
}

// The window is as wide as its lines' columns, costs shown or not: none
// lies behind a sideways scroll.
TEST_F(QuickCalcForm, TheWindowHoldsEveryColumnOfTheLines)
{
    // This user may see costs, which the second pass of the loop needs.
    cm::TfrmQuickCalc form(*dm, QStringLiteral("ADMIN"), false);
    form.show();
    for (const bool costs : {false, true}) {
        form.findChild<QCheckBox *>(QStringLiteral("cbShowCosts"))->setChecked(costs);
        // The columns change when the box is switched, and the new widths have to settle before
        // they are measured.
        QApplication::processEvents();
        EXPECT_LE(form.grid()->horizontalHeader()->length(), form.grid()->viewport()->width()) << costs;
        for (const ui::FitFault &f : ui::fitFaults(form))
            EXPECT_NE(f.kind, QStringLiteral("wide")) << qPrintable(f.line());
    }
}

TEST_F(QuickCalcForm, TheGridShowsItsColumnsInOrderAndEnterEnterEnterPostsTheLineAndStartsTheNext)
{
    ui::ScopedScriptedPrompter script; // nothing may be asked
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    // Key events need an active window and a focused grid, so both are set before the first key.
    QApplication::setActiveWindow(&form);
    form.grid()->setFocus();
    QApplication::processEvents();
    // The blank title is the picture column. The hidden cost columns do not appear.
    EXPECT_EQ(titles(*form.grid()), (QStringList{"Item #", " ", "Description", "Qty", "Price", "Extended", "Margin",
                                                  "Margin %"}));
    db::Table &l = form.data().lines();
    // Enter on the empty list starts the first line at its item.
    QTest::keyClick(form.grid(), Qt::Key_Return);
    EXPECT_EQ(l.state(), db::DataSetState::Insert);
    EXPECT_EQ(form.columnField(form.grid()->currentIndex().column()), QStringLiteral("ITEM"));
    // Follows the walk of the Enter key: item to quantity to price, and from price it posts the
    // line and starts the next at its item.
    typeIntoCell(form, QStringLiteral("wool"));
    EXPECT_EQ(form.columnField(form.grid()->currentIndex().column()), QStringLiteral("QTY"));
    typeIntoCell(form, QStringLiteral("2"));
    EXPECT_EQ(form.columnField(form.grid()->currentIndex().column()), QStringLiteral("PRICE"));
    // The typed 30 replaces the item's own 25, so the extension and the total become 2 x 30 = 60.
    typeIntoCell(form, QStringLiteral("30"));
    // The record count covers posted lines, so it is 1 while the new line is still in insert. The
    // grid already shows that new line, as its row 1.
    EXPECT_EQ(l.recordCount(), 1) << "posted";
    EXPECT_EQ(l.state(), db::DataSetState::Insert) << "the next line started";
    EXPECT_EQ(form.columnField(form.grid()->currentIndex().column()), QStringLiteral("ITEM"));
    EXPECT_EQ(form.grid()->currentIndex().row(), 1);
    EXPECT_EQ(cell(form, 0, "ITEM"), QStringLiteral("WOOL"));
    EXPECT_EQ(cell(form, 0, "DESC"), QStringLiteral("Wool loop"));
    EXPECT_EQ(cell(form, 0, "PRICE"), QStringLiteral("30.00"));
    EXPECT_EQ(cell(form, 0, "EXTEND"), QStringLiteral("60.00"));
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("60.00"));
    // The item code stands right, as it is stored.
    const QStyleOptionViewItem item = form.cells()->cellOption(form.grid()->model()->index(0, 0));
    EXPECT_TRUE(item.displayAlignment.testFlag(Qt::AlignRight));
}

TEST_F(QuickCalcForm, ALineOnSpecialIsRedAndShowCostsTurnsThePriceColumnIntoTheReadOnlyCost)
{
    cm::TfrmQuickCalc form(*dm, QStringLiteral("ADMIN"), false);
    form.show();
    ui::ScopedScriptedPrompter script; // nothing may be asked
    ASSERT_TRUE(form.showCosts()->isVisibleTo(&form));
    line(form, "wool", "2");
    line(form, "slate", "3");
    ASSERT_EQ(cell(form, 1, "ITEM"), QStringLiteral("SLATE"));
    // Asks the delegate how it would draw the cell instead of examining pixels.
    const auto textColour = [&](int row, const char *field) {
        const QModelIndex at = form.grid()->model()->index(row, form.columnOf(QLatin1String(field)));
        return form.cells()->cellOption(at).palette.color(QPalette::Text);
    };
    EXPECT_EQ(textColour(1, "DESC"), QColor(Qt::red)) << "on special today";
    EXPECT_EQ(textColour(1, "PRICE"), QColor(Qt::red));
    EXPECT_NE(textColour(0, "DESC"), QColor(Qt::red));
    // 45 from the special, not the item's normal 60.
    EXPECT_EQ(cell(form, 1, "PRICE"), QStringLiteral("45.00")) << "the special's price";

    form.showCosts()->setChecked(true);
    EXPECT_EQ(titles(*form.grid()), (QStringList{"Item #", " ", "Description", "Qty", "Unit Cost", "Extended", "Margin",
                                                  "Margin %"}));
    const int costColumn = form.columnOf(QStringLiteral("COST"));
    // The cost column takes the place the price column had, which is the fifth, index 4.
    ASSERT_EQ(costColumn, 4);
    // The window was opened with trueCosts false, so the special's buffered 21 is expected and not
    // its plain cost of 20. The extension is 3 x 21 = 63.
    EXPECT_EQ(cell(form, 1, "COST"), QStringLiteral("21.00")) << "the special's buffered cost";
    EXPECT_EQ(cell(form, 1, "COSTEXT"), QStringLiteral("63.00"));
    // Asking for an editor on the cost must create none, so no line edit may be found in the
    // viewport.
    form.grid()->setCurrentIndex(form.grid()->model()->index(1, costColumn));
    form.grid()->edit(form.grid()->currentIndex());
    EXPECT_EQ(form.grid()->viewport()->findChild<QLineEdit *>(), nullptr) << "the cost is not typed";
    // The total now shows cost. WOOL has none on record, so SLATE's 63 is all of it, and the GST
    // label is hidden.
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("63.00")) << "the header's cost";
    EXPECT_FALSE(form.gstShown()->isVisibleTo(&form));
    EXPECT_TRUE(form.data().header().fieldByName(QStringLiteral("SHOWCOSTS")).asBoolean());
    const QString dir = qEnvironmentVariable("ZARN_SCREENSHOT_DIR", QDir::temp().filePath(QStringLiteral("zarn-screens")));
    QDir().mkpath(dir);
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("quick-calc-costs.png"))));

    form.showCosts()->setChecked(false);
    // With costs off the column is not shown, and columnOf reports that as -1.
    EXPECT_EQ(form.columnOf(QStringLiteral("COST")), -1);
    EXPECT_EQ(cell(form, 1, "EXTEND"), QStringLiteral("135.00"));
    form.grid()->setCurrentIndex(form.grid()->model()->index(1, form.columnOf(QStringLiteral("PRICE"))));
    form.grid()->edit(form.grid()->currentIndex());
    EXPECT_NE(form.grid()->viewport()->findChild<QLineEdit *>(), nullptr) << "the price is typed again";
    // Ends the edit that opening the price editor may have begun, before the total is compared: 50
    // + 135 = 185.
    form.data().lines().cancel();
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("185.00"));
}

TEST_F(QuickCalcForm, FFourAddsAPresetsTickedComponentsAndPickListFillsTheItemAndTheCustomer)
{
    con->execute(QStringLiteral("INSERT INTO Presets (Descript) VALUES ('Hallway')"));
    // The number is assigned by the database, so it is read back. The preset just inserted has the
    // highest.
    const int preset = con->scalar(QStringLiteral("SELECT MAX(PresetID) FROM Presets")).toInt();
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TAXINC, PRICE_CODE) VALUES ('  3001', 'Harbour Homes', FALSE, 'A')"));
    int askedFor = 0;
    // Replaces the component dialog with a fixed answer. The function captures local variables by
    // reference and is stored globally, so it has to be removed again before this test returns.
    orders::OrderDialogAnswers().itemPreset = [&](int presetId, QList<orders::TConfigRow> &rows) {
        askedFor = presetId;
        // Each row holds item, description, quantity and tick. The middle one is not ticked and
        // must not become a line.
        rows = {{RightJustify(QStringLiteral("WOOL"), 15), QStringLiteral("Wool loop"), 4, true},
                {RightJustify(QStringLiteral("SLATE"), 15), QStringLiteral("Slate tile"), 2, false},
                {RightJustify(QStringLiteral("SLATE"), 15), QStringLiteral("Slate tile"), 1.5, true}};
        return true;
    };
    ui::ScopedScriptedPrompter outer; // nothing else may be asked
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    QApplication::setActiveWindow(&form);
    form.grid()->setFocus();
    {
        // Answers the preset list that F4 opens. The scope is closed right after the key, so the
        // later picks have scripts of their own.
        ui::ScopedScriptedPrompter script({QStringLiteral("pick %1").arg(preset)});
        QTest::keyClick(form.grid(), Qt::Key_F4);
        EXPECT_EQ(script->remaining(), 0);
    }
    // Cleared before the first assertion that could end the test early, so the stored function
    // cannot outlive the variables it refers to.
    orders::OrderDialogAnswers().itemPreset = nullptr;
    EXPECT_EQ(askedFor, preset);
    ASSERT_EQ(form.data().lines().recordCount(), 2) << "the unticked component left out";
    EXPECT_EQ(cell(form, 0, "ITEM"), QStringLiteral("WOOL"));
    EXPECT_EQ(cell(form, 0, "QTY"), QStringLiteral("4"));
    EXPECT_EQ(cell(form, 1, "ITEM"), QStringLiteral("SLATE"));
    EXPECT_EQ(form.totalShown()->text(), QStringLiteral("167.50")) << "4 x 25 + 1.5 x 45";

    // Pick List in the item column picks the item into the line.
    focus(form.grid());
    // Pick List follows the focus and the current column: enabled on the item, disabled on the
    // quantity, enabled again on the item.
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, form.columnOf(QStringLiteral("ITEM"))));
    QApplication::processEvents();
    EXPECT_TRUE(form.pickButton()->isEnabled());
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, form.columnOf(QStringLiteral("QTY"))));
    EXPECT_FALSE(form.pickButton()->isEnabled()) << "only in the item column";
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, form.columnOf(QStringLiteral("ITEM"))));
    // The item pick goes by the module user, which is global, so it is set just for this pick and
    // emptied afterwards to keep it out of other tests.
    SetCurrentModuleUser({QStringLiteral("CLERK"), QStringLiteral("Counter"), QString(), QLatin1Char('3')});
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("pick SLATE")});
        form.pickButton()->click();
        EXPECT_EQ(script->remaining(), 0);
    }
    SetCurrentModuleUser({});
    EXPECT_EQ(form.data().lines().fieldByName(QStringLiteral("ITEM")).asString().trimmed(), QStringLiteral("SLATE"));
    // The pick put SLATE into the existing WOOL line without posting it. Cancelling drops that
    // change.
    form.data().lines().cancel();

    // Pick List in the customer edit sets the customer, which empties the lines.
    form.clearButton()->click();
    form.useCustomer()->setChecked(true);
    focus(form.customer());
    EXPECT_TRUE(form.pickButton()->isEnabled());
    {
        ui::ScopedScriptedPrompter script({QStringLiteral("pick 3001")});
        form.pickButton()->click();
        EXPECT_EQ(script->remaining(), 0);
    }
    // The pick stores the padded code, though the script named it without the spaces.
    EXPECT_EQ(form.data().header().fieldByName(QStringLiteral("ID")).asString(), QStringLiteral("  3001"));
    EXPECT_EQ(form.data().header().fieldByName(QStringLiteral("COMPANY")).asString(), QStringLiteral("Harbour Homes"));
    EXPECT_TRUE(form.grid()->isEnabled());
    // Index 4 is the price column. Its title changes because this customer's prices do not include
    // GST.
    EXPECT_EQ(titles(*form.grid()).at(4), QStringLiteral("Price (Ex.)"));
}

TEST_F(QuickCalcForm, PrintSendsEachLineAndTheTotalsToThePrinterAndWithoutOneSays6547)
{
    ui::ScopedScriptedPrompter outer; // nothing else may be asked
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    EXPECT_FALSE(form.printButton()->isEnabled());
    line(form, "wool", "2");
    line(form, "slate", "3");
    ASSERT_TRUE(form.printButton()->isEnabled());
    // Runs on a machine that has no printer, and has to come before the PDF printer is set up
    // below, because from then on one is installed.
    if (!PrinterInstalled()) {
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        form.printButton()->click();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 6547);
        EXPECT_EQ(script->records().at(0).kind, ui::MessageKind::Error);
    }
    // Stands in as the installed printer until the end of the test and writes the pages to a file
    // that can be read back.
    test::ScopedPdfPrinter printer;
    {
        // The preview, then its Print.
        ui::ScopedScriptedPrompter script({QStringLiteral("do bbnPrint")});
        // The click opens the preview. The script presses Print there, and that sends the pages to
        // the PDF printer.
        form.printButton()->click();
        EXPECT_EQ(script->remaining(), 0);
        for (const auto &r : script->records())
            EXPECT_NE(r.kind, ui::MessageKind::Error) << r.text.toStdString();
    }
    const QString text = test::pdfText(printer.path);
    // Left for a person to look at.
    QFile::remove(QDir(test::artifactDir()).filePath(QStringLiteral("quick-calc.pdf")));
    // QFile::copy does not overwrite, so a file left by an earlier run is removed first.
    QFile::copy(printer.path, QDir(test::artifactDir()).filePath(QStringLiteral("quick-calc.pdf")));
    const QStringList rows = text.split(QLatin1Char('\n'));
    // Returns the first printed line that starts with the given words, with runs of spaces reduced
    // to one. When there is none, the empty result fails the comparison.
    const auto row = [&](const QString &what) {
        for (const QString &r : rows)
            if (r.simplified().startsWith(what))
                return r.simplified();
        return QString();
    };
    EXPECT_TRUE(text.contains(QStringLiteral("Quick Calc"))) << text.toStdString();
    // Quantity, unit price, extension, margin and margin per cent. WOOL has no cost, so the margin
    // is the whole 50.00, or 100 per cent.
    EXPECT_EQ(row(QStringLiteral("WOOL")), QStringLiteral("WOOL Wool loop 2.00 25.00 50.00 50.00 100.00"));
    // 3 x 45 = 135.00 less 3 x 21 = 63 leaves 72.00, and 72 / 135 is 53.33 per cent.
    EXPECT_EQ(row(QStringLiteral("SLATE")), QStringLiteral("SLATE Slate tile 3.00 45.00 135.00 72.00 53.33"));
    EXPECT_EQ(row(QStringLiteral("Sub Total")), QStringLiteral("Sub Total : 185.00"));
    // The match is on the start of the line, so "Sub Total :" is not taken for "Total :".
    EXPECT_EQ(row(QStringLiteral("Total :")), QStringLiteral("Total : 185.00"));
    // The colon keeps "Margin % :" from matching. The amount is 50 + 72 from the two lines.
    EXPECT_EQ(row(QStringLiteral("Margin :")), QStringLiteral("Margin : 122.00"));
}

TEST_F(QuickCalcForm, APrintOfCostsCarriesTheCostColumnsAndTheCustomer)
{
    con->execute(QStringLiteral("INSERT INTO CUST (ID, COMPANY, TAXINC, PRICE_CODE) VALUES ('  3001', 'Harbour Homes', FALSE, 'A')"));
    cm::TfrmQuickCalc form(*dm, QStringLiteral("ADMIN"), false);
    form.useCustomer()->setChecked(true);
    // The customer is set before the line is added, because setting it empties the lines.
    form.data().header().fieldByName(QStringLiteral("ID")).setText(QStringLiteral("3001"));
    line(form, "slate", "3");
    form.showCosts()->setChecked(true);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("calc.pdf"));
    ui::ScopedScriptedPrompter script;
    // Printing to a file skips the printer check, so this test works on a machine without one and
    // needs no preview.
    ASSERT_TRUE(cm::PrintQuickCalc(*dm, form.data(), layout::TLayoutDestination::File, pdf));
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Unit Cost"))) << text.toStdString();
    // The two heads share one position, so finding "Unit Cost" without "Unit Price" shows that the
    // flag switched the pair.
    EXPECT_FALSE(text.contains(QStringLiteral("Unit Price")));
    // Simplifying the whole text also joins its lines, so the check does not depend on how the PDF
    // reader spaces the columns.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("SLATE Slate tile 3.00 21.00 63.00"))) << text.toStdString();
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Customer : 3001 Harbour Homes")));
    // 3 x 21, the buffered cost of the special.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("Total Cost : 63.00")));
}

TEST_F(QuickCalcForm, InsertOnALineMarksItsPlaceAndTheLineTypedThereTakesIt)
{
    ui::ScopedScriptedPrompter script; // nothing may be asked
    cm::TfrmQuickCalc form(*dm, QStringLiteral("NOBODY"), false);
    form.show();
    focus(form.grid());
    line(form, "wool", "2");
    line(form, "slate", "1");
    // Stands on the first line, so Insert marks position 0 and opens a new line at its item.
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, form.columnOf(QStringLiteral("QTY"))));
    QTest::keyClick(form.grid(), Qt::Key_Insert);
    EXPECT_TRUE(form.data().insertMarked());
    EXPECT_EQ(form.data().lines().state(), db::DataSetState::Insert);
    EXPECT_EQ(form.columnField(form.grid()->currentIndex().column()), QStringLiteral("ITEM"));
    typeIntoCell(form, QStringLiteral("slate"));
    typeIntoCell(form, QStringLiteral("4"));
    // Enter on the price without typing keeps the price the item brought and posts the line. That
    // also uses up the mark.
    QTest::keyClick(form.grid(), Qt::Key_Return); // the level's price kept: posted
    EXPECT_FALSE(form.data().insertMarked());
    db::Table &l = form.data().lines();
    ASSERT_EQ(l.state(), db::DataSetState::Insert) << "the next line started";
    // The empty line that followed is dropped before the records are walked.
    l.cancel();
    QStringList order;
    // Writes each line as position, item and quantity, which shows both the stored numbers and the
    // order of the records.
    for (l.first(); !l.eof(); l.next())
        order << QStringLiteral("%1:%2:%3")
                     .arg(l.fieldByName(QStringLiteral("POSIT")).asInteger())
                     .arg(l.fieldByName(QStringLiteral("ITEM")).asString().trimmed())
                     .arg(l.fieldByName(QStringLiteral("QTY")).asMoney().toString(0));
    // The new line took position 0, so WOOL moved from 0 to 1 and the old SLATE from 1 to 2.
    EXPECT_EQ(order, (QStringList{"0:SLATE:4", "1:WOOL:2", "2:SLATE:1"}));
    EXPECT_EQ(cell(form, 0, "ITEM"), QStringLiteral("SLATE"));
    EXPECT_EQ(cell(form, 1, "ITEM"), QStringLiteral("WOOL"));
}

// The tree item pick (a user with its right) starting at an item the tree
// has no place for says so and leaves the line as it was.
TEST_F(QuickCalcForm, PickListAtAnItemTheTreeCannotPlaceSaysWhyAndKeepsTheLine)
{
    ui::ScopedScriptedPrompter outer; // nothing else may be asked
    cm::TfrmQuickCalc form(*dm, QStringLiteral("ADMIN"), false);
    form.show();
    line(form, "wool", "2");
    focus(form.grid());
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, form.columnOf(QStringLiteral("ITEM"))));
    QApplication::processEvents();
    ASSERT_TRUE(form.pickButton()->isEnabled());
    // This user gets the tree pick, unlike the counter user of the preset test. The items of this
    // fixture have no place in the tree.
    SetCurrentModuleUser({QStringLiteral("ADMIN"), QStringLiteral("Administrator"), QString(), QLatin1Char('9')});
    {
        // The single "ok" answers error 6142. Exactly one record means that no pick window was
        // offered as well.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        form.pickButton()->click();
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records().at(0).number, 6142);
        EXPECT_EQ(script->records().at(0).kind, ui::MessageKind::Error);
    }
    SetCurrentModuleUser({});
    EXPECT_EQ(cell(form, 0, "ITEM"), QStringLiteral("WOOL"));
    // Browse shows that the failed pick did not leave the line in edit, besides keeping its item.
    EXPECT_EQ(form.data().lines().state(), db::DataSetState::Browse);
}
