// The contact people of vendors, and the walk-in customers of the counter
// that wait to be kept as customers.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareVendorContactTables(SchemaRegistry &r)
{
    r.add({"VendContacts",
           {
               {"Contact", String, 30},
               {"Title", String, 30},
               {"Phone", String, 15},
               {"Ext", String, 6},
               {"Fax", String, 15},
               {"ID", String, 6},
               {"Email", String, 40},
               {"AltPhone", String, 15},
           },
           {{"FK_ID", {"ID"}}}});
    r.add({"PSCUST",
           {
               {"ID", String, 6},
               {"FIRST", String, 20},
               {"LAST", String, 25},
               {"COMPANY", String, 35},
               {"ADDR1", String, 35},
               {"ADDR2", String, 35},
               {"CITY", String, 21},
               {"STATE", String, 2},
               {"ZIP", String, 30},
               {"LATE", Boolean},
               {"CONTACT", String, 30},
               {"PHONE", String, 12},
               {"TAXABLE", Boolean},
               {"TAXAUTH", String, 15},
               {"TAXID", String, 15},
               {"FEDTAX", Boolean},
               {"FAX", String, 12},
               {"CREDITLMT", Double},
               {"TERMS", String, 15},
               {"ONACCOUNT", Boolean},
               {"GROUPS", String, 26},
               {"NOTES", Memo},
               {"CREDITHOLD", Boolean},
               {"PRICE_CODE", String, 1},
           },
           {{"PK_ID", {"ID"}, true}}});
}

ZARN_REGISTER_TABLES(declareVendorContactTables)

} // namespace zarn::ad
