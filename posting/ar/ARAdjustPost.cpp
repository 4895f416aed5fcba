/*
 * Controllers for posting receivable payment confirmations, refunds, memos and unapplied payments,
 * with the entry routines that start them. An entry routine builds its controller on the stack and
 * hands it to RunPosting with a message number and text. The controllers supply what differs from
 * one kind of posting to the next: the values the batch needs and the question put to the user.
 * What the caller chose waits in the controller's members until a hook such as Prepare or
 * PrepareParty copies it into the batch.
 */
#include "zarn/posting/ARAdjustPost.h"

#include "zarn/db/DataSet.h"
#include "zarn/posting/SysObj.h"

namespace zarn::posting {

namespace {

// Money in the system's price display format.
QString price(const TPostingBase &controller, Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), controller.Sys().GetPriceDisplayFormat());
}

const TMemoPostKind kARMemos{&TdmCustomDataAccess::GetARPeriod,
                             QStringLiteral("Accounts Receivable Debit / Credit Batch."), 2, false, 36};

} // namespace

// ---- payment confirmation ----------------------------------------------------------------

TdmPayConf::TdmPayConf(const QDate &date, const TPaymentGroups &groups, const QString &entity, const QString &period,
                       const QString &userName, const QString &connectPath, bool silent, TfrmPostingCommon *form,
                       db::ConnectionPtr connection)
    : TPostingFrame(QStringLiteral("BATCH"), userName, connectPath, silent, form, std::move(connection)), date_(date),
      groups_(groups), entity_(entity), period_(period)
{
}

// The order of groups_ is a contract with the caller: cash, EFTPOS, credit card, debit card,
// finance. Swapping two entries on one side only would confirm payments under the wrong group.
void TdmPayConf::Prepare(TAdsARPaymentConfirmBatch &batch)
{
    batch.GroupCash = groups_[0];
    batch.GroupEFTPOS = groups_[1];
    batch.GroupCreditCard = groups_[2];
    batch.GroupDebitCard = groups_[3];
    batch.GroupFinance = groups_[4];
    batch.Entity = entity_;
    batch.SetPeriod(period_);
}

void TdmPayConf::AfterLoad(TAdsARPaymentConfirmBatch &batch)
{
    // The time is fixed at midnight, so only the day the caller chose enters the batch date.
    batch.SetDate(QDateTime(date_, QTime(0, 0)));
}

bool TdmPayConf::Ask()
{
    // Posting() must already hold a loaded batch here, because the question quotes its total and
    // period.
    const TAdsARPaymentConfirmBatch &batch = *Posting();
    return AskToPost(10052, FormatZarnMessage(10052, {price(*this, batch.Total()), batch.Period().trimmed()}));
}

// ---- refunds -----------------------------------------------------------------------------------

bool TdmARRefund3::Ask()
{
    const TAdsARRefundBatch &batch = *Posting();
    return AskToPost(5188, FormatZarnMessage(5188, {batch.Batch().trimmed(), price(*this, batch.InvoiceRefunds()),
                                                    price(*this, batch.PaymentRefunds()), batch.Period().trimmed()}));
}

// ---- memos -------------------------------------------------------------------------------------

TdmARDRCRPost3::TdmARDRCRPost3(const QString &userName, const QString &connectPath, bool silent,
                               TfrmPostingCommon *form, db::ConnectionPtr connection, const QString &period,
                               const QDate &date)
    : TMemoPostController(kARMemos, userName, connectPath, silent, form, std::move(connection), period, date)
{
}

// Returns formatted text wrapped in a QVariant, not the Money itself, so a reader of the result
// gets a string and can't calculate with it.
QVariant TdmARDRCRPost3::Amount(Money m) const
{
    return price(*this, m);
}

// ---- applications ------------------------------------------------------------------------------

TdmARUnPost::TdmARUnPost(const QString &customer, const QString &userName, const QString &connectPath, bool silent,
                         TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TApplyPostController(customer.trimmed().isEmpty() ? QStringLiteral("BATCH") : customer, userName, connectPath,
                           silent, form, std::move(connection))
{
}

void TdmARUnPost::SetDate(const QDate &date)
{
    // The date is kept as well as passed on, so the call works both before and after the batch
    // exists: PrepareParty hands over the kept date later, and an existing batch is updated at
    // once.
    date_ = date;
    if (UNBatch())
        UNBatch()->SetApplicationDate(date);
}

void TdmARUnPost::PrepareParty(TAdsARUNBatch &batch)
{
    // The constructor passes the customer ID in the place of a batch number, so Batch() is the
    // customer here. A blank customer was replaced there by the text BATCH, and that is what
    // arrives.
    batch.SetCustomerID(Batch());
    batch.SetApplicationDate(date_);
}

// ---- entry routines ------------------------------------------------------------------------------

bool ARPaymentConfirmEntry(const QDate &date, const TPaymentGroups &groups, const QString &entity,
                           const QString &period, const QString &userName, const QString &connectPath)
{
    TdmPayConf controller(date, groups, entity, period, userName, connectPath);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(39)}));
}

bool ARRefundPostingEntry(const QString &batch, const QString &userName, const QString &connectPath)
{
    TdmARRefund3 controller(batch, userName, connectPath, false);
    return RunPosting(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(286)}));
}

bool ARDRCRPostingEntry(const QString &userName, const QString &connectPath)
{
    TdmARDRCRPost3 controller(userName, connectPath);
    return RunPosting(controller, 5178, FormatZarnMessage(5178, {LoadZarnResString(10009)}));
}

bool PostARUnappliedApplication(const QString &customer, const QString &userName, const QString &connectPath,
                                bool silent, const QDate &date)
{
    TdmARUnPost controller(customer, userName, connectPath, silent);
    // The date is not a constructor argument, so it has to be set before RunPosting starts the
    // work that reads it.
    controller.SetDate(date);
    return RunPosting(controller, 5045, LoadZarnResString(5045), silent);
}

} // namespace zarn::posting
