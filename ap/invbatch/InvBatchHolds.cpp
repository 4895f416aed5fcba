/*
 * Puts supplier invoices on hold, edits those holds and releases them, one APHOLD row for each
 * held reference. The references held in the open batch are cached in held_, which CurrentHeld
 * reads and RefreshHolds rebuilds. Placing or releasing a hold therefore ends by rebuilding the
 * set and then refreshing the invoices, in that order, because the invoices' ONHOLD field is
 * worked out from the set.
 */
#include "InvText.h"
#include "zarn/ap/InvBatchRules.h"
#include "zarn/ap/InvoiceHold.h"

#include "zarn/base/TblSys.h"
#include "zarn/db/Transaction.h"

namespace zarn::ap {

using invtext::rs;

// Holds are AP's own: a supplier invoice may wait in its batch unpaid.

bool TInvBatchRules::CurrentHeld() const
{
    // An invoice still being inserted is never held, even if its reference is filled in. The null
    // and active tests come first because the later ones read the dataset.
    return invoices_ && invoices_->isActive() && !invoices_->isEmpty() &&
           invoices_->state() != db::DataSetState::Insert && held_.contains((*invoices_)[rs("REFERENCE")].asString());
}

void TInvBatchRules::RefreshHolds()
{
    held_.clear();
    db::Query q(sys_.MainCon(), rs("SELECT H.REFERENCE FROM APHOLD H INNER JOIN APBatch B ON B.REFERENCE = H.REFERENCE "
                                   "WHERE B.BATCH = :B"));
    q.setParam(rs("B"), batch_);
    q.open();
    for (; !q.eof(); q.next())
        held_.insert(q[rs("REFERENCE")].asString());
}

QString TInvBatchRules::heldByName() const
{
    return Con().scalar(rs("SELECT DISPLAYNM FROM NAMES WHERE USERNAME = :U"), {{rs("U"), userName_}}).toString();
}

void TInvBatchRules::HoldInvoice(const std::function<void(db::DataSet &)> &edit)
{
    // Settles a pending edit first, so the hold copies stored invoice values.
    invoices_->checkBrowseMode();
    if (invoices_->isEmpty() || invoices_->state() != db::DataSetState::Browse)
        return;
    const db::DataSet &inv = *invoices_;
    const QString ref = inv[rs("REFERENCE")].asString();
    db::Table holds(sys_.MainCon(), rs("APHOLD"));
    holds.setIndexName(rs("FK_REFERENCE"));
    holds.open();
    holds.append();
    holds[rs("REFERENCE")].setAsString(ref);
    holds[rs("HELDON")].setAsDate(QDate::currentDate());
    holds[rs("HELDBY")].setAsString(heldByName());
    holds[rs("VENDOR")].setAsString(inv[rs("ID")].asString());
    holds[rs("INVNO")].setAsString(inv[rs("INVNO")].asString());
    holds[rs("BAL")].setAsMoney(inv[rs("BAL")].asMoney());
    holds[rs("BATCH")].setAsString(batch_);
    // The callback fills the unposted row before the transaction opens, so nothing it waits for
    // keeps a transaction open. An empty callback is allowed.
    if (edit)
        edit(holds);
    {
        db::Transaction tx(Con());
        // Checked again inside the unit: another session may have held it.
        if (Con().scalar(rs("SELECT COUNT(*) FROM APHOLD WHERE REFERENCE = :R"), {{rs("R"), ref}}).toInt() == 0)
            holds.post();
        else
            holds.cancel();
        commit(tx);
    }
    RefreshHolds();
    refreshInvoices(ref);
}

void TInvBatchRules::HoldInvoice(const QString &reason)
{
    HoldInvoice([&reason](db::DataSet &h) { h[rs("REASON")].setAsString(reason); });
}

void TInvBatchRules::EditHold(const std::function<void(db::DataSet &)> &edit)
{
    // EditHold changes no reference, so held_ stays valid and is not rebuilt.
    if (invoices_->isEmpty())
        return;
    db::Table holds(sys_.MainCon(), rs("APHOLD"));
    holds.setIndexName(rs("FK_REFERENCE"));
    holds.open();
    if (!holds.findKey({(*invoices_)[rs("REFERENCE")].asString()}))
        return;
    sys_.EditRecord(holds);
    edit(holds);
    db::Transaction tx(Con());
    holds.post();
    commit(tx);
}

bool TInvBatchRules::ReleaseHold(const std::function<bool(db::DataSet &)> &release)
{
    if (invoices_->isEmpty())
        return false;
    const QString ref = (*invoices_)[rs("REFERENCE")].asString();
    bool released = false;
    // With a callback, the callback decides the outcome, and false comes back when no hold is
    // found. Without one, the hold moves to history in its own transaction.
    if (release) {
        db::Table holds(sys_.MainCon(), rs("APHOLD"));
        holds.setIndexName(rs("FK_REFERENCE"));
        holds.open();
        if (holds.findKey({ref}))
            released = release(holds);
    } else {
        db::Transaction tx(Con());
        released = MoveHoldToHistory(Con(), ref);
        commit(tx);
    }
    RefreshHolds();
    refreshInvoices(ref);
    return released;
}

} // namespace zarn::ap
