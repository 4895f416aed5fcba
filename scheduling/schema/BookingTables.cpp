// Contractor bookings: a customer's or a prospect's measure or installation
// booking, over whole days within a daily time window.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::scheduling {

using namespace zarn::db;
using enum FieldType;

// The columns of a booking, live or in history.
static QList<FieldDef> bookingFields()
{
    return {{u"ID"_s, String, 6},
            {u"VENDID"_s, String, 6},
            {u"CUSTID"_s, String, 6},
            {u"ProspectID"_s, String, 6},
            {u"BEGDATE"_s, Date},
            {u"ENDDATE"_s, Date},
            {u"STARTTIME"_s, SmallInt},
            {u"FINISHTIME"_s, SmallInt},
            {u"TODO"_s, Memo},
            {u"NOTE"_s, Memo},
            {u"OEINV"_s, String, 8},
            {u"OEDT"_s, String, 1},
            {u"Confirmed"_s, Boolean},
            {u"PaidFor"_s, Boolean}};
}

static void declareBookingTables(SchemaRegistry &r)
{
    // VENDID_BEGDATE and VENDID_ENDDATE let the clash tests read only a
    // contractor's rows that meet the days asked about.
    const QList<IndexDef> indexes{{u"PK_ID"_s, {u"ID"_s}, true},
                                  {u"FK_VendID"_s, {u"VENDID"_s}},
                                  {u"FK_OEINV_OEDT"_s, {u"OEINV"_s, u"OEDT"_s}},
                                  {u"VENDID_BEGDATE"_s, {u"VENDID"_s, u"BEGDATE"_s}},
                                  {u"VENDID_ENDDATE"_s, {u"VENDID"_s, u"ENDDATE"_s}}};
    // CUSTID or ProspectID is empty; STARTTIME and FINISHTIME are minutes
    // after midnight; OEINV/OEDT name the linked order document.
    r.add({u"Booking"_s, bookingFields(), indexes});

    // Bookings that left the live table, keyed by their own ID; Deleted marks
    // one a user deleted (a purge leaves it clear).
    QList<FieldDef> history = bookingFields();
    history.insert(history.size() - 1, {u"Deleted"_s, Boolean});
    r.add({u"BookingHist"_s, history, indexes});

    // One change of a booking: BKID names the live booking, BKHistID the
    // booking once it is in history (BKID then empty).
    r.add({u"BookingAct"_s,
           {{u"RecID"_s, AutoInc},
            {u"BKID"_s, String, 6},
            {u"BKHistID"_s, String, 6},
            {u"TransCode"_s, String, 1},
            {u"Desc"_s, String, 50},
            {u"UserName"_s, String, 10},
            {u"Date"_s, DateTime}},
           {{u"PK_RECID"_s, {u"RecID"_s}, true}, {u"FK_BKID"_s, {u"BKID"_s}}, {u"FK_BKHISTID"_s, {u"BKHistID"_s}}}});

    // The contractors' trades (Vend.DISCIPLINE), each with fifteen lines of
    // work to do for the scheduler.
    QList<FieldDef> discipline{{u"DISCIPLINE"_s, String, 30}};
    for (int i = 1; i <= 15; ++i)
        discipline.append({QStringLiteral("LINE%1").arg(i), String, 20});
    r.add({u"Discpl"_s, discipline, {{u"PK_DISCIPLINE"_s, {u"DISCIPLINE"_s}, true}}});

    // A contractor's blocked window of each day over BEGDATE..ENDDATE; its ID
    // comes from the booking counter. RECURRING holds the recurrence word
    // (0: every day of the span), for a recurring row BEGDATE the day the
    // rule starts and ENDDATE the last day it may apply.
    r.add({u"Vdowntm"_s,
           {{u"ID"_s, String, 6},
            {u"VENDID"_s, String, 6},
            {u"BEGDATE"_s, Date},
            {u"ENDDATE"_s, Date},
            {u"STARTTIME"_s, SmallInt},
            {u"FINISHTIME"_s, SmallInt},
            {u"RECURRING"_s, Double},
            {u"DESCRIPT"_s, String, 35}},
           {{u"PK_ID"_s, {u"ID"_s}, true},
            {u"FK_VendID"_s, {u"VENDID"_s}},
            {u"VENDID_BEGDATE"_s, {u"VENDID"_s, u"BEGDATE"_s}},
            {u"VENDID_ENDDATE"_s, {u"VENDID"_s, u"ENDDATE"_s}}}});
}

ZARN_REGISTER_TABLES(declareBookingTables)

} // namespace zarn::scheduling
