// kvooe as a new user meets the critical-path commands on the demo shop:
// the bulk update completes the overrunning order's stage, asks its delay
// once, and the graph of delays then counts it.

#include "zarn/test/ShopDataset.h"

#include "zarn/base/IniFile.h"
#include "zarn/base/LogonTicket.h"
#include "zarn/base/Settings.h"
#include "zarn/base/TblSys.h"
#include "zarn/db/Connection.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zarn::oe::test {
namespace {

// Runs the real kvooe as a child process on a freshly made demo shop, offscreen, with a script
// that answers its prompts, then reads the result back from the same dataset through con.
TEST(CPProgram, BulkUpdateAsksTheOverrunOnceAndTheGraphCountsIt)
{
    zarn::test::ShopDataset made;
    const QString path = made.path();
    auto con = db::Connection::open(path);
    const QString number = con->scalar(QStringLiteral("SELECT Number FROM OE WHERE Type = 'O' AND CP_Stage = 2 AND CP_ID = 1")).toString();
    ASSERT_FALSE(number.isEmpty());
    // The demo shop may already hold delays, so the check at the end compares with this count.
    const int before = con->scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt();
    // The program gets its own configuration and runtime directories, so it reads the Zarn.INI
    // written here and not the user's.
    QTemporaryDir config, runtime;
    QDir().mkpath(config.path() + QStringLiteral("/Halvorn/Zarn"));
    IniFile ini(config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
    ini.writeString(kIniSetup, kIniDataSet, path);
    ini.writeString(kIniSetup, kIniDisplay, QStringLiteral("Demo shop"));

    // Lines are used in order, so a step added or dropped shifts the answers after it. The three
    // text lines fill the delay dialog; the second of them is the ACTION looked up at the end.
    const QStringList script = {
        QStringLiteral("do mniCPBulkUpdate"),
        QStringLiteral("do cbDescending"), // the newest order first: the one whose stage overran
        QStringLiteral("do actTick"),
        QStringLiteral("do bbnUpdate"),
        QStringLiteral("yes"),
        QStringLiteral("text Stock arrived late"),
        QStringLiteral("text Stock re-ordered"),
        QStringLiteral("text Supplier"),
        QStringLiteral("ok"),
        QStringLiteral("ok"), // done
        QStringLiteral("ok"), // the bulk update closes
        QStringLiteral("do mniGraphofCPDelays"),
        QStringLiteral("do bbnOK"),
        QStringLiteral("ok"),
        QStringLiteral("quit"),
    };
    const QString scriptFile = made.tempDir() + QStringLiteral("/script.txt");
    const QString logFile = made.tempDir() + QStringLiteral("/prompts.log");
    QFile s(scriptFile);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // join() puts nothing after the last line, so quit gets its line end here.
    s.write(script.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Closed before the program starts, so that the whole script is on disk when kvooe reads it.
    s.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), scriptFile);
    env.insert(QStringLiteral("ZARN_PROMPT_LOG"), logFile);
    // The ticket names the same user and level as the command line below, which takes them the
    // other way round: level, then user.
    HandLogonTicket(env, IssueLogonTicket(*con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(zarn::test::binDir()).filePath(QStringLiteral("kvooe")), {QStringLiteral("9"), QStringLiteral("ADMIN")});
    // Two minutes at most, so that a script stuck on an unexpected prompt fails the test and does
    // not hang the run.
    ASSERT_TRUE(p.waitForFinished(120000));
    QFile logIn(logFile);
    logIn.open(QIODevice::ReadOnly);
    const QString log = QString::fromUtf8(logIn.readAll());
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(log) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    // The script's three choices answered the one delay dialog; a second would have run it dry.
    EXPECT_TRUE(log.contains(QStringLiteral("\t5045\t"))) << qPrintable(log);
    // The order was picked at stage 2, so one completed stage takes it to 3.
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT CP_Stage FROM OE WHERE Number = :N AND Type = 'O'"), {{QStringLiteral("N"), number}}).toInt(), 3);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist")).toInt(), before + 1);
    EXPECT_EQ(con->scalar(QStringLiteral("SELECT COUNT(*) FROM cpDelaysHist WHERE ACTION = 'Stock re-ordered' AND AEDATE = :D"),
                          {{QStringLiteral("D"), QDate::currentDate()}})
                  .toInt(),
              1);
}

} // namespace
} // namespace zarn::oe::test
