#pragma once
// Every place the system keeps a ledger account or one of its segment codes.
// Deleting an account or a code asks these lists whether anything still names
// it, and renaming a code rewrites the columns of the rename list, so the
// tables that block a delete are the ones a rename carries along.

#include <span>

namespace zarn::schema {

// A column holding whole account numbers; `label` names it in a usage list.
// Sys columns are matched on cost centre and main account of any entity.
struct AccountUsageColumn {
    const char *table;
    const char *column;
    int label;
};
// The forty-three columns tested, in the order the usage list names them.
std::span<const AccountUsageColumn> AccountUsageColumns();

// How a code-usage row tests a cost-centre or entity code.
enum class CodeTest {
    CodeColumn,    // the column holds the code alone
    AccountColumn, // the column holds account numbers; the code is a segment
    SysAccount,    // a Sys account column (refused with its own message)
    JobCostCentre, // JC.CSTCTR: entity and cost centre joined by the separator
};
struct CodeUsageRow {
    const char *table;
    const char *column;
    CodeTest test;
    int label;
    bool costCentres;
    bool entities;
};
// The fifty-three tests made before a cost centre or an entity is deleted.
std::span<const CodeUsageRow> CodeUsageRows();

struct RenameColumn {
    const char *table;
    const char *column;
};
// Account-number columns a renamed code is rewritten in (Sys apart).
std::span<const RenameColumn> RenameAccountColumns();
// The Sys account columns a renamed code is rewritten in.
std::span<const char *const> RenameSysColumns();

} // namespace zarn::schema
