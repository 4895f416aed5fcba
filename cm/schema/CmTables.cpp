// Tables the Contact Management program owns.

#include "../../ad/schema/CustomerLayout.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;

static void declareCmTables(SchemaRegistry &r)
{
    // Prospects: people and businesses not yet customers, laid out as customers.
    r.add({u"PROSPECT"_s, ad::customerLayout(), {{u"PK_ID"_s, {u"ID"_s}, true}, {u"COMPANY"_s, {u"COMPANY"_s}}}});
}

ZARN_REGISTER_TABLES(declareCmTables)

} // namespace zarn::cm
