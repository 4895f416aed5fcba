#pragma once
// The rules of a supplier invoice batch ("AP"): the batch header kept in
// edit (so locked) while the batch is worked on, its invoices (APBatch) and,
// with the general ledger, each invoice's detail lines (APBtchDT) as live
// queries, and the events that keep them right. Everything here works with
// no widget alive; the batch window only shows these datasets and calls
// these commands.
//
// Invoices: a new one takes the batch, the header's date, a new REFERENCE,
// TYPE "IN", the description, date and due date of the last one added, and
// the place after the last (MaxListOrder + 1) or, after Insert, the place of
// the invoice it was inserted at. Its vendor must exist and be active (6006
// (29), 6564) and cannot change under lines (6235 (29, 7)); the due date
// follows the vendor's terms and the discount its PROMPTDISC; a supplier
// number already used only warns (6241). Every stored invoice carries
// BAL = AMT - DISCOUNT to the cent, whatever changed its amount. With the
// general ledger an invoice without lines (5185) or whose lines do not add
// up to BAL (6266 (7)) cannot be left.
//
// Lines: generated from the tax question's answer (tax, withholding, no
// tax, a booking, or the purchase-order matching a later dialog does), the
// discount lines among them; the user's lines pass the account, entity, job,
// stock-order and tax-code rules; a posted line moves the tax line for users
// without common right 58, and an invoice that balances gets its four
// prompt-payment entries (APPromptPay). Discount-account lines are the
// form's own: they cannot be changed or deleted (6202 (82, 536)).
//
// Units of work: each store of an invoice or a line (with what follows from
// it: the renumbering an Insert needs, the tax line, the prompt-payment
// entries), each delete, each move, a hold or its release, Kill Batch, a
// date or entity carried to the lines, and each save, replace or delete of
// a saved batch are one db::Transaction each. Every value reaches SQL bound.

#include "zarn/ledgers/BatchRows.h"
#include "zarn/ledgers/DocBatchRules.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Table.h"
#include "zarn/db/Transaction.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace zarn {
class TdmSys;
}

namespace zarn::ap {

// ---- terms and amounts, without a dataset

// "st" for 1, 21 and 31, "nd" for 2 and 22, "rd" for 3 and 23, else "th".
QString OrdinalSuffix(int n);

// The two due-date warnings, each on until the user asks not to see it
// again. `ask` shows one (number 9043 or 9044, its text) and answers whether
// the user ticked "do not ask again"; empty: nothing is shown.
struct TDueDateWarnings {
    bool first = true, second = true;
    std::function<bool(int number, const QString &text)> ask;
};

// Day `day` of the month after `date`'s (its last day when shorter, with
// 9043 when the first warning is on), moved back to the Friday when that is
// a weekend day (with 9044 when the second is on and `currentDue` differs).
QDate DueDateOnDayOfMonth(const QDate &date, int day, const QDate &currentDue, TDueDateWarnings &warnings);

// The due date of a vendor's terms for an invoice dated `date`: 20 weekdays
// on without DEFAULTDAY, DEFAULTDAY weekdays on without USEXDATE, else
// DueDateOnDayOfMonth.
QDate VendorDueDate(const QDate &date, const QVariant &defaultDay, bool useXDate, const QDate &currentDue,
                    TDueDateWarnings &warnings);

// The date a new batch takes in its period: today inside it, the period's
// end when today is on or after it, its start when today is before it.
QDate DefaultBatchDate(const QDate &start, const QDate &end, const QDate &today);

// The tax in an amount that includes it at `rate` percent:
// amount / (rate + 100) * rate, to the cent.
db::Money TaxOfInclusive(db::Money amount, double rate);
// A tax-inclusive prompt-payment discount split into its tax T (to the cent)
// and the rest N = D - T.
struct TDiscountSplit {
    db::Money tax, net;
};
TDiscountSplit SplitDiscount(db::Money discount, double rate);

// ---- the batch

// Derived from the document-batch rules both ledgers keep; what is AP's own
// is named where it differs.
class TInvBatchRules : public ledgers::TDocBatchRules {
    Q_OBJECT
public:
    enum class FindBy { Vendor, VendorName, Date, DueDate, InvoiceNo, Description, Amount };
    // The tax question's choices.
    enum class TaxChoice { TaxDefaults = 0, Withholding = 1, NoTax = 2 };

    // `generalLedger`: the ledger program is installed (the form's
    // configuration, fixed for its life).
    TInvBatchRules(TdmSys &sys, bool generalLedger, QObject *parent = nullptr);
    ~TInvBatchRules() override;

