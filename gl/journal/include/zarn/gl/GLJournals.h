#pragma once
// The General Ledger program's text reports: the General Journal of one
// unposted GL batch (printing it marks the batch's journal printed, which the
// posting library asks for), the Cash Journal Report of the cash receipts
// not yet posted, and the Posted Batch Report of one batch in the ledger.
//
// Contract: the journal and the posted batch report list their rows with
// the debit and credit totals and a summary per account (sorted by account,
// letter case ignored, equal accounts in their order); a posted batch
// without rows prints no totals and no summary. PRNJRNL is set only when an
// output of the General Journal finished (never on cancel or a preview that
// was only looked at); a mark that fails says 6183. Null MISCCASH, ONACCOUNT,
// POSTED and COMPLETE count as false. The cash journal's total is the sum of
// the rows it lists, in Money throughout; a cash sale is a completed invoice
// and lists what its deposits leave to pay. Every value reaches SQL bound.

#include "zarn/base/KvoRept.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zarn::gl {

// The per-account sums of a journal's summary.
struct TAcctRec {
    QString acct, desc;
    db::Money credit, debit;
};

// The summary's order: by upper-cased account, equal ones as they came.
void SortAccountRecords(std::vector<TAcctRec> &records);

// Both batch reports: rows, totals and the summary of accounts.
class TGLBatchReport : public TKvoReport {
public:
    // The rows read when the report is made: the journal's lines or the
    // ledger's rows of the batch.
    struct Row {
        QStringList texts; // the row's printed columns, amounts excluded
        QString acct, acctDesc;
        db::Money debit, credit;
    };

protected:
    TGLBatchReport(const QString &batch, TWidths rowWidths, TAligns rowAligns, int amountColumn,
                   TWidths summaryWidths, QStringList rowTitles);
    void Header() override;
    bool MakeReport() override;
    virtual std::vector<Row> ReadRows() = 0;
    // Whether the totals are printed for an empty batch.
    virtual bool TotalsWhenEmpty() const = 0;

    QString batch_;

private:
    TWidths rowWidths_, summaryWidths_;
    TAligns rowAligns_;
    int amountColumn_;
    QStringList rowTitles_;
    bool inSummary_ = false;
};

class TGenJournalReport : public TGLBatchReport {
public:
    // Raises 6006 (215) for a missing batch, 6246 (39) for another type.
    explicit TGenJournalReport(const QString &batch);

protected:
    std::vector<Row> ReadRows() override;
    bool TotalsWhenEmpty() const override { return true; }
};

class TPostedBatchReport : public TGLBatchReport {
public:
    explicit TPostedBatchReport(const QString &batch);

protected:
    std::vector<Row> ReadRows() override;
    bool TotalsWhenEmpty() const override { return false; }
};

class TCashJournalReport : public TKvoReport {
public:
    TCashJournalReport();
    // The statement of its unposted cash sales: completed invoices neither
    // on account nor posted, found through OE's POSTED_TYPE index.
    static QString CashSalesSql();
    // The deposits taken on invoices, by invoice number: those in payment
    // batches and those already posted. A cash sale lists only the rest.
    static QString CashSaleDepositsSql();

protected:
    void Header() override;
    bool MakeReport() override;
};

// The journal of `batch` (blank: the user chooses a GL batch) through the
// output dialog; true when an output finished, and the batch is then marked.
bool PrintGeneralJournal(const QString &batch);
void PrintCashJournal();
// The batch chosen among the posted ones, through the output dialog.
void PrintPostedBatchReport();

} // namespace zarn::gl
