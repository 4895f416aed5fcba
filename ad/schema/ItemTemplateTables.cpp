// Item description templates: nine field masks with their case modes, one
// per descriptive column of an item.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareItemTemplateTables(SchemaRegistry &r)
{
    // ID: a whole number right-aligned in six characters.
    r.add({u"ItemTmpl"_s,
           {
               {u"ID"_s, String, 6},
               {u"TEMPLATE"_s, String, 32},
               {u"DESC"_s, String, 254},
               {u"DESCCASE"_s, SmallInt},
               {u"FAMILY"_s, String, 254},
               {u"COLOUR"_s, String, 254},
               {u"ALIASNAME"_s, String, 254},
               {u"ANAMECASE"_s, SmallInt},
               {u"ALIASDESC"_s, String, 254},
               {u"ADESCCASE"_s, SmallInt},
               {u"ALIASNO"_s, String, 254},
               {u"ANOCASE"_s, SmallInt},
               {u"REALNAME"_s, String, 254},
               {u"RNAMECASE"_s, SmallInt},
               {u"REALDESC"_s, String, 254},
               {u"RDESCCASE"_s, SmallInt},
               {u"REALNO"_s, String, 254},
               {u"RNOCASE"_s, SmallInt},
           },
           {{u"PK_ID"_s, {u"ID"_s}, true}}});
}
ZARN_REGISTER_TABLES(declareItemTemplateTables)

} // namespace zarn::ad
