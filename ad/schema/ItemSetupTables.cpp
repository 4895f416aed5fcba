// Set-up tables of the item and purchasing side: item categories, classes
// and subclasses, item commission scales, the catalogue of purchase-order
// extra charges, and the place names of cut pieces.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareItemSetupTables(SchemaRegistry &r)
{
    r.add({u"ItemCat"_s, {{u"CatID"_s, String, 3}, {u"Descript"_s, String, 50}}, {{u"PK_CATID"_s, {u"CatID"_s}, true}}});

    // VENDOR is the class's installer; RRPType 0 adds a percentage, 1 dollars.
    r.add({u"ITEMCLASS"_s,
           {
               {u"CLASS"_s, String, 3},
               {u"CLASSDESC"_s, String, 20},
               {u"VENDOR"_s, String, 6},
               {u"MAINPROD"_s, Boolean},
               {u"SECPROD"_s, Boolean},
               {u"UseRRP"_s, Boolean},
               {u"RRPAmt"_s, Double},
               {u"RRPType"_s, SmallInt},
           },
           {{u"PK_CLASS"_s, {u"CLASS"_s}, true}}});

    // Commission scales of the flooring commission mode, named by an item's
    // CommRate: Base per unit sold plus BonusRate percent of the price above
    // the item's level-A price, counting at most BonusMax of that excess.
    r.add({u"ItemComm"_s,
           {
               {u"ID"_s, AutoInc},
               {u"Descript"_s, String, 35},
               {u"Base"_s, Money},
               {u"BonusRate"_s, Double},
               {u"BonusMax"_s, Money},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    r.add({u"SUBCLASS"_s, {{u"SUBCLASS"_s, String, 3}, {u"CLASSDESC"_s, String, 20}}, {{u"PK_SUBCLASS"_s, {u"SUBCLASS"_s}, true}}});

    // An extra without a vendor applies to every vendor.
    r.add({u"IPDetExtraMaster"_s,
           {
               {u"ID"_s, AutoInc},
               {u"Descript"_s, String, 32},
               {u"Cost"_s, Money},
               {u"Taxable"_s, String, 3},
               {u"Acct"_s, String, 40},
               {u"VendID"_s, String, 6},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // A named set of ledger accounts for one kind of item (TYPE 0 products,
    // 1 stock, 2 non-inventory, 3 expense items); ID right-aligned in six.
    r.add({u"AcctPSet"_s,
           {
               {u"ID"_s, String, 6},
               {u"DESCRIPT"_s, String, 35},
               {u"TYPE"_s, SmallInt},
               {u"REVACCT"_s, String, 40},
               {u"COSACCT"_s, String, 40},
               {u"INVACCT"_s, String, 40},
               {u"REVACCTS"_s, String, 40},
               {u"COSACCTS"_s, String, 40},
               {u"INVACCTS"_s, String, 40},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // Where cut pieces are kept: a short code and its name.
    r.add({u"Location"_s, {{u"DESC"_s, String, 30}, {u"LOCN"_s, String, 10}}, {{u"PK_DESC"_s, {u"DESC"_s}, true}, {u"PK_LOCN"_s, {u"LOCN"_s}, true}}});
    // The item types, each of class "1" to "3": an item holds one type of
    // each class in its column TYPECODE1 to TYPECODE3.
    r.add({u"ITEMTYPE"_s,
           {{u"TYPE"_s, String, 3}, {u"TYPECODE"_s, String, 1}, {u"TYPEDESC"_s, String, 15}},
           {{u"PK_TYPE"_s, {u"TYPE"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareItemSetupTables)

} // namespace zarn::ad
