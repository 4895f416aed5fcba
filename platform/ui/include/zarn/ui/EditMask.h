#pragma once
// Edit masks in the old platform's syntax, worked without any widget: a mask
// is up to three fields split by ';' — the pattern; whether literals are
// stored ("0" = not stored, anything else or absent = stored); the blank
// shown in unfilled positions (default '_').
//
// Pattern: '0' digit required, '9' digit optional, '#' digit or sign
// (optional), 'L'/'l' letter, 'A'/'a' letter or digit, 'C'/'c' any character
// (capital = required); '>' upper case from here, '<' lower case, "<>" as
// typed; '\' makes the next character a literal; '!' puts the unfilled
// optional positions of a group first instead of last; '_' a literal blank;
// anything else (':' and '/' included) a literal shown as written.
//
// Values are held as one slot per position: a literal's slot holds its
// character, an editable one the character typed or nothing (null QChar).
// The blank is for showing only: the text to store has a blank ' ' where a
// position is unfilled.

#include <QChar>
#include <QString>
#include <optional>
#include <vector>

namespace zarn::ui {

class EditMask {
public:
    using Slots = std::vector<QChar>;

    EditMask() = default;
    explicit EditMask(const QString &mask);

    const QString &mask() const { return mask_; }
    bool isEmpty() const { return positions_.empty(); }
    int size() const { return int(positions_.size()); }
    QChar blank() const { return blank_; }
    bool savesLiterals() const { return saveLiterals_; }
    bool leadingBlanks() const { return leading_; }

    bool isLiteral(int pos) const;
    bool isRequired(int pos) const;
    // Whether any position is a literal.
    bool hasLiteralChars() const;
    // `c` as it is held at `pos` (its case set by the mask); nothing when it
    // does not fit there or `pos` is a literal.
    std::optional<QChar> fit(int pos, QChar c) const;

    // The first editable position at or after `from`, the last one before
    // `before`; -1 when there is none.
    int nextEditable(int from) const;
    int prevEditable(int before) const;

    Slots emptySlots() const;
    // The cells of a stored value; nothing when it does not fit the mask (it
    // is then shown as stored).
    std::optional<Slots> laidOut(const QString &value) const;
    // The cells of a text as the mask shows it (the blank where unfilled);
    // nothing when it is not in that form.
    std::optional<Slots> readShown(const QString &shown) const;
    // Types `c` at `cursor` as a user would: it goes to the next editable
    // position, or, when it is the next literal and only optional positions
    // stand before it, moves past that literal. Answers the new cursor, or
    // nothing when it is refused (the cells unchanged).
    std::optional<int> type(Slots &cells, int cursor, QChar c) const;
    // The cells of `input` typed into an empty edit, refused characters
    // dropped (pasted text is typed so too).
    Slots typed(const QString &input) const;
    // Clears the editable positions in [from, to).
    void clear(Slots &cells, int from, int to) const;

    // Shown: literals and typed characters, the blank where unfilled.
    QString shownText(const Slots &cells) const;
    // To store: literals only when stored, ' ' where unfilled; with '!' a
    // group's typed characters stand at its end.
    QString editText(const Slots &cells) const;
    // The text an edit with nothing typed stores.
    QString emptyText() const { return editText(emptySlots()); }
    bool isBlank(const Slots &cells) const;
    // Every required position filled.
    bool isComplete(const Slots &cells) const;

    // A stored value as the mask shows it; as stored when it does not fit.
    QString shownValue(const QString &value) const;

private:
    enum class Case { AsTyped, Upper, Lower };
    struct Position {
        QChar code; // null for a literal
        QChar literal;
        Case letterCase = Case::AsTyped;
    };
    // Groups of editable positions between literals: [first, end).
    struct Group {
        int first;
        int end;
    };
    bool fillGroup(Slots &cells, const Group &g, const QString &text) const;
    std::optional<Slots> laidOutPositionally(const QString &value, bool withLiterals) const;
    std::optional<Slots> laidOutByGroups(const QString &value) const;
    std::vector<Group> groups() const;
    int editableCount() const;

    QString mask_;
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    bool leading_ = false;
    QChar blank_ = QLatin1Char('_');
};

} // namespace zarn::ui
