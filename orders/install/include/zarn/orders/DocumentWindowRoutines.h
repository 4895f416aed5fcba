#pragma once
// What the document programs' main windows run of the document editor and
// the daily critical-path update, registered with the shell by the library
// of the program's commands (the windows are parts of the kit).

namespace zarn::orders {

// Registers "OpenInvoiceEditor", "StartClaimedCPDailyUpdate" and
// "StopCPDailyUpdate".
void InstallDocumentWindowRoutines();

} // namespace zarn::orders
