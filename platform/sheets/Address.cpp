/*
 * Turns cell addresses such as $B$12 into row and column numbers, and numbers back into text
 * without dollar signs.
 */
#include <zarn/sheets/Address.h>

namespace zarn::sheets {

std::optional<CellAddress> ParseCellAddress(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    qint64 column = 0;
    qsizetype letters = 0;
    for (; i < n; ++i, ++letters) {
        const char16_t c = text[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        // Checking the cap after each letter stops a long run before the sum can overflow.
        if (column > kMaxColumn)
            return std::nullopt;
    }
    if (letters == 0)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    qint64 row = 0;
    qsizetype digits = 0;
    for (; i < n; ++i, ++digits) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
        if (row > kMaxRow)
            return std::nullopt;
    }
    if (digits == 0 || row < 1)
        return std::nullopt;
    return CellAddress{int(row), int(column)};
}

QString ColumnLetters(int column)
{
    QString letters;
    // There is no zero letter, so one is taken off before each division: 28 gives B, then 1 gives
    // A, so AB; 26 gives Z and stops. Zero gives empty text.
    while (column > 0) {
        const int rem = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return letters;
}

QString CellAddressText(int row, int column)
{
    return ColumnLetters(column) + QString::number(row);
}

} // namespace zarn::sheets
