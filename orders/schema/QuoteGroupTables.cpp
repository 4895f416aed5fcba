// Membership of member quotes (type M) in their quote group (type G).

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareQuoteGroupTables(SchemaRegistry &r)
{
    r.add({"OEQuoteGrps",
           {
               {"PARENT", String, 8},
               {"QUOTE", String, 8},
               {"CUSTOMER", String, 6},
               {"ParentType", String, 1},
               {"QuoteType", String, 1},
           },
           {{"FK_PARENT", {"PARENT", "ParentType"}}}});
}

ZARN_REGISTER_TABLES(declareQuoteGroupTables)

} // namespace zarn::orders
