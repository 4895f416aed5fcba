// Tables the Administration program keeps: the item file, customers,
// vendors, the chart of accounts with its entities and cost centres, and the
// set-up tables the other modules read.

#include "CustomerLayout.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

QList<FieldDef> customerLayout()
{
    return {
        {"ID", String, 6},
        {"COMPANY", String, 35},
        {"FIRSTNAME", String, 35},
        {"ADDR1", String, 35},
        {"ADDR2", String, 35},
        {"CITY", String, 21}, // suburb
        {"STATE", String, 5},
        {"ZIP", String, 30}, // area (shown as the city)
        {"CONTACT", String, 30},
        {"PHONE", String, 15},
        {"FAX", String, 15},
        {"TAXAUTH", String, 15},
        {"TERMS", String, 35},
        {"ONACCOUNT", Boolean},
        {"LATE", Boolean},
        {"CREDITHOLD", Boolean},
        {"PRICE_CODE", String, 1},
        {"TAXABLE", Boolean},
        {"TAXID", String, 15},
        {"ALTPHONE", String, 15},
        {"CUSTTYPE", String, 1},
        {"BUSRES", Boolean},
        {"COMPANYID", String, 20},
        {"PHONEW", String, 15},
        {"ENTITY", String, 4},
        {"SALESCHECK", Boolean},
        {"EMAIL", String, 40},
        {"NOTES", Memo},
        {"APPRONOTES", Memo},
        {"TITLE", String, 15},
        {"ZIPCODE", String, 15},
        {"TAXINC", Boolean},
        {"AUTOCOMP", Boolean},
        {"InActive", Boolean},
        {"PromptPay", Boolean},
        {"UseDiffCashAcct", Boolean},
        {"CashAcct", String, 2},
        {"CREDITLMT", Money},
        {"FEDTAX", Boolean},
        {"GROUPS", String, 26},
        {"StmtOBal", Money},
        {"StmtODate", Date},
    };
}

