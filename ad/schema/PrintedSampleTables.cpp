// The sample items whose bar-code labels were printed.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePrintedSampleTables(SchemaRegistry &r)
{
    r.add({"PRINTEDSAMPLES", {{"ITEM", String, 15}}, {{"PK_ITEM", {"ITEM"}, true}}});
}

ZARN_REGISTER_TABLES(declarePrintedSampleTables)

} // namespace zarn::ad
