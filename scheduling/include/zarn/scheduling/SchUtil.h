#pragma once
// The plain routines every part of the contractor schedule shares: times of
// day held as minutes, the time lists, booking numbers, the clash tests of a
// booking or down time against a contractor's bookings and down time, and the
// recurrence word with the one day rule every reader of it goes through.
//
// Times of day are minutes after midnight (480 is 08:00). Dates have no time
// part. Weekday numbers run 1 (Sunday) to 7 (Saturday); a calendar week runs
// Sunday to Saturday.

#include "zarn/db/Connection.h"
#include "zarn/orders/EditorDialogs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <memory>

class QComboBox;

namespace zarn::scheduling {

using Minutes = quint16;

// The scheduler day when the system settings leave it unset.
inline constexpr Minutes DefaultDayStart = 480;
inline constexpr Minutes DefaultDayFinish = 1020;
inline constexpr Minutes DefaultTimeStep = 60;

// ---- texts -------------------------------------------------------------------------
// Characters first to last (1-based), both included.
QString CopyBetween(const QString &text, int first, int last);
// The parts between any two of the delimiter characters, empty parts
// included; an empty text gives one empty part.
QStringList SplitByDelimiters(const QString &text, const QString &delimiters);
// `result` := `start`, then each semicolon-separated part of `list` on a new
// line (CR LF before it; none before the first while the result is empty).
void SemicolonsToLines(const QString &start, const QString &list, QString &result);

// ---- times -------------------------------------------------------------------------
// (finish - start) / step, truncated toward zero.
int TimeSlotCount(int start, int finish, int step);
// Fills `combo` with "hh:nn" entries from start while not past finish, in
// steps of step; an unset finish is 17:00, a start not below the finish gives
// 08:00 to 17:00, an unset step is 60. The number of entries is kept in the
// combo's "tag" property.
void FillTimeCombo(QComboBox &combo, int start, int finish, int step);
// The number of entries FillTimeCombo put there.
int TimeComboCount(const QComboBox &combo);
// Selects the first of the counted entries equal to `text`; false, and no
// change, when there is none.
bool SelectTimeInCombo(QComboBox &combo, const QString &text);
QTime MinutesToTime(int minutes);
// The time of day in a format such as "hh:nn" or "HH:MM".
void FormatMinutes(const QString &format, int minutes, QString &result);
QString MinutesText(int minutes); // "hh:nn"
// TimeTextToMinutes ("hh:nn" as minutes) is the order dialogs' one.
using zarn::orders::TimeTextToMinutes;

// Whether the new window P..Q overlaps the existing S..F: windows that only
// touch do not; an empty new window overlaps when S <= P < F.
bool TimesOverlap(int newStart, int newFinish, int start, int finish);
// Whether the days B..E and RB..RE (all included) share a day.
bool DatesOverlap(const QDate &b, const QDate &e, const QDate &rb, const QDate &re);

// ---- the recurrence word -----------------------------------------------------------
// Bit 0 monthly; bits 1-3 the nth weekday (1-4, 5 last) or 7 a range of days;
// bits 4-9 every N weeks or months; bits 10-16 the weekdays (bit 9 + weekday)
// or the range's first day; bits 17-21 the range's last day; bits 22-23 set
// by the down-time dialog.
bool TestBit(quint32 value, int bit);
quint32 SetBit(quint32 value, int bit);
quint32 ClearBit(quint32 value, int bit);
quint32 GetBits(quint32 value, int first, int count);
quint32 PutBits(quint32 target, quint32 value, int first, int count);

inline constexpr int RangeOfDays = 7; // bits 1-3 of a monthly range
inline constexpr int LastWeekday = 5;

int WeekdayOf(const QDate &d); // 1 Sunday .. 7 Saturday
// The Sunday of the calendar week holding d.
QDate WeekStart(const QDate &d);
bool IsInWeekCycle(int n, const QDate &start, const QDate &date);
bool IsInMonthCycle(int n, const QDate &start, const QDate &date);
int DaysInMonthOf(const QDate &date);
bool IsNthWeekdayOfMonth(int n, const QDate &date);

// The word's every-N, never below 1 (a word written without it repeats every
// week or month).
int RecurrenceInterval(quint32 word);
// The day of the month numbered `day` in the month of `inMonth`: a number past
// the month's end is its last day.
QDate DayOfMonth(const QDate &inMonth, int day);
// The one day rule: whether a rule that starts on `begin` selects `day`. A
// word of 0 selects every day from begin on; no rule selects a day before it
// starts. The span's last day is the row's to test.
bool RecurrenceSelectsDay(quint32 word, const QDate &begin, const QDate &day);

// ---- booking numbers and clash tests -----------------------------------------------
// `given`, or the program's connection (that of the system data module).
db::ConnectionPtr ProgramConnection(const db::ConnectionPtr &given = {});

// The next booking number, 6 characters: the shared counter's next value,
// passing over numbers a booking, a history row or a down-time row still
// holds (the counter starts again at 1 after 999999). Taken on `con`, the
// program's connection when none is given.
QString NextBookingID(const db::ConnectionPtr &con = {});
void NextBookingID(QString &id);

// Whether a booking of the contractor other than `ownID` meets the days and
// times; `message` then holds text 6373. Reads only the contractor's rows
// that meet the days, on `con` (the program's connection when none is given).
bool VendorBookingClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                        const QString &ownID, const QString &contractorID, const db::ConnectionPtr &con = {});
// The same against the contractor's down time, a recurring row on every day
// of the span that its rule selects.
bool VendorDownTimeClash(int start, int finish, QString &message, const QDate &begin, const QDate &end,
                         const QString &ownID, const QString &contractorID, const db::ConnectionPtr &con = {});

} // namespace zarn::scheduling
