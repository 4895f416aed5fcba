// The receivables aging as the last aging preparation left it: one ARAGING
// row per customer with open items (current brackets, then the F* future
// brackets of what is dated after the aged period) and its lines.

#include "zarn/db/Schema.h"

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareReceivablesAgingTables(SchemaRegistry &r)
{
    r.add({"ARAGING",
           {
               {"ID", String, 6},       {"YTDSls", Money},      {"LastSaleDT", Date},   {"LstSaleAmt", Money},
               {"LastPmt", Date},       {"Balance", Money},     {"Current", Money},     {"Over30", Money},
               {"Over60", Money},       {"Over90", Money},      {"FYTDSls", Money},     {"FLastSaleDT", Date},
               {"FLstSaleAmt", Money},  {"FLastPmt", Date},     {"FBalance", Money},    {"FCurrent", Money},
               {"FOver30", Money},      {"FOver60", Money},     {"FOver90", Money},
           },
           {{"PK_ID", {"ID"}, true}}});

    // The open items and listed applied lines behind each ARAGING row.
    r.add({"ARAgingDet",
           {{"ID", String, 6}, {"InvNo", String, 8}, {"Desc", String, 40}, {"Date", Date}, {"Amt", Money}},
           {{"FK_ID", {"ID"}}}});
}

ZARN_REGISTER_TABLES(declareReceivablesAgingTables)

} // namespace zarn::ar
