// A module program with a trivial main window, for the start-up tests.
// Prints "STARTED <user> <level>" once its message loop runs, and "RESTORED"
// when a later copy brings it back from minimised. Environment:
//   ZARN_PROBE_MODULE     module code (default OE)
//   ZARN_PROBE_QUIT=1     ends right after STARTED
//   ZARN_PROBE_MINIMIZED=1 minimises itself before STARTED
#include "zarn/base/ModuleStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class ProbeWindow : public QMainWindow {
protected:
    void changeEvent(QEvent *e) override
    {
        if (e->type() == QEvent::WindowStateChange) {
            const auto *change = static_cast<QWindowStateChangeEvent *>(e);
            if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
                say(QStringLiteral("RESTORED"));
        }
        QMainWindow::changeEvent(e);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const QString code = qEnvironmentVariable("ZARN_PROBE_MODULE", QStringLiteral("OE"));
    return zarn::RunModuleProgram(argc, argv, zarn::StandardModule(code), [] {
        auto *window = new ProbeWindow;
        QTimer::singleShot(0, window, [window] {
            if (qEnvironmentVariable("ZARN_PROBE_MINIMIZED") == QLatin1String("1"))
                window->showMinimized();
            const zarn::ModuleUser &user = zarn::CurrentModuleUser();
            say(QStringLiteral("STARTED %1 %2").arg(user.userName, QString(user.accessLevel)));
            if (qEnvironmentVariable("ZARN_PROBE_QUIT") == QLatin1String("1"))
                QCoreApplication::quit();
        });
        return window;
    });
}
