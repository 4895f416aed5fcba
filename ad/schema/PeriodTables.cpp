// The accounting periods, kept by the period editor.
#include "zarn/db/Schema.h"

namespace {

using zarn::db::FieldType;
using zarn::db::SchemaRegistry;

void declarePeriodTables(SchemaRegistry &r)
{
    // NOPD13 is the period order that leaves out the thirteenth periods; an
    // index cannot carry that condition here, so readers in that order skip
    // periods ending in "13" themselves.
    r.add({QStringLiteral("PERIODS"),
           {{QStringLiteral("PERIOD"), FieldType::String, 4},
            {QStringLiteral("START"), FieldType::Date, 0},
            {QStringLiteral("END"), FieldType::Date, 0},
            {QStringLiteral("CLOSED"), FieldType::String, 1},
            {QStringLiteral("REALPERIOD"), FieldType::String, 6}},
           {{QStringLiteral("PK_PERIOD"), {QStringLiteral("PERIOD")}, true},
            {QStringLiteral("NOPD13"), {QStringLiteral("PERIOD")}, false}}});
}

} // namespace

ZARN_REGISTER_TABLES(declarePeriodTables)
