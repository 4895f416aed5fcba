#pragma once
// What the batch entry forms of the ledger programs share for the rows they
// keep: the list positions of a parent's children, the fields the rules fill
// in themselves, codes typed right-aligned, the missing items a refusal
// names, and closing a form's data sets.

#include "zarn/base/AcctSegments.h"
#include "zarn/db/Connection.h"
#include "zarn/db/DataSet.h"
#include "zarn/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

namespace zarn::ledgers {

// The next ListOrder of a parent's children: one more than the highest of
// the rows of `table` whose `parentField` equals `parent` (1 for the first).
int NextListOrder(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent);

// Moves the row of `table` whose `keyField` is `key` (at position `order`
// among the rows whose `parentField` is `parent`) to the first or last place
// or past its neighbour; the others close up so positions stay 1 to n.
// The neighbour is the nearest position held, or with `Adjacent` the one
// next to `order` (for forms that keep positions without gaps).
// Statements only: the caller holds the unit of work. False when the row is
// already there.
enum class ListMove { First, Prior, Next, Last };
enum class ListNeighbour { Nearest, Adjacent };
bool MoveInList(db::Connection &con, const QString &table, const QString &parentField, const QVariant &parent,
                const QString &keyField, const QVariant &key, int order, ListMove move,
                ListNeighbour neighbour = ListNeighbour::Nearest);

// A customer, vendor or document number or batch code as typed: trimmed,
// upper-cased where asked, right-aligned to `width`; empty stays empty.
QString RightAligned(const QString &typed, int width, bool upper = false);

// An amount as typed into a grid cell or edit: thousands commas dropped,
// rounded to two decimals; blank gives none; text that is no amount raises
// 6087.
std::optional<db::Money> TypedAmount(const QString &typed);

// The names of the missing items, each on a line of its own and the last
// ending in ".", as message 6009 lists them.
QString MissingList(const QList<int> &labels);

// Runs `set` with the field's checks and change handler off: defaults the
// rules put in themselves.
void SetUnchecked(db::Field &f, const std::function<void()> &set);

// The description of a ledger account as a line shows it ("" for a blank
// or unknown account; the code is matched without regard to case).
QString AccountDescription(db::Connection &con, const QString &acct);

// An entity typed on an invoice: refused (6006) when there is no such entity,
// and (6488) when it holds no account a line may post to.
void CheckInvoiceEntity(db::Connection &con, const AccountLayout &layout, const QString &entity);

// An invoice of a saved batch as it is recalled, with its lines in order.
struct TSavedLine {
    QString acct, desc, taxCode;
    db::Money amount;
};
struct TSavedInvoice {
    QString id, invNo, desc, entity;
    db::Money amount;
    QList<TSavedLine> lines;
};
// The invoices saved under `code` in the order saved, each with its lines
// from `lineTable` (none read when it is empty).
QList<TSavedInvoice> ReadSavedInvoices(const db::ConnectionPtr &con, const QString &code, const QString &lineTable);

// Closes a form's data sets: the row sets (details first) with an unsaved
// row dropped, then the header with its edit saved. Null or closed sets are
// passed over.
void CloseEntrySets(std::initializer_list<db::DataSet *> rows, db::DataSet *header);

} // namespace zarn::ledgers
