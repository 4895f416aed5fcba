/*
 * Runs the launcher from command line to event loop, answering the process exit code. A start
 * either only registers a dataset, as a console program, or goes on to the window: single-instance
 * check, language library, splash, dataset choice, main menu. The order matters, as the main menu
 * is built only once a dataset has been picked. Failures during the choice or the menu's
 * initialisation end in one place, which removes the splash, shows the error and gives 1.
 */
#include "zarn/launcher/LauncherApp.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ProgramStart.h"
#include "zarn/base/Settings.h"
#include "zarn/base/SingleInstance.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DatasetPath.h"
#include "zarn/launcher/MainMenu.h"
#include "zarn/launcher/MessagesWindow.h"
#include "zarn/launcher/PickDataSet.h"
#include "zarn/launcher/Splash.h"
#include "zarn/ui/Prompt.h"

#include "zarn/ui/BusyProgress.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QTextStream>
#include <cstring>

namespace zarn::launcher {

namespace {

int registerDataSet(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    // Drops the program name and the option itself, leaving PATH and DESCRIPTION.
    const QStringList args = app.arguments().mid(2);
    if (args.size() != 2 || args.at(0).isEmpty()) {
        err << "usage: kvomain --register-dataset PATH DESCRIPTION\n";
        return 2;
    }
    // Not written to the settings file nor echoed: the refusal shows the
    // path without its password.
    if (const QString refusal = db::passwordInPathRefusal(args.at(0)); !refusal.isEmpty()) {
        err << "kvomain: " << refusal << "\n";
        return 2;
    }
    IniFile ini = ZarnIni();
    // An existing list is left as it is and counts as success, so an installer can repeat the
    // command.
    if (!ReadAvailableDataSets(ini).isEmpty()) {
        out << "The settings file lists its datasets already; nothing changed.\n";
        return 0;
    }
    if (!RegisterDataSet(ini, args.at(0), args.at(1))) {
        err << "kvomain: cannot write " << ini.path() << "\n";
        return 1;
    }
    out << "Listed " << args.at(0) << " as \"" << args.at(1) << "\" in " << ini.path() << ".\n";
    return 0;
}

// Shows what ended the start and answers the exit code.
int endWith(const std::exception &e)
{
    // The splash goes first, so that it can't cover the message.
    DropSplash();
    ui::showError(e);
    return 1;
}

} // namespace

int RunLauncher(int argc, char **argv)
{
    const ProgramHelp help{
        QStringLiteral("[--register-dataset PATH DESCRIPTION]"),
        QStringLiteral("The launcher of Tarrowdale: picks a dataset from those the settings file lists,\n"
                       "logs the user on and starts the module programs. One copy runs per user,\n"
                       "installation folder and settings file; a second start brings it forward.\n"
                       "--register-dataset lists PATH as the only dataset when the settings file\n"
                       "lists none, and ends.")};
    if (const std::optional<int> done = StartProgram(argc, argv, help))
        return *done;
    // Handled before the QApplication below: registerDataSet makes its own QCoreApplication, and a
    // process may have only one application object.
    if (argc > 1 && std::strcmp(argv[1], "--register-dataset") == 0)
        return registerDataSet(argc, argv);

    QApplication app(argc, argv);
    SetProgramVersion();
    // The message boxes' title. Not the application's display name, which
    // the window system would append to every window title.
    ui::setMessageTitle(kLauncherTitle);
    // Held until RunLauncher returns, so the claim lasts as long as the event loop.
    SingleInstanceGuard instance(kLauncherTitle);
    if (instance.IsAlreadyRunning())
        return ReportAlreadyRunning(instance, QStringLiteral("Tarrowdale"));
    ui::installBusyWaitProgress();
    ui::nameCombosByTheirCaptions();

    if (LibError()) {
        ui::showMessage(ui::MessageKind::Error, -1, QStringLiteral("Unable to Connect to Zarn Language DLL."));
        return 1;
    }
    ShowSplash();
    try {
        if (!PickDataSet(nullptr)) {
            DropSplash();
            return 1;
        }
    } catch (const ui::PromptScriptError &) {
        // Handlers are tried in order, so this one stands first: a script error leaves RunLauncher
        // instead of becoming a message box.
        throw;
    } catch (const std::exception &e) {
        return endWith(e);
    }

    TfrmMainMenu window;
    // Gives the guard the window to bring forward on a second start.
    instance.setWindow(&window);
    HideSplash();
    window.show();
    try {
        window.ReInitialise();
    } catch (const ui::PromptScriptError &) {
        throw;
    } catch (const std::exception &e) {
        return endWith(e);
    }
    return QApplication::exec();
}

} // namespace zarn::launcher
