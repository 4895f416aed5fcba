// Customer balances: one row per customer with its aged receivables, its
// unapplied credit and its work in progress (unposted invoices, orders and
// credit notes).

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ar {

using namespace zarn::db;
using enum FieldType;

static void declareCustBalTables(SchemaRegistry &r)
{
    // What the customer owes is BALANCE - CREDIT.
    r.add({u"CustBal"_s,
           {
               {u"CUSTID"_s, String, 6},
               {u"WIP"_s, Money},
               {u"BALANCE"_s, Money},
               {u"FUTURE"_s, Money},
               {u"CURRENT"_s, Money},
               {u"OVER30"_s, Money},
               {u"OVER60"_s, Money},
               {u"OVER90"_s, Money},
               {u"CREDIT"_s, Money},
               // Brought forward into the current AR period; an older
               // dataset gains it on upgrade.
               {u"BFORWARD"_s, Money},
           },
           {{u"FK_CUSTID"_s, {u"CUSTID"_s}}}});
}

ZARN_REGISTER_TABLES(declareCustBalTables)

} // namespace zarn::ar
