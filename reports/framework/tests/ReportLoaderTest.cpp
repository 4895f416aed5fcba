// The report library loaded on its first report by a program that does not
// link it, as the module programs do not: its menus are answered from the
// report list the build wrote beside it; with no list of this build it is
// loaded and asked at once; one that cannot be loaded is named.
#include "zarn/test/LoadedLibraries.h"
#include "zarn/test/ShopDataset.h"

#include "zarn/base/MenuMap.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/ReportLibrary.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zarn;

namespace {

// A built report of the library (one without a parameter dialog), by its
// entry and by its dialog class, and an entry whose report is not built.
constexpr char kBuilt[] = "Measurers Report";
constexpr char kBuiltDialog[] = "TfrmMeasureRpt";
constexpr char kNotBuilt[] = "Customer Master List";
// Must equal the one name the probe library compares with; any other name gets false from it.
constexpr char kProbe[] = "Probe Report";

// One map serves the loader tests. The four report items differ only in the name asked for: an
// entry, the dialog class of that same entry, an entry that is not built, and the probe's entry.
// Which of them come out enabled therefore tells who answered, the real library's list or the
// probe. The button points at mnuBuilt and is expected to follow it.
ModuleMenuMap reportMap()
{
    ModuleMenuMap map;
    map.module = QStringLiteral("TS");
    map.items = {
        {"", "mnuRep", "&Reports", 0, MenuKind::Menu},
        {"mnuRep", "mnuBuilt", "&Built", 0, MenuKind::Report, kBuilt},
        {"mnuRep", "mnuByDialog", "By &dialog", 0, MenuKind::Report, kBuiltDialog},
        {"mnuRep", "mnuNotBuilt", "&Not built", 0, MenuKind::Report, kNotBuilt},
        {"mnuRep", "mnuProbe", "&Probe", 0, MenuKind::Report, kProbe},
    };
    map.buttons = {{"sbBuilt", "Built", "mnuRep", "mnuBuilt"}};
    return map;
}

// The class names of the dialogs shown while it lives.
class ShownDialogs : public QObject {
public:
    // A filter on the application sees the events of objects made anywhere in the program's main
    // thread, so a dialog created deep inside a report run is noted without the test holding a
    // pointer to it.
    ShownDialogs() { qApp->installEventFilter(this); }
    ~ShownDialogs() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name comes from the watched object's own meta object, namespace included, and a
        // dialog shown twice is listed twice.
        if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched))
            names << QString::fromLatin1(watched->metaObject()->className());
        // False lets the event go on to its receiver; true would swallow it and the dialog would
        // not work as usual.
        return false;
    }
};

} // namespace

