#include "LauncherTestData.h"

#include "zarn/common/ZarnException.h"
#include "zarn/launcher/PickDataSet.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;
using namespace zarn::launcher;
using launchertest::LauncherData;

namespace {

QString sysDataSet(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT DATASET FROM Sys")).toString();
}

} // namespace

TEST(ReadAvailableDataSets, CountDecidesWhatIsListedAndEntriesWithoutAPathAreSkipped)
{
    struct Case {
        const char *lines;      // the section's lines
        const char *connections; // listed, in order
    };
    const Case cases[] = {
        {"", ""},                                                     // no COUNT
        {"COUNT=2\nDS_1=/data/a.db\nDSD_2=Second", "/data/a.db"},    // DS_2 missing: skipped
        {"COUNT=1\nDS_1=/a.db\nDS_2=/b.db", "/a.db"},                // beyond COUNT
        {"COUNT=999999999\nDS_1=/a.db", "/a.db"},                     // a COUNT far beyond the entries
        {"COUNT=3\nDS_3=/c.db\nDS_1=/a.db\nDS_2=", "/a.db|/c.db"}, // file order does not matter
        {"COUNT=x\nDS_1=/a.db", ""},
        {"count=2\nds_1=/a.db\nDs_2=/b.db\nDS_1=/later.db", "/a.db|/b.db"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("Zarn.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[AVAILDATASETS_ADS]\n") + c.lines + "\nDSD_1=First\n");
        f.close();
        QStringList listed;
        for (const TRec &r : ReadAvailableDataSets(IniFile(f.fileName())))
            listed << r.connection;
        EXPECT_EQ(listed.join(QLatin1Char('|')), QString::fromLatin1(c.connections)) << c.lines;
    }
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("Zarn.INI")));
    ini.writeInteger(kIniDataSets, QStringLiteral("COUNT"), 2);
    ini.writeString(kIniDataSets, QStringLiteral("DS_1"), QStringLiteral("/data/a.db"));
    ini.writeString(kIniDataSets, QStringLiteral("DS_2"), QStringLiteral("/data/b.db"));
    ini.writeString(kIniDataSets, QStringLiteral("DSD_2"), QStringLiteral("Second"));
    const QList<TRec> list = ReadAvailableDataSets(ini);
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].description.isEmpty());
    EXPECT_EQ(list[1].description, QStringLiteral("Second"));
}

TEST(RegisterDataSet, ListsADatasetOnlyWhereNoneIsListed)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("Zarn.INI")));
    ini.writeString(kIniSetup, kIniDataSet, QStringLiteral("/kept.db"));
    ASSERT_TRUE(RegisterDataSet(ini, QStringLiteral("/demo.db"), QStringLiteral("Demo shop")));
    EXPECT_EQ(ini.readInteger(kIniDataSets, QStringLiteral("COUNT"), -1), 1);
    EXPECT_EQ(ini.readString(kIniDataSets, QStringLiteral("DS_1")), QStringLiteral("/demo.db"));
    EXPECT_EQ(ini.readString(kIniDataSets, QStringLiteral("DSD_1")), QStringLiteral("Demo shop"));
    EXPECT_EQ(ini.readString(kIniSetup, kIniDataSet), QStringLiteral("/kept.db"));
    EXPECT_FALSE(RegisterDataSet(ini, QStringLiteral("/other.db"), QStringLiteral("Other")));
    EXPECT_EQ(ini.readString(kIniDataSets, QStringLiteral("DS_1")), QStringLiteral("/demo.db"));
}

