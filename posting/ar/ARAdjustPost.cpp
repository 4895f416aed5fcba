#include "zarn/posting/ARAdjustPost.h"

#include "zarn/base/KvoUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/db/DataSet.h"
#include "zarn/posting/BatchSelect.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/posting/SysObj.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

namespace zarn::posting {

namespace {

bool ask(int number, const QString &text)
{
    return ui::prompter().message(ui::MessageKind::Confirm, number, text, ui::Button::Yes | ui::Button::No) ==
           ui::Button::Yes;
}

void told(int number, const QString &text)
{
    ui::prompter().message(ui::MessageKind::Info, number, text);
}

QString arPeriod(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT ARPERIOD FROM Sys")).toString();
}

// Money in the system's price display format.
QString price(const TPostingBase &controller, Money m)
{
    return db::formatValue(db::FieldType::Money, QVariant::fromValue(m), controller.Sys().GetPriceDisplayFormat());
}

// Opened, run, and the closing message shown when something was posted.
template <typename Controller>
bool run(Controller &controller, int number, const QString &text, bool silent = false)
{
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result && !silent)
        told(number, text);
    return result;
}

} // namespace

// ---- payment confirmation ----------------------------------------------------------------

TdmPayConf::TdmPayConf(const QDate &date, const TPaymentGroups &groups, const QString &entity, const QString &period,
                       const QString &userName, const QString &connectPath, bool silent, TfrmPostingCommon *form,
                       db::ConnectionPtr connection)
    : TPostingBase(QStringLiteral("BATCH"), userName, connectPath, silent, form, std::move(connection)), date_(date),
      groups_(groups), entity_(entity), period_(period)
{
}

TdmPayConf::~TdmPayConf() = default;

void TdmPayConf::SelectBatch(QString &batch)
{
    batch = QStringLiteral("BATCH");
}

bool TdmPayConf::LoadBatch()
{
    batch_ = std::make_unique<TAdsARPaymentConfirmBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->GroupCash = groups_[0];
    batch_->GroupEFTPOS = groups_[1];
    batch_->GroupCreditCard = groups_[2];
    batch_->GroupDebitCard = groups_[3];
    batch_->GroupFinance = groups_[4];
    batch_->Entity = entity_;
    batch_->SetPeriod(period_);
    batch_->Load();
    batch_->SetDate(QDateTime(date_, QTime(0, 0)));
    return true;
}

bool TdmPayConf::Confirm()
{
    return Silent() || ask(10052, FormatZarnMessage(10052, {price(*this, batch_->Total()), batch_->Period().trimmed()}));
}

bool TdmPayConf::Verify()
{
    return batch_->Verify();
}

bool TdmPayConf::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmPayConf::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.setWindowTitle(QStringLiteral("Posting Confirmed Payments to GL..."));
    form.SetInfoItems(TfrmPostingCommon::iiTotal | TfrmPostingCommon::iiPeriod);
    form.SetTotal(batch_->Total());
    form.SetPeriodText(batch_->Period().trimmed());
}

// ---- refunds -----------------------------------------------------------------------------------

TdmARRefund3::~TdmARRefund3() = default;

void TdmARRefund3::SelectBatch(QString &batch)
{
    SelectPostingBatch(QStringLiteral("RE"), true, ConnectionPtr(), false, batch);
}

bool TdmARRefund3::LoadBatch()
{
    batch_ = std::make_unique<TAdsARRefundBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    return true;
}

bool TdmARRefund3::Confirm()
{
    return Silent() ||
           ask(5188, FormatZarnMessage(5188, {batch_->Batch().trimmed(), price(*this, batch_->InvoiceRefunds()),
                                              price(*this, batch_->PaymentRefunds()), batch_->Period().trimmed()}));
}

bool TdmARRefund3::Verify()
{
    return batch_->Verify();
}

bool TdmARRefund3::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmARRefund3::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.SetInfoItems(TfrmPostingCommon::iiBatch | TfrmPostingCommon::iiPeriod);
    form.setWindowTitle(QStringLiteral("Posting AR Refund Batch..."));
    QString text = batch_->Batch().trimmed();
    if (!batch_->Description().trimmed().isEmpty())
        text += QStringLiteral(" - ") + batch_->Description().trimmed();
    form.SetBatchText(text);
    form.SetPeriodText(batch_->Period().trimmed());
}

// ---- memos -------------------------------------------------------------------------------------

