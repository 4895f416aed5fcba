// Item presets (named lists of items added to a document in one step), kit
// lines, the items a preset line or kit line may be chosen from, and the
// presets of the item factor editor.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePresetKitTables(SchemaRegistry &r)
{
    r.add({u"Presets"_s, {{u"PresetID"_s, AutoInc}, {u"Descript"_s, String, 35}}, {{u"PK_PRESETID"_s, {u"PresetID"_s}, true}}});

    // PickItem: the line's item is chosen from its PresetOptions when used;
    // PickQty: its quantity is typed then.
    r.add({u"PresetDetails"_s,
           {
               {u"PresetID"_s, Integer},
               {u"LineID"_s, AutoInc},
               {u"Item"_s, String, 15},
               {u"Descript"_s, String, 35},
               {u"Qty"_s, Double},
               {u"PickItem"_s, Boolean},
               {u"PickQty"_s, Boolean},
               {u"ListOrder"_s, Integer},
           },
           {{u"PK_LINEID"_s, {u"LineID"_s}, true}, {u"LISTORDER"_s, {u"PresetID"_s, u"ListOrder"_s}}}});

    // Default marks the line's own item, the preselected choice.
    r.add({u"PresetOptions"_s,
           {{u"LineID"_s, Integer}, {u"Item"_s, String, 15}, {u"Default"_s, Boolean}},
           {{u"FK_LINEID"_s, {u"LineID"_s}}, {u"PK_LINEID_ITEM"_s, {u"LineID"_s, u"Item"_s}, true}}});

    // The lines of a kit are the rows with the kit's item number.
    r.add({u"KITS"_s,
           {
               {u"KITNO"_s, String, 15},
               {u"ITEM"_s, String, 15},
               {u"Qty"_s, Double},
               {u"ID"_s, AutoInc},
               {u"PickItem"_s, Boolean},
               {u"PickQty"_s, Boolean},
               {u"Descript"_s, String, 35},
           },
           {{u"FK_KITNO"_s, {u"KITNO"_s}}, {u"PK_ID"_s, {u"ID"_s}, true}}});

    r.add({u"KitDetails"_s,
           {{u"KitID"_s, Integer}, {u"Item"_s, String, 15}, {u"Default"_s, Boolean}},
           {{u"FK_KITID"_s, {u"KitID"_s}}, {u"PK_KITID_ITEM"_s, {u"KitID"_s, u"Item"_s}, true}}});

    r.add({u"ItemFactorPresets"_s, {{u"ID"_s, AutoInc}, {u"Description"_s, String, 50}}, {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // The lines of an order factor preset: the factors an item takes when the
    // preset is loaded, without costs.
    r.add({u"ItemFactorPresetDetails"_s,
           {
               {u"PresetID"_s, Integer},
               {u"ID"_s, AutoInc},
               {u"UOFM"_s, String, 6},
               {u"Factor"_s, Double},
               {u"Descript"_s, String, 35},
               {u"QtyType"_s, SmallInt},
               {u"MinQty"_s, Double},
               {u"MaxQty"_s, Double},
           },
           {{u"FK_PRESETID"_s, {u"PresetID"_s}}, {u"PK_ID"_s, {u"ID"_s}, true}}});
}

ZARN_REGISTER_TABLES(declarePresetKitTables)

} // namespace zarn::ad
