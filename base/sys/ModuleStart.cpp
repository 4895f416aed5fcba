/*
 * Takes a module program from its command line to its main window and back, refusing the start at
 * the first gate that fails. RunModuleProgram sets the order: ticket, single instance, launch
 * words, dataset, version, user and right, then the window. The other functions are its steps or
 * are called by the launcher and the windows for the same questions. The user and ticket that pass
 * the gates are kept in file-level variables, which CurrentModuleUser and ProgramLogonTicket read,
 * so both are empty until then unless a caller has set the user itself.
 */
#include "zarn/base/ModuleStart.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/ProgramStart.h"
#include "zarn/base/Settings.h"
#include "zarn/base/SingleInstance.h"
#include "zarn/common/Messages.h"
#include "zarn/common/SecMenu.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Procedures.h"
#include "zarn/ui/Prompt.h"

#include "zarn/base/WindowState.h"

#include "zarn/ui/BusyProgress.h"
#include "zarn/ui/DataControls.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <optional>

namespace zarn {

namespace {

// One user per process, with no locking. CurrentModuleUser hands out a reference to this object,
// so what a caller holds changes when the user is set or cleared.
ModuleUser g_user;
QString g_ticket;
std::unique_ptr<TdmSys> g_ownedDmSys; // made by OpenIniDataSet when the program made none

// One message for several reasons (launch words, ticket, module right), and the exit code that
// RunModuleProgram returns.
int refuseStart(const ModuleInfo &module)
{
    ui::showMessage(ui::MessageKind::Info, 6044, FormatZarnMessage(6044, {module.nameNumber}, {}));
    return 1;
}

// The version gate: Sys open and the module's ModVers row equal to ours.
bool versionMatches(TdmSys &dm, const QString &code)
{
    // A closed Sys gives false without a message of its own; an error while reading the version is
    // shown first. In both cases the caller then shows its version message and ends.
    if (!dm.SysOpen())
        return false;
    try {
        return dm.CheckModuleVersion(code, kBuiltInVersion);
    } catch (const std::exception &e) {
        ui::showError(e);
        return false;
    }
}

std::optional<ModuleUser> ticketUser(TdmSys &dm, const QString &userName, const QString &ticket)
{
    // An error in the lookup is shown and then counts as no user, so a database that cannot be
    // asked refuses the start.
    try {
        return CheckLogonTicket(*dm.MainCon(), userName, ticket);
    } catch (const std::exception &e) {
        ui::showError(e);
        return std::nullopt;
    }
}

void applyRights(QMainWindow &window, TdmSys &dm, const QString &module, const QString &userName)
{
    // A menu guard the window made for itself is used again; otherwise one is made as the window's
    // child, so Qt deletes it with the window. Only direct children are searched, so one inside a
    // nested window is not picked up.
    auto *secMenu = window.findChild<TKvoSecMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (!secMenu)
        secMenu = new TKvoSecMenu(&window);
    secMenu->setConnection(dm.MainCon());
    secMenu->setModule(module);
    try {
        secMenu->ApplyRights(userName);
    } catch (const std::exception &) {
        // the rights stay withheld
    }
}

} // namespace

ModuleInfo StandardModule(const QString &code)
{
    const int index = ModuleIndex(code);
    // An unknown code, or a table entry without a name number, gives an empty ModuleInfo rather
    // than an error, so callers must test for it.
    if (index < 0 || ModuleTableEntry(index).nameNumber == 0)
        return {};
    const ModuleEntry &m = ModuleTableEntry(index);
    ModuleInfo info{QString::fromUtf8(m.title), QString::fromLatin1(m.code).toUpper(), m.nameNumber};
    // The one main window whose caption is not the program's title.
    if (info.code == QLatin1String("IP"))
        info.caption = QStringLiteral("Inventory Purchasing");
    return info;
}

bool LaunchedWithLevel(const QStringList &words)
{
    // Looks only at the first character of the first word and only says whether the start has the
    // launcher's form. The user's actual level comes from the ticket check.
    return !words.isEmpty() && !words.first().isEmpty() && IsAccessLevel(words.first().at(0));
}

QString OpenIniDataSet(const QString &caption)
{
    const IniDataSet ini = ReadIniDataSet();
    // An existing data module is connected anew to the settings file's dataset, so pointers to it
    // stay good. Otherwise one is created and kept here until the process ends or another replaces
    // it. Errors pass to the caller. For caption "Stock " and display "main" the result is "Stock
    // (DataSet : main)".
    if (TdmSys *dm = dmSys())
        dm->ConnectDataSet(ini.path);
    else
        g_ownedDmSys = TdmSys::Create(ini.path);
    return caption.trimmed() + QStringLiteral("  (DataSet : ") + ini.display + QLatin1Char(')');
}

bool HoldsModuleRight(const QList<int> &launcherRights, int index)
{
    // ModuleIndex gives a negative number for an unknown code, so the range is tested before the
    // table is read. A module whose right is 0 is open to everyone; with right 12, launcherRights
    // must contain 12.
    if (index < 0 || index >= kModuleCount)
        return false;
    const int right = ModuleTableEntry(index).right;
    return right == 0 || launcherRights.contains(right);
}

bool MayStartModule(db::Connection &con, const QString &userName, const QString &code)
{
    try {
        return HoldsModuleRight(UserMenuRights(con, QStringLiteral("QX"), userName), ModuleIndex(code));
    } catch (const std::exception &) {
        // Rights that cannot be read count as not held, and nothing is shown; the caller sees a
        // plain refusal.
        return false;
    }
}

bool CheckRights(const QString &userName, int menu, db::Connection &con)
{
    try {
        // Asked for the one right: a manager holds hundreds, and a report
        // dialog asks on every run.
        return !UserMenuRightsAmong(con, QStringLiteral("QX"), userName, {menu}).isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

bool CheckRights(const QString &userName, int menu)
{
    TdmSys *dm = dmSys();
    // Evaluated left to right, so with no data module or no connection the answer is false and
    // nothing is dereferenced.
    return dm && dm->MainCon() && CheckRights(userName, menu, *dm->MainCon());
}

QString ProgramLogonTicket()
{
    return g_ticket;
}

const ModuleUser &CurrentModuleUser()
{
    return g_user;
}

void SetCurrentModuleUser(const ModuleUser &user)
{
    g_user = user;
}

void BringLauncherToFront()
{
    RequestRaise(kLauncherTitle);
}

void SetProgramVersion()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(kBuiltInVersion.major)
                                                .arg(kBuiltInVersion.minor)
                                                .arg(kBuiltInVersion.release)
                                                .arg(kBuiltInVersion.update));
}

void LoadServerProceduresOnFirstCall()
{
    // Built from the program's own folder, so the working directory the program was started in
    // does not matter.
    db::setProcedureLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libZarnAep.so")));
}

void RestoreMainWindowState(QMainWindow &window)
{
    // One saved flag covers all the window's toolbars. SaveMainWindowState takes it from the first
    // bar, so hiding only a later one is not remembered.
    const bool toolbar = LoadToolbarState();
    for (QToolBar *bar : window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        bar->setVisible(toolbar);
    // With no stored position to load, as on a first run, the window is sized to the desktop
    // instead.
    if (!LoadFormPosition(&window, QStringLiteral("MAIN")))
        SizeMainFormToDesktop(&window);
}

void SaveMainWindowState(QMainWindow &window)
{
    const QList<QToolBar *> bars = window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly);
    // Uses isHidden, not isVisible: by now the main window has usually been closed, and the
    // children of a closed window are not visible even if the user never hid them. isHidden tells
    // of the bar's own state.
    if (!bars.isEmpty())
        SaveToolbarState(&window, !bars.first()->isHidden());
    SaveFormPosition(&window, QStringLiteral("MAIN"));
}

// Returns 1 when a gate refuses the start or no window comes up, otherwise what StartProgram,
// ReportAlreadyRunning or the event loop gave. createMainWindow runs after every gate has passed
// and hands over ownership: the window is deleted here.
int RunModuleProgram(int argc, char **argv, const ModuleInfo &module,
                     const std::function<QMainWindow *()> &createMainWindow)
{
    // Taken first, so that the file goes however the start ends; the ticket
    // is for this program only, not for what it starts.
    const QString ticket = TakeLogonTicket();
    const ProgramHelp help{
        QStringLiteral("LEVEL USER [NAME]"),
        QStringLiteral("%1 of Tarrowdale.\n"
                       "The launcher (kvomain) starts it for the user who logged on, with the user's\n"
                       "access level, user name and display name, and hands it a log-on ticket in\n"
                       "a file only the user can read; started otherwise, or for a user without the\n"
                       "launcher's right to the module, it refuses. It works on the dataset the\n"
                       "settings file names. One copy runs per user, installation folder and\n"
                       "settings file; a second start brings it forward.")
            .arg(module.title)};
    // A value means the start is already finished and is the exit code; no value means carry on.
    if (const std::optional<int> done = StartProgram(argc, argv, help))
        return *done;
    // An application object the caller already made is used as it is. One made here is declared
    // ahead of dm, so it outlives the data module.
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);
    // The title names the message boxes; as the application's name rather
    // than its display name it is not appended to every window's caption.
    QCoreApplication::setApplicationName(module.title);
    SetProgramVersion();
    LoadServerProceduresOnFirstCall();
    // An unattended run's script drives the program even when no question
    // is asked first.
    ui::prompter();
    ui::installBusyWaitProgress();
    ui::nameCombosByTheirCaptions();

