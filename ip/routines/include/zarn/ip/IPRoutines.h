#pragma once
// The Inventory/Purchasing program's stock commands and its receipt wizard,
// registered with the shell.

namespace zarn::ip {

// Registers the stock windows' and the receipt wizard's routines.
void InstallIPRoutines();

} // namespace zarn::ip
