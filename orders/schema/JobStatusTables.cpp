// Job status of quotes: the day a job reached each status letter.

#include "zarn/db/Schema.h"

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareJobStatusTables(SchemaRegistry &r)
{
    r.add({"JOBQSTATUS",
           {
               {"JOBNO", String, 6},
               {"PSTATUS", Date},
               {"WSTATUS", Date},
               {"MSTATUS", Date},
               {"HSTATUS", Date},
               {"CSTATUS", Date},
               {"LSTATUS", Date},
               {"OSTATUS", Date},
               {"ISTATUS", Date},
               {"COMPETITOR", String, 30},
               {"JVALUE", Money},
           },
           {{"FK_JOBNO", {"JOBNO"}}}});
}

ZARN_REGISTER_TABLES(declareJobStatusTables)

} // namespace zarn::orders
