/*
 * Registers the critical-path dialogs and reports with the shell, each under a text name.
 */
#include "zarn/oe/CPRoutines.h"

#include "zarn/base/ShellRoutines.h"
#include "zarn/oe/CPBulkUpdate.h"
#include "zarn/oe/CPDelayGraph.h"
#include "zarn/oe/CPJobProgress.h"
#include "zarn/oe/CPJobReports.h"

namespace zarn::oe {

void InstallCPRoutines()
{
    // The text is what RegisterShellRoutine receives as the name, so renaming a function does not
    // change the name it is registered under until the text is changed too.
    const std::pair<const char *, void (*)()> routines[] = {
        {"ShowCPBulkUpdate", ShowCPBulkUpdate},
        {"ShowCPDelayGraph", ShowCPDelayGraph},
        {"RunJobProgressReport", RunJobProgressReport},
        {"RunJobsOnReport", RunJobsOnReport},
        {"RunJobsDelayedReport", RunJobsDelayedReport},
        {"RunJobsOverdueReport", RunJobsOverdueReport},
        {"RunJobsInProgressReport", RunJobsInProgressReport},
    };
    for (const auto &[name, routine] : routines)
        RegisterShellRoutine(QLatin1String(name), std::function<void()>(routine));
}

} // namespace zarn::oe
