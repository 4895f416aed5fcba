#pragma once
// What the receivables and payables agings share: the four bracket dates
// the caller chooses, the brackets themselves, and reading rows whole.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/serverprocs/ProcedureFrame.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace zarn::aep {

struct AgingDates {
    QDate currentStart, currentEnd, over30Start, over60Start;
};

struct Brackets {
    db::Money current, over30, over60, over90;
    db::Money sum() const { return current + over30 + over60 + over90; }
};

// One set of working totals: the brackets and the last sale and payment.
struct AgingFigures {
    Brackets brackets;
    QDate lastSaleDate;
    db::Money lastSaleAmount;
    QDate lastPayment;
    void NoteSale(const QDate &date, db::Money amount)
    {
        if (!lastSaleDate.isValid() || date > lastSaleDate) {
            lastSaleDate = date;
            lastSaleAmount = amount;
        }
    }
    void NotePayment(const QDate &date)
    {
        if (!lastPayment.isValid() || date > lastPayment)
            lastPayment = date;
    }
};

// By the item's date: nothing for 0 or after CurrentEnd; current from
// CurrentStart, over 30 from Over30Start, over 60 from Over60Start, else over 90.
void AgeAmount(Brackets &b, const AgingDates &d, const QDate &itemDate, db::Money amount);
// The future brackets: nothing for 0 or before CurrentEnd; current up to
// CurrentEnd + 30 days, over 30 up to + 60, over 60 up to + 90, else over 90.
void AgeFuture(Brackets &b, const AgingDates &d, const QDate &date, db::Money amount);

// Ages the parties of `ids` (in the order read), `age` writing the rows of
// the i-th, in units of work of whole parties: a failure leaves the parties
// of the units committed before it and no party half written. A unit ends
// after kPartiesPerUnit parties, or after every party while `progress` keeps
// a Progress row, so that the caller's other connection sees each step.
// Before the first party of each block of kPartiesPerUnit, `readBlock` is
// given the block's first and last ids, so that the rows of the block's
// parties are read in a few statements for the lot rather than a few per
// party (a lookup per party grows faster than the parties do). Starts the
// progress at the count of parties and steps it after each party.
inline constexpr int kPartiesPerUnit = 1000;
void AgeParties(db::Connection &con, ProgressRow &progress, const QStringList &ids,
                const std::function<void(const QString &first, const QString &last)> &readBlock,
                const std::function<void(int)> &age);

// Rows kept by the text of their first column, each group in the order read.
class RowsByKey {
public:
    void Read(db::Connection &con, const QString &sql, const db::Params &params);
    // The rows of `key`, empty when none.
    const std::vector<QVariantList> &Of(const QString &key) const;

private:
    QHash<QString, std::vector<QVariantList>> rows_;
};

// Every row of a SELECT (old dialect, values bound), read to the end before
// anything is written.
std::vector<QVariantList> ReadRows(db::Connection &con, const QString &sql, const db::Params &params = {});
db::Money MoneyOf(const QVariant &v);
QDate DateOf(const QVariant &v);

// A value to bind: an invalid date as null.
QVariant DateValue(const QDate &d);

// The figures of an aging row, current and future, as the parameters the
// aging inserts name: LSD, LSA, LP, B, C, O30, O60, O90 and the same with F
// in front for the future set.
void AddFigureParams(db::Params &p, const AgingFigures &current, const AgingFigures &future);

} // namespace zarn::aep
