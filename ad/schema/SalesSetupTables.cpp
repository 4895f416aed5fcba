// Customer delivery addresses, commission bands, quote statuses and tax
// authorities: kept by the Administration program, read when order
// documents are made and priced.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSalesSetupTables(SchemaRegistry &r)
{
    // Delivery addresses of a customer.
    r.add({"SHIPTO",
           {
               {"ID", String, 6},
               {"DESC", String, 35},
               {"COMPANY", String, 35},
               {"ADDR1", String, 35},
               {"ADDR2", String, 35},
               {"CITY", String, 21},
               {"ZIP", String, 30},
               {"COMMENT1", String, 35},
               {"COMMENT2", String, 35},
               {"TAXAUTH", String, 15},
               {"STATE", String, 5},
               {"ZIPCODE", String, 15},
               {"ProspectID", String, 6}, // a prospect's address (ID then empty)
           },
           {{"FK_CUSTID", {"ID"}}, {"FK_ProspectID", {"ProspectID"}}}});

    // Commission bands: the commission rate of each level by margin.
    r.add({"MARGINS",
           {
               {"MARGIN", Double},
               {"COMA", Double},
               {"COMB", Double},
               {"COMC", Double},
               {"COMD", Double},
           },
           {{"PK_MARGIN", {"MARGIN"}, true}}});

    // Texts of the quote status letters.
    r.add({"OESTATUS", {{"STATUSCODE", String, 1}, {"FULLDESC", String, 30}}, {{"PK_STATUSCODE", {"STATUSCODE"}, true}}});

    // Tax authorities documents and delivery addresses name.
    r.add({"TAXAUTH", {{"TAXAUTH", String, 15}, {"DESC", String, 35}}, {{"PK_TAXAUTH", {"TAXAUTH"}, true}}});

    // The sales check list ticked before a new invoice for a customer
    // marked for checks.
    r.add({"SalesChk", {{"DESC", String, 50}}, {{"PK_DESC", {"DESC"}, true}}});
}

ZARN_REGISTER_TABLES(declareSalesSetupTables)

} // namespace zarn::ad
