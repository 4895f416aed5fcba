#pragma once
// Corrections to data already posted: a posted batch moved to another open
// period, a posted cheque batch re-dated within its period, and the invoice
// an unapplied receipt names changed or cleared. Each refusal is an
// EZarnException with its message number; each change is one unit of work.

#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace zarn::ad {

// ---- Moving a posted batch --------------------------------------------

struct PostedBatch {
    QString batch, period, source;
    QDate date;
};

// A from- or to-period as typed: right-aligned in 4. Empty is accepted.
// Refusals: 6006 (153) not a period, 6120 closed, 6088 (214) same as `other`.
QString CheckMovePeriod(const db::ConnectionPtr &con, const QString &typed, const QString &other);
// The batch as typed, right-aligned in 8, checked against the posted
// batches: 6006 (215) not posted, 6006 (216) its period unknown, 6121 its
// period closed, 6122 not in `fromPeriod`.
PostedBatch CheckMoveBatch(const db::ConnectionPtr &con, const QString &typed, const QString &fromPeriod);
// 6123 when `date` lies outside the to-period.
void CheckMoveDate(const db::ConnectionPtr &con, const QString &toPeriod, const QDate &date);
// The last day of a period; invalid when it is unknown.
QDate PeriodEnd(const db::ConnectionPtr &con, const QString &period);

struct MoveResult {
    QString source;
    QStringList companions; // order-entry batches moved along with an AR batch
};
// Rewrites period and date of the batch's posted rows in one unit of work.
// An AR batch also carries the order-entry batch that holds the ledger rows
// of its invoices (its item activity stays), re-dates their documents'
// required dates when order entry uses receivables, and the customers'
// balances are recomputed afterwards.
MoveResult MovePostedBatch(const db::ConnectionPtr &con, const QString &batch, const QString &toPeriod, const QDate &date);

// ---- Cheque batch dates -------------------------------------------------

struct ChequeBatch {
    QString batch, period;
    QDate date;
};
// The typed batch upper-cased and right-aligned in 8, found among the posted
// payment batches, else 6006 (215).
ChequeBatch FindChequeBatch(const db::ConnectionPtr &con, const QString &typed);
// Refuses a date outside the batch's period.
void CheckChequeDate(const db::ConnectionPtr &con, const ChequeBatch &batch, const QDate &date);
// Every AP and GL row of the batch gets `date`; the period stays.
void ChangeChequeBatchDate(const db::ConnectionPtr &con, const ChequeBatch &batch, const QDate &date);

// ---- Invoice number of an unapplied payment ----------------------------

enum class PaymentFind { Date, InvNo, Desc, Amt };

struct UnappliedPayment {
    QDate date;
    double amt = 0, bal = 0;
    QString invNo, oedt, desc, reference;
};
// The customer ID as typed: trimmed, upper-cased, right-aligned in 6.
QString PaymentCustomerID(const QString &typed);
// A customer's receipts not yet applied (balance not zero), found and
// ordered as asked. Refusals: 6023 not a date, 6097 not a number.
QList<UnappliedPayment> LoadUnappliedPayments(const db::ConnectionPtr &con, const QString &custID, PaymentFind findBy,
                                              const QString &findText, PaymentFind orderBy, bool descending);
void ChangePaymentInvoice(const db::ConnectionPtr &con, const QString &custID, const QString &reference, const QString &invNo,
                          const QString &oedt);
void ClearPaymentInvoice(const db::ConnectionPtr &con, const QString &custID, const QString &reference);

// The routines of the Maintenance menu.
void InstallADMaint();

} // namespace zarn::ad

namespace zarn::ad {

// ---- Missing job numbers ------------------------------------------------

struct NoJobVendor {
    QString id, company;
    bool contractor = false;
};
// The typed vendor upper-cased and right-aligned in 6: 6006 (29) not a
// vendor, 6110 a service vendor.
NoJobVendor CheckNoJobVendor(const db::ConnectionPtr &con, const QString &typed);

// One posted supplier-invoice line without a job or stock order; `recNo`
// names the line itself.
struct NoJobPurchase {
    qint64 recNo = 0;
    QString id, batch, invNo, desc, acct, reference, entity;
    QDate date;
    db::Money amount;
};
enum class PurchaseFind { InvNo, Date, Desc };
// The vendor's lines, tax lines left out. Refusal: 6023 a date find that is
// not a date.
QList<NoJobPurchase> LoadNoJobPurchases(const db::ConnectionPtr &con, const QString &vendorID, PurchaseFind findBy,
                                        const QString &findText, PurchaseFind orderBy, bool descending);

struct JobAssignment {
    QString jobNo, stockPO; // one of them
};
// Writes the assignments as one unit of work: job costs, the listed lines'
// job or stock order, the stock orders' lines and receipts, and the moves
// from the AP holding account posted to a batch of the AP period. Any
// failure rolls everything back and is raised as "There was an error in the
// Transfer. Changes have been rolled back.".
void PostJobAssignments(const db::ConnectionPtr &con, const QList<NoJobPurchase> &rows,
                        const QMap<qint64, JobAssignment> &assignments, const QString &userName);

} // namespace zarn::ad
