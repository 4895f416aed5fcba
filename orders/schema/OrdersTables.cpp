// Tables of the order document engine.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareOrdersTables(SchemaRegistry &r)
{
    // Document headers: quotes, orders, invoices, credit notes and quote groups.
    r.add({"OE",
           {
               {"ID", String, 6},
               {"TYPE", String, 1},
               {"NUMBER", String, 8},
               {"SHIPTO1", String, 35},
               {"SHIPTO2", String, 35},
               {"SHIPTO3", String, 35},
               {"SHIPTO4", String, 35},
               {"SHIPTO5", String, 35},
               {"SHIPTO6", String, 35},
               {"DATE", Date},
               {"SALESMAN", String, 30},
               {"PONUMBER", String, 15},
               {"TERMS", String, 35},
               {"SUBTOTAL", Money},
               {"COST", Money},
               {"SALESTAX", Money},
               {"FEDTAX", Money},
               {"ENTITY", String, 4},
               {"NUMBERFROM", String, 8},
               {"NUMBERTO", String, 8},
               {"TYPEFROM", String, 1},
               {"TypeTo", String, 1},
               {"TAXAUTH", String, 15},
               {"JOBNO", String, 6},
               {"PRINTED", Boolean},
               {"POSTED", Boolean},
               {"CLOSED", Boolean},
               {"ONACCOUNT", Boolean},
               {"TAXINCL", Boolean},
               {"SALESCOST", Money},
               {"SALESCOMIS", Money},
               {"ORDPOSTED", String, 1},
               {"REQDDATE", Date},
               {"LAYDATE", Date},
               {"REFERDBY", String, 25},
               {"STATUS", String, 1},
               {"COMPLETE", Boolean},
               {"DEFPOADDR", SmallInt},
               {"AREA", Double},
               {"MARGIN", Double},
               {"APPROVEDBY", String, 30},
               {"FINANCE", Double},
               {"FINANCETOT", Money},
               {"CP_ID", SmallInt},
               {"CP_STAGE", SmallInt},
               {"NEXTTRACK", SmallInt},
               {"INSTALL_TC", Money},
               {"INSTALL_BC", Money},
               {"INSTALL_P", Money},
               {"COMM_TC", Money},
               {"COMM_BC", Money},
               {"COMM_P", Money},
               {"COSTFEDTAX", Money},
               {"BUFFFEDTAX", Money},
               {"INTERNAL", Boolean},
               {"STOCKTRANS", Boolean},
               {"CMPLUSER", String, 10},
               {"CostCenter", String, 9},
               {"UseCostPlus", Boolean},
               {"CostPlusPer", Double},
               {"CostPlusType", SmallInt},
               // Marks of the launcher's late-quote and late-measure notices.
               {"MessagedLateQuote", Boolean},
               // Set when the stock wastage of an installed invoice has been posted.
               {"StockReturned", Boolean},
               {"MessagedLateMeasure", Boolean},
               // Full path of the document's last letter, for reopening and remerging.
               {"LastDoc", String, 254},
           },
           {
               {"PK_NUMBER_TYPE", {"NUMBER", "TYPE"}, true},
               {"FK_ID", {"ID"}},
               // Unposted documents of a type (the cash journal's cash sales).
               {"POSTED_TYPE", {"POSTED", "TYPE"}},
               // A customer's documents of one kind, with what the document
               // tree's branch shows of each, and their count by kind: both
               // read from the index alone, never the wide rows.
               {"ID_TYPE", {"ID", "TYPE", "DATE", "NUMBER", "POSTED", "JOBNO", "TypeTo"}},
           }});

    // Document lines; kit components point at their kit line through ParentRec.
    r.add({"OEDet",
           {
               {"Type", String, 1},
               {"Number", String, 8},
               {"RecordNo", Double},
               {"ParentRec", Double},
               {"ListOrder", Integer},
               {"Item", String, 15},
               {"Desc", String, 35},
               {"POStatus", String, 1},
               {"ParentVend", String, 6},
               {"QtyOrder", Double},
               {"QtyShip", Double},
               {"Price", Money},
               {"Extend", Money},
               {"Cost", Money},
               {"SalesCost", Money},
               {"Taxable", String, 3},
               {"TaxableBuy", String, 3},
               {"PONumber", String, 10},
               {"PODate", Date},
               {"POCost", Money},
               {"POVendor", String, 6},
               {"LayDate", Date},
               {"LayTime", SmallInt}, // minutes after midnight
               {"OnSale", Boolean},
               {"SaleDate", Date},
               {"Rounding", Money},
               {"ItemLoc", Integer},
               {"Discount", Double},
               {"RRP", Money},
               {"DspFactor", Double},
               {"DspUnitOfM", String, 6},
               // Member-quote lines the customer confirmed for the order.
               {"QGConfirm", Boolean},
               // Stock taken to and returned from the job.
               {"ActualTaken", Double},
               {"ActualReturned", Double},
           },
           {
               {"PK_NUMBER_TYPE_RECORDNO", {"Number", "Type", "RecordNo"}, true},
               {"FK_NUMBER_TYPE", {"Number", "Type"}},
               {"FK_NUMBER_TYPE_PARENTREC", {"Number", "Type", "ParentRec"}},
               {"LISTORDER", {"Number", "Type", "ListOrder"}},
               {"FK_ITEM", {"Item"}},
               {"FK_PONUMBER", {"PONumber"}},
               {"PARENTVEND_LAYDATE", {"ParentVend", "LayDate"}},
           }});

    // Invoice numbers typed by hand, kept so that none is typed twice.
    r.add({"INVNOS", {{"INVNO", String, 8}}, {{"PK_INVNO", {"INVNO"}, true}}});
}

ZARN_REGISTER_TABLES(declareOrdersTables)

} // namespace zarn::orders
