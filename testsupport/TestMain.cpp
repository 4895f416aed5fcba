// Test programs run headless with a QApplication, so that forms can be built
// and driven. A message shown with more or fewer values than its text takes
// fails the running test, naming the message.
#include "zarn/common/Messages.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zarn::SetMessagePlaceCheck([](int id, int taken, int given) {
        ADD_FAILURE() << "message " << id << " takes " << taken << " value(s) but was shown with " << given;
    });
    return RUN_ALL_TESTS();
}
