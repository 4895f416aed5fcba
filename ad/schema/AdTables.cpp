// Tables the Administration program keeps: the item file, customers,
// vendors, the chart of accounts with its entities and cost centres, and the
// set-up tables the other modules read.

#include "CustomerLayout.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

QList<FieldDef> customerLayout()
{
    return {
        {u"ID"_s, String, 6},
        {u"COMPANY"_s, String, 35},
        {u"FIRSTNAME"_s, String, 35},
        {u"ADDR1"_s, String, 35},
        {u"ADDR2"_s, String, 35},
        {u"CITY"_s, String, 21}, // suburb
        {u"STATE"_s, String, 5},
        {u"ZIP"_s, String, 30}, // area (shown as the city)
        {u"CONTACT"_s, String, 30},
        {u"PHONE"_s, String, 15},
        {u"FAX"_s, String, 15},
        {u"TAXAUTH"_s, String, 15},
        {u"TERMS"_s, String, 35},
        {u"ONACCOUNT"_s, Boolean},
        {u"LATE"_s, Boolean},
        {u"CREDITHOLD"_s, Boolean},
        {u"PRICE_CODE"_s, String, 1},
        {u"TAXABLE"_s, Boolean},
        {u"TAXID"_s, String, 15},
        {u"ALTPHONE"_s, String, 15},
        {u"CUSTTYPE"_s, String, 1},
        {u"BUSRES"_s, Boolean},
        {u"COMPANYID"_s, String, 20},
        {u"PHONEW"_s, String, 15},
        {u"ENTITY"_s, String, 4},
        {u"SALESCHECK"_s, Boolean},
        {u"EMAIL"_s, String, 40},
        {u"NOTES"_s, Memo},
        {u"APPRONOTES"_s, Memo},
        {u"TITLE"_s, String, 15},
        {u"ZIPCODE"_s, String, 15},
        {u"TAXINC"_s, Boolean},
        {u"AUTOCOMP"_s, Boolean},
        {u"InActive"_s, Boolean},
        {u"PromptPay"_s, Boolean},
        {u"UseDiffCashAcct"_s, Boolean},
        {u"CashAcct"_s, String, 2},
        {u"CREDITLMT"_s, Money},
        {u"FEDTAX"_s, Boolean},
        {u"GROUPS"_s, String, 26},
        {u"StmtOBal"_s, Money},
        {u"StmtODate"_s, Date},
    };
}

