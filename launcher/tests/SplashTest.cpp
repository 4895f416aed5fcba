// The splash window stays up at least its minimum time: a timer that may
// fire early would take it down before the time the launcher promises.
#include "zarn/launcher/Splash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zarn::launcher;

TEST(Splash, StaysUpForNoLessThanItsMinimumTime)
{
    constexpr int kMinimumMs = 600;
    TfrmSplash splash(kMinimumMs);
    // Started after the splash's own timer, so the time counted is never more
    // than the splash's: reaching the minimum proves it did not end early.
    QElapsedTimer shown;
    shown.start();
    splash.show();
    while (splash.waiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(shown.elapsed(), kMinimumMs);
}
