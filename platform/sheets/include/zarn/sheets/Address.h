#pragma once
// Cell addresses in the A1 style: column letters then the row number ("C3"),
// within the grid a workbook can hold (A1 to XFD1048576).

#include <QString>
#include <QStringView>
#include <optional>

namespace zarn::sheets {

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384; // XFD

struct CellAddress {
    int row = 0;    // 1-based
    int column = 0; // 1-based
    friend bool operator==(const CellAddress &, const CellAddress &) = default;
};

// "C3" (letters in either case, "$" marks allowed) → row 3, column 3; empty
// when the text is no address or lies outside A1:XFD1048576.
std::optional<CellAddress> ParseCellAddress(QStringView text);
// Row 3, column 3 → "C3".
QString CellAddressText(int row, int column);
// Column 3 → "C".
QString ColumnLetters(int column);

} // namespace zarn::sheets
