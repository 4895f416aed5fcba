#pragma once
// Counters kept in a column of a one-row table (the system's next numbers):
// stepped on by a single statement that respects the row's record lock.

#include "zarn/db/Connection.h"

#include <optional>

namespace zarn::db {

// Moves the number in `column` of `table` on by one in a single statement,
// which writes only a row holding a value below `limit` that no other live
// session holds the record lock of: the check and the write are one, so a row
// another program has in edit is never written, and two programs stepping at
// once each get their own value. Answers the value the row held before the
// step, or nothing when no row was written (the value empty or at the limit,
// the row locked, or a dead session's lock still standing): the caller then
// takes the long way, through an edit of the row.
// With `by` above 1 it takes a block of `by` numbers at once: the row is
// written only when the whole block stays within `limit`.
std::optional<double> stepCounter(Connection &con, const QString &table, const QString &column, double limit,
                                  qint64 by = 1);

} // namespace zarn::db
