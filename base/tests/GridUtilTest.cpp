// The base kit's grid routines, over tables of a dataset made by the
// dataset command.

#include "zarn/test/ShopDataset.h"
#include "zarn/base/GridUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/db/Query.h"
#include "zarn/ui/DataControls.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class GridUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con = db::Connection::open(made.path());
        // The numbers are stored right-aligned in eight characters, "     101", which the key
        // searches below depend on. Two documents share number 101, so a number alone does not
        // identify one.
        for (const auto &[number, type, posted] : {std::tuple{"101", "I", true}, {"102", "I", false}, {"101", "Q", false}})
            con->execute(QStringLiteral("INSERT INTO OE (NUMBER, TYPE, POSTED) VALUES (:N, :T, :P)"),
                         {{QStringLiteral("N"), RightJustify(QLatin1String(number), 8)},
                          {QStringLiteral("T"), QLatin1String(type)},
                          {QStringLiteral("P"), posted}});
    }

    test::ShopDataset made{test::ShopDataset::Kind::FirstStart};
    db::ConnectionPtr con;
};

// Opaque pixels of the cell drawn in about `colour` (edges are smoothed).
int pixelsOf(const QImage &image, const QColor &colour)
{
    // A pixel counts when it is nearly opaque and its three channel differences add up to less
    // than 60. Against black, (20, 20, 19) still counts and (20, 20, 20) does not, which lets
    // slightly smoothed edges in.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.alpha() > 200 && qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                                            + qAbs(c.blue() - colour.blue())
                                        < 60;
        }
    return n;
}

TEST_F(GridUtilTest, LogicalCellsShowATickInTheColourOfTheirState)
{
    // The order fixes the rows that the cases refer to: row 0 is the posted 101 I, row 1 is 101 Q
    // and row 2 is 102 I, both unposted.
    db::Query q(con, QStringLiteral("SELECT NUMBER, TYPE, POSTED FROM OE ORDER BY NUMBER, TYPE"));
    q.open();
    ui::DBGrid grid(&q, QStringLiteral("Documents"));
    InstallGridPaint(&grid);
    grid.resize(300, 200);
    grid.show();
    const int posted = GridColIndex(&grid, q.findField(QStringLiteral("POSTED")));
    ASSERT_EQ(posted, 2);
    // A missing field has no column, so the caller gets -1 and not a crash.
    EXPECT_EQ(GridColIndex(&grid, nullptr), -1);
    struct Case {
        int row;
        bool selected;
        bool tick;
    };
    for (const Case &c : {Case{0, false, true}, Case{0, true, true}, Case{1, false, false}, Case{2, true, false}}) {
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.widget = &grid;
        option.rect = QRect(0, 0, 40, 22);
        option.displayAlignment = Qt::AlignCenter;
        if (c.selected)
            option.state |= QStyle::State_Selected;
        // A selected cell is drawn on the highlight, so its tick must use the highlighted text
        // colour to stay readable.
        const QColor tick = option.palette.color(c.selected ? QPalette::HighlightedText : QPalette::Text);
        QImage image(40, 22, QImage::Format_ARGB32);
        // Starts from nothing, so the opaque pixels counted later are those that GridPaint drew.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        EXPECT_TRUE(GridPaint(&painter, option, grid.model()->index(c.row, posted), q.findField(QStringLiteral("POSTED"))));
        // Painting has to be finished before the pixels of the image are read.
        painter.end();
        EXPECT_EQ(pixelsOf(image, tick) > 3, c.tick) << c.row << c.selected;
    }
    // Other cells are left to the grid.
    QImage image(40, 22, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The false answer tells the grid to draw the cell itself, as NUMBER is not a logical field.
    EXPECT_FALSE(GridPaint(&painter, QStyleOptionViewItem(), grid.model()->index(0, 0), q.findField(QStringLiteral("NUMBER"))));
}

TEST_F(GridUtilTest, AStretchedColumnFillsTheGrid)
{
    db::Query q(con, QStringLiteral("SELECT NUMBER, TYPE FROM OE"));
    q.open();
    ui::DBGrid grid(&q, QStringLiteral("Documents"));
    grid.resize(500, 200);
    grid.show();
    // Called after the grid is shown, when its viewport has a real width. TYPE takes the room that
    // NUMBER leaves, so the two sections together come to exactly that width.
    StretchGridColumn(&grid, q.findField(QStringLiteral("TYPE")));
    const QHeaderView *header = grid.horizontalHeader();
    EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1), grid.viewport()->width());
}

