/*
 * Turns text into the geometry of two printed codes, Code 39 bars and E-13B characters, without
 * painting anything itself. For Code 39, the text becomes a list of wide and narrow patterns, from
 * which both the bars and the total width are worked out, so the two agree on which characters
 * count. For E-13B, each character is looked up as a set of rectangles and placed in a slot of
 * fixed pitch. The lookup tables are built once, on first use, and only read afterwards.
 */
#include "zarn/layout/Barcodes.h"

#include <QHash>

namespace zarn::layout {

namespace {

// Bar, space, bar ... bar; "1" wide.
const QHash<QChar, QString> &code39Table()
{
    // The lambda runs once, at the first call, and the finished table is then shared; C++ makes
    // this initialisation safe between threads.
    static const QHash<QChar, QString> table = [] {
        // Each pattern has nine elements, three of them wide. Code39Width relies on that count, so
        // a row with another number of "1"s would make the computed width differ from the bars
        // drawn.
        const char *rows[][2] = {
            {"0", "000110100"}, {"1", "100100001"}, {"2", "001100001"}, {"3", "101100000"}, {"4", "000110001"},
            {"5", "100110000"}, {"6", "001110000"}, {"7", "000100101"}, {"8", "100100100"}, {"9", "001100100"},
            {"A", "100001001"}, {"B", "001001001"}, {"C", "101001000"}, {"D", "000011001"}, {"E", "100011000"},
            {"F", "001011000"}, {"G", "000001101"}, {"H", "100001100"}, {"I", "001001100"}, {"J", "000011100"},
            {"K", "100000011"}, {"L", "001000011"}, {"M", "101000010"}, {"N", "000010011"}, {"O", "100010010"},
            {"P", "001010010"}, {"Q", "000000111"}, {"R", "100000110"}, {"S", "001000110"}, {"T", "000010110"},
            {"U", "110000001"}, {"V", "011000001"}, {"W", "111000000"}, {"X", "010010001"}, {"Y", "110010000"},
            {"Z", "011010000"}, {"-", "010000101"}, {".", "110000100"}, {" ", "011000100"}, {"$", "010101000"},
            {"/", "010100010"}, {"+", "010001010"}, {"%", "000101010"}, {"*", "010010100"},
        };
        QHash<QChar, QString> t;
        for (const auto &r : rows)
            t.insert(QChar::fromLatin1(r[0][0]), QString::fromLatin1(r[1]));
        return t;
    }();
    return table;
}

// E-13B glyphs on a grid of 7 x 9 cells of 0.013 in, as rectangles
// {column, row, width, height}.
struct Cell {
    // Units are grid cells, not inches, with row 0 at the top. Each rectangle must keep x + w
    // within 7 and y + h within 9, or the glyph would spill out of the box that MicrPath centres
    // in its slot.
    int x, y, w, h;
};

const QHash<QChar, std::vector<Cell>> &micrGlyphs()
{
    // Rectangles of one glyph may overlap, as the corners of '0' do; MicrPath's fill rule allows
    // for it. The symbols are reached through the characters ':', ';', '<' and '=', so the text
    // must already use these.
    static const QHash<QChar, std::vector<Cell>> glyphs{
        {QLatin1Char('0'), {{0, 0, 7, 1}, {0, 8, 7, 1}, {0, 0, 2, 9}, {5, 0, 2, 9}}},
        {QLatin1Char('1'), {{0, 0, 3, 1}, {2, 0, 2, 6}, {2, 6, 4, 3}}},
        {QLatin1Char('2'), {{1, 0, 5, 1}, {4, 0, 2, 4}, {1, 4, 5, 1}, {1, 4, 3, 5}, {1, 8, 6, 1}}},
        {QLatin1Char('3'), {{0, 0, 5, 1}, {3, 0, 2, 4}, {1, 4, 5, 1}, {4, 4, 3, 5}, {0, 8, 7, 1}}},
        {QLatin1Char('4'), {{0, 0, 2, 5}, {0, 5, 7, 1}, {3, 2, 3, 7}}},
        {QLatin1Char('5'), {{0, 0, 6, 1}, {0, 0, 2, 4}, {0, 4, 6, 1}, {4, 4, 3, 5}, {0, 8, 7, 1}}},
        {QLatin1Char('6'), {{0, 0, 3, 9}, {0, 0, 5, 1}, {0, 4, 7, 1}, {5, 4, 2, 5}, {0, 8, 7, 1}}},
        {QLatin1Char('7'), {{0, 0, 7, 1}, {4, 0, 2, 5}, {3, 5, 3, 4}}},
        {QLatin1Char('8'), {{1, 0, 5, 1}, {1, 0, 2, 4}, {4, 0, 2, 4}, {0, 4, 7, 1}, {0, 4, 3, 5}, {4, 4, 3, 5}, {0, 8, 7, 1}}},
        {QLatin1Char('9'), {{0, 0, 7, 1}, {0, 0, 2, 5}, {4, 0, 3, 9}, {0, 4, 7, 1}}},
        // transit: a bar and two blocks
        {QLatin1Char(':'), {{0, 0, 2, 9}, {4, 1, 3, 3}, {4, 5, 3, 3}}},
        // amount: two bars and two small blocks
        {QLatin1Char(';'), {{0, 0, 1, 9}, {2, 0, 2, 9}, {5, 2, 2, 2}, {5, 5, 2, 2}}},
        // on-us: two blocks and a bar
        {QLatin1Char('<'), {{0, 0, 3, 2}, {0, 7, 3, 2}, {4, 0, 3, 9}}},
        // dash: three steps
        {QLatin1Char('='), {{0, 5, 2, 3}, {3, 3, 1, 3}, {5, 1, 2, 3}}},
    };
    return glyphs;
}

} // namespace

// The start and stop asterisks are added here, so an empty text still gives two patterns. Lower
// case is raised first, and characters outside the table are dropped without a sign: "a*b" gives
// four patterns, for *, A, B and *.
QStringList Code39Patterns(const QString &text)
{
    const auto &table = code39Table();
    QStringList out{table.value(QLatin1Char('*'))};
    for (const QChar c : text.toUpper()) {
        // An asterisk inside the data would be read as the stop character and end the code early.
        if (c == QLatin1Char('*'))
            continue;
        const auto it = table.constFind(c);
        if (it != table.constEnd())
            out << it.value();
    }
    out << table.value(QLatin1Char('*'));
    return out;
}

std::vector<QRectF> Code39Bars(const QString &text, double narrow, double height)
{
    std::vector<QRectF> bars;
    double x = 0;
    const QStringList patterns = Code39Patterns(text);
    for (int c = 0; c < patterns.size(); ++c) {
        const QString &p = patterns.at(c);
        for (int e = 0; e < p.size(); ++e) {
            const double w = p.at(e) == QLatin1Char('1') ? narrow * kCode39WideRatio : narrow;
            // Elements alternate, starting and ending with a bar: even positions are drawn, odd
            // ones are spaces that only move x on.
            if (e % 2 == 0)
                bars.emplace_back(x, 0, w, height);
            x += w;
        }
        // Characters are separated by one narrow space; none follows the last, which matches the
        // chars - 1 in Code39Width.
        if (c + 1 < patterns.size())
            x += narrow;
    }
    return bars;
}

double Code39Width(const QString &text, double narrow)
{
    const int chars = int(Code39Patterns(text).size());
    // Six narrow and three wide elements per character, plus the gaps. With a narrow width of 0.01
    // and a wide ratio of 3, "A" is three characters with its asterisks: 3 x 0.15 + 2 x 0.01 =
    // 0.47.
    return chars * narrow * (6 + 3 * kCode39WideRatio) + (chars - 1) * narrow;
}

QPainterPath MicrPath(const QString &text)
{
    constexpr double cell = kMicrHeight / 9;
    // Half of what the pitch leaves beside the seven columns, so the glyph sits in the middle of
    // its slot.
    constexpr double inset = (kMicrPitch - 7 * cell) / 2;
    QPainterPath path;
    // With the default odd-even rule, places where two rectangles of a glyph overlap would come
    // out as holes.
    path.setFillRule(Qt::WindingFill);
    const auto &glyphs = micrGlyphs();
    for (int i = 0; i < text.size(); ++i) {
        const auto it = glyphs.constFind(text.at(i));
        // An unknown character, a blank included, draws nothing but keeps its slot, because the
        // position comes from `i`. MicrWidth counts it too.
        if (it == glyphs.constEnd())
            continue;
        const double left = i * kMicrPitch + inset;
        for (const Cell &c : it.value())
            path.addRect(QRectF(left + c.x * cell, c.y * cell, c.w * cell, c.h * cell));
    }
    return path;
}

double MicrWidth(const QString &text)
{
    return text.size() * kMicrPitch;
}

} // namespace zarn::layout
