// Tables of the order document engine.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareOrdersTables(SchemaRegistry &r)
{
    // Document headers: quotes, orders, invoices, credit notes and quote groups.
    r.add({u"OE"_s,
           {
               {u"ID"_s, String, 6},
               {u"TYPE"_s, String, 1},
               {u"NUMBER"_s, String, 8},
               {u"SHIPTO1"_s, String, 35},
               {u"SHIPTO2"_s, String, 35},
               {u"SHIPTO3"_s, String, 35},
               {u"SHIPTO4"_s, String, 35},
               {u"SHIPTO5"_s, String, 35},
               {u"SHIPTO6"_s, String, 35},
               {u"DATE"_s, Date},
               {u"SALESMAN"_s, String, 30},
               {u"PONUMBER"_s, String, 15},
               {u"TERMS"_s, String, 35},
               {u"SUBTOTAL"_s, Money},
               {u"COST"_s, Money},
               {u"SALESTAX"_s, Money},
               {u"FEDTAX"_s, Money},
               {u"ENTITY"_s, String, 4},
               {u"NUMBERFROM"_s, String, 8},
               {u"NUMBERTO"_s, String, 8},
               {u"TYPEFROM"_s, String, 1},
               {u"TypeTo"_s, String, 1},
               {u"TAXAUTH"_s, String, 15},
               {u"JOBNO"_s, String, 6},
               {u"PRINTED"_s, Boolean},
               {u"POSTED"_s, Boolean},
               {u"CLOSED"_s, Boolean},
               {u"ONACCOUNT"_s, Boolean},
               {u"TAXINCL"_s, Boolean},
               {u"SALESCOST"_s, Money},
               {u"SALESCOMIS"_s, Money},
               {u"ORDPOSTED"_s, String, 1},
               {u"REQDDATE"_s, Date},
               {u"LAYDATE"_s, Date},
               {u"REFERDBY"_s, String, 25},
               {u"STATUS"_s, String, 1},
               {u"COMPLETE"_s, Boolean},
               {u"DEFPOADDR"_s, SmallInt},
               {u"AREA"_s, Double},
               {u"MARGIN"_s, Double},
               {u"APPROVEDBY"_s, String, 30},
               {u"FINANCE"_s, Double},
               {u"FINANCETOT"_s, Money},
               {u"CP_ID"_s, SmallInt},
               {u"CP_STAGE"_s, SmallInt},
               {u"NEXTTRACK"_s, SmallInt},
               {u"INSTALL_TC"_s, Money},
               {u"INSTALL_BC"_s, Money},
               {u"INSTALL_P"_s, Money},
               {u"COMM_TC"_s, Money},
               {u"COMM_BC"_s, Money},
               {u"COMM_P"_s, Money},
               {u"COSTFEDTAX"_s, Money},
               {u"BUFFFEDTAX"_s, Money},
               {u"INTERNAL"_s, Boolean},
               {u"STOCKTRANS"_s, Boolean},
               {u"CMPLUSER"_s, String, 10},
               {u"CostCenter"_s, String, 9},
               {u"UseCostPlus"_s, Boolean},
               {u"CostPlusPer"_s, Double},
               {u"CostPlusType"_s, SmallInt},
               // Marks of the launcher's late-quote and late-measure notices.
               {u"MessagedLateQuote"_s, Boolean},
               // Set when the stock wastage of an installed invoice has been posted.
               {u"StockReturned"_s, Boolean},
               {u"MessagedLateMeasure"_s, Boolean},
               // Full path of the document's last letter, for reopening and remerging.
               {u"LastDoc"_s, String, 254},
           },
           {
               {u"PK_NUMBER_TYPE"_s, {u"NUMBER"_s, u"TYPE"_s}, true},
               {u"FK_ID"_s, {u"ID"_s}},
               // Unposted documents of a type (the cash journal's cash sales).
               {u"POSTED_TYPE"_s, {u"POSTED"_s, u"TYPE"_s}},
               // A customer's documents of one kind, with what the document
               // tree's branch shows of each, and their count by kind: both
               // read from the index alone, never the wide rows.
               {u"ID_TYPE"_s, {u"ID"_s, u"TYPE"_s, u"DATE"_s, u"NUMBER"_s, u"POSTED"_s, u"JOBNO"_s, u"TypeTo"_s}},
           }});

    // Document lines; kit components point at their kit line through ParentRec.
    r.add({u"OEDet"_s,
           {
               {u"Type"_s, String, 1},
               {u"Number"_s, String, 8},
               {u"RecordNo"_s, Double},
               {u"ParentRec"_s, Double},
               {u"ListOrder"_s, Integer},
               {u"Item"_s, String, 15},
               {u"Desc"_s, String, 35},
               {u"POStatus"_s, String, 1},
               {u"ParentVend"_s, String, 6},
               {u"QtyOrder"_s, Double},
               {u"QtyShip"_s, Double},
               {u"Price"_s, Money},
               {u"Extend"_s, Money},
               {u"Cost"_s, Money},
               {u"SalesCost"_s, Money},
               {u"Taxable"_s, String, 3},
               {u"TaxableBuy"_s, String, 3},
               {u"PONumber"_s, String, 10},
               {u"PODate"_s, Date},
               {u"POCost"_s, Money},
               {u"POVendor"_s, String, 6},
               {u"LayDate"_s, Date},
               {u"LayTime"_s, SmallInt}, // minutes after midnight
               {u"OnSale"_s, Boolean},
               {u"SaleDate"_s, Date},
               {u"Rounding"_s, Money},
               {u"ItemLoc"_s, Integer},
               {u"Discount"_s, Double},
               {u"RRP"_s, Money},
               {u"DspFactor"_s, Double},
               {u"DspUnitOfM"_s, String, 6},
               // Member-quote lines the customer confirmed for the order.
               {u"QGConfirm"_s, Boolean},
               // Stock taken to and returned from the job.
               {u"ActualTaken"_s, Double},
               {u"ActualReturned"_s, Double},
           },
           {
               {u"PK_NUMBER_TYPE_RECORDNO"_s, {u"Number"_s, u"Type"_s, u"RecordNo"_s}, true},
               {u"FK_NUMBER_TYPE"_s, {u"Number"_s, u"Type"_s}},
               {u"FK_NUMBER_TYPE_PARENTREC"_s, {u"Number"_s, u"Type"_s, u"ParentRec"_s}},
               {u"LISTORDER"_s, {u"Number"_s, u"Type"_s, u"ListOrder"_s}},
               {u"FK_ITEM"_s, {u"Item"_s}},
               {u"FK_PONUMBER"_s, {u"PONumber"_s}},
               {u"PARENTVEND_LAYDATE"_s, {u"ParentVend"_s, u"LayDate"_s}},
           }});

    // Invoice numbers typed by hand, kept so that none is typed twice.
    r.add({u"INVNOS"_s, {{u"INVNO"_s, String, 8}}, {{u"PK_INVNO"_s, {u"INVNO"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareOrdersTables)

} // namespace zarn::orders
