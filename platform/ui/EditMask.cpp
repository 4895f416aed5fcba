/*
 * Turns a mask into a list of positions, each a literal or a code for what may be typed, and uses
 * it to move text between its stored, edited and shown forms. The common form is Slots, one
 * character per position, with literals already in place and a null for each unfilled position.
 * Stored values are laid out into slots, keystrokes fill them one at a time, and shownText or
 * editText writes them back out. A value that does not fit is refused rather than altered.
 */
#include "zarn/ui/EditMask.h"

#include <QStringList>
#include <algorithm>

namespace zarn::ui {

namespace {

// The mask's fields split at ';' not escaped by '\'.
QStringList maskFields(const QString &mask)
{
    // At most three fields are made, so later semicolons belong to the third: "00;0;;" gives "00",
    // "0" and ";", making the semicolon the blank. Escapes are copied with their backslash, for
    // the constructor to resolve.
    QStringList fields{QString()};
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            fields.last() += c;
            fields.last() += mask.at(++i);
        } else if (c == QLatin1Char(';') && fields.size() < 3) {
            fields.append(QString());
        } else {
            fields.last() += c;
        }
    }
    return fields;
}

bool isDigit(QChar c)
{
    // Limited to ASCII digits on purpose of the range test; QChar::isDigit would also accept
    // digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

EditMask::EditMask(const QString &mask) : mask_(mask)
{
    const QStringList fields = maskFields(mask);
    // Only a second field of "0" drops literals from the saved text; any other content keeps them,
    // and a missing field leaves the member's default.
    if (fields.size() > 1)
        saveLiterals_ = fields.at(1).trimmed() != QLatin1String("0");
    if (fields.size() > 2 && !fields.at(2).isEmpty())
        blank_ = fields.at(2).at(0);
    const QString &pattern = fields.at(0);
    Case letterCase = Case::AsTyped;
    // Case marks and '!' take no position themselves. "!90:00" gives five positions, with codes 9,
    // 0, 0, 0 around a literal colon, and sets leading_. A case mark applies to the positions that
    // follow it, while '!' applies to the whole mask wherever it stands.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        switch (c.unicode()) {
        case '\\':
            // A backslash makes the next character a literal even if it is a code; one at the very
            // end of the pattern adds nothing.
            if (i + 1 < pattern.size())
                positions_.push_back({QChar(), pattern.at(++i), letterCase});
            continue;
        case '>':
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('<')) {
                ++i;
                letterCase = Case::AsTyped;
            } else {
                letterCase = Case::Upper;
            }
            continue;
        case '<': letterCase = Case::Lower; continue;
        case '!': leading_ = true; continue;
        case '_': positions_.push_back({QChar(), QLatin1Char(' '), letterCase}); continue;
        case '0':
        case '9':
        case '#':
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c': positions_.push_back({c, QChar(), letterCase}); continue;
        default: positions_.push_back({QChar(), c, letterCase}); continue;
        }
    }
}

bool EditMask::isLiteral(int pos) const
{
    return pos >= 0 && pos < size() && positions_[std::size_t(pos)].code.isNull();
}

bool EditMask::isRequired(int pos) const
{
    if (pos < 0 || pos >= size())
        return false;
    const QChar code = positions_[std::size_t(pos)].code;
    return code == QLatin1Char('0') || code == QLatin1Char('L') || code == QLatin1Char('A')
           || code == QLatin1Char('C');
}

bool EditMask::hasLiteralChars() const
{
    for (int i = 0; i < size(); ++i)
        if (isLiteral(i))
            return true;
    return false;
}

int EditMask::editableCount() const
{
    int n = 0;
    for (int i = 0; i < size(); ++i)
        n += isLiteral(i) ? 0 : 1;
    return n;
}

std::optional<QChar> EditMask::fit(int pos, QChar c) const
{
    // A null character is refused because null in a slot means unfilled.
    if (pos < 0 || pos >= size() || isLiteral(pos) || c.isNull())
        return std::nullopt;
    const Position &p = positions_[std::size_t(pos)];
    bool fits = false;
    switch (p.code.unicode()) {
    case '0':
    case '9': fits = isDigit(c); break;
    case '#': fits = isDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-'); break;
    case 'L':
    case 'l': fits = c.isLetter(); break;
    case 'A':
    case 'a': fits = c.isLetter() || isDigit(c); break;
    default: fits = c.isPrint(); break;
    }
    if (!fits)
        return std::nullopt;
    // The character comes back in the case the position asks for, so typing 'a' in an upper-case
    // position gives 'A'. Code that lays out stored text compares the result with the original and
    // refuses a difference.
    if (p.letterCase == Case::Upper)
        return c.toUpper();
    if (p.letterCase == Case::Lower)
        return c.toLower();
    return c;
}

int EditMask::nextEditable(int from) const
{
    for (int i = std::max(from, 0); i < size(); ++i)
        if (!isLiteral(i))
            return i;
    return -1;
}

