// Tries to log on to the dataset named on the command line as the user with
// the password given, as many times as asked, without the growing waits
// (this process is one of several trying at once). Says "ready", waits for a
// line, then prints one line per try: "locked <minutes>", "failed" or
// "logged on".
#include "zarn/db/Connection.h"
#include "zarn/launcher/LogOn.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        auto con = zarn::db::Connection::open(args.value(1));
        zarn::launcher::SetLogOnWait([](std::chrono::milliseconds) {});
        std::printf("ready\n");
        std::fflush(stdout);
        std::string go;
        std::getline(std::cin, go);
        for (int i = 0; i < args.value(4).toInt(); ++i) {
            const zarn::launcher::LogOnUser u = zarn::launcher::CheckLogOn(con, args.value(2), args.value(3));
            if (u.lockedMinutes > 0)
                std::printf("locked %d\n", u.lockedMinutes);
            else
                std::printf("%s\n", u.loggedOn() ? "logged on" : "failed");
            std::fflush(stdout);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
