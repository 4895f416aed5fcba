// Contact people of customers and prospects: a row belongs to a customer
// through ID or to a prospect through ProspectID, never to both.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareContactTables(SchemaRegistry &r)
{
    r.add({u"CONTACT"_s,
           {
               {u"ID"_s, String, 6},
               {u"ProspectID"_s, String, 6},
               {u"CONTACT"_s, String, 30},
               {u"TITLE"_s, String, 30},
               {u"PHONE"_s, String, 15},
               {u"EXT"_s, String, 6},
               {u"FAX"_s, String, 15},
               {u"Email"_s, String, 40},
               {u"AltPhone"_s, String, 15},
           },
           {
               {u"FK_CustID"_s, {u"ID"_s}},
               {u"FK_ProspectID"_s, {u"ProspectID"_s}},
               {u"CUSTID_CONTACT"_s, {u"ID"_s, u"CONTACT"_s}},
               {u"PROSPECTID_CONTACT"_s, {u"ProspectID"_s, u"CONTACT"_s}},
           }});
    // Customers linked to customers: a link is kept as two rows, one each way.
    r.add({u"CustRelate"_s,
           {{u"CUSTID"_s, String, 6}, {u"RELATED"_s, String, 6}},
           {{u"PK_CUSTID_RELATED"_s, {u"CUSTID"_s, u"RELATED"_s}, true}, {u"FK_CUSTID"_s, {u"CUSTID"_s}}}});
}

ZARN_REGISTER_TABLES(declareContactTables)

} // namespace zarn::cm