TdmARDRCRPost3::TdmARDRCRPost3(const QString &userName, const QString &connectPath, bool silent,
                               TfrmPostingCommon *form, db::ConnectionPtr connection, const QString &period,
                               const QDate &date)
    : TPostingBase(QString(), userName, connectPath, silent, form, std::move(connection)), period_(period), date_(date)
{
}

TdmARDRCRPost3::~TdmARDRCRPost3() = default;

void TdmARDRCRPost3::SelectBatch(QString &batch)
{
    batch = QStringLiteral("BATCH");
    const QString current = arPeriod(Connection());
    if (period_.isEmpty())
        period_ = current;
    if (!date_.isValid())
        date_ = QDate::currentDate();
    if (Silent())
        return;
    if (ShowDatePeriod(QStringLiteral("Accounts Receivable Debit / Credit Batch."), current, period_, date_, 2, 0,
                       ConnectionPtr()) != QDialog::Accepted)
        batch.clear();
}

bool TdmARDRCRPost3::LoadBatch()
{
    batch_ = std::make_unique<TAdsARDRCRBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    batch_->SetPeriod(period_);
    batch_->SetDate(QDateTime(date_, QTime(0, 0)));
    return true;
}

bool TdmARDRCRPost3::Confirm()
{
    return Silent() || (SomethingToPost(batch_->LineCount()) &&
                        ask(5161, FormatZarnMessage(5161, {LoadZarnResString(36), price(*this, batch_->CreditTotal()),
                                                          price(*this, batch_->DebitTotal()), batch_->Period().trimmed()})));
}

bool TdmARDRCRPost3::Verify()
{
    return batch_->Verify();
}

bool TdmARDRCRPost3::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmARDRCRPost3::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.SetInfoItems(ModuleInstalled(ModuleIndex(QStringLiteral("gl")))
                          ? TfrmPostingCommon::iiPeriod | TfrmPostingCommon::iiDRCR
                          : TfrmPostingCommon::iiDRCR);
    form.SetDebits(batch_->DebitTotal());
    form.SetCredits(batch_->CreditTotal());
    form.SetPeriodText(batch_->Period().trimmed());
}

// ---- applications ------------------------------------------------------------------------------

TdmARUnPost::TdmARUnPost(const QString &customer, const QString &userName, const QString &connectPath, bool silent,
                         TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingBase(customer.trimmed().isEmpty() ? QStringLiteral("BATCH") : customer, userName, connectPath, silent, form,
                   std::move(connection))
{
}

TdmARUnPost::~TdmARUnPost() = default;

void TdmARUnPost::SetDate(const QDate &date)
{
    date_ = date;
    if (batch_)
        batch_->SetApplicationDate(date);
}

void TdmARUnPost::SelectBatch(QString &batch)
{
    batch = QStringLiteral("BATCH");
}

bool TdmARUnPost::LoadBatch()
{
    batch_ = std::make_unique<TAdsARUNBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
    batch_->SetCustomerID(Batch());
    batch_->SetApplicationDate(date_);
    batch_->Load();
    return true;
}

bool TdmARUnPost::Confirm()
{
    return Silent() || ask(5170, FormatZarnMessage(5170, {LoadZarnResString(293)}));
}

bool TdmARUnPost::Verify()
{
    return batch_->Verify();
}

bool TdmARUnPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmARUnPost::ShowBatchInfo()
{
    PostingForm()->setWindowTitle(QStringLiteral("Posting Unapplied Payments..."));
    PostingForm()->SetInfoItems(0);
}

// ---- entry routines ------------------------------------------------------------------------------

bool ARPaymentConfirmEntry(const QDate &date, const TPaymentGroups &groups, const QString &entity,
                           const QString &period, const QString &userName, const QString &connectPath)
{
    TdmPayConf controller(date, groups, entity, period, userName, connectPath);
    return run(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(39)}));
}

bool ARRefundPostingEntry(const QString &batch, const QString &userName, const QString &connectPath)
{
    TdmARRefund3 controller(batch, userName, connectPath, false);
    return run(controller, 5092, FormatZarnMessage(5092, {LoadZarnResString(286)}));
}

bool ARDRCRPostingEntry(const QString &userName, const QString &connectPath)
{
    TdmARDRCRPost3 controller(userName, connectPath);
    return run(controller, 5178, FormatZarnMessage(5178, {LoadZarnResString(10009)}));
}

bool PostARUnappliedApplication(const QString &customer, const QString &userName, const QString &connectPath,
                                bool silent, const QDate &date)
{
    TdmARUnPost controller(customer, userName, connectPath, silent);
    controller.SetDate(date);
    return run(controller, 5045, LoadZarnResString(5045), silent);
}

} // namespace zarn::posting
