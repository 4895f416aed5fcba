#include "LinkRules.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zarn::buildcheck;

namespace {

QString readFile(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("cannot read ") + path);
    return QString::fromUtf8(f.readAll());
}

const char *const kRules = R"(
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
        QList<LinkTarget> targets = base;
        targets.append(c.target);
        const QStringList broken = CheckLinks(targets, ParseLinkRules(QString::fromLatin1(kRules)));
        if (c.broken.isEmpty())
            EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(broken.contains(c.broken)) << broken.join(QLatin1Char('\n')).toStdString();
    }

    // Reached through a library of its own module: named at the program too.
    QList<LinkTarget> targets = base;
    targets.append({"zarn_cmbridge", "STATIC_LIBRARY", "cm/bridge", {"zarn_appay"}});
    targets.append({"kvocm", "EXECUTABLE", "cm", {"zarn_cmbridge"}});
    const QStringList broken = CheckLinks(targets, ParseLinkRules(QString::fromLatin1(kRules)));
    EXPECT_TRUE(broken.contains(QStringLiteral("kvocm of module cm reaches zarn_appay of module ap")))
        << broken.join(QLatin1Char('\n')).toStdString();
}

TEST(LinkRules, AMalformedRuleIsRefused)
{
    EXPECT_THROW(ParseLinkRules(QStringLiteral("base platform/db")), std::runtime_error);
    EXPECT_THROW(ParseLinkMap(QStringLiteral("zarn_base\tSTATIC_LIBRARY")), std::runtime_error);
}
