#include "LauncherTestData.h"

#include "zarn/launcher/MainMenu.h"
#include "zarn/launcher/ModuleLaunch.h"
#include "zarn/base/WindowState.h"
#include "zarn/test/ShopDataset.h"
#include "zarn/test/TestDataset.h"

#include <QCloseEvent>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace zarn;
using namespace zarn::launcher;
using launchertest::LauncherData;
using launchertest::ScopedEnv;

namespace {

QString testModule()
{
    return test::binDir() + QStringLiteral("/zarn_launcher_testmodule");
}

// Installs the stand-in module program under `path`.
void install(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(testModule(), path));
}

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits, handling events, until the file holds a line starting with `prefix`.
bool waitForLine(const QString &path, const QString &prefix)
{
    for (int i = 0; i < 600; ++i) {
        for (const QString &l : readLines(path))
            if (l.startsWith(prefix))
                return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

TEST(ModuleArguments, LevelUserAndTheDisplayNameAsWords)
{
    EXPECT_EQ(ModuleArguments(QLatin1Char('9'), QStringLiteral("SALES1"), QStringLiteral("Sales Desk")),
              (QStringList{QStringLiteral("9"), QStringLiteral("SALES1"), QStringLiteral("Sales"), QStringLiteral("Desk")}));
    EXPECT_EQ(ModuleArguments(QLatin1Char('3'), QStringLiteral("ABCDEFGHIJKL"), QString()),
              (QStringList{QStringLiteral("3"), QStringLiteral("ABCDEFGHIJ")}));
}

TEST(ModuleProgramPath, BesideTheLauncherElseInTheSiblingFolder)
{
    QTemporaryDir root;
    const QString bin = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    EXPECT_TRUE(ModuleProgramPath(0, bin).isEmpty());
    install(root.filePath(QStringLiteral("ad/kvoad")));
    EXPECT_EQ(ModuleProgramPath(0, bin), root.filePath(QStringLiteral("ad/kvoad")));
    install(root.filePath(QStringLiteral("di/kvorp"))); // Reports live in di
    EXPECT_EQ(ModuleProgramPath(4, bin), root.filePath(QStringLiteral("di/kvorp")));
    install(QDir(bin).filePath(QStringLiteral("kvoad")));
    EXPECT_EQ(ModuleProgramPath(0, bin), QDir(bin).filePath(QStringLiteral("kvoad")));
    QFile plain(QDir(bin).filePath(QStringLiteral("kvoap")));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    EXPECT_TRUE(ModuleProgramPath(1, bin).isEmpty()); // not a program
}

class ModuleLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        systest::insertVersion(*data.con, QStringLiteral("AD"));
        data.connectDm();
        install(QDir(modules.path()).filePath(QStringLiteral("kvoad")));
    }

    LauncherData data;
    QTemporaryDir modules, scratch;
    const QString recordFile = scratch.filePath(QStringLiteral("record"));
    const QString logFile = scratch.filePath(QStringLiteral("prompts"));
    // What the module programs started here inherit.
    ScopedEnv recordEnv{"ZARN_TEST_MODULE_RECORD", recordFile};
    ScopedEnv scriptEnv{"ZARN_PROMPT_SCRIPT", scratch.filePath(QStringLiteral("script"))};
    ScopedEnv logEnv{"ZARN_PROMPT_LOG", logFile};
    ScopedEnv platformEnv{"QT_QPA_PLATFORM", QStringLiteral("offscreen")};
    // The installed copies find the suite's libraries in the build folder.
    ScopedEnv libraryEnv{"LD_LIBRARY_PATH", test::binDir()};
};

