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
#include "zarn/posting/MemoPostControllers.h"

namespace zarn::posting {

class TdmAPInvPost : public TPostingFrame<TADSAPBatch> {
public:
    using TPostingFrame::TPostingFrame;
    TADSAPBatch *APBatch() const { return Posting(); }

protected:
    QString BatchType() const override { return QStringLiteral("AP"); }
    int OverrideRight() const override;
    QString Caption() const override { return QStringLiteral("Posting AP Invoice Batch..."); }
    bool Ask() override;
};

// What a silent cheque run is told instead of asking.
struct TChequeRunChoices {
    QString chequeAccount;
    bool byPayee = false;
    QString period; // manual cheques
    QDate date;
};

class TdmAPPreparedCheques : public TPostingFrame<TAdsAPChequeBatch> {
public:
    using Choices = TChequeRunChoices;
    TdmAPPreparedCheques(const QString &batch, bool prepared, const QString &connectPath, const QString &userName,
                         bool silent = false, TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {},
                         Choices choices = {});
    TAdsAPChequeBatch *ChequeBatch() const { return Posting(); }

protected:
    // Prepared cheques are picked among the printed "CK" batches; manual
    // ones post the stored "APMAN" batch without a pick.
    QString BatchType() const override { return QStringLiteral("CK"); }
    int OverrideRight() const override;
    bool PrintedOnly() const override { return true; }
    QString Caption() const override;
    int InfoItems() const override;
    // The cheque account is chosen after the batch, and before it loads.
    void SelectBatch(QString &batch) override;
    bool LoadBatch() override;
    void Prepare(TAdsAPChequeBatch &batch) override;
    void AfterLoad(TAdsAPChequeBatch &batch) override;
    // A silent run is given the period, date and grouping it would ask for.
    bool Confirm() override;

private:
    // The cheque account, from the dialog (or the silent caller's choice);
    // false when none was chosen.
    bool chooseChequeAccount();
    bool prepared_;
    bool accountAsked_ = false;
    Choices choices_;
};

class TdmAPDRCRPost : public TMemoPostController<TAdsAPDRCRBatch> {
public:
    // A silent run posts into `period` on `date` (APPERIOD and today when
    // not given).
    TdmAPDRCRPost(const QString &userName, const QString &connectPath, bool silent = false,
                  TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {}, const QString &period = {},
                  const QDate &date = {});

protected:
    QVariant Amount(Money m) const override;
};

class TdmAPUnPost : public TApplyPostController<TAdsAPUNBatch> {
public:
    TdmAPUnPost(const QString &id, bool silent, bool isCustomer, const QString &connectPath, const QString &userName,
                TfrmPostingCommon *form = nullptr, db::ConnectionPtr connection = {});

protected:
    QString Caption() const override { return QStringLiteral("Posting Unapplied Credits..."); }
    // A vendor's credits, or those a customer holds as a payee.
    void PrepareParty(TAdsAPUNBatch &batch) override;
    int CreditsWord() const override { return 248; }

private:
    QString vendorID_, customerID_;
};

// The entry routines of the exports: true when something was posted.
bool APInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath);
bool APChequesPostingEntry(const QString &batch, bool prepared, const QString &userName, const QString &connectPath);
bool APDRCRPostingEntry(const QString &userName, const QString &connectPath);
bool PostAPCreditApplication(const QString &id, const QString &userName, const QString &connectPath, bool isCustomer);

} // namespace zarn::posting