    // Placed before the dataset is opened, so a second start only reports to the first and touches
    // no data. The guard must live until the end of the function, since the running copy is known
    // by it.
    SingleInstanceGuard instance(module.title);
    if (instance.IsAlreadyRunning())
        return ReportAlreadyRunning(instance, QStringLiteral("Tarrowdale ") + module.title);

    const QStringList words = QCoreApplication::arguments().mid(1);
    if (!LaunchedWithLevel(words))
        return refuseStart(module);

    // Made before OpenIniDataSet, which then connects this module instead of creating one of its
    // own.
    TdmSys dm;
    const QString design = module.windowCaption();
    QString caption = design;
    try {
        // A failure to open is shown but does not return here: Sys stays closed, and the version
        // gate below ends the start.
        caption = OpenIniDataSet(design);
        instance.setDataSet(DataSetPlace(ReadIniDataSet()));
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    if (!versionMatches(dm, module.code)) {
        ui::showMessage(ui::MessageKind::Error, 6583, LoadZarnResString(6583));
        return 1;
    }
    // value(1) gives an empty string when the user word is missing, and CheckLogonTicket refuses a
    // blank name.
    const std::optional<ModuleUser> user = ticketUser(dm, words.value(1), ticket);
    // The right is looked up under the name found in NAMES, not the one typed on the command line,
    // and only once there is a user.
    if (!user || !MayStartModule(*dm.MainCon(), user->userName, module.code))
        return refuseStart(module);
    // Set before createMainWindow is called, so the window's constructor can already ask for the
    // user and the ticket.
    g_user = *user;
    g_ticket = ticket;
    dm.MainCon()->setUserName(user->userName);

    // Turns null by itself if the window is deleted while the event loop runs; the test before
    // saving the state relies on that, and deleting a null pointer does nothing.
    QPointer<QMainWindow> window;
    try {
        window = createMainWindow();
    } catch (const std::exception &e) {
        ui::showError(e);
    }
    if (!window) {
        // The program cannot run without its window: it ends as a failed
        // gate does, not silently.
        ui::showMessage(ui::MessageKind::Error, 6583, LoadZarnResString(6583));
        return 1;
    }
    window->setWindowTitle(caption);
    RestoreMainWindowState(*window);
    // Done before show, so the window never appears with commands the user has no right to.
    applyRights(*window, dm, module.code, user->userName);
    instance.setWindow(window);
    window->show();
    const int exitCode = QCoreApplication::exec();
    if (window)
        SaveMainWindowState(*window);
    // The window goes while dm and the application still exist, and before the user is cleared, so
    // its destructor can still use all three.
    delete window.data();
    g_user = {};
    return exitCode;
}

} // namespace zarn