TEST_F(ModuleLaunch, TheButtonStartsTheModuleForTheLoggedOnUser)
{
    // The module started by the button asks nothing: its script is empty.
    QFile script(scratch.filePath(QStringLiteral("script")));
    script.open(QIODevice::WriteOnly);
    script.close();
    TfrmMainMenu window(modules.path());
    ui::ScopedScriptedPrompter p({QStringLiteral("text Admin"), QStringLiteral("text ADMIN")});
    p->setLogFile({}); // the log is the module's
    window.LogOn();
    ASSERT_EQ(window.AccessLevel(), QLatin1Char('9'));
    ASSERT_TRUE(window.ModuleButton(0)->isEnabled());
    window.ModuleButton(0)->click();
    ASSERT_TRUE(waitForLine(recordFile, QStringLiteral("EXIT"))) << readLines(recordFile).join(QLatin1Char('|')).toStdString();
    const QStringList lines = readLines(recordFile);
    EXPECT_EQ(lines.value(0), QStringLiteral("ARGS 9 ADMIN Administrator"));
    EXPECT_EQ(lines.value(1), QStringLiteral("USER ADMIN 9")); // its ticket was good
    EXPECT_EQ(lines.value(2), QStringLiteral("EXIT 0"));
    EXPECT_FALSE(QFile::exists(logFile)) << "the module showed a message";

    // Started by hand, without the launcher's ticket, the module refuses.
    script.open(QIODevice::WriteOnly);
    script.write("ok\n");
    script.close();
    QFile::remove(recordFile);
    QProcess byHand;
    byHand.start(QDir(modules.path()).filePath(QStringLiteral("kvoad")),
                 {QStringLiteral("9"), QStringLiteral("ADMIN"), QStringLiteral("Administrator")});
    ASSERT_TRUE(byHand.waitForFinished(60000));
    EXPECT_NE(byHand.exitCode(), 0);
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().split('\t').value(1), QByteArray("6044"));
    EXPECT_FALSE(readLines(recordFile).join(QLatin1Char('|')).contains(QLatin1String("USER")));
}

TEST_F(ModuleLaunch, NoClosingWhileAModuleOfTheSessionRuns)
{
    // Fixed Assets is no program of this suite, so nothing else runs it.
    const QString program = QDir(modules.path()).filePath(QStringLiteral("kvofa"));
    install(program);
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    TfrmMainMenu window(modules.path());
    QProcess module;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZARN_TEST_MODULE_STAY"), QStringLiteral("1"));
    module.setProcessEnvironment(env);
    module.start(program, {});
    ASSERT_TRUE(module.waitForStarted());
    QStringList list;
    EXPECT_TRUE(IsProgramRunning(program, list));
    EXPECT_TRUE(AnyModuleRunning(modules.path()));
    window.CheckModulesRunning();
    EXPECT_TRUE(window.ModuleAction(ModuleIndex(QStringLiteral("fa")))->isChecked());
    // The same program installed in another folder is another installation:
    // its button is not ticked for ours, nor ours for it.
    // (The build folder is no such folder: other tests run its programs.)
    QTemporaryDir other;
    const QString otherProgram = QDir(other.path()).filePath(QStringLiteral("kvofa"));
    install(otherProgram);
    EXPECT_FALSE(AnyModuleRunning(other.path()));
    EXPECT_FALSE(IsProgramRunning(otherProgram, list));
    TfrmMainMenu otherWindow(other.path());
    otherWindow.CheckModulesRunning();
    EXPECT_FALSE(otherWindow.ModuleAction(ModuleIndex(QStringLiteral("fa")))->isChecked());
    QCloseEvent refused;
    p->clearRecords();
    QCoreApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // The refusal says why.
    ASSERT_EQ(p->records().size(), 1);
    EXPECT_EQ(p->records().front().number, 19492);
    EXPECT_EQ(p->records().front().text, LoadZarnResString(19492));

    module.kill();
    module.waitForFinished();
    list.clear();
    EXPECT_FALSE(IsProgramRunning(program, list));
    // Module programs of other folders (other tests) do not hold it open.
    QCloseEvent allowed;
    p->clearRecords();
    QCoreApplication::sendEvent(&window, &allowed);
    EXPECT_TRUE(allowed.isAccepted());
    EXPECT_TRUE(p->records().isEmpty());
}

