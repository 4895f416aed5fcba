// Lead sources (each of one of four kinds) and the channels a lead came
// through, kept by the set-up editors and chosen in a customer's lead.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareLeadChannelTables(SchemaRegistry &r)
{
    r.add({"LEADSRCE",
           {{"LEAD", String, 3}, {"LEADCODE", String, 1}, {"LEADDESC", String, 30}},
           {{"PK_LEAD", {"LEAD"}, true}, {"LEADCODE", {"LEADCODE"}}}});
    r.add({"CHANNEL", {{"CHANNEL", String, 10}}, {{"PK_CHANNEL", {"CHANNEL"}, true}}});
}

ZARN_REGISTER_TABLES(declareLeadChannelTables)

} // namespace zarn::ad
