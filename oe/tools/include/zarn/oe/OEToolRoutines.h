#pragma once
// Registers the Order Entry tools with the shell under the names its menu
// map calls: the integrity report (three entries), the purge (both modes)
// and the work-in-progress update.

namespace zarn::oe {

void InstallOEToolRoutines();

} // namespace zarn::oe
