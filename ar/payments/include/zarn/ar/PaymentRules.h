#pragma once
// The rules of a customer payment batch ("PA"): the batch header kept in
// edit (so locked) while the batch is worked on, its payments (PAYMENTS) and
// each payment's allocations (PAYDET) as live queries, and the events that
// keep them right. Everything here works with no widget alive; the batch
// window only shows these datasets and calls these commands.
//
// Payments: a new one takes the batch, the batch date, HOLD and a new
// REFERENCE; its customer must exist and be active and cannot change under
// allocations (6235); its method clears the card or cheque details and takes
// the method's UseHolding; its amount is above zero (6238, 6268) and cannot
// change in place under allocations; it is stored only with customer,
// method, date, entity (with MULTIACCT) and amount (6009). A card number is
// kept as its last four digits. PaymentsTotal follows every store, cancel
// and delete. A payment whose allocations do not add up to its amount cannot
// be left (6266).
//
// Allocations: a new one proposes what remains of the payment; a document
// proposes the least of what remains of the payment and of the document
// (its open amount, less a prompt-payment discount still open on the
// payment's date, less what other unposted allocations take: 6477 when
// nothing is left). The allocation being edited is left out of those others
// by its own row. A posted document's ARREF is its ledger reference as the
// ledger keeps it (right-aligned), which the posting looks up.
//
// Units of work: each reordering, Move to Another Batch, Kill Batch, OK's
// relinking and MergeBatches is one db::Transaction; a move or merge holds
// the headers it changes by their record locks first (6095) and clears the
// target's PRNJRNL, so a changed batch must be verified again. Every typed
// value reaches SQL as a bound parameter.

#include "zarn/ledgers/BatchFind.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

// Payment method codes of PAYMENTS.TYPE.
bool IsPaymentMethodKey(QChar key);

class TPaymentBatchRules : public QObject {
    Q_OBJECT
public:
    using Move = ledgers::ListMove;
    enum class FindBy { Customer, Name, Method, Date, Receipt, Amount };

    explicit TPaymentBatchRules(TdmSys &sys, QObject *parent = nullptr);
    ~TPaymentBatchRules() override;

    // Opens `batch`, or a new header for "NEW" (6232 (215) when it cannot be
    // made); 6006 (215) when it is missing; 6095 (215) when another session
    // holds it. The header stays in edit until Close().
    void Open(const QString &batch);
    // Stores the header and lets it go.
    void Close();

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    db::Table &Header() const { return *header_; }
    db::Query &Payments() const { return *payments_; }
    db::Query &Allocations() const { return *allocations_; }
    QString Batch() const { return batch_; }
    QString Period() const;
    bool MultiAcct() const { return multiAcct_; }
    bool InCurrentPeriod() const;

    db::Money PaymentsTotal() const { return paymentsTotal_; }
    // The allocations of the current payment, the one being edited left out.
    db::Money AllocatedTotal() const { return allocatedTotal_; }
    // The payment's amount less AllocatedTotal, to the cent.
    db::Money Remaining() const;
    // The current payment has allocations that add up to its amount (or
    // there is no payment).
    bool PaymentBalanced() const;
    bool PaymentHasAllocations() const;
    int MaxListOrder() const;

    // ---- payments
    // Appends a payment; with `atCurrent`, it is stored at the current one's
    // place (the Insert key) and those from there on move down.
    void AddPayment(bool atCurrent = false);
    // A customer picked or found for the current payment (a new one when
    // the batch has none), checked as typed.
    void SetCustomer(const QString &id);
    // The method column's keys: A, C, D, E, F, R, T (either case); any other
    // is swallowed (false).
    bool MethodKey(QChar key);
    // Whether leaving the method column opens the method details ("C", "R").
    bool NeedsMethodDetails() const;
    // Space or a double click in the hold column; a "T" payment keeps its flag.
    bool ToggleHold();
    // Stores the payment being edited.
    void PostPayment();
    // Cancels it (an inserted one is dropped).
    void CancelPayment();
    // Deletes the current payment with its allocations; asks 5002 (281)
    // first when `ask`. False when not agreed.
    bool DeletePayment(bool ask = true);
    // Refuses (6266, 283) when the current payment cannot be left.
    void CheckCanLeavePayment() const;
    // Moves the current payment in the list, in one unit.
    void Reorder(Move m);
    // From the first payment (or the one after the current with `again`);
    // false and the position kept on no match (the caller shows 6077).
    // 6023 / 6087 for a date or amount that does not read.
    bool Find(FindBy by, const QString &text, bool again);
    // Stores a new amount of a payment that has allocations and puts its
    // first allocation into edit, to be balanced again; the old amount is
    // kept when it cannot be stored.
    void ChangeAmount(db::Money amount);
    // Moves the current payment to `target` (another "PA" batch of this
    // period) in one unit: 6095 (494) when another session holds it, 6006
    // (215) when gone. The target's total grows only when it was set.
    void MoveToBatch(const QString &target);
    // A new header of this period for a moved payment; its code.
    QString NewBatchForMove();
    // Deletes every payment, allocation and the header, in one unit.
    void KillBatch();
    // OK's questions (5186 empty total, 5207 different); false to stay.
    bool ConfirmTotals() const;
    // OK's relinking of allocations to order-entry invoices since posted,
    // in one unit.
    void Relink();

