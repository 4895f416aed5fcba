#pragma once
// For tests of the save's failure path: a routine called after the temporary
// file is complete and before it is renamed over the workbook. An exception
// it raises fails the save as a failing disk would; null removes it.

#include <QString>
#include <functional>

namespace zarn::sheets {

void SetBeforeRenameHook(std::function<void(const QString &temporaryPath)> hook);

} // namespace zarn::sheets
