// Lead sources (each of one of four kinds) and the channels a lead came
// through, kept by the set-up editors and chosen in a customer's lead.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareLeadChannelTables(SchemaRegistry &r)
{
    r.add({u"LEADSRCE"_s,
           {{u"LEAD"_s, String, 3}, {u"LEADCODE"_s, String, 1}, {u"LEADDESC"_s, String, 30}},
           {{u"PK_LEAD"_s, {u"LEAD"_s}, true}, {u"LEADCODE"_s, {u"LEADCODE"_s}}}});
    r.add({u"CHANNEL"_s, {{u"CHANNEL"_s, String, 10}}, {{u"PK_CHANNEL"_s, {u"CHANNEL"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareLeadChannelTables)

} // namespace zarn::ad
