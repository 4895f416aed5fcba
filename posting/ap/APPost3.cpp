/*
 * Supplies the payables steps that the shared posting frames call while a batch is chosen, loaded
 * and confirmed, and the entry routines that build a controller and hand it to RunPosting. A
 * cheque run carries the most state: its bank account is settled before the batch loads, waits in
 * choices_, and is copied onto the batch afterwards. Period, date and payee grouping follow at
 * confirmation. Credit applications keep one party ID, as vendor or customer, and pass it to their
 * batch.
 */
#include "zarn/posting/APPost3.h"

#include "APPostingText.h"
#include "zarn/base/StrUtil.h"
#include "zarn/posting/PickBankAcct.h"

namespace zarn::posting {

using namespace appost;

namespace {

QString apPeriod(TdmCustomDataAccess &da)
{
    QString period;
    da.GetAPPeriod(period);
    return period;
}

const TMemoPostKind kAPMemos{&TdmCustomDataAccess::GetAPPeriod,
                             QStringLiteral("Accounts Payable Debit / Credit Batch."), 3, true, 35};

} // namespace

// ---- invoices -------------------------------------------------------------------------------

int TdmAPInvPost::OverrideRight() const
{
    return kAPInvoiceOverrideRight;
}

bool TdmAPInvPost::Ask()
{
    const TADSAPBatch &batch = *Posting();
    // The period is part of the question only when the general ledger is installed. Message 5097
    // therefore takes five arguments and 5164 four, and each list must keep matching its message.
    if (GLInstalled())
        return AskToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(35), LoadZarnResString(215), batch.Batch().trimmed(),
                                                        BatchMoney(batch.Total()), batch.Period().trimmed()}));
    return AskToPost(5164, FormatZarnMessage(5164, {LoadZarnResString(35), LoadZarnResString(215), batch.Batch().trimmed(),
                                                    BatchMoney(batch.Total())}));
}

// ---- cheques --------------------------------------------------------------------------------

TdmAPPreparedCheques::TdmAPPreparedCheques(const QString &batch, bool prepared, const QString &connectPath,
                                           const QString &userName, bool silent, TfrmPostingCommon *form,
                                           db::ConnectionPtr connection, Choices choices)
    : TPostingFrame(batch, userName, connectPath, silent, form, std::move(connection)), prepared_(prepared),
      choices_(std::move(choices))
{
}

int TdmAPPreparedCheques::OverrideRight() const
{
    return kAPChequeOverrideRight;
}

QString TdmAPPreparedCheques::Caption() const
{
    return prepared_ ? QStringLiteral("Posting AP Prepared Cheques...") : QStringLiteral("Posting AP Manual Cheques...");
}

int TdmAPPreparedCheques::InfoItems() const
{
    return (prepared_ ? TfrmPostingCommon::iiBatch : 0) | TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod;
}

void TdmAPPreparedCheques::SelectBatch(QString &batch)
{
    if (prepared_) {
        TPostingFrame::SelectBatch(batch);
        if (batch.trimmed().isEmpty())
            return;
    } else {
        // The stored number is right-justified to eight characters, so the five letters of APMAN
        // follow three blanks. Whatever the caller put in batch is overwritten.
        batch = RightJustify(QStringLiteral("APMAN"), 8);
    }
    // An empty batch already means that nothing was picked, so giving up on the account is
    // reported the same way.
    if (!chooseChequeAccount())
        batch.clear();
}

bool TdmAPPreparedCheques::chooseChequeAccount()
{
    // Set before the answer is known, so LoadBatch does not ask a second time after SelectBatch
    // has asked.
    accountAsked_ = true;
    // Without the general ledger no account is needed: the run goes on with whatever choices_
    // holds, even an empty code.
    if (!Connection().scalar(QStringLiteral("SELECT GL FROM Sys")).toBool())
        return true;
    // A silent caller's account is trimmed, so one made of blanks counts as none and stops the
    // run.
    if (Silent())
        choices_.chequeAccount = choices_.chequeAccount.trimmed();
    else
        choices_.chequeAccount = PickChequeAccount(ConnectionPtr());
    return !choices_.chequeAccount.isEmpty();
}

bool TdmAPPreparedCheques::LoadBatch()
{
    // A batch given by the caller skips the batch choice, not the account's.
    if (!accountAsked_ && !chooseChequeAccount())
        return false;
    return TPostingFrame::LoadBatch();
}

void TdmAPPreparedCheques::Prepare(TAdsAPChequeBatch &batch)
{
    batch.SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
}

