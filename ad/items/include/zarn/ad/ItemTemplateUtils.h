#pragma once
// Item description templates: nine field masks, one per descriptive column of
// an item, each a line of text with placeholders such as "<%FAMILY%>" that
// stand for another of the nine columns. Everything here is a pure function
// of its arguments: the placeholder language, the checks the template editor
// applies to a mask, the consistency of a template's nine masks, and the
// expansion of a template into an item's columns when one of them changes.
//
// Contract:
// - Placeholders compare upper-cased ("<%family%>" names the family); blanks
//   inside count ("<% FAMILY %>" names no field).
// - ExpandFieldMask answers nothing when the mask does not use the changed
//   column or its result is empty: the receiving column keeps its value.
// - ExpandTemplate runs the cascade depth first in the order of the fields,
//   each target expanded at most once per change (the changed column itself
//   never), so a template whose masks form a ring still ends.

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zarn::db {
class DataSet;
}

namespace zarn::ad {

enum TTemplateField : unsigned char {
    tfDesc,
    tfFamily,
    tfColour,
    tfAliasName,
    tfAliasDesc,
    tfAliasNo,
    tfRealName,
    tfRealDesc,
    tfRealNo,
    tfInvalid, // a complete placeholder that names none of the nine
    tfNone,    // empty text, or no further complete placeholder
};
inline constexpr int kTemplateFieldCount = 9;

// A set of the nine fields.
class TTemplateFields {
public:
    constexpr TTemplateFields() = default;
    void add(TTemplateField f)
    {
        if (f < kTemplateFieldCount)
            bits_ |= 1u << f;
    }
    constexpr bool contains(TTemplateField f) const { return f < kTemplateFieldCount && (bits_ & (1u << f)); }
    constexpr bool isEmpty() const { return bits_ == 0; }
    constexpr bool operator==(const TTemplateFields &) const = default;

private:
    unsigned bits_ = 0;
};

enum TFieldMaskCheck { fmcOK, fmcInvalidField, fmcOwnField, fmcNoField };

// Case modes of the masks that have one.
enum TTemplateCase { tcMixed = 0, tcLower = 1, tcUpper = 2 };

// Where a field's mask, case mode and value live.
struct TemplateFieldColumns {
    const char *maskColumn; // of ItemTmpl
    const char *caseColumn; // of ItemTmpl; null: always upper case
    const char *itemColumn; // of ITEM, which the placeholder stands for and the mask fills
    int width;              // of the item column
};
const TemplateFieldColumns &TemplateColumns(TTemplateField f);

QString TemplateFieldTag(TTemplateField f);
QString TemplateFieldName(TTemplateField f);
TTemplateField TemplateFieldFromTag(const QString &text);
TTemplateField TemplateFieldFromName(const QString &text);
// Takes the next placeholder off the front of `rest`; `prefix` receives the
// literal text before it. With no "<%" both stay as they were; with an
// unclosed "<%" `rest` keeps it and what follows.
TTemplateField NextTemplateField(QString &prefix, QString &rest);
TTemplateFields TemplateFieldsUsed(const QString &mask);
// fmcOK for a blank mask.
TFieldMaskCheck CheckFieldMask(const QString &mask, TTemplateField ownField);
// The message the template editor shows for a check's outcome; 0 for fmcOK.
int FieldMaskCheckMessage(TFieldMaskCheck check);

// The nine masks and case modes of one template (ItemTmpl row).
struct TItemTemplate {
    std::array<QString, kTemplateFieldCount> masks;
    std::array<int, kTemplateFieldCount> cases{};
    // The current row of a dataset over ItemTmpl.
    static TItemTemplate fromRow(const db::DataSet &tmpl);
};

// The fields whose placeholders may not be added to the mask of `field`:
// itself and every field that depends on it, directly or through others.
TTemplateFields BlockedFields(const TItemTemplate &t, TTemplateField field);
// Whether `newMask` as the mask of `field` makes the masks depend on each
// other in a circle through `field`.
bool MaskMakesCycle(const TItemTemplate &t, TTemplateField field, const QString &newMask);

// The case mode applied to an expanded text (family and colour always upper).
QString ApplyTemplateCase(const QString &text, int caseMode, TTemplateField target);

// The item's current values of the nine columns, by field.
using TTemplateValues = std::array<QString, kTemplateFieldCount>;

// One mask expanded after `changed` changed; nothing when the mask does not
// use it or the result is empty.
std::optional<QString> ExpandFieldMask(TTemplateField changed, const QString &mask, int caseMode,
                                       TTemplateField target, const TTemplateValues &values);

// The cascade after `changed` changed: `values` is updated with every result
// and `store` called for each in the order they are made.
void ExpandTemplate(const TItemTemplate &t, TTemplateField changed, TTemplateValues &values,
                    const std::function<void(TTemplateField, const QString &)> &store);

} // namespace zarn::ad
