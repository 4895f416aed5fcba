// The log of goods received against purchase orders, read by the receipt
// reports and the stock labels.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareReceiptTables(SchemaRegistry &r)
{
    // ItemLoc only with stock per location; OENumber, OEType and OERecordNo
    // name the order line of a multi order; IPDetID the purchase-order line.
    r.add({u"Receipted"_s,
           {{u"Item"_s, String, 15},
            {u"PONumber"_s, String, 10},
            {u"Qty"_s, Double},
            {u"ItemLoc"_s, Integer},
            {u"OENumber"_s, String, 8},
            {u"OEType"_s, String, 1},
            {u"OERecordNo"_s, Double},
            {u"IPDetID"_s, Integer},
            // Set once the receipt's roll label went to a printer or a file.
            {u"LABELPRNT"_s, Boolean},
            // The day the goods were received, which the receipt reports range over.
            {u"Receipted"_s, Date}},
           {{u"FK_PONUMBER"_s, {u"PONumber"_s}}, {u"FK_IPDETID"_s, {u"IPDetID"_s}}}});
}

ZARN_REGISTER_TABLES(declareReceiptTables)

} // namespace zarn::ip