    // With the general ledger, checks the system accounts (6105, 6108, 6109,
    // 6006, 6062) and rates (6105, 6085 with 258 and 259); then opens
    // `batch` (6006 (215) when missing; the record-locked message when
    // another session holds it) or a new header for "NEW" (6232 (215) when
    // it cannot be made, the current AP period missing or closed among the
    // causes). The header stays in edit until Close().
    void Open(const QString &batch);

    // Lines() only with the general ledger.
    bool GeneralLedger() const { return gl_; }
    bool HasLines() const { return lines_ != nullptr; }
    void SetUserName(const QString &name) override;
    // Whether the user holds common right 58 (tax treatment).
    bool TaxRight() const { return taxRight_; }

    // BAL of the current invoice, to the cent (Remaining() is BAL less
    // LinesTotal).
    db::Money Available() const;
    bool FullyDistributed() const { return linesAddUp(); }
    // The current invoice is stored and has no lines: the tax question is
    // due when the lines are entered.
    bool LinesPending() const;
    bool CurrentHeld() const;
    int MaxListOrder() const;

    // ---- invoices
    // A new amount for an invoice that has lines (or any, without them):
    // AMT and FullInv, the discount by the vendor's terms (0 for a negative
    // amount), BAL after them; the first line put into edit. 6238 (7) for
    // zero. The former values back and the refusal raised when it cannot be
    // stored.
    bool ChangeAmount(db::Money amount);
    // The percentage view of DISCOUNT: shown and typed as a percentage of AMT.
    void SetPercentView(bool on) { percentView_ = on; }
    bool PercentView() const { return percentView_; }
    // From the first invoice (or the one after the current with `again`);
    // false with the position kept on no match. 6023 / 6087 when a date or
    // amount does not read.
    bool Find(FindBy by, const QString &text, bool again);

    // ---- holds
    // Puts the current stored invoice on hold: an APHOLD row with HELDON
    // today, HELDBY the user's NAMES display name (empty without one) and
    // the invoice's vendor, number, balance and batch, which `edit` (the
    // hold dialog) completes with the reason; stored in one unit.
    void HoldInvoice(const std::function<void(db::DataSet &)> &edit);
    void HoldInvoice(const QString &reason);
    // The current invoice's hold put into edit (its lock taken), `edit`
    // run on it, stored.
    void EditHold(const std::function<void(db::DataSet &)> &edit);
    // `release` (the release dialog) on the current invoice's hold; without
    // one the hold moves into APHOLDHIST at once. True when released.
    bool ReleaseHold(const std::function<bool(db::DataSet &)> &release = {});
    // Reads the holds of the batch again.
    void RefreshHolds();
    // After a dialog rewrote the current invoice's lines: they are read
    // again and summed, so that what remains to distribute is current.
    void LinesRewritten();

    // ---- lines
    void PostLine() override;
    // The stock column's toggle on the current line: 6237 (1) when it has a
    // job; a stock order it has is taken off; else `pick` chooses one, which
    // the line takes with the holding account.
    void ToggleStockPO(const std::function<bool(QString &number)> &pick);
    // Deletes every line of the current invoice without asking, in one unit.
    void ClearLines();
    // The tax question's answer on the first entry into the lines of the
    // current invoice: HasPO := `hasLink`, then the lines by the vendor's
    // kind. `bookingId` is the booking picked for a wage contractor's linked
    // invoice, `poNumber` the order picked for an ordinary vendor's (empty:
    // none picked, nothing more is done).
    void ApplyTaxAnswer(TaxChoice choice, bool hasLink, const QString &bookingId = {}, const QString &poNumber = {});
    // The vendor kinds of the current invoice.
    bool VendorService() const;
    bool VendorContractor() const;
    bool FromBooking() const;

    // ---- saved batches
    // 6239 (246) without invoices; the literal refusal when an invoice of an
    // ordinary vendor is linked to a purchase order.
    void CheckCanSave() const override;
    // RecallSaved appends the saved batch's invoices (dated by this batch,
    // due dates and discounts from the vendors, no duplicate-number warning)
    // and lines; 6006 (215) when it is missing.

