#pragma once
// Whether a window shows its grids whole as a clerk sees it: what the fit
// check finds for a grid (its columns behind a sideways scroll, a cell or a
// title cut), and whether the window, at the size it opens at, stays within
// the clerk's screen. A test that checks this runs again on a real display,
// in the window system's fonts, through expectPassesOnDisplay.

#include "zarn/test/VirtualDisplay.h"
#include "zarn/ui/FitCheck.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace zarn::test {

// The screen the windows are laid out for.
inline constexpr QSize kClerkScreen(1600, 1200);

// The fit check's findings in `window` for the control named `control` and
// its header, one line each; empty when the control shows whole.
inline QStringList fitFindingsOf(const QWidget &window, const QString &control)
{
    QStringList lines;
    for (const ui::FitFault &f : ui::fitFaults(window))
        if (f.object == control || f.object == control + QStringLiteral(" header"))
            lines << f.line();
    return lines;
}

// What keeps the shown `window` from showing the grids named `grids` whole
// on the clerk's screen: their fit findings, and the window's size or, on a
// real display, its place when it does not fit. Empty when nothing does.
inline QStringList openingFindings(const QWidget &window, const QStringList &grids)
{
    QStringList found;
    for (const QString &grid : grids) {
        if (!window.findChild<QWidget *>(grid))
            found << QStringLiteral("no control ") + grid;
        found << fitFindingsOf(window, grid);
    }
    const QRect at = window.frameGeometry();
    const QString where = QStringLiteral("%1x%2 at %3,%4").arg(at.width()).arg(at.height()).arg(at.x()).arg(at.y());
    if (at.width() > kClerkScreen.width() || at.height() > kClerkScreen.height())
        found << QStringLiteral("larger than the screen: ") + where;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen() &&
        !window.screen()->availableGeometry().contains(at))
        found << QStringLiteral("off the screen: ") + where;
    return found;
}

// Says which platform the test measures on, for expectPassesOnDisplay.
inline void printPlatform()
{
    std::printf("[ fit      ] platform %s\n", qPrintable(QGuiApplication::platformName()));
}

// Runs the test `name` of this program again on a real display and expects
// it to pass there; skipped without Xvfb. The test calls printPlatform().
inline void expectPassesOnDisplay(const QString &name)
{
    const VirtualDisplay display;
    if (display.display().isEmpty())
        GTEST_SKIP() << qPrintable(display.why());
    const auto [exitCode, out] = display.runTests(name);
    EXPECT_EQ(exitCode, 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[ fit      ] platform xcb"))) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(out);
}

} // namespace zarn::test
