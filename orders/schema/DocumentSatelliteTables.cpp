// Tables that hang under an order document: line and document notes, cuts
// and their track layouts, critical-path stages and their delays,
// stock issued to lines, commissions, deleted stock lines and purchase
// orders cancelled with their document.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareNoteTables(SchemaRegistry &r)
{
    // Extended description and purchase-order text of one line.
    r.add({"OEDTNote",
           {
               {"Type", String, 1},
               {"Number", String, 8},
               {"Item", String, 15},
               {"ParentRec", Double},
               {"Notes", Memo},
               {"PODesc", Memo},
           },
           {{"FK_NUMBER_TYPE_PARENTREC", {"Number", "Type", "ParentRec"}}}});

    // The texts of one document.
    r.add({"OENOTE",
           {
               {"TYPE", String, 1},
               {"NUMBER", String, 8},
               {"COMMENTS", Memo},
               {"MEASRDESC", Memo},
               {"DOCDESC", Memo},
               {"LAYDESC", Memo},
               {"PICKING", Memo},
               {"SETTEXT", Memo},
               {"TERMS", Memo},
               {"IMAGE", Blob},
               {"PlanIsPDF", Boolean}, // IMAGE holds a PDF, not a picture
           },
           {{"FK_NUMBER_TYPE", {"NUMBER", "TYPE"}}}});
}

static void declareCutTables(SchemaRegistry &r)
{
    // The pieces a line's quantity is cut into.
    r.add({"ItemCuts",
           {
               {"Type", String, 1},
               {"Number", String, 8},
               {"Item", String, 15},
               {"CutLocn", String, 10},
               {"Quantity", Double},
               {"ParentRec", Double},
               {"LocnDesc", String, 30},
               {"Vendor", String, 6},
               {"CutID", Double},
               {"TrackID", Integer}, // the cut's track layout, 0 for none
           },
           {
               {"PK_CUTID", {"CutID"}},
               {"FK_NUMBER_TYPE_PARENTREC", {"Number", "Type", "ParentRec"}},
           }});

    // Track layout of one cut: a picture and its sizes.
    r.add({"tracks",
           {
               {"OENUMBER", String, 8},
               {"OEDT", String, 1},
               {"LENGTH", Double},
               {"BLOB", Blob},
               {"SIZES", Memo},
               {"CutID", Double},
           },
           {{"PK_CUTID", {"CutID"}}}});
}

static void declareCriticalPathTables(SchemaRegistry &r)
{
    // One row per stage of a document's critical path.
    r.add({"CPOEDetails",
           {
               {"OENumber", String, 8},
               {"OEDT", String, 1},
               {"ID", SmallInt},
               {"Complete", Boolean},
               {"Position", SmallInt},
               {"Parent", SmallInt},
               {"NType", String, 1},
               {"SDays", SmallInt},
               {"ADays", SmallInt},
               {"Descript", String, 35},
               {"PSDate", Date},
               {"PEDate", Date},
               {"SSDate", Date},
               {"SEDate", Date},
               {"ASDate", Date},
               {"AEDate", Date},
               {"Delayed", Boolean},
               {"Report", Boolean},
               {"UserNote", String, 254},
               {"Department", String, 10},
               {"SysEvent", SmallInt},
           },
           {
               {"PK_OENUMBER_OEDT_ID", {"OENumber", "OEDT", "ID"}, true},
               {"OENUMBER_OEDT_PARENT_POS", {"OENumber", "OEDT", "Parent", "Position"}},
               {"OENUMBER_OEDT_SYSEVENT", {"OENumber", "OEDT", "SysEvent"}},
           }});

    // Why a stage overran.
    r.add({"cpDelays",
           {
               {"OENUMBER", String, 8},
               {"OEDT", String, 1},
               {"CPID", SmallInt},
               {"DAYS", SmallInt},
               {"REASON", String, 50},
               {"ACTION", String, 50},
               {"BLAME", String, 50},
               {"CREDITREQ", Boolean},
               {"CREDIT", Double},
               {"NOTES", Memo},
           },
           {{"PK_OENUMBER_OEDT_CPID", {"OENUMBER", "OEDT", "CPID"}}}});

    // Delays kept after their documents are gone.
    r.add({"cpDelaysHist",
           {
               {"REASON", String, 50},
               {"ACTION", String, 50},
               {"BLAME", String, 50},
               {"AEDATE", Date},
           },
           {}});
}

static void declareStockAndCommissionTables(SchemaRegistry &r)
{
    // One slice of a cost layer issued to one document line.
    r.add({"IssuedStock",
           {
               {"ITEM", String, 15},
               {"QTY", Double},
               {"UNITCOST", Money},
               {"UNITBUFF", Money},
               {"DATE", Date},
               {"TYPE", String, 1},
               {"NUMBER", String, 8},
               {"RECORDNO", Double},
               {"ItemLoc", Integer},
               {"IPDetID", Integer},
           },
           {
               {"FK_NUMBER_TYPE_RECORDNO", {"NUMBER", "TYPE", "RECORDNO"}},
               {"FK_ITEM", {"ITEM"}},
           }});

    // One commission row per unposted invoice or credit note.
    r.add({"Commissn",
           {
               {"SalesMan", String, 30},
               {"ID", String, 6},
               {"NUMBER", String, 8},
               {"DOCTYPE", String, 1},
               {"PAID", Boolean},
               {"Amount", Money},
               {"Cost", Money},
               {"Commission", Money},
               {"Bal", Money},
               // Set by postings: the posting date, the last payment and its amount.
               {"PostDate", Date},
               {"LastPaid", Date},
               {"LastAmt", Money},
               // The amount to pay in the next payment run, entered in commission preparation.
               {"PDToday", Money},
           },
           {{"FK_NUMBER_DOCTYPE", {"NUMBER", "DOCTYPE"}}}});

    // Stock lines deleted from invoices and orders.
    r.add({"DelStock",
           {
               {"ITEM", String, 15},
               {"DELDATE", Date},
               {"OEDT", String, 1},
               {"OEDOC", String, 8},
               {"OEDTDESC", String, 35},
               {"QTY", Double},
               {"PONO", String, 10},
               {"USERNAME", String, 30},
               {"KEY", Double},
               {"ItemLoc", Integer},
               // Set when the piece went back to stock.
               {"RETURNED", Boolean},
               {"RETDATE", Date},
               {"RETUSER", String, 30},
           },
           {{"KEY", {"KEY"}}}});

    // Purchase orders cancelled together with their document.
    r.add({"OEIPCancel",
           {
               {"ID", String, 6},
               {"INV", String, 8},
               {"PO", String, 10},
               {"DATE", DateTime},
               {"USER", String, 30},
               {"REASON", Memo},
           },
           {{"FK_ID", {"ID"}}}});
}

static void declareDocumentSatelliteTables(SchemaRegistry &r)
{
    declareNoteTables(r);
    declareCutTables(r);
    declareCriticalPathTables(r);
    declareStockAndCommissionTables(r);
}

ZARN_REGISTER_TABLES(declareDocumentSatelliteTables)

} // namespace zarn::orders
