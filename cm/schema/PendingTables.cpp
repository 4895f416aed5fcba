// Messages between users (pending actions): written by the pending-action
// editor, the follow-up rule and the launcher's automatic notices.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

// Registers the layout of PENDING, the table in which a message, its two users, its completion and
// an optional document sit in one row.
static void declarePendingTables(SchemaRegistry &r)
{
    // The document index starts with CUSTID despite its name, so a search by INVNO alone gets
    // little from it; give the customer too. INVNO and DOCTYPE have the widths of DOCNO and DT in
    // COMP, 8 and 1.
    r.add({u"PENDING"_s,
           {
               {u"CUSTID"_s, String, 6},
               {u"ProspectID"_s, String, 6},
               {u"TO"_s, String, 15},
               {u"FROM"_s, String, 15},
               {u"ACTION"_s, String, 50},
               {u"CREATEDATE"_s, Date},
               {u"CREATETIME"_s, String, 5}, // "HH:MM"
               {u"COMPLETE"_s, Boolean},
               {u"COMPDATE"_s, Date},
               {u"COMPTIME"_s, String, 5},
               {u"FOLLOWUP"_s, Boolean},
               {u"NOTES"_s, Memo},
               {u"ADMINNOTES"_s, Memo},
               {u"INVNO"_s, String, 8},
               {u"DOCTYPE"_s, String, 1},
           },
           {{u"FK_INVNO_DOCTYPE"_s, {u"CUSTID"_s, u"INVNO"_s, u"DOCTYPE"_s}},
            {u"FK_ProspectID"_s, {u"ProspectID"_s}},
            {u"FK_TO"_s, {u"TO"_s}}}});
}

ZARN_REGISTER_TABLES(declarePendingTables)

} // namespace zarn::cm