int EditMask::prevEditable(int before) const
{
    // before is exclusive, so passing the cursor position finds the nearest editable position to
    // its left; a value past the end is brought back to size().
    for (int i = std::min(before, size()) - 1; i >= 0; --i)
        if (!isLiteral(i))
            return i;
    return -1;
}

// Finds the runs of editable positions between literals, with end exclusive: "!90:00" gives {0, 2}
// and {3, 5}.
std::vector<EditMask::Group> EditMask::groups() const
{
    std::vector<Group> out;
    for (int i = 0; i < size();) {
        if (isLiteral(i)) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < size() && !isLiteral(i))
            ++i;
        out.push_back({first, i});
    }
    return out;
}

EditMask::Slots EditMask::emptySlots() const
{
    Slots cells(positions_.size());
    for (int i = 0; i < size(); ++i)
        if (isLiteral(i))
            cells[std::size_t(i)] = positions_[std::size_t(i)].literal;
    return cells;
}

bool EditMask::fillGroup(Slots &cells, const Group &g, const QString &text) const
{
    // With '!' short text is pushed to the end of its group: "9" in a group of two gets offset 1.
    // On a false return cells may be partly filled, so callers must discard them.
    const int n = g.end - g.first;
    if (text.size() > n)
        return false;
    // Stored blanks stand for unfilled positions; a stored character must be
    // one the position holds as it is, or showing would change it.
    const int offset = leading_ ? n - int(text.size()) : 0;
    for (int k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        const int pos = g.first + offset + k;
        if (c == QLatin1Char(' ')) {
            cells[std::size_t(pos)] = QChar();
            continue;
        }
        if (fit(pos, c) != c)
            return false;
        cells[std::size_t(pos)] = c;
    }
    return true;
}

std::optional<EditMask::Slots> EditMask::laidOutPositionally(const QString &value, bool withLiterals) const
{
    if (value.size() != (withLiterals ? size() : editableCount()))
        return std::nullopt;
    Slots cells = emptySlots();
    // Walks the value beside the mask. It moves past a literal only when the value carries
    // literals, so both "09:30" and "0930" line up with "00:00".
    int at = 0;
    for (int i = 0; i < size(); ++i) {
        if (isLiteral(i)) {
            if (withLiterals && value.at(at++) != positions_[std::size_t(i)].literal)
                return std::nullopt;
            continue;
        }
        const QChar c = value.at(at++);
        if (c == QLatin1Char(' '))
            continue;
        if (fit(i, c) != c)
            return std::nullopt;
        cells[std::size_t(i)] = c;
    }
    return cells;
}

std::optional<EditMask::Slots> EditMask::laidOutByGroups(const QString &value) const
{
    // Each group takes the text up to the literals that follow it, so a value
    // stored with fewer characters in a group ("9:30" under "!90:00") fits.
    Slots cells = emptySlots();
    int at = 0;
    for (int i = 0; i < size();) {
        if (isLiteral(i)) {
            if (at >= value.size() || value.at(at) != positions_[std::size_t(i)].literal)
                return std::nullopt;
            ++at;
            ++i;
            continue;
        }
        Group g{i, i};
        while (g.end < size() && !isLiteral(g.end))
            ++g.end;
        QString literals;
        for (int j = g.end; j < size() && isLiteral(j); ++j)
            literals += positions_[std::size_t(j)].literal;
        // The group's text ends where the whole run of following literals next appears, or at the
        // end of the value when none follow. For "9:30" under "!90:00" that is index 1, so "9"
        // goes to position 1 and "30" fills positions 3 and 4.
        const int stop = literals.isEmpty() ? int(value.size()) : int(value.indexOf(literals, at));
        if (stop < 0 || !fillGroup(cells, g, value.mid(at, stop - at)))
            return std::nullopt;
        at = stop;
        i = g.end;
    }
    // Text left over after the last position means the value is longer than the mask can hold.
    if (at != value.size())
        return std::nullopt;
    return cells;
}

std::optional<EditMask::Slots> EditMask::laidOut(const QString &value) const
{
    if (value.isEmpty())
        return emptySlots();
    // The strictest reading comes first: full length with literals, then the exact count without
    // them, and only then the looser split by groups.
    if (auto s = laidOutPositionally(value, true))
        return s;
    if (!hasLiteralChars()) {
        // Fewer characters than positions: they stand first, or last with '!'.
        Slots cells = emptySlots();
        if (fillGroup(cells, {0, size()}, value))
            return cells;
        return std::nullopt;
    }
    if (auto s = laidOutPositionally(value, false))
        return s;
    return laidOutByGroups(value);
}

std::optional<EditMask::Slots> EditMask::readShown(const QString &shown) const
{
    if (shown.size() != size())
        return std::nullopt;
    Slots cells = emptySlots();
    for (int i = 0; i < size(); ++i) {
        const QChar c = shown.at(i);
        if (isLiteral(i)) {
            if (c != positions_[std::size_t(i)].literal)
                return std::nullopt;
        } else if (c != blank_) {
            // The blank character has already been taken as unfilled, even where the position
            // could hold it; anything else must be held unchanged.
            if (fit(i, c) != c)
                return std::nullopt;
            cells[std::size_t(i)] = c;
        }
    }
    return cells;
}

