// The query builder's conditions, brackets and statements, apart from its
// windows.
#include "zarn/ad/SuperQuery.h"

#include "zarn/base/StrUtil.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/Money.h"
#include "zarn/db/SqlTranslator.h"

#include <QRegularExpression>
#include <QTime>
#include <algorithm>

namespace zarn::ad {

namespace {

// Turns conditions picked by a user into a SELECT, written twice side by side: once with the
// values in the text, for showing, and once with named parameters, for running. SQKindOf() sorts
// the field types into a few kinds, and the kind decides what a comparison number means, which
// values are needed and how they are read. TSQConditionList keeps the order, the joining words and
// the brackets, the latter only as counts on each condition, so its methods must keep those
// counts, pairs_ and maxPairs_ in step. BuildSQStatement() walks that list, while the functions at
// the end decide which tables and fields are offered at all.
QString q(const char *t) { return QString::fromLatin1(t); }

} // namespace

// A type without a kind yields nullopt, and SQOfferedFields() drops such a field. A new field type
// has to be given a place in this switch before it can be queried.
std::optional<SQKind> SQKindOf(db::FieldType type)
{
    using enum db::FieldType;
    switch (type) {
    case String:
        return SQKind::String;
    case SmallInt:
    case Integer:
    case AutoInc:
    case Double:
    case Money:
        return SQKind::Number;
    case Boolean:
        return SQKind::Logical;
    case Date:
        return SQKind::Date;
    case Time:
        return SQKind::Time;
    case DateTime:
        return SQKind::DateTime;
    case Memo:
    case LargeInt:
    case Blob:
        break;
    }
    return std::nullopt;
}

// The first five captions of the ordered kinds stand in the same order as operators[] in
// BuildSQStatement(), so entry 3, shown as "=>", is written as ">=" in the statement. Reordering
// one list without the other changes what a choice means.
QStringList SQComparisonCaptions(SQKind kind)
{
    switch (kind) {
    case SQKind::String:
        return {q("Exact"), q("Like"), q("Empty")};
    case SQKind::Logical:
        return {q("True"), q("False"), q("Empty")};
    default:
        return {q("<"), q("<="), q("="), q("=>"), q(">"), q("Between"), q("Empty")};
    }
}

QString SQJoinWord(int logic)
{
    // The order must match joins[] in BuildSQStatement(). A number outside 0 to 3 is pulled to the
    // nearest end, so -1 reads as AND and 7 as OR NOT.
    static const char *const words[] = {"AND", "OR", "AND NOT", "OR NOT"};
    return q(words[std::clamp(logic, 0, 3)]);
}

QString SQTimeFormat() { return q("hh:mm"); }

// Takes one or two digits for the hour, exactly two for the minutes, and a colon or a dot between
// them: "9:05" and "9.05" both give 09:05. "24:00" fits the pattern but is no valid QTime, so it
// is refused too.
std::optional<QTime> SQReadTime(const QString &text)
{
    static const QRegularExpression re(q("^\\s*(\\d{1,2})[:.](\\d{2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// A DataType without a kind is treated as text here, where SQKindOf() itself would give nothing.
SQKind TSQProperty::Kind() const { return SQKindOf(DataType).value_or(SQKind::String); }

bool TSQProperty::IsEmptyComparison() const
{
    // Each kind numbers its comparisons by itself, so "Empty" has a different constant for each
    // list of captions. A Comparison value can only be read together with the kind.
    switch (Kind()) {
    case SQKind::String:
        return Comparison == sqStringEmpty;
    case SQKind::Logical:
        return Comparison == sqLogicalEmpty;
    default:
        return Comparison == sqNumberEmpty;
    }
}

bool TSQProperty::IsBetween() const
{
    const SQKind k = Kind();
    return k != SQKind::String && k != SQKind::Logical && Comparison == sqBetween;
}

bool TSQProperty::Incomplete() const
{
    // True, False and Empty need no typed value. For the rest only presence is checked: "abc" in a
    // date field counts as complete and is refused later, when BuildSQStatement() reads it.
    if (Kind() == SQKind::Logical || IsEmptyComparison())
        return false;
    if (Value1.trimmed().isEmpty())
        return true;
    return IsBetween() && Value2.trimmed().isEmpty();
}

// ---- the list and its brackets -----------------------------------------------

int TSQConditionList::IndexOf(const QString &field) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i].Field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TSQConditionList::Add(const QString &field, db::FieldType type)
{
    TSQCondition c;
    c.Field = field;
    c.Prop.DataType = type;
    items_ << c;
    // Two conditions allow no bracket pair, and each one from the third on allows one more: four
    // conditions allow two. Remove() takes it back by the same rule.
    if (Count() >= 3)
        ++maxPairs_;
}

// Taking out a condition also takes out every pair that opens or closes on it, both halves at
// once, so the counts on the remaining conditions stay balanced. An index out of range does
// nothing.
void TSQConditionList::Remove(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Reading in list order, each closing bracket pairs with the nearest
    // unpaired opening one before it.
    struct Pair {
        int open, close;
    };
    // The pairs are not stored, so they are worked out from the counts. If conditions 0 and 1 open
    // one bracket each and condition 2 closes two, the result is the pairs 1-2 and 0-2; removing
    // condition 2 drops both, removing condition 1 only the first.
    QList<Pair> pairs;
    QList<int> stack;
    for (int i = 0; i < Count(); ++i) {
        for (int k = 0; k < items_[i].Prop.OpenBrackets; ++k)
            stack << i;
        for (int k = 0; k < items_[i].Prop.CloseBrackets && !stack.isEmpty(); ++k)
            pairs << Pair{stack.takeLast(), i};
    }
    int removed = 0;
    const auto drop = [&](const Pair &p) {
        --items_[p.open].Prop.OpenBrackets;
        --items_[p.close].Prop.CloseBrackets;
        ++removed;
    };
    QList<Pair> kept;
    for (const Pair &p : pairs) {
        if (p.open == index || p.close == index)
            drop(p);
        else
            kept << p;
    }
    // A new first condition gives up its outermost bracket: the pair whose
    // opening bracket was pushed first, which closes last.
    if (index == 0 && Count() > 1 && items_[1].Prop.OpenBrackets > 0) {
        const Pair *outer = nullptr;
        // If condition 1 opens two brackets that close on 2 and 3, the pair ending on 3 goes and
        // the inner one stays.
        for (const Pair &p : kept)
            if (p.open == 1 && (!outer || p.close > outer->close))
                outer = &p;
        if (outer)
            drop(*outer);
    }
    pairs_ -= removed;
    // The pairs hold indexes into the list as it was, so the condition may only go once all counts
    // have been corrected.
    items_.removeAt(index);
    if (Count() >= 2)
        --maxPairs_;
    maxPairs_ = std::max(0, maxPairs_);
}

void TSQConditionList::Swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= Count() || b >= Count() || a == b)
        return;
    // The counts are exchanged first and then travel back with the conditions, so the brackets
    // stay at their positions while field, values and joining word move.
    std::swap(items_[a].Prop.OpenBrackets, items_[b].Prop.OpenBrackets);
    std::swap(items_[a].Prop.CloseBrackets, items_[b].Prop.CloseBrackets);
    items_.swapItemsAt(a, b);
}

// A bracket needs at least three conditions, a free pair and a later condition to close on, so it
// cannot start at the last one. A condition that already closes a bracket may not open one.
bool TSQConditionList::CanAddBracket(int edited) const
{
    return Count() >= 3 && edited >= 0 && edited < Count() - 1 && pairs_ < maxPairs_ &&
           items_[edited].Prop.CloseBrackets == 0 && !PartnerCandidates(edited + 1).isEmpty();
}

QStringList TSQConditionList::PartnerCandidates(int from) const
{
    QStringList out;
    for (int i = std::max(0, from); i < Count(); ++i)
        if (items_[i].Prop.OpenBrackets == 0)
            out << items_[i].Field;
    return out;
}

// Ignores a request that breaks the rules instead of reporting it. The edited condition must not
// close a bracket and the partner must not open one, so no condition comes to do both by this way.
// The partner is an index into the whole list, not into PartnerCandidates().
void TSQConditionList::AddBracket(int edited, int partner)
{
    if (!CanAddBracket(edited) || partner <= edited || partner >= Count() || items_[partner].Prop.OpenBrackets)
        return;
    ++items_[partner].Prop.CloseBrackets;
    ++items_[edited].Prop.OpenBrackets;
    ++pairs_;
}

bool TSQConditionList::CanRemoveBracket(int edited) const
{
    return edited >= 0 && edited < Count() && items_[edited].Prop.OpenBrackets > 0;
}

void TSQConditionList::RemoveBracket(int edited)
{
    if (!CanRemoveBracket(edited))
        return;
    for (int i = edited + 1; i < Count(); ++i)
        if (items_[i].Prop.CloseBrackets > 0) {
            --items_[i].Prop.CloseBrackets;
            --items_[edited].Prop.OpenBrackets;
            --pairs_;
            return;
        }
}

// Conditions are numbered from 1 behind the resource text 8130. Writing that text as C, three
// conditions with a pair over the first two read "(C1 AND C2) OR C3".
QString TSQConditionList::LayoutText() const
{
    QString out;
    for (int i = 0; i < Count(); ++i) {
        const TSQProperty &p = items_[i].Prop;
        if (i > 0)
            out += QLatin1Char(' ') + SQJoinWord(p.Logic) + QLatin1Char(' ');
        out += QString(p.OpenBrackets, QLatin1Char('('));
        out += LoadZarnResString(8130) + QString::number(i + 1);
        out += QString(p.CloseBrackets, QLatin1Char(')'));
    }
    return out;
}

// The same layout as LayoutText(), with the edited condition and the word before it in brighter
// colours. An index that fits no condition, such as -1, highlights nothing.
QString TSQConditionList::LayoutHtml(int edited) const
{
    const auto span = [](const char *colour, const QString &text) {
        // Both values go into one arg() call, so a percent sign in the text is not taken for a
        // place marker.
        return q("<span style=\"color:%1\">%2</span>").arg(QLatin1String(colour), text.toHtmlEscaped());
    };
    QString out;
    for (int i = 0; i < Count(); ++i) {
        const TSQProperty &p = items_[i].Prop;
        const bool mine = i == edited;
        if (i > 0)
            out += q(" ") + span(mine ? "#ff0000" : "#800000", SQJoinWord(p.Logic)) + q(" ");
        out += span("#800080", QString(p.OpenBrackets, QLatin1Char('(')));
        out += span(mine ? "#008000" : "#808000", LoadZarnResString(8130) + QString::number(i + 1));
        out += span("#800080", QString(p.CloseBrackets, QLatin1Char(')')));
    }
    return q("<div align=\"center\">") + out + q("</div>");
}

// ---- the statement ---------------------------------------------------------------

namespace {

// One value of a condition: as written into the shown text and as bound.
struct SQValue {
    // The shown form carries its quotes as SQL text needs them; the bound one is the bare value in
    // its own type.
    QString shown;
    QVariant bound;
};

QVariant numberValue(db::FieldType type, const QString &text)
{
    const QString t = text.trimmed();
    if (type == db::FieldType::Money)
        if (const auto m = db::Money::parse(t))
            return QVariant::fromValue(*m);
    const double d = t.toDouble();
    // Outside Double fields a whole number is bound as an integer: 12 goes as qint64 and 12.5 as
    // double. Money normally returns above and comes here only if Money::parse() gives nothing.
    if (type != db::FieldType::Double && d == double(qint64(d)))
        return qint64(d);
    return d;
}

QDate readDate(const QString &text)
{
    const auto d = db::readShortDate(text.trimmed());
    // Stops the whole statement; the message carries the expected date format so that the user can
    // correct the entry.
    if (!d)
        throw EZarnException(6023, {}, {db::shortDateFormat().toUpper()});
    return *d;
}

QTime readTime(const QString &text)
{
    const auto t = SQReadTime(text);
    if (!t)
        throw EZarnException(6136, {}, {SQTimeFormat().toUpper()});
    return *t;
}

SQValue valueOf(const TSQProperty &p, const QString &text)
{
    switch (p.Kind()) {
    case SQKind::Number:
        return {text.trimmed(), numberValue(p.DataType, text)};
    case SQKind::Date: {
        const QDate d = readDate(text);
        // The date is typed in the short format of the program but shown in ISO order, whatever
        // that format is.
        return {QLatin1Char('\'') + d.toString(q("yyyy-MM-dd")) + QLatin1Char('\''), d};
    }
    case SQKind::Time:
        return {QLatin1Char('\'') + text + QLatin1Char('\''), readTime(text)};
    case SQKind::DateTime: {
        const QString t = text.trimmed();
        // The text is split at the first blank, the date before it and the time after it. A date
        // alone stands for its midnight, and a bad half throws the message for a date or for a
        // time.
        const qsizetype blank = t.indexOf(QLatin1Char(' '));
        const QDate d = readDate(blank < 0 ? t : t.left(blank));
        const QTime tm = blank < 0 ? QTime(0, 0) : readTime(t.mid(blank + 1));
        const QDateTime dt(d, tm);
        return {QLatin1Char('\'') + dt.toString(q("yyyy-MM-dd HH:mm")) + QLatin1Char('\''), dt};
    }
    default:
        return {text, text};
    }
}

} // namespace

TSQStatement BuildSQStatement(const QString &table, const TSQConditionList &conditions)
{
    // All conditions are checked before anything is written, so an incomplete one is reported
    // ahead of any unreadable value.
    for (int i = 0; i < conditions.Count(); ++i)
        if (conditions.At(i).Prop.Incomplete())
            throw EZarnException(6135);
    // For an Integer field F of table T, less than 12, Text ends in "< 12" and BoundText in "<
    // :P0", with P0 bound to 12.
    TSQStatement st;
    st.Text = q("SELECT * FROM ") + table;
    st.BoundText = st.Text;
    // Everything but the values must go through this, or the shown statement and the one that runs
    // drift apart.
    const auto both = [&st](const QString &text) {
        st.Text += text;
        st.BoundText += text;
    };
    const auto value = [&st](const QString &shown, const QVariant &bound) {
        // The number of parameters so far gives the next name, so names are unique and follow the
        // order of the text; a Between uses two, such as P0 and P1.
        const QString name = q("P%1").arg(st.Params.size());
        st.Text += shown;
        st.BoundText += QLatin1Char(':') + name;
        st.Params.insert(name, bound);
    };
    if (conditions.Count() > 0)
        both(q(" WHERE "));
    static const char *const joins[] = {" AND ", " OR ", " AND NOT ", " OR NOT "};
    static const char *const operators[] = {" < ", " <= ", " = ", " >= ", " > "};
    for (int i = 0; i < conditions.Count(); ++i) {
        const TSQCondition &c = conditions.At(i);
        const TSQProperty &p = c.Prop;
        const int logic = std::clamp(p.Logic, 0, 3);
        // The first condition has nothing to be joined to, so of its joining word only the NOT is
        // kept. It is written before the opening brackets and so negates the whole group that
        // starts there.
        if (i > 0)
            both(QLatin1String(joins[logic]));
        else if (logic == sqAndNot || logic == sqOrNot)
            both(q("NOT "));
        both(QString(p.OpenBrackets, QLatin1Char('(')));
        const QString column = table + q(".[") + c.Field + QLatin1Char(']');
        const SQKind kind = p.Kind();
        // Text is compared without regard to case: the column goes through UPPER and the typed
        // value through toUpper(). One without the other would miss "Berber" when "berber" is
        // typed.
        both(kind == SQKind::String ? q(" UPPER(") + column + q(") ") : QLatin1Char(' ') + column + QLatin1Char(' '));
        if (p.IsEmptyComparison()) {
            both(q(" IS NULL"));
        } else if (kind == SQKind::String) {
            const QString upper = p.Value1.toUpper();
            // Only the shown text needs its quotes doubled: O'Neil is shown as 'O''NEIL' and bound
            // as O'NEIL. The copy keeps upper unchanged, since replace() works in place.
            const QString shown = QString(upper).replace(QLatin1Char('\''), q("''"));
            if (p.Comparison == sqLike) {
                both(q(" LIKE "));
                // What runs matches the typed text as itself: its own '%'
                // and '_' are no wildcards.
                value(q("'%") + shown + q("%'"), db::likeContains(upper));
            } else {
                both(q(" = "));
                value(QLatin1Char('\'') + shown + QLatin1Char('\''), upper);
            }
        } else if (kind == SQKind::Logical) {
            both(q(" = "));
            value(p.Comparison == sqTrue ? q("TRUE") : q("FALSE"), p.Comparison == sqTrue);
        } else if (p.Comparison == sqBetween) {
            const SQValue a = valueOf(p, p.Value1), b = valueOf(p, p.Value2);
            both(q(" BETWEEN "));
            value(a.shown, a.bound);
            both(q(" AND "));
            value(b.shown, b.bound);
        } else {
            const SQValue a = valueOf(p, p.Value1);
            // Between and Empty are dealt with above, which leaves 0 to 4 here; the clamp keeps
            // any other number inside the array.
            both(QLatin1String(operators[std::clamp(p.Comparison, 0, 4)]));
            value(a.shown, a.bound);
        }
        both(QString(p.CloseBrackets, QLatin1Char(')')));
    }
    return st;
}

// ---- the registry ------------------------------------------------------------------

namespace {

// Tables that hold log-on secrets: password hashes, tickets, failures.
bool secretTable(const QString &name)
{
    // The names are compared whole and without case. A further table of this sort has to be added
    // here to stay out of SQOfferedTables() and everything that asks it.
    for (const char *t : {"NAMES", "LOGONTICKETS", "LOGONFAILS"})
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Fields that hold a secret in a table otherwise offered.
bool secretField(const QString &table, const QString &field)
{
    return table.compare(q("Sys"), Qt::CaseInsensitive) == 0 &&
           field.compare(q("MGROVRRIDE"), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList SQOfferedTables()
{
    QStringList out;
    for (const db::TableDef *t : db::SchemaRegistry::instance().tables())
        if (!secretTable(t->name) && !db::isTemporaryName(t->name))
            out << t->name;
    // Sorted without case, so names in capitals and in mixed case stand together in the list.
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// Asks the very list that is offered, so a name can never pass here and be missing there. The list
// is built anew on each call.
bool SQTableOffered(const QString &name) { return SQOfferedTables().contains(name, Qt::CaseInsensitive); }

QList<db::FieldDef> SQOfferedFields(const QString &table)
{
    QList<db::FieldDef> out;
    // An empty result covers a secret, a temporary and an unknown table alike, so the fields of a
    // hidden table stay hidden even when it is named directly.
    if (!SQTableOffered(table))
        return out;
    const db::TableDef *def = db::SchemaRegistry::instance().find(table);
    if (!def)
        return out;
    // Memo, LargeInt and Blob fields fall out here because they have no kind. The table's name is
    // taken from its definition, not from the caller's spelling.
    for (const db::FieldDef &f : def->fields)
        if (SQKindOf(f.type) && !secretField(def->name, f.name))
            out << f;
    return out;
}

} // namespace zarn::ad
