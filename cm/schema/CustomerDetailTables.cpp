// Rows that hang under a customer or prospect: leads and group memberships,
// and the groups (departments) themselves. A lead belongs to a customer
// through ID or to a prospect through ProspectID; a membership through CUST
// or ProspectID; never both.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareCustomerDetailTables(SchemaRegistry &r)
{
    r.add({u"CUSTLEAD"_s,
           {
               {u"ID"_s, String, 6},
               {u"ProspectID"_s, String, 6},
               {u"DATE"_s, Date},
               {u"SOURCECODE"_s, String, 9},
               {u"LEADCODE"_s, String, 3},
               {u"CHANNEL"_s, String, 10},
               {u"DAY"_s, String, 9},
               {u"TIME"_s, String, 5},
               {u"AMPM"_s, String, 2},
               {u"COMMENTS"_s, Memo},
           },
           {{u"FK_CustID"_s, {u"ID"_s}}, {u"FK_ProspectID"_s, {u"ProspectID"_s}}}});
    // Department numbers come from the NEXTGROUP counter, which runs past 32 bits.
    r.add({u"CustGrps"_s,
           {{u"CUST"_s, String, 6}, {u"ProspectID"_s, String, 6}, {u"GROUP"_s, LargeInt}},
           {{u"FK_CustID"_s, {u"CUST"_s}}, {u"FK_ProspectID"_s, {u"ProspectID"_s}}}});
    r.add({u"GROUPS"_s, {{u"GROUP"_s, LargeInt}, {u"DESCRIPT"_s, String, 30}}, {{u"PK_GROUP"_s, {u"GROUP"_s}, true}}});
    // The letter templates the installation registers; the program only reads them.
    r.add({u"MACROS"_s,
           {{u"DESCRIPT"_s, String, 35}, {u"MacroName"_s, String, 256}, {u"SavePath"_s, String, 256}},
           {{u"PK_DESCRIPT"_s, {u"DESCRIPT"_s}}}});
}

ZARN_REGISTER_TABLES(declareCustomerDetailTables)

} // namespace zarn::cm
