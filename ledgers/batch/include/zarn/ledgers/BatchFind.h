#pragma once
// Helpers every AR batch form shares: the find group, the date a batch takes
// in a period, a batch's deletion and the customer's name; list positions and
// typed codes are those of the ledger programs' shared batch rows.

#include "zarn/ledgers/BatchRows.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zarn::ledgers {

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

// A customer's name above a batch's grid: the trimmed company of a business
// customer, else title, first name and company joined by single blanks;
// empty for an unknown customer.
QString BatchCustomerName(db::Connection &con, const QString &id);

// The entity pick of a batch grid's entity column: the code chosen, or
// nothing when none was.
std::optional<QString> PickBatchEntity(const db::ConnectionPtr &con);

} // namespace zarn::ledgers
