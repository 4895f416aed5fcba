#pragma once
// The rules of a customer invoice batch ("AR"): the batch header kept in
// edit (so locked) while the batch is worked on, its invoices (ARBATCH) and
// each invoice's distribution lines (ARBTCHDT) as live queries, and the
// events that keep them right. Everything here works with no widget alive;
// the batch window only shows these datasets and calls these commands.
//
// Invoices: a new one takes the batch, the batch date, a new REFERENCE,
// TYPE "IN" and the description of the last one added; its customer must
// exist and be active (with MULTIACCT its entity follows the customer's);
// its number is right-aligned and upper-cased behind the AR prefix; its date
// lies in the period and is carried to its lines in one unit, and its due
// date follows the customer's terms (else the default terms); its amount is
// never 0 and cannot change in place under lines (6235). An invoice with no
// lines (5185) or whose lines do not add up (6266) cannot be left.
//
// Lines: a new one takes what is not yet distributed; their running sum may
// never pass the invoice amount in absolute value (6240). The account rules:
// with MULTIACCT a typed account is rewritten into the invoice's entity (the
// tax account into the tax account of that entity); the account must exist,
// post, not be the AR control account or an inventory account, and carry
// the invoice's entity (with one entity: that of the first line).
//
// Units of work: each store (with the renumbering an Insert needs), each
// delete, each reordering, Kill Batch, a date or entity carried to the lines
// and the replacing of a saved batch are one db::Transaction each. Every
// typed value reaches SQL as a bound parameter.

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

namespace zarn {
class TdmSys;
}

namespace zarn::ar {

// The tax in an amount that includes it at `rate` percent, to the cent, and
// what remains: net = amount × 100 / (100 + rate) held to four places; the
// tax is amount − net rounded half away from zero.
struct TTaxSplit {
    db::Money tax, net;
};
TTaxSplit SplitTax(db::Money amount, double rate);

// The due date of terms of `mode` and `day` for an invoice dated `date`:
// mode 0 `day` days on, mode 1 day `day` of the next month (its last day when
// shorter); any other mode keeps `due`.
QDate TermsDueDate(int mode, int day, const QDate &date, const QDate &due);

// An invoice number as typed: trimmed, behind `prefix` when `prefixed` and
// the first character typed is not the prefix (compared as typed),
// right-aligned to 8 and upper-cased.
QString ARInvoiceNumber(const QString &typed, bool prefixed, const QString &prefix);

// The description of the tax line of a split.
inline const char *const kTaxLineText = "To GST Account : ";

class TInvoiceBatchRules : public QObject {
    Q_OBJECT
public:
    using Move = ledgers::ListMove;
    enum class FindBy { Customer, Name, InvoiceNo, Date, Description, Amount };
    // The answers of the tax-defaults question.
    enum class TaxAnswer { TaxDefaults, NoTax, Other };

    explicit TInvoiceBatchRules(TdmSys &sys, QObject *parent = nullptr);
    ~TInvoiceBatchRules() override;

    // Checks the tax settings (6105, 6108, 6006 with 256; 6105, 6085 with
    // 258), then opens `batch` or a new header for "NEW" (6232 (215)); 6006
    // (215) when it is missing; the record-locked message when another
    // session holds it. The header stays in edit until Close().
    void Open(const QString &batch);
    // Stores the header and lets it go.
    void Close();

    TdmSys &Sys() const { return sys_; }
    db::Connection &Con() const;
    db::Table &Header() const { return *header_; }
    db::Query &Invoices() const { return *invoices_; }
    db::Query &Lines() const { return *lines_; }
    QString Batch() const { return batch_; }
    QString Period() const;
    bool MultiAcct() const { return multiAcct_; }
    QString UserName() const { return userName_; }
    void SetUserName(const QString &name) { userName_ = name; }

    db::Money InvoicesTotal() const { return invoicesTotal_; }
    // The saved lines of the current invoice, the one being edited left out.
    db::Money LinesTotal() const { return linesTotal_; }
    // The invoice's amount less LinesTotal, to the cent.
    db::Money Remaining() const;
    bool InvoiceHasLines() const;
    // The current invoice has lines that add up to its amount (or there is
    // no invoice, or it is new).
    bool LinesBalanced() const;
    // The invoice just stored has no lines: the tax question is due.
    bool TaxSplitPending() const { return taxSplitPending_; }
    // The first line's entity segment, remembered with one entity.
    QString RememberedEntity() const { return firstEntity_; }

