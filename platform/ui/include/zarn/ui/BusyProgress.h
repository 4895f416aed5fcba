#pragma once
// The progress box shown while the dataset is held for writing by another
// program: installed once per program, it shows how long the wait has lasted
// and lets the user stop waiting (the statement then fails with a clear
// message and changes nothing).

namespace zarn::ui {

void installBusyWaitProgress();

} // namespace zarn::ui