// Item master: items and their stock per location.
static void declareItemTables(SchemaRegistry &r)
{
    // One row per item: products, rolls, short ends, samples, stock items,
    // labour, non-inventory items, kits and expense items.
    r.add({"ITEM",
           {
               {"ITEM", String, 15},
               {"DESC", String, 35},
               {"TAXABLE", String, 3},
               {"CLASS", String, 3},
               {"UOFMSALES", String, 6},
               {"UOFMORDERS", String, 6},
               {"FACTOR", Double},
               {"ONHAND", Double},
               {"ONORDER", Double},
               {"PHYSICAL", Double},
               {"VENDOR", String, 6},
               {"PRICE", Money}, // sales minimum
               {"INQTY", Double},
               {"INDATE", Date},
               {"OUTQTY", Double},
               {"OUTDATE", Date},
               {"ADJQTY", Double},
               {"ADJDATE", Date},
               {"REVACCT", String, 40},
               {"INVACCT", String, 40},
               {"COSACCT", String, 40},
               {"MTD_ISSUE", Double},
               {"MTD_RCPTS", Double},
               {"MTD_ADJ", Double},
               {"YTD_ISSUE", Double},
               {"YTD_RCPTS", Double},
               {"YTD_ADJ", Double},
               {"COMMENTS", Memo},
               {"MIN", Double},
               {"MAX", Double},
               {"KITNO", String, 8},
               {"PRICE_A", Money},
               {"PRICE_B", Money},
               {"PRICE_C", Money},
               {"PRICE_D", Money},
               {"PRICE_E", Money},
               {"DEBIT", Boolean},
               {"UPCCODE", String, 13},
               {"ORDERCOST", Money},
               {"RESERVED", Double},
               {"ALIASNAME", String, 15},
               {"ALIASLDESC", String, 35},
               {"ALIASNO", String, 15},
               {"REALNAME", String, 15},
               {"REALLDESC", String, 35},
               {"REALNO", String, 15},
               {"SUPPLYRFNO", String, 15},
               {"SUPPLYLOT", String, 25},
               {"LOCALREFNO", String, 20},
               {"PARENTVEND", String, 6},
               {"ALTVEND", String, 6},
               {"PARENTITEM", String, 15},
               {"IMAGE", Blob},
               {"SORTKEY", String, 35},
               {"SUBCOST", Money},
               {"TYPECODE1", String, 3},
               {"TYPECODE2", String, 3},
               {"TYPECODE3", String, 3},
               {"ENTITY", String, 4},
               {"DISCONTD", Boolean},
               {"COST_A", Money},
               {"COST_B", Money},
               {"COST_C", Money},
               {"COST_D", Money},
               {"COST_E", Money},
               {"BUFFCOST_A", Money},
               {"BUFFCOST_B", Money},
               {"BUFFCOST_C", Money},
               {"BUFFCOST_D", Money},
               {"BUFFCOST_E", Money},
               {"DESC_A", String, 35},
               {"DESC_B", String, 35},
               {"DESC_C", String, 35},
               {"DESC_D", String, 35},
               {"DESC_E", String, 35},
               {"SORTCOLOUR", String, 35},
               {"COST", Money},
               {"BUFFCOST", Money},
               {"XLPRICELST", String, 254},
               {"XLDISCOUNT", Double},
               {"SUBCLASS", String, 3},
               {"POPUP", Boolean},
               {"PAYCOMM", Boolean},
               {"USEXL", Boolean},
               {"ITEMMSTR", String, 20},
               {"REMINDER", Boolean},
               {"REMINDER_T", String, 254},
               {"CANAPPRO", Boolean},
               {"TYPE", SmallInt},
               {"INVACCTS", String, 40},
               {"REVACCTS", String, 40},
               {"COSACCTS", String, 40},
               {"PONUMBER", String, 10},
               {"NoPriceBk", Boolean},
               {"BinLocation", String, 15},
               {"Category", String, 3},
               {"CommRate", Integer},
               {"TaxableBuy", String, 3},
               {"NoOrdering", Boolean},
               // The stock-take batch counting the item; null when none.
               {"IPBatch", String, 8},
           },
           {
               {"PK_ITEM", {"ITEM"}, true},
               {"FK_PARENTITEM", {"PARENTITEM"}},
               {"FK_Vendor", {"VENDOR"}},
               {"VENDOR_REALLDESC", {"VENDOR", "REALLDESC"}},
               // Unique when present; the item rules test it, so blanks may repeat.
               {"UPCCODE", {"UPCCODE"}},
               {"ITEMMSTR", {"ITEMMSTR"}},
               // The kit editor reads its kits by number: the kits only, so
               // that the item file's other readers keep to PK_ITEM.
               {"KITS", {"ITEM"}, false, {}, "TYPE = 6"},
               // The stock-take list's order, so that it reads a page of
               // items along it instead of sorting the whole file.
               {"CLASS_DESC_ITEM", {"CLASS", "DESC", "ITEM"}},
           },
           // The item pick's find by item number, as it compares.
           {{"FIND_ITEM", "UPPER(TRIM(ITEM))"}}});

    // Stock of an item at one stock location.
    r.add({"ItemDet",
           {
               {"Item", String, 15},
               {"ItemLoc", Integer},
               {"Onhand", Double},
               {"BinLocation", String, 15},
               {"InQty", Double},
               {"InDate", Date},
               {"OutQty", Double},
               {"OutDate", Date},
               {"AdjQty", Double},
               {"AdjDate", Date},
               {"MTD_Issue", Double},
               {"MTD_Rcpts", Double},
               {"MTD_Adj", Double},
               {"YTD_Issue", Double},
               {"YTD_Rcpts", Double},
               {"YTD_Adj", Double},
               {"PONumber", String, 10},
               {"Physical", Double},
               {"IPBatch", String, 8},
           },
           {
               {"PK_ITEM_ITEMLOC", {"Item", "ItemLoc"}, true},
               {"FK_ITEM", {"Item"}},
           }});

    // Stock locations; one of them is the default.
    r.add({"ItemLocations",
           {
               {"ID", AutoInc},
               {"ShortName", String, 5},
               {"FullName", String, 50},
               {"DefaultLoc", Boolean},
           },
           {{"PK_ID", {"ID"}, true}}});

    // Order factors: the further units an item is bought in, with the cost of
    // each and the quantity band it applies to.
    r.add({"ItemFactors",
           {
               {"FactorID", Integer},
               {"UOFM", String, 6},
               {"Factor", Double},
               {"Item", String, 15},
               {"Cost", Money},
               {"BuffCost", Money},
               {"Descript", String, 35},
               {"QtyType", SmallInt},
               {"MinQty", Double},
               {"MaxQty", Double},
           },
           {
               {"PK_FACTORID", {"FactorID"}, true},
               {"FK_Item", {"Item"}},
           }});
}

