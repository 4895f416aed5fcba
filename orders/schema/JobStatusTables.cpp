// Job status of quotes: the day a job reached each status letter.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

// Describes JOBQSTATUS to the schema registry through the function handed to ZARN_REGISTER_TABLES
// below. Each status has a date column of its own, so a further status letter needs a further
// column here; the index finds rows by JOBNO.
static void declareJobStatusTables(SchemaRegistry &r)
{
    r.add({u"JOBQSTATUS"_s,
           {
               {u"JOBNO"_s, String, 6},
               {u"PSTATUS"_s, Date},
               {u"WSTATUS"_s, Date},
               {u"MSTATUS"_s, Date},
               {u"HSTATUS"_s, Date},
               {u"CSTATUS"_s, Date},
               {u"LSTATUS"_s, Date},
               {u"OSTATUS"_s, Date},
               {u"ISTATUS"_s, Date},
               {u"COMPETITOR"_s, String, 30},
               {u"JVALUE"_s, Money},
           },
           {{u"FK_JOBNO"_s, {u"JOBNO"_s}}}});
}

ZARN_REGISTER_TABLES(declareJobStatusTables)

} // namespace zarn::orders
