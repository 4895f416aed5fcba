#pragma once
// Registers the sales history and analysis reports with the program's shell.

namespace zarn::oe {

void InstallOEAnalysisRoutines();

} // namespace zarn::oe