    // ---- allocations
    // Appends an allocation of what remains; false (nothing done) when
    // nothing remains.
    bool AddAllocation();
    // A document typed into the current allocation (empty: unapplied).
    void SetDocument(const QString &typed);
    // A document chosen from the pick: its number, AR reference (posted
    // documents only) and kind.
    void SetPickedDocument(const QString &invNo, const QString &ref, const QString &kind);
    void PostAllocation();
    void CancelAllocation();
    // Asks 5002 (263) when `ask`.
    bool DeleteAllocation(bool ask = true);

    // Test seam: runs inside a unit of work before it commits.
    std::function<void()> beforeCommit;

signals:
    // The totals shown changed.
    void totalsChanged();

private:
    struct TDocument {
        bool found = false;
        QString invNo, ref, entity, docType;
        db::Money total;
        QDate due;
    };
    void openDataSets();
    void attachPaymentEvents();
    void attachAllocationEvents();
    void sumPayments();
    void sumAllocations();
    void paymentNew(db::DataSet &ds);
    void paymentBeforePost(db::DataSet &ds);
    void paymentAfterPost(db::DataSet &ds);
    void validateCustomer(db::Field &f);
    void validateAmount(db::Field &f);
    void allocationNew(db::DataSet &ds);
    void allocationBeforePost(db::DataSet &ds);
    void validateAllocationAmount(db::Field &f);
    void applyDocument(const TDocument &doc, const QString &ref);
    void defaultAmount();
    TDocument findDocument(const QString &invNo, const std::optional<QString> &ref) const;
    struct TTaken {
        db::Money paid, discount;
    };
    TTaken takenElsewhere(const QString &invNo) const;
    db::Money promptPay(const QString &ref) const;
    db::Money allocatedByOthers() const;
    qint64 headerRecNo(const QString &batch) const;
    void lockHeader(const QString &batch, int what);
    void unlockHeader(const QString &batch);
    void refreshPayments(const QString &reference);
    void commit(db::Transaction &tx);

    TdmSys &sys_;
    std::unique_ptr<db::Table> header_;
    std::unique_ptr<db::Query> payments_;
    std::unique_ptr<db::Query> allocations_;
    QString batch_;
    bool multiAcct_ = false;
    db::Money paymentsTotal_, allocatedTotal_, editedAmount_;
    bool editingPayment_ = false;
    bool insertPending_ = false;
    int insertPosition_ = 0;
    bool killing_ = false, deleting_ = false, changingAmount_ = false;
};

// ---- merging ("Merge Payment Batches")

// A source batch code as typed: 6006 (215) when missing, 6332 (215, 10024)
// when not a payment batch. Answers the code right-aligned.
QString CheckMergeSource(db::Connection &con, const QString &typed);
// A destination for `source`: as the source, and 6493 for another period,
// 6088 (311) for the source itself.
QString CheckMergeDestination(db::Connection &con, const QString &source, const QString &typed);
// Moves every payment of `source` after the last of `destination`, in
// order, adds their amounts to its total, clears its PRNJRNL and deletes
// `source`: one unit, both headers held by their record locks first (6095
// with 493 for the source, 494 for the destination).
void MergeBatches(db::Connection &con, const QString &source, const QString &destination,
                  const std::function<void()> &beforeCommit = {});

} // namespace zarn::ar
