#pragma once
// The critical-path commands of the Order Entry program: the bulk update,
// the delay graph and the five job reports, registered with the shell under
// the names its menu map gives them.

namespace zarn::oe {

void InstallCPRoutines();

} // namespace zarn::oe
