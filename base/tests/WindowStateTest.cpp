/*
 * Checks how window positions and toolbar states are kept in an IniFile, and how window sizes are
 * worked out from a screen. The fixture tests write to a settings file in their own temporary
 * folder and load the values back into plain widgets that are not shown. The WindowSizes tests
 * need neither file nor widget: desktop and work areas are passed in as rectangles, so the results
 * don't depend on the machine's real screen.
 */
#include "zarn/base/WindowState.h"

#include "zarn/base/Settings.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class WindowStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    IniFile ini() const { return IniFile(dir_.filePath(QStringLiteral("Zarn.INI"))); }
    QTemporaryDir dir_;
};

TEST_F(WindowStateTest, StoredPositionsAgainstTheDesktop)
{
    struct Case {
        QString stored;
        QRect desktop;
        bool applied;
        QRect rect;
        bool maximised;
    };
    // A stored position holds left, top, width, height and an optional state, where 3 means
    // maximised. Three or six fields, or one that is no number, are refused. So is a window lying
    // wholly off the desktop: with left -900 and width 800 its right side ends at -100. The
    // desktop's width matters too, as 1300 is accepted on one 2560 wide while 2000 is refused at
    // 1280.
    const std::vector<Case> cases = {
        {"10,20,800,600,3", QRect(0, 0, 1024, 768), true, QRect(10, 20, 800, 600), true},
        {"10,20,800,600", QRect(0, 0, 1024, 768), true, QRect(10, 20, 800, 600), false},
        {"10,20,800,600,1", QRect(0, 0, 1024, 768), true, QRect(10, 20, 800, 600), false},
        {",20,800,600", QRect(0, 0, 1024, 768), false, {}, false},
        {"10,20,800", QRect(0, 0, 1024, 768), false, {}, false},
        {"10,20,800,600,3,1", QRect(0, 0, 1024, 768), false, {}, false},
        {"10,x,800,600", QRect(0, 0, 1024, 768), false, {}, false},
        {"2000,20,800,600,1", QRect(0, 0, 1280, 1024), false, {}, false},
        {"20,1100,800,600,1", QRect(0, 0, 1280, 1024), false, {}, false},
        {"-900,20,800,600,1", QRect(0, 0, 1280, 1024), false, {}, false},
        {"1300,20,800,600,1", QRect(0, 0, 2560, 1024), true, QRect(1300, 20, 800, 600), false},
        {"", QRect(0, 0, 1024, 768), false, {}, false},
    };
    IniFile file = ini();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        file.writeString(kIniWindows, FormPositionKey(QStringLiteral("kvooe"), QStringLiteral("MAIN")), c.stored);
        QWidget form;
        // A geometry unlike those in the table shows that a refused position leaves the window
        // where it was.
        const QRect before(5, 6, 300, 200);
        form.setGeometry(before);
        EXPECT_EQ(LoadFormPosition(&form, QStringLiteral("MAIN"), file, QStringLiteral("kvooe"), c.desktop),
                  c.applied);
        EXPECT_EQ(form.geometry(), c.applied ? c.rect : before);
        EXPECT_EQ(bool(form.windowState() & Qt::WindowMaximized), c.maximised);
    }
}

TEST_F(WindowStateTest, SavedPositionLoadsBack)
{
    IniFile file = ini();
    QWidget form;
    form.setGeometry(30, 40, 500, 400);
    ASSERT_TRUE(SaveFormPosition(&form, QStringLiteral("MAIN"), file, QStringLiteral("kvocm")));
    // The trailing 1 is the state of a window that isn't maximised. The key joins program and form
    // name with a dot, so programs can share one file.
    EXPECT_EQ(file.readString(kIniWindows, QStringLiteral("kvocm.MAIN")), QStringLiteral("30,40,500,400,1"));

    QWidget again;
    ASSERT_TRUE(LoadFormPosition(&again, QStringLiteral("MAIN"), file, QStringLiteral("kvocm"), QRect(0, 0, 1280, 1024)));
    EXPECT_EQ(again.geometry(), QRect(30, 40, 500, 400));
}

