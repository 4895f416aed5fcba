// Job-costing entries: extra income ("IN") and expense ("EX") per job, from
// the job costing program and from postings; PRINTED once the job cost
// report has shown the entry.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::jc {

using namespace zarn::db;
using enum FieldType;

static void declareJobCostTables(SchemaRegistry &r)
{
    r.add({u"JC"_s,
           {{u"JOBNO"_s, String, 6},
            {u"CSTCTR"_s, String, 9},
            {u"DATE"_s, Date},
            {u"DESC"_s, String, 40},
            {u"TYPE"_s, String, 2},
            {u"AMT"_s, Money},
            {u"PRINTED"_s, Boolean}},
           {{u"FK_JOBNO"_s, {u"JOBNO"_s}}}});
}

ZARN_REGISTER_TABLES(declareJobCostTables)

} // namespace zarn::jc
