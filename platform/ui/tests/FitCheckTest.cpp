// The fit-and-name check of a window: each kind of fault it names, with the
// control, the text and the pixels, and none on a window that shows all.
#include "zarn/ui/FitCheck.h"
#include "zarn/ui/GridColumns.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace zarn::ui;

namespace {

// A small form every case starts from, whole and named: a captioned edit
// and a two-column grid titled and as wide as its values.
struct Form {
    // The layout hands the caption, edit and grid over to this window as their parent, so the
    // three raw pointers below stay valid as long as the form and are not deleted here.
    QWidget window;
    QLabel *caption;
    QLineEdit *edit;
    QTableWidget *grid;

    // Builds, places and shows the form before any case touches it, so each spoil works on a
    // window already laid out.
    Form()
    {
        window.setObjectName(QStringLiteral("frmSample"));
        auto *layout = new QFormLayout(&window);
        edit = new QLineEdit(QStringLiteral("HARBOUR NAVY"));
        edit->setObjectName(QStringLiteral("edItem"));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(edit->text()) + 40);
        caption = new QLabel(QStringLiteral("&Item :"));
        caption->setObjectName(QStringLiteral("lblItem"));
        // Adding a row made of two widgets sets no buddy by itself, so this line is what ties the
        // caption to the edit.
        caption->setBuddy(edit);
        layout->addRow(caption, edit);
        grid = new QTableWidget(1, 2);
        grid->setObjectName(QStringLiteral("sgLines"));
        grid->setAccessibleName(QStringLiteral("Lines"));
        grid->setHorizontalHeaderLabels({QStringLiteral("Item #"), QStringLiteral("Description")});
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("HARBO-NAVY")));
        grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Harbour carpet, navy")));
        // Measures what the cells and titles hold now, so it has to follow the header labels and
        // both items.
        grid->resizeColumnsToContents();
        layout->addRow(grid);
        window.resize(600, 300);
        window.move(window.screen()->availableGeometry().topLeft() + QPoint(20, 20));
        window.show();
        // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor; on failure the test goes on and is marked failed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// One row of the table below: `spoil` changes a fresh form, and `object` and `kind` are what the
// single resulting fault must carry. `kind` is not read when `object` is empty.
struct Case {
    const char *what;
    std::function<void(Form &)> spoil;
    const char *object; // the control named, empty for none
    const char *kind;
};

// A spoil must cause exactly one fault, as the test asserts the count. The position of a row is
// also its test name, so a row put in the middle renumbers those after it.
const Case kCases[] = {
    {"a whole, named window", [](Form &) {}, "", ""},
    {"an edit narrower than its value", [](Form &f) { f.edit->setFixedWidth(40); }, "edItem", "cut"},
    {"a caption narrower than its text", [](Form &f) { f.caption->setFixedWidth(8); }, "lblItem", "cut"},
    {"a column narrower than its value", [](Form &f) { f.grid->setColumnWidth(0, 50); }, "sgLines", "cut"},
    {"a column narrower than its title", [](Form &f) {
         // A short value still fits the narrowed column, which leaves the title as the only thing
         // cut.
         f.grid->item(0, 1)->setText(QStringLiteral("x"));
         f.grid->setColumnWidth(1, 20);
     }, "sgLines header", "cut"},
    {"a title whole in plain letters but not in the bold of its column holding the selection", [](Form &f) {
         f.grid->item(0, 1)->setText(QStringLiteral("x"));
         const QHeaderView *h = f.grid->horizontalHeader();
         // One pixel more than the plain title and its two margins: with an advance of 70 and a
         // margin of 4 the column is 79 wide. The bold title must need more than that for the case
         // to hold.
         f.grid->setColumnWidth(1, QFontMetrics(h->font()).horizontalAdvance(QStringLiteral("Description")) +
                                       2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 1);
         // Selecting the row highlights the header sections, and that is what turns the title
         // bold.
         f.grid->selectRow(0);
     }, "sgLines header", "cut"},
    {"a grid whose columns run past its view", [](Form &f) { f.grid->setColumnWidth(1, 2000); }, "sgLines", "wide"},
    {"an edit without its caption", [](Form &f) {
         // The ampersand goes together with the buddy, because a label without one draws it as a
         // plain character.
         f.caption->setBuddy(nullptr);
         f.caption->setText(QStringLiteral("Item :"));
     }, "edItem", "unnamed"},
    {"a grid without a name", [](Form &f) { f.grid->setAccessibleName(QString()); }, "sgLines", "unnamed"},
    {"a grid whose columns have no titles", [](Form &f) {
         // With no header item the table shows the column's number instead. Both titles go, yet
         // one fault is expected for the grid, not one per column.
         f.grid->setHorizontalHeaderItem(0, nullptr);
         f.grid->setHorizontalHeaderItem(1, nullptr);
     }, "sgLines", "numbered"},
    {"a tick read as a word", [](Form &f) { f.grid->item(0, 0)->setText(QStringLiteral("False")); }, "sgLines", "reads"},
    {"a window off the screen's right", [](Form &f) {
         // The window is 600 wide and starts 100 short of the right edge, so about 500 pixels of
         // it lie outside.
         f.window.move(f.window.screen()->availableGeometry().right() - 100, f.window.y());
     }, "frmSample", "off screen"},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of `Case`;
// otherwise a failure prints the raw bytes of the row.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.what;
}

class FitCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(FitCheckCases, EachFaultIsNamedByItsControlAndKindAndAWholeWindowHasNone)
{
    Form f;
    GetParam().spoil(f);
    // A changed fixed width only posts a layout request, so the events run before anything is
    // measured.
    QCoreApplication::processEvents();
    const QList<FitFault> faults = fitFaults(f.window);
    QStringList lines;
    for (const FitFault &fault : faults)
        lines << fault.line();
    const QString all = lines.join(QLatin1Char('\n'));
    if (!*GetParam().object) {
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(all);
        return;
    }
    // Stops here on any other count, since the checks below index the first fault.
    ASSERT_EQ(faults.size(), 1) << qPrintable(all);
    EXPECT_EQ(faults[0].window, QStringLiteral("frmSample"));
    EXPECT_EQ(faults[0].object, QLatin1String(GetParam().object)) << qPrintable(all);
    EXPECT_EQ(faults[0].kind, QLatin1String(GetParam().kind)) << qPrintable(all);
    if (faults[0].kind == QLatin1String("cut")) {
        EXPECT_GT(faults[0].needed, faults[0].room) << qPrintable(all);
        EXPECT_FALSE(faults[0].text.isEmpty());
    }
}

// Tests are named by index, 0 to 11, because gtest names allow no spaces or commas such as `what`
// holds.
INSTANTIATE_TEST_SUITE_P(Windows, FitCheckCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

// An unattended run logs each window it closes, and only when asked.
TEST(FitCheckLog, TheFaultsOfAWindowAreAppendedToTheFileTheRunNames)
{
    Form f;
    f.edit->setFixedWidth(40);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fit.log"));
    // Clears a value the surrounding run may have set, so the first call has no file to write to.
    qunsetenv("ZARN_FIT_LOG");
    logFitFaults(f.window);
    EXPECT_FALSE(QFile::exists(file));
    qputenv("ZARN_FIT_LOG", file.toLocal8Bit());
    logFitFaults(f.window);
    // The second call proves appending: each writes a window line and a fault line, so 2 + 2 makes
    // the 4 expected below, where overwriting would leave 2.
    logFitFaults(f.window);
    // The environment belongs to the whole process, so it is reset before an ASSERT can leave the
    // test early.
    qunsetenv("ZARN_FIT_LOG");
    QFile log(file);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("window\tfrmSample"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("frmSample\tedItem\tcut\tHARBOUR NAVY\t"))) << qPrintable(lines[1]);
}

} // namespace

namespace {

// What the check finds in the shown `window`, one line each.
QString faultLines(const QWidget &window)
{
    // Lets pending layout and resize events finish, so widths set just before are the ones
    // checked. The result is empty when there is no fault.
    QCoreApplication::processEvents();
    QStringList lines;
    for (const FitFault &fault : fitFaults(window))
        lines << fault.line();
    return lines.join(QLatin1Char('\n'));
}

// A grid widened to its values shows each whole, a stored text longer than
// the house's widest in part, and every column in view.
TEST(GridColumns, AColumnGrowsToItsLongestValueAndTheGridToItsColumns)
{
    Form f;
    f.grid->setColumnWidth(0, 40);
    f.grid->setColumnWidth(1, 40);
    const QString longText(60, QLatin1Char('x'));
    f.grid->insertRow(1);
    f.grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("HARBOUR-NAVY-366")));
    f.grid->setItem(1, 1, new QTableWidgetItem(longText));
    growColumnToContents(*f.grid, 0);
    growColumnToContents(*f.grid, 1);
    // Comes after both columns have grown, as the grid is widened to the widths they have by then.
    widenToColumns(*f.grid);
    EXPECT_EQ(faultLines(f.window), QString());
    EXPECT_LT(f.grid->columnWidth(1), f.grid->fontMetrics().horizontalAdvance(longText)) << "shown in part";
    // Taken while the 16-character value sets the width; once it becomes "X", the longest left in
    // the column is the 10 characters of "HARBO-NAVY".
    const int before = f.grid->columnWidth(0);
    f.grid->item(1, 0)->setText(QStringLiteral("X"));
    growColumnToContents(*f.grid, 0);
    EXPECT_EQ(f.grid->columnWidth(0), before) << "never narrowed";
}

// A column given a stored width shows any text of that many characters
// whole, and its title too when that is the wider; a field the schema does
// not declare stores no characters, and its column keeps room for its title.
TEST(GridColumns, AColumnOfAStoredWidthHoldsThatManyCharactersAndItsTitle)
{
    Form f;
    f.grid->setHorizontalHeaderLabels({QStringLiteral("Item #"), QStringLiteral("A long title for one letter")});
    f.grid->setItem(0, 0, new QTableWidgetItem(QString(12, QLatin1Char('0'))));
    f.grid->insertRow(1);
    f.grid->setItem(1, 0, new QTableWidgetItem(QString(12, QLatin1Char('x'))));
    f.grid->setItem(1, 1, new QTableWidgetItem(QStringLiteral("M")));
    setColumnChars(*f.grid, 0, 12);
    EXPECT_EQ(storedChars(QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("DESC")), 0);
    // With 0 stored characters the title alone has to give the width, and the "M" below it must
    // fit too.
    setColumnStored(*f.grid, 1, QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("DESC"));
    widenToColumns(*f.grid);
    EXPECT_EQ(faultLines(f.window), QString());
    // Unlike growing to contents, setting characters can narrow a column: from room for 12 down to
    // 3.
    setColumnChars(*f.grid, 0, 3);
    // Looks for the row of x's within the report rather than comparing it whole, as the twelve
    // zeros in the same column may be reported as well.
    EXPECT_TRUE(faultLines(f.window).contains(QStringLiteral("\tcut\t") + QString(12, QLatin1Char('x'))))
        << "three characters' room cuts twelve";
}

} // namespace
