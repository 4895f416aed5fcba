// The set-up editors as a new user meets them, in the real Administration
// program driven by a script: an area added through its editor and the
// field editor, a critical-path template of a step with two sub-steps built
// in the designer, a day marked in the non-working days, and the program
// told to quit with editor windows still open.

#include "zarn/test/ModuleProgramTest.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

class ADSetupTablesProgram : public test::ModuleProgramTest {
protected:
    ADSetupTablesProgram() : ModuleProgramTest(QStringLiteral("kvoad"), test::ShopDataset::Kind::Shop) {}
};

TEST_F(ADSetupTablesProgram, AnAreaATemplateOfAStepWithTwoSubStepsAndANonWorkingDayAreMadeAndQuitEndsWithWindowsOpen)
{
    const QDate today = QDate::currentDate();
    const bool wasMarked = con->scalar(QStringLiteral("SELECT COUNT(*) FROM NONWORKING WHERE UNUSED = :D"),
                                       {{QStringLiteral("D"), today}})
                               .toInt() > 0;
    // The Scheduler is not built here; a stand-in where the module rules
    // look for it beside the working folder keeps the area editor on.
    QTemporaryDir stand;
    QDir(stand.path()).mkpath(QStringLiteral("bin"));
    QDir(stand.path()).mkpath(QStringLiteral("sd"));
    QFile standIn(stand.path() + QStringLiteral("/sd/kvosd"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.close();
    const QString was = QDir::currentPath();
    QDir::setCurrent(stand.path() + QStringLiteral("/bin"));
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {
                          QStringLiteral("do mnuGenArea"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("focus edZIP"),
                          QStringLiteral("type Hillside"),
                          QStringLiteral("do btnOK"),
                          QStringLiteral("do mniCPEdit"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("text Bathroom"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("yes"),
                          QStringLiteral("text Prepare"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("yes"),
                          QStringLiteral("text Uplift"),
                          QStringLiteral("focus tvSteps"),
                          QStringLiteral("key Up"),
                          QStringLiteral("do bbnAdd"),
                          QStringLiteral("yes"),
                          QStringLiteral("text Lay"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do mniNonWorking"),
                          QStringLiteral("focus Calander"),
                          QStringLiteral("key Space"),
                          QStringLiteral("do bbnOK"),
                          QStringLiteral("do mnuGenDiscipline"),
                          QStringLiteral("quit"),
                      });
    QDir::setCurrent(was);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << qPrintable(r.log.join(QLatin1Char('\n')));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM AREA WHERE ZIP = 'Hillside'")).toInt(), 1);
    const int mid = con->scalar(QStringLiteral("SELECT ID FROM CPMMaster WHERE DESCRIPT = 'Bathroom'")).toInt();
    ASSERT_GT(mid, 0);
    QStringList steps;
    const QString stepSql = QStringLiteral("SELECT DESCRIPT, DAYS, PARENT, POSITION, NTYPE FROM CPMDetails WHERE MID = %1 "
                                           "ORDER BY PARENT, POSITION")
                                .arg(mid);
    for (int i = 0;; ++i) {
        const QVariantList row = con->row(stepSql + QStringLiteral(" LIMIT 1 OFFSET %1").arg(i));
        if (row.isEmpty())
            break;
        steps << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(row[0].toString().trimmed())
                     .arg(row[1].toInt())
                     .arg(row[2].toInt())
                     .arg(row[3].toInt())
                     .arg(row[4].toString().trimmed());
    }
    EXPECT_EQ(steps, (QStringList{"Prepare 2 0 0 B", "Uplift 1 1 0 L", "Lay 1 1 1 L"}));
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM NONWORKING WHERE UNUSED = :D"), {{QStringLiteral("D"), today}}).toInt() > 0,
              !wasMarked);
}

} // namespace
