// kvoad as a process, as a new user meets it from the launcher: its start-up
// gates, then on the demo shop a start that ends by Exit and one that ends
// by the application being told to quit.

#include "zarn/test/ModuleProgramTest.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ADProgram : public test::ModuleProgramTest {
protected:
    explicit ADProgram(test::ShopDataset::Kind kind = test::ShopDataset::Kind::FirstStart)
        : ModuleProgramTest(QStringLiteral("kvoad"), kind)
    {
    }
};

TEST_F(ADProgram, StartedWithoutTheLaunchersLevelItSaysItBelongsToTheMainMenu)
{
    for (const QStringList &words : {QStringList{}, QStringList{QStringLiteral("A")}}) {
        const Run r = run(words, issueTicket(), {QStringLiteral("ok")});
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.log.size(), 1);
        EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tAdministration must be started from the Main Menu."));
    }
}

TEST_F(ADProgram, AnotherVersionOfTheDatabaseEndsIt)
{
    con->execute(QStringLiteral("UPDATE ModVers SET ReleaseNo = ReleaseNo + 1 WHERE Module = 'AD'"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_TRUE(r.log.first().startsWith(QStringLiteral("error\t6583\t"))) << qPrintable(r.log.first());
}

class ADProgramOnShop : public ADProgram {
protected:
    ADProgramOnShop() : ADProgram(test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADProgramOnShop, OnTheDemoItEndsByExitAndByQuit)
{
    for (const char *last : {"do Exit1", "quit"}) {
        const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), {QLatin1String(last)});
        EXPECT_EQ(r.exitCode, 0) << last << ": " << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
        EXPECT_TRUE(r.log.isEmpty()) << last << ": " << qPrintable(r.log.join(QLatin1Char('\n')));
    }
}

} // namespace
