// Item presets (named lists of items added to a document in one step), kit
// lines, the items a preset line or kit line may be chosen from, and the
// presets of the item factor editor.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declarePresetKitTables(SchemaRegistry &r)
{
    r.add({"Presets", {{"PresetID", AutoInc}, {"Descript", String, 35}}, {{"PK_PRESETID", {"PresetID"}, true}}});

    // PickItem: the line's item is chosen from its PresetOptions when used;
    // PickQty: its quantity is typed then.
    r.add({"PresetDetails",
           {
               {"PresetID", Integer},
               {"LineID", AutoInc},
               {"Item", String, 15},
               {"Descript", String, 35},
               {"Qty", Double},
               {"PickItem", Boolean},
               {"PickQty", Boolean},
               {"ListOrder", Integer},
           },
           {{"PK_LINEID", {"LineID"}, true}, {"LISTORDER", {"PresetID", "ListOrder"}}}});

    // Default marks the line's own item, the preselected choice.
    r.add({"PresetOptions",
           {{"LineID", Integer}, {"Item", String, 15}, {"Default", Boolean}},
           {{"FK_LINEID", {"LineID"}}, {"PK_LINEID_ITEM", {"LineID", "Item"}, true}}});

    // The lines of a kit are the rows with the kit's item number.
    r.add({"KITS",
           {
               {"KITNO", String, 15},
               {"ITEM", String, 15},
               {"Qty", Double},
               {"ID", AutoInc},
               {"PickItem", Boolean},
               {"PickQty", Boolean},
               {"Descript", String, 35},
           },
           {{"FK_KITNO", {"KITNO"}}, {"PK_ID", {"ID"}, true}}});

    r.add({"KitDetails",
           {{"KitID", Integer}, {"Item", String, 15}, {"Default", Boolean}},
           {{"FK_KITID", {"KitID"}}, {"PK_KITID_ITEM", {"KitID", "Item"}, true}}});

    r.add({"ItemFactorPresets", {{"ID", AutoInc}, {"Description", String, 50}}, {{"PK_ID", {"ID"}, true}}});

    // The lines of an order factor preset: the factors an item takes when the
    // preset is loaded, without costs.
    r.add({"ItemFactorPresetDetails",
           {
               {"PresetID", Integer},
               {"ID", AutoInc},
               {"UOFM", String, 6},
               {"Factor", Double},
               {"Descript", String, 35},
               {"QtyType", SmallInt},
               {"MinQty", Double},
               {"MaxQty", Double},
           },
           {{"FK_PRESETID", {"PresetID"}}, {"PK_ID", {"ID"}, true}}});
}

ZARN_REGISTER_TABLES(declarePresetKitTables)

} // namespace zarn::ad
