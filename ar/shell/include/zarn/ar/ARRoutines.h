#pragma once
// The Accounts Receivable program's commands, registered with the shell by
// the library of its commands (the names ARMain.h lists).

namespace zarn::ar {

// Registers the routines this program's own units answer.
void InstallARRoutines();

} // namespace zarn::ar
