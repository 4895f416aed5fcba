#pragma once
// What the critical-path reports and the bulk update share: the task and
// department choices (reportable master tasks keyed "MID:ID", departments),
// their mutual exclusion, and the bound conditions they add to a query.

#include "zarn/db/Connection.h"

#include <QString>
#include <QStringList>

namespace zarn::reportcontrols {
class TKvoRptAllCmb;
}

namespace zarn::oe {

// A task key "MID:ID" as its two numbers. EZarnException 6118 unless both
// halves are whole numbers, so no text of the key ever reaches a statement.
struct TCPTaskKey {
    int masterID = 0;
    int taskID = 0;
};
TCPTaskKey ParseCPTaskKey(const QString &key);

// Fills the task choice from the reportable master tasks (description
// "master : task") and the department choice from DEPT; both 'All'.
void FillCPTaskChoices(const db::ConnectionPtr &con, reportcontrols::TKvoRptAllCmb &tasks,
                       reportcontrols::TKvoRptAllCmb &departments);

// Changing one ticks the other's 'All' without bouncing back; `changed`
// runs after either change.
void LinkCPTaskChoices(reportcontrols::TKvoRptAllCmb &tasks, reportcontrols::TKvoRptAllCmb &departments,
                       std::function<void()> changed);

// Appends the chosen task's and department's conditions on stage alias
// `stage` and document alias `doc`, binding :CPTASK, :CPMASTER and :CPDEPT.
void AddCPChoiceConditions(const reportcontrols::TKvoRptAllCmb &tasks,
                           const reportcontrols::TKvoRptAllCmb &departments, const QString &stage,
                           const QString &doc, QStringList &sql, db::Params &params);

} // namespace zarn::oe
