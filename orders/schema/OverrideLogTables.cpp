// The record of manager and credit-hold overrides asked while documents are
// made, saved or deleted: who asked, who approved, and whether it was
// granted. No password is ever kept here.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::orders {

using namespace zarn::db;
using enum FieldType;

static void declareOverrideLogTables(SchemaRegistry &r)
{
    r.add({u"OverrideLog"_s,
           {
               {u"LogTime"_s, DateTime},
               {u"UserName"_s, String, 10},
               {u"Kind"_s, String, 1},     // M margin, D deletion, H credit hold
               {u"Manager"_s, String, 10}, // approving manager's user name
               {u"DocType"_s, String, 1},
               {u"DocNumber"_s, String, 8},
               {u"Customer"_s, String, 6},
               {u"Granted"_s, Boolean},
           },
           {{u"FK_LOGTIME"_s, {u"LogTime"_s}}}});
}

ZARN_REGISTER_TABLES(declareOverrideLogTables)

} // namespace zarn::orders
