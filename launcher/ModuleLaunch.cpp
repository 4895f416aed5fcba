/*
 * Finds the program of each module, starts it with a logon ticket and tells whether a module is
 * already running. A running program is recognised by comparing its resolved path with the
 * executables of the user's own processes, read from /proc.
 */
#include "zarn/launcher/ModuleLaunch.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/base/LogonTicket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace zarn::launcher {

namespace {

// The file test matters because directories usually carry the execute permission too.
bool isProgram(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

// The audit session of a process; empty when the system keeps none.
QString sessionOf(const QString &pid)
{
    QFile f(QStringLiteral("/proc/%1/sessionid").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
}

} // namespace

// The position is the button's place, the value the index in the module table: the second button
// stands for entry 6, General Ledger.
const QList<int> &ModuleButtonOrder()
{
    // Administration, General Ledger, Accounts Payable, Accounts Receivable;
    // Order Entry, Inventory/Purchasing, Payroll, Fixed Assets; Job Costing,
    // Contact Management, Scheduler, Reports.
    static const QList<int> order = {0, 6, 1, 2, 9, 7, 10, 5, 8, 3, 11, 4};
    return order;
}

// Looks in the given folder first, then at the entry's fallback path relative to that folder. An
// empty result means that neither holds an executable file.
QString ModuleProgramPath(int index, const QString &programFolder)
{
    const ModuleEntry &m = ModuleTableEntry(index);
    const QDir folder(programFolder);
    const QString beside = folder.absoluteFilePath(QString::fromLatin1(m.program));
    if (isProgram(beside))
        return beside;
    const QString sibling = QDir::cleanPath(folder.absoluteFilePath(QString::fromLatin1(m.fallbackPath)));
    return isProgram(sibling) ? sibling : QString();
}

// The display name is cut to 30 characters and then split, so its word count varies. Level 9, user
// ANNA and the name "Anna Berg" give the four words 9, ANNA, Anna, Berg.
QStringList ModuleArguments(QChar level, const QString &userName, const QString &displayName)
{
    QStringList words{QString(level), userName.left(10)};
    words += displayName.left(30).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

bool StartModule(const QString &programPath, const QStringList &arguments, const QString &ticket)
{
    if (programPath.isEmpty() || !QFileInfo(programPath).isAbsolute())
        return false;
    QProcess process;
    process.setProgram(programPath);
    process.setArguments(arguments);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Handing over the ticket changes env, so this must come before env is given to the process.
    const QString ticketFile = HandLogonTicket(env, ticket);
    if (ticketFile.isEmpty())
        return false;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QFileInfo(programPath).absolutePath());
    if (process.startDetached())
        return true;
    // No program started that could use the ticket, so its file must not stay behind.
    QFile::remove(ticketFile);
    return false;
}

void ListSessionProcesses(QStringList &list)
{
    const uint me = uint(getuid());
    const QString mySession = sessionOf(QStringLiteral("self"));
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QFileInfo proc(QStringLiteral("/proc/") + pid);
        // Where the system keeps no audit session, both sides are empty and equal, and the owner
        // alone decides.
        if (proc.ownerId() != me || sessionOf(pid) != mySession)
            continue;
        QString exe = QFile::symLinkTarget(proc.filePath() + QStringLiteral("/exe"));
        if (exe.isEmpty())
            continue;
        // Linux adds this suffix when the file was removed or replaced while the program runs;
        // without it the path still matches.
        exe.remove(QStringLiteral(" (deleted)"));
        list.append(exe);
    }
}

// The list is filled on the first call and reused while it is not empty, so a caller that wants
// the present state passes an empty one.
bool IsProgramRunning(const QString &programPath, QStringList &list)
{
    // The same file name started from another folder (another installation,
    // a test, any program of that name) is not this program.
    const QString program = QFileInfo(programPath).canonicalFilePath();
    if (program.isEmpty())
        return false;
    if (list.isEmpty())
        ListSessionProcesses(list);
    return list.contains(program);
}

bool AnyModuleRunning(const QString &programFolder)
{
    // Shared by all modules, so that /proc is not read again for each.
    QStringList list;
    for (int i = 0; i < kModuleCount; ++i) {
        const QString path = ModuleProgramPath(i, programFolder);
        if (!path.isEmpty() && IsProgramRunning(path, list))
            return true;
    }
    return false;
}

} // namespace zarn::launcher
