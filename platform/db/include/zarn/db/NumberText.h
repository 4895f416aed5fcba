#pragma once
// Numbers as the user reads and types them, in the locale's notation, and
// numbers that C libraries print into files. Stored values, SQL, files and
// exchange formats keep the C notation ("1150.5") throughout; only what a
// user sees or types goes through the locale.

#include "zarn/db/Money.h"

#include <QLocale>
#include <QString>
#include <locale.h>
#include <optional>

namespace zarn::db {

// A typed number in the C notation that Money::parse and QString::toDouble
// read ("1150", "-11.50"), read by the locale: its decimal point, and its
// group separator only between whole groups of three digits. Nothing when
// the locale would read part of the text as a group of other than three
// digits: where the decimal point is a comma "11.50" is refused rather than
// read as 1150, as "11,50" is where it is a point. A caller refuses nothing
// with the message it gives for any text it cannot read.
std::optional<QString> typedNumberText(QStringView typed, const QLocale &locale = QLocale());
std::optional<double> typedDouble(QStringView typed, const QLocale &locale = QLocale());
// More than four decimals are rounded half away from zero, as Money::parse does.
std::optional<Money> typedMoney(QStringView typed, const QLocale &locale = QLocale());

// What a typed number cannot be: no finite number, outside the range the
// caller gives, or a value other than 0 that rounds to 0.
enum class TypedFault { None, NotANumber, OutOfRange, BelowSmallest };

// A quantity as the user types it, by the one rule of every place a quantity
// is typed: read by the locale as typedDouble reads it; refused when it is no
// finite number or lies outside +-largest; else, times `factor` (a display
// unit's size), rounded half away from zero to `decimals` places (0 to 4), so
// that what is kept is what is shown. A quantity other than 0 that rounds to
// 0 is refused rather than kept as 0 or as a value below what is shown.
struct TypedQuantity {
    using Fault = TypedFault;
    Fault fault = Fault::None;
    double value = 0; // the rounded quantity, when there is no fault
};
TypedQuantity typedQuantity(QStringView typed, int decimals, double largest, double factor = 1,
                            const QLocale &locale = QLocale());

// An amount as the user types it, by the same rule: read by the locale (an
// exponent form too); refused when it is no finite number, lies outside
// +-largest (never beyond what an amount holds) or is other than 0 and
// rounds to 0 at four decimals; else rounded half away from zero to four
// decimals, exactly as typed when it has no more.
struct TypedAmount {
    using Fault = TypedFault;
    Fault fault = Fault::None;
    Money value;           // when there is no fault
    bool negative = false; // the typed number's sign, faults included
};
TypedAmount typedAmount(QStringView typed, Money largest = kLargestAmount, const QLocale &locale = QLocale());

// A plain C decimal ("-1150.50") with ',' between groups of three whole digits.
QString groupedNumber(const QString &plain);
// A C-notation number (',' groups, '.' decimals, as Money::toString and the
// display formats write it) in the locale's notation, as it is shown and
// typed back.
QString shownNumber(const QString &cNotation, const QLocale &locale = QLocale());

// While it lives, the calling thread's C library prints and reads numbers in
// the C notation whatever LC_NUMERIC the program runs with (the application
// takes it from the environment): for C libraries that write numbers into
// files with printf, as libxlsxwriter does.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope &) = delete;
    CNumericScope &operator=(const CNumericScope &) = delete;

private:
    locale_t c_ = locale_t(0);
    locale_t previous_ = locale_t(0);
};

} // namespace zarn::db
