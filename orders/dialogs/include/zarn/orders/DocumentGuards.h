#pragma once
// Rules every writer of a document's lines keeps, whichever program or
// dialog writes: the one rule of a typed line quantity, and the hold on a
// document that is not posted, taken inside the unit that changes it.

#include "zarn/db/Connection.h"

#include <QLocale>
#include <QString>

namespace zarn::orders {

// The largest quantity a line takes, and the decimals it keeps.
inline constexpr double kLargestLineQty = 9999999.99;
inline constexpr int kLineQtyDecimals = 2;
// The word that names a line's quantity in its refusals.
inline constexpr int kLineQtyWord = 302;

// Refuses what is not a number (inf, nan: 6097) and what lies outside
// +-largest (6048, naming the column by its word).
void CheckLineRange(double value, double largest, int word);

// A quantity typed into a line, a cut or a line dialog, rounded to
// `decimals`: refuses what is not a number (6097), what lies outside the
// line's range (6048, naming the quantity) and a quantity other than 0 too
// small to keep (16041). Typed in display units, it is kept times `factor`,
// rounded again. The one rule of every quantity typed or imported: a file's
// quantity is read in the C notation (`locale`), a user's in their own.
double TypedLineQuantity(const QString &typed, int decimals = kLineQtyDecimals, double factor = 1,
                         const QLocale &locale = QLocale());

// Inside the unit of work that changes a document's lines, prices or
// completion: the document as stored is not posted, and the header row is
// held by a write until the unit ends, so that a posting cannot take it
// meanwhile. A posted document refuses with 16040; a header not stored yet
// passes.
void HoldUnpostedDocument(db::Connection &con, const QString &number, const QString &type);

} // namespace zarn::orders
