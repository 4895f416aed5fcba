/*
 * Holds the steps that batch entry shares whatever its tables are: storing a row in a transaction,
 * keeping a running total during an edit, numbering rows by ListOrder, finding, checking and
 * deleting. Derived rules pass in their own queries, table names and totals, while the header, the
 * batch code and a few flags are shared state. The flags are raised around moves made by the code,
 * so that event handlers can tell them from the user leaving a row.
 */
#include "DocBatchText.h"
#include "zarn/ledgers/BatchEntryRules.h"

#include "zarn/ledgers/BatchHeader.h"
#include "zarn/ledgers/BatchFind.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"
#include "zarn/db/NumberText.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>

namespace zarn::ledgers {

using docbatchtext::cents;
using docbatchtext::rs;
using docbatchtext::kBatchLabel;

TBatchEntryRules::TBatchEntryRules(TdmSys &sys, QObject *parent) : QObject(parent), sys_(sys) {}

// Each form's rules close in their own destructor, while their data sets stand.
TBatchEntryRules::~TBatchEntryRules() = default;

// An exception leaving a noexcept function would end the program, so all are caught here.
void TBatchEntryRules::closeQuietly() noexcept
{
    try {
        Close();
    } catch (...) {
        // closing only releases
    }
}

db::Connection &TBatchEntryRules::Con() const
{
    return *sys_.MainCon();
}

QString TBatchEntryRules::Period() const
{
    return header_ && header_->isActive() ? (*header_)[rs("PERIOD")].asString() : QString();
}

void TBatchEntryRules::commit(db::Transaction &tx)
{
    // The hook runs while the transaction is still open, and a throw from it keeps the commit from
    // being reached.
    if (beforeCommit)
        beforeCommit();
    tx.commit();
}

bool TBatchEntryRules::storeRow(db::Query &rows)
{
    // Read before the post, because the afterPost handler clears insertPending_. The caller learns
    // from it that other rows were renumbered and a refresh is due.
    const bool inserted = insertPending_;
    db::Transaction tx(Con());
    rows.post();
    commit(tx);
    return inserted;
}

// Blank text stores null, not zero. Text that cannot be read as money raises 6087 and leaves the
// field as it was.
void SetTypedMoney(db::Field &f, const QString &typed, bool toCents)
{
    if (typed.trimmed().isEmpty()) {
        f.clear();
        return;
    }
    const auto m = db::typedMoney(typed.trimmed());
    if (!m)
        throw EZarnException(6087);
    f.setAsMoney(toCents ? cents(*m) : *m);
}

void TBatchEntryRules::openOrRefuse(db::Query &q, int label)
{
    try {
        q.open();
    } catch (const std::exception &) {
        throw EZarnException(6115, {label}, {}, std::current_exception());
    }
}

db::Money TBatchEntryRules::batchSum(const QString &table, const QString &field) const
{
    return cents(MoneyOf(
        Con().scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE BATCH = :B").arg(field, table), {{rs("B"), batch_}})));
}

// The old amount leaves the total while its row is edited, so that the post can simply add the new
// one: a total of 100 with a row of 30 reads 70, and posting the row at 45 makes it 115.
void TBatchEntryRules::takeOut(db::Money &total, db::Money &kept, bool &editing, db::Money amount)
{
    kept = amount;
    editing = true;
    total -= kept;
    emit totalsChanged();
}

void TBatchEntryRules::putBack(db::Money &total, const db::Money &kept, bool &editing)
{
    // A cancelled insert took nothing out, so there is nothing to add back.
    if (editing)
        total += kept;
    editing = false;
    emit totalsChanged();
}

void TBatchEntryRules::markUnprinted(bool header)
{
    Con().execute(rs("UPDATE BATCHTTL SET PRNJRNL = FALSE WHERE BATCH = :B"), {{rs("B"), batch_}});
    if (header)
        SetUnchecked((*header_)[rs("PRNJRNL")], [this] { (*header_)[rs("PRNJRNL")].setAsBoolean(false); });
}

void TBatchEntryRules::placeNewRow(db::DataSet &ds, const QString &table, int next)
{
    // A row inserted at position 3 of 5 moves rows 3 to 5 on to 4 to 6 and takes 3 itself. Without
    // a pending insert, or with a position not below next, it goes to the end.
    if (insertPending_ && insertPosition_ > 0 && insertPosition_ < next) {
        Con().execute(QStringLiteral("UPDATE %1 SET ListOrder = ListOrder + 1 WHERE Batch = :B AND ListOrder >= :P").arg(table),
                      {{rs("B"), batch_}, {rs("P"), insertPosition_}});
        ds[rs("ListOrder")].setAsInteger(insertPosition_);
    } else {
        ds[rs("ListOrder")].setAsInteger(next);
    }
}

// Closes the gap of a deleted row: with 4 gone, 5 and 6 become 4 and 5.
void TBatchEntryRules::closeUpList(const QString &table, int order)
{
    Con().execute(QStringLiteral("UPDATE %1 SET ListOrder = ListOrder - 1 WHERE Batch = :B AND ListOrder > :L").arg(table),
                  {{rs("B"), batch_}, {rs("L"), order}});
}

bool TBatchEntryRules::findRow(db::DataSet &rows, bool again, const std::function<bool(db::DataSet &)> &matches)
{
    deleting_ = true; // passing over rows is no leaving of the current one
    // Cleared however the search ends, exceptions included; left set, it would switch off the
    // leaving checks.
    const auto done = qScopeGuard([this] { deleting_ = false; });
    return FindRow(rows, again, matches);
}

// The typed text is read once, and the returned test holds its own copies, so it may outlive this
// call. Dates and amounts must be equal; text may stand anywhere in the field, which is put in
// capitals first, so the wanted text has to be in capitals too.
std::function<bool(db::DataSet &)> TBatchEntryRules::matcher(const TFindColumn &column, const QString &typed)
{
    const QString field = QLatin1String(column.field);
    const TFindValue wanted = ReadFindText(typed, column.kind);
    switch (column.kind) {
    case FindKind::Date: return [field, wanted](db::DataSet &ds) { return ds[field].asDate() == wanted.date; };
    case FindKind::Amount:
        return [field, wanted](db::DataSet &ds) { return cents(ds[field].asMoney()) == wanted.amount; };
    case FindKind::Text: break;
    }
    return [field, wanted](db::DataSet &ds) { return ds[field].asString().toUpper().contains(wanted.text); };
}

// Open edits are cancelled first, details before rows. Then extra() and the shared deletion run in
// one transaction, and the sets close after the commit. If DeleteBatchRows() answers false, the
// error comes before the commit and the sets stay open.
void TBatchEntryRules::killRows(db::Query &rows, db::Query *details, const QString &rowTable, const QString &detailTable,
                                const QString &detailKey, const std::function<void()> &extra)
{
    killing_ = true;
    const auto done = qScopeGuard([this] { killing_ = false; });
    if (details && details->state() != db::DataSetState::Browse)
        details->cancel();
    if (rows.state() != db::DataSetState::Browse)
        rows.cancel();
    {
        db::Transaction tx(Con());
        if (extra)
            extra();
        if (!DeleteBatchRows(Con(), batch_, rowTable, detailTable, detailKey))
            throw EZarnException(6006, {kBatchLabel});
        commit(tx);
    }
    if (details)
        details->close();
    rows.close();
    // The row is gone: letting it go only frees its lock.
    header_->cancel();
    header_->close();
}

void TBatchEntryRules::refuseBlank(const db::DataSet &ds, std::initializer_list<TRequired> required)
{
    // All blank fields are gathered before the error, so one message names them together.
    QList<int> missing;
    for (const TRequired &r : required) {
        const db::Field &f = ds[QLatin1String(r.field)];
        if (r.asked && (f.isNull() || f.asString().trimmed().isEmpty()))
            missing << r.label;
    }
    if (!missing.isEmpty())
        throw EZarnException(6009, {}, {MissingList(missing)});
}

void TBatchEntryRules::checkInPeriod(const db::Field &date) const
{
    if (!date.isNull() && !IsDateInPeriod(sys_.Periods(), Period(), date.asDate()))
        throw EZarnException(6123);
}

// The same test as checkInPeriod(), but it answers the message text instead of throwing; an empty
// text means accepted, which includes an invalid date.
QString TBatchEntryRules::periodCheck(const QDate &date) const
{
    return !date.isValid() || IsDateInPeriod(sys_.Periods(), Period(), date) ? QString() : LoadZarnResString(6123);
}

void TBatchEntryRules::checkCustomer(const QString &id) const
{
    db::Query cust(sys_.MainCon(), rs("SELECT InActive FROM CUST WHERE ID = :I"));
    cust.setParam(rs("I"), id);
    cust.open();
    if (cust.isEmpty())
        throw EZarnException(6006, {27});
    if (cust[rs("InActive")].asBoolean())
        throw EZarnException(6545);
}

// A row already being edited or inserted is left as it is, so a repeated call changes nothing.
void TBatchEntryRules::editOrAdd(db::Query &rows, const std::function<void()> &add)
{
    if (rows.state() != db::DataSetState::Browse)
        return;
    if (rows.isEmpty())
        add();
    else
        rows.edit();
}

// True means carry on. Without a control total the user is asked 5186; with one, a question comes
// up only if the two totals differ in cents.
bool TBatchEntryRules::confirmTotals(db::Money total, int differs, const QList<int> &args) const
{
    const db::Field &control = (*header_)[rs("TOTAL")];
    if (control.isNull())
        return ui::confirm(5186, LoadZarnResString(5186));
    if (cents(control.asMoney()) != cents(total))
        return ui::confirm(differs, args.isEmpty() ? LoadZarnResString(differs) : LoadZarnResString(differs, args));
    return true;
}

} // namespace zarn::ledgers
