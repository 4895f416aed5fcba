// The progress rows of long server procedures: the caller adds a row keyed by
// the time it began, passes that key, reads Current of Max while it waits and
// deletes the row afterwards.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::aep {

using namespace zarn::db;
using enum FieldType;

static void declareProgressTables(SchemaRegistry &r)
{
    r.add({u"Progress"_s, {{u"ID"_s, DateTime}, {u"Current"_s, Integer}, {u"Max"_s, Integer}}, {{u"PK_ID"_s, {u"ID"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareProgressTables)

} // namespace zarn::aep
