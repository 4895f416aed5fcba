// Set-text templates: reusable wording made of ordered lines, each a phrase
// with "<Option>" places and the options that can fill them.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSetTextTables(SchemaRegistry &r)
{
    r.add({u"SetTextTemplates"_s, {{u"ID"_s, AutoInc}, {u"Descript"_s, String, 50}}, {{u"PK_ID"_s, {u"ID"_s}, true}}});
    // Order: the line's position in its template, counted from 1.
    r.add({u"SetTextTemplatesLines"_s,
           {{u"ID"_s, AutoInc}, {u"TemplateID"_s, Integer}, {u"Descript"_s, String, 50}, {u"Order"_s, Integer}, {u"Text"_s, Memo}},
           {{u"PK_ID"_s, {u"ID"_s}, true}, {u"LineOrder"_s, {u"TemplateID"_s, u"Order"_s}}}});
    // Checked: the line's default option (at most one per line).
    r.add({u"SetTextTemplatesOps"_s,
           {{u"ID"_s, AutoInc}, {u"TemplateID"_s, Integer}, {u"LineID"_s, Integer}, {u"Descript"_s, String, 50}, {u"Checked"_s, Boolean}},
           {{u"PK_ID"_s, {u"ID"_s}, true}, {u"FK_LINEID"_s, {u"LineID"_s}}}});
}

ZARN_REGISTER_TABLES(declareSetTextTables)

} // namespace zarn::ad
