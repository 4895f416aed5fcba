#pragma once
// The rules of a refund batch ("RE"): the batch header held in edit (so
// locked) while the batch is worked on and its refunds (REFUNDS) as a live
// query, each drawing on one row of the receivables ledger (AR) of its
// customer. Everything here works with no widget alive; the refund window
// only shows these datasets and calls these commands.
//
// A refund's customer must exist (6006 (27)), be active (6545) and have rows
// in the ledger (6191). Its ledger row (REFERENCE) gives it the row's entity
// and invoice number (the reference when the row has none; a typed invoice
// number is ignored) and proposes what is left to refund of it. What is left:
// the row's refundable amount (AvailableCredit) less what every refund batch
// already refunds of that customer and invoice number, this refund's amount
// at the start of its edit left out. An amount is never 0 (6013), never
// negative (6198), only on a row of type UN, IN or LC (6248 (270)) and never
// more than what is left (6189); it is typed only once an invoice is chosen
// (6249). Dates lie in the batch period (6123). A refund saved clears the
// batch's PRNJRNL in the same unit, in the header row as in the form.
//
// Units of work: each store and each delete are one db::Transaction; a store
// takes the ledger row first (a guarded no-op update), so that two sessions
// refunding the same credit wait for each other, and checks what is left
// again inside the unit before it writes. Kill Batch is one unit too. Every
// typed value reaches SQL as a bound parameter.

#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

// What may be refunded of a ledger row: an unapplied payment ("UN") its
// balance; an invoice or late charge ("IN", "LC") what has been paid on it
// (AMT − BAL), or −BAL when it is a credit (AMT < 0); nothing otherwise.
db::Money AvailableCredit(const QString &type, db::Money amount, db::Money balance);

class TRefundBatchRules : public QObject {
    Q_OBJECT
public:
    explicit TRefundBatchRules(TdmSys &sys, QObject *parent = nullptr);
    ~TRefundBatchRules() override;

    // `batch` a code or "NEW": 6006 (215) when missing, 6156 (the code) when
    // another session holds it, 6232 (215) when a new one cannot be stored.
    void Open(const QString &batch);
    // Stores a refund still in edit (a new one nothing was typed into is
    // dropped) and the header, and lets the header go.
    void Close();

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    db::Table &Header() const { return *header_; }
    db::Query &Refunds() const { return *refunds_; }
    QString Batch() const { return batch_; }
    QString Period() const;
    bool MultiAcct() const { return multiAcct_; }
    // The current refund's customer by name; empty without one.
    QString CustomerName() const;
    bool HasRefunds() const;
    // A refund is in edit with something typed (a new one left untouched
    // does not count).
    bool Editing() const;

    // Appends a refund (dated as the last one saved when that lies in the
    // period).
    void AddRefund();
    // A customer picked for the current refund (put into edit first).
    void SetCustomer(const QString &id);
    // A ledger row picked for the current refund, by its reference.
    void SetReference(const QString &reference);
    // What is left to refund of the customer's row `reference`, this
    // refund's amount at the start of its edit left out.
    db::Money LeftToRefund(const QString &id, const QString &reference) const;
    // Stores the refund in edit; a new one nothing was typed into is dropped.
    void PostRefund();
    void CancelRefund();
    // Deletes the current refund, asking 5002 (269) first when `ask`; false
    // when not agreed.
    bool DeleteRefund(bool ask = true);
    // Deletes every refund and the header in one unit.
    void KillBatch();

    QDate LastRefundDate() const { return lastDate_; }

signals:
    void changed();

private:
    void openRefunds();
    void attachEvents();
    void refundNew(db::DataSet &ds);
    void validateCustomer(db::Field &f);
    void referenceChanged(db::Field &f);
    void validateAmount(db::Field &f);
    void beforePost(db::DataSet &ds);
    // The customer's ledger row by reference, of a refundable type first.
    struct TLedgerRow {
        bool found = false;
        QString type, invNo, entity, reference;
        db::Money amount, balance;
    };
    TLedgerRow ledgerRow(const QString &id, const QString &reference) const;
    db::Money refundedOf(const QString &id, const QString &invNo) const;

    TdmSys &sys_;
    std::unique_ptr<db::Table> header_;
    std::unique_ptr<db::Query> refunds_;
    QString batch_;
    bool multiAcct_ = false;
    QDate lastDate_;
    db::Money startAmount_;
    bool settingDefaults_ = false;
    bool killing_ = false;
};

} // namespace zarn::ar
