#pragma once
// Small tables the tests create in their dataset.

#include "zarn/db/Schema.h"

// Declares the table once per test program and creates it in the dataset.
inline void createFixtureTable(zarn::db::Connection &con, const zarn::db::TableDef &def)
{
    auto &reg = zarn::db::SchemaRegistry::instance();
    if (!reg.find(def.name))
        reg.add(def);
    reg.createTable(con, *reg.find(def.name));
}
