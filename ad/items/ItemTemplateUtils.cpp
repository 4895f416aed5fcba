/*
 * Expands item text masks, in which placeholders such as <%DESC%> stand for other fields of the
 * same item, and checks those masks for bad tags and circular use. One fixed table ties each field
 * to its tag, display name, columns and width, and its row index doubles as the field's enum
 * value. A single scanner, NextTemplateField, splits masks for checking, dependency search and
 * expansion alike. ExpandTemplate starts from one changed field, rebuilds the fields whose masks
 * use it, then follows the fields that use those, reporting each new value through a callback.
 */
#include "zarn/ad/ItemTemplateUtils.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/db/DataSet.h"

namespace zarn::ad {

namespace {

struct FieldInfo {
    const char *tag;
    const char *name;
    // A null case column means the template row holds no case mode for the field, as with Family
    // and Colour.
    TemplateFieldColumns columns;
};

// In the fixed order of the fields: every list and loop follows it.
const FieldInfo kFields[kTemplateFieldCount] = {
    {"<%DESC%>", "Description", {"DESC", "DESCCASE", "DESC", 35}},
    {"<%FAMILY%>", "Family", {"FAMILY", nullptr, "SORTKEY", 35}},
    {"<%COLOUR%>", "Colour", {"COLOUR", nullptr, "SORTCOLOUR", 35}},
    {"<%ALIASNAME%>", "Alias Name", {"ALIASNAME", "ANAMECASE", "ALIASNAME", 15}},
    {"<%ALIASDESC%>", "Alias Description", {"ALIASDESC", "ADESCCASE", "ALIASLDESC", 35}},
    {"<%ALIASNO%>", "Alias Number", {"ALIASNO", "ANOCASE", "ALIASNO", 15}},
    {"<%REALNAME%>", "Real Name", {"REALNAME", "RNAMECASE", "REALNAME", 15}},
    {"<%REALDESC%>", "Real Description", {"REALDESC", "RDESCCASE", "REALLDESC", 35}},
    {"<%REALNO%>", "Real Number", {"REALNO", "RNOCASE", "REALNO", 15}},
};

// The loops here end on this test, so tfNone and tfInvalid must not lie below kTemplateFieldCount.
bool isField(TTemplateField f)
{
    return f < kTemplateFieldCount;
}

TTemplateField fieldAt(int i)
{
    return TTemplateField(i);
}

} // namespace

// A value that is no field gets the Description row, so the returned reference is valid for every
// input.
const TemplateFieldColumns &TemplateColumns(TTemplateField f)
{
    return kFields[isField(f) ? f : 0].columns;
}

QString TemplateFieldTag(TTemplateField f)
{
    return isField(f) ? QLatin1String(kFields[f].tag) : QString();
}

QString TemplateFieldName(TTemplateField f)
{
    return isField(f) ? QLatin1String(kFields[f].name) : QString();
}

TTemplateField TemplateFieldFromTag(const QString &text)
{
    if (text.isEmpty())
        return tfNone;
    const QString upper = text.toUpper();
    for (int i = 0; i < kTemplateFieldCount; ++i)
        if (upper == QLatin1String(kFields[i].tag))
            return fieldAt(i);
    return tfInvalid;
}

TTemplateField TemplateFieldFromName(const QString &text)
{
    if (text.isEmpty())
        return tfNone;
    const QString upper = text.toUpper();
    // Table names are in mixed case, unlike the tags, so both sides are raised before comparing.
    for (int i = 0; i < kTemplateFieldCount; ++i)
        if (upper == QString::fromLatin1(kFields[i].name).toUpper())
            return fieldAt(i);
    return tfInvalid;
}

// Cuts the next placeholder off the front of `rest`. "A<%DESC%>B" gives prefix "A", rest "B" and
// Description. With no "<%", both strings stay untouched; with an opening that never closes,
// prefix takes the text before it and rest begins at the "<%". Both cases return tfNone, so
// callers treat what is left as plain text.
TTemplateField NextTemplateField(QString &prefix, QString &rest)
{
    const qsizetype open = rest.indexOf(QLatin1String("<%"));
    if (open < 0)
        return tfNone;
    prefix = rest.left(open);
    rest = rest.mid(open);
    // Counted from the "<%" itself, so "<%>" closes on the opening's "%".
    const qsizetype close = rest.indexOf(QLatin1String("%>"));
    if (close < 0)
        return tfNone;
    const QString tag = rest.left(close + 2);
    rest = rest.mid(close + 2);
    return TemplateFieldFromTag(tag);
}

// Scanning stops at the first tag that names no field, so "<%FAMILY%><%X%><%COLOUR%>" yields
// Family alone.
TTemplateFields TemplateFieldsUsed(const QString &mask)
{
    TTemplateFields used;
    QString rest = mask, prefix;
    while (!rest.isEmpty()) {
        const TTemplateField f = NextTemplateField(prefix, rest);
        if (!isField(f))
            break;
        used.add(f);
    }
    return used;
}

// A blank mask passes. Otherwise an unknown tag is reported ahead of use of the field itself, and
// that ahead of a mask without placeholders. An unclosed "<%" counts as plain text, so "abc
// <%DESC" gives fmcNoField.
TFieldMaskCheck CheckFieldMask(const QString &mask, TTemplateField ownField)
{
    if (mask.trimmed().isEmpty())
        return fmcOK;
    TTemplateFields used;
    QString rest = mask, prefix;
    while (!rest.isEmpty()) {
        const TTemplateField f = NextTemplateField(prefix, rest);
        if (f == tfInvalid)
            return fmcInvalidField;
        if (f == tfNone)
            break;
        used.add(f);
    }
    if (used.contains(ownField))
        return fmcOwnField;
    if (used.isEmpty())
        return fmcNoField;
    return fmcOK;
}

int FieldMaskCheckMessage(TFieldMaskCheck check)
{
    switch (check) {
    case fmcInvalidField:
        return 6521;
    case fmcOwnField:
        return 6522;
    case fmcNoField:
        return 6523;
    case fmcOK:
        break;
    }
    return 0;
}

TItemTemplate TItemTemplate::fromRow(const db::DataSet &tmpl)
{
    TItemTemplate t;
    for (int i = 0; i < kTemplateFieldCount; ++i) {
        const TemplateFieldColumns &c = kFields[i].columns;
        t.masks[size_t(i)] = tmpl[QLatin1String(c.maskColumn)].asString();
        // The upper-case default agrees with ApplyTemplateCase, which raises Family and Colour
        // whatever the mode.
        t.cases[size_t(i)] = c.caseColumn ? tmpl[QLatin1String(c.caseColumn)].asInteger() : int(tcUpper);
    }
    return t;
}

namespace {

std::array<TTemplateFields, kTemplateFieldCount> usedByEach(const TItemTemplate &t)
{
    std::array<TTemplateFields, kTemplateFieldCount> used;
    for (int i = 0; i < kTemplateFieldCount; ++i)
        used[size_t(i)] = TemplateFieldsUsed(t.masks[size_t(i)]);
    return used;
}

} // namespace

// Collects the field itself and all fields that depend on it, directly or through others. Repeated
// passes are needed because a dependency may point to a later row: if Description uses Real Name
// and Real Name uses Alias Number, blocking Alias Number adds Real Name in pass one and
// Description in pass two.
TTemplateFields BlockedFields(const TItemTemplate &t, TTemplateField field)
{
    const auto used = usedByEach(t);
    TTemplateFields blocked;
    blocked.add(field);
    // Each pass adds the fields that use one already blocked; a field added
    // once stays, so at most nine passes add anything.
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < kTemplateFieldCount; ++i) {
            if (blocked.contains(fieldAt(i)))
                continue;
            for (int j = 0; j < kTemplateFieldCount; ++j)
                if (blocked.contains(fieldAt(j)) && used[size_t(i)].contains(fieldAt(j))) {
                    blocked.add(fieldAt(i));
                    grew = true;
                    break;
                }
        }
    }
    return blocked;
}

