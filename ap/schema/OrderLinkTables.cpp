// The order-document links of AP invoice lines: the customer invoices an
// invoice's extra charges become when its batch is posted (APBtchDtOE) and
// the charged items of each (APBtchDtOEDet), written by the purchase-order
// dialogs of the AP invoice batch.

#include "zarn/db/Schema.h"

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareOrderLinkTables(SchemaRegistry &r)
{
    // Number/Type: the invoice to create; NumberFrom/TypeFrom: the customer
    // document it comes from; APBatchRef the AP invoice, APDetailID its line.
    r.add({"APBtchDtOE",
           {{"Number", String, 8},
            {"Type", String, 1},
            {"NumberFrom", String, 8},
            {"TypeFrom", String, 1},
            {"Batch", String, 8},
            {"APBatchRef", String, 6},
            {"APDetailID", Integer}},
           {{"FK_APDETAILID", {"APDetailID"}},
            {"FK_APBATCHREF", {"APBatchRef"}},
            {"FK_NUMBERFROM_TYPEFROM", {"NumberFrom", "TypeFrom"}}}});

    // One charged item per AP detail line (APBatchDetID = its DetailID).
    r.add({"APBtchDtOEDet",
           {{"Number", String, 8},
            {"Type", String, 1},
            {"Item", String, 15},
            {"ItemDesc", String, 35},
            {"Ship", Double},
            {"Cost", Money},
            {"ParentVend", String, 6},
            {"Batch", String, 8},
            {"ItemLoc", Integer},
            {"APBatchDetID", Integer}},
           // FK_NUMBER_TYPE: the posting reads a link header's items by it;
           // older datasets get it from the upgrade's missing indexes.
           {{"FK_APBATCHDETID", {"APBatchDetID"}}, {"FK_NUMBER_TYPE", {"Number", "Type"}}}});

    // Pending corrections of a receipted purchase-order line's extended cost
    // (DetailID = its IPDet RecID), for the supplier invoice to pick up:
    // QtyShip +1 raises the cost by Cost, -1 lowers it.
    r.add({"APBtchDtExtra",
           {{"NumberFrom", String, 8},
            {"TypeFrom", String, 1},
            {"Item", String, 15},
            {"Descript", String, 35},
            {"QtyShip", Double},
            {"Cost", Money},
            {"DetailID", Integer},
            {"ItemLoc", Integer}},
           {{"PK_DETAILID", {"DetailID"}, true}}});
}

ZARN_REGISTER_TABLES(declareOrderLinkTables)

} // namespace zarn::ap
