// Set-text templates: reusable wording made of ordered lines, each a phrase
// with "<Option>" places and the options that can fill them.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSetTextTables(SchemaRegistry &r)
{
    r.add({"SetTextTemplates", {{"ID", AutoInc}, {"Descript", String, 50}}, {{"PK_ID", {"ID"}, true}}});
    // Order: the line's position in its template, counted from 1.
    r.add({"SetTextTemplatesLines",
           {{"ID", AutoInc}, {"TemplateID", Integer}, {"Descript", String, 50}, {"Order", Integer}, {"Text", Memo}},
           {{"PK_ID", {"ID"}, true}, {"LineOrder", {"TemplateID", "Order"}}}});
    // Checked: the line's default option (at most one per line).
    r.add({"SetTextTemplatesOps",
           {{"ID", AutoInc}, {"TemplateID", Integer}, {"LineID", Integer}, {"Descript", String, 50}, {"Checked", Boolean}},
           {{"PK_ID", {"ID"}, true}, {"FK_LINEID", {"LineID"}}}});
}

ZARN_REGISTER_TABLES(declareSetTextTables)

} // namespace zarn::ad
