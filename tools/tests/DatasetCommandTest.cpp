#include "DatasetCommand.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/Query.h"
#include "zarn/test/TestDataset.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::TestDataset;

namespace {

// The dataset path to create: a new file beside the fixture's for SQLite (the
// fixture's own file exists already), the fixture's empty database otherwise.
QString freshPath(const TestDataset &ds)
{
    return ds.isPostgres() ? ds.path() : ds.tempDir() + QStringLiteral("/new.db");
}

int count(db::Connection &con, const QString &sql)
{
    return con.scalar(sql).toInt();
}

} // namespace

TEST(DatasetCommand, CreatesEverythingAFirstStartNeeds)
{
    TestDataset ds;
    tools::CreateOptions opt;
    opt.path = freshPath(ds);
    opt.demo = true;
    opt.adminPassword = QStringLiteral("Secret9");
    opt.today = QDate(2026, 12, 16);
    const auto r = tools::createDataset(opt);
    EXPECT_FALSE(r.passwordGenerated);

    auto con = db::Connection::open(opt.path);
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(*) FROM Sys")), 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT GLPERIOD FROM Sys")).toString(), QStringLiteral("2612"));
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(*) FROM ModVers WHERE MajorNo = 5 AND MinorNo = 4 AND ReleaseNo = 9 "
                                         "AND UpdateNo = 1 AND SQLNo = 2")),
              tools::moduleCodes().size());
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(*) FROM Periods WHERE Period LIKE '26%'")), 12);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT \"END\" FROM Periods WHERE Period = '2602'")).toString().left(10),
              QStringLiteral("2026-02-28"));

    // The administrator's password is kept as a hash of its upper-case form,
    // and the rights start every module and change the dataset.
    const QString hash = con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES WHERE USERNAME = 'ADMIN'")).toString();
    EXPECT_FALSE(hash.contains(QLatin1String("SECRET9")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("SECRET9"), hash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("SECRET8"), hash));
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(*) FROM LEVELS V JOIN LISTS L ON L.\"GROUP\" = V.\"GROUP\" "
                                         "WHERE V.USERNAME = 'ADMIN' AND L.MODULE = 'QX' AND (L.MENU BETWEEN 7 AND 16 OR L.MENU = 25)")),
              11);
    EXPECT_GT(count(*con, QStringLiteral("SELECT COUNT(*) FROM CUST")), 5);
    EXPECT_TRUE(tools::upgradeDataset(opt.path).isEmpty());
}

TEST(DatasetCommand, RefusesAnExistingDatasetAndChangesNothing)
{
    TestDataset ds;
    tools::CreateOptions opt;
    opt.path = freshPath(ds);
    const auto first = tools::createDataset(opt);
    EXPECT_TRUE(first.passwordGenerated);
    EXPECT_EQ(first.adminPassword.size(), 12);

    QByteArray before;
    if (!ds.isPostgres()) {
        QFile f(opt.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }
    EXPECT_THROW(tools::createDataset(opt), tools::DatasetCommandError);
    if (!ds.isPostgres()) {
        QFile f(opt.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    auto con = db::Connection::open(opt.path);
    EXPECT_EQ(count(*con, QStringLiteral("SELECT COUNT(*) FROM NAMES")), 1);
    EXPECT_TRUE(VerifyPassword(first.adminPassword.toUpper(),
                               con->scalar(QStringLiteral("SELECT PASSWORD FROM NAMES")).toString()));
}
