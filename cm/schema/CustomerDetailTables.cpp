// Rows that hang under a customer or prospect: leads and group memberships,
// and the groups (departments) themselves. A lead belongs to a customer
// through ID or to a prospect through ProspectID; a membership through CUST
// or ProspectID; never both.

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareCustomerDetailTables(SchemaRegistry &r)
{
    r.add({"CUSTLEAD",
           {
               {"ID", String, 6},
               {"ProspectID", String, 6},
               {"DATE", Date},
               {"SOURCECODE", String, 9},
               {"LEADCODE", String, 3},
               {"CHANNEL", String, 10},
               {"DAY", String, 9},
               {"TIME", String, 5},
               {"AMPM", String, 2},
               {"COMMENTS", Memo},
           },
           {{"FK_CustID", {"ID"}}, {"FK_ProspectID", {"ProspectID"}}}});
    // Department numbers come from the NEXTGROUP counter, which runs past 32 bits.
    r.add({"CustGrps",
           {{"CUST", String, 6}, {"ProspectID", String, 6}, {"GROUP", LargeInt}},
           {{"FK_CustID", {"CUST"}}, {"FK_ProspectID", {"ProspectID"}}}});
    r.add({"GROUPS", {{"GROUP", LargeInt}, {"DESCRIPT", String, 30}}, {{"PK_GROUP", {"GROUP"}, true}}});
    // The letter templates the installation registers; the program only reads them.
    r.add({"MACROS",
           {{"DESCRIPT", String, 35}, {"MacroName", String, 256}, {"SavePath", String, 256}},
           {{"PK_DESCRIPT", {"DESCRIPT"}}}});
}

ZARN_REGISTER_TABLES(declareCustomerDetailTables)

} // namespace zarn::cm
