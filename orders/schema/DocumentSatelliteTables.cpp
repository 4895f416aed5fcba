// Tables that hang under an order document: line and document notes, cuts
// and their track layouts, critical-path stages and their delays,
// stock issued to lines, commissions, deleted stock lines and purchase
// orders cancelled with their document.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareNoteTables(SchemaRegistry &r)
{
    // Extended description and purchase-order text of one line.
    r.add({u"OEDTNote"_s,
           {
               {u"Type"_s, String, 1},
               {u"Number"_s, String, 8},
               {u"Item"_s, String, 15},
               {u"ParentRec"_s, Double},
               {u"Notes"_s, Memo},
               {u"PODesc"_s, Memo},
           },
           {{u"FK_NUMBER_TYPE_PARENTREC"_s, {u"Number"_s, u"Type"_s, u"ParentRec"_s}}}});

    // The texts of one document.
    r.add({u"OENOTE"_s,
           {
               {u"TYPE"_s, String, 1},
               {u"NUMBER"_s, String, 8},
               {u"COMMENTS"_s, Memo},
               {u"MEASRDESC"_s, Memo},
               {u"DOCDESC"_s, Memo},
               {u"LAYDESC"_s, Memo},
               {u"PICKING"_s, Memo},
               {u"SETTEXT"_s, Memo},
               {u"TERMS"_s, Memo},
               {u"IMAGE"_s, Blob},
               {u"PlanIsPDF"_s, Boolean}, // IMAGE holds a PDF, not a picture
           },
           {{u"FK_NUMBER_TYPE"_s, {u"NUMBER"_s, u"TYPE"_s}}}});
}

static void declareCutTables(SchemaRegistry &r)
{
    // The pieces a line's quantity is cut into.
    r.add({u"ItemCuts"_s,
           {
               {u"Type"_s, String, 1},
               {u"Number"_s, String, 8},
               {u"Item"_s, String, 15},
               {u"CutLocn"_s, String, 10},
               {u"Quantity"_s, Double},
               {u"ParentRec"_s, Double},
               {u"LocnDesc"_s, String, 30},
               {u"Vendor"_s, String, 6},
               {u"CutID"_s, Double},
               {u"TrackID"_s, Integer}, // the cut's track layout, 0 for none
           },
           {
               {u"PK_CUTID"_s, {u"CutID"_s}},
               {u"FK_NUMBER_TYPE_PARENTREC"_s, {u"Number"_s, u"Type"_s, u"ParentRec"_s}},
           }});

    // Track layout of one cut: a picture and its sizes.
    r.add({u"tracks"_s,
           {
               {u"OENUMBER"_s, String, 8},
               {u"OEDT"_s, String, 1},
               {u"LENGTH"_s, Double},
               {u"BLOB"_s, Blob},
               {u"SIZES"_s, Memo},
               {u"CutID"_s, Double},
           },
           {{u"PK_CUTID"_s, {u"CutID"_s}}}});
}

static void declareCriticalPathTables(SchemaRegistry &r)
{
    // One row per stage of a document's critical path.
    r.add({u"CPOEDetails"_s,
           {
               {u"OENumber"_s, String, 8},
               {u"OEDT"_s, String, 1},
               {u"ID"_s, SmallInt},
               {u"Complete"_s, Boolean},
               {u"Position"_s, SmallInt},
               {u"Parent"_s, SmallInt},
               {u"NType"_s, String, 1},
               {u"SDays"_s, SmallInt},
               {u"ADays"_s, SmallInt},
               {u"Descript"_s, String, 35},
               {u"PSDate"_s, Date},
               {u"PEDate"_s, Date},
               {u"SSDate"_s, Date},
               {u"SEDate"_s, Date},
               {u"ASDate"_s, Date},
               {u"AEDate"_s, Date},
               {u"Delayed"_s, Boolean},
               {u"Report"_s, Boolean},
               {u"UserNote"_s, String, 254},
               {u"Department"_s, String, 10},
               {u"SysEvent"_s, SmallInt},
           },
           {
               {u"PK_OENUMBER_OEDT_ID"_s, {u"OENumber"_s, u"OEDT"_s, u"ID"_s}, true},
               {u"OENUMBER_OEDT_PARENT_POS"_s, {u"OENumber"_s, u"OEDT"_s, u"Parent"_s, u"Position"_s}},
               {u"OENUMBER_OEDT_SYSEVENT"_s, {u"OENumber"_s, u"OEDT"_s, u"SysEvent"_s}},
           }});

    // Why a stage overran.
    r.add({u"cpDelays"_s,
           {
               {u"OENUMBER"_s, String, 8},
               {u"OEDT"_s, String, 1},
               {u"CPID"_s, SmallInt},
               {u"DAYS"_s, SmallInt},
               {u"REASON"_s, String, 50},
               {u"ACTION"_s, String, 50},
               {u"BLAME"_s, String, 50},
               {u"CREDITREQ"_s, Boolean},
               {u"CREDIT"_s, Double},
               {u"NOTES"_s, Memo},
           },
           {{u"PK_OENUMBER_OEDT_CPID"_s, {u"OENUMBER"_s, u"OEDT"_s, u"CPID"_s}}}});

    // Delays kept after their documents are gone.
    r.add({u"cpDelaysHist"_s,
           {
               {u"REASON"_s, String, 50},
               {u"ACTION"_s, String, 50},
               {u"BLAME"_s, String, 50},
               {u"AEDATE"_s, Date},
           },
           {}});
}

