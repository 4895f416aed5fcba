#pragma once
// The count sheet of a stock take: the worksheet the stocktake report's
// export writes (one item row a sheet row from row 2, captions in row 1) and
// the adjustment editor reads back. One layout for both, with stock per
// location (MULTILOC) and without.

#include <array>
#include <string_view>

namespace zarn {

struct StockTakeSheetColumn {
    std::string_view caption;
    bool rightAligned;
    bool perLocationOnly; // only when stock is kept per location
};

// The columns in order, A onwards; without stock per location the marked
// ones are left out and the others move left.
inline constexpr std::array<StockTakeSheetColumn, 13> kStockTakeSheetColumns{{
    {"Item #", true, false},
    {"Loc. ID #", true, true},
    {"Location", false, true},
    {"Description", false, false},
    {"Cost", true, false},
    {"Value", true, false},
    {"U Of M", false, false},
    {"Bin", false, false},
    {"Roll", false, false},
    {"Dye Batch", false, false},
    {"On Hand", true, false},
    {"Committed", true, false},
    {"Physical", true, false},
}};

// 1-based columns of what the load reads: the item, the location number (0:
// none), the on hand as written (the reference) and the count.
struct StockTakeSheetReadColumns {
    int item, location, onHand, physical;
};

// The column of the caption, 1-based, in the layout for `perLocation`; 0 when
// that layout has none.
constexpr int StockTakeSheetColumnOf(std::string_view caption, bool perLocation)
{
    int column = 0;
    for (const StockTakeSheetColumn &c : kStockTakeSheetColumns) {
        if (c.perLocationOnly && !perLocation)
            continue;
        ++column;
        if (c.caption == caption)
            return column;
    }
    return 0;
}

constexpr StockTakeSheetReadColumns StockTakeSheetRead(bool perLocation)
{
    return {StockTakeSheetColumnOf("Item #", perLocation), StockTakeSheetColumnOf("Loc. ID #", perLocation),
            StockTakeSheetColumnOf("On Hand", perLocation), StockTakeSheetColumnOf("Physical", perLocation)};
}

// Items in A; per location the number in B, reference and count in K and M;
// else in I and K.
static_assert(StockTakeSheetRead(true).location == 2 && StockTakeSheetRead(true).onHand == 11 &&
              StockTakeSheetRead(true).physical == 13);
static_assert(StockTakeSheetRead(false).location == 0 && StockTakeSheetRead(false).onHand == 9 &&
              StockTakeSheetRead(false).physical == 11);

} // namespace zarn