std::optional<int> EditMask::type(Slots &cells, int cursor, QChar c) const
{
    const auto pastLiterals = [this](int pos) {
        while (pos < size() && isLiteral(pos))
            ++pos;
        return pos;
    };
    // Literals before the next editable position are skipped, and a character that fits there wins
    // over one that matches a literal. Under "00:00", typing "12" fills the first group and puts
    // the cursor at 3, past the colon.
    const int p = nextEditable(cursor);
    if (p >= 0) {
        if (const auto held = fit(p, c)) {
            cells[std::size_t(p)] = *held;
            return pastLiterals(p + 1);
        }
    }
    // The literal the cursor has just passed, typed as well.
    if (cursor > 0 && isLiteral(cursor - 1) && positions_[std::size_t(cursor - 1)].literal == c)
        return cursor;
    // The literal that ends this group: the group is done when what is left
    // unfilled in it is optional.
    int q = cursor;
    while (q < size() && !isLiteral(q))
        ++q;
    if (q >= size() || positions_[std::size_t(q)].literal != c)
        return std::nullopt;
    int first = q;
    while (first > 0 && !isLiteral(first - 1))
        --first;
    // Works on a copy, so a refused keystroke leaves the caller's cells as they were.
    Slots tried = cells;
    // Closing a group moves its characters to the end first. Under "!90:00", "9" lands in position
    // 0; the colon moves it to position 1, the required one, and the cursor goes to 3. Without '!'
    // position 1 would still be empty and the colon refused.
    if (leading_) {
        QString typedChars;
        for (int i = first; i < q; ++i)
            if (!tried[std::size_t(i)].isNull())
                typedChars += tried[std::size_t(i)];
        for (int i = first; i < q; ++i)
            tried[std::size_t(i)] = QChar();
        for (int k = 0; k < typedChars.size(); ++k)
            tried[std::size_t(q - int(typedChars.size()) + k)] = typedChars.at(k);
    }
    for (int i = first; i < q; ++i)
        if (isRequired(i) && tried[std::size_t(i)].isNull())
            return std::nullopt;
    cells = tried;
    return pastLiterals(q + 1);
}

EditMask::Slots EditMask::typed(const QString &input) const
{
    Slots cells = emptySlots();
    int cursor = 0;
    // Characters that type refuses are skipped and the cursor stays, so pasted text keeps whatever
    // fits.
    for (const QChar c : input)
        if (const auto next = type(cells, cursor, c))
            cursor = *next;
    return cells;
}

void EditMask::clear(Slots &cells, int from, int to) const
{
    // Literals are left in place, since shownText would otherwise show them as blanks.
    for (int i = std::max(from, 0); i < std::min(to, size()); ++i)
        if (!isLiteral(i))
            cells[std::size_t(i)] = QChar();
}

QString EditMask::shownText(const Slots &cells) const
{
    QString out;
    out.reserve(size());
    // Gives exactly one character per position, the length that readShown insists on.
    for (int i = 0; i < size(); ++i) {
        const QChar c = cells[std::size_t(i)];
        out += c.isNull() ? blank_ : c;
    }
    return out;
}

QString EditMask::editText(const Slots &cells) const
{
    Slots held = cells;
    // Each group is packed to its end on a copy, leaving the caller's cells alone. With one
    // character typed in positions 0 and 1, k is -1 and then 0, so the first becomes unfilled and
    // the second takes the character.
    if (leading_) {
        for (const Group &g : groups()) {
            QString typedChars;
            for (int i = g.first; i < g.end; ++i)
                if (!held[std::size_t(i)].isNull())
                    typedChars += held[std::size_t(i)];
            for (int i = g.first; i < g.end; ++i) {
                const int k = i - (g.end - int(typedChars.size()));
                held[std::size_t(i)] = k >= 0 ? typedChars.at(k) : QChar();
            }
        }
    }
    QString out;
    for (int i = 0; i < size(); ++i) {
        if (isLiteral(i) && !saveLiterals_)
            continue;
        const QChar c = held[std::size_t(i)];
        // Unfilled positions are saved as spaces, which laidOut reads back as unfilled. Cells with
        // nothing typed therefore do not give an empty string; isBlank is the test for that.
        out += c.isNull() ? QLatin1Char(' ') : c;
    }
    return out;
}

bool EditMask::isBlank(const Slots &cells) const
{
    for (int i = 0; i < size(); ++i)
        if (!isLiteral(i) && !cells[std::size_t(i)].isNull())
            return false;
    return true;
}

bool EditMask::isComplete(const Slots &cells) const
{
    // Only required positions count, so a mask made of optional ones is complete even when blank.
    for (int i = 0; i < size(); ++i)
        if (isRequired(i) && cells[std::size_t(i)].isNull())
            return false;
    return true;
}

QString EditMask::shownValue(const QString &value) const
{
    // An empty value stays empty here instead of showing a row of blanks and literals.
    if (isEmpty() || value.isEmpty())
        return value;
    const auto cells = laidOut(value);
    return cells ? shownText(*cells) : value;
}

} // namespace zarn::ui
