/*
 * Translates document types to their one-letter codes and back, and to names for display. The
 * constant tables are indexed by the numeric value of TDocType, so a new type needs an entry in
 * each of them at the same position. Types without a letter turn into an empty text, and unknown
 * letters into dtNone.
 */
#include "zarn/common/DocTypes.h"

#include "zarn/common/Messages.h"

#include <QStringList>

namespace zarn {

namespace {

constexpr int kTypeCount = 9;

// 0 marks a type without a letter; both lookups below test for it.
constexpr char kLetters[kTypeCount] = {0, 'I', 'O', 'B', 'Q', 'C', 0, 'G', 'M'};

// Message numbers of the singular names; 23 is the word for an unknown type.
constexpr int kNameText[kTypeCount] = {23, 7, 19, 21, 11, 17, 23, 13, 15};

// Message numbers of the plural names; 0 where the language library has none.
constexpr int kPluralText[kTypeCount] = {0, 246, 353, 0, 355, 247, 0, 356, 0};

bool valid(TDocType type)
{
    return int(type) < kTypeCount;
}

} // namespace

QString sDocType(TDocType type)
{
    if (!valid(type) || kLetters[type] == 0)
        return {};
    return QString(QLatin1Char(kLetters[type]));
}

TDocType GetDocType(QChar letter)
{
    const QChar up = letter.toUpper();
    for (int i = 0; i < kTypeCount; ++i)
        if (kLetters[i] != 0 && up == QLatin1Char(kLetters[i]))
            return TDocType(i);
    return dtNone;
}

TDocType GetDocType(const QString &letter)
{
    const QString t = letter.trimmed();
    if (t.size() != 1)
        return dtNone;
    return GetDocType(t.at(0));
}

QString GetDocName(TDocType type)
{
    return LoadZarnResString(valid(type) ? kNameText[type] : 23);
}

QString GetDocName(const QString &letter)
{
    return GetDocName(GetDocType(letter));
}

QString GetDocName(QChar letter)
{
    return GetDocName(GetDocType(letter));
}

QString GetDocNames(TDocType type)
{
    if (valid(type) && kPluralText[type] != 0)
        return LoadZarnResString(kPluralText[type]);
    // Reached by types whose plural has no message number; these names are fixed English, and an
    // unknown type ends in the default.
    switch (type) {
    case dtBackOrder:
        return QStringLiteral("Back Orders");
    case dtGroupQuote:
        return QStringLiteral("Group Quotes");
    default:
        return QStringLiteral("Documents");
    }
}

QString GetDocTypeList(const TDocTypes &types)
{
    QStringList quoted;
    // Codes 1 and 2 give 'I','O' with the quotes; types without a letter are left out, and an
    // empty set gives an empty text.
    types.forEach([&](int code) {
        const QString letter = sDocType(TDocType(code));
        if (!letter.isEmpty())
            quoted.append(QLatin1Char('\'') + letter + QLatin1Char('\''));
    });
    return quoted.join(QLatin1Char(','));
}

bool CountsQtyShip(TDocType type)
{
    return type == dtInvoice || type == dtOrder || type == dtCreditNote;
}

} // namespace zarn
