// Stock reservations: a quantity of an item held for a user until an expiry
// date. ITEM.RESERVED keeps the total of an item's open reservations.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareReserveTables(SchemaRegistry &r)
{
    r.add({u"IPReserve"_s,
           {
               {u"RESERVENO"_s, Double}, // from the Sys.IPRESERVE counter
               {u"ITEM"_s, String, 15},
               {u"QUANTITY"_s, Double},
               {u"RESDATE"_s, Date},
               {u"EXPIRYDATE"_s, Date},
               {u"NOTES"_s, String, 254},
               {u"UserName"_s, String, 10},
           },
           {{u"PK_RESERVENO"_s, {u"RESERVENO"_s}, true}, {u"FK_ITEM"_s, {u"ITEM"_s}}}});
}

ZARN_REGISTER_TABLES(declareReserveTables)

} // namespace zarn::ip
