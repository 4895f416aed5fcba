#pragma once
// The daily critical-path update a main window starts when it is shown.

namespace zarn::orders {

// Once a day moves the planned dates of overdue critical paths on; returns
// at once. Until the critical-path engine is built it does nothing.
void StartCPDailyUpdate();

} // namespace zarn::orders
