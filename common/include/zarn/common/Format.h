#pragma once
// Formatting of message texts with values, in the manner of the format strings
// the messages are written in: %[index:][-][width][.precision]type with the
// types d u x e f g n m p s, and %% for a percent sign.

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zarn {

// Formats `format` with `args`. Lenient by design, since the texts belong to
// the language library: a place without a value stays as written, and a value
// of an unexpected type is shown as text rather than raising.
QString ZarnFormat(const QString &format, const QVariantList &args);

// Fills only the places whose value is in `args` and leaves later places as
// they are. Percent signs inside the values are doubled while places remain,
// so that the result can still be formatted.
QString ZarnFormatPartial(const QString &format, const QVariantList &args);

// How many times a format text has been read for its places since the
// program started: once per text and count of values, however often it is
// formatted.
qint64 ZarnFormatWalks();

// Whether %m shows the locale's currency symbol; off unless turned on
// (ShowCurrencySymbol of the base kit), so amounts show without a symbol.
void SetCurrencySymbolShown(bool shown);
bool CurrencySymbolShown();

// Number of places in `format` (%% not counted).
int ZarnFormatPlaceCount(const QString &format);

// The kinds of the values `format` takes, one type letter per value in the
// order they are passed ('d' for a '*' width or precision). Its size is the
// number of values the text needs; an explicit index may make it differ from
// the count of places.
QString ZarnFormatValueKinds(const QString &format);

// Whether every '%' of `format` that is followed by a letter or digit starts a
// place that can be filled (a bad place would be shown as written).
bool ZarnFormatPlacesValid(const QString &format);

} // namespace zarn
