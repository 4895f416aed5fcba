// Look-up tables kept by the set-up editors: areas, suburbs, states,
// departments, payment terms, customer types, finance rates and critical-path
// delay choices.

#include "zarn/db/Schema.h"

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSetupLookupTables(SchemaRegistry &r)
{
    r.add({"AREA", {{"ZIP", String, 30}}, {{"PK_ZIP", {"ZIP"}, true}}});
    r.add({"SUBURB", {{"SUBURB", String, 30}}, {{"PK_SUBURB", {"SUBURB"}, true}}});
    r.add({"STATE", {{"STATE", String, 5}}, {{"PK_STATE", {"STATE"}, true}}});
    r.add({"DEPT", {{"DEPARTMENT", String, 10}}, {{"PK_DEPARTMENT", {"DEPARTMENT"}, true}}});

    // The choices a delayed critical-path stage is recorded with.
    for (const char *table : {"CPReasons", "cpActions", "cpBlame"})
        r.add({table, {{"DESCRIPT", String, 35}}, {{"PK_DESCRIPT", {"DESCRIPT"}, true}}});

    // Mode 0 "N Plus Days", 1 "Nth of Next Month"; Day is the number it uses.
    r.add({"TERMS",
           {{"DESC", String, 35}, {"DEFAULT", Boolean}, {"LONGDESC", Memo}, {"Mode", SmallInt}, {"Day", SmallInt}},
           {{"PK_DESC", {"DESC"}, true}}});

    r.add({"CUSTTYPE", {{"TYPECODE", String, 1}, {"FULLDESC", String, 15}}, {{"PK_TYPECODE", {"TYPECODE"}, true}}});

    // KEY is given by the program (the record number of a new row).
    r.add({"FinanceRates",
           {{"KEY", Double}, {"NAME", String, 50}, {"PERCENT", Double}},
           {{"PK_KEY", {"KEY"}, true}}});

    // The natures a complaint is recorded with.
    r.add({"COMPNAT", {{"DESCRIPT", String, 30}}, {{"PK_DESCRIPT", {"DESCRIPT"}, true}}});
    // Extra texts a quote's Word merge can add.
    r.add({"QuoteMergeExtra", {{"ID", AutoInc}, {"Descript", String, 35}, {"ExtraText", Memo}}, {{"PK_ID", {"ID"}, true}}});

    // The competitors a lost job is recorded against.
    r.add({"COMPETITOR", {{"COMPETITOR", String, 30}}, {{"PK_COMPETITOR", {"COMPETITOR"}, true}}});
}

ZARN_REGISTER_TABLES(declareSetupLookupTables)

} // namespace zarn::ad
