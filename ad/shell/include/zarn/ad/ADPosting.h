#pragma once
// The Administration program's two calls into the posting library: the
// posting of an inventory adjustment batch (the item conversions) and the
// roll change on one line of a posted document (the change of product).
// Both load the library for the call only; a library that cannot be loaded
// raises "Zarn Posting DLL not found." before anything is posted, and one
// without the export answers false.

#include <QString>

namespace zarn::ad {

// Posts the adjustment batch for the user on its own connection to
// `connectPath`. `flag` is not passed on: the export takes no such value.
bool CallIPAdjustmentPosting(const QString &batch, const QString &userName, const QString &connectPath, bool flag);

// Changes the roll of document line `recordNo` (document `oeNumber` of type
// `oeType`) to `newItem` at location `itemLoc`.
bool CallADChangeRoll(const QString &userName, const QString &connectPath, const QString &oeNumber,
                      const QString &oeType, const QString &newItem, int recordNo, int itemLoc);

} // namespace zarn::ad
