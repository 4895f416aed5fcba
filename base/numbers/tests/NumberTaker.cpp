// A second program for the number tests, on the dataset given:
//   hold        puts the Sys row into edit, says LOCKED and waits to be killed;
//   take N [pooled]
//               says READY, waits for a line, then takes N quote numbers and
//               prints each (a number refused because Sys stayed locked is
//               asked for again, as a user would); "pooled" takes each on a
//               clone let go after it, as units of work do, and ends with
//               SESSIONS and how many sessions the clones were;
//   take-in-tx  takes one quote number inside a transaction, says TOOK and
//               the number, and commits after a line is read.
#include "zarn/base/SysNumbers.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QCoreApplication>
#include <QSet>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void waitForLine()
{
    std::string line;
    std::getline(std::cin, line);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zarn_number_taker DATASET hold|take N [pooled]|take-in-tx\n");
        return 2;
    }
    auto con = zarn::db::Connection::open(args.at(1));
    con->setUserName(QStringLiteral("taker"));
    const QString mode = args.at(2);
    if (mode == QLatin1String("hold")) {
        zarn::db::Table sys(con, QStringLiteral("Sys"));
        sys.open();
        sys.edit();
        say(QStringLiteral("LOCKED"));
        for (;;)
            pause();
    }
    zarn::TSysNumbers numbers(con);
    if (mode == QLatin1String("take")) {
        const int count = args.value(3).toInt();
        const bool pooled = args.value(4) == QLatin1String("pooled");
        QSet<qint64> sessions;
        say(QStringLiteral("READY"));
        waitForLine();
        for (int taken = 0; taken < count;) {
            try {
                if (pooled) {
                    const zarn::db::ConnectionPtr clone = con->clone();
                    sessions.insert(clone->sessionId());
                    say(zarn::TSysNumbers(clone).NextQuoteNumber(8).trimmed());
                } else {
                    say(numbers.NextQuoteNumber(8).trimmed());
                }
                ++taken;
            } catch (const zarn::EZarnException &e) {
                if (e.number() != 6034)
                    throw;
            }
        }
        if (pooled)
            say(QStringLiteral("SESSIONS %1").arg(sessions.size()));
        return 0;
    }
    if (mode == QLatin1String("take-in-tx")) {
        zarn::db::Transaction tx(*con);
        say(QStringLiteral("TOOK ") + numbers.NextQuoteNumber(8).trimmed());
        waitForLine();
        tx.commit();
        return 0;
    }
    return 2;
}
