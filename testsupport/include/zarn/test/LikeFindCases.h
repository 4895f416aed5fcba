#pragma once
// What a clerk types in a find that LIKE would read as a wildcard, an escape
// or a quote, with the rows each must list: a find matches what was typed
// and nothing else. Each row holding one of them has a twin that the
// wildcard, or the lost escape, would also list. Every find is tested
// against this one table.

#include <QString>
#include <QStringList>

namespace zarn::test {

// The texts to store in the column a find searches, twins side by side.
inline QStringList LikeFindRows()
{
    return {QStringLiteral("TILE_SET"),   QStringLiteral("TILEXSET"), QStringLiteral("WOOL 100%"),
            QStringLiteral("WOOL 1000"),  QStringLiteral("BACK\\SLASH"), QStringLiteral("BACKSLASH"),
            QStringLiteral("O'BRIEN"),    QStringLiteral("OBRIEN")};
}

struct LikeFindCase {
    const char *typed;
    const char *listed; // the one row of LikeFindRows() the find lists
};

inline constexpr LikeFindCase kLikeFindCases[] = {
    {"_", "TILE_SET"},          {"e_s", "TILE_SET"},    {"%", "WOOL 100%"},   {"0%", "WOOL 100%"},
    {"\\", "BACK\\SLASH"},      {"k\\s", "BACK\\SLASH"}, {"O'Brien", "O'BRIEN"}, {"o'b", "O'BRIEN"},
};

} // namespace zarn::test
