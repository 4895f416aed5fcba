// Every command and report of every module program's menu map, run one
// after another in one run of the program on the demo shop, as a clerk
// would try them: opened, then Esc (a question or a form cancelled, the
// window it opened closed, and that window showed something), then the
// program closed by its Exit with a window still open. No command may crash
// the program or end it before the script does; a command that is off on
// the demo is named below with why, and the run checks it is off.
//
// The commands come from the program's own menu map, so a new command is
// swept as soon as it is declared; one that asks more than Esc answers
// names its answers below.

#include "MenuWalk.h"
#include "SweptPrograms.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/MenuMap.h"
#include "zarn/test/ModuleProgramTest.h"
#include "zarn/test/VirtualDisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace zarn;
using test::hiddenUnder;
using test::latin;
using test::programOf;
using test::Answers;
using test::OffCommand;
using test::SweptProgram;
using test::sweptPrograms;

namespace {

// The Window and Help menus every program ends with: the commands that
// act on the frame itself show nothing to close.
const std::map<QString, const char *> kFrameCommands = {
    {QLatin1String(kWindowTile), "arranges the open windows"},
    {QLatin1String(kWindowCascade), "arranges the open windows"},
    {QLatin1String(kWindowArrange), "arranges the minimised windows"},
    {QLatin1String(kWindowToolbar), "shows or hides the toolbar"},
    {QLatin1String(kWindowSize640), "sizes the main window"},
    {QLatin1String(kWindowSize800), "sizes the main window"},
    {QLatin1String(kWindowSize1024), "sizes the main window"},
    {QLatin1String(kWindowMainMenu), "brings the launcher forward"},
};
const char *const kNoHelpFiles = "help files are not shipped";

// The module programs the launcher's table names that the suite does not
// build (yet): the sweep has nothing to start for them.
const std::map<QString, const char *> kNotBuilt = {
    {QStringLiteral("jc"), "Job Costing has its tables but no program yet"},
};

// What the sweep does for each item, in the map's order; `exitName` is the
// program's Exit, which ends the script.
struct Sweep {
    QStringList script;
    int run = 0;
    int off = 0;
    int frame = 0;
    QStringList problems; // table rows that name no command of the map
};

Sweep sweepOf(const ModuleMenuMap &map, const SweptProgram &p)
{
    Sweep s;
    QString exitName;
    std::map<QString, const char *> off;
    for (const OffCommand &o : p.off)
        off[latin(o.name)] = o.why;
    std::map<QString, QStringList> answers;
    for (const Answers &a : p.answers)
        answers[latin(a.name)] = a.lines;
    for (const auto &[name, why] : off)
        if (!map.item(name))
            s.problems << QStringLiteral("off: no command %1").arg(name);
    for (const auto &[name, lines] : answers)
        if (!map.item(name))
            s.problems << QStringLiteral("answers: no command %1").arg(name);
    for (const MenuItemDef &item : map.items) {
        if (item.kind == MenuKind::Menu || item.kind == MenuKind::Check || hiddenUnder(map, item))
            continue;
        const QString name = latin(item.name);
        const QString target = latin(item.target);
        if (item.kind == MenuKind::Window && target == QLatin1String(kWindowExit)) {
            exitName = name;
            continue;
        }
        if (item.kind == MenuKind::Window && target == QLatin1String(kWindowHelpFile))
            off.emplace(name, kNoHelpFiles);
        if (off.count(name)) {
            s.script << QStringLiteral("off ") + name;
            ++s.off;
            continue;
        }
        s.script << QStringLiteral("do ") + name;
        ++s.run;
        if (item.kind == MenuKind::Window && kFrameCommands.count(target)) {
            ++s.frame;
            continue;
        }
        s.script << (answers.count(name) ? answers[name] : QStringList{QStringLiteral("esc")});
    }
    if (*p.leftOpen)
        s.script << QStringLiteral("do ") + latin(p.leftOpen);
    // A program without an Exit of its own (the Scheduler) is closed as
    // the application told to quit.
    s.script << (exitName.isEmpty() ? QStringLiteral("quit") : QStringLiteral("do ") + exitName);
    return s;
}

// The command that was running when the script stopped: the one the runner
// names ("... after 'do X'"), else the one before the line it names
// ("scripted answer 'do Y' does not fit ..."), for the failure's message.
QString commandBefore(const QStringList &script, const QString &errors)
{
    static const QRegularExpression after(QStringLiteral("after 'do ([^']+)'"));
    if (const QRegularExpressionMatch m = after.match(errors); m.hasMatch())
        return m.captured(1);
    for (int i = script.size() - 1; i > 0; --i)
        if (errors.contains(QLatin1Char('\'') + script.at(i) + QLatin1Char('\'')))
            for (int j = i - 1; j >= 0; --j)
                if (script.at(j).startsWith(QLatin1String("do ")))
                    return script.at(j).mid(3);
    return {};
}

class MenuSweep : public test::ModuleProgramTest, public ::testing::WithParamInterface<SweptProgram> {
protected:
    MenuSweep() : ModuleProgramTest(programOf(GetParam().code), test::ShopDataset::Kind::Shop) {}
};

TEST_P(MenuSweep, EveryCommandOpensShowsSomethingAndClosesInOneRunOnTheDemo)
{
    const SweptProgram &p = GetParam();
    const ModuleMenuMap *map = FindMenuMap(latin(p.code).toUpper());
    ASSERT_NE(map, nullptr) << p.code;
    const Sweep s = sweepOf(*map, p);
    EXPECT_TRUE(s.problems.isEmpty()) << qPrintable(s.problems.join(QLatin1Char('\n')));
    QElapsedTimer clock;
    clock.start();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), s.script);
    // The count and the time, for the record of what the sweep covers.
    std::printf("[ sweep    ] %s: %d commands run (%d on the frame), %d off, %lld ms\n", p.code, s.run, s.frame,
                s.off, static_cast<long long>(clock.elapsed()));
    const QString stopped = commandBefore(s.script, r.errors);
    EXPECT_EQ(r.exitCode, 0) << "exit " << r.exitCode
                             << qPrintable(stopped.isEmpty() ? QString() : QStringLiteral(", stopped in ") + stopped)
                             << "\n"
                             << qPrintable(r.errors) << "\nlast messages:\n"
                             << qPrintable(r.log.mid(std::max<qsizetype>(0, r.log.size() - 5)).join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Programs, MenuSweep, ::testing::ValuesIn(sweptPrograms()),
                         [](const ::testing::TestParamInfo<SweptProgram> &info) { return std::string(info.param.code); });

