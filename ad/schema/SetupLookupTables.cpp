// Look-up tables kept by the set-up editors: areas, suburbs, states,
// departments, payment terms, customer types, finance rates and critical-path
// delay choices.

#include "zarn/db/Schema.h"

using namespace Qt::StringLiterals;

namespace zarn::ad {

using namespace zarn::db;
using enum FieldType;

static void declareSetupLookupTables(SchemaRegistry &r)
{
    r.add({u"AREA"_s, {{u"ZIP"_s, String, 30}}, {{u"PK_ZIP"_s, {u"ZIP"_s}, true}}});
    r.add({u"SUBURB"_s, {{u"SUBURB"_s, String, 30}}, {{u"PK_SUBURB"_s, {u"SUBURB"_s}, true}}});
    r.add({u"STATE"_s, {{u"STATE"_s, String, 5}}, {{u"PK_STATE"_s, {u"STATE"_s}, true}}});
    r.add({u"DEPT"_s, {{u"DEPARTMENT"_s, String, 10}}, {{u"PK_DEPARTMENT"_s, {u"DEPARTMENT"_s}, true}}});

    // The choices a delayed critical-path stage is recorded with.
    for (const QString &table : {u"CPReasons"_s, u"cpActions"_s, u"cpBlame"_s})
        r.add({table, {{u"DESCRIPT"_s, String, 35}}, {{u"PK_DESCRIPT"_s, {u"DESCRIPT"_s}, true}}});

    // Mode 0 "N Plus Days", 1 "Nth of Next Month"; Day is the number it uses.
    r.add({u"TERMS"_s,
           {{u"DESC"_s, String, 35}, {u"DEFAULT"_s, Boolean}, {u"LONGDESC"_s, Memo}, {u"Mode"_s, SmallInt}, {u"Day"_s, SmallInt}},
           {{u"PK_DESC"_s, {u"DESC"_s}, true}}});

    r.add({u"CUSTTYPE"_s, {{u"TYPECODE"_s, String, 1}, {u"FULLDESC"_s, String, 15}}, {{u"PK_TYPECODE"_s, {u"TYPECODE"_s}, true}}});

    // KEY is given by the program (the record number of a new row).
    r.add({u"FinanceRates"_s,
           {{u"KEY"_s, Double}, {u"NAME"_s, String, 50}, {u"PERCENT"_s, Double}},
           {{u"PK_KEY"_s, {u"KEY"_s}, true}}});

    // The natures a complaint is recorded with.
    r.add({u"COMPNAT"_s, {{u"DESCRIPT"_s, String, 30}}, {{u"PK_DESCRIPT"_s, {u"DESCRIPT"_s}, true}}});
    // Extra texts a quote's Word merge can add.
    r.add({u"QuoteMergeExtra"_s, {{u"ID"_s, AutoInc}, {u"Descript"_s, String, 35}, {u"ExtraText"_s, Memo}}, {{u"PK_ID"_s, {u"ID"_s}, true}}});

    // The competitors a lost job is recorded against.
    r.add({u"COMPETITOR"_s, {{u"COMPETITOR"_s, String, 30}}, {{u"PK_COMPETITOR"_s, {u"COMPETITOR"_s}, true}}});
}

ZARN_REGISTER_TABLES(declareSetupLookupTables)

} // namespace zarn::ad
