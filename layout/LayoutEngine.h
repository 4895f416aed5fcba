#pragma once
// Lays a layout out over its connections into a layout document: bands in
// page flow or in the region's cells, groups, matched detail rows, controlled
// bands, running sums and page runs.

#include "zarn/layout/LayoutDocument.h"
#include "zarn/layout/LayoutSource.h"

#include <map>

namespace zarn::layout::detail {

// `connections` by upper-cased name.
void LayOut(const TLayout &layout, const std::map<QString, TLayoutSourcePtr> &connections,
            TLayoutDocument &document);

} // namespace zarn::layout::detail