namespace {

// A module button of the launcher, in the folder of the suite's own
// programs, on the demo shop made by the dataset command, logged on as the
// demo's administrator: the program is the suite's own, it runs `script`
// and ends, having shown nothing, once `ran` (asked of the settings file)
// holds.
void launchOnDemo(const QString &code, const QString &button, const QString &program, const QByteArray &script,
                  const std::function<bool()> &ran)
{
    const test::ShopDataset demo(test::ShopDataset::Kind::Shop);
    QTemporaryDir config, runtime, scratch;
    const ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path()};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
    QDir().mkpath(ZarnIniFolder());
    WriteIniDataSet({demo.path(), QStringLiteral("Demo shop")});
    const QString scriptFile = scratch.filePath(QStringLiteral("script"));
    const QString logFile = scratch.filePath(QStringLiteral("prompts"));
    {
        QFile f(scriptFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
    }
    const ScopedEnv scriptEnv{"ZARN_PROMPT_SCRIPT", scriptFile};
    const ScopedEnv logEnv{"ZARN_PROMPT_LOG", logFile};
    const ScopedEnv platformEnv{"QT_QPA_PLATFORM", QStringLiteral("offscreen")};
    TdmSys dm;
    dm.ConnectDataSet(demo.path());

    TfrmMainMenu window(test::binDir());
    ui::ScopedScriptedPrompter p({QStringLiteral("text ") + test::ShopDataset::adminUser(),
                                  QStringLiteral("text ") + test::ShopDataset::adminPassword()});
    p->setLogFile({}); // the log is the module's
    window.LogOn();
    ASSERT_EQ(window.AccessLevel(), QLatin1Char('9'));
    auto *start = window.findChild<QToolButton *>(button);
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->isEnabled());
    EXPECT_EQ(ModuleProgramPath(ModuleIndex(code), test::binDir()), QDir(test::binDir()).filePath(program));
    start->click();

    bool done = false;
    for (int i = 0; i < 600 && !done; ++i) {
        done = ran();
        if (!done)
            QTest::qWait(100);
    }
    EXPECT_TRUE(done) << qPrintable(program) << " ran its script";
    QStringList list;
    for (int i = 0; i < 100 && IsProgramRunning(QDir(test::binDir()).filePath(program), list); ++i) {
        QTest::qWait(100);
        list.clear();
    }
    EXPECT_FALSE(QFile::exists(logFile)) << "the program showed a message";
}

} // namespace

// The launcher's Inventory/Purchasing button: the program opens its main
// window for the user who logged on and ends by its Exit.
TEST(ModuleLaunchOnDemo, TheInventoryButtonOpensItsProgramOnTheDemoShop)
{
    // Its main window keeps its place when it closes: then it has run.
    launchOnDemo(QStringLiteral("IP"), QStringLiteral("bbnModuleIP"), QStringLiteral("kvoip"), "do Exit1\n", [] {
        return !ZarnIni().readString(kIniWindows, FormPositionKey(QStringLiteral("kvoip"), QStringLiteral("MAIN"))).isEmpty();
    });
}

// The launcher's Scheduler button: "Scheduler" opens the schedule editor,
// a discipline is picked and the editor closed, which keeps the filter in
// the settings file; then the program ends.
TEST(ModuleLaunchOnDemo, TheSchedulerButtonOpensTheScheduleEditorOnTheDemoShop)
{
    launchOnDemo(QStringLiteral("SD"), QStringLiteral("bbnModulePS"), QStringLiteral("kvosd"),
                 "do mniScheduler\nfocus edDisciplineL\ndo bbnPick\npick Measurer\ndo bbnOK\nquit\n", [] {
                     const auto kept = ZarnIni().readSectionValues(QStringLiteral("SchedulerDisciplines"));
                     return kept.size() == 1 && kept.first().second == QStringLiteral("Measurer");
                 });
}

// The launcher's Reports button: the Reports program opens its main window
// for the user who logged on and ends by its Exit.
TEST(ModuleLaunchOnDemo, TheReportsButtonOpensTheReportsProgramOnTheDemoShop)
{
    launchOnDemo(QStringLiteral("RP"), QStringLiteral("bbnModuleRP"), QStringLiteral("kvorp"), "do Exit1\n", [] {
        return !ZarnIni().readString(kIniWindows, FormPositionKey(QStringLiteral("kvorp"), QStringLiteral("MAIN"))).isEmpty();
    });
}