// Item master: items and their stock per location.
static void declareItemTables(SchemaRegistry &r)
{
    // One row per item: products, rolls, short ends, samples, stock items,
    // labour, non-inventory items, kits and expense items.
    r.add({u"ITEM"_s,
           {
               {u"ITEM"_s, String, 15},
               {u"DESC"_s, String, 35},
               {u"TAXABLE"_s, String, 3},
               {u"CLASS"_s, String, 3},
               {u"UOFMSALES"_s, String, 6},
               {u"UOFMORDERS"_s, String, 6},
               {u"FACTOR"_s, Double},
               {u"ONHAND"_s, Double},
               {u"ONORDER"_s, Double},
               {u"PHYSICAL"_s, Double},
               {u"VENDOR"_s, String, 6},
               {u"PRICE"_s, Money}, // sales minimum
               {u"INQTY"_s, Double},
               {u"INDATE"_s, Date},
               {u"OUTQTY"_s, Double},
               {u"OUTDATE"_s, Date},
               {u"ADJQTY"_s, Double},
               {u"ADJDATE"_s, Date},
               {u"REVACCT"_s, String, 40},
               {u"INVACCT"_s, String, 40},
               {u"COSACCT"_s, String, 40},
               {u"MTD_ISSUE"_s, Double},
               {u"MTD_RCPTS"_s, Double},
               {u"MTD_ADJ"_s, Double},
               {u"YTD_ISSUE"_s, Double},
               {u"YTD_RCPTS"_s, Double},
               {u"YTD_ADJ"_s, Double},
               {u"COMMENTS"_s, Memo},
               {u"MIN"_s, Double},
               {u"MAX"_s, Double},
               {u"KITNO"_s, String, 8},
               {u"PRICE_A"_s, Money},
               {u"PRICE_B"_s, Money},
               {u"PRICE_C"_s, Money},
               {u"PRICE_D"_s, Money},
               {u"PRICE_E"_s, Money},
               {u"DEBIT"_s, Boolean},
               {u"UPCCODE"_s, String, 13},
               {u"ORDERCOST"_s, Money},
               {u"RESERVED"_s, Double},
               {u"ALIASNAME"_s, String, 15},
               {u"ALIASLDESC"_s, String, 35},
               {u"ALIASNO"_s, String, 15},
               {u"REALNAME"_s, String, 15},
               {u"REALLDESC"_s, String, 35},
               {u"REALNO"_s, String, 15},
               {u"SUPPLYRFNO"_s, String, 15},
               {u"SUPPLYLOT"_s, String, 25},
               {u"LOCALREFNO"_s, String, 20},
               {u"PARENTVEND"_s, String, 6},
               {u"ALTVEND"_s, String, 6},
               {u"PARENTITEM"_s, String, 15},
               {u"IMAGE"_s, Blob},
               {u"SORTKEY"_s, String, 35},
               {u"SUBCOST"_s, Money},
               {u"TYPECODE1"_s, String, 3},
               {u"TYPECODE2"_s, String, 3},
               {u"TYPECODE3"_s, String, 3},
               {u"ENTITY"_s, String, 4},
               {u"DISCONTD"_s, Boolean},
               {u"COST_A"_s, Money},
               {u"COST_B"_s, Money},
               {u"COST_C"_s, Money},
               {u"COST_D"_s, Money},
               {u"COST_E"_s, Money},
               {u"BUFFCOST_A"_s, Money},
               {u"BUFFCOST_B"_s, Money},
               {u"BUFFCOST_C"_s, Money},
               {u"BUFFCOST_D"_s, Money},
               {u"BUFFCOST_E"_s, Money},
               {u"DESC_A"_s, String, 35},
               {u"DESC_B"_s, String, 35},
               {u"DESC_C"_s, String, 35},
               {u"DESC_D"_s, String, 35},
               {u"DESC_E"_s, String, 35},
               {u"SORTCOLOUR"_s, String, 35},
               {u"COST"_s, Money},
               {u"BUFFCOST"_s, Money},
               {u"XLPRICELST"_s, String, 254},
               {u"XLDISCOUNT"_s, Double},
               {u"SUBCLASS"_s, String, 3},
               {u"POPUP"_s, Boolean},
               {u"PAYCOMM"_s, Boolean},
               {u"USEXL"_s, Boolean},
               {u"ITEMMSTR"_s, String, 20},
               {u"REMINDER"_s, Boolean},
               {u"REMINDER_T"_s, String, 254},
               {u"CANAPPRO"_s, Boolean},
               {u"TYPE"_s, SmallInt},
               {u"INVACCTS"_s, String, 40},
               {u"REVACCTS"_s, String, 40},
               {u"COSACCTS"_s, String, 40},
               {u"PONUMBER"_s, String, 10},
               {u"NoPriceBk"_s, Boolean},
               {u"BinLocation"_s, String, 15},
               {u"Category"_s, String, 3},
               {u"CommRate"_s, Integer},
               {u"TaxableBuy"_s, String, 3},
               {u"NoOrdering"_s, Boolean},
               // The stock-take batch counting the item; null when none.
               {u"IPBatch"_s, String, 8},
           },
           {
               {u"PK_ITEM"_s, {u"ITEM"_s}, true},
               {u"FK_PARENTITEM"_s, {u"PARENTITEM"_s}},
               {u"FK_Vendor"_s, {u"VENDOR"_s}},
               {u"VENDOR_REALLDESC"_s, {u"VENDOR"_s, u"REALLDESC"_s}},
               // Unique when present; the item rules test it, so blanks may repeat.
               {u"UPCCODE"_s, {u"UPCCODE"_s}},
               {u"ITEMMSTR"_s, {u"ITEMMSTR"_s}},
               // The kit editor reads its kits by number: the kits only, so
               // that the item file's other readers keep to PK_ITEM.
               {u"KITS"_s, {u"ITEM"_s}, false, {}, u"TYPE = 6"_s},
               // The stock-take list's order, so that it reads a page of
               // items along it instead of sorting the whole file.
               {u"CLASS_DESC_ITEM"_s, {u"CLASS"_s, u"DESC"_s, u"ITEM"_s}},
           },
           // The item pick's find by item number, as it compares.
           {{u"FIND_ITEM"_s, u"UPPER(TRIM(ITEM))"_s}}});

    // Stock of an item at one stock location.
    r.add({u"ItemDet"_s,
           {
               {u"Item"_s, String, 15},
               {u"ItemLoc"_s, Integer},
               {u"Onhand"_s, Double},
               {u"BinLocation"_s, String, 15},
               {u"InQty"_s, Double},
               {u"InDate"_s, Date},
               {u"OutQty"_s, Double},
               {u"OutDate"_s, Date},
               {u"AdjQty"_s, Double},
               {u"AdjDate"_s, Date},
               {u"MTD_Issue"_s, Double},
               {u"MTD_Rcpts"_s, Double},
               {u"MTD_Adj"_s, Double},
               {u"YTD_Issue"_s, Double},
               {u"YTD_Rcpts"_s, Double},
               {u"YTD_Adj"_s, Double},
               {u"PONumber"_s, String, 10},
               {u"Physical"_s, Double},
               {u"IPBatch"_s, String, 8},
           },
           {
               {u"PK_ITEM_ITEMLOC"_s, {u"Item"_s, u"ItemLoc"_s}, true},
               {u"FK_ITEM"_s, {u"Item"_s}},
           }});

    // Stock locations; one of them is the default.
    r.add({u"ItemLocations"_s,
           {
               {u"ID"_s, AutoInc},
               {u"ShortName"_s, String, 5},
               {u"FullName"_s, String, 50},
               {u"DefaultLoc"_s, Boolean},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // Order factors: the further units an item is bought in, with the cost of
    // each and the quantity band it applies to.
    r.add({u"ItemFactors"_s,
           {
               {u"FactorID"_s, Integer},
               {u"UOFM"_s, String, 6},
               {u"Factor"_s, Double},
               {u"Item"_s, String, 15},
               {u"Cost"_s, Money},
               {u"BuffCost"_s, Money},
               {u"Descript"_s, String, 35},
               {u"QtyType"_s, SmallInt},
               {u"MinQty"_s, Double},
               {u"MaxQty"_s, Double},
           },
           {
               {u"PK_FACTORID"_s, {u"FactorID"_s}, true},
               {u"FK_Item"_s, {u"Item"_s}},
           }});
}

// Customers, vendors and the chart of accounts.
static void declareMasterTables(SchemaRegistry &r)
{
    // Customers.
    TableDef cust{u"CUST"_s, customerLayout(), {{u"PK_ID"_s, {u"ID"_s}, true}, {u"COMPANY"_s, {u"COMPANY"_s}}}};
    cust.fields.append({u"CONVERTED"_s, Date}); // the day a prospect became this customer
    cust.fields.append({u"CreateDate"_s, Date}); // the day the customer was made; an older dataset gains it empty
    r.add(std::move(cust));

    // Suppliers and the contractors who measure and install.
    r.add({u"VEND"_s,
           {
               {u"ID"_s, String, 6},
               {u"COMPANY"_s, String, 35},
               {u"ADDR1"_s, String, 35},
               {u"ADDR2"_s, String, 35},
               {u"CITY"_s, String, 21},
               {u"STATE"_s, String, 5},
               {u"ZIP"_s, String, 30},
               {u"FEDID"_s, String, 11},
               {u"CONTACT"_s, String, 30},
               {u"PHONE"_s, String, 15},
               {u"ACCT"_s, String, 40},
               {u"FAX"_s, String, 15},
               {u"ONETIME"_s, Boolean},
               {u"CONTRACTOR"_s, Boolean},
               {u"INDIVIDREP"_s, Boolean},
               {u"ALTPHONE"_s, String, 15},
               {u"ACNNUMBER"_s, String, 12},
               {u"DISCIPLINE"_s, String, 30},
               {u"EMAIL"_s, String, 40},
               {u"PROMPTDISC"_s, Double},
               {u"DEFAULTDAY"_s, SmallInt},
               {u"COLOR"_s, Double},
               {u"USEXDATE"_s, Boolean},
               {u"SERVICE"_s, Boolean},
               {u"COST_CODE"_s, String, 1},
               {u"ZIPCODE"_s, String, 15},
               {u"EFTCODE"_s, String, 12},
               {u"EFTSMTPRT"_s, String, 25},
               {u"EFTSMTREF"_s, String, 12},
               {u"EFTACCT"_s, String, 19},
               {u"POTYPE"_s, SmallInt},
               {u"UNITPERDAY"_s, SmallInt},
               {u"WageContractor"_s, Boolean},
               {u"GenericContractor"_s, Boolean},
               {u"Notes"_s, Memo},
               {u"InActive"_s, Boolean},
               {u"LayerWOMode"_s, SmallInt},
               {u"HourlyRate"_s, Money},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}, {u"COMPANY"_s, {u"COMPANY"_s}}}});

    // The chart of accounts: entity, cost-centre and account segments in one key.
    r.add({u"ACCT"_s,
           {
               {u"Acct"_s, String, 40},
               {u"Desc"_s, String, 30},
               {u"Type"_s, String, 2},
               {u"Class"_s, String, 1},
               {u"BdgtCat"_s, String, 2},
               {u"Parent"_s, String, 40},
               {u"Header"_s, Boolean},
               {u"InvAcct"_s, Boolean},
               {u"BEGDR"_s, Money},
               {u"BEGCR"_s, Money},
               {u"OLDDR"_s, Money},
               {u"OLDCR"_s, Money},
               {u"CURDR"_s, Money},
               {u"CURCR"_s, Money},
               {u"OLDDRYA"_s, Money},
               {u"OLDCRYA"_s, Money},
               {u"CURDRYA"_s, Money},
               {u"CURCRYA"_s, Money},
           },
           {{u"PK_ACCT"_s, {u"Acct"_s}, true}}});

    // Business entities, the first segment of account numbers.
    r.add({u"Entity"_s,
           {{u"ENTITY"_s, String, 4}, {u"DESC"_s, String, 50}, {u"OEDEFAULT"_s, Boolean}},
           {{u"PK_ENTITY"_s, {u"ENTITY"_s}, true}}});

    // Cost centres, the second segment of account numbers.
    r.add({u"CstCtr"_s,
           {{u"CSTCTR"_s, String, 9}, {u"DESC"_s, String, 50}, {u"Default"_s, Boolean}},
           {{u"PK_CSTCTR"_s, {u"CSTCTR"_s}, true}}});
}

// Set-up tables.
static void declareSetupTables(SchemaRegistry &r)
{
    // Tax codes and their rates in percent.
    r.add({u"GSTRates"_s,
           {
               {u"ID"_s, String, 3},
               {u"TAXDESC"_s, String, 15},
               {u"RATE"_s, Double},
               {u"TaxDefault"_s, Boolean},
               {u"ZeroDefault"_s, Boolean},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // Sales people.
    r.add({u"SALESMEN"_s,
           {
               {u"SALESMAN"_s, String, 30},
               {u"DEPARTMENT"_s, String, 10},
               {u"COMS"_s, String, 10}, // commission column per customer kind, "C?B?D?R?"
               {u"ENTITY"_s, String, 4},
               {u"TITLE"_s, String, 35},
               {u"DISCONTD"_s, Boolean},
               {u"EXTENSION"_s, String, 15},
               {u"EMAIL"_s, String, 100},
               {u"COSTCENTER"_s, String, 9},
               {u"EarnsComm"_s, Boolean},
               {u"UserName"_s, String, 10},
           },
           {{u"PK_SALESMAN"_s, {u"SALESMAN"_s}, true}}});

    // Jobs that documents, batch lines and job-costing entries carry.
    r.add({u"JOBS"_s, {{u"JOBNO"_s, String, 6}, {u"DESC"_s, String, 25}}, {{u"PK_JOBNO"_s, {u"JOBNO"_s}, true}}});

    // Non-working days of the working-day arithmetic: a listed date is not worked.
    r.add({u"NONWORKING"_s, {{u"UNUSED"_s, Date}}, {{u"PK_UnUsed"_s, {u"UNUSED"_s}, true}}});
}

static void declareAdTables(SchemaRegistry &r)
{
    declareItemTables(r);
    declareMasterTables(r);
    declareSetupTables(r);
}

ZARN_REGISTER_TABLES(declareAdTables)

} // namespace zarn::ad
