#pragma once
// The start-up every module program runs: one running copy per module,
// started only by the launcher for a logged-on user, connected to the dataset
// the launcher chose, and only against a database whose version row matches
// the program.

#include "zarn/base/LogonTicket.h"
#include "zarn/base/TblSys.h"

#include <QString>
#include <QStringList>
#include <functional>

class QMainWindow;

namespace zarn {

// A module program's start-up constants.
struct ModuleInfo {
    QString title;      // application title; also names the single-instance lock
    QString code;       // module code: its ModVers row and its menu rights
    int nameNumber = 0; // message number of the module's name (inserted into 6044)
    // The main window's caption before the dataset is added; the title when
    // empty (the Inventory/Purchasing window reads "Inventory Purchasing").
    QString caption = {};

    // The main window's caption before the dataset is added.
    QString windowCaption() const { return caption.isEmpty() ? title : caption; }
};

// The constants of a module code (AD, AP, AR, CM, RP, GL, IP, JC, OE, SD);
// an empty ModuleInfo for any other code.
ModuleInfo StandardModule(const QString &code);

// True when the first command-line word (after the program name) begins with
// a digit '0' to '9'.
bool LaunchedWithLevel(const QStringList &words);

// Connects the program's TdmSys to SETUP/DATASET_ADS of the settings file
// (making it when there is none) and answers Trim(caption) +
// "  (DataSet : " + DISPLAY_ADS + ")". A failed connection raises
// EZarnException 6017.
QString OpenIniDataSet(const QString &caption);

// Whether the user holds menu number `menu` of the common pseudo-module QX;
// false when not and on any failure. The first form asks the program's
// connection.
bool CheckRights(const QString &userName, int menu);
bool CheckRights(const QString &userName, int menu, db::Connection &con);

// Whether the launcher's menu rights `launcherRights` (QX) let the user start
// module `index` of the module table: the module has no right of its own, or
// its right is granted. The launcher's buttons and the module programs' own
// start-up both decide by it.
bool HoldsModuleRight(const QList<int> &launcherRights, int index);
// The same for a module code, the rights read from `con`; false for an
// unknown code and on any failure.
bool MayStartModule(db::Connection &con, const QString &userName, const QString &code);

// The user the running module program serves (empty before start-up).
const ModuleUser &CurrentModuleUser();
// Sets it; the start-up does so after log-on, tests before they run routines
// that act for the logged-on user.
void SetCurrentModuleUser(const ModuleUser &user);

// The log-on ticket the running program was started with (TakeLogonTicket:
// programs started from here do not inherit it); the on-demand libraries of
// this process (posting) read it here.
// Empty before start-up.
QString ProgramLogonTicket();

// The whole start-up of a module program, in this order: --help and the
// runtime folder (StartProgram), the single-instance gate (a second copy asks
// the first to come forward, says so on standard error and ends with 0, or
// with message 16014 and 1 when no window of the first came forward), the
// launcher gate (message 6044 with the module's name), the connection
// (EZarnException 6017 shown), the version gate (message 6583), the log-on
// ticket (message 6044), then the main window from `createMainWindow`, whose
// numbered actions get the user's rights (a TKvoSecMenu child of the window,
// made here when the window has none), and the message loop. Answers the
// program's exit code. Makes the QApplication when there is none.
int RunModuleProgram(int argc, char **argv, const ModuleInfo &module,
                     const std::function<QMainWindow *()> &createMainWindow);

// The program's version ("5.4.9.1") from the built-in version record, as the
// About box reads it; every program sets it at start-up.
void SetProgramVersion();
// The server's procedures (their library, beside the program) loaded by the
// data layer on the first call of one rather than with the program: most
// starts call none. RunModuleProgram does it; a program of its own calls it
// once it has its QApplication.
void LoadServerProceduresOnFirstCall();

// A module main window takes its saved toolbar state and "MAIN" position,
// or is fitted to the desktop when none is saved; it saves both when it ends.
void RestoreMainWindowState(QMainWindow &window);
void SaveMainWindowState(QMainWindow &window);

// The launcher's title; it keeps one running copy under it.
inline const QString kLauncherTitle = QStringLiteral("Tarrowdale v5");
// Asks the launcher to come forward; nothing happens when it is not running.
void BringLauncherToFront();

} // namespace zarn
