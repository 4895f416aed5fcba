// kvorp as a process on a dataset made by the dataset command: its start-up
// gate, the rights on its reports and the reports it prints.
#include "ProgramPrint.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

class RPProgram : public test::ModuleProgramTest {
protected:
    RPProgram() : ModuleProgramTest(QStringLiteral("kvorp"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(RPProgram, StartedByHandItSaysItBelongsToTheMainMenu)
{
    const Run r = run({}, QString(), {QStringLiteral("ok")});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("info\t6044\tReports must be started from the Main Menu."));
}

// As a new user meets them under Reports: the survey lists the demo's posted
// invoice laid by a contractor and required today under that contractor;
// the schedule report prints by contractor; quitting with a dialog open
// ends cleanly.
TEST(RPPrograms, TheSurveyAndTheScheduleReportPrintFromTheReportsProgramOnTheDemo)
{
    const test::Printed survey = test::printFromProgram(
        QStringLiteral("kvorp"),
        {QStringLiteral("do mniSurveyReport"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(survey.exitCode, 0) << survey.log.toStdString();
    const QString flat = survey.text.simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("Survey Report"))) << survey.text.toStdString() << survey.log.toStdString();
    const qsizetype contractor = flat.indexOf(QStringLiteral("Contractor : Dave Kereama Flooring Installs"));
    const qsizetype salesperson = flat.indexOf(QStringLiteral("Sales Person : Mei Lin Chen"));
    EXPECT_GE(contractor, 0) << survey.text.toStdString();
    EXPECT_GT(salesperson, contractor) << survey.text.toStdString();
    EXPECT_TRUE(flat.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) << survey.text.toStdString();

    const test::Printed schedule = test::printFromProgram(
        QStringLiteral("kvorp"),
        {QStringLiteral("do mniScheduleReport"), QStringLiteral("do bbnOK"), QStringLiteral("do bbnPrint"), QStringLiteral("quit")});
    EXPECT_EQ(schedule.exitCode, 0) << schedule.log.toStdString();
    EXPECT_TRUE(schedule.text.contains(QStringLiteral("Schedule Report"))) << schedule.text.toStdString() << schedule.log.toStdString();

    // Ended with a dialog open, by the application's quit and by Exit.
    for (const char *menu : {"mniSurveyReport", "mniScheduleReport"})
        for (const char *end : {"quit", "do Exit1"}) {
            const test::Printed open = test::printFromProgram(
                QStringLiteral("kvorp"), {QStringLiteral("do ") + QLatin1String(menu), QLatin1String(end)});
            EXPECT_EQ(open.exitCode, 0) << menu << ' ' << end << open.log.toStdString();
            EXPECT_TRUE(open.text.isEmpty()) << menu;
        }
}

} // namespace
