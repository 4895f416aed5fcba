// The stock paragraphs of letters, kept by "Document Create".

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareLetterTables(SchemaRegistry &r)
{
    r.add({u"MSGTEXTS"_s,
           {
               {u"SHORTDESC"_s, String, 25},
               {u"TEXT"_s, Memo},
           },
           {{u"PK_SHORTDESC"_s, {u"SHORTDESC"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareLetterTables)

} // namespace zarn::cm
