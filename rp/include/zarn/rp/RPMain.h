#pragma once
// The Reports program's main window: the module shell built from the RP
// menu map, whose report items run the report library's catalogue entries.
#include "zarn/base/ModuleShell.h"

namespace zarn::rp {

// Hands the shell the report library's catalogue (before the window is made).
void InstallRPRoutines();

TModuleMainWindow *NewRPMainWindow(QWidget *parent = nullptr);

} // namespace zarn::rp
