// The Administration program's kit, item preset and invoice template lines,
// on the demo's stair kit (three lines), stair preset (three lines) and
// stairs template (a line with "P" and a labour line).

#include "../GridKeys.h"

namespace zarn::test::kitgrids {
namespace {

// This is enough to store an edit in these grids: the rows that type or pick and then press OK
// expect the new value in the table, with no step off the line first.
const QStringList kOK{QStringLiteral("do bbnOK")};
// Each window found by its demo record's name, its lines page shown.
QStringList reach(const char *command, const char *find)
{
    // The order matters: the record is found first, and only then is its lines page shown and the
    // grid focused, since the row's cell is looked up in that grid. `find` may be just the start
    // of the name: "stair runner" brings up the kit "Stair runner fitting kit".
    return {QStringLiteral("do %1").arg(QLatin1String(command)), QStringLiteral("focus edFind"),
            QStringLiteral("type %1").arg(QLatin1String(find)), QStringLiteral("key Return"),
            QStringLiteral("do tsDetails"), QStringLiteral("focus grdLines")};
}
// Objects at namespace scope are initialised in the order they are defined within a file, so these
// three lists must stay above the row tables that copy them.
const QStringList kKits = reach("mnuGenItemKits", "stair runner");
const QStringList kPresets = reach("mniItemPresets", "stair runner");
const QStringList kTemplates = reach("mnuTemplates", "Stairs");
// Line `n` (from 1) of the demo's stair kit, preset and template.
QString kitLine(int n, const char *fields)
{
    return QStringLiteral("SELECT %1 FROM KITS K WHERE KITNO = (SELECT ITEM FROM ITEM WHERE [DESC] = "
                          "'Stair runner fitting kit') AND (SELECT COUNT(*) FROM KITS K2 WHERE K2.KITNO = K.KITNO "
                          "AND K2.ID < K.ID) = %2")
        .arg(QLatin1String(fields))
        .arg(n - 1);
}
QString presetLine(int n, const char *fields)
{
    // Preset lines carry their own ListOrder counted from 1, so `n` is used as it is, unlike in
    // kitLine and templateLine.
    return QStringLiteral("SELECT %1 FROM PresetDetails WHERE PresetID = (SELECT PresetID FROM Presets WHERE "
                          "Descript = 'Stair runner package') AND ListOrder = %2")
        .arg(QLatin1String(fields))
        .arg(n);
}
QString templateLine(int n, const char *fields)
{
    // Ranks by DK among the lines of the same template, again from 0, so templateLine(2, ...) asks
    // for the line with one smaller DK. KEY, DESC and DEFAULT are SQL keywords and stay in
    // brackets, also in the `fields` the rows pass.
    return QStringLiteral("SELECT %1 FROM InvTempD D WHERE [KEY] = (SELECT [KEY] FROM InvTempM WHERE [DESC] = "
                          "'Stairs') AND (SELECT COUNT(*) FROM InvTempD D2 WHERE D2.[KEY] = D.[KEY] AND D2.DK < D.DK) = %2")
        .arg(QLatin1String(fields))
        .arg(n - 1);
}
// Shortens the step lists below. The pointers are read only during the call and the strings are
// copied into the result, so string literals can be passed directly; the text is taken as Latin-1.
QStringList keys(std::initializer_list<const char *> lines)
{
    QStringList out;
    for (const char *l : lines)
        out << QLatin1String(l);
    return out;
}
// An item number as its cell shows it: right-justified in its 15 places.
QString itemCell(const char *item)
{
    // "GRIPPER-LM" has 10 characters and gets 5 blanks in front; "UND-RUBBER11" has 12 and gets 3.
    // The stored value is compared without blanks, so this is for the expected cell text only, not
    // for the query's result. A longer text would come back whole, as rightJustified does not cut
    // by default.
    return QString::fromLatin1(item).rightJustified(15);
}
// F5 on a quantity, its calculator doubling it.
const QStringList kDouble = keys({"key F5", "do btnTimes", "do btn2", "do btnEquals", "do btnPut", "focus grdLines"});

const GridKeysRow kKitRows[] = {
    {"TypingAnItemTakesItsDescriptionAndEnterMovesToTheQuantity", "kvoad", kKits, QStringLiteral("1 Item #"),
     keys({"type GRIPPER-LM", "key Return"}), QStringLiteral("2.00"), kOK, kitLine(1, "ITEM, Descript"),
     QStringLiteral("GRIPPER-LM | Gripper Strip per lineal metre")},
    {"F5PutsTheCalculatorsResultInTheQuantity", "kvoad", kKits, QStringLiteral("2 Qty"), kDouble,
     QStringLiteral("8.00"), kOK, kitLine(2, "Qty"), QStringLiteral("8")},
    {"ADoubleClickOnTheItemOpensTheItemPickAndTheChoiceLands", "kvoad", kKits, QStringLiteral("1 Item #"),
     keys({"dblclick", "pick UND-RUBBER11", "focus grdLines"}), itemCell("UND-RUBBER11"), kOK,
     kitLine(1, "ITEM, Descript"), QStringLiteral("UND-RUBBER11 | Rubber Waffle Underlay 11mm")},
    {"PickListOnTheItemStoresTheChosenItem", "kvoad", kKits, QStringLiteral("2 Item #"),
     keys({"do bbnPick", "pick LAB-CARPET", "focus grdLines"}), itemCell("LAB-CARPET"), kOK,
     kitLine(2, "ITEM"), QStringLiteral("LAB-CARPET")},
    {"EscLeavesTheStoredLineAsItWas", "kvoad", kKits, QStringLiteral("1 Description"),
     keys({"type Wrong", "key Escape"}), QStringLiteral("Runner laying per stair pair"), kOK,
     kitLine(1, "Descript"), QStringLiteral("Runner laying per stair pair")},
    {"EnterAfterADescriptionStoresItAndOpensANewLine", "kvoad", kKits, QStringLiteral("1 Description"),
     keys({"type Stair runner laying", "key Return", "type LAB-CARPET", "key Return"}), QStringLiteral("1.00"), kOK,
     kitLine(1, "Descript, (SELECT COUNT(*) FROM KITS K3 WHERE K3.KITNO = K.KITNO)"),
     QStringLiteral("Stair runner laying | 4")},
    {"EnterOnQOpensANewLineWhoseTypedItemIsStored", "kvoad", kKits, QStringLiteral("1 Q"),
     keys({"key Return", "type GRIPPER-LM", "key Return"}), QStringLiteral("1.00"), kOK,
     kitLine(4, "ITEM, Qty"), QStringLiteral("GRIPPER-LM | 1")},
};
// Three suites in this file share the GridKeys tests, and row names such as
// EscLeavesTheStoredLineAsItWas recur in them; the differing prefixes keep the full test names
// unique.
INSTANTIATE_TEST_SUITE_P(KitLines, GridKeys, ::testing::ValuesIn(kKitRows), gridKeysRowName);

const GridKeysRow kPresetRows[] = {
    {"TypingAnItemTakesItsDescriptionAndEnterMovesToTheDescription", "kvoad", kPresets, QStringLiteral("2 Item #"),
     keys({"type GRIPPER-LM", "key Return"}), QStringLiteral("Gripper Strip per lineal metre"), kOK,
     presetLine(2, "Item, Descript"), QStringLiteral("GRIPPER-LM | Gripper Strip per lineal metre")},
    {"F5PutsTheCalculatorsResultInTheQuantity", "kvoad", kPresets, QStringLiteral("2 Qty"), kDouble,
     QStringLiteral("12.00"), kOK, presetLine(2, "Qty"), QStringLiteral("12")},
    {"ADoubleClickOnTheItemOpensTheItemPickAndTheChoiceLands", "kvoad", kPresets, QStringLiteral("2 Item #"),
     keys({"dblclick", "pick GRIPPER-LM", "focus grdLines"}), itemCell("GRIPPER-LM"), kOK,
     presetLine(2, "Item"), QStringLiteral("GRIPPER-LM")},
    {"PickOnTheItemStoresTheChosenItem", "kvoad", kPresets, QStringLiteral("1 Item #"),
     keys({"do bbnPick", "pick ASPEN-OAT", "focus grdLines"}), itemCell("ASPEN-OAT"), kOK,
     presetLine(1, "Item, Descript"), QStringLiteral("ASPEN-OAT | Aspen Wool Loop 3.66m Oatmeal")},
    {"EscLeavesTheStoredLineAsItWas", "kvoad", kPresets, QStringLiteral("1 Description"),
     keys({"type Wrong", "key Escape"}), QStringLiteral("Runner carpet"), kOK, presetLine(1, "Descript"),
     QStringLiteral("Runner carpet")},
};
INSTANTIATE_TEST_SUITE_P(PresetLines, GridKeys, ::testing::ValuesIn(kPresetRows), gridKeysRowName);

// The template's lines have no money or quantity: F5 has nothing to do there.
const GridKeysRow kTemplateRows[] = {
    {"TypingADefaultItemTakesItsClassAndEnterMovesToTheClass", "kvoad", kTemplates, QStringLiteral("2 Item #"),
     keys({"type GRIPPER-LM", "key Return"}), QStringLiteral("ACC"), kOK, templateLine(2, "[DEFAULT], CLASS"),
     QStringLiteral("GRIPPER-LM | ACC")},
    {"ADoubleClickOnTheDefaultItemOpensTheItemPickAndTheChoiceLands", "kvoad", kTemplates, QStringLiteral("2 Item #"),
     keys({"dblclick", "pick UND-FOAM10", "focus grdLines"}), itemCell("UND-FOAM10"), kOK,
     templateLine(2, "[DEFAULT], CLASS"), QStringLiteral("UND-FOAM10 | UND")},
    {"PickOnTheDefaultItemStoresTheChosenItem", "kvoad", kTemplates, QStringLiteral("2 Item #"),
     keys({"do bbnPick", "pick KIT-STAIRS", "focus grdLines"}), itemCell("KIT-STAIRS"), kOK,
     templateLine(2, "[DEFAULT]"), QStringLiteral("KIT-STAIRS")},
    {"AKeyOnTheClassChoosesAClassAndEnterGoesToTheNextLine", "kvoad", kTemplates, QStringLiteral("1 Class"),
     keys({"type V", "key Return"}), QStringLiteral("Stair laying"), kOK, templateLine(1, "CLASS"),
     QStringLiteral("VIN")},
    {"EscLeavesTheStoredLineAsItWas", "kvoad", kTemplates, QStringLiteral("1 Description"),
     keys({"type Wrong", "key Escape"}), QStringLiteral("Stair carpet"), kOK, templateLine(1, "[DESC]"),
     QStringLiteral("Stair carpet")},
};
// In these rows choosing a default item is expected to change the line's class as well: GRIPPER-LM
// gives ACC and UND-FOAM10 gives UND. That is why their queries read both columns.
INSTANTIATE_TEST_SUITE_P(InvTemplateLines, GridKeys, ::testing::ValuesIn(kTemplateRows), gridKeysRowName);

} // namespace
} // namespace zarn::test::kitgrids
