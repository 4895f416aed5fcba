// Test programs run headless with a QApplication, so that forms can be built
// and driven. A message shown with more or fewer values than its text takes
// fails the running test, naming the message.
#include "zarn/common/Messages.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One locale and time zone for every test, whatever the machine's, set
    // before the application reads them (QApplication sets the C library's
    // locale from these, QLocale::system() reads them too, so both agree).
    // C.UTF-8 is on every Debian system without generating anything: numbers
    // with a '.', English month names, UTF-8 text. UTC has no daylight-saving
    // jumps; PostgreSQL sessions take it too. Second processes a test starts
    // inherit the same. Tests about locales set theirs themselves.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qunsetenv("LANGUAGE");
    qputenv("TZ", "UTC");
    qputenv("PGTZ", "UTC");
    tzset();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarn::SetMessagePlaceCheck([](int id, int taken, int given) {
        ADD_FAILURE() << "message " << id << " takes " << taken << " value(s) but was shown with " << given;
    });
    return RUN_ALL_TESTS();
}
