// The log of goods received against purchase orders, read by the receipt
// reports and the stock labels.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareReceiptTables(SchemaRegistry &r)
{
    // ItemLoc only with stock per location; OENumber, OEType and OERecordNo
    // name the order line of a multi order; IPDetID the purchase-order line.
    r.add({"Receipted",
           {{"Item", String, 15},
            {"PONumber", String, 10},
            {"Qty", Double},
            {"ItemLoc", Integer},
            {"OENumber", String, 8},
            {"OEType", String, 1},
            {"OERecordNo", Double},
            {"IPDetID", Integer},
            // Set once the receipt's roll label went to a printer or a file.
            {"LABELPRNT", Boolean},
            // The day the goods were received.
            {"Receipted", Date}},
           {{"FK_PONUMBER", {"PONumber"}}, {"FK_IPDETID", {"IPDetID"}}}});
}

ZARN_REGISTER_TABLES(declareReceiptTables)

} // namespace zarn::ip
