// Contractor bookings: a customer's or a prospect's measure or installation
// booking, over whole days within a daily time window.

#include "zarn/db/Schema.h"

namespace zarn::scheduling {

using namespace zarn::db;
using enum FieldType;

static void declareBookingTables(SchemaRegistry &r)
{
    // CUSTID or ProspectID is empty; STARTTIME and FINISHTIME are minutes
    // after midnight; OEINV/OEDT name the linked order document.
    r.add({"Booking",
           {{"ID", String, 6},
            {"VENDID", String, 6},
            {"CUSTID", String, 6},
            {"ProspectID", String, 6},
            {"BEGDATE", Date},
            {"ENDDATE", Date},
            {"STARTTIME", SmallInt},
            {"FINISHTIME", SmallInt},
            {"TODO", Memo},
            {"NOTE", Memo},
            {"OEINV", String, 8},
            {"OEDT", String, 1},
            {"Confirmed", Boolean},
            {"PaidFor", Boolean}},
           {{"PK_ID", {"ID"}, true}, {"FK_VendID", {"VENDID"}}, {"FK_OEINV_OEDT", {"OEINV", "OEDT"}}}});
}

ZARN_REGISTER_TABLES(declareBookingTables)

} // namespace zarn::scheduling