TEST_F(GridUtilTest, KeyValuesAreFoundAsTheKeysAreStored)
{
    db::Table oe(con, QStringLiteral("OE"));
    // The table stands on a different index from the one the search asks for, so that a search
    // which forgot to put it back would be noticed.
    oe.setIndexName(QStringLiteral("FK_ID"));
    struct Case {
        QList<KeyFieldValue> keys;
        bool exact;
        bool found;
        const char *number; // where the cursor stands after
        const char *type;
    };
    // The third value of a key asks for right alignment: " 101 " is trimmed and padded to "
    // 101" before the search. An unknown field name answers false like a key that is not there.
    // Where nothing is found the number is null, and the position of the cursor is left unchecked.
    const std::vector<Case> cases = {
        {{{QStringLiteral("NUMBER"), QStringLiteral(" 101 "), true}, {QStringLiteral("TYPE"), QStringLiteral("Q")}}, true,
         true, "     101", "Q"},
        {{{QStringLiteral("NUMBER"), QStringLiteral("102"), true}, {QStringLiteral("TYPE"), QStringLiteral("I")}}, true, true,
         "     102", "I"},
        {{{QStringLiteral("NUMBER"), QStringLiteral("103"), true}, {QStringLiteral("TYPE"), QStringLiteral("I")}}, true, false,
         nullptr, nullptr},
        // Not right-aligned: the typed text is the key, and no number is "101".
        {{{QStringLiteral("NUMBER"), QStringLiteral("101"), false}, {QStringLiteral("TYPE"), QStringLiteral("I")}}, true,
         false, nullptr, nullptr},
        {{{QStringLiteral("NOSUCHFIELD"), QStringLiteral("1")}}, true, false, nullptr, nullptr},
    };
    oe.open();
    for (const Case &c : cases) {
        EXPECT_EQ(FindKeyValues(oe, c.keys, c.exact, QStringLiteral("PK_NUMBER_TYPE")), c.found);
        EXPECT_EQ(oe.indexName(), QStringLiteral("FK_ID")) << "the index is restored";
        EXPECT_TRUE(oe.isActive());
        if (c.number) {
            EXPECT_EQ(oe[QStringLiteral("NUMBER")].asString(), QLatin1String(c.number));
            EXPECT_EQ(oe[QStringLiteral("TYPE")].asString(), QLatin1String(c.type));
        }
    }
    // FindKeyValues must also work on a closed table: it opens the table for the search and closes
    // it again, even when the key was found.
    oe.close();
    EXPECT_TRUE(FindKeyValues(oe, cases[0].keys, true, QStringLiteral("PK_NUMBER_TYPE")));
    EXPECT_FALSE(oe.isActive()) << "a closed table is closed again";
}

