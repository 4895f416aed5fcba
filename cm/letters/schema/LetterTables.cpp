// The stock paragraphs of letters, kept by "Document Create".

#include "zarn/db/Schema.h"

namespace zarn::cm {

using namespace zarn::db;
using enum FieldType;

static void declareLetterTables(SchemaRegistry &r)
{
    r.add({"MSGTEXTS",
           {
               {"SHORTDESC", String, 25},
               {"TEXT", Memo},
           },
           {{"PK_SHORTDESC", {"SHORTDESC"}, true}}});
}

ZARN_REGISTER_TABLES(declareLetterTables)

} // namespace zarn::cm
