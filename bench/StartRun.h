#pragma once
// A module program's start beside its floor, each a real process: the
// program from its start to its main window, ended by its prompt script once
// it waits for its user, and a minimal Qt Widgets program
// (zarn-bench-start-floor) that shows one main window and ends the same way.
// Each start's time is the whole process's, spawn to exit; its memory is the
// process's own high-water mark (VmHWM), sampled while it runs, since the
// kernel's figure for a spawned child starts from the spawner's size.

#include "BestOf.h"
#include "zarn/base/IniFile.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Settings.h"
#include "zarn/db/Connection.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace zarn::bench {

// A program started and waited for: its seconds, peak memory (kB) and
// exit code.
struct ProcessRun {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// With `sampleMemory` its peak memory is sampled as it runs (the timing is
// then not the quickest).
inline ProcessRun runProcess(const QString &program, const QStringList &arguments,
                             const QMap<QString, QString> &overrides, bool sampleMemory = false)
{
    QList<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args.append(a.toUtf8());
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!overrides.contains(QString::fromUtf8(entry.left(entry.indexOf('=')))))
            env.append(entry);
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        env.append((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    std::vector<char *> argv, envp;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    ProcessRun r;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return r;
    int status = 0;
    if (sampleMemory) {
        const QString statusFile = QStringLiteral("/proc/%1/status").arg(pid);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            QFile f(statusFile);
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray &line : f.readAll().split('\n'))
                    if (line.startsWith("VmHWM:"))
                        r.peakKb = std::max(r.peakKb, line.mid(6).trimmed().split(' ').value(0).toLong());
            usleep(1000);
        }
    } else {
        waitpid(pid, &status, 0);
    }
    r.seconds = seconds(t);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A program's start and its floor's: the quickest start of each, the
// least peak memory of each, and what the program showed on the way (a
// start that showed a message did not reach its main window alone).
struct StartFigures {
    double ours = 0, floor = 0;
    long oursKb = 0, floorKb = 0;
    QString failed;
};

// `starts` timed starts of `program` (a module program beside the bench) and
// of the floor by turns, then `samples` of each with their memory sampled,
// on the dataset at `datasetPath` for its administrator, each start with a
// fresh log-on ticket from `con` and a fresh runtime folder.
inline StartFigures measureStart(const QString &program, const QString &datasetPath, db::Connection &con, int starts = 5,
                                 int samples = 3)
{
    QTemporaryDir config;
    QDir().mkpath(config.path() + QStringLiteral("/Halvorn/Zarn"));
    {
        // Written out when it closes.
        IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
        ini.writeString(kIniSetup, kIniDataSet, datasetPath);
        ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Bench shop"));
    }
    const QString script = config.filePath(QStringLiteral("script.txt"));
    QFile f(script);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("quit\n");
    f.close();
    const QString log = config.filePath(QStringLiteral("prompts.log"));
    QMap<QString, QString> env{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                               {QStringLiteral("XDG_CONFIG_HOME"), config.path()},
                               {QStringLiteral("ZARN_PROMPT_SCRIPT"), script},
                               {QStringLiteral("ZARN_PROMPT_LOG"), log}};
    QMap<QString, QString> floorEnv{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    const QString programPath = QDir(test::binDir()).filePath(program);
    const QString floorPath = QDir(test::binDir()).filePath(QStringLiteral("zarn-bench-start-floor"));
    StartFigures figures;
    Best ours, floor;
    long oursKb = LONG_MAX, floorKb = LONG_MAX;
    for (int i = 0; i < starts + samples; ++i) {
        const bool sample = i >= starts;
        // A fresh runtime folder: the program's single-copy gate starts clear.
        QTemporaryDir runtime;
        env[QStringLiteral("XDG_RUNTIME_DIR")] = runtime.path();
        floorEnv[QStringLiteral("XDG_RUNTIME_DIR")] = runtime.path();
        QProcessEnvironment handed;
        HandLogonTicket(handed, IssueLogonTicket(con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)));
        env[QString::fromLatin1(kLogonTicketFileVariable)] = handed.value(QString::fromLatin1(kLogonTicketFileVariable));
        const ProcessRun k = runProcess(programPath, {QStringLiteral("9"), QStringLiteral("ADMIN")}, env, sample);
        if (k.status != 0 && figures.failed.isEmpty())
            figures.failed = QStringLiteral("%1 ended with %2").arg(program).arg(k.status);
        const ProcessRun r = runProcess(floorPath, {}, floorEnv, sample);
        if (r.status != 0 && figures.failed.isEmpty())
            figures.failed = QStringLiteral("the floor ended with %1").arg(r.status);
        if (sample) {
            oursKb = std::min(oursKb, k.peakKb);
            floorKb = std::min(floorKb, r.peakKb);
        } else {
            ours.take(k.seconds);
            floor.take(r.seconds);
        }
    }
    QFile shown(log);
    if (shown.open(QIODevice::ReadOnly) && shown.size() > 0 && figures.failed.isEmpty())
        figures.failed = program + QStringLiteral(" showed: ") + QString::fromUtf8(shown.readAll()).trimmed();
    figures.ours = ours.seconds();
    figures.floor = floor.seconds();
    figures.oursKb = samples > 0 ? oursKb : 0;
    figures.floorKb = samples > 0 ? floorKb : 0;
    return figures;
}

} // namespace zarn::bench
