#pragma once
// Registers the Order Entry tools with the shell under the names its menu
// map calls: the integrity report (three entries), the purge (both modes),
// the commission preparation
// and the work-in-progress update.

namespace zarn::oe {

void InstallOEToolRoutines();

} // namespace zarn::oe
