#pragma once
// Module programs started unattended on a dataset, as the start benches
// time them: a settings folder naming the dataset (and listing it for the
// launcher), a prompt script that
// quits once the program waits for the user, a log of what it showed, and
// for each start a fresh runtime folder (the single-copy gate starts clear)
// and a log-on ticket of ADMIN at level 9.

#include "ProcessRun.h"
#include "zarn/base/IniFile.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Settings.h"
#include "zarn/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace zarn::bench {

class ModuleStarts {
public:
    ModuleStarts(db::Connection &con, const QString &dataset, const QString &display) : con_(con)
    {
        QDir().mkpath(config_.path() + QStringLiteral("/Halvorn/Zarn"));
        {
            // Written out when it closes.
            IniFile ini(config_.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
            ini.writeString(kIniSetup, kIniDataSet, dataset);
            ini.writeString(kIniSetup, kIniDisplay, display);
            // The launcher's list of datasets, of this one.
            ini.writeString(kIniDataSets, QStringLiteral("DS_1"), dataset);
            ini.writeString(kIniDataSets, QStringLiteral("DSD_1"), display);
            ini.writeInteger(kIniDataSets, QStringLiteral("COUNT"), 1);
        }
        const QString script = config_.filePath(QStringLiteral("script.txt"));
        QFile f(script);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("quit\n");
        f.close();
        env_ = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                {QStringLiteral("XDG_CONFIG_HOME"), config_.path()},
                {QStringLiteral("ZARN_PROMPT_SCRIPT"), script},
                {QStringLiteral("ZARN_PROMPT_LOG"), config_.filePath(QStringLiteral("prompts.log"))}};
    }

    // One start of `program` (a path) with `arguments`, its memory sampled
    // as it runs when asked. ZARN_START_WRAPPER, when set, is a command
    // (words split at spaces) each start runs under: scripts/start-order
    // records what a start executes that way.
    ProcessRun start(const QString &program, const QStringList &arguments, bool sampleMemory)
    {
        QTemporaryDir runtime;
        QMap<QString, QString> env = env_;
        env[QStringLiteral("XDG_RUNTIME_DIR")] = runtime.path();
        QProcessEnvironment handed;
        HandLogonTicket(handed, IssueLogonTicket(con_, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)));
        env[QString::fromLatin1(kLogonTicketFileVariable)] = handed.value(QString::fromLatin1(kLogonTicketFileVariable));
        const QStringList wrapper =
            qEnvironmentVariable("ZARN_START_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (wrapper.isEmpty())
            return runProcess(program, arguments, env, sampleMemory);
        return runProcess(wrapper.first(), wrapper.mid(1) + QStringList{program} + arguments, env, sampleMemory);
    }

    // What the programs showed since the last call: a start that showed a
    // message did not reach its main window alone.
    QByteArray shown()
    {
        QFile log(config_.filePath(QStringLiteral("prompts.log")));
        if (!log.open(QIODevice::ReadWrite))
            return {};
        const QByteArray all = log.readAll();
        log.resize(0);
        return all;
    }

private:
    db::Connection &con_;
    QTemporaryDir config_;
    QMap<QString, QString> env_;
};

inline constexpr int kMemorySamples = 3;

// A program's quickest of `starts` starts and its least peak memory of
// kMemorySamples starts of their own, beside its floor's, the two started by
// turns. `floor` is given whether its memory is sampled. One sampled start
// would leave the figure to a busy moment of the machine (its floor's moved
// by a megabyte from run to run).
struct StartFigures {
    Best ours, floor;
    long oursKb = 0, floorKb = 0;
};

// `waitsAt` is the start of the prompt-log line of the question at which the
// program waits for the user in place of its main window (the launcher's
// log-on question), empty for a program that waits at its main window.
inline StartFigures timeStarts(ModuleStarts &starts, const QString &program, int count,
                               const std::function<ProcessRun(bool sample)> &floor, const QByteArray &waitsAt = {})
{
    StartFigures f;
    const QByteArray name = QFileInfo(program).fileName().toUtf8();
    // The last starts of each sample its memory and are not timed.
    for (int i = 0; i < count + kMemorySamples; ++i) {
        const bool sample = i >= count;
        const ProcessRun k = starts.start(program, {QStringLiteral("9"), QStringLiteral("ADMIN")}, sample);
        if (k.status != 0)
            std::fprintf(stderr, "%s ended with %d\n", name.constData(), k.status);
        const ProcessRun r = floor(sample);
        if (r.status != 0)
            std::fprintf(stderr, "the floor of %s ended with %d\n", name.constData(), r.status);
        if (sample) {
            f.oursKb = f.oursKb == 0 ? k.peakKb : std::min(f.oursKb, k.peakKb);
            f.floorKb = f.floorKb == 0 ? r.peakKb : std::min(f.floorKb, r.peakKb);
        } else {
            f.ours.take(k.seconds);
            f.floor.take(r.seconds);
        }
    }
    // A start that showed a message did not reach its main window alone; the
    // question it waits at is its main window's place, asked once a start.
    int waited = 0;
    QByteArrayList others;
    for (const QByteArray &line : starts.shown().split('\n')) {
        if (!waitsAt.isEmpty() && line.startsWith(waitsAt))
            ++waited;
        else if (!line.isEmpty())
            others.append(line);
    }
    if (!waitsAt.isEmpty() && waited != count + kMemorySamples)
        std::fprintf(stderr, "%s asked its first question in %d of %d starts\n", name.constData(), waited,
                     count + kMemorySamples);
    if (!others.isEmpty())
        std::fprintf(stderr, "%s showed: %s\n", name.constData(), others.join('\n').constData());
    return f;
}

} // namespace zarn::bench
