/*
 * Works out invoice due dates, the default batch date and the tax share of amounts that include
 * tax. VendorDueDate picks the rule from the vendor's settings and hands the day-of-month case to
 * DueDateOnDayOfMonth, which records in the caller's warnings which questions are switched off.
 */
#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/NumberText.h"

#include <algorithm>

namespace zarn::ap {

using invtext::cents;
using invtext::rs;

// Covers days 1 to 31; 11, 12 and 13 fall through to "th".
QString OrdinalSuffix(int n)
{
    switch (n) {
    case 1:
    case 21:
    case 31: return rs("st");
    case 2:
    case 22: return rs("nd");
    case 3:
    case 23: return rs("rd");
    default: return rs("th");
    }
}

QDate DueDateOnDayOfMonth(const QDate &date, int day, const QDate &currentDue, TDueDateWarnings &warnings)
{
    const QDate month = QDate(date.year(), date.month(), 1).addMonths(1);
    if (day > month.daysInMonth()) {
        if (warnings.first && warnings.ask) {
            const QString text = ZarnFormat(LoadZarnResString(9043),
                                            {day, OrdinalSuffix(day), LoadZarnResString(5191 + month.month())});
            if (warnings.ask(9043, text))
                warnings.first = false;
        }
        // Day 31 on an invoice dated in January becomes the last day of February.
        day = month.daysInMonth();
    }
    // A day of zero or less counts as the 1st.
    const QDate unmoved(month.year(), month.month(), std::max(day, 1));
    QDate due = unmoved;
    // Weekends move back to Friday, so a 1st can land in the invoice's own month.
    if (due.dayOfWeek() == Qt::Sunday)
        due = due.addDays(-2);
    else if (due.dayOfWeek() == Qt::Saturday)
        due = due.addDays(-1);
    // Silent when the invoice already carries the moved date, so recomputing does not ask again.
    if (due != unmoved && warnings.second && warnings.ask && currentDue.isValid() && currentDue != due) {
        const QString format = db::shortDateFormat();
        const QString text = ZarnFormat(LoadZarnResString(9044), {unmoved.toString(format), due.toString(format)});
        if (warnings.ask(9044, text))
            warnings.second = false;
    }
    return due;
}

QDate VendorDueDate(const QDate &date, const QVariant &defaultDay, bool useXDate, const QDate &currentDue,
                    TDueDateWarnings &warnings)
{
    if (!date.isValid())
        return currentDue;
    // No default day means 20 weekdays; a stored 0 is a real value and goes on.
    if (defaultDay.isNull() || !defaultDay.isValid())
        return AddWeekdays(20, date);
    if (!useXDate)
        return AddWeekdays(defaultDay.toInt(), date);
    return DueDateOnDayOfMonth(date, defaultDay.toInt(), currentDue, warnings);
}

QDate DefaultBatchDate(const QDate &start, const QDate &end, const QDate &today)
{
    if (end.isValid() && today >= end)
        return end;
    if (start.isValid() && today > start)
        return today;
    return start.isValid() ? start : today;
}

db::Money TaxOfInclusive(db::Money amount, double rate)
{
    // 110.00 at rate 10 gives 110 / 110 * 10 = 10.00.
    return cents(amount.dividedBy(rate + 100.0).multipliedBy(rate));
}

TDiscountSplit SplitDiscount(db::Money discount, double rate)
{
    if (discount.isZero())
        return {};
    const db::Money tax = cents(discount.multipliedBy(rate).dividedBy(100.0 + rate));
    // Subtracting keeps the parts equal to the discount: 10.00 at rate 10 splits into 0.91 and
    // 9.09.
    return {tax, cents(discount - tax)};
}

} // namespace zarn::ap