// What the fit-and-name check finds that is not mended yet, by program,
// window, control and kind (the check's key), each with why it stands. A
// fault not listed fails the check; a listed one no longer found is named,
// to be taken off (not failed: a date's width changes with the day).
struct KnownFault {
    const char *key;
    const char *why;
};

const char *const kDefaultWidth = "a column left at the grid's default 100 px, narrower than the demo's values";
const char *const kTooNarrow = "sized for shorter values or titles than the demo's";
const char *const kUnnamed = "neither a buddy label nor an accessible name";
const char *const kWide = "its columns run past the width the window gives the grid";
const char *const kNoTitles = "a grid whose columns have no titles";

const std::vector<KnownFault> &knownFaults()
{
    static const std::vector<KnownFault> faults = {
    };
    return faults;
}

class FitAndName : public test::ModuleProgramTest, public ::testing::WithParamInterface<SweptProgram> {
protected:
    FitAndName() : ModuleProgramTest(programOf(GetParam().code), test::ShopDataset::Kind::Shop) {}
};

// The sweep again on a real 1600x1200 display, each window walked as the
// script closes it: every text it shows stands whole in its room (labels,
// edits, combos, the demo's rows in its grids, their titles), every control
// has a name a screen reader reads, no grid reads its columns as numbers
// nor a tick as a word, and the window lies on the screen (a child window
// within its frame). Each fault is named with the pixels it needs and has.
TEST_P(FitAndName, EveryWindowTheSweepOpensShowsItsTextsWholeNamesItsControlsAndLiesOnTheScreen)
{
    const test::VirtualDisplay display;
    if (display.display().isEmpty())
        GTEST_SKIP() << qPrintable(display.why());
    const SweptProgram &p = GetParam();
    const ModuleMenuMap *map = FindMenuMap(latin(p.code).toUpper());
    ASSERT_NE(map, nullptr) << p.code;
    const QString logFile = made.tempDir() + QStringLiteral("/fit.log");
    environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                   {QStringLiteral("DISPLAY"), display.display()},
                   {QStringLiteral("ZARN_FIT_LOG"), logFile}};
    const Sweep s = sweepOf(*map, p);
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(), s.script);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.errors) << "\nlast messages:\n"
                             << qPrintable(r.log.mid(std::max<qsizetype>(0, r.log.size() - 5)).join(QLatin1Char('\n')));

    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << "no window was walked";
    std::map<QString, const char *> known;
    const QString prefix = latin(p.code) + QLatin1Char('\t');
    for (const KnownFault &k : knownFaults())
        if (latin(k.key).startsWith(prefix))
            known[latin(k.key).mid(prefix.size())] = k.why;
    int windows = 0;
    QStringList found;
    std::set<QString> seen;
    std::set<QString> walked;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.first() == QLatin1String("window")) {
            ++windows;
            walked.insert(parts.value(1));
            continue;
        }
        const QString key = parts.mid(0, 3).join(QLatin1Char('\t'));
        seen.insert(key);
        if (!known.count(key))
            found << line;
    }
    std::printf("[ fit      ] %s: %d windows walked, %zu faults known\n", p.code, windows, known.size());
    std::printf("[ fit      ] %s walked:", p.code);
    for (const QString &name : walked)
        std::printf(" %s", qPrintable(name));
    std::printf("\n");
    EXPECT_GT(windows, 0);
    for (const Answers &a : p.answers)
        for (const QString &window : latin(a.walks).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(walked.count(window)) << qPrintable(window) << " is not walked by " << a.name;
    EXPECT_TRUE(found.isEmpty()) << "window, control, fault, text, pixels needed, pixels of room:\n"
                                 << qPrintable(found.join(QLatin1Char('\n')));
    for (const auto &[key, why] : known)
        if (!seen.count(key))
            std::printf("[ fit      ] no longer found, take it off the list: %s\n", qPrintable(key));
}

