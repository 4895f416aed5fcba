// Specials: other sell prices, true costs and buffered costs of an item for a
// run of days (first and last day included). A special as the user sees it
// is the set of rows sharing SALEDESC, STARTDT and ENDDT.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSpecialTables(SchemaRegistry &r)
{
    QList<FieldDef> fields{
        {"ITEM", String, 15},
        {"STARTDT", Date},
        {"ENDDT", Date},
        {"SALEDESC", String, 80},
    };
    // Per price level A to E: price, percentage (or amount) off the price,
    // true cost and its percentage, buffered cost and its percentage.
    for (const char *prefix : {"PRICE_", "PER_", "COST_", "COST_P_", "BUFF_", "BUFF_P_"})
        for (char level = 'A'; level <= 'E'; ++level)
            fields.append({QLatin1String(prefix) + QLatin1Char(level), Double});
    fields.append({"PricesAsValue", Boolean});
    fields.append({"CostsAsValue", Boolean});
    fields.append({"BuffsAsValue", Boolean});
    r.add({"SALE", fields, {{"FK_ITEM", {"ITEM"}}}});
}

ZARN_REGISTER_TABLES(declareSpecialTables)

} // namespace zarn::ad
