// The sample items whose bar-code labels were printed.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePrintedSampleTables(SchemaRegistry &r)
{
    r.add({u"PRINTEDSAMPLES"_s, {{u"ITEM"_s, String, 15}}, {{u"PK_ITEM"_s, {u"ITEM"_s}, true}}});
}

ZARN_REGISTER_TABLES(declarePrintedSampleTables)

} // namespace zarn::ad