INSTANTIATE_TEST_SUITE_P(Programs, FitAndName, ::testing::ValuesIn(sweptPrograms()),
                         [](const ::testing::TestParamInfo<SweptProgram> &info) { return std::string(info.param.code); });

class OffCommandRun : public test::ModuleProgramTest {
protected:
    OffCommandRun() : ModuleProgramTest(QStringLiteral("kvoap"), test::ShopDataset::Kind::Shop) {}
};

// A `do` of a command the main window holds off (no cheques are prepared on
// the demo) ends the run at once with code 4, naming the command on stderr
// and in the prompt log, instead of waiting out the script's idle limit.
TEST_F(OffCommandRun, ADoOfAnOffCommandEndsTheRunAtOnceNamingIt)
{
    QElapsedTimer clock;
    clock.start();
    const Run r = run({QStringLiteral("9"), QStringLiteral("ADMIN")}, issueTicket(),
                      {QStringLiteral("do mnuChkCashReq"), QStringLiteral("quit")});
    EXPECT_EQ(r.exitCode, 4) << qPrintable(r.errors);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("prompt script: 'mnuChkCashReq' is disabled"))) << qPrintable(r.errors);
    ASSERT_FALSE(r.log.isEmpty());
    EXPECT_EQ(r.log.last(), QStringLiteral("error\t-\tprompt script: 'mnuChkCashReq' is disabled"));
    EXPECT_LT(clock.elapsed(), 15000) << "the script's idle limit of 30 s was waited out";
}

// Every module program the launcher can start is swept, and one it names
// that the suite does not build is said to be missing.
TEST(MenuSweepPrograms, EveryModuleProgramOfTheLauncherIsSweptOrNamedAsNotBuilt)
{
    for (int i = 0; i < kModuleCount; ++i) {
        const ModuleEntry &m = ModuleTableEntry(i);
        if (m.nameNumber == 0) // a module the suite does not have
            continue;
        const QString code = latin(m.code);
        const bool built = QFileInfo::exists(test::binDir() + QLatin1Char('/') + latin(m.program));
        const bool swept = std::any_of(sweptPrograms().begin(), sweptPrograms().end(),
                                       [&](const SweptProgram &p) { return code == latin(p.code); });
        if (kNotBuilt.count(code)) {
            EXPECT_FALSE(built) << m.program << " is built: sweep it";
            EXPECT_FALSE(swept) << m.program;
        } else {
            EXPECT_TRUE(built) << m.program;
            EXPECT_TRUE(swept) << m.program << " is not swept";
        }
    }
}

} // namespace
