#pragma once
// What the payables and receivables controllers of memos and of
// applications share: TMemoPostController<Batch> posts every memo waiting
// into a period and on a date the user gives (the ledger's period and today
// proposed; a silent caller gives them instead), TApplyPostController<Batch>
// posts a party's marked credits applied to its invoices. Each ledger's
// controller says only what its own differs in.
//
// Contract: `Batch` has the memo batches' (LineCount, CreditTotal,
// DebitTotal) or the application batches' API of MemoTotals.h, and
// SetConnection. The questions are asked before the unit of work; a silent
// run asks nothing.

#include "zarn/common/Messages.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/posting/PostingFrame.h"

#include <QDialog>

namespace zarn::posting {

// What the memo postings of one ledger differ in.
struct TMemoPostKind {
    // The ledger's current period.
    void (TdmCustomDataAccess::*period)(QString &);
    QString periodCaption;   // of the "Period / Date" dialog
    int periodDialogKind;    // the dialog's module
    bool periodOnlyWithGL;   // without GL no period is asked
    int ledgerWord;          // the ledger's name in the confirmation
};

template <class Batch>
class TMemoPostController : public TPostingFrame<Batch> {
public:
    // A silent run posts into `period` on `date` (the ledger's period and
    // today when not given).
    TMemoPostController(const TMemoPostKind &kind, const QString &userName, const QString &connectPath, bool silent,
                        TfrmPostingCommon *form, db::ConnectionPtr connection, const QString &period,
                        const QDate &date)
        : TPostingFrame<Batch>(QString(), userName, connectPath, silent, form, std::move(connection)), kind_(kind),
          period_(period), date_(date)
    {
    }

protected:
    // A memo's amount in the confirmation.
    virtual QVariant Amount(Money m) const = 0;

    void SelectBatch(QString &batch) override
    {
        batch = QStringLiteral("BATCH");
        QString current;
        (this->DataAccess().*kind_.period)(current);
        if (period_.isEmpty())
            period_ = current;
        if (!date_.isValid())
            date_ = QDate::currentDate();
        if (this->Silent() || (kind_.periodOnlyWithGL && !GLInstalled()))
            return;
        if (ShowDatePeriod(kind_.periodCaption, current, period_, date_, kind_.periodDialogKind, 0,
                           this->ConnectionPtr()) != QDialog::Accepted)
            batch.clear();
    }
    void AfterLoad(Batch &batch) override
    {
        batch.SetPeriod(period_);
        batch.SetDate(QDateTime(date_, QTime(0, 0)));
    }
    bool Ask() override
    {
        const Batch &batch = *this->Posting();
        return this->SomethingToPost(batch.LineCount()) &&
               AskToPost(5161, FormatZarnMessage(5161, {LoadZarnResString(kind_.ledgerWord), Amount(batch.CreditTotal()),
                                                        Amount(batch.DebitTotal()), batch.Period().trimmed()}));
    }
    void ShowBatchInfo() override
    {
        TfrmPostingCommon &form = *this->PostingForm();
        const Batch &batch = *this->Posting();
        form.SetInfoItems(GLInstalled() ? TfrmPostingCommon::iiPeriod | TfrmPostingCommon::iiDRCR
                                        : TfrmPostingCommon::iiDRCR);
        form.SetDebits(batch.DebitTotal());
        form.SetCredits(batch.CreditTotal());
        form.SetPeriodText(batch.Period().trimmed());
    }

private:
    TMemoPostKind kind_;
    QString period_;
    QDate date_;
};

template <class Batch>
class TApplyPostController : public TPostingFrame<Batch> {
public:
    // `batch` is the controller's batch number (the party, for the
    // receivables).
    TApplyPostController(const QString &batch, const QString &userName, const QString &connectPath, bool silent,
                         TfrmPostingCommon *form, db::ConnectionPtr connection)
        : TPostingFrame<Batch>(batch, userName, connectPath, silent, form, std::move(connection))
    {
    }
    Batch *UNBatch() const { return this->Posting(); }

protected:
    // Whose credits are applied, as the batch is told before it loads.
    virtual void PrepareParty(Batch &batch) = 0;
    // The credits' name in the confirmation.
    virtual int CreditsWord() const = 0;

    void Prepare(Batch &batch) override
    {
        batch.SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
        PrepareParty(batch);
    }
    bool Ask() override { return AskToPost(5170, FormatZarnMessage(5170, {LoadZarnResString(CreditsWord())})); }
    int InfoItems() const override { return 0; }
};

} // namespace zarn::posting
