/*
 * Declares a small set of related tables in the shared SchemaRegistry and creates most of them in
 * a given database. Registration runs once per process, while creation runs for each connection a
 * test opens. Creation reads its definitions back from the registry, so it registers first and a
 * test needs just the one call.
 */
#pragma once
// Small tables the data-layer tests declare for themselves.
#include "zarn/db/Schema.h"

namespace zarn::db::testtables {

inline void registerTestTables()
{
    // As a local of an inline function this flag is shared by every source file that includes the
    // header, so repeated calls add each table to the registry once.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto &r = SchemaRegistry::instance();
    // Covers one field each of several types. A length is given for strings, and the other types
    // pass 0.
    r.add({QStringLiteral("TCust"),
           {{QStringLiteral("ID"), FieldType::String, 6},
            {QStringLiteral("Name"), FieldType::String, 20},
            {QStringLiteral("Notes"), FieldType::Memo, 0},
            {QStringLiteral("Balance"), FieldType::Money, 0},
            {QStringLiteral("Active"), FieldType::Boolean, 0},
            {QStringLiteral("Opened"), FieldType::Date, 0}},
           {{QStringLiteral("PK_ID"), {QStringLiteral("ID")}, true},
            {QStringLiteral("NAME"), {QStringLiteral("Name")}, false}}});
    // The key takes both Number and Type, so the same number can occur under two types.
    r.add({QStringLiteral("TDoc"),
           {{QStringLiteral("Number"), FieldType::String, 8},
            {QStringLiteral("Type"), FieldType::String, 1},
            {QStringLiteral("CustID"), FieldType::String, 6},
            {QStringLiteral("Total"), FieldType::Money, 0},
            {QStringLiteral("Qty"), FieldType::Double, 0}},
           {{QStringLiteral("PK_NUMBER_TYPE"), {QStringLiteral("Number"), QStringLiteral("Type")}, true},
            {QStringLiteral("FK_CustID"), {QStringLiteral("CustID")}, false}}});
    // PK_LINE carries false as its last value, like NAME and FK_CustID and unlike the other PK_
    // entries here.
    r.add({QStringLiteral("TLine"),
           {{QStringLiteral("LineID"), FieldType::AutoInc, 0},
            {QStringLiteral("Number"), FieldType::String, 8},
            {QStringLiteral("Type"), FieldType::String, 1},
            {QStringLiteral("Item"), FieldType::String, 10},
            {QStringLiteral("Price"), FieldType::Money, 0},
            {QStringLiteral("Qty"), FieldType::Double, 0}},
           {{QStringLiteral("PK_LINE"), {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Item")}, false}}});
    // A document's lines under a key of its number, kind and line.
    r.add({QStringLiteral("TPart"),
           {{QStringLiteral("Number"), FieldType::String, 8},
            {QStringLiteral("Type"), FieldType::String, 1},
            {QStringLiteral("Seq"), FieldType::Integer, 0},
            {QStringLiteral("TItem"), FieldType::String, 10}},
           {{QStringLiteral("PK_NUMBER_TYPE_SEQ"), {QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Seq")}, true}}});
    // A table with a column named like another table, whose "Type" differs.
    // Found by its trimmed number as a find compares it.
    r.add({QStringLiteral("TItem"),
           {{QStringLiteral("TItem"), FieldType::String, 10}, {QStringLiteral("Type"), FieldType::Integer, 0}},
           {{QStringLiteral("PK_TITEM"), {QStringLiteral("TItem")}, true}},
           {{QStringLiteral("FIND_TITEM"), QStringLiteral("UPPER(TRIM(TItem))")}}});
    // Column TItem shares its name with a table, and Type is a one-character string here but an
    // integer in TItem, so mixing up the two yields the wrong field type.
    r.add({QStringLiteral("TCut"),
           {{QStringLiteral("TItem"), FieldType::String, 10},
            {QStringLiteral("Type"), FieldType::String, 1},
            {QStringLiteral("Length"), FieldType::Double, 0}},
           {{QStringLiteral("FK_TITEM"), {QStringLiteral("TItem")}, false}}});
}

inline void createTestTables(Connection &con)
{
    registerTestTables();
    auto &r = SchemaRegistry::instance();
    // TPart is left out, so after this call it is known to the registry but has no table from
    // here. The result of find is dereferenced unchecked, so a name added to this list must also
    // be registered above.
    for (const char *t : {"TCust", "TDoc", "TLine", "TItem", "TCut"})
        r.createTable(con, *r.find(QLatin1String(t)));
}

} // namespace zarn::db::testtables
