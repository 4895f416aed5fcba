#pragma once
// The Accounts Payable program's commands, registered with the shell by the
// library of its commands.

namespace zarn::ap {

// Registers the routines this program's own units answer.
void InstallAPRoutines();

} // namespace zarn::ap
