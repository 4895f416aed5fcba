/*
 * Holds the fixed lists of database columns that refer to an account or another code, for callers
 * that check whether a code is in use or rename it. Each function hands out a read-only view of a
 * table built at compile time; nothing is computed and no database is touched. The lists overlap
 * and have to be kept in step by hand: a column added to the usage rows with an account test
 * belongs in one of the two rename lists as well.
 */
#include "zarn/schema/AccountUsageColumns.h"

#include <array>

namespace zarn::schema {

// Pairs each table and column with a number. The number is no key, since RBTCHDT and SVARBTCHDT
// share 8041. The list is not the account part of CodeUsageRows either: BUDGET stands only there,
// ACCTPSET only here.
std::span<const AccountUsageColumn> AccountUsageColumns()
{
    // Static storage keeps the rows alive after the return; the span only points at them. The size
    // is written out, so a row too many does not compile, but a row too few leaves a default one
    // at the end. Change the number together with the rows.
    static constexpr std::array<AccountUsageColumn, 43> rows{{
        {"ADJUST", "GLACCT", 8029},      {"APBTCHDT", "ACCT", 8030},     {"APMEMO", "ACCT", 8031},
        {"ARBTCHDT", "ACCT", 8032},      {"ARMEMO", "ACCT", 8033},       {"BANKLIST", "CSHACCT", 8034},
        {"BATCHDET", "ACCT", 8035},      {"GL", "ACCT", 8036},           {"IPADJUST", "ACCT", 8037},
        {"ITEM", "REVACCT", 8038},       {"ITEM", "INVACCT", 8039},      {"ITEM", "COSACCT", 8042},
        {"ITEM", "REVACCTS", 8144},      {"ITEM", "INVACCTS", 8145},     {"ITEM", "COSACCTS", 8146},
        {"RABTCHDT", "ACCT", 8040},      {"RBTCHDT", "ACCT", 8041},      {"ACCTPSET", "REVACCT", 8451},
        {"ACCTPSET", "INVACCT", 8453},   {"ACCTPSET", "COSACCT", 8452},  {"ACCTPSET", "REVACCTS", 8454},
        {"ACCTPSET", "INVACCTS", 8456},  {"ACCTPSET", "COSACCTS", 8455}, {"SVARBTCHDT", "ACCT", 8041},
        {"SYS", "CSHACCT", 8044},        {"SYS", "REACCT", 8045},        {"SYS", "ARACCT", 8046},
        {"SYS", "APACCT", 8047},         {"SYS", "LATEACCT", 8048},      {"SYS", "FEDTXACCT", 8049},
        {"SYS", "SLSTXACCT", 8050},      {"SYS", "SUSPACCT", 8051},      {"SYS", "ARDISCACCT", 8052},
        {"SYS", "INVSRKACCT", 8053},     {"SYS", "LIABACCT", 8054},      {"SYS", "SUTAACCT", 8055},
        {"SYS", "FUTAACCT", 8056},       {"SYS", "MEDIACCT", 8057},      {"SYS", "FICAACCT", 8058},
        {"SYS", "WHOLDTAXGL", 8132},     {"SYS", "ARHOLDACCT", 8142},    {"SYS", "FEDTXACCTI", 8143},
        {"VEND", "ACCT", 8059},
    }};
    return rows;
}

std::span<const CodeUsageRow> CodeUsageRows()
{
    using T = CodeTest;
    // The third value selects how a row is tested, and rows of one kind carry the same two flags:
    // false and true for ENTITY, true and false for the two cost centre columns under CodeColumn,
    // true and true for all others. The number may repeat, as 234 does for AP, APBATCH and
    // APBTCHDT, while the ITEM account columns each have their own.
    static constexpr std::array<CodeUsageRow, 53> rows{{
        {"AP", "ENTITY", T::CodeColumn, 234, false, true},
        {"APBATCH", "ENTITY", T::CodeColumn, 234, false, true},
        {"AR", "ENTITY", T::CodeColumn, 432, false, true},
        {"ARBATCH", "ENTITY", T::CodeColumn, 432, false, true},
        {"BANKING", "ENTITY", T::CodeColumn, 277, false, true},
        {"CUST", "ENTITY", T::CodeColumn, 52, false, true},
        {"ITEM", "ENTITY", T::CodeColumn, 50, false, true},
        {"NAMES", "ENTITY", T::CodeColumn, 454, false, true},
        {"OE", "ENTITY", T::CodeColumn, 94, false, true},
        {"PAYMENTS", "ENTITY", T::CodeColumn, 282, false, true},
        {"PROSPECT", "ENTITY", T::CodeColumn, 388, false, true},
        {"REFUNDS", "ENTITY", T::CodeColumn, 287, false, true},
        {"SALESMEN", "ENTITY", T::CodeColumn, 59, false, true},
        {"ACCT", "ACCT", T::AccountColumn, 261, true, true},
        {"APBTCHDT", "ACCT", T::AccountColumn, 234, true, true},
        {"APMEMO", "ACCT", T::AccountColumn, 433, true, true},
        {"ARBTCHDT", "ACCT", T::AccountColumn, 432, true, true},
        {"ARMEMO", "ACCT", T::AccountColumn, 434, true, true},
        {"BANKLIST", "CSHACCT", T::AccountColumn, 307, true, true},
        {"BATCHDET", "ACCT", T::AccountColumn, 435, true, true},
        {"BUDGET", "ACCT", T::AccountColumn, 295, true, true},
        {"GL", "ACCT", T::AccountColumn, 436, true, true},
        {"IPADJUST", "ACCT", T::AccountColumn, 437, true, true},
        {"ITEM", "REVACCT", T::AccountColumn, 119, true, true},
        {"ITEM", "INVACCT", T::AccountColumn, 121, true, true},
        {"ITEM", "COSACCT", T::AccountColumn, 120, true, true},
        {"ITEM", "REVACCTS", T::AccountColumn, 496, true, true},
        {"ITEM", "INVACCTS", T::AccountColumn, 498, true, true},
        {"ITEM", "COSACCTS", T::AccountColumn, 497, true, true},
        {"SALESMEN", "COSTCENTER", T::CodeColumn, 59, true, false},
        {"VEND", "ACCT", T::AccountColumn, 155, true, true},
        {"OE", "CostCenter", T::CodeColumn, 94, true, false},
        {"SYS", "CSHACCT", T::SysAccount, 251, true, true},
        {"SYS", "REACCT", T::SysAccount, 438, true, true},
        {"SYS", "ARACCT", T::SysAccount, 252, true, true},
        {"SYS", "APACCT", T::SysAccount, 228, true, true},
        {"SYS", "LATEACCT", T::SysAccount, 439, true, true},
        {"SYS", "FEDTXACCT", T::SysAccount, 256, true, true},
        {"SYS", "SLSTXACCT", T::SysAccount, 440, true, true},
        {"SYS", "SUSPACCT", T::SysAccount, 245, true, true},
        {"SYS", "ARDISCACCT", T::SysAccount, 275, true, true},
        {"SYS", "INVSRKACCT", T::SysAccount, 327, true, true},
        {"SYS", "LIABACCT", T::SysAccount, 441, true, true},
        {"SYS", "SUTAACCT", T::SysAccount, 442, true, true},
        {"SYS", "FUTAACCT", T::SysAccount, 443, true, true},
        {"SYS", "MEDIACCT", T::SysAccount, 444, true, true},
        {"SYS", "FICAACCT", T::SysAccount, 445, true, true},
        {"SYS", "WHOLDTAXGL", T::SysAccount, 257, true, true},
        {"SYS", "ARHOLDACCT", T::SysAccount, 458, true, true},
        {"SYS", "FEDTXACCTI", T::SysAccount, 489, true, true},
        {"SYS", "APHoldAcct", T::SysAccount, 513, true, true},
        {"SYS", "APDiscountAcct", T::SysAccount, 536, true, true},
        {"JC", "CSTCTR", T::JobCostCentre, 427, true, true},
    }};
    return rows;
}

std::span<const RenameColumn> RenameAccountColumns()
{
    // These are exactly the 17 rows that CodeUsageRows marks AccountColumn, table by table. ITEM
    // appears six times because each of its account columns is renamed separately.
    static constexpr std::array<RenameColumn, 17> rows{{
        {"ACCT", "ACCT"},     {"APBTCHDT", "ACCT"}, {"APMEMO", "ACCT"},    {"ARBTCHDT", "ACCT"}, {"ARMEMO", "ACCT"},
        {"BANKLIST", "CSHACCT"}, {"BATCHDET", "ACCT"}, {"BUDGET", "ACCT"}, {"GL", "ACCT"},      {"IPADJUST", "ACCT"},
        {"ITEM", "REVACCT"},  {"ITEM", "INVACCT"},  {"ITEM", "COSACCT"},   {"ITEM", "REVACCTS"}, {"ITEM", "INVACCTS"},
        {"ITEM", "COSACCTS"}, {"VEND", "ACCT"},
    }};
    return rows;
}

// Bare column names are enough, because each one is a column of the single table SYS. They match
// the SysAccount rows of CodeUsageRows one for one and in the same order, which makes a missing
// name easy to spot.
std::span<const char *const> RenameSysColumns()
{
    // The eighteen control accounts, then the two payables accounts, which a
    // delete tests too and so must follow a rename.
    static constexpr std::array<const char *, 20> rows{{
        "CSHACCT",  "REACCT",   "ARACCT",   "APACCT",     "LATEACCT",   "FEDTXACCT",  "SLSTXACCT",
        "SUSPACCT", "ARDISCACCT", "INVSRKACCT", "LIABACCT", "SUTAACCT", "FUTAACCT",   "MEDIACCT",
        "FICAACCT", "WHOLDTAXGL", "ARHOLDACCT", "FEDTXACCTI", "APHoldAcct", "APDiscountAcct",
    }};
    return rows;
}

} // namespace zarn::schema
