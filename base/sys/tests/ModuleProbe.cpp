// A module program with a trivial main window, for the start-up tests.
// Prints "STARTED <user> <level>" once its message loop runs, and "RESTORED"
// when a later copy brings it back from minimised. Environment:
//   ZARN_PROBE_MODULE     module code (default OE)
//   ZARN_PROBE_QUIT=1     ends right after STARTED
//   ZARN_PROBE_MINIMIZED=1 minimises itself before STARTED
//   ZARN_PROBE_TOOLBAR=1  has a toolbar, and prints after STARTED
//                         "STATE <left>,<top>,<width>,<height> <toolbar 0|1> <program version>"
//   ZARN_PROBE_THROW=1    its main window cannot be made (EZarnException 6017)
#include "zarn/base/ModuleStart.h"
#include "zarn/common/ZarnException.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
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
        if (qEnvironmentVariable("ZARN_PROBE_THROW") == QLatin1String("1"))
            throw zarn::EZarnException(6017);
        auto *window = new ProbeWindow;
        const bool toolbar = qEnvironmentVariable("ZARN_PROBE_TOOLBAR") == QLatin1String("1");
        if (toolbar)
            window->addToolBar(QStringLiteral("Main"));
        QTimer::singleShot(0, window, [window, toolbar] {
            if (qEnvironmentVariable("ZARN_PROBE_MINIMIZED") == QLatin1String("1"))
                window->showMinimized();
            const zarn::ModuleUser &user = zarn::CurrentModuleUser();
            say(QStringLiteral("STARTED %1 %2").arg(user.userName, QString(user.accessLevel)));
            if (toolbar) {
                const QRect g = window->geometry();
                say(QStringLiteral("STATE %1,%2,%3,%4 %5 %6")
                        .arg(g.left())
                        .arg(g.top())
                        .arg(g.width())
                        .arg(g.height())
                        .arg(window->findChild<QToolBar *>()->isHidden() ? 0 : 1)
                        .arg(QCoreApplication::applicationVersion()));
            }
            if (qEnvironmentVariable("ZARN_PROBE_QUIT") == QLatin1String("1"))
                QCoreApplication::quit();
        });
        return window;
    });
}
