// The contact people of vendors, and the walk-in customers of the counter
// that wait to be kept as customers.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

// Being static, this function can be reached from this file alone, and the registration line at
// the end is its one use. It fills the registry it is given.
static void declareVendorContactTables(SchemaRegistry &r)
{
    // FK_ID lacks the true flag that PK_ID carries in PSCUST, so a vendor's ID may stand on many
    // contact rows.
    r.add({u"VendContacts"_s,
           {
               {u"Contact"_s, String, 30},
               {u"Title"_s, String, 30},
               {u"Phone"_s, String, 15},
               {u"Ext"_s, String, 6},
               {u"Fax"_s, String, 15},
               {u"ID"_s, String, 6},
               {u"Email"_s, String, 40},
               {u"AltPhone"_s, String, 15},
           },
           {{u"FK_ID"_s, {u"ID"_s}}}});
    // PK_ID allows one row per ID. Widths differ from VendContacts: PHONE and FAX hold 12
    // characters here against 15 there, so a 14-character number fits that table but not this one.
    r.add({u"PSCUST"_s,
           {
               {u"ID"_s, String, 6},
               {u"FIRST"_s, String, 20},
               {u"LAST"_s, String, 25},
               {u"COMPANY"_s, String, 35},
               {u"ADDR1"_s, String, 35},
               {u"ADDR2"_s, String, 35},
               {u"CITY"_s, String, 21},
               {u"STATE"_s, String, 2},
               {u"ZIP"_s, String, 30},
               {u"LATE"_s, Boolean},
               {u"CONTACT"_s, String, 30},
               {u"PHONE"_s, String, 12},
               {u"TAXABLE"_s, Boolean},
               {u"TAXAUTH"_s, String, 15},
               {u"TAXID"_s, String, 15},
               {u"FEDTAX"_s, Boolean},
               {u"FAX"_s, String, 12},
               {u"CREDITLMT"_s, Double},
               {u"TERMS"_s, String, 15},
               {u"ONACCOUNT"_s, Boolean},
               {u"GROUPS"_s, String, 26},
               {u"NOTES"_s, Memo},
               {u"CREDITHOLD"_s, Boolean},
               {u"PRICE_CODE"_s, String, 1},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
}

// Nothing else here refers to the static function, so without this line neither table would be
// declared.
ZARN_REGISTER_TABLES(declareVendorContactTables)

} // namespace zarn::ad
