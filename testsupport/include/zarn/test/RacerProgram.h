#pragma once
// The parts every racer program (see Racers.h) shares: what it says, one
// line at a time on standard output and flushed at once so that the test
// reads it while the program goes on (an exception as its message number and
// text); opening the dataset; and the start on the test's word.

#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace zarn::test {

inline void say(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
}

inline QString describe(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const EZarnException *>(&e))
        return QString::number(z->number()) + QLatin1Char(' ') + z->message();
    return QString::fromUtf8(e.what());
}

// From now on the program waits up to two minutes for another program's
// write (SQLite) and says "waiting" once when it first does.
inline void sayWhenWaiting()
{
    db::Connection::setBusyWait({120000, [told = false](int waited, int) mutable {
                                     if (waited >= 0 && !std::exchange(told, true))
                                         say(QStringLiteral("waiting"));
                                     return true;
                                 }});
}

// The system data module on the dataset; null, after saying "failed" and
// why, when it cannot be opened.
inline std::unique_ptr<TdmSys> openRacerDataset(const QString &path)
{
    try {
        return TdmSys::Create(path);
    } catch (const std::exception &e) {
        say(QStringLiteral("failed ") + describe(e));
        return nullptr;
    }
}

// Says "ready" (with `more` after a blank when given), waits for the test's
// line and from then on says when it waits for another program.
inline void readyThenWaitForGo(const QString &more = {})
{
    say(more.isEmpty() ? QStringLiteral("ready") : QStringLiteral("ready ") + more);
    std::string go;
    std::getline(std::cin, go);
    sayWhenWaiting();
}

// Holds for `ms` with events let through, as a user sitting in a form while
// another program goes on, asleep between them: a loop of processEvents
// would keep a core busy that the other program needs.
inline void holdWithEvents(int ms)
{
    QEventLoop hold;
    QTimer::singleShot(ms, &hold, &QEventLoop::quit);
    hold.exec();
}

} // namespace zarn::test
