// Invoice templates: named lists of lines a document can be built from, each
// line an item class with a default item or the mark to pick one.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareInvTemplateTables(SchemaRegistry &r)
{
    r.add({u"InvTempM"_s, {{u"KEY"_s, Double}, {u"DESC"_s, String, 50}}, {{u"PK_KEY"_s, {u"KEY"_s}, true}}});

    // DK is unique over all templates; KEY is the template (InvTempM.KEY).
    // USEPICK: the item is picked when the template is used, DEFAULT may be blank.
    r.add({u"InvTempD"_s,
           {
               {u"DK"_s, Double},
               {u"KEY"_s, Double},
               {u"DESC"_s, String, 50},
               {u"USEPICK"_s, Boolean},
               {u"DEFAULT"_s, String, 15},
               {u"CLASS"_s, String, 3},
           },
           {{u"FK_KEY"_s, {u"KEY"_s}}, {u"PK_DK"_s, {u"DK"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareInvTemplateTables)

} // namespace zarn::ad
