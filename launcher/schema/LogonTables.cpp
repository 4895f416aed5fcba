// Log-on tickets: issued by the launcher when a user logs on and checked by
// every module program it starts. Only a hash of each ticket is stored.
// Failed log-on tries, kept so that the growing wait survives a restart.
#include "zarn/db/Schema.h"

namespace {

using zarn::db::FieldType;
using zarn::db::SchemaRegistry;

void declareLogonTables(SchemaRegistry &r)
{
    r.add({QStringLiteral("LOGONTICKETS"),
           {{QStringLiteral("USERNAME"), FieldType::String, 10},
            {QStringLiteral("TICKETHASH"), FieldType::String, 64}, // SHA-256, hex
            {QStringLiteral("ACLEVEL"), FieldType::String, 1},
            {QStringLiteral("EXPIRES"), FieldType::DateTime, 0}},
           {{QStringLiteral("PK_TICKETHASH"), {QStringLiteral("TICKETHASH")}, true},
            {QStringLiteral("FK_USERNAME"), {QStringLiteral("USERNAME")}, false}}});
    // Failed log-on tries in a row per typed user name (upper case), whether
    // or not such a user exists; a successful log-on removes the row.
    r.add({QStringLiteral("LOGONFAILS"),
           {{QStringLiteral("USERNAME"), FieldType::String, 10},
            {QStringLiteral("FAILS"), FieldType::Integer, 0},
            {QStringLiteral("LASTFAIL"), FieldType::DateTime, 0}},
           {{QStringLiteral("PK_USERNAME"), {QStringLiteral("USERNAME")}, true}}});
}

} // namespace

ZARN_REGISTER_TABLES(declareLogonTables)
