// Test programs run headless with a QApplication, so that forms can be built
// and driven. A message shown with more or fewer values than its text takes
// fails the running test, naming the message.
#include "zarn/base/ProgramStart.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdlib.h>
#include <time.h>

namespace {

// One locale and time zone for every test, whatever the machine's. C.UTF-8
// is on every Debian system without generating anything: numbers with a '.',
// English month names, UTF-8 text. UTC has no daylight-saving jumps;
// PostgreSQL sessions take it too. QApplication sets the C library's locale
// from these and QLocale::system() reads them, so both agree; second
// processes a test starts inherit them. Tests about locales set theirs.
//
// Set before the test program's static objects are made: Qt keeps the system
// locale it reads the first time anything asks, and a static object may ask
// (a message text loads a library, which reads a file name).
[[gnu::constructor(101)]] void pinLocaleAndTimeZone()
{
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    setenv("TZ", "UTC", 1);
    setenv("PGTZ", "UTC", 1);
    tzset();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As every program does, so that a test run from a plain shell prints no
    // runtime-folder warning and shares no lock with another user's.
    zarn::UsePrivateRuntimeFolder();
    zarn::MatchPatternsInterpreted();
    QApplication app(argc, argv);
    // As the programs do: combo boxes are read by their captions.
    zarn::ui::nameCombosByTheirCaptions();
    if (QLocale::system().name() != QLocale::c().name()) {
        std::fprintf(stderr, "The locale was read before the test main fixed it: %s\n",
                     qPrintable(QLocale::system().name()));
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    zarn::SetMessagePlaceCheck([](int id, int taken, int given) {
        ADD_FAILURE() << "message " << id << " takes " << taken << " value(s) but was shown with " << given;
    });
    return RUN_ALL_TESTS();
}
