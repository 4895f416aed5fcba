#pragma once
// Posting payables: the controllers TdmAPInvPost (an "AP" invoice batch),
// TdmAPPreparedCheques (a printed "CK" cheque batch, or the manual cheques
// of "APMAN"), TdmAPDRCRPost (every memo waiting in APMemo) and TdmAPUnPost
// (the credits of one vendor or customer applied to its invoices), and the
// entry routines of the posting library's exports.
//
// Contract: with an empty batch number the user picks an "AP" batch (only
// journal-printed ones unless the user holds AP menu right 28) or a printed
// "CK" batch; a cheque run then asks for the cheque account ("Select Cheque
// Account") and whether to credit the bank per payee. Unless silent the user
// confirms; the work is verified and posted in one transaction. Silent
// callers (the programs' own tests and batch jobs) give the cheque account,
// the payee grouping and, for manual cheques, the period and date instead.

#include "zarn/posting/APChequePostingObjs.h"
#include "zarn/posting/APInvPostingObjs.h"
#include "zarn/posting/APMemoPostingObjs.h"
#include "zarn/posting/PostingBase.h"

namespace zarn::posting {

class TdmAPInvPost : public TPostingBase {
public:
    using TPostingBase::TPostingBase;
    ~TdmAPInvPost() override;
    TADSAPBatch *APBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    std::unique_ptr<TADSAPBatch> batch_;
};

// What a silent cheque run is told instead of asking.
struct TChequeRunChoices {
    QString chequeAccount;
    bool byPayee = false;
    QString period; // manual cheques
    QDate date;
};

class TdmAPPreparedCheques : public TPostingBase {
public:
    using Choices = TChequeRunChoices;
    TdmAPPreparedCheques(const QString &batch, bool prepared, const QString &connectPath, const QString &userName,
                         bool silent = false, TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {},
                         Choices choices = {});
    ~TdmAPPreparedCheques() override;
    TAdsAPChequeBatch *ChequeBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    // The cheque account, from the dialog (or the silent caller's choice);
    // false when none was chosen.
    bool chooseChequeAccount();
    bool prepared_;
    bool accountAsked_ = false;
    Choices choices_;
    std::unique_ptr<TAdsAPChequeBatch> batch_;
};

class TdmAPDRCRPost : public TPostingBase {
public:
    // A silent run posts into `period` on `date` (APPERIOD and today when
    // not given).
    TdmAPDRCRPost(const QString &userName, const QString &connectPath, bool silent = false,
                  TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, const QString &period = {},
                  const QDate &date = {});
    ~TdmAPDRCRPost() override;
    TAdsAPDRCRBatch *MemoBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    QString period_;
    QDate date_;
    std::unique_ptr<TAdsAPDRCRBatch> batch_;
};

class TdmAPUnPost : public TPostingBase {
public:
    TdmAPUnPost(const QString &id, bool silent, bool isCustomer, const QString &connectPath, const QString &userName,
                TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});
    ~TdmAPUnPost() override;
    TAdsAPUNBatch *UNBatch() const { return batch_.get(); }

protected:
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    bool Confirm() override;
    bool Post() override;
    bool Verify() override;
    void ShowBatchInfo() override;

private:
    QString vendorID_, customerID_;
    std::unique_ptr<TAdsAPUNBatch> batch_;
};

// The entry routines of the exports: true when something was posted.
bool APInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath);
bool APChequesPostingEntry(const QString &batch, bool prepared, const QString &userName, const QString &connectPath);
bool APDRCRPostingEntry(const QString &userName, const QString &connectPath);
bool PostAPCreditApplication(const QString &id, const QString &userName, const QString &connectPath, bool isCustomer);

} // namespace zarn::posting
