// A library the tests load on demand, built as the posting library is (its
// own code hidden, the platform libraries linked): what it sees of the
// prompter and the schema registry, which must be the program's own.
#include "zarn/db/Schema.h"
#include "zarn/ui/Prompt.h"

#define ZARN_PROBE_EXPORT extern "C" __attribute__((visibility("default")))

ZARN_PROBE_EXPORT const void *zarnProbePrompter()
{
    return &zarn::ui::prompter();
}

ZARN_PROBE_EXPORT const void *zarnProbeSchemaRegistry()
{
    return &zarn::db::SchemaRegistry::instance();
}

ZARN_PROBE_EXPORT void zarnProbeShowMessage(int number, const char *text)
{
    zarn::ui::showMessage(zarn::ui::MessageKind::Info, number, QString::fromUtf8(text));
}