TEST(PickDataSet, ASingleDatasetIsTakenWithoutAskingAndRecordedEveryTime)
{
    LauncherData data;
    data.listDataSets({{data.ds.path(), QStringLiteral("Main shop")}});
    ui::ScopedScriptedPrompter p; // no answers: any question fails the test
    for (int start = 0; start < 2; ++start) {
        WriteIniDataSet({QStringLiteral("/somewhere/else.db"), QStringLiteral("Else")});
        data.con->execute(QStringLiteral("UPDATE Sys SET DATASET = 'old'"));
        ASSERT_TRUE(PickDataSet(nullptr));
        const IniDataSet setup = ReadIniDataSet();
        EXPECT_EQ(setup.path, data.ds.path());
        EXPECT_EQ(setup.display, QStringLiteral("Main shop"));
        EXPECT_EQ(sysDataSet(*data.con), data.ds.path());
    }
    EXPECT_TRUE(p->records().isEmpty());
}

TEST(PickDataSet, ADatasetPathWithAPasswordIsRefusedAndNeitherStoredNorShown)
{
    LauncherData data;
    const QString secretPath = QStringLiteral("postgresql://ann:s3cretPW@127.0.0.1:1/shop");
    data.listDataSets({{secretPath, QStringLiteral("Server shop")}});
    WriteIniDataSet({QStringLiteral("/somewhere/else.db"), QStringLiteral("Else")});
    data.con->execute(QStringLiteral("UPDATE Sys SET DATASET = 'old'"));
    ui::ScopedScriptedPrompter p({QStringLiteral("ok")});
    EXPECT_FALSE(PickDataSet(nullptr));
    EXPECT_EQ(ReadIniDataSet().path, QStringLiteral("/somewhere/else.db"));
    EXPECT_EQ(sysDataSet(*data.con), QStringLiteral("old"));
    for (const auto &r : p->records())
        EXPECT_FALSE(r.text.contains(QLatin1String("s3cretPW"))) << r.text.toStdString();
    ASSERT_EQ(p->records().size(), 1);
}

TEST(PickDataSet, NoListedDatasetRaises6019)
{
    LauncherData data;
    ui::ScopedScriptedPrompter p;
    try {
        PickDataSet(nullptr);
        FAIL() << "no error";
    } catch (const EZarnException &e) {
        EXPECT_EQ(e.number(), 6019);
    }
    data.listDataSets({});
    EXPECT_THROW(TfrmPickDataSet form, EZarnException); // COUNT 0
}

TEST(PickDataSet, TheUserChoosesAmongSeveralOrCancels)
{
    LauncherData data;
    data.listDataSets({{QStringLiteral("/no/such/first.db"), QStringLiteral("First")},
                       {data.ds.path(), QStringLiteral("Second")}});
    WriteIniDataSet({QStringLiteral("/before.db"), QStringLiteral("Before")});
    {
        ui::ScopedScriptedPrompter p({QStringLiteral("cancel")});
        EXPECT_FALSE(PickDataSet(nullptr));
        EXPECT_EQ(ReadIniDataSet().path, QStringLiteral("/before.db"));
    }
    {
        // An unreachable dataset is shown as an error and nothing is recorded.
        ui::ScopedScriptedPrompter p({QStringLiteral("pick First"), QStringLiteral("ok")});
        EXPECT_FALSE(PickDataSet(nullptr));
        EXPECT_EQ(launchertest::messageNumbers(*p), QList<int>{6021});
        EXPECT_EQ(ReadIniDataSet().path, QStringLiteral("/before.db"));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/no/such/first.db")));
    }
    ui::ScopedScriptedPrompter p({QStringLiteral("pick Second")});
    EXPECT_TRUE(PickDataSet(nullptr));
    EXPECT_EQ(ReadIniDataSet().display, QStringLiteral("Second"));
    EXPECT_EQ(sysDataSet(*data.con), data.ds.path());
}

// The launcher program run by itself, unattended: its settings and prompt
// files in folders of its own; each run answers "ok" to one message.
struct LauncherProgramRun {
    QTemporaryDir config, runtime, scratch;

