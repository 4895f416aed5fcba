#pragma once
// Number formats as workbooks store them ("#,##0.00;(#,##0.00)", "d/mm/yyyy",
// "[$$-409]#,##0.00") and serial dates, turned into the text a cell shows.
// Formats cover General, digit placeholders (0 # ?), decimals, thousands
// separators and scaling, percent, scientific, quoted and escaped literals,
// [$…] currency text, colours and conditions, up to four sections (positive,
// negative, zero, text), and dates and times with elapsed hours. A code we
// cannot read shows as General.

#include <QDateTime>
#include <QString>

namespace zarn::sheets {

// The code of a built-in number format id (0 → "General"); "General" for an
// id without one.
QString BuiltInFormatCode(int id);

// Whether `code` shows a date or time (its chosen section for a number).
bool IsDateFormat(const QString &code);

// A day in a workbook's calendar: the 1900 system keeps its phantom
// 29 February 1900 at serial 60, so day, month and year are kept apart from
// QDate.
struct SerialDate {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 0; // 1 Monday … 7 Sunday
    bool valid = false;
};

SerialDate SerialToDate(double serial, bool date1904);
// Invalid for serial 60 of the 1900 system and for serials outside the
// calendar (negative, past 9999).
QDateTime SerialToDateTime(double serial, bool date1904);
// The serial of `dateTime` (as written by the workbook's date system).
double DateTimeToSerial(const QDateTime &dateTime, bool date1904);

// The text `value` shows in a cell formatted with `code`.
QString FormatNumber(double value, const QString &code, bool date1904 = false);
// The text `text` shows through `code` (its fourth section, when it has one).
QString FormatText(const QString &text, const QString &code);
// General: up to 11 characters, as a standard-width column shows them.
QString FormatGeneral(double value);

} // namespace zarn::sheets
