#pragma once
// The module programs the launcher starts (the rows of the base kit's module
// table): the order of its buttons, where each program is found, the command
// line that hands over the logged-on user, and which module programs of this
// session are running.

#include <QChar>
#include <QString>
#include <QStringList>

namespace zarn::launcher {

// Rows of the button grid, left to right and top to bottom.
const QList<int> &ModuleButtonOrder();

// The absolute path of the module's program: in `programFolder`, else in
// the module's sibling folder beside it (../ad/kvoad); empty when neither
// exists.
QString ModuleProgramPath(int index, const QString &programFolder);

// The words after the program name: the level, the user name (at most 10
// characters) and the display name (at most 30, one word per blank-separated
// part, as a command line carries it).
QStringList ModuleArguments(QChar level, const QString &userName, const QString &displayName);

// Starts the program with those words and hands it the log-on ticket
// (HandLogonTicket: never on the command line or in the environment); does
// not wait. False when it could not be started.
bool StartModule(const QString &programPath, const QStringList &arguments, const QString &ticket);

// The executables of the running processes of this user's session.
void ListSessionProcesses(QStringList &list);
// Fills `list` when it is empty; true when a listed executable is the file
// at `programPath` (compared as canonical paths).
bool IsProgramRunning(const QString &programPath, QStringList &list);
// Whether any module program of the table runs in this session.
bool AnyModuleRunning(const QString &programFolder);

} // namespace zarn::launcher
