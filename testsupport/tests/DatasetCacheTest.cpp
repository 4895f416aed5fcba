// The made datasets test processes share: a making removes only what no
// process holds, a run's key changes with the day, and each key's dataset is
// made once. Another holder is a real second process.

#include "CacheMarker.h"
#include "zarn/test/DatasetCache.h"
#include "zarn/test/TestDataset.h"
#include "zarn/db/Connection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace zarn::test {
namespace {

class DatasetCacheTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!onTestServer())
            return;
        for (const QString &place : std::as_const(serverPlaces))
            for (const QString &db : serverColumn(
                     QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, %1) = '%2_'").arg(place.size() + 1).arg(place)))
                serverExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(db));
    }

    // A place no other test uses: a folder, or a name prefix on the server.
    QString newPlace()
    {
        if (!onTestServer())
            return folders.emplace_back(std::make_unique<QTemporaryDir>())->path();
        serverPlaces << QStringLiteral("zc") + QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        return serverPlaces.last();
    }

    static bool exists(const QString &dataset)
    {
        if (!onTestServer())
            return QFileInfo::exists(dataset);
        return !serverColumn(
                    QStringLiteral("SELECT datname FROM pg_database WHERE datname = '%1'").arg(QUrl(dataset).path().mid(1)))
                    .isEmpty();
    }

    // A second process that holds `key` and its dataset `name`; answers the
    // dataset.
    static QString holdElsewhere(QProcess &holder, const QString &place, const QString &key, const QString &name)
    {
        holder.start(binDir() + QStringLiteral("/zarn_dataset_cache_holder"), {place, key, name});
        QByteArray out;
        while (!out.contains('\n') && holder.waitForReadyRead(60000))
            out += holder.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith("held ")) << out.toStdString() << holder.readAllStandardError().toStdString();
        return QString::fromUtf8(out.mid(5)).trimmed();
    }

    // The dataset `name` of `key`, made and let go, as a process that has
    // ended leaves it.
    QString leftBehind(const QString &place, const QString &key, const QString &name)
    {
        return DatasetCache(place, key).dataset(name, DatasetCache::Sweep::SameName, makeMarker);
    }

    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    QStringList serverPlaces;
};

TEST_F(DatasetCacheTest, AMakingRemovesTheOtherKeysDatasetsThatNoProcessHoldsAndNoneThatOneHolds)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString run = QStringLiteral("4242_77_1798761599"), nextRun = QStringLiteral("4243_77_1798847999");
    const QDate lastDay(2026, 12, 31), nextDay(2027, 1, 1);
    const struct {
        const char *what;
        DatasetCache::Sweep sweep;
        bool otherNameGoes;
        QString left, held, mine, later; // left behind, held elsewhere, made here, made after the holder ends
    } cases[] = {
        {"a run starts", DatasetCache::Sweep::EveryKey, true, QStringLiteral("run_1"), QStringLiteral("run_2"),
         QStringLiteral("run_3"), QStringLiteral("run_4")},
        {"a program started by hand", DatasetCache::Sweep::SameName, false, QStringLiteral("run_1"),
         QStringLiteral("run_2"), QStringLiteral("run_3"), QStringLiteral("run_4")},
        // A program of the run started before midnight still holds the day
        // before; the one started after makes the new day's.
        {"a run's next day starts", DatasetCache::Sweep::EveryKey, true,
         DatasetCache::keyOf(run, program, lastDay.addDays(-1)), DatasetCache::keyOf(run, program, lastDay),
         DatasetCache::keyOf(run, program, nextDay), DatasetCache::keyOf(nextRun, program, nextDay)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString place = newPlace();
        QProcess holder;
        const QString held = holdElsewhere(holder, place, c.held, QStringLiteral("shop"));
        const QString oldShop = leftBehind(place, c.left, QStringLiteral("shop"));
        const QString oldFirst = leftBehind(place, c.left, QStringLiteral("first"));
        ASSERT_TRUE(exists(oldShop) && exists(oldFirst) && exists(held));

        int made = 0;
        const auto make = [&made](const QString &path) {
            ++made;
            makeMarker(path);
        };
        DatasetCache mine(place, c.mine);
        const QString own = mine.dataset(QStringLiteral("shop"), c.sweep, make);
        EXPECT_EQ(made, 1);
        EXPECT_TRUE(exists(own));
        EXPECT_FALSE(exists(oldShop));
        EXPECT_EQ(exists(oldFirst), !c.otherNameGoes);
        EXPECT_TRUE(exists(held));

        // Another process of the same key finds it made.
        DatasetCache same(place, c.mine);
        EXPECT_EQ(same.dataset(QStringLiteral("shop"), c.sweep, make), own);
        EXPECT_EQ(made, 1);

        // Let go, the other process's dataset goes at the next making; this
        // one's, still held, stays.
        holder.write("\n");
        ASSERT_TRUE(holder.waitForFinished(60000));
        DatasetCache(place, c.later).dataset(QStringLiteral("shop"), c.sweep, make);
        EXPECT_EQ(made, 2);
        EXPECT_FALSE(exists(held));
        EXPECT_TRUE(exists(own));
    }
}

