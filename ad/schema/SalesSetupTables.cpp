// Customer delivery addresses, commission bands, quote statuses and tax
// authorities: kept by the Administration program, read when order
// documents are made and priced.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSalesSetupTables(SchemaRegistry &r)
{
    // Delivery addresses of a customer.
    r.add({u"SHIPTO"_s,
           {
               {u"ID"_s, String, 6},
               {u"DESC"_s, String, 35},
               {u"COMPANY"_s, String, 35},
               {u"ADDR1"_s, String, 35},
               {u"ADDR2"_s, String, 35},
               {u"CITY"_s, String, 21},
               {u"ZIP"_s, String, 30},
               {u"COMMENT1"_s, String, 35},
               {u"COMMENT2"_s, String, 35},
               {u"TAXAUTH"_s, String, 15},
               {u"STATE"_s, String, 5},
               {u"ZIPCODE"_s, String, 15},
               {u"ProspectID"_s, String, 6}, // a prospect's address (ID then empty)
           },
           {{u"FK_CUSTID"_s, {u"ID"_s}}, {u"FK_ProspectID"_s, {u"ProspectID"_s}}}});

    // Commission bands: the commission rate of each level by margin.
    r.add({u"MARGINS"_s,
           {
               {u"MARGIN"_s, Double},
               {u"COMA"_s, Double},
               {u"COMB"_s, Double},
               {u"COMC"_s, Double},
               {u"COMD"_s, Double},
           },
           {{u"PK_MARGIN"_s, {u"MARGIN"_s}, true}}});

    // Texts of the quote status letters.
    r.add({u"OESTATUS"_s, {{u"STATUSCODE"_s, String, 1}, {u"FULLDESC"_s, String, 30}}, {{u"PK_STATUSCODE"_s, {u"STATUSCODE"_s}, true}}});

    // Tax authorities documents and delivery addresses name.
    r.add({u"TAXAUTH"_s, {{u"TAXAUTH"_s, String, 15}, {u"DESC"_s, String, 35}}, {{u"PK_TAXAUTH"_s, {u"TAXAUTH"_s}, true}}});

    // The sales check list ticked before a new invoice for a customer
    // marked for checks.
    r.add({u"SalesChk"_s, {{u"DESC"_s, String, 50}}, {{u"PK_DESC"_s, {u"DESC"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareSalesSetupTables)

} // namespace zarn::ad
