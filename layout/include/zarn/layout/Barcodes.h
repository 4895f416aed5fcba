#pragma once
// The bar codes layouts print, as shapes in inches: Code 39 (each character
// nine elements, five bars and four spaces, three of them wide; a narrow gap
// between characters; start and stop "*" added) and the E-13B line of cheques
// (digits and the four symbols written ":" transit, "=" dash, "<" on-us,
// ";" amount; 8 characters to the inch, 0.117 in tall).

#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace zarn::layout {

// Wide elements are this many narrow ones.
inline constexpr double kCode39WideRatio = 2.8;

// The element patterns of `text` with start and stop, one per character,
// "1" for wide: "A1" -> 010010100 100001001 100100001 010010100. Characters
// Code 39 has no pattern for are left out; lower case is upper-cased.
QStringList Code39Patterns(const QString &text);
// The bars at (0, 0) for a narrow element `narrow` wide and `height` tall.
std::vector<QRectF> Code39Bars(const QString &text, double narrow, double height);
double Code39Width(const QString &text, double narrow);

inline constexpr double kMicrPitch = 0.125;
inline constexpr double kMicrHeight = 0.117;
// The E-13B line with its top left at (0, 0); characters it has no glyph for
// leave their place blank.
QPainterPath MicrPath(const QString &text);
double MicrWidth(const QString &text);

} // namespace zarn::layout
