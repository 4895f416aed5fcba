#pragma once
// Quantities as users type them, and what the one rule of every place a line
// quantity is typed makes of each: the quantity kept (to two decimals, halves
// away from zero), or the message that refuses it. Paths that take only a
// quantity above 0 refuse 0 and -5 with their own message after the rule.

namespace zarn::orders::test {

struct TypedQuantityCase {
    const char *typed;
    int refused; // 0: kept
    double kept;
};

// 6048: out of the line's range; 6097: not a number; 16041: too small to keep.
inline constexpr TypedQuantityCase kTypedQuantities[] = {
    {"2", 0, 2},         {"12.3456", 0, 12.35}, {"1.005", 0, 1.01}, {"0.005", 0, 0.01},     {"1e-9", 16041, 0},
    {"0.004", 16041, 0}, {"-0.004", 16041, 0},  {"1e15", 6048, 0},  {"1e308", 6048, 0},     {"-1e15", 6048, 0},
    {"abc", 6097, 0},    {"nan", 6097, 0},      {"-5", 0, -5},      {"0", 0, 0},
};

} // namespace zarn::orders::test
