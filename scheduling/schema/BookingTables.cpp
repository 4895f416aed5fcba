// Contractor bookings: a customer's or a prospect's measure or installation
// booking, over whole days within a daily time window.

#include "zarn/db/Schema.h"

namespace zarn::scheduling {

using namespace zarn::db;
using enum FieldType;

// The columns of a booking, live or in history.
static QList<FieldDef> bookingFields()
{
    return {{"ID", String, 6},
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
            {"PaidFor", Boolean}};
}

static void declareBookingTables(SchemaRegistry &r)
{
    // VENDID_BEGDATE and VENDID_ENDDATE let the clash tests read only a
    // contractor's rows that meet the days asked about.
    const QList<IndexDef> indexes{{"PK_ID", {"ID"}, true},
                                  {"FK_VendID", {"VENDID"}},
                                  {"FK_OEINV_OEDT", {"OEINV", "OEDT"}},
                                  {"VENDID_BEGDATE", {"VENDID", "BEGDATE"}},
                                  {"VENDID_ENDDATE", {"VENDID", "ENDDATE"}}};
    // CUSTID or ProspectID is empty; STARTTIME and FINISHTIME are minutes
    // after midnight; OEINV/OEDT name the linked order document.
    r.add({"Booking", bookingFields(), indexes});

    // Bookings that left the live table, keyed by their own ID; Deleted marks
    // one a user deleted (a purge leaves it clear).
    QList<FieldDef> history = bookingFields();
    history.insert(history.size() - 1, {"Deleted", Boolean});
    r.add({"BookingHist", history, indexes});

    // One change of a booking: BKID names the live booking, BKHistID the
    // booking once it is in history (BKID then empty).
    r.add({"BookingAct",
           {{"RecID", AutoInc},
            {"BKID", String, 6},
            {"BKHistID", String, 6},
            {"TransCode", String, 1},
            {"Desc", String, 50},
            {"UserName", String, 10},
            {"Date", DateTime}},
           {{"PK_RECID", {"RecID"}, true}, {"FK_BKID", {"BKID"}}, {"FK_BKHISTID", {"BKHistID"}}}});

    // The contractors' trades (Vend.DISCIPLINE), each with fifteen lines of
    // work to do for the scheduler.
    QList<FieldDef> discipline{{"DISCIPLINE", String, 30}};
    for (int i = 1; i <= 15; ++i)
        discipline.append({QStringLiteral("LINE%1").arg(i), String, 20});
    r.add({"Discpl", discipline, {{"PK_DISCIPLINE", {"DISCIPLINE"}, true}}});

    // A contractor's blocked window of each day over BEGDATE..ENDDATE; its ID
    // comes from the booking counter. RECURRING holds the recurrence word
    // (0: every day of the span), for a recurring row BEGDATE the day the
    // rule starts and ENDDATE the last day it may apply.
    r.add({"Vdowntm",
           {{"ID", String, 6},
            {"VENDID", String, 6},
            {"BEGDATE", Date},
            {"ENDDATE", Date},
            {"STARTTIME", SmallInt},
            {"FINISHTIME", SmallInt},
            {"RECURRING", Double},
            {"DESCRIPT", String, 35}},
           {{"PK_ID", {"ID"}, true},
            {"FK_VendID", {"VENDID"}},
            {"VENDID_BEGDATE", {"VENDID", "BEGDATE"}},
            {"VENDID_ENDDATE", {"VENDID", "ENDDATE"}}}});
}

ZARN_REGISTER_TABLES(declareBookingTables)

} // namespace zarn::scheduling
