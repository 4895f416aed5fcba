#pragma once
// A program started and waited for, as the start benches time it: its
// seconds to its end, its own peak memory and its exit code.

#include "BestOf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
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
inline ProcessRun runProcess(const QString &program, const QStringList &arguments, const QMap<QString, QString> &overrides,
                      bool sampleMemory = false)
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
        // The child's own high-water mark, read while it runs: the kernel's
        // figure for a spawned child starts from the spawner's size.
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
    r.seconds = bench::seconds(t);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace zarn::bench
