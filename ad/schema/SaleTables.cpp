// Sale prices: other sell prices, true costs and buffered costs of an item
// for a run of days (first and last day included). A sale as the user sees
// it is the set of rows sharing SALEDESC, STARTDT and ENDDT.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSaleTables(SchemaRegistry &r)
{
    QList<FieldDef> fields{
        {u"ITEM"_s, String, 15},
        {u"STARTDT"_s, Date},
        {u"ENDDT"_s, Date},
        {u"SALEDESC"_s, String, 80},
    };
    // Per price level A to E: price, percentage (or amount) off the price,
    // true cost and its percentage, buffered cost and its percentage.
    for (const QString &prefix : {u"PRICE_"_s, u"PER_"_s, u"COST_"_s, u"COST_P_"_s, u"BUFF_"_s, u"BUFF_P_"_s})
        for (char level = 'A'; level <= 'E'; ++level)
            fields.append({prefix + QLatin1Char(level), Double});
    fields.append({u"PricesAsValue"_s, Boolean});
    fields.append({u"CostsAsValue"_s, Boolean});
    fields.append({u"BuffsAsValue"_s, Boolean});
    r.add({u"SALE"_s, fields, {{u"FK_ITEM"_s, {u"ITEM"_s}}}});
}

ZARN_REGISTER_TABLES(declareSaleTables)

} // namespace zarn::ad
