// kvoip as a process, as a new user meets it from the launcher: its start-up
// gates, then on the demo shop a start that ends by Exit and one that ends
// by the application being told to quit.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class IPProgram : public test::ModuleProgramTest {
protected:
    explicit IPProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoip"), kind)
    {
    }
};

TEST_F(IPProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    const Run r = run({QStringLiteral("abc")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tInventory/Purchasing must be started from the Main Menu."));
}

TEST_F(IPProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET MinorNo = MinorNo + 1 WHERE Module = 'IP'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

class IPProgramOnShop : public IPProgram {
protected:
    IPProgramOnShop() : IPProgram(test::ShopDataset::Kind::Shop) {}
};

TEST_F(IPProgramOnShop, OnTheDemoItEndsByExitAndByQuit)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}

} // namespace
