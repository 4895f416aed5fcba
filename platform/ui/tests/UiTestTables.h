#pragma once
// The customer and rep tables the control tests run on: the data layer's
// own declarations (TableDef) of a small table each, made by the controls'
// tests alone.

#include "zarn/db/Schema.h"

namespace zarn::ui::tests {

inline void declareTables()
{
    using namespace zarn::db;
    auto &reg = SchemaRegistry::instance();
    if (reg.find(QStringLiteral("UiCust")))
        return;
    reg.add({QStringLiteral("UiCust"),
             {{QStringLiteral("ID"), FieldType::Integer},
              {QStringLiteral("Name"), FieldType::String, 20},
              {QStringLiteral("Active"), FieldType::Boolean},
              {QStringLiteral("Notes"), FieldType::Memo},
              {QStringLiteral("Due"), FieldType::Date},
              {QStringLiteral("Rep"), FieldType::String, 4},
              {QStringLiteral("Balance"), FieldType::Money}},
             {{QStringLiteral("PK_ID"), {QStringLiteral("ID")}, true}}});
    reg.add({QStringLiteral("UiRep"),
             {{QStringLiteral("Code"), FieldType::String, 4}, {QStringLiteral("RepName"), FieldType::String, 30}},
             {{QStringLiteral("PK_CODE"), {QStringLiteral("Code")}, true}}});
}

} // namespace zarn::ui::tests
