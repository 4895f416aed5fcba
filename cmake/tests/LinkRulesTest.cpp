/*
 * Holds the build's link map, the includes of the tree and the rule table to the layering rules,
 * then tries the checker itself on small made-up inputs. The tests on the real build read the
 * files and the root named by the ZARN_ macros and expect an empty list of sentences; a failure
 * prints that list. The made-up cases pin the wording of the sentences they expect, so changing a
 * message in the checker means changing it here too.
 */
#include "LinkRules.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zarn::buildcheck;

namespace {

// Raises an error when the file cannot be opened, which fails the test. An empty text in its place
// would name no target, and a map without targets breaks no link rule.
QString readFile(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read ") + path);
    return QString::fromUtf8(f.readAll());
}

// The text opens with a line break, so the parser has to pass over a blank first line. cm/pending
// has a row of its own without the word module, which takes it out of the module area cm around
// it: launcher may use cm/pending but not the rest of cm. A folder without a row, such as
// cm/cards, falls to the longest row above it, here cm.
const char *const kRules = R"(
. : platform/db
platform/db :
base : platform/db
launcher : base cm/pending
cm/pending : base
cm module : base cm/pending
ap module : base
tools : base cm ap
)";

} // namespace

TEST(LinkRules, EveryTargetOfTheBuildLinksOnlyWhatItMay)
{
    const QStringList broken =
        CheckLinks(ParseLinkMap(readFile(ZARN_LINK_MAP)), ParseLinkRules(readFile(ZARN_LINK_RULES)));
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

TEST(LinkRules, EveryIncludeOfTheTreeRunsOnlyWhereItsFileMayLink)
{
    // A wrong root could give an empty list, and an empty list breaks no rule, so one known
    // include must be found before the check below means anything.
    const QList<SourceInclude> includes = ReadIncludes(QString::fromLocal8Bit(ZARN_SOURCE_ROOT));
    // The reader finds the tree: the data layer's own headers among them.
    ASSERT_TRUE(std::any_of(includes.begin(), includes.end(), [](const SourceInclude &i) {
        return i.header == QLatin1String("zarn/db/Connection.h") && i.headerFolder == QLatin1String("platform/db");
    }));
    const QStringList broken = CheckIncludes(includes, ParseLinkRules(readFile(ZARN_LINK_RULES)));
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

TEST(LinkRules, TheTableIsLayeredByAreaAndByTopFolder)
{
    const QStringList broken = CheckLayers(ParseLinkRules(readFile(ZARN_LINK_RULES)));
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();

    // A platform area that may reach up into the common package closes a loop
    // of top folders, though no area links itself.
    const QStringList loops = CheckLayers(ParseLinkRules(QStringLiteral(
        "platform/db :\nplatform/ui : platform/db common\ncommon : platform/db\nbase : common platform/ui\n")));
    EXPECT_EQ(loops.join(QLatin1Char('\n')), QStringLiteral("top folders link in a loop: common -> platform -> common"));
    // The three areas share the top folder x, so only the loop of areas is reported. The joined
    // text is compared whole: a second sentence about x would fail the test.
    EXPECT_EQ(CheckLayers(ParseLinkRules(QStringLiteral("x/a : x/b\nx/b : x/c\nx/c : x/a\n"))).join(QLatin1Char('\n')),
              QStringLiteral("areas link in a loop: x/a -> x/b -> x/c -> x/a"));
    // Two module programs sharing areas of each other's folders stay allowed.
    EXPECT_TRUE(CheckLayers(ParseLinkRules(QStringLiteral(
                                "base :\ncm/pending : base\nap/recurring : base\n"
                                "cm module : base ap/recurring\nap module : base cm/pending\n")))
                    .isEmpty());
}

TEST(LinkRules, AnIncludeThatRunsBackDownIsNamed)
{
    const QList<Area> areas = ParseLinkRules(QString::fromLatin1(kRules));
    struct Case {
        const char *what;
        SourceInclude include;
        QString broken; // empty: allowed
    };
    // The brackets in a sentence hold the area, not the folder: base/sys has no row in the table,
    // so its header is shown under base, and ap/pay under ap. Both schema folders count as the
    // root's area, so that include passes although ad has no row at all.
    const Case cases[] = {
        {"the kit on the data layer", {"base/KvoUtil.cpp", "zarn/db/Query.h", "platform/db"}, {}},
        {"the data layer on the kit above it",
         {"platform/db/Connection.cpp", "zarn/base/TblSys.h", "base/sys"},
         "platform/db/Connection.cpp (platform/db) may not include zarn/base/TblSys.h (base)"},
        {"a public header is the area of the folder holding its include directory",
         {"platform/db/include/zarn/db/Query.h", "zarn/base/KvoUtil.h", "base"},
         "platform/db/include/zarn/db/Query.h (platform/db) may not include zarn/base/KvoUtil.h (base)"},
        {"a module on another module's header",
         {"cm/CMMain.cpp", "zarn/ap/Pay.h", "ap/pay"},
         "cm/CMMain.cpp (cm) may not include zarn/ap/Pay.h (ap)"},
        {"table declarations lie with the root's schema library", {"cm/schema/CmTables.cpp", "ad/schema/Layout.h", "ad/schema"}, {}},
        {"a test includes what it tests", {"platform/db/tests/DbTest.cpp", "zarn/base/TblSys.h", "base"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList broken = CheckIncludes({c.include}, areas);
        if (c.broken.isEmpty())
            EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_EQ(broken, QStringList{c.broken});
    }
}

TEST(LinkRules, AForbiddenLinkIsNamed)
{
    // Targets every case shares; each case adds one target and what it links.
    const QList<LinkTarget> base = {
        {"zarn_db", "STATIC_LIBRARY", "platform/db", {}},
        {"zarn_base", "STATIC_LIBRARY", "base", {"zarn_db"}},
        {"zarn_cmpending", "STATIC_LIBRARY", "cm/pending", {"zarn_base"}},
        {"zarn_cmcards", "STATIC_LIBRARY", "cm/cards", {"zarn_base"}},
        {"zarn_appay", "STATIC_LIBRARY", "ap/pay", {"zarn_base"}},
    };
    struct Case {
        const char *what;
        LinkTarget target;
        QString broken; // empty: allowed
    };
    const Case cases[] = {
        {"a module program on the shared kit", {"kvocm", "EXECUTABLE", "cm", {"zarn_cmcards", "zarn_base"}}, {}},
        {"a module program linking another module's library",
         {"kvocm", "EXECUTABLE", "cm", {"zarn_appay"}},
         "kvocm (cm) may not link zarn_appay (ap)"},
        {"the launcher on the shared pending editor", {"kvomain", "EXECUTABLE", "launcher", {"zarn_cmpending"}}, {}},
        {"the launcher on a module's library",
         {"kvomain", "EXECUTABLE", "launcher", {"zarn_cmcards"}},
         "kvomain (launcher) may not link zarn_cmcards (cm)"},
        {"a folder without an area", {"kvogl", "EXECUTABLE", "gl", {"zarn_base"}}, "kvogl (gl) lies in no area of the link rules"},
        {"a test program links what it tests", {"cm_tests", "EXECUTABLE", "cm/tests", {"zarn_appay", "zarn_cmcards"}}, {}},
        {"the dataset command builds every module's rows", {"zarn-dataset", "EXECUTABLE", "tools", {"zarn_appay", "zarn_cmcards"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the target of one case out of the map of the next.
        QList<LinkTarget> targets = base;
        targets.append(c.target);
        const QStringList broken = CheckLinks(targets, ParseLinkRules(QString::fromLatin1(kRules)));
        // A link to another module's library can break both the rule on direct links and the one
        // on reach between modules, so the expected sentence is looked for in the list and not
        // compared with all of it.
        if (c.broken.isEmpty())
            EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(broken.contains(c.broken)) << broken.join(QLatin1Char('\n')).toStdString();
    }

    // Reached through a library of its own module: named at the program too.
    QList<LinkTarget> targets = base;
    targets.append({"zarn_cmbridge", "STATIC_LIBRARY", "cm/bridge", {"zarn_appay"}});
    // The program links only a library of its own area, which is allowed. The sentence expected
    // below can come only from following zarn_cmbridge on to zarn_appay.
    targets.append({"kvocm", "EXECUTABLE", "cm", {"zarn_cmbridge"}});
    const QStringList broken = CheckLinks(targets, ParseLinkRules(QString::fromLatin1(kRules)));
    EXPECT_TRUE(broken.contains(QStringLiteral("kvocm of module cm reaches zarn_appay of module ap")))
        << broken.join(QLatin1Char('\n')).toStdString();
}

TEST(LinkRules, AMalformedRuleIsRefused)
{
    // No colon parts the folder from what it may link.
    EXPECT_THROW(ParseLinkRules(QStringLiteral("base platform/db")), std::runtime_error);
    // Only two of the four tab-separated fields are there.
    EXPECT_THROW(ParseLinkMap(QStringLiteral("zarn_base\tSTATIC_LIBRARY")), std::runtime_error);
}
