// Stock reservations: a quantity of an item held for a user until an expiry
// date. ITEM.RESERVED keeps the total of an item's open reservations.

#include "zarn/db/Schema.h"

namespace zarn::ip {

using namespace zarn::db;
using enum FieldType;

static void declareReserveTables(SchemaRegistry &r)
{
    r.add({"IPReserve",
           {
               {"RESERVENO", Double}, // from the Sys.IPRESERVE counter
               {"ITEM", String, 15},
               {"QUANTITY", Double},
               {"RESDATE", Date},
               {"EXPIRYDATE", Date},
               {"NOTES", String, 254},
               {"UserName", String, 10},
           },
           {{"PK_RESERVENO", {"RESERVENO"}, true}, {"FK_ITEM", {"ITEM"}}}});
}

ZARN_REGISTER_TABLES(declareReserveTables)

} // namespace zarn::ip
