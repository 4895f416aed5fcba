#include "zarn/posting/APPost3.h"

#include "APPostingText.h"
#include "zarn/base/KvoUtil.h"
#include "zarn/base/StrUtil.h"
#include "zarn/common/Format.h"
#include "zarn/common/Messages.h"
#include "zarn/posting/BatchSelect.h"
#include "zarn/posting/DatePeriod.h"
#include "zarn/posting/PickBankAcct.h"
#include "zarn/posting/SysObj.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>

namespace zarn::posting {

using namespace appost;

namespace {

bool ask(int number, const QString &text)
{
    return ui::prompter().message(ui::MessageKind::Confirm, number, text, ui::Button::Yes | ui::Button::No) ==
           ui::Button::Yes;
}

bool glInstalled()
{
    return ModuleInstalled(ModuleIndex(QStringLiteral("gl")));
}

QString batchMoney(Money m)
{
    return ZarnFormat(QStringLiteral("%.2n"), {m.toDouble()});
}

QString apPeriod(db::Connection &con)
{
    return con.scalar(QStringLiteral("SELECT APPERIOD FROM Sys")).toString();
}

void showBatch(TfrmPostingCommon &form, const TCustomBatch &batch, const QString &caption, bool withBatch = true)
{
    form.SetInfoItems((withBatch ? TfrmPostingCommon::iiBatch : 0) | TfrmPostingCommon::iiTotal |
                      TfrmPostingCommon::iiPeriod);
    form.setWindowTitle(caption);
    QString text = batch.Batch().trimmed();
    if (!batch.Description().trimmed().isEmpty())
        text += QStringLiteral(" - ") + batch.Description().trimmed();
    form.SetBatchText(text);
    form.SetPeriodText(batch.Period().trimmed());
    form.SetTotal(batch.Total());
}

void success(int caption)
{
    ui::prompter().message(ui::MessageKind::Info, 5092, FormatZarnMessage(5092, {LoadZarnResString(caption)}));
}

} // namespace

// ---- invoices -------------------------------------------------------------------------------

TdmAPInvPost::~TdmAPInvPost() = default;

void TdmAPInvPost::SelectBatch(QString &batch)
{
    const bool journalPrintedOnly = !DataAccess().CheckRights(UserName(), kAPInvoiceOverrideRight);
    SelectPostingBatch(QStringLiteral("AP"), journalPrintedOnly, ConnectionPtr(), false, batch);
}

bool TdmAPInvPost::LoadBatch()
{
    batch_ = std::make_unique<TADSAPBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    return true;
}

bool TdmAPInvPost::Confirm()
{
    if (Silent())
        return true;
    if (glInstalled())
        return ask(5097, FormatZarnMessage(5097, {LoadZarnResString(35), LoadZarnResString(215), batch_->Batch().trimmed(),
                                                  batchMoney(batch_->Total()), batch_->Period().trimmed()}));
    return ask(5164, FormatZarnMessage(5164, {LoadZarnResString(35), LoadZarnResString(215), batch_->Batch().trimmed(),
                                              batchMoney(batch_->Total())}));
}

bool TdmAPInvPost::Verify()
{
    return batch_->Verify();
}

bool TdmAPInvPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmAPInvPost::ShowBatchInfo()
{
    showBatch(*PostingForm(), *batch_, QStringLiteral("Posting AP Invoice Batch..."));
}

// ---- cheques --------------------------------------------------------------------------------

TdmAPPreparedCheques::TdmAPPreparedCheques(const QString &batch, bool prepared, const QString &connectPath,
                                           const QString &userName, bool silent, TfrmPostingCommon *form,
                                           db::ConnectionPtr connection, Choices choices)
    : TPostingBase(batch, userName, connectPath, silent, form, std::move(connection)), prepared_(prepared),
      choices_(std::move(choices))
{
}

TdmAPPreparedCheques::~TdmAPPreparedCheques() = default;

void TdmAPPreparedCheques::SelectBatch(QString &batch)
{
    if (prepared_) {
        const bool journalPrintedOnly = !DataAccess().CheckRights(UserName(), kAPChequeOverrideRight);
        SelectPostingBatch(QStringLiteral("CK"), journalPrintedOnly, ConnectionPtr(), true, batch);
        if (batch.trimmed().isEmpty())
            return;
    } else {
        batch = RightJustify(QStringLiteral("APMAN"), 8);
    }
    if (!chooseChequeAccount())
        batch.clear();
}

bool TdmAPPreparedCheques::chooseChequeAccount()
{
    accountAsked_ = true;
    if (!Connection().scalar(QStringLiteral("SELECT GL FROM Sys")).toBool())
        return true;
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
    batch_ = std::make_unique<TAdsAPChequeBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
    batch_->Load();
    batch_->SetPrepared(prepared_);
    batch_->SetChequeAccount(choices_.chequeAccount);
    return true;
}

bool TdmAPPreparedCheques::Confirm()
{
    if (Silent()) {
        if (!prepared_) {
            batch_->SetPeriod(choices_.period.isEmpty() ? apPeriod(Connection()) : choices_.period);
            batch_->SetDate(QDateTime(choices_.date.isValid() ? choices_.date : QDate::currentDate(), QTime(0, 0)));
        }
        batch_->SetByPayee(choices_.byPayee);
        return true;
    }
    if (prepared_) {
        if (!ask(5097, FormatZarnMessage(5097, {LoadZarnResString(249), LoadZarnResString(215), batch_->Batch().trimmed(),
                                                batchMoney(batch_->Total()), batch_->Period().trimmed()})))
            return false;
    } else {
        const QString current = apPeriod(Connection());
        QString period = current;
        QDate date = QDate::currentDate();
        if (ShowDatePeriod(LoadZarnResString(9033), current, period, date, 3, 0, ConnectionPtr()) != QDialog::Accepted)
            return false;
        batch_->SetPeriod(period);
        batch_->SetDate(QDateTime(date, QTime(0, 0)));
    }
    batch_->SetByPayee(false);
    batch_->SetByPayee(ask(9034, LoadZarnResString(9034)));
    return true;
}

bool TdmAPPreparedCheques::Verify()
{
    return batch_->Verify();
}

bool TdmAPPreparedCheques::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmAPPreparedCheques::ShowBatchInfo()
{
    showBatch(*PostingForm(), *batch_,
              prepared_ ? QStringLiteral("Posting AP Prepared Cheques...") : QStringLiteral("Posting AP Manual Cheques..."),
              prepared_);
}

// ---- memos ----------------------------------------------------------------------------------

TdmAPDRCRPost::TdmAPDRCRPost(const QString &userName, const QString &connectPath, bool silent, TfrmPostingCommon *form,
                             db::ConnectionPtr connection, const QString &period, const QDate &date)
    : TPostingBase(QString(), userName, connectPath, silent, form, std::move(connection)), period_(period), date_(date)
{
}

TdmAPDRCRPost::~TdmAPDRCRPost() = default;

void TdmAPDRCRPost::SelectBatch(QString &batch)
{
    batch = QStringLiteral("BATCH");
    const QString current = apPeriod(Connection());
    if (period_.isEmpty())
        period_ = current;
    if (!date_.isValid())
        date_ = QDate::currentDate();
    if (Silent() || !glInstalled())
        return;
    if (ShowDatePeriod(QStringLiteral("Accounts Payable Debit / Credit Batch."), current, period_, date_, 3, 0,
                       ConnectionPtr()) != QDialog::Accepted)
        batch.clear();
}

bool TdmAPDRCRPost::LoadBatch()
{
    batch_ = std::make_unique<TAdsAPDRCRBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->Load();
    batch_->SetPeriod(period_);
    batch_->SetDate(QDateTime(date_, QTime(0, 0)));
    return true;
}

bool TdmAPDRCRPost::Confirm()
{
    if (Silent())
        return true;
    return SomethingToPost(batch_->LineCount()) && ask(5161, FormatZarnMessage(5161, {LoadZarnResString(35), arpost::M(batch_->CreditTotal()),
                                              arpost::M(batch_->DebitTotal()), batch_->Period().trimmed()}));
}

bool TdmAPDRCRPost::Verify()
{
    return batch_->Verify();
}

bool TdmAPDRCRPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmAPDRCRPost::ShowBatchInfo()
{
    TfrmPostingCommon &form = *PostingForm();
    form.SetInfoItems(glInstalled() ? TfrmPostingCommon::iiPeriod | TfrmPostingCommon::iiDRCR
                                    : TfrmPostingCommon::iiDRCR);
    form.SetDebits(batch_->DebitTotal());
    form.SetCredits(batch_->CreditTotal());
    form.SetPeriodText(batch_->Period().trimmed());
}

// ---- applications ---------------------------------------------------------------------------

TdmAPUnPost::TdmAPUnPost(const QString &id, bool silent, bool isCustomer, const QString &connectPath,
                         const QString &userName, TfrmPostingCommon *form, db::ConnectionPtr connection)
    : TPostingBase(id, userName, connectPath, silent, form, std::move(connection))
{
    (isCustomer ? customerID_ : vendorID_) = id;
}

TdmAPUnPost::~TdmAPUnPost() = default;

void TdmAPUnPost::SelectBatch(QString &batch)
{
    batch = QStringLiteral("BATCH");
}

bool TdmAPUnPost::LoadBatch()
{
    batch_ = std::make_unique<TAdsAPUNBatch>();
    Wire(*batch_);
    batch_->SetConnection(ConnectionPtr());
    batch_->SetSQLDateFormat(QStringLiteral("YYYY-MM-DD"));
    batch_->SetCustomerID(customerID_);
    batch_->SetVendorID(vendorID_);
    batch_->Load();
    return true;
}

bool TdmAPUnPost::Confirm()
{
    return Silent() || ask(5170, FormatZarnMessage(5170, {LoadZarnResString(248)}));
}

bool TdmAPUnPost::Verify()
{
    return batch_->Verify();
}

bool TdmAPUnPost::Post()
{
    batch_->Post(Lines());
    return RunLines();
}

void TdmAPUnPost::ShowBatchInfo()
{
    PostingForm()->setWindowTitle(QStringLiteral("Posting Unapplied Credits..."));
    PostingForm()->SetInfoItems(0);
}

// ---- entry routines ---------------------------------------------------------------------------

namespace {

template <typename Controller>
bool run(Controller &controller, int caption)
{
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result)
        success(caption);
    return result;
}

} // namespace

bool APInvoicePostingEntry(const QString &batch, const QString &userName, const QString &connectPath)
{
    TdmAPInvPost controller(batch, userName, connectPath, false);
    return run(controller, 35);
}

bool APChequesPostingEntry(const QString &batch, bool prepared, const QString &userName, const QString &connectPath)
{
    TdmAPPreparedCheques controller(batch, prepared, connectPath, userName);
    return run(controller, 249);
}

bool APDRCRPostingEntry(const QString &userName, const QString &connectPath)
{
    TdmAPDRCRPost controller(userName, connectPath);
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result)
        ui::prompter().message(ui::MessageKind::Info, 5178, FormatZarnMessage(5178, {LoadZarnResString(9008)}));
    return result;
}

bool PostAPCreditApplication(const QString &id, const QString &userName, const QString &connectPath, bool isCustomer)
{
    TdmAPUnPost controller(id, false, isCustomer, connectPath, userName);
    controller.Open();
    if (!controller.Loaded())
        return false;
    const bool result = controller.Execute();
    if (result)
        ui::prompter().message(ui::MessageKind::Info, 5045, LoadZarnResString(5045));
    return result;
}

} // namespace zarn::posting
