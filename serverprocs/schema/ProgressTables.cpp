// The progress rows of long server procedures: the caller adds a row keyed by
// the time it began, passes that key, reads Current of Max while it waits and
// deletes the row afterwards.

#include "zarn/db/Schema.h"

namespace zarn::aep {

using namespace zarn::db;
using enum FieldType;

static void declareProgressTables(SchemaRegistry &r)
{
    r.add({"Progress", {{"ID", DateTime}, {"Current", Integer}, {"Max", Integer}}, {{"PK_ID", {"ID"}, true}}});
}

ZARN_REGISTER_TABLES(declareProgressTables)

} // namespace zarn::aep
