// A test's own dataset: on the test server it is made and dropped through
// the one session the process keeps for them, and on another thread through
// a session of that thread's own.

#include "zarn/test/TestDataset.h"

#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace zarn::test {
namespace {

bool exists(const QString &path)
{
    if (!onTestServer())
        return QFileInfo::exists(path);
    return !serverColumn(QStringLiteral("SELECT datname FROM pg_database WHERE datname = '%1'").arg(QUrl(path).path().mid(1)))
                .isEmpty();
}

TEST(TestDataset, ACopyIsMadeAndDroppedThroughTheOneSessionTheProcessKeeps)
{
    if (!onTestServer())
        GTEST_SKIP() << "only a server has sessions";
    const QString session = serverColumn(QStringLiteral("SELECT pg_backend_pid()")).value(0);
    ASSERT_FALSE(session.isEmpty());
    QString copyPath;
    {
        TestDataset empty;
        EXPECT_TRUE(exists(empty.path()));
        const TestDataset copy(empty.path());
        copyPath = copy.path();
        EXPECT_TRUE(exists(copyPath));
        EXPECT_EQ(copy.connect()->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
    EXPECT_FALSE(exists(copyPath));
    EXPECT_EQ(serverColumn(QStringLiteral("SELECT pg_backend_pid()")).value(0), session);
}

TEST(TestDataset, ADatasetOfAnotherThreadIsMadeAndDroppedThere)
{
    QString path;
    bool existed = false, usable = false, gone = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        {
            const TestDataset ds;
            path = ds.path();
            existed = exists(path);
            usable = ds.connect()->scalar(QStringLiteral("SELECT 1")).toInt() == 1;
        }
        gone = !exists(path);
    }));
    thread->start();
    ASSERT_TRUE(thread->wait());
    EXPECT_TRUE(existed) << path.toStdString();
    EXPECT_TRUE(usable);
    EXPECT_TRUE(gone) << path.toStdString();
    EXPECT_FALSE(exists(path));
}

} // namespace
} // namespace zarn::test
