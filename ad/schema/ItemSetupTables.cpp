// Set-up tables of the item and purchasing side: item categories, classes
// and subclasses, item commission scales, the catalogue of purchase-order
// extra charges, and the place names of cut pieces.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareItemSetupTables(SchemaRegistry &r)
{
    r.add({"ItemCat", {{"CatID", String, 3}, {"Descript", String, 50}}, {{"PK_CATID", {"CatID"}, true}}});

    // VENDOR is the class's installer; RRPType 0 adds a percentage, 1 dollars.
    r.add({"ITEMCLASS",
           {
               {"CLASS", String, 3},
               {"CLASSDESC", String, 20},
               {"VENDOR", String, 6},
               {"MAINPROD", Boolean},
               {"SECPROD", Boolean},
               {"UseRRP", Boolean},
               {"RRPAmt", Double},
               {"RRPType", SmallInt},
           },
           {{"PK_CLASS", {"CLASS"}, true}}});

    // Commission scales of the flooring commission mode, named by an item's
    // CommRate: Base per unit sold plus BonusRate percent of the price above
    // the item's level-A price, counting at most BonusMax of that excess.
    r.add({"ItemComm",
           {
               {"ID", AutoInc},
               {"Descript", String, 35},
               {"Base", Money},
               {"BonusRate", Double},
               {"BonusMax", Money},
           },
           {{"PK_ID", {"ID"}, true}}});

    r.add({"SUBCLASS", {{"SUBCLASS", String, 3}, {"CLASSDESC", String, 20}}, {{"PK_SUBCLASS", {"SUBCLASS"}, true}}});

    // An extra without a vendor applies to every vendor.
    r.add({"IPDetExtraMaster",
           {
               {"ID", AutoInc},
               {"Descript", String, 32},
               {"Cost", Money},
               {"Taxable", String, 3},
               {"Acct", String, 40},
               {"VendID", String, 6},
           },
           {{"PK_ID", {"ID"}, true}}});

    // A named set of ledger accounts for one kind of item (TYPE 0 products,
    // 1 stock, 2 non-inventory, 3 expense items); ID right-aligned in six.
    r.add({"AcctPSet",
           {
               {"ID", String, 6},
               {"DESCRIPT", String, 35},
               {"TYPE", SmallInt},
               {"REVACCT", String, 40},
               {"COSACCT", String, 40},
               {"INVACCT", String, 40},
               {"REVACCTS", String, 40},
               {"COSACCTS", String, 40},
               {"INVACCTS", String, 40},
           },
           {{"PK_ID", {"ID"}, true}}});

    // Where cut pieces are kept: a short code and its name.
    r.add({"Location", {{"DESC", String, 30}, {"LOCN", String, 10}}, {{"PK_DESC", {"DESC"}, true}, {"PK_LOCN", {"LOCN"}, true}}});
    // The item types, each of class "1" to "3": an item holds one type of
    // each class in its column TYPECODE1 to TYPECODE3.
    r.add({"ITEMTYPE",
           {{"TYPE", String, 3}, {"TYPECODE", String, 1}, {"TYPEDESC", String, 15}},
           {{"PK_TYPE", {"TYPE"}, true}}});
}

ZARN_REGISTER_TABLES(declareItemSetupTables)

} // namespace zarn::ad