// Customers, vendors and the chart of accounts.
static void declareMasterTables(SchemaRegistry &r)
{
    // Customers.
    TableDef cust{"CUST", customerLayout(), {{"PK_ID", {"ID"}, true}, {"COMPANY", {"COMPANY"}}}};
    cust.fields.append({"CONVERTED", Date}); // the day a prospect became this customer
    cust.fields.append({"CreateDate", Date}); // the day the customer was made; an older dataset gains it empty
    r.add(std::move(cust));

    // Suppliers and the contractors who measure and install.
    r.add({"VEND",
           {
               {"ID", String, 6},
               {"COMPANY", String, 35},
               {"ADDR1", String, 35},
               {"ADDR2", String, 35},
               {"CITY", String, 21},
               {"STATE", String, 5},
               {"ZIP", String, 30},
               {"FEDID", String, 11},
               {"CONTACT", String, 30},
               {"PHONE", String, 15},
               {"ACCT", String, 40},
               {"FAX", String, 15},
               {"ONETIME", Boolean},
               {"CONTRACTOR", Boolean},
               {"INDIVIDREP", Boolean},
               {"ALTPHONE", String, 15},
               {"ACNNUMBER", String, 12},
               {"DISCIPLINE", String, 30},
               {"EMAIL", String, 40},
               {"PROMPTDISC", Double},
               {"DEFAULTDAY", SmallInt},
               {"COLOR", Double},
               {"USEXDATE", Boolean},
               {"SERVICE", Boolean},
               {"COST_CODE", String, 1},
               {"ZIPCODE", String, 15},
               {"EFTCODE", String, 12},
               {"EFTSMTPRT", String, 25},
               {"EFTSMTREF", String, 12},
               {"EFTACCT", String, 19},
               {"POTYPE", SmallInt},
               {"UNITPERDAY", SmallInt},
               {"WageContractor", Boolean},
               {"GenericContractor", Boolean},
               {"Notes", Memo},
               {"InActive", Boolean},
               {"LayerWOMode", SmallInt},
               {"HourlyRate", Money},
           },
           {{"PK_ID", {"ID"}, true}, {"COMPANY", {"COMPANY"}}}});

    // The chart of accounts: entity, cost-centre and account segments in one key.
    r.add({"ACCT",
           {
               {"Acct", String, 40},
               {"Desc", String, 30},
               {"Type", String, 2},
               {"Class", String, 1},
               {"BdgtCat", String, 2},
               {"Parent", String, 40},
               {"Header", Boolean},
               {"InvAcct", Boolean},
               {"BEGDR", Money},
               {"BEGCR", Money},
               {"OLDDR", Money},
               {"OLDCR", Money},
               {"CURDR", Money},
               {"CURCR", Money},
               {"OLDDRYA", Money},
               {"OLDCRYA", Money},
               {"CURDRYA", Money},
               {"CURCRYA", Money},
           },
           {{"PK_ACCT", {"Acct"}, true}}});

    // Business entities, the first segment of account numbers.
    r.add({"Entity",
           {{"ENTITY", String, 4}, {"DESC", String, 50}, {"OEDEFAULT", Boolean}},
           {{"PK_ENTITY", {"ENTITY"}, true}}});

    // Cost centres, the second segment of account numbers.
    r.add({"CstCtr",
           {{"CSTCTR", String, 9}, {"DESC", String, 50}, {"Default", Boolean}},
           {{"PK_CSTCTR", {"CSTCTR"}, true}}});
}

// Set-up tables.
static void declareSetupTables(SchemaRegistry &r)
{
    // Tax codes and their rates in percent.
    r.add({"GSTRates",
           {
               {"ID", String, 3},
               {"TAXDESC", String, 15},
               {"RATE", Double},
               {"TaxDefault", Boolean},
               {"ZeroDefault", Boolean},
           },
           {{"PK_ID", {"ID"}, true}}});

    // Sales people.
    r.add({"SALESMEN",
           {
               {"SALESMAN", String, 30},
               {"DEPARTMENT", String, 10},
               {"COMS", String, 10}, // commission column per customer kind, "C?B?D?R?"
               {"ENTITY", String, 4},
               {"TITLE", String, 35},
               {"DISCONTD", Boolean},
               {"EXTENSION", String, 15},
               {"EMAIL", String, 100},
               {"COSTCENTER", String, 9},
               {"EarnsComm", Boolean},
               {"UserName", String, 10},
           },
           {{"PK_SALESMAN", {"SALESMAN"}, true}}});

    // Jobs that documents, batch lines and job-costing entries carry.
    r.add({"JOBS", {{"JOBNO", String, 6}, {"DESC", String, 25}}, {{"PK_JOBNO", {"JOBNO"}, true}}});

    // Non-working days of the working-day arithmetic: a listed date is not worked.
    r.add({"NONWORKING", {{"UNUSED", Date}}, {{"PK_UnUsed", {"UNUSED"}, true}}});
}

static void declareAdTables(SchemaRegistry &r)
{
    declareItemTables(r);
    declareMasterTables(r);
    declareSetupTables(r);
}

ZARN_REGISTER_TABLES(declareAdTables)

} // namespace zarn::ad