// Tests the new mask on a copy, leaving the template unchanged. If Alias Name uses Description and
// Description is to use Alias Name, the walk goes from Description to Alias Name and back, giving
// true. A mask naming its own field is caught in the first step. Only loops through `field` count.
bool MaskMakesCycle(const TItemTemplate &t, TTemplateField field, const QString &newMask)
{
    if (!isField(field))
        return false;
    TItemTemplate changed = t;
    changed.masks[field] = newMask;
    const auto used = usedByEach(changed);
    // Walk from `field` to the fields that use it, each visited once.
    TTemplateFields visited;
    // Fields are pushed once at most, so one slot per field is enough.
    std::array<TTemplateField, kTemplateFieldCount> stack{};
    int top = 0;
    stack[size_t(top++)] = field;
    while (top > 0) {
        const TTemplateField from = stack[size_t(--top)];
        for (int i = 0; i < kTemplateFieldCount; ++i) {
            if (!used[size_t(i)].contains(from))
                continue;
            if (fieldAt(i) == field)
                return true;
            if (!visited.contains(fieldAt(i))) {
                visited.add(fieldAt(i));
                stack[size_t(top++)] = fieldAt(i);
            }
        }
    }
    return false;
}

QString ApplyTemplateCase(const QString &text, int caseMode, TTemplateField target)
{
    if (target == tfFamily || target == tfColour)
        return text.toUpper();
    switch (caseMode) {
    case tcMixed:
        return ItemMixedCase(text);
    case tcLower:
        return text.toLower();
    case tcUpper:
        return text.toUpper();
    default:
        return text;
    }
}

