// Customer complaints and the samples lent to customers and prospects.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

// Puts the layouts of two tables, COMP and SAMPLEIO, into the registry it is given, and the macro
// at the end of the file hooks the function into registration. An entry is a table name, a field
// list and an index list. Indexes refer to fields by name, so a renamed field has to be renamed in
// its indexes as well.
static void declareComplaintSampleTables(SchemaRegistry &r)
{
    // CUSTID, DT and DOCNO together point at the document complained about. Neither index carries
    // the true that PK_RECORDID has below.
    r.add({u"COMP"_s,
           {
               {u"CUSTID"_s, String, 6},
               {u"DT"_s, String, 1},
               {u"DOCNO"_s, String, 8},
               {u"RAISEDBY"_s, String, 15},
               {u"ACTIONBY"_s, String, 15},
               {u"DATE_RAISE"_s, Date},
               {u"DATE_ACTIO"_s, Date},
               {u"DATE_COMP"_s, Date},
               {u"COMPLETED"_s, Boolean},
               {u"NATURE"_s, String, 30},
               {u"REASON"_s, SmallInt}, // 0 product, 1 installer, 2 salesperson
               {u"Reason_Product"_s, String, 15},
               {u"Reason_Installer"_s, String, 6},
               {u"Reason_SalesPerson"_s, String, 30},
               {u"REASON_EXT"_s, String, 40},
               {u"NOTES"_s, Memo},
               {u"ADMINNOTES"_s, Memo},
               {u"ESTCOST"_s, Money},
           },
           {{u"FK_DOCNO_DT"_s, {u"CUSTID"_s, u"DT"_s, u"DOCNO"_s}}, {u"FK_ACTIONBY"_s, {u"ACTIONBY"_s}}}});

    // RecordID is the key because nothing else tells loans apart: one customer can borrow the same
    // item twice. Customer and prospect have an index apiece, as a loan is looked up through
    // whichever of the two fields is filled.
    r.add({u"SAMPLEIO"_s,
           {
               {u"ID"_s, String, 6}, // customer; empty for a loan to a prospect
               {u"ProspectID"_s, String, 6},
               {u"Item"_s, String, 15},
               {u"ItemLoc"_s, Integer},
               {u"Desc"_s, String, 35},
               {u"DateOut"_s, Date},
               {u"Due"_s, Date},
               {u"DateReturn"_s, Date}, // null while the loan is out
               {u"Salesman"_s, String, 30},
               {u"Company"_s, String, 35},
               {u"Price"_s, Money}, // stored without tax
               {u"ApproDockt"_s, String, 8},
               {u"ApproDate"_s, Date},
               {u"Lost"_s, Boolean},
               {u"Return"_s, Boolean},
               {u"Messaged"_s, Boolean}, // overdue notice sent
               {u"RecordID"_s, AutoInc},
               {u"DaysOut"_s, Double},
               {u"Address"_s, String, 35},
               {u"Phone"_s, String, 12},
           },
           {{u"FK_CUSTID"_s, {u"ID"_s}}, {u"FK_ProspectID"_s, {u"ProspectID"_s}}, {u"FK_ITEM"_s, {u"Item"_s}},
            {u"PK_RECORDID"_s, {u"RecordID"_s}, true}}});
}

// The function is static, so this line is what makes it reachable from outside the file.
ZARN_REGISTER_TABLES(declareComplaintSampleTables)

} // namespace zarn::cm
