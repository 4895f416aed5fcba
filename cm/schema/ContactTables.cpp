// Contact people of customers and prospects: a row belongs to a customer
// through ID or to a prospect through ProspectID, never to both.

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareContactTables(SchemaRegistry &r)
{
    r.add({"CONTACT",
           {
               {"ID", String, 6},
               {"ProspectID", String, 6},
               {"CONTACT", String, 30},
               {"TITLE", String, 30},
               {"PHONE", String, 15},
               {"EXT", String, 6},
               {"FAX", String, 15},
               {"Email", String, 40},
               {"AltPhone", String, 15},
           },
           {
               {"FK_CustID", {"ID"}},
               {"FK_ProspectID", {"ProspectID"}},
               {"CUSTID_CONTACT", {"ID", "CONTACT"}},
               {"PROSPECTID_CONTACT", {"ProspectID", "CONTACT"}},
           }});
    // Customers linked to customers: a link is kept as two rows, one each way.
    r.add({"CustRelate",
           {{"CUSTID", String, 6}, {"RELATED", String, 6}},
           {{"PK_CUSTID_RELATED", {"CUSTID", "RELATED"}, true}, {"FK_CUSTID", {"CUSTID"}}}});
}

ZARN_REGISTER_TABLES(declareContactTables)

} // namespace zarn::cm
