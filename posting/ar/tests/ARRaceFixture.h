#pragma once
// Two programs racing through the posting library as real processes
// (zarn_posting_ar_racer), for the ticket of ADMIN: the database's own
// locking is what the races test.

#include "ARPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

namespace zarn::posting::artest {

class ARRaceFixture : public ARPostingFixture {
protected:
    ARRaceFixture() : ticket(IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1))) {}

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
                     {ds.path(), batch, QStringLiteral("ADMIN"), hold ? QStringLiteral("hold") : QStringLiteral("go"), call});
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

    QString ticket;
};

} // namespace zarn::posting::artest
