// The receivables aging as the last aging preparation left it: one ARAGING
// row per customer with open items (current brackets, then the F* future
// brackets of what is dated after the aged period) and its lines.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareReceivablesAgingTables(SchemaRegistry &r)
{
    r.add({u"ARAGING"_s,
           {
               {u"ID"_s, String, 6},       {u"YTDSls"_s, Money},      {u"LastSaleDT"_s, Date},   {u"LstSaleAmt"_s, Money},
               {u"LastPmt"_s, Date},       {u"Balance"_s, Money},     {u"Current"_s, Money},     {u"Over30"_s, Money},
               {u"Over60"_s, Money},       {u"Over90"_s, Money},      {u"FYTDSls"_s, Money},     {u"FLastSaleDT"_s, Date},
               {u"FLstSaleAmt"_s, Money},  {u"FLastPmt"_s, Date},     {u"FBalance"_s, Money},    {u"FCurrent"_s, Money},
               {u"FOver30"_s, Money},      {u"FOver60"_s, Money},     {u"FOver90"_s, Money},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // The open items and listed applied lines behind each ARAGING row.
    r.add({u"ARAgingDet"_s,
           {{u"ID"_s, String, 6}, {u"InvNo"_s, String, 8}, {u"Desc"_s, String, 40}, {u"Date"_s, Date}, {u"Amt"_s, Money}},
           {{u"FK_ID"_s, {u"ID"_s}}}});
}

ZARN_REGISTER_TABLES(declareReceivablesAgingTables)

} // namespace zarn::ar
