// The routines the General Ledger program's own units build, registered for
// its commands.
#include "zarn/base/ShellRoutines.h"
#include "zarn/gl/GLBatch2.h"
#include "zarn/gl/GLJournals.h"
#include "zarn/gl/GLMain.h"

namespace zarn::gl {

void InstallGLRoutines()
{
    RegisterShellRoutine(QStringLiteral("EditGLBatch"), std::function<void()>(&EditGLBatch));
    RegisterShellRoutine(QStringLiteral("PrintGeneralJournal"), std::function<bool(QString)>(&PrintGeneralJournal));
    RegisterShellRoutine(QStringLiteral("PrintCashJournal"), std::function<void()>(&PrintCashJournal));
    RegisterShellRoutine(QStringLiteral("PrintPostedBatchReport"), std::function<void()>(&PrintPostedBatchReport));
}

} // namespace zarn::gl
