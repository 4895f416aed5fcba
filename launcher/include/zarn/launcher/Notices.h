#pragma once
// The automatic notices the launcher writes each time it is brought to a
// dataset: messages from "Admin" about expired stock reservations (the
// reserved quantity is released), batch reminders, overdue samples, quotes
// not converted and measured quotes not quoted. Every source row is marked,
// advanced or removed in the same transaction as its notice, and only the
// launcher whose mark changes the row writes the notice, so a notice is
// written once however many launchers start together.

#include <QDate>

namespace zarn {
class TdmSys;
}

namespace zarn::launcher {

void NoticeExpiredReservations(TdmSys &dm, const QDate &today);
void NoticeBatchReminders(TdmSys &dm, const QDate &today);
void NoticeOverdueSamples(TdmSys &dm, const QDate &today);
void NoticeLateQuotes(TdmSys &dm, const QDate &today);
void NoticeLateMeasures(TdmSys &dm, const QDate &today);

// All five, in that order; the first failure is raised and ends the run.
void WriteAutomaticNotices(TdmSys &dm, const QDate &today = QDate::currentDate());

} // namespace zarn::launcher
