#pragma once
// Finds bind what the user typed to a LIKE only through db::LikePattern, so
// that '%', '_' and '\' match themselves. A pattern joined by hand from a
// '%' and a text is how that fault came back each time; this check reads the
// tree for one.

#include <QString>
#include <QStringList>

namespace zarn::buildcheck {

// One sentence ("file:line: text") per line of `text` that joins a '%' to
// something by hand, when the file speaks of LIKE at all.
QStringList HandBuiltLikePatterns(const QString &file, const QString &text);

// The same over the C++ files of the tree below `root`, but the data layer
// (where LikePattern is made), the tests and the benches, which bind no
// typed text.
QStringList HandBuiltLikePatternsInTree(const QString &root);

} // namespace zarn::buildcheck
