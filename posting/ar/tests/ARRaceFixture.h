#pragma once
// Two programs racing through the posting library as real processes
// (zarn_posting_ar_racer), for the ticket of ADMIN: the database's own
// locking is what the races test. Made over the fixture of the ledger the
// race is in (ARPostingFixture, or the payables' own that derives from it).

#include "ARPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::posting::artest {

template <class Base>
class RaceFixtureOn : public Base {
protected:
    RaceFixtureOn()
        : ticket(IssueLogonTicket(*this->con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)))
    {
    }

    // Starts two programs calling `call` for `batch` ("-": no batch), lets
    // them go at once (holding both at the confirmation until both have
    // reached it when `hold`) and answers each one's last line.
    QStringList race(const QString &call, const QString &batch, bool hold) { return race(call, {batch, batch}, hold); }

    // As above, each program posting a batch of its own.
    QStringList race(const QString &call, const QStringList &batches, bool hold)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kLogonTicketVariable), ticket);
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const QString &batch : batches) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(zarn::test::binDir() + QStringLiteral("/zarn_posting_ar_racer"),
                     {this->ds.path(), batch, QStringLiteral("ADMIN"), hold ? QStringLiteral("hold") : QStringLiteral("go"), call});
            EXPECT_TRUE(p->waitForStarted(60000)) << p->errorString().toStdString();
            programs.push_back(std::move(p));
        }
        for (auto &p : programs)
            EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("ready"))
                << p->readAllStandardError().toStdString();
        zarn::test::letGo(programs);
        if (hold) {
            for (auto &p : programs)
                EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("asked"))
                    << p->readAllStandardError().toStdString();
            zarn::test::letGo(programs);
        }
        QStringList results;
        for (auto &p : programs) {
            const QString said = QString::fromStdString(zarn::test::nextLine(*p));
            p->waitForFinished(120000);
            results << (said.isEmpty() ? QStringLiteral("(nothing) ") + QString::fromUtf8(p->readAllStandardError().right(400))
                                       : said);
        }
        return results;
    }

    // Runs `body` for 2 * ZARN_RACE_ROUNDS rounds (2 unless set), every
    // second one with both programs held at the confirmation, each traced.
    static void eachRound(const std::function<void(int round, bool hold)> &body)
    {
        const int n = zarn::test::raceRounds(2);
        for (int round = 0; round < 2 * n; ++round) {
            const bool hold = round % 2 == 1;
            SCOPED_TRACE(QStringLiteral("round %1%2")
                             .arg(round)
                             .arg(hold ? QStringLiteral(", both confirmed first") : QString())
                             .toStdString());
            body(round, hold);
        }
    }

    // One posted; the other refused with one of `refusals` (the first when
    // both were past the confirmation, in the posting window).
    static void expectOnePosted(const QStringList &results, const QStringList &refusals, bool hold)
    {
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        for (const QString &r : results) {
            if (r == QLatin1String("posted"))
                continue;
            bool told = false;
            for (int i = 0; i < (hold ? 1 : int(refusals.size())); ++i)
                told = told || r.contains(QStringLiteral("window ") + refusals[i]) || (!hold && r.contains(refusals[i]));
            EXPECT_TRUE(r.startsWith(QLatin1String("refused ")) && told) << r.toStdString();
        }
    }

    QString ticket;
};

using ARRaceFixture = RaceFixtureOn<ARPostingFixture>;

} // namespace zarn::posting::artest
