#pragma once
// Programs racing on one dataset, each a real process so that the database's
// own locking is what is tested. A racer says "ready" (and maybe more on that
// line) once it is set, waits for a line on its input so that every racer
// starts at once, does its one thing and ends with a line saying what became
// of it.

#include "zarn/db/Connection.h"
#include "zarn/test/TestDataset.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zarn::test {

// How many rounds a race test runs: ZARN_RACE_ROUNDS, else `fallback`.
inline int raceRounds(int fallback)
{
    const int n = qEnvironmentVariableIntValue("ZARN_RACE_ROUNDS");
    return n > 0 ? n : fallback;
}

// The program's next line, waited for up to a minute; empty if none came.
inline std::string nextLine(QProcess &p)
{
    const QDeadlineTimer deadline(60000);
    while (!p.canReadLine() && p.state() != QProcess::NotRunning && !deadline.hasExpired())
        p.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return p.readLine().trimmed().toStdString();
}

// Waits for the racer's "ready" line (a failure when another comes).
inline void expectReady(QProcess &p)
{
    const std::string ready = nextLine(p);
    EXPECT_EQ(ready.rfind("ready", 0), 0u) << p.program().toStdString() << ": " << ready
                                            << p.readAllStandardError().toStdString();
}

// Starts the racer `program` of the test programs' folder and waits until it
// is ready.
inline void startRacer(QProcess &p, const QString &program, const QStringList &args)
{
    p.start(binDir() + QLatin1Char('/') + program, args);
    expectReady(p);
}

// Returns once the racer, let go while `con` holds a unit of work, waits for
// that unit: for its rows on PostgreSQL (asked of the server on `con`), for
// its write lock on SQLite (the racer says "waiting"). A fatal failure when
// it never does or ends first.
inline void expectWaitingFor(QProcess &racer, db::Connection &con)
{
    if (con.backend() == db::Backend::PostgreSQL) {
        const QDeadlineTimer deadline(60000);
        while (con.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted "
                                         "AND pg_backend_pid() = ANY(pg_blocking_pids(pid))"))
                   .toInt() == 0) {
            ASSERT_FALSE(deadline.hasExpired()) << "the racer never waited for this unit";
            ASSERT_EQ(racer.state(), QProcess::Running) << racer.readAllStandardOutput().toStdString();
            racer.waitForFinished(50);
        }
    } else {
        ASSERT_EQ(nextLine(racer), "waiting") << racer.readAllStandardError().toStdString();
    }
}

// The last line the program wrote before it ended, waited for up to two
// minutes; one that ended without a word shows what it left on stderr. A
// racer may first wait for the other's write lock after its outcome (while
// it lets its record go), so "waiting" is never the outcome.
inline QString lastWord(QProcess &p)
{
    p.waitForFinished(120000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.trimmed() == QLatin1String("waiting"); });
    const QString said = lines.isEmpty() ? QString() : lines.last().trimmed();
    return said.isEmpty() ? QStringLiteral("(nothing) ") + QString::fromUtf8(p.readAllStandardError().right(400)) : said;
}

// Says "go" to every racer. A write waits in its process object until that
// process's events run: each is sent before any program is waited on, or
// the first would run alone.
inline void letGo(const std::vector<std::unique_ptr<QProcess>> &programs)
{
    for (const auto &p : programs)
        p->write("go\n");
    for (const auto &p : programs)
        p->waitForBytesWritten(10000);
}

// Starts every racer (program, arguments), lets them go at once and answers
// each one's last line, in the order given.
inline QStringList race(const std::vector<std::pair<QString, QStringList>> &racers)
{
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const auto &[program, args] : racers) {
        programs.push_back(std::make_unique<QProcess>());
        programs.back()->start(binDir() + QLatin1Char('/') + program, args);
    }
    for (auto &p : programs)
        expectReady(*p);
    letGo(programs);
    QStringList results;
    for (auto &p : programs)
        results << lastWord(*p);
    return results;
}

} // namespace zarn::test