void TdmAPPreparedCheques::AfterLoad(TAdsAPChequeBatch &batch)
{
    batch.SetPrepared(prepared_);
    // The account could not be set earlier, because it is chosen before the batch is loaded.
    batch.SetChequeAccount(choices_.chequeAccount);
}

bool TdmAPPreparedCheques::Confirm()
{
    TAdsAPChequeBatch &batch = *Posting();
    if (Silent()) {
        // A prepared batch keeps the period and date it was loaded with. For manual cheques each
        // missing choice has its own fallback: a given period with no date posts into that period,
        // dated today at midnight.
        if (!prepared_) {
            batch.SetPeriod(choices_.period.isEmpty() ? apPeriod(DataAccess()) : choices_.period);
            batch.SetDate(QDateTime(choices_.date.isValid() ? choices_.date : QDate::currentDate(), QTime(0, 0)));
        }
        batch.SetByPayee(choices_.byPayee);
        return true;
    }
    if (prepared_) {
        if (!AskToPost(5097, FormatZarnMessage(5097, {LoadZarnResString(249), LoadZarnResString(215), batch.Batch().trimmed(),
                                                      BatchMoney(batch.Total()), batch.Period().trimmed()})))
            return false;
    } else {
        // The current period is kept apart from the editable copy because the dialog is given
        // both. Period and date go in as defaults and are read back once it is accepted; on cancel
        // the batch is left untouched.
        const QString current = apPeriod(DataAccess());
        QString period = current;
        QDate date = QDate::currentDate();
        if (ShowDatePeriod(LoadZarnResString(9033), current, period, date, 3, 0, ConnectionPtr()) != QDialog::Accepted)
            return false;
        batch.SetPeriod(period);
        batch.SetDate(QDateTime(date, QTime(0, 0)));
    }
    batch.SetByPayee(false);
    // Answering no here does not cancel the run. It goes on with ByPayee false, and Confirm still
    // returns true.
    batch.SetByPayee(AskToPost(9034, LoadZarnResString(9034)));
    return true;
}

// ---- memos ----------------------------------------------------------------------------------

TdmAPDRCRPost::TdmAPDRCRPost(const QString &userName, const QString &connectPath, bool silent, TfrmPostingCommon *form,
                             db::ConnectionPtr connection, const QString &period, const QDate &date)
    : TMemoPostController(kAPMemos, userName, connectPath, silent, form, std::move(connection), period, date)
{
}

QVariant TdmAPDRCRPost::Amount(Money m) const
{
    return arpost::M(m);
}

// ---- applications ---------------------------------------------------------------------------

TdmAPUnPost::TdmAPUnPost(const QString &id, bool silent, bool isCustomer, const QString &connectPath,
                         const QString &userName, TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TApplyPostController(id, userName, connectPath, silent, form, std::move(connection))
{
    (isCustomer ? customerID_ : vendorID_) = id;
}

// The constructor filled just one of the two IDs. With isCustomer true and id "C100", the customer
// is "C100" and the vendor stays empty, so the batch's PartyID falls through to the customer.
void TdmAPUnPost::PrepareParty(TAdsAPUNBatch &batch)
{
    batch.SetCustomerID(customerID_);
    batch.SetVendorID(vendorID_);
}

// ---- entry routines ---------------------------------------------------------------------------

bool APInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath)
{
    TdmAPInvPost controller(batch, userName, connectPath, false);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(35)}));
}

bool APChequesPostingEntry(const QString &batch, bool prepared, const QString &userName, const QString &connectPath)
{
    // This constructor takes connectPath before userName, the reverse of this routine's own order.
    // Both are strings, so the compiler would not notice a swap. Silent stays at its default of
    // false, so the user is asked for the account.
    TdmAPPreparedCheques controller(batch, prepared, connectPath, userName);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(249)}));
}

bool APDRCRPostingEntry(const QString &userName, const QString &connectPath)
{
    TdmAPDRCRPost controller(userName, connectPath);
    return RunPosting(controller, 5178, FormatZarnMessage(5178, {LoadZarnResString(9008)}));
}

bool PostAPCreditApplication(const QString &id, const QString &userName, const QString &connectPath, bool isCustomer)
{
    // The two flags are silent, then isCustomer; exchanging them would still compile but change
    // both the prompting and the party.
    TdmAPUnPost controller(id, false, isCustomer, connectPath, userName);
    return RunPosting(controller, 5045, LoadZarnResString(5045));
}

} // namespace zarn::posting
