// Areas of a document: base areas are single names (a room); a job area is
// a list of base-area names joined into one description.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareAreaTables(SchemaRegistry &r)
{
    r.add({u"OEArea"_s,
           {{u"CODE"_s, Double}, {u"DESC"_s, String, 254}, {u"BASETYPE"_s, Boolean}},
           {{u"PK_CODE"_s, {u"CODE"_s}, true}, {u"BASE"_s, {u"BASETYPE"_s, u"DESC"_s}}}});
}

ZARN_REGISTER_TABLES(declareAreaTables)

} // namespace zarn::orders