static void declareStockAndCommissionTables(SchemaRegistry &r)
{
    // One slice of a cost layer issued to one document line.
    r.add({u"IssuedStock"_s,
           {
               {u"ITEM"_s, String, 15},
               {u"QTY"_s, Double},
               {u"UNITCOST"_s, Money},
               {u"UNITBUFF"_s, Money},
               {u"DATE"_s, Date},
               {u"TYPE"_s, String, 1},
               {u"NUMBER"_s, String, 8},
               {u"RECORDNO"_s, Double},
               {u"ItemLoc"_s, Integer},
               {u"IPDetID"_s, Integer},
           },
           {
               {u"FK_NUMBER_TYPE_RECORDNO"_s, {u"NUMBER"_s, u"TYPE"_s, u"RECORDNO"_s}},
               {u"FK_ITEM"_s, {u"ITEM"_s}},
           }});

    // One commission row per unposted invoice or credit note.
    r.add({u"Commissn"_s,
           {
               {u"SalesMan"_s, String, 30},
               {u"ID"_s, String, 6},
               {u"NUMBER"_s, String, 8},
               {u"DOCTYPE"_s, String, 1},
               {u"PAID"_s, Boolean},
               {u"Amount"_s, Money},
               {u"Cost"_s, Money},
               {u"Commission"_s, Money},
               {u"Bal"_s, Money},
               // Set by postings: the posting date, the last payment and its amount.
               {u"PostDate"_s, Date},
               {u"LastPaid"_s, Date},
               {u"LastAmt"_s, Money},
               // The amount to pay in the next payment run, entered in commission preparation.
               {u"PDToday"_s, Money},
           },
           {{u"FK_NUMBER_DOCTYPE"_s, {u"NUMBER"_s, u"DOCTYPE"_s}}}});

    // Stock lines deleted from invoices and orders.
    r.add({u"DelStock"_s,
           {
               {u"ITEM"_s, String, 15},
               {u"DELDATE"_s, Date},
               {u"OEDT"_s, String, 1},
               {u"OEDOC"_s, String, 8},
               {u"OEDTDESC"_s, String, 35},
               {u"QTY"_s, Double},
               {u"PONO"_s, String, 10},
               {u"USERNAME"_s, String, 30},
               {u"KEY"_s, Double},
               {u"ItemLoc"_s, Integer},
               // Set when the piece went back to stock.
               {u"RETURNED"_s, Boolean},
               {u"RETDATE"_s, Date},
               {u"RETUSER"_s, String, 30},
           },
           {{u"KEY"_s, {u"KEY"_s}}}});

    // Purchase orders cancelled together with their document.
    r.add({u"OEIPCancel"_s,
           {
               {u"ID"_s, String, 6},
               {u"INV"_s, String, 8},
               {u"PO"_s, String, 10},
               {u"DATE"_s, DateTime},
               {u"USER"_s, String, 30},
               {u"REASON"_s, Memo},
           },
           {{u"FK_ID"_s, {u"ID"_s}}}});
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