class ReportLoader : public ::testing::Test {
protected:
    // The dataset is declared before dm, so it exists when its path is opened here and is still
    // there when dm is destroyed.
    ReportLoader()
    {
        dm = TdmSys::Create(made.path());
        SetCurrentModuleUser({test::ShopDataset::adminUser(), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
    }
    ~ReportLoader() override
    {
        // The provider and the current user are set through free functions and outlive the
        // fixture. Left in place, they would answer the next test's menus with this test's library
        // and list.
        SetShellReportProvider({});
        SetCurrentModuleUser({});
    }
    // The name must be one that reportMap() declares, since the action found is used without a
    // check.
    static bool on(TModuleMainWindow &w, const char *name) { return w.action(QLatin1String(name))->isEnabled(); }

    test::ShopDataset made;
    std::unique_ptr<TdmSys> dm;
    QTemporaryDir dir;
};

TEST_F(ReportLoader, TheMenusAreAnsweredFromTheListAndTheFirstReportLoadsTheLibrary)
{
    const QString library = test::besideProgram("libZarnReports.so");
    // The later checks mean something only if the library is not mapped yet: loaded already, it
    // could not show that the menus left it alone and that the first report brought it in.
    ASSERT_FALSE(test::mappedInProcess(library)) << "the report library is loaded before the test";
    InstallReportLibraryProvider(library, test::besideProgram("ZarnReports.list"));
    TModuleMainWindow w(reportMap(), QStringLiteral("Test"));
    w.RefreshCommands();
    EXPECT_TRUE(on(w, "mnuBuilt"));
    EXPECT_TRUE(on(w, "sbBuilt"));
    EXPECT_TRUE(on(w, "mnuByDialog"));
    EXPECT_FALSE(on(w, "mnuNotBuilt"));
    // The probe's entry is on the menu but unknown to the real library's list, and an unknown name
    // counts as not available.
    EXPECT_FALSE(on(w, "mnuProbe"));
    EXPECT_FALSE(test::mappedInProcess(library)) << "the menus loaded the report library";

    // The answer has to be waiting before the trigger, because the report's print dialog asks for
    // it while trigger() is still running.
    ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
    const ShownDialogs shown;
    w.action(QStringLiteral("mnuBuilt"))->trigger();
    EXPECT_TRUE(test::mappedInProcess(library));
    // The report was made and its print dialog offered it (and took Cancel).
    EXPECT_EQ(script->remaining(), 0);
    EXPECT_TRUE(shown.names.contains(QStringLiteral("zarn::reports::TfrmPrint_Package")))
        << shown.names.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ReportLoader, WithNoListOfThisBuildTheLibraryIsLoadedAtOnceAndAsked)
{
    const QString probe = test::besideProgram("libzarn_reportsprobe.so");
    const QString garbage = dir.filePath(QStringLiteral("garbage.list"));
    const QString otherBuild = dir.filePath(QStringLiteral("other.list"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A true entry name, but without the form of a list: a reader that merely searched the
        // text for names would wrongly accept it.
        file.write("Measurers Report\n");
    }
    QString error;
    // This list is well formed but written for the real library, while the test installs the
    // probe. Were it taken, mnuBuilt would be enabled and mnuProbe disabled, the reverse of what
    // is expected below.
    ASSERT_TRUE(TReportList::Write(otherBuild, test::besideProgram("libZarnReports.so"),
                                   {{QString::fromLatin1(kBuilt), true, QString::fromLatin1(kBuiltDialog)}}, error))
        << error.toStdString();
    for (const QString &list : {dir.filePath(QStringLiteral("none.list")), garbage, otherBuild}) {
        SCOPED_TRACE(list.toStdString());
        InstallReportLibraryProvider(probe, list);
        // The probe may still be mapped from an earlier round, so from the second list on it is
        // the menu answers below that show the list was refused.
        EXPECT_TRUE(test::mappedInProcess(probe));
        TModuleMainWindow w(reportMap(), QStringLiteral("Test"));
        w.RefreshCommands();
        EXPECT_TRUE(on(w, "mnuProbe"));
        EXPECT_FALSE(on(w, "mnuBuilt"));
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        w.action(QStringLiteral("mnuProbe"))->trigger();
        // Stops here when nothing was shown, as the next line reads the first record.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].text, QStringLiteral("Probe Report run for ") + test::ShopDataset::adminUser());
    }
}

TEST_F(ReportLoader, ALibraryThatCannotBeLoadedIsNamedAtOnceWithNoListElseByTheFirstReport)
{
    // Not a library at all, with a list written for it.
    const QString broken = dir.filePath(QStringLiteral("libZarnReports.so"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    const QString list = dir.filePath(TReportList::FileName());
    QString error;
    // Writing a list needs the library's file, not a library that loads. The menus can thus be
    // answered for a broken one, and the failure waits until a report is run.
    ASSERT_TRUE(TReportList::Write(list, broken, {{QString::fromLatin1(kBuilt), true, QString::fromLatin1(kBuiltDialog)}}, error))
        << error.toStdString();
    const struct {
        QString library, list;
        bool namedAtInstall;
    } cases[] = {
        {dir.filePath(QStringLiteral("libMissing.so")), dir.filePath(QStringLiteral("none.list")), true},
        {broken, list, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.library.toStdString());
        // The prompter comes before the install, since in the first case the message is shown
        // during the install itself.
        ui::ScopedScriptedPrompter script({QStringLiteral("ok")});
        InstallReportLibraryProvider(c.library, c.list);
        TModuleMainWindow w(reportMap(), QStringLiteral("Test"));
        w.RefreshCommands();
        // With a list the item is enabled although the library cannot be loaded; with none there
        // is nobody to ask and it stays disabled.
        EXPECT_EQ(on(w, "mnuBuilt"), !c.namedAtInstall);
        EXPECT_EQ(script->records().size(), c.namedAtInstall ? 1 : 0);
        if (!c.namedAtInstall)
            w.action(QStringLiteral("mnuBuilt"))->trigger();
        // One message in both cases: the one from the install, or the one from the trigger above.
        ASSERT_EQ(script->records().size(), 1);
        EXPECT_EQ(script->records()[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(script->records()[0].text.contains(QLatin1String("report library could not be loaded")))
            << script->records()[0].text.toStdString();
        EXPECT_TRUE(script->records()[0].text.contains(c.library)) << script->records()[0].text.toStdString();
    }
}

TEST(ReportList, AListIsTakenOnlyWhenWholeAndWrittenForTheLibraryAsItIs)
{
    QTemporaryDir dir;
    const QString library = dir.filePath(QStringLiteral("libZarnReports.so"));
    const QString list = dir.filePath(TReportList::FileName());
    // True only if the file opened and took all the bytes; the file is closed when the lambda
    // returns, so the content is on disk for the reader.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The text is exactly 12 bytes long, which is why the list holds "size 12", the text replaced
    // further down.
    ASSERT_TRUE(write(library, "twelve bytes"));
    QString error;
    ASSERT_TRUE(TReportList::Write(list, library,
                                   {{QStringLiteral("Built Report"), true, QStringLiteral("TfrmBuilt")},
                                    {QStringLiteral("Other Report"), false, QString()},
                                    {QStringLiteral("TfrmOther"), false, QString()}},
                                   error))
        << error.toStdString();
    const std::optional<TReportList> read = TReportList::Read(list, library);
    ASSERT_TRUE(read);
    // A name is found by entry or by dialog class and in its exact case. The empty name is not
    // available, although two of the entries written have an empty class.
    const struct {
        const char *name;
        bool available;
    } answers[] = {{"Built Report", true}, {"TfrmBuilt", true}, {"Other Report", false},
                   {"TfrmOther", false}, {"built report", false}, {"", false}};
    for (const auto &a : answers)
        EXPECT_EQ(read->Available(QLatin1String(a.name)), a.available) << a.name;

    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Each case spoils one thing in a good list: the first line, the recorded size, the end of an
    // entry (cut just before the tab and its class), or the whole content.
    const struct {
        const char *why;
        QByteArray bytes;
    } refused[] = {
        {"another kind of file", QByteArray("Something else\n") + whole.mid(whole.indexOf('\n') + 1)},
        {"another build", QByteArray(whole).replace("size 12", "size 13")},
        {"a line cut short", whole.left(whole.indexOf("\tTfrmBuilt"))},
        {"empty", QByteArray()},
    };
    for (const auto &r : refused) {
        // The bytes were all made from the whole list read above, so overwriting the file here
        // does not carry one case's damage into the next.
        ASSERT_TRUE(write(list, r.bytes));
        EXPECT_FALSE(TReportList::Read(list, library)) << r.why;
    }
    EXPECT_FALSE(TReportList::Read(dir.filePath(QStringLiteral("missing.list")), library));
    // A list describes an existing library file, so without one nothing can be written and the
    // error names the file.
    EXPECT_FALSE(TReportList::Write(list, dir.filePath(QStringLiteral("missing.so")), {}, error));
    EXPECT_TRUE(error.contains(QLatin1String("missing.so"))) << error.toStdString();
}
