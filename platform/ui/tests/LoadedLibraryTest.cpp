// A library loaded on demand (as the posting library is) works with the
// program's own prompter and schema registry, not copies of its own: the
// program exports only what the libraries it links need, and the kit's
// globals live in the kit's shared libraries, which the library links too.
#include "zarn/db/Schema.h"
#include "zarn/ondemand/OnDemandLibrary.h"
#include "zarn/ui/Prompt.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace zarn;

extern "C" {
const void *zarnProbePrompter();
const void *zarnProbeSchemaRegistry();
void zarnProbeShowMessage(int number, const char *text);
}

namespace {

struct Probe {
    ZARN_ON_DEMAND_SLOT(zarnProbePrompter)
    ZARN_ON_DEMAND_SLOT(zarnProbeSchemaRegistry)
    ZARN_ON_DEMAND_SLOT(zarnProbeShowMessage)
};

const Probe &probe()
{
    static const ondemand::OnDemandFunctions<Probe> loaded(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libzarn_ui_loadprobe.so")),
        [](ondemand::OnDemandLibrary &library, Probe &functions) {
            ZARN_ON_DEMAND_RESOLVE(zarnProbePrompter)
            ZARN_ON_DEMAND_RESOLVE(zarnProbeSchemaRegistry)
            ZARN_ON_DEMAND_RESOLVE(zarnProbeShowMessage)
        });
    if (!loaded.loaded())
        ADD_FAILURE() << loaded.error().toStdString();
    return loaded.functions();
}

} // namespace

TEST(LoadedLibrary, SeesTheProgramsOwnPrompterAndSchemaRegistry)
{
    const Probe &p = probe();
    ASSERT_TRUE(p.zarnProbePrompter && p.zarnProbeSchemaRegistry);
    ui::ScopedScriptedPrompter script;
    EXPECT_EQ(p.zarnProbePrompter(), static_cast<const void *>(&ui::prompter()));
    EXPECT_EQ(p.zarnProbeSchemaRegistry(), static_cast<const void *>(&db::SchemaRegistry::instance()));
}

TEST(LoadedLibrary, AMessageItShowsReachesTheProgramsScriptedPrompter)
{
    const Probe &p = probe();
    ASSERT_TRUE(p.zarnProbeShowMessage);
    ui::ScopedScriptedPrompter script({"ok"});
    p.zarnProbeShowMessage(6002, "shown by the loaded library");
    ASSERT_EQ(script->records().size(), 1);
    EXPECT_EQ(script->records()[0].kind, ui::MessageKind::Info);
    EXPECT_EQ(script->records()[0].number, 6002);
    EXPECT_EQ(script->records()[0].text, QStringLiteral("shown by the loaded library"));
}
