// Users, security groups and menu rights: the users (NAMES), the groups
// (UGROUPS), membership (LEVELS), the menu numbers granted per group and
// module (LISTS) and the catalogue of every module's menu items (MENUDESC).
#include "zarn/db/Schema.h"

namespace {

using zarn::db::FieldType;
using zarn::db::SchemaRegistry;

void declareUserTables(SchemaRegistry &r)
{
    // PASSWORD holds an Argon2id hash in its self-describing text form.
    r.add({QStringLiteral("NAMES"),
           {{QStringLiteral("USERNAME"), FieldType::String, 10},
            {QStringLiteral("PASSWORD"), FieldType::String, 128},
            {QStringLiteral("ACLEVEL"), FieldType::String, 1},
            {QStringLiteral("DISPLAYNM"), FieldType::String, 30},
            {QStringLiteral("ENTITY"), FieldType::String, 4},
            {QStringLiteral("InActive"), FieldType::Boolean, 0},
            // Set with a one-time password: the next log-on must choose a new one.
            {QStringLiteral("MustChange"), FieldType::Boolean, 0}},
           {{QStringLiteral("PK_USERNAME"), {QStringLiteral("USERNAME")}, true}}});

    // Group numbers come from the NEXTGROUP counter, which runs past 32 bits.
    r.add({QStringLiteral("UGROUPS"),
           {{QStringLiteral("ID"), FieldType::LargeInt, 0},
            {QStringLiteral("DESCRIPT"), FieldType::String, 30}},
           {{QStringLiteral("PK_ID"), {QStringLiteral("ID")}, true}}});

    r.add({QStringLiteral("LEVELS"),
           {{QStringLiteral("USERNAME"), FieldType::String, 10},
            {QStringLiteral("GROUP"), FieldType::LargeInt, 0}},
           {{QStringLiteral("PK_UserName_Group"), {QStringLiteral("USERNAME"), QStringLiteral("GROUP")}, true}}});

    r.add({QStringLiteral("LISTS"),
           {{QStringLiteral("MODULE"), FieldType::String, 2},
            {QStringLiteral("MENU"), FieldType::Integer, 0},
            {QStringLiteral("GROUP"), FieldType::LargeInt, 0}},
           {{QStringLiteral("MENU"), {QStringLiteral("MENU")}, false},
            {QStringLiteral("MOD_GROUP"), {QStringLiteral("MODULE"), QStringLiteral("GROUP")}, false}}});

    r.add({QStringLiteral("MENUDESC"),
           {{QStringLiteral("MODULE"), FieldType::String, 2},
            {QStringLiteral("MAINMENU"), FieldType::Integer, 0},
            {QStringLiteral("MENUITEM"), FieldType::Integer, 0},
            {QStringLiteral("SHORTDESC"), FieldType::String, 50},
            {QStringLiteral("LONGDESC"), FieldType::String, 250}},
           {}});
}

} // namespace

ZARN_REGISTER_TABLES(declareUserTables)