    // ---- invoices
    // Appends an invoice; with `atCurrent` it is stored at the current one's
    // place (the Insert key) and those from there on move down.
    void AddInvoice(bool atCurrent = false);
    // A customer picked or typed for the current invoice.
    void SetCustomer(const QString &id);
    void PostInvoice();
    void CancelInvoice();
    // Deletes the current invoice with its lines; asks 5002 (262) first
    // when `ask`. False when not agreed.
    bool DeleteInvoice(bool ask = true);
    // 5185 when the current invoice has no lines, 6266 (7) when its lines
    // do not add up.
    void CheckCanLeaveInvoice() const;
    // Stores a new amount of an invoice that has lines and puts its first
    // line into edit; false (the old amount back, the invoice in edit) when
    // it cannot be stored.
    bool ChangeAmount(db::Money amount);
    void Reorder(Move m);
    // From the first invoice (or the one after the current with `again`);
    // false and the position kept on no match. 6023 / 6087 for a date or
    // amount that does not read.
    bool Find(FindBy by, const QString &text, bool again);
    // Deletes every invoice, line and the header, in one unit.
    void KillBatch();
    // OK's questions (5186 empty total, 5187 different); false to stay.
    bool ConfirmTotals() const;

    // ---- lines
    // Appends a line of what remains; false (nothing done) when the lines
    // already add up.
    bool AddLine();
    void PostLine();
    void CancelLine();
    // Asks 5002 (263) when `ask`.
    bool DeleteLine(bool ask = true);
    // The answer to the tax-defaults question on the first entry into the
    // lines: a tax line and a remainder line left in edit, or one line of
    // the whole amount on the zero code, left in edit; the question is no
    // longer due.
    void ApplyTaxDefaults(TaxAnswer answer);

    // ---- saved batches
    // The next saved code: "AR" and eight digits, one above the last AR one.
    QString NextSavedCode() const;
    // Copies the batch's invoices and lines under a new saved header
    // (`reminder` as the save dialog answers it), in one unit; its code.
    // 6239 (246) when the batch has no invoices.
    struct TSaved {
        QString description;
        bool useReminder = false;
        QString who;
        quint32 word = 0;
        int before = 0;
    };
    QString SaveAsNew(const TSaved &saved);
    // Replaces the invoices and lines of saved batch `code` by this batch's,
    // in one unit: its description and reminder stay. False when `code` is
    // no saved AR batch.
    bool ReplaceSaved(const QString &code);
    // Appends the saved batch's invoices and lines, dated by this batch,
    // through every invoice and line check; 6006 (215) when it is missing.
    void RecallSaved(const QString &code);

    // Test seam: runs inside a unit of work before it commits.
    std::function<void()> beforeCommit;

signals:
    // The totals shown changed.
    void totalsChanged();

private:
    void checkTaxSettings();
    void openDataSets();
    void attachInvoiceEvents();
    void attachLineEvents();
    void sumInvoices();
    void sumLines();
    void invoiceNew(db::DataSet &ds);
    void invoiceBeforePost(db::DataSet &ds);
    void invoiceAfterPost(db::DataSet &ds);
    void validateCustomer(db::Field &f);
    void validateEntity(db::Field &f);
    void carryDate(const QDate &date);
    void computeDue();
    void lineNew(db::DataSet &ds);
    void lineBeforePost(db::DataSet &ds);
    // The account typed into a line, rewritten for the invoice's entity.
    QString typedAccount(const QString &typed, const QString &entity) const;
    // Refuses an account for a line of an invoice of `entity`.
    void checkAccount(const QString &acct, const QString &entity, bool remember);
    QString taxAccountFor(const QString &entity) const;
    bool taxPlaceholder() const;
    void refreshInvoices(const QString &reference);
    void copyToSaved(const QString &code);
    void commit(db::Transaction &tx);
    QString invoiceEntity() const;

    TdmSys &sys_;
    std::unique_ptr<db::Table> header_;
    std::unique_ptr<db::Query> invoices_;
    std::unique_ptr<db::Query> lines_;
    QString batch_;
    QString userName_;
    bool multiAcct_ = false;
    db::Money invoicesTotal_, linesTotal_, editedAmount_, editedLineAmount_;
    bool editingInvoice_ = false, editingLine_ = false;
    bool insertPending_ = false;
    int insertPosition_ = 0;
    bool killing_ = false, deleting_ = false, changingAmount_ = false, settingDefaults_ = false;
    bool taxSplitPending_ = false;
    QString lastDescription_;
    QString defaultTerms_;
    QString firstEntity_;
};

} // namespace zarn::ar
