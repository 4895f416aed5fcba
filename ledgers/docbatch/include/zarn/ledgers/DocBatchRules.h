#pragma once
// The rules a document batch of either ledger keeps, whoever its documents
// are owed by or to: the batch header (BATCHTTL) kept in edit, so locked,
// while the batch is worked on; its documents and each document's
// distribution lines as live queries; the totals shown; a document's place
// in the list (Insert, Reorder), Find, Kill Batch and the saved batches
// (RBTCHHD, RBATCH and the ledger's saved-line table). A ledger's rules
// derive from this class, name their tables and fields in a TDocBatchNames
// and keep in hooks only what their ledger does differently. Everything here
// works with no widget alive.
//
// A document with lines may not be left while they do not add up to what
// it distributes (5185, 6266 (7)); a line's account must exist and post
// (6006, 6062 (82)) and, with one entity, carry that of the first line
// (6203 (82, 264)). Each store, delete, move, Kill Batch, a date or entity
// carried to the lines and each save, replace or delete of a saved batch is
// one db::Transaction. Every typed value reaches SQL as a bound parameter.

#include "zarn/ledgers/BatchEntryRules.h"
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
class AccountLayout;
}

namespace zarn::ledgers {

// The tables, fields and texts that tell one ledger's document batch from
// the other's.
struct TDocBatchNames {
    QString prefix{};              // "AP" / "AR": the lines' SOURCE, saved codes
    QString documents{};           // the documents' table
    QString lines{};               // the lines' table
    QString liveLines{};           // a condition the lines' rows meet besides REFERENCE, "" for none
    QString distributed{};         // the document's field its lines add up to
    QString savedLines{};          // the saved lines' table
    int savedLineCodeWidth = 10;   // what the saved lines' BATCH holds of the saved code
    QString savedColumns{};        // the document's columns a saved batch keeps
    QString savedFixedColumns{};   // saved columns given a fixed value...
    QString savedFixedValues{};    // ...and those values
    QString savedLineColumns{};    // the line's columns a saved batch keeps
    int documentsLabel = 0;        // named in 6115 when the documents do not open
    int linesLabel = 0;            // named in 6115 when the lines do not open
    // While a line is being changed its document may not be left.
    bool openLineKeepsDocument = true;
    // A recall only appends: its documents are not checked as they are left.
    bool recallUnchecked = false;
};

class TDocBatchRules : public TBatchEntryRules {
    Q_OBJECT
public:
    // The answers of the save dialog.
    struct TSaved {
        QString description;
        bool useReminder = false;
        QString who;
        quint32 word = 0;
        int before = 0;
    };

    TDocBatchRules(TdmSys &sys, TDocBatchNames names, QObject *parent = nullptr);
    ~TDocBatchRules() override;

    void Close() override;

    db::Query &Invoices() const { return *invoices_; }
    db::Query &Lines() const { return *lines_; }
    virtual void SetUserName(const QString &name) { userName_ = name; }

    db::Money InvoicesTotal() const { return invoicesTotal_; }
    // The stored lines of the current document, the one being edited left out.
    // What the current document distributes less LinesTotal, to the cent.
    db::Money Remaining() const;
    bool InvoiceHasLines() const;

    // ---- documents
    // Appends a document; with `atCurrent` it takes the current one's place
    // once stored (the Insert key) and those from there on move down.
    void AddInvoice(bool atCurrent = false);
    void PostInvoice();
    void CancelInvoice();
    // Deletes the current document with its lines; asks 5002 first when
    // `ask`. False when not agreed.
    bool DeleteInvoice(bool ask = true);
    // 5185 when the current document has no lines, 6266 (7) when they do
    // not add up.
    void CheckCanLeaveInvoice() const;
    void Reorder(Move m);
    // Deletes every document, line and the header, in one unit.
    void KillBatch();
    // OK's questions: 5186 on an empty TOTAL, 5187 (7) on one that differs
    // from the documents' total; false to stay.
    bool ConfirmTotals() const;

    // ---- lines
    // Appends a line; false (nothing done) when the lines already add up.
    bool AddLine();
    virtual void PostLine();
    void CancelLine();
    // Asks 5002 (263) when `ask`.
    bool DeleteLine(bool ask = true);

