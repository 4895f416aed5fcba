// Job-costing entries: extra income ("IN") and expense ("EX") per job, from
// the job costing program and from postings; PRINTED once the job cost
// report has shown the entry.

#include "zarn/db/Schema.h"

namespace zarn::jc {

using namespace zarn::db;
using enum FieldType;

static void declareJobCostTables(SchemaRegistry &r)
{
    r.add({"JC",
           {{"JOBNO", String, 6},
            {"CSTCTR", String, 9},
            {"DATE", Date},
            {"DESC", String, 40},
            {"TYPE", String, 2},
            {"AMT", Money},
            {"PRINTED", Boolean}},
           {{"FK_JOBNO", {"JOBNO"}}}});
}

ZARN_REGISTER_TABLES(declareJobCostTables)

} // namespace zarn::jc
