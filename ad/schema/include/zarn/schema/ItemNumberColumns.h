#pragma once
// Every column of the schema that names an item by its number. Renumbering an
// item moves all of them in one unit of work; a test walks the declared
// tables so that a new column naming an item cannot be left off.

#include <span>

namespace zarn::schema {

struct ItemNumberColumn {
    const char *table;
    const char *column;
};

// ITEM.ITEM itself first, then every column that refers to an item.
std::span<const ItemNumberColumn> ItemNumberColumns();

} // namespace zarn::schema
