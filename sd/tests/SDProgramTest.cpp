// kvosd as a process: its start-up gates, the user's menus and the one
// schedule editor at a time, on a dataset made by the dataset command.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class SDProgram : public test::ModuleProgramTest {
protected:
    SDProgram() : ModuleProgramTest(QStringLiteral("kvosd"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(SDProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tScheduler must be started from the Main Menu."));
}

TEST_F(SDProgram, AnotherSqlNumberOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET SQLNo = 3 WHERE Module = 'SD'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

TEST_F(SDProgram, AnOpenScheduleEditorKeepsTheSchedulerCommandOff)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniScheduler"), QStringLiteral("do btnEditVend"), QStringLiteral("quit")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("'btnEditVend' is disabled"))) << qPrintable(r.errors);
}

TEST_F(SDProgram, QuitWithAScheduleEditorOpenEndsCleanly)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("admin")}, issueTicket(),
                      {QStringLiteral("do mniScheduler"), QStringLiteral("do tsSchedule"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

TEST_F(SDProgram, HistoryAndLookupBookingsOpenFromTheToolsMenu)
{
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mniToolsHistory"), QStringLiteral("do bbnCancel"),
                       QStringLiteral("do sbLookUpBookings"), QStringLiteral("do bbnCancel"),
                       QStringLiteral("do mniLookupBookings"), QStringLiteral("do bbnCancel"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.errors);
}

} // namespace
