// Customer balances: one row per customer with its aged receivables, its
// unapplied credit and its work in progress (unposted invoices, orders and
// credit notes).

#include "zarn/db/Schema.h"

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareCustBalTables(SchemaRegistry &r)
{
    // What the customer owes is BALANCE - CREDIT.
    r.add({"CustBal",
           {
               {"CUSTID", String, 6},
               {"WIP", Money},
               {"BALANCE", Money},
               {"FUTURE", Money},
               {"CURRENT", Money},
               {"OVER30", Money},
               {"OVER60", Money},
               {"OVER90", Money},
               {"CREDIT", Money},
               // Brought forward into the current AR period; an older
               // dataset gains it on upgrade.
               {"BFORWARD", Money},
           },
           {{"FK_CUSTID", {"CUSTID"}}}});
}

ZARN_REGISTER_TABLES(declareCustBalTables)

} // namespace zarn::ar
