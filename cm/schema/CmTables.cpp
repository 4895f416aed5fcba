// Tables the Contact Management program owns.

#include "../../ad/schema/CustomerLayout.h"

namespace zarn::cm {

using namespace zarn::db;

static void declareCmTables(SchemaRegistry &r)
{
    // Prospects: people and businesses not yet customers, laid out as customers.
    r.add({"PROSPECT", ad::customerLayout(), {{"PK_ID", {"ID"}, true}, {"COMPANY", {"COMPANY"}}}});
}

ZARN_REGISTER_TABLES(declareCmTables)

} // namespace zarn::cm
