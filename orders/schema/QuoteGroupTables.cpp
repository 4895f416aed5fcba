// Membership of member quotes (type M) in their quote group (type G).

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareQuoteGroupTables(SchemaRegistry &r)
{
    r.add({u"OEQuoteGrps"_s,
           {
               {u"PARENT"_s, String, 8},
               {u"QUOTE"_s, String, 8},
               {u"CUSTOMER"_s, String, 6},
               {u"ParentType"_s, String, 1},
               {u"QuoteType"_s, String, 1},
           },
           {{u"FK_PARENT"_s, {u"PARENT"_s, u"ParentType"_s}}}});
}

ZARN_REGISTER_TABLES(declareQuoteGroupTables)

} // namespace zarn::orders
