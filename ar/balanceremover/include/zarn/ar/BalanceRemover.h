#pragma once
// Clearing balances that cancel out inside one customer document: the ledger
// rows of a document (customer and document number) that still hold a
// balance are matched in three stages, each cleared balance gets an
// adjusting ledger row ("AR Balance Removed.") and the customer's aged
// balances move by the same amount.
//
// Contract: a stage is one unit of work. Every row it changes is changed by
// a guarded update (the balance it read must still be there), so a row
// another session changed meanwhile fails the stage; a failure rolls the
// whole stage back and raises EZarnException 10008 with the cause. Cancel
// (the progress callback answering false) ends the stage after the last
// finished document and keeps what was done. A row dated after the current
// period lowers FUTURE by what it clears, like every other bucket.

#include "zarn/ar/ARAgingBounds.h"
#include "zarn/db/Money.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QGroupBox;
class QPushButton;
class QTableWidget;

namespace zarn {
class TdmSys;
}
namespace zarn::db {
class Connection;
}

namespace zarn::ar {

// A customer document with two or more rows holding a balance.
struct TRemoverDocument {
    QString id, invNo, oedt, company;
};

// One ledger row of a document, as a stage sees it.
struct TRemoverRow {
    qint64 recNo = 0;
    QString id, reference, invNo, type, desc;
    QDate date;
    db::Money bal;
};

// The aged bucket a cleared row's amount comes off.
enum class TBucket { Future, Current, Over30, Over60, Over90, Credit };

// Which bucket a row of `type` dated `date` belongs to.
TBucket BucketOf(const QString &type, const QDate &date, const ARAgingBounds &bounds);

// One clearing: a row's balance lowered by `amount`.
struct TClearing {
    std::size_t row = 0;
    db::Money amount;
};

enum class TRemoverStage { XToMinusX = 1, PaymentToInvoice = 2, InvoiceCredits = 3 };

// The clearings one stage makes on one document's rows (in ledger order),
// applied to the rows' balances as it goes.
std::vector<TClearing> StageClearings(TRemoverStage stage, std::vector<TRemoverRow> &rows);

class TBalanceRemover {
public:
    explicit TBalanceRemover(TdmSys &sys);

    std::vector<TRemoverDocument> Documents() const;
    std::vector<TRemoverRow> Rows(const QString &id, const QString &invNo) const;

    // Runs one stage over every document; `progress(done, total)` answers
    // false to cancel. Answers the number of documents finished.
    int RunStage(TRemoverStage stage, const std::function<bool(int, int)> &progress = {});

private:
    void clear(const TRemoverRow &row, db::Money amount, const ARAgingBounds &bounds);

    TdmSys &sys_;
};

// "Balance Remover": the documents, the rows of the current one and the
// three stages with "&ALL".
class TfrmBalRemover : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalRemover(TdmSys &sys, QWidget *parent = nullptr);
    ~TfrmBalRemover() override;

    void bbnStage1Click() { stage(TRemoverStage::XToMinusX); }
    void bbnStage2Click() { stage(TRemoverStage::PaymentToInvoice); }
    void bbnStage3Click() { stage(TRemoverStage::InvoiceCredits); }
    void RunAll();
    int DocumentCount() const;

private:
    void stage(TRemoverStage s);
    // Runs the stage; false when it was cancelled or failed.
    bool run(TRemoverStage s);
    void reload();
    void showDetails();

    TdmSys &sys_;
    TBalanceRemover remover_;
    std::vector<TRemoverDocument> docs_;
    QGroupBox *gbAccounts_ = nullptr;
    QTableWidget *dbgAR_ = nullptr;
    QTableWidget *dbgDetails_ = nullptr;
    bool allRunning_ = false;
};

void ShowBalanceRemover();

} // namespace zarn::ar
