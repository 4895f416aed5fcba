// Two Inventory/Purchasing programs posting one purchase order, and one
// adjustment batch, at the same moment, as real processes through the
// posting library: once each program lets go as it likes, once with both
// holding at the confirmation until both have loaded what they post. One
// posts; the other is told that another program got there first, and
// nothing is posted twice. ZARN_RACE_ROUNDS sets how many rounds of each
// kind run.
#include "IPPostingFixture.h"

#include "zarn/base/LogonTicket.h"
#include "zarn/test/Racers.h"
#include "zarn/test/TestDataset.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

namespace zarn::posting::iptest {
namespace {

class IPPostingRace : public IPPostingFixture {
public:
    // Runs two racer processes on this dataset and answers one result line for each, in the order
    // they were started. Both are held at the same point before they are let go, so neither gains
    // from starting sooner.
    QStringList race(const char *kind, const QString &key, bool hold)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The racers take their user from the ticket in the environment, so the test must have
        // issued it before it calls this.
        env.insert(QLatin1String(kLogonTicketVariable), ticket);
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            QStringList args{ds.path(), QLatin1String(kind), key, QStringLiteral("ADMIN")};
            if (hold)
                args << QStringLiteral("hold");
            p->start(zarn::test::binDir() + QStringLiteral("/zarn_posting_ip_racer"), args);
            EXPECT_TRUE(p->waitForStarted(60000)) << p->errorString().toStdString();
            programs.push_back(std::move(p));
        }
        // Both must have reported before either gets its line; letting the first go early would
        // turn the race into two postings in a row.
        for (auto &p : programs)
            EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("ready"))
                << p->readAllStandardError().toStdString();
        zarn::test::letGo(programs);
        if (hold) {
            // By now each has loaded the document as unposted and waits at its question, so the
            // refusal has to come from the writing and cannot come from the loading.
            for (auto &p : programs)
                EXPECT_EQ(QString::fromStdString(zarn::test::nextLine(*p)), QStringLiteral("asked"))
                    << p->readAllStandardError().toStdString();
            zarn::test::letGo(programs);
        }
        QStringList results;
        for (auto &p : programs) {
            const QString said = QString::fromStdString(zarn::test::nextLine(*p));
            p->waitForFinished(120000);
            // A process that ends without a word is reported with the last 400 bytes of its error
            // output, which then fails the comparison with a readable reason.
            results << (said.isEmpty() ? QStringLiteral("(nothing) ") + QString::fromUtf8(p->readAllStandardError().right(400))
                                       : said);
        }
        return results;
    }
    double onOrderOf(const QString &it)
    {
        return number(QStringLiteral("SELECT COALESCE(ONORDER, 0) FROM ITEM WHERE ITEM = :I"), {{"I", it}});
    }
    QString ticket;
};

TEST_F(IPPostingRace, OfTwoProgramsPostingOnePurchaseOrderOnePostsAndTheOtherIsToldNothingIsPostedTwice)
{
    ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    const QString underlay = item("UND-RUBBER11");
    const int n = zarn::test::raceRounds(2);
    // Even rounds run freely and odd ones hold at the confirmation, so with n at 2, rounds 0 and 2
    // are free and 1 and 3 are held.
    for (int round = 0; round < 2 * n; ++round) {
        const bool hold = round % 2 == 1;
        SCOPED_TRACE(QStringLiteral("round %1%2").arg(round).arg(hold ? QStringLiteral(", both confirmed first") : QString())
                         .toStdString());
        // Every round gets an order number of its own, since an order posted in one round could
        // not be posted in the next.
        const QString number = RightJustify(QStringLiteral("R%1").arg(round), 10);
        po(number, QString(), 120.00, 18.00);
        poLine(number, underlay, 10, 12.00, 1.80);
        const double onOrder = onOrderOf(underlay);
        const QStringList results = race("po", number, hold);
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        const QString refusal = message(16026, {}, {QStringLiteral("Purchase Order"), number.trimmed()});
        for (const QString &r : results)
            EXPECT_TRUE(r == QLatin1String("posted") || (r.startsWith(QLatin1String("refused ")) && r.contains(refusal)))
                << r.toStdString();
        // The line's 10 count once. Had both programs posted, the item would show 20 more on
        // order.
        EXPECT_DOUBLE_EQ(onOrderOf(underlay), onOrder + 10);
    }
}

TEST_F(IPPostingRace, OfTwoProgramsPostingOneAdjustmentBatchOnePostsAndTheOtherIsToldNothingIsPostedTwice)
{
    ticket = IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1));
    const QString track = item("TRACK-ALU");
    const int n = zarn::test::raceRounds(2);
    for (int round = 0; round < 2 * n; ++round) {
        const bool hold = round % 2 == 1;
        SCOPED_TRACE(QStringLiteral("round %1%2").arg(round).arg(hold ? QStringLiteral(", both confirmed first") : QString())
                         .toStdString());
        // Sets the stock back to 9 in two layers, because the round before left only 2.
        layers(track, {4, 5});
        const QString b = RightJustify(QStringLiteral("7500%1").arg(round), 8);
        batch(b);
        adjust(b, track, -7);
        const QStringList results = race("ad", b, hold);
        EXPECT_EQ(results.count(QStringLiteral("posted")), 1) << results.join(QLatin1Char('|')).toStdString();
        const QString refusal = message(16030, {}, {b.trimmed()});
        for (const QString &r : results)
            EXPECT_TRUE(r == QLatin1String("posted") || (r.startsWith(QLatin1String("refused ")) && r.contains(refusal)))
                << r.toStdString();
        // The 7 take the newest layer of 5 whole and 2 of the older 4, which leaves one layer of
        // 2. Each layer touched writes one activity and a debit and credit pair, hence 2
        // activities and 4 ledger rows; a second posting would show as more.
        EXPECT_EQ(layerQtys(track), QList<double>{2});
        EXPECT_DOUBLE_EQ(onHand(track), 2);
        EXPECT_EQ(count(QStringLiteral("ItemAct"), QStringLiteral("BATCH = :B"), {{"B", b}}), 2);
        EXPECT_EQ(count(QStringLiteral("PstdGLBatch"), QStringLiteral("BATCH = :B"), {{"B", b}}), 1);
        EXPECT_EQ(count(QStringLiteral("GL"), QStringLiteral("BATCH = :B"), {{"B", b}}), 4);
    }
}

} // namespace
} // namespace zarn::posting::iptest