TEST_F(WindowStateTest, ToolbarState)
{
    IniFile file = ini();
    // With nothing stored the toolbar counts as shown, and each program has its own entry: saving
    // for kvooe leaves kvoap at the default.
    EXPECT_TRUE(LoadToolbarState(file, QStringLiteral("kvooe")));
    ASSERT_TRUE(SaveToolbarState(false, file, QStringLiteral("kvooe")));
    EXPECT_FALSE(LoadToolbarState(file, QStringLiteral("kvooe")));
    EXPECT_TRUE(LoadToolbarState(file, QStringLiteral("kvoap")));

    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("Zarn.INI")));
    // A folder in place of the file makes it unreadable, and then the answer is false, unlike the
    // true given for a missing file.
    EXPECT_FALSE(LoadToolbarState(IniFile(other.filePath(QStringLiteral("Zarn.INI"))), QStringLiteral("kvooe")));
}

TEST(WindowSizes, FittedToDesktop)
{
    struct Case {
        QRect screen;
        QRect available;
        QRect expected;
        bool maximise;
    };
    // The window keeps 10 pixels clear on each side of the available area: with the bar at the
    // left, 60 + 10 = 70 is its left edge and 1220 - 20 = 1200 its width. In the 700 x 400 case
    // 400 - 20 = 380 is raised to 480, so the window may be higher than the screen. The maximised
    // case keeps its 620 x 420 unraised.
    const std::vector<Case> cases = {
        // task bar at the bottom, 40 high
        {QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984), QRect(10, 10, 1260, 964), false},
        // task bar at the left, 60 wide
        {QRect(0, 0, 1280, 1024), QRect(60, 0, 1220, 1024), QRect(70, 10, 1200, 1004), false},
        // task bar at the top, 30 high
        {QRect(0, 0, 1280, 1024), QRect(0, 30, 1280, 994), QRect(10, 40, 1260, 974), false},
        // task bar at the right, 60 wide
        {QRect(0, 0, 1280, 1024), QRect(0, 0, 1220, 1024), QRect(10, 10, 1200, 1004), false},
        // no task bar
        {QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768), QRect(10, 10, 1004, 748), false},
        // small screens are enlarged to 640 x 480 at least
        {QRect(0, 0, 700, 400), QRect(0, 0, 700, 400), QRect(10, 10, 680, 480), false},
        // 659 pixels wide or less: maximised instead
        {QRect(0, 0, 640, 480), QRect(0, 0, 640, 440), QRect(10, 10, 620, 420), true},
    };
    for (const Case &c : cases) {
        const FittedWindow fit = FitMainWindowToDesktop(c.screen, c.available);
        EXPECT_EQ(fit.rect, c.expected);
        EXPECT_EQ(fit.maximise, c.maximise);
    }
}

TEST(WindowSizes, StandardStartSizes)
{
    struct Case {
        QRect work;
        int size;
        QRect expected;
    };
    // Sizes 0, 1 and 2 stand for 640 x 480, 800 x 600 and 1024 x 768; 7 is none of these and falls
    // back to the size passed in. The result starts at the work area's top left corner and is cut
    // to fit, so 1024 x 768 becomes 800 x 560 in the second case.
    const std::vector<Case> cases = {
        {QRect(0, 0, 1280, 984), 2, QRect(0, 0, 1024, 768)},
        {QRect(0, 0, 800, 560), 2, QRect(0, 0, 800, 560)},
        {QRect(0, 0, 1280, 984), 0, QRect(0, 0, 640, 480)},
        {QRect(60, 0, 1220, 1024), 1, QRect(60, 0, 800, 600)},
        {QRect(60, 0, 1220, 1024), 7, QRect(60, 0, 300, 200)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StartSizeRect(c.work, c.size, QSize(300, 200)), c.expected);
}

} // namespace
