// The splash window stays up at least its minimum time, and the launcher
// waits it out asleep: a timer that may fire early would take it down before
// the time the launcher promises, and a loop that never blocks would keep a
// core busy for the two seconds of every start.
#include "zarn/launcher/Splash.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zarn::launcher;

namespace {

int splashesShown()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("TfrmSplash") ? 1 : 0;
    return n;
}

} // namespace

TEST(Splash, StaysUpForNoLessThanItsMinimumTime)
{
    constexpr int kMinimumMs = 600;
    TfrmSplash splash(kMinimumMs);
    // Started after the splash's own timer, so the time counted is never more
    // than the splash's: reaching the minimum proves it did not end early.
    QElapsedTimer shown;
    shown.start();
    splash.show();
    QEventLoop wait;
    QObject::connect(&splash, &TfrmSplash::shownLongEnough, &wait, &QEventLoop::quit);
    if (splash.waiting())
        wait.exec();
    EXPECT_GE(shown.elapsed(), kMinimumMs);
}

TEST(Splash, StaysUpForItsMinimumTimeWaitingAsleepThenIsFreed)
{
    constexpr int minimumMs = 300;
    QElapsedTimer up;
    up.start();
    ShowSplash(minimumMs);
    ASSERT_EQ(splashesShown(), 1);

    int blocked = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    const QMetaObject::Connection counting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&blocked] { ++blocked; });
    HideSplash();
    QObject::disconnect(counting);

    EXPECT_GE(up.elapsed(), minimumMs);
    EXPECT_GT(blocked, 0) << "the wait never slept";
    EXPECT_EQ(splashesShown(), 0);
}

// Hiding a splash whose time is over, or when none is shown, does not wait
// for a time that has already ended.
TEST(Splash, ASplashWhoseTimeIsOverIsFreedWithoutWaiting)
{
    HideSplash();
    ShowSplash(0);
    QApplication::processEvents();
    HideSplash();
    EXPECT_EQ(splashesShown(), 0);
}
