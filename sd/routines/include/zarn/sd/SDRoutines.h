#pragma once
// The Scheduler program's own commands: the schedule editor, the booking
// history and find, the week view and the other tools, registered with the
// shell.

class QWidget;

namespace zarn::sd {

class TfrmSDMain;

// Registers the routines of the program's own commands.
void InstallSDRoutines();
// Opens a schedule editor in `main` (none when one is open already).
QWidget *OpenScheduleEditor(TfrmSDMain &main);

} // namespace zarn::sd