    // The due-date warnings of this form.
    TDueDateWarnings &DueWarnings() { return warnings_; }

private:
    struct TVendor {
        QString company, acct;
        bool contractor = false, service = false, inactive = false, wage = false, useXDate = false;
        QVariant defaultDay;
        double promptDisc = 0, hourlyRate = 0;
        bool hasRate = false;
    };
    const TVendor *vendor(const QString &id) const;
    void loadVendors() const;
    void checkSystemAccounts();
    // Whether an invoice's date lies in the batch's period, shown on every
    // invoice row: the period's dates are read once per pass over the rows.
    bool dateInBatchPeriod(const QDate &date) const;
    void attachHeaderFields();
    // Without the general ledger AP keeps no distribution lines.
    bool keepsLines() const override { return gl_; }
    void addDocumentFields(db::Query &documents) override;
    void addLineFields(db::Query &lines) override;
    void attachDocumentFields(db::DataSet &ds) override;
    void attachDiscountField(db::DataSet &ds);
    void attachLineFields(db::DataSet &ds) override;
    void invoiceNew(db::DataSet &ds) override;
    void invoiceBeforePost(db::DataSet &ds) override;
    // The amount's last value, from which a percentage discount is kept.
    void invoiceEditing(db::DataSet &ds) override { lastAmount_ = ds[QStringLiteral("AMT")].asMoney(); }
    // Another invoice is current: its own lines decide whether any are due.
    void invoiceScrolled() override { linesPending_ = false; }
    // An invoice's prompt-payment entries and holds go with it.
    void deleteInvoiceRows(const QString &reference) override;
    void invoiceDeleted(const QString &reference) override { held_.remove(reference); }
    // Without lines the question names the invoice itself.
    int deleteInvoiceLabel() const override { return gl_ ? 262 : 7; }
    void deleteBatchRows() override;
    void batchKilled() override { held_.clear(); }
    // Positions here never have gaps: the neighbour is the next number.
    bool canMove(Move m, int order) const override;
    ledgers::ListNeighbour neighbour() const override { return ledgers::ListNeighbour::Adjacent; }
    void validateVendor(db::Field &f);
    void amountChanged(db::Field &f);
    void computeDue();
    // Generated lines may be added past what remains (the discount lines).
    bool mayAddLine() const override;
    void lineNew(db::DataSet &ds) override;
    void lineBeforePost(db::DataSet &ds) override;
    void lineAfterPost(db::DataSet &ds) override;
    // The tax code a changed line had, which the tax line is moved from.
    void lineEditing(db::DataSet &ds) override { keptTaxCode_ = ds[QStringLiteral("TAXCODE")].asString(); }
    // The discount lines are the form's own.
    void deletingLine() override;
    void deleteLineRows(const QString &reference) override;
    QString typedAccount(const QString &typed) const override;
    QString movedLineColumns() const override { return QStringLiteral(", STOCKPO, IPDetExtraID"); }
    TMovedLine moveLine(const db::DataSet &row, const QString &entity) override;
    // A recalled invoice takes its due date and discount from the vendor.
    void recallStarting(db::DataSet &inv) override;
    // Saved lines are recalled as they were, past what remains if need be.
    bool appendRecalledLine() override;
    void recalledLine(const ledgers::TSavedLine &l) override;
    void recalled() override;
    // What the account rules read of the line and its invoice besides the
    // account itself.
    struct TLineFacts {
        QString stockPO;
        qint64 extraChargeId = 0;
        QString entity;
    };
    TLineFacts currentLineFacts() const;
    void checkAccount(const QString &acct, bool remember) { checkAccount(acct, currentLineFacts(), remember); }
    void checkAccount(const QString &acct, const TLineFacts &line, bool remember);
    void checkJob(const QString &job);
    bool lineLinked() const;
    bool discountLine() const;
    // The invoice's version of a system account.
    QString sysAccount(const char *field) const;
    QString natural(const QString &acct) const;
    void rebalanceTax(const QString &postedCode, db::Money postedAmount, qint64 postedRecNo);
    void writePromptPayEntries();
    double rateOf(const QString &code) const;
    void appendLine(const QString &acct, const QString &desc, db::Money amount, const QString &taxCode, bool post);
    void openExpenseLine(db::Money amount, const QString &taxCode);
    void setInvoiceQuietly(const std::function<void(db::DataSet &)> &set);
    void addPromptPaymentLines();
    void addTaxLines(bool openLine);
    void addWithholdingLines();
    void addNoTaxLines();
    void addBookingLine(const QString &bookingId);
    void refreshLines();
    QString heldByName() const;

    bool gl_;
    bool taxRight_ = false;
    mutable QHash<QString, TVendor> vendors_;
    mutable bool vendorsLoaded_ = false;
    QSet<QString> held_;
    struct PeriodSpan {
        QString period;
        QDate start, end;
    };
    mutable std::optional<PeriodSpan> periodSpan_;
    db::Money lastAmount_;
    QString keptTaxCode_;
    bool generating_ = false, percentView_ = false;
    QDate lastDate_, lastDueDate_;
    TDueDateWarnings warnings_;
};

} // namespace zarn::ap
