#pragma once
// Quantities as they are typed or come in from a file, with what the one
// rule of a line's quantity makes of them at two decimals: the value kept,
// or the message that refuses it. Every place that takes a quantity is
// tested against this one table.

namespace zarn::test {

struct QuantityCase {
    const char *typed;
    double kept;  // at two decimals, when not refused
    int refused;  // 6097 no number, 6048 beyond +-9,999,999.99, 16041 below a hundredth; 0 kept
};

inline constexpr QuantityCase kQuantityCases[] = {
    {"12", 12, 0},
    {"12.345", 12.35, 0},
    {"0.005", 0.01, 0},
    {"9999999.99", 9999999.99, 0},
    {"10000000", 0, 6048},
    {"9999999999", 0, 6048},
    {"0.001", 0, 16041},
    {"1e-9", 0, 16041},
    {"abc", 0, 6097},
};

} // namespace zarn::test