    // ---- saved batches
    // The next saved code: the prefix and eight digits, one above the last.
    QString NextSavedCode() const;
    // 6239 (246) when the batch has no documents.
    virtual void CheckCanSave() const;
    // Copies the batch under a new saved header, in one unit; its code.
    QString SaveAsNew(const TSaved &saved);
    // Replaces the documents and lines of saved batch `code`, in one unit:
    // its description and reminder stay. False when `code` is no saved
    // batch of this ledger.
    bool ReplaceSaved(const QString &code);
    // Deletes a saved batch with its documents and lines, in one unit; 6006
    // (215) when missing.
    void DeleteSaved(const QString &code);
    // Appends the saved batch's documents, dated by this batch, and their
    // lines, through every document and line check; 6006 (215) when missing.
    void RecallSaved(const QString &code);

protected:
    // ---- what a ledger does its own way
    // The ledger keeps distribution lines (payables only with the ledger).
    virtual bool keepsLines() const { return true; }
    // The calculated fields of the documents and lines.
    virtual void addDocumentFields(db::Query &documents) = 0;
    virtual void addLineFields(db::Query &lines) = 0;
    // The field rules of the documents and lines, set when they open.
    virtual void attachDocumentFields(db::DataSet &ds) = 0;
    virtual void attachLineFields(db::DataSet &ds) = 0;
    virtual void invoiceNew(db::DataSet &ds) = 0;
    virtual void invoiceBeforePost(db::DataSet &ds) = 0;
    virtual void invoiceEditing(db::DataSet &) {}
    virtual void invoiceScrolled() {}
    // The statements of a delete of a document, or of the batch, besides
    // its lines and itself; and what follows once they are gone.
    virtual void deleteInvoiceRows(const QString &) {}
    virtual void invoiceDeleted(const QString &) {}
    virtual int deleteInvoiceLabel() const { return 262; }
    virtual void deleteBatchRows() {}
    virtual void batchKilled() {}
    // The current document may move so in the list.
    virtual bool canMove(Move, int) const { return true; }
    virtual ListNeighbour neighbour() const { return ListNeighbour::Nearest; }
    virtual bool mayAddLine() const = 0;
    virtual void lineNew(db::DataSet &ds);
    virtual void lineBeforePost(db::DataSet &ds) = 0;
    virtual void lineAfterPost(db::DataSet &ds);
    virtual void lineEditing(db::DataSet &) {}
    virtual void deletingLine() {}
    virtual void deleteLineRows(const QString &) {}
    // An account typed into a line, as the document's entity has it.
    virtual QString typedAccount(const QString &typed) const = 0;
    // A line of a document moved to `entity`: its account and description.
    struct TMovedLine {
        QString acct, desc;
    };
    virtual QString movedLineColumns() const { return {}; }
    virtual TMovedLine moveLine(const db::DataSet &row, const QString &entity) = 0;
    // A recalled document before its saved values, and its recalled lines.
    virtual void recallStarting(db::DataSet &) {}
    virtual void recallPosted() {}
    virtual bool appendRecalledLine() { return AddLine(); }
    virtual void recalledLine(const TSavedLine &) {}
    virtual void recalled() {}

    // ---- what both ledgers share
    void openDataSets();
    void sumInvoices();
    void sumLines();
    void refreshInvoices(const QString &reference);
    QString invoiceEntity() const;
    // The current document's lines add up (or there is none, or it is new).
    bool linesAddUp() const;
    // A date or entity changed on a stored document, carried to its lines.
    void carryDate(const QDate &date);
    void validateEntity(db::Field &f);
    // A new document's place in the list and the description the next takes.
    void placeNewInvoice(db::DataSet &ds, int next);
    // 6009 naming what a line lacks: an account, its description (where
    // `askDescription`), an amount, a tax code.
    void refuseBlankLine(const db::DataSet &ds, bool askDescription) const;
    void placeNewLine(db::DataSet &ds);
    void lineStored(db::DataSet &ds);
    // The lines' own condition, as " AND …" or "".
    QString liveLines() const;
    // A stored document's new amount: `set` writes it, `restore` puts the
    // former values back when it cannot be stored.
    bool changeAmount(db::Money amount, const std::function<void()> &set, const std::function<void()> &restore,
                      bool rethrow);
    // From the first document (or the one after the current with `again`)
    // to one that `matches`; false with the position kept on no match.
    bool findInvoice(bool again, const std::function<bool(db::DataSet &)> &matches);
    // The account's row exists and posts (6006, 6062 (82)).
    void checkAccountPosts(const QString &acct) const;
    // With one entity: `own` is that of the first line, which `remember`
    // records when there is none yet.
    void checkFirstEntity(const QString &own, bool remember);
    // A system account whose entity is a placeholder ("E…") takes `entity`.
    bool entityPlaceholder(const QString &acct) const;
    QString entityAccount(const QString &acct, const QString &entity) const;
    // A system account named in `field` is set, exists and (with
    // `refuseHeader`) posts, for every entity when it is a placeholder.
    void checkSystemAccount(const char *field, int label, bool refuseHeader) const;
    void checkRate(const char *field, int label) const;
    void checkTaxTables() const;
    void checkTaxCode(const db::Field &f) const;
    void copyToSaved(const QString &code);

    const TDocBatchNames names_;
    std::unique_ptr<db::Query> invoices_;
    std::unique_ptr<db::Query> lines_;
    QString userName_;
    db::Money invoicesTotal_, linesTotal_, editedAmount_, keptLineAmount_;
    bool editingInvoice_ = false, editingLine_ = false;
    bool settingDefaults_ = false, loading_ = false;
    // The document just stored has no lines: the tax question is due.
    bool linesPending_ = false;
    QString lastDescription_;
    QString firstEntity_;

private:
    void attachInvoiceEvents();
    void attachLineEvents();
};

} // namespace zarn::ledgers
