#pragma once
// Helpers every AR batch form shares for the rows it keeps in order: the
// next position of a parent's children, the date a batch takes in a period,
// and codes as typed right-aligned the way the ledger keeps them.

#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace zarn::ar {

// The next ListOrder of a parent's children: one more than the highest of
// the rows of `table` whose `parentField` equals `parent` (1 for the first).
// Shared by the AR batch forms, whose new rows the database does not number.
int NextListOrder(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent);

// Moves the row of `table` whose `keyField` is `key` (at position `order`
// among the rows whose `parentField` is `parent`) to the first or last place
// or past its neighbour; the others close up so positions stay 1 to n.
// Statements only: the caller holds the unit of work. False when the row is
// already there.
enum class ListMove { First, Prior, Next, Last };
bool MoveInList(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent,
                const QString &keyField, const QVariant &key, int order, ListMove move);

// The text of a batch form's find group, read as what the chosen column
// holds: upper-cased text, a date (6023 naming the short date format when it
// does not read) or an amount to the cent (6087).
enum class FindKind { Text, Date, Amount };
struct TFindValue {
    QString text;
    QDate date;
    db::Money amount;
};
TFindValue ReadFindText(const QString &typed, FindKind kind);
// From the first row (or the one after the current with `again`) to the
// first that `matches`; false with the position kept when none does.
bool FindRow(db::DataSet &ds, bool again, const std::function<bool(db::DataSet &)> &matches);

// Deletes a batch's detail rows (those of `detailTable` whose `detailKey`
// names a REFERENCE of its `rowTable` rows), those rows and its BATCHTTL
// header. Statements only: the caller holds the unit of work. False when
// the header was already gone.
bool DeleteBatchRows(db::Connection &con, const QString &batch, const QString &rowTable, const QString &detailTable,
                     const QString &detailKey);

// A batch date for a batch moved into the period from `start` to `end`:
// `date` when it lies there; else the period's end when `today` is on or
// after it, `today` when after the start, else the start.
QDate DateInPeriod(const QDate &date, const QDate &start, const QDate &end, const QDate &today);

// A customer number, document number or batch code as typed: trimmed,
// upper-cased where asked, right-aligned to `width`; empty stays empty.
QString RightAligned(const QString &typed, int width, bool upper = false);

// A customer's name above a batch's grid: the trimmed company of a business
// customer, else title, first name and company joined by single blanks;
// empty for an unknown customer.
QString BatchCustomerName(db::Connection &con, const QString &id);

// The names of the missing items, each on a line of its own and the last
// ending in ".", as message 6009 lists them.
QString MissingList(const QList<int> &labels);

// Runs `set` with the field's checks and change handler off: defaults the
// rules put in themselves.
void SetUnchecked(db::Field &f, const std::function<void()> &set);

} // namespace zarn::ar