    // Runs `program` with `args`; answers its exit code and what it logged.
    std::pair<int, QByteArray> run(const QString &program, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString script = scratch.filePath(QStringLiteral("script"));
        const QString log = scratch.filePath(QStringLiteral("log"));
        QFile::remove(log);
        QFile s(script);
        if (s.open(QIODevice::WriteOnly))
            s.write("ok\n");
        s.close();
        env.insert(QStringLiteral("ZARN_PROMPT_SCRIPT"), script);
        env.insert(QStringLiteral("ZARN_PROMPT_LOG"), log);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the launcher did not end";
        }
        output = p.readAllStandardOutput() + p.readAllStandardError();
        QFile l(log);
        return {p.exitCode(), l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray()};
    }
    QByteArray output; // what the last run printed
};

// The launcher program itself: it ends when no dataset is listed, and its
// --register-dataset option lists one.
TEST(LauncherProgram, EndsWith6019WithoutDatasetsAndRegistersOne)
{
    LauncherProgramRun launcher;
    const QString kvomain = test::binDir() + QStringLiteral("/kvomain");
    const auto [exitCode, logged] = launcher.run(kvomain, {});
    EXPECT_NE(exitCode, 0);
    EXPECT_EQ(logged.split('\t').value(1), QByteArray("6019"));

    EXPECT_EQ(launcher.run(kvomain, {QStringLiteral("--register-dataset"), QStringLiteral("/data/demo.db"),
                                     QStringLiteral("Demo shop")})
                  .first,
              0);
    const IniFile ini(launcher.config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI"));
    const QList<TRec> listed = ReadAvailableDataSets(ini);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].connection, QStringLiteral("/data/demo.db"));
    EXPECT_EQ(listed[0].description, QStringLiteral("Demo shop"));
}

// A password in a server path is refused when listing it as when opening
// it: nothing is written and the password is not printed.
TEST(LauncherProgram, RefusesToRegisterAServerPathThatCarriesAPassword)
{
    for (const QString &path : {QStringLiteral("postgresql://user:SECRET@db.example:5432/shop"),
                                QStringLiteral("postgresql://db.example/shop?user=u&password=SECRET")}) {
        LauncherProgramRun launcher;
        const auto [exitCode, logged] =
            launcher.run(test::binDir() + QStringLiteral("/kvomain"),
                         {QStringLiteral("--register-dataset"), path, QStringLiteral("Shop")});
        EXPECT_NE(exitCode, 0) << path.toStdString();
        EXPECT_TRUE(launcher.output.contains("carries a password")) << launcher.output.toStdString();
        EXPECT_FALSE(launcher.output.contains("SECRET")) << launcher.output.toStdString();
        const QString iniPath = launcher.config.path() + QStringLiteral("/Halvorn/Zarn/Zarn.INI");
        EXPECT_TRUE(ReadAvailableDataSets(IniFile(iniPath)).isEmpty());
        QFile f(iniPath);
        EXPECT_FALSE(f.open(QIODevice::ReadOnly) && f.readAll().contains("SECRET"));
    }
}

// The language library is looked for beside the program: without it the
// launcher says so itself instead of failing in the system loader.
TEST(LauncherProgram, TellsWhenTheLanguageLibraryIsNotBesideIt)
{
    struct Case {
        bool withLibrary;
        QByteArray logged; // part of the message logged
    };
    for (const Case &c : {Case{false, "error\t-\tUnable to Connect to Zarn Language DLL."}, Case{true, "\t6019\t"}}) {
        LauncherProgramRun launcher;
        QTemporaryDir programs;
        // The other libraries the program links come along; the language
        // library only in the case that has it.
        const QString kvomain = launchertest::installCopy(QStringLiteral("kvomain"), programs.path(), c.withLibrary);
        ASSERT_FALSE(kvomain.isEmpty());
        const auto [exitCode, logged] = launcher.run(kvomain, {});
        EXPECT_EQ(exitCode, 1) << c.withLibrary;
        EXPECT_TRUE(logged.contains(c.logged)) << c.withLibrary << logged.toStdString();
    }
}
