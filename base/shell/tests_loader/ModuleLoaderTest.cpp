// A module library loaded on its first command (a probe of one routine):
// with no list of this build beside it the library is loaded at once; one
// that cannot be loaded is named; a list is taken only when it is whole and
// written for the library as it is.
#include "zarn/test/LoadedLibraries.h"
#include "zarn/test/ShopDataset.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// A window of a test menu with one command, running `routine`.
ModuleMenuMap probeMap(const char *routine)
{
    // The routine name is set on the command, so the item's state in a window follows whether that
    // routine is registered. The tests read this state after RefreshCommands to see what an
    // install has registered.
    ModuleMenuMap map;
    map.module = QStringLiteral("TS");
    map.items = {
        {"", "mnuFile", "&File", 0, MenuKind::Menu},
        {"mnuFile", "mnuProbe", "&Probe", 0, MenuKind::Command, routine},
    };
    return map;
}

} // namespace

// Gives each loader test a dataset, a logged-on user and a counter that the probe library can
// reach. The library's ProbeRoutine does nothing but call ProbeRan, which the fixture registers,
// so probeRuns rising by one shows that code inside the loaded library really ran.
class ModuleLoader : public ::testing::Test {
protected:
    ModuleLoader()
    {
        dm = TdmSys::Create(made.path());
        SetCurrentModuleUser({test::ShopDataset::adminUser(), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
        dm->MainCon()->setUserName(test::ShopDataset::adminUser());
        // The callback holds this fixture's address, so it must be unregistered before the fixture
        // goes; the registry outlives a single test.
        RegisterShellRoutine(QStringLiteral("ProbeRan"), std::function<void()>([this] { ++probeRuns; }));
    }
    ~ModuleLoader() override
    {
        // ProbeRoutine is registered by the library or from its list, not by the fixture, but it
        // is dropped here too so that the next test starts without it.
        UnregisterShellRoutine(QStringLiteral("ProbeRan"));
        UnregisterShellRoutine(QStringLiteral("ProbeRoutine"));
        SetCurrentModuleUser({});
    }
    static bool on(TModuleMainWindow &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    // Declared ahead of dm, so it is destroyed after it: the data module lets go of the dataset
    // before the dataset itself is removed.
    test::ShopDataset made{test::ShopDataset::Kind::Shop};
    std::unique_ptr<TdmSys> dm;
    QTemporaryDir dir;
    int probeRuns = 0;
};

TEST_F(ModuleLoader, WithNoListOfThisBuildTheLibraryIsLoadedAtOnce)
{
    const QString probe = test::besideProgram("libzarn_moduleprobe.so");
    // Holds the right routine name but nothing else that TRoutineList::Write would put in a list,
    // so a name alone must not be enough.
    const QString garbage = dir.filePath(QStringLiteral("garbage.list"));
    const QString otherBuild = dir.filePath(QStringLiteral("other.list"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ProbeRoutine\n");
    }
    QString error;
    // A whole, properly written list naming the right routine, but made for a different library;
    // only the check against the library can turn it down.
    ASSERT_TRUE(TRoutineList::Write(otherBuild, test::besideProgram("libzarn_kit.so"), {QStringLiteral("ProbeRoutine")}, error))
        << error.toStdString();
    int copies = 0;
    for (const QString &list : {dir.filePath(QStringLiteral("none.list")), garbage, otherBuild}) {
        SCOPED_TRACE(list.toStdString());
        // A copy of its own each time, loaded afresh.
        const QString library = dir.filePath(QStringLiteral("libProbe%1.so").arg(++copies));
        ASSERT_TRUE(QFile::copy(probe, library));
        // Without this the registration left by the round before would enable the command, and the
        // round would pass even if the new copy had registered nothing.
        UnregisterShellRoutine(QStringLiteral("ProbeRoutine"));
        InstallModuleLibrary(library, list);
        // Checked before a window exists or a command runs, so the mapping can only come from the
        // install itself.
        EXPECT_TRUE(test::mappedInProcess(library));
        TModuleMainWindow w(probeMap("ProbeRoutine"), QStringLiteral("Test"));
        w.RefreshCommands();
        ASSERT_TRUE(on(w, "mnuProbe"));
        // The counter runs on through the three rounds (0 to 1, 1 to 2, 2 to 3), so each round
        // compares with its own starting value.
        const int before = probeRuns;
        w.action(QStringLiteral("mnuProbe"))->trigger();
        EXPECT_EQ(probeRuns, before + 1);
    }
}

TEST_F(ModuleLoader, ALibraryThatCannotBeLoadedIsNamedAtOnceWithNoListElseByItsFirstCommand)
{
    // Not a library at all, with a list written for it.
    const QString broken = dir.filePath(QStringLiteral("libBroken.so"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    const QString list = dir.filePath(TRoutineList::FileName(QStringLiteral("Broken")));
    QString error;
    // Writing a list needs the file to be there, not to be a loadable library. The list therefore
    // fits the broken file, and the fault can show only when a command makes the loader open it.
    ASSERT_TRUE(TRoutineList::Write(list, broken, {QStringLiteral("BrokenRoutine")}, error)) << error.toStdString();
    const struct {
        QString library, list;
        bool namedAtInstall;
    } cases[] = {
        {dir.filePath(QStringLiteral("libMissing.so")), dir.filePath(QStringLiteral("none.list")), true},
        {broken, list, false},
    };
    // The missing library has no list, so the install tries to load it and reports once, and the
    // command stays disabled. The broken one has a fitting list, so the install is silent and the
    // command is enabled until it is tried.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        // Two answers cover the larger case, two triggers with one message each; the other case
        // uses only one of them.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok"), QStringLiteral("ok")});
        InstallModuleLibrary(c.library, c.list);
        TModuleMainWindow w(probeMap("BrokenRoutine"), QStringLiteral("Test"));
        w.RefreshCommands();
        EXPECT_EQ(on(w, "mnuProbe"), !c.namedAtInstall);
        EXPECT_EQ(script->records().size(), c.namedAtInstall ? 1 : 0);
        if (!c.namedAtInstall) {
            // Each try names it; the command stays.
            w.action(QStringLiteral("mnuProbe"))->trigger();
            w.action(QStringLiteral("mnuProbe"))->trigger();
            EXPECT_EQ(script->records().size(), 2);
            EXPECT_TRUE(on(w, "mnuProbe"));
        }
        ASSERT_GE(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(script->records()[0].text.contains(QLatin1String("module library could not be loaded")))
            << script->records()[0].text.toStdString();
        EXPECT_TRUE(script->records()[0].text.contains(c.library)) << script->records()[0].text.toStdString();
        // Drops what the list registered, so that no later test finds a routine whose library
        // cannot be loaded.
        UnregisterShellRoutine(QStringLiteral("BrokenRoutine"));
    }
}

TEST(RoutineList, AListIsTakenOnlyWhenWholeAndWrittenForTheLibraryAsItIs)
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("libZarnTest.so"));
    const QString list = dir.filePath(TRoutineList::FileName(QStringLiteral("ZarnTest")));
    // Opening for writing empties the file first, so a second call replaces the content. The
    // result is true only if every byte was taken.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(library, "twelve bytes"));
    QString error;
    ASSERT_TRUE(TRoutineList::Write(list, library, {QStringLiteral("ShowOne"), QStringLiteral("ShowTwo")}, error));
    EXPECT_EQ(TRoutineList::Read(list, library), (QStringList{QStringLiteral("ShowOne"), QStringLiteral("ShowTwo")}));
    // The library rebuilt (here: another size): the list is another build's.
    ASSERT_TRUE(write(library, "thirteen bytes"));
    // The size went from 12 to 14 bytes while the list was left untouched, so the refusal comes
    // from comparing the list with the library on disk.
    EXPECT_FALSE(TRoutineList::Read(list, library).has_value());
    // A report list written for the same file is of another kind.
    ASSERT_TRUE(TRoutineList::Write(list, library, {QStringLiteral("ShowOne")}, error));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Only the words naming the kind change; the list was just written for the library as it
    // stands, so its kind is the sole reason left to refuse it.
    text.replace("routine list", "report list");
    ASSERT_TRUE(write(list, text));
    EXPECT_FALSE(TRoutineList::Read(list, library).has_value());
    // A blank line is a damaged list.
    ASSERT_TRUE(TRoutineList::Write(list, library, {QStringLiteral("ShowOne"), QString()}, error));
    // Write accepted the empty name without complaint; it is Read that turns the whole list down
    // rather than skipping the line.
    EXPECT_FALSE(TRoutineList::Read(list, library).has_value());
    // A list describes an existing library file, so with none there Write returns false and puts
    // the reason in error.
    EXPECT_FALSE(TRoutineList::Write(list, dir.filePath(QStringLiteral("libGone.so")), {}, error));
    EXPECT_TRUE(error.contains(QLatin1String("is not there"))) << error.toStdString();
}