// Returns nothing when the mask doesn't use `changed` or the text comes out empty, so the target
// keeps its value. Case is applied to the whole result, literal text included:
// "<%FAMILY%>-<%COLOUR%>" with "Oak" and "Red" becomes "OAK-RED" under tcUpper.
std::optional<QString> ExpandFieldMask(TTemplateField changed, const QString &mask, int caseMode,
                                       TTemplateField target, const TTemplateValues &values)
{
    if (!TemplateFieldsUsed(mask).contains(changed))
        return std::nullopt;
    QString result, rest = mask;
    for (;;) {
        // Fresh on each turn, because NextTemplateField leaves it alone when no "<%" remains; an
        // older prefix would be added twice.
        QString prefix;
        const TTemplateField f = NextTemplateField(prefix, rest);
        if (isField(f)) {
            result += prefix + values[f];
            continue;
        }
        if (f == tfNone)
            result += prefix + rest;
        else // a placeholder naming no field: it and the text before it are dropped
            result += rest;
        break;
    }
    if (result.isEmpty())
        return std::nullopt;
    return ApplyTemplateCase(result, caseMode, target);
}

namespace {

// Works depth first. `done` and `values` are shared by all levels, so a target is stored at most
// once, built from the values as they stand when it is first reached, and recursion ends even if
// masks form a loop.
void cascade(const TItemTemplate &t, TTemplateField changed, TTemplateValues &values, TTemplateFields &done,
             const std::function<void(TTemplateField, const QString &)> &store)
{
    for (int i = 0; i < kTemplateFieldCount; ++i) {
        const TTemplateField target = fieldAt(i);
        if (done.contains(target))
            continue;
        const std::optional<QString> r = ExpandFieldMask(changed, t.masks[size_t(i)], t.cases[size_t(i)], target, values);
        if (!r)
            continue;
        done.add(target);
        // Cut before storing and recursing, so dependent fields build on the shortened text: a
        // 20-character Alias Name passes on its first 15.
        values[size_t(i)] = r->left(TemplateColumns(target).width);
        store(target, values[size_t(i)]);
        cascade(t, target, values, done, store);
    }
}

} // namespace

// `values` must already hold the new text of `changed`, which is read from there and never passed
// to `store`.
void ExpandTemplate(const TItemTemplate &t, TTemplateField changed, TTemplateValues &values,
                    const std::function<void(TTemplateField, const QString &)> &store)
{
    if (!isField(changed))
        return;
    TTemplateFields done;
    // Marked first so that no mask can overwrite the field that started the expansion.
    done.add(changed);
    cascade(t, changed, values, done, store);
}

} // namespace zarn::ad