TEST_F(DatasetCacheTest, ADatasetMadeFromAnotherStartsAsItsCopyAndLeavesItAsItWas)
{
    // What a making wrote, as rows of a scratch table of its own.
    const auto marks = [](const QString &dataset) {
        return db::Connection::open(dataset)->scalar(QStringLiteral("SELECT COUNT(*) FROM cache_marks")).toInt();
    };
    const QString place = newPlace();
    DatasetCache cache(place, QStringLiteral("run_5"));
    const QString base = cache.dataset(QStringLiteral("base"), DatasetCache::Sweep::EveryKey, [](const QString &path) {
        const db::ConnectionPtr con = db::Connection::open(path, true);
        con->execute(QStringLiteral("CREATE TABLE cache_marks (n INTEGER)"));
        con->execute(QStringLiteral("INSERT INTO cache_marks (n) VALUES (1)"));
    });
    int foundAtStart = -1;
    const QString own = cache.dataset(
        QStringLiteral("own"), DatasetCache::Sweep::EveryKey,
        [&](const QString &path) {
            foundAtStart = marks(path);
            db::Connection::open(path)->execute(QStringLiteral("INSERT INTO cache_marks (n) VALUES (2)"));
        },
        base);
    EXPECT_EQ(foundAtStart, 1);
    EXPECT_NE(own, base);
    EXPECT_EQ(marks(own), 2);
    EXPECT_EQ(marks(base), 1);
}

TEST(DatasetCacheKey, ARunOrAProgramByHandHasOneKeyADayAndAnotherTheNextDay)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString run = QStringLiteral("4242_77_1798761599");
    const QString oddRun = QStringLiteral("my run/../x"); // any characters
    const QDate lastDay(2026, 12, 31), nextDay(2027, 1, 1);
    const struct {
        const char *what;
        QString run;
        QDate day;
        QString otherRun;
        QDate otherDay;
        bool same;
    } cases[] = {
        {"a run, the same day", run, lastDay, run, lastDay, true},
        {"a run, after midnight", run, lastDay, run, nextDay, false},
        {"another run, the same day", run, lastDay, QStringLiteral("4243_77_1798761599"), lastDay, false},
        {"a run of any characters, the same day", oddRun, lastDay, oddRun, lastDay, true},
        {"a run of any characters, after midnight", oddRun, lastDay, oddRun, nextDay, false},
        {"a program by hand, the same day", {}, lastDay, {}, lastDay, true},
        {"a program by hand, after midnight", {}, lastDay, {}, nextDay, false},
        {"a program by hand and a run", {}, lastDay, run, lastDay, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = DatasetCache::keyOf(c.run, program, c.day);
        EXPECT_EQ(key == DatasetCache::keyOf(c.otherRun, program, c.otherDay), c.same) << key.toStdString();
        // It names a folder.
        EXPECT_FALSE(key.contains(QLatin1Char('/'))) << key.toStdString();
    }
}

} // namespace
} // namespace zarn::test
