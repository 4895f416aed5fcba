// The order-document links of AP invoice lines: the customer invoices an
// invoice's extra charges become when its batch is posted (APBtchDtOE) and
// the charged items of each (APBtchDtOEDet), written by the purchase-order
// dialogs of the AP invoice batch.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ap {

using namespace zarn::db;
using enum FieldType;

static void declareOrderLinkTables(SchemaRegistry &r)
{
    // Number/Type: the invoice to create; NumberFrom/TypeFrom: the customer
    // document it comes from; APBatchRef the AP invoice, APDetailID its line.
    r.add({u"APBtchDtOE"_s,
           {{u"Number"_s, String, 8},
            {u"Type"_s, String, 1},
            {u"NumberFrom"_s, String, 8},
            {u"TypeFrom"_s, String, 1},
            {u"Batch"_s, String, 8},
            {u"APBatchRef"_s, String, 6},
            {u"APDetailID"_s, Integer}},
           {{u"FK_APDETAILID"_s, {u"APDetailID"_s}},
            {u"FK_APBATCHREF"_s, {u"APBatchRef"_s}},
            {u"FK_NUMBERFROM_TYPEFROM"_s, {u"NumberFrom"_s, u"TypeFrom"_s}}}});

    // One charged item per AP detail line (APBatchDetID = its DetailID).
    r.add({u"APBtchDtOEDet"_s,
           {{u"Number"_s, String, 8},
            {u"Type"_s, String, 1},
            {u"Item"_s, String, 15},
            {u"ItemDesc"_s, String, 35},
            {u"Ship"_s, Double},
            {u"Cost"_s, Money},
            {u"ParentVend"_s, String, 6},
            {u"Batch"_s, String, 8},
            {u"ItemLoc"_s, Integer},
            {u"APBatchDetID"_s, Integer}},
           // FK_NUMBER_TYPE: the posting reads a link header's items by it;
           // older datasets get it from the upgrade's missing indexes.
           {{u"FK_APBATCHDETID"_s, {u"APBatchDetID"_s}}, {u"FK_NUMBER_TYPE"_s, {u"Number"_s, u"Type"_s}}}});

    // Pending corrections of a receipted purchase-order line's extended cost
    // (DetailID = its IPDet RecID), for the supplier invoice to pick up:
    // QtyShip +1 raises the cost by Cost, -1 lowers it.
    r.add({u"APBtchDtExtra"_s,
           {{u"NumberFrom"_s, String, 8},
            {u"TypeFrom"_s, String, 1},
            {u"Item"_s, String, 15},
            {u"Descript"_s, String, 35},
            {u"QtyShip"_s, Double},
            {u"Cost"_s, Money},
            {u"DetailID"_s, Integer},
            {u"ItemLoc"_s, Integer}},
           {{u"PK_DETAILID"_s, {u"DetailID"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareOrderLinkTables)

} // namespace zarn::ap