// Leaving an edit of a user name: the text is checked against NAMES unless
// the focus went to Cancel, to Help (which shows its topic and gives the
// focus back) or to the edit's own button.
TEST_F(GridUtilTest, LeavingAKeyEditChecksItsTextUnlessForCancelHelpOrItsOwnButton)
{
    QWidget form;
    form.setProperty("HelpContext", 112);
    auto *edit = new QLineEdit(&form);
    auto *other = new QLineEdit(&form);
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    // The buttons are told apart by properties, not by their captions: modalResult marks Cancel,
    // buttonKind marks Help, and keyEditButton on the edit points to its own button.
    cancel->setProperty("modalResult", QStringLiteral("Cancel"));
    auto *help = new QPushButton(QStringLiteral("Help"), &form);
    help->setProperty("buttonKind", QStringLiteral("Help"));
    auto *pick = new QPushButton(QStringLiteral("Pick"), &form);
    edit->setProperty("keyEditButton", QVariant::fromValue<QObject *>(pick));
    auto *lay = new QVBoxLayout(&form);
    for (QWidget *w : std::initializer_list<QWidget *>{edit, other, ok, cancel, help, pick})
        lay->addWidget(w);
    form.show();
    form.activateWindow();
    // Focus moves only take effect in an active window, and the check under test looks at where
    // the focus went.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QList<int> topics;
    // The callback holds a reference to the local list, so the former one has to be put back
    // before this test ends.
    const HelpTopicShower before = SetHelpTopicShower([&topics](int context) { topics << context; });

    db::Table names(con, QStringLiteral("NAMES"));
    names.open();
    // Help is the odd case: the exit passes without a check, yet the edit gets the focus back. A
    // failed check also returns the focus, but with an error shown.
    const struct {
        const char *what;
        QWidget *to;
        const char *text;
        bool passes;
        bool refocused;
    } cases[] = {
        {"a stored user, on to OK", ok, "ADMIN", true, false},
        {"no such user, on to OK", ok, "NOBODY", false, true},
        {"no such user, on to another edit", other, "NOBODY", false, true},
        {"Cancel", cancel, "NOBODY", true, false},
        {"its own button", pick, "NOBODY", true, false},
        {"Help", help, "NOBODY", true, true},
    };
    for (const auto &c : cases) {
        edit->setText(QLatin1String(c.text));
        c.to->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.to) << c.what;
        // Stands in for the message box and answers it with "ok", so the test does not wait for a
        // user. A new one per case keeps the records apart.
        ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
        EXPECT_EQ(CheckKeyEditOnExit(edit, names[QStringLiteral("USERNAME")], QStringLiteral("PK_USERNAME"),
                                     QStringLiteral("User Name")), c.passes)
            << c.what;
        EXPECT_EQ(QApplication::focusWidget() == edit, c.refocused) << c.what;
        if (c.passes) {
            EXPECT_TRUE(p->records().isEmpty()) << c.what;
        } else {
            ASSERT_EQ(p->records().size(), 1) << c.what;
            EXPECT_EQ(p->records().first().text, QStringLiteral("Invalid User Name"));
            EXPECT_EQ(p->records().first().kind, ui::MessageKind::Error);
        }
    }
    // The topic shown is the form's help context, and one entry means that leaving for the other
    // targets showed no help.
    EXPECT_EQ(topics, QList<int>{112});
    SetHelpTopicShower(before);
}

TEST(GridUtil, HelpButtonsShowOnlyUnderAHelpContext)
{
    QWidget form;
    QWidget panel(&form);
    QPushButton help(&panel);
    form.show();
    SetHelpButtonVisible(&help);
    EXPECT_TRUE(help.isHidden());
    // The context is set on the form, two levels above the button, so the search has to climb past
    // the panel, which has none.
    form.setProperty("helpContext", 120);
    SetHelpButtonVisible(&help);
    EXPECT_FALSE(help.isHidden());
}

TEST(GridUtil, TheMainWindowsClientAreaLeavesOutItsBars)
{
    QMainWindow main;
    main.addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Go"));
    main.statusBar()->showMessage(QStringLiteral("Ready"));
    auto *central = new QWidget;
    main.setCentralWidget(central);
    main.resize(640, 480);
    main.show();
    // The function takes no window and has to find the main window itself. The window is shown
    // first so that its layout has placed the bars: the tool bar pushes the top of the area below
    // 0 and the status bar limits its height.
    const QRect area = GetMainFormClientArea();
    EXPECT_EQ(area, central->geometry());
    EXPECT_GT(area.top(), 0);
    EXPECT_LT(area.height(), main.height() - main.statusBar()->height() + 1);
}

} // namespace
