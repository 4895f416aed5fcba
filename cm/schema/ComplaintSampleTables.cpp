// Customer complaints and the samples lent to customers and prospects.

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareComplaintSampleTables(SchemaRegistry &r)
{
    r.add({"COMP",
           {
               {"CUSTID", String, 6},
               {"DT", String, 1},
               {"DOCNO", String, 8},
               {"RAISEDBY", String, 15},
               {"ACTIONBY", String, 15},
               {"DATE_RAISE", Date},
               {"DATE_ACTIO", Date},
               {"DATE_COMP", Date},
               {"COMPLETED", Boolean},
               {"NATURE", String, 30},
               {"REASON", SmallInt}, // 0 product, 1 installer, 2 salesperson
               {"Reason_Product", String, 15},
               {"Reason_Installer", String, 6},
               {"Reason_SalesPerson", String, 30},
               {"REASON_EXT", String, 40},
               {"NOTES", Memo},
               {"ADMINNOTES", Memo},
               {"ESTCOST", Money},
           },
           {{"FK_DOCNO_DT", {"CUSTID", "DT", "DOCNO"}}, {"FK_ACTIONBY", {"ACTIONBY"}}}});

    r.add({"SAMPLEIO",
           {
               {"ID", String, 6}, // customer; empty for a loan to a prospect
               {"ProspectID", String, 6},
               {"Item", String, 15},
               {"ItemLoc", Integer},
               {"Desc", String, 35},
               {"DateOut", Date},
               {"Due", Date},
               {"DateReturn", Date}, // null while the loan is out
               {"Salesman", String, 30},
               {"Company", String, 35},
               {"Price", Money}, // stored without tax
               {"ApproDockt", String, 8},
               {"ApproDate", Date},
               {"Lost", Boolean},
               {"Return", Boolean},
               {"Messaged", Boolean}, // overdue notice sent
               {"RecordID", AutoInc},
               {"DaysOut", Double},
               {"Address", String, 35},
               {"Phone", String, 12},
           },
           {{"FK_CUSTID", {"ID"}}, {"FK_ProspectID", {"ProspectID"}}, {"FK_ITEM", {"Item"}},
            {"PK_RECORDID", {"RecordID"}, true}}});
}

ZARN_REGISTER_TABLES(declareComplaintSampleTables)

} // namespace zarn::cm
