#pragma once
// Whether a made text report prints every value whole in its column.

#include <QStringList>

namespace zarn {

class TKvoReport;

// Each column text of the report's made lines wider than its column in the
// report font, as "line L, column C: "text" needs N of W characters"; none
// on a layout that prints every value whole.
QStringList ReportColumnFaults(const TKvoReport &report);

} // namespace zarn
