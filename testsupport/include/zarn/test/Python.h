#pragma once
// An independent reader for the files our writers make: python3 with one of
// the modules scripts/install-deps installs (openpyxl, xlwt, docx).

#include <QString>
#include <QStringList>

namespace zarn::test {

// Runs python3 with `script` (module `module` imported first) and `args`;
// answers what it printed. Fails the running test when python3 or the module
// is missing, or the script fails.
QString RunPython(const QString &module, const QString &script, const QStringList &args = {});

} // namespace zarn::test
