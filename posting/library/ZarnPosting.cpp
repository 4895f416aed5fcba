// The posting library's exports. Each export runs one posting call on the
// calling program's thread and hands back whether anything was posted.
//
// Every export trusts nothing it is passed: the user must be the one the
// program's log-on ticket was issued to (a module program keeps the ticket it
// took out of its environment at start-up; a test sets ZARN_LOGON_TICKET),
// that user must hold the rights the program's menu asks for the command
// behind the export (the menu map the program registered, by the rule its
// menu is enabled by), and the connect path must name the program's own
// dataset; otherwise nothing is posted. A refused caller is told why in a
// message, silent or not. An exception leaves an export only as the common
// package's EZarnException, whose code stays loaded when this library is
// freed.

#include "zarn/base/LogonTicket.h"
#include "zarn/base/MenuMap.h"
#include "zarn/base/Posting.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/PostingAbi.h"
#include "zarn/common/Messages.h"
#include "zarn/common/SecMenu.h"
#include "zarn/common/ZarnException.h"
#include "zarn/posting/APPost3.h"
#include "zarn/posting/ARAdjustPost.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
#include "zarn/posting/IPPost3.h"
#include "zarn/posting/OEPost3.h"
#include "zarn/posting/PostingBase.h"
#include "zarn/ui/Prompt.h"

#include <QString>
#include <optional>

namespace {

QString text(const ZarnShortString *s)
{
    return s ? QString::fromUtf8(s->text, s->length) : QString();
}

// The calling program's ticket: its start-up keeps it out of the
// environment; a caller that never ran the start-up (a test) sets the variable.
QString callerTicket()
{
    const QString fromProgram = zarn::ProgramLogonTicket();
    return fromProgram.isEmpty() ? qEnvironmentVariable(zarn::kLogonTicketVariable) : fromProgram;
}

// The program command an export stands for: the module's menu item its
// program enables by the user's rights.
struct Command {
    const char *module;
    const char *item;
};

void refuse(int number, const QVariantList &args = {})
{
    zarn::ui::prompter().message(zarn::ui::MessageKind::Error, number, zarn::EZarnException(number, {}, args).message(),
                                 zarn::ui::Button::Ok);
}

// The user the program's ticket was issued to, as NAMES holds him, when the
// ticket holds for `userName` and that user may use `command`; otherwise the
// user is told why and there is none. Rights are checked for the ticket's
// user, never for the name passed.
std::optional<QString> admittedUser(const QString &userName, const Command &command)
{
    const zarn::db::ConnectionPtr con = zarn::posting::ProgramConnection();
    const zarn::TicketCheck check = zarn::ExamineLogonTicket(*con, userName, callerTicket());
    switch (check.verdict) {
    case zarn::TicketVerdict::Valid:
        break;
    case zarn::TicketVerdict::Missing:
        refuse(16031);
        return std::nullopt;
    case zarn::TicketVerdict::Expired:
        refuse(16032);
        return std::nullopt;
    case zarn::TicketVerdict::OtherUser:
        refuse(16033, {check.holder, userName.trimmed()});
        return std::nullopt;
    case zarn::TicketVerdict::Barred:
        refuse(16034, {userName.trimmed()});
        return std::nullopt;
    }
    const QString user = check.user->userName.trimmed();
    const QString module = QLatin1String(command.module);
    const zarn::ModuleMenuMap *map = zarn::FindMenuMap(module);
    const zarn::MenuItemDef *item = map ? map->item(QLatin1String(command.item)) : nullptr;
    if (!item) // a program without its module's menu: the rights cannot be told
        throw zarn::EZarnException(QStringLiteral("The rights of %1 cannot be checked: the program holds no %2 menu.")
                                       .arg(user, module));
    const QList<int> granted = zarn::UserMenuRights(*con, module, user);
    if (!map->allows(*item, [&granted](int menuNumber) { return granted.contains(menuNumber); })) {
        refuse(16035, {user, map->path(*item), zarn::StandardModule(module).title});
        return std::nullopt;
    }
    return user;
}

// Runs `call` for the admitted user, passing on its exceptions as the common
// package's own.
template <typename Call>
bool guarded(const QString &userName, const Command &command, Call call)
{
    try {
        const std::optional<QString> user = admittedUser(userName, command);
        return user && call(*user);
    } catch (const zarn::ui::PromptScriptError &) {
        throw; // the platform's own class, loaded with the program
    } catch (const zarn::EZarnException &e) {
        throw zarn::EZarnException(e.message(), nullptr, e.code());
    } catch (const std::exception &e) {
        throw zarn::EZarnException(QString::fromUtf8(e.what()));
    }
}

} // namespace

ZARN_POSTING_EXPORT bool GLJournalPosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow; // the library's windows belong to the caller's active window
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"GL", "mnuPostSelective"},
                   [&](const QString &user) { return zarn::posting::GLJournalPostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT bool ARInvoicePosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"AR", "mnuPostSelective"},
                   [&](const QString &user) { return zarn::posting::ARInvoicePostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT void ARInvoiceAllPosting(void *appWindow, const ZarnShortString *userName,
                                             const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString path = text(connectPath);
    guarded(text(userName), {"AR", "mnuPostAll"}, [&](const QString &user) {
        zarn::posting::ARInvoiceAllPostingEntry(user, path);
        return true;
    });
}

ZARN_POSTING_EXPORT bool ARPaymentPosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"AR", "mnuPayPostPayments"},
                   [&](const QString &user) { return zarn::posting::ARPaymentPostingEntry(b, user, path); });
}

// Receivables adjustments: refunds, memos, applications of unapplied
// payments and the confirmation of banked payments, each behind its command
// of the Accounts Receivable program's menu.
ZARN_POSTING_EXPORT bool ARRefundPosting(void *appWindow, const ZarnShortString *batch,
                                         const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"AR", "PostRefunds1"},
                   [&](const QString &user) { return zarn::posting::ARRefundPostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT bool ARDRCRPosting(void *appWindow, const ZarnShortString *userName,
                                       const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString path = text(connectPath);
    return guarded(text(userName), {"AR", "mnuPayCRDRPost"},
                   [&](const QString &user) { return zarn::posting::ARDRCRPostingEntry(user, path); });
}

ZARN_POSTING_EXPORT bool ARApplyUN(void *appWindow, const ZarnShortString *customer, const ZarnShortString *userName,
                                   const ZarnShortString *connectPath, double date)
{
    (void)appWindow;
    const QString c = text(customer), path = text(connectPath);
    const QDate day = zarn::PostingDateTime(date).date();
    return guarded(text(userName), {"AR", "mnuPayApply"}, [&](const QString &user) {
        return zarn::posting::PostARUnappliedApplication(c, user, path, false, day);
    });
}

ZARN_POSTING_EXPORT bool ARPaymentConfirm(void *appWindow, double date, bool groupCash, bool groupEFTPOS,
                                          bool groupCreditCard, bool groupDebitCard, bool groupFinance,
                                          const ZarnShortString *entity, const ZarnShortString *period,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString e = text(entity), p = text(period), path = text(connectPath);
    const QDate day = zarn::PostingDateTime(date).date();
    return guarded(text(userName), {"AR", "mniPaymentsConfirm"}, [&](const QString &user) {
        return zarn::posting::ARPaymentConfirmEntry(
            day, {groupCash, groupEFTPOS, groupCreditCard, groupDebitCard, groupFinance}, e, p, user, path);
    });
}

// Payables: invoice batches, cheque runs, memos and credit applications,
// each behind its command of the Accounts Payable program's menu.
ZARN_POSTING_EXPORT bool APInvoicePosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"AP", "mnuInvPostBatch"},
                   [&](const QString &user) { return zarn::posting::APInvoicePostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT bool APPreparedChequesPosting(void *appWindow, const ZarnShortString *batch,
                                                  const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"AP", "mniChequePostPrep"},
                   [&](const QString &user) { return zarn::posting::APChequesPostingEntry(b, true, user, path); });
}

ZARN_POSTING_EXPORT bool APManualChequesPosting(void *appWindow, const ZarnShortString *userName,
                                                const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString path = text(connectPath);
    return guarded(text(userName), {"AP", "mniChequePostManual"},
                   [&](const QString &user) { return zarn::posting::APChequesPostingEntry({}, false, user, path); });
}

ZARN_POSTING_EXPORT bool APDRCRPosting(void *appWindow, const ZarnShortString *userName,
                                       const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString path = text(connectPath);
    return guarded(text(userName), {"AP", "mnuChkCRDRPost"},
                   [&](const QString &user) { return zarn::posting::APDRCRPostingEntry(user, path); });
}

ZARN_POSTING_EXPORT bool APApplyCredits(void *appWindow, const ZarnShortString *id, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, bool isCustomer)
{
    (void)appWindow;
    const QString party = text(id), path = text(connectPath);
    return guarded(text(userName), {"AP", "mniChkApplyCredits"}, [&](const QString &user) {
        return zarn::posting::PostAPCreditApplication(party, user, path, isCustomer);
    });
}

// The order-entry posting runs, one per way of choosing the documents, each
// behind its own item of the Order Entry program's Posting menu; the run's
// rights and names are those of the ticket's user.
namespace {

bool oePosting(const ZarnShortString *userName, const ZarnShortString *connectPath, bool silent, int mode,
               const char *menuItem)
{
    const QString path = text(connectPath);
    return guarded(text(userName), {"OE", menuItem}, [&](const QString &user) {
        zarn::posting::TdmOEPostPick pick(path);
        pick.SetUserName(user);
        pick.SetSilent(silent);
        return pick.Run(mode);
    });
}

} // namespace

#define ZARN_OE_POSTING_EXPORT(name, mode, menuItem)                                                                   \
    ZARN_POSTING_EXPORT bool name(void *appWindow, const ZarnShortString *userName,                                    \
                                  const ZarnShortString *connectPath, bool silent)                                     \
    {                                                                                                                  \
        (void)appWindow;                                                                                               \
        return oePosting(userName, connectPath, silent, zarn::posting::TdmOEPostPick::mode, menuItem);                 \
    }

ZARN_OE_POSTING_EXPORT(OEInvoicePostingAll, All, "All1")
ZARN_OE_POSTING_EXPORT(OEInvoicePostingSelective, Selective, "mnuSelectPost")
ZARN_OE_POSTING_EXPORT(OEInvoicePostingAllPostable, AllPostable, "mnuAttemptPOst")
ZARN_OE_POSTING_EXPORT(OEInvoicePostingAllByDepartment, ByDepartment, "mniSalesPostAllByDepartment")
ZARN_OE_POSTING_EXPORT(OEInvoicePostingAllByUser, ByUser, "mniSalesPostAllByUser")

// The Inventory/Purchasing program's postings, each behind its command of
// that program's menu; the roll change of a posted invoice books an
// inventory adjustment and is secured as one.
ZARN_POSTING_EXPORT bool IPPurchaseOrderPosting(void *appWindow, const ZarnShortString *number,
                                                const ZarnShortString *userName, const ZarnShortString *connectPath,
                                                bool silent)
{
    (void)appWindow;
    const QString n = text(number), path = text(connectPath);
    return guarded(text(userName), {"IP", "PostPurchaseOrder"}, [&](const QString &user) {
        return zarn::posting::IPPurchaseOrderPostingEntry(n, user, path, silent);
    });
}

ZARN_POSTING_EXPORT bool IPPurchaseOrderPostingSelective(void *appWindow, const ZarnShortString *userName,
                                                         const ZarnShortString *connectPath, bool silent)
{
    (void)appWindow;
    const QString path = text(connectPath);
    return guarded(text(userName), {"IP", "PostPurchaseOrder"}, [&](const QString &user) {
        return zarn::posting::IPPurchaseOrderPostingSelectiveEntry(user, path, silent);
    });
}

ZARN_POSTING_EXPORT bool IPAdjustmentPosting(void *appWindow, const ZarnShortString *batch,
                                             const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), path = text(connectPath);
    return guarded(text(userName), {"IP", "PostAdjustments"},
                   [&](const QString &user) { return zarn::posting::IPAdjustmentPostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT bool IPPostValueAdjustment(void *appWindow, const ZarnShortString *userName,
                                               const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString path = text(connectPath);
    return guarded(text(userName), {"IP", "mniInvPostValueAdjustments"},
                   [&](const QString &user) { return zarn::posting::IPPostValueAdjustmentEntry(user, path); });
}

ZARN_POSTING_EXPORT bool IPStockWastage(void *appWindow, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, const ZarnShortString *number,
                                        const ZarnShortString *docType)
{
    (void)appWindow;
    const QString path = text(connectPath), n = text(number), t = text(docType);
    return guarded(text(userName), {"IP", "mniInventoryStockWastage"},
                   [&](const QString &user) { return zarn::posting::IPStockWastageEntry(user, path, n, t); });
}

ZARN_POSTING_EXPORT bool ADChangeRoll(void *appWindow, const ZarnShortString *userName,
                                      const ZarnShortString *connectPath, const ZarnShortString *number,
                                      const ZarnShortString *docType, const ZarnShortString *newItem, int recordNo,
                                      int itemLoc)
{
    (void)appWindow;
    const QString path = text(connectPath), n = text(number), t = text(docType), item = text(newItem);
    return guarded(text(userName), {"IP", "PostAdjustments"}, [&](const QString &user) {
        return zarn::posting::PostRollChange(n, t, item, itemLoc, recordNo, path, user);
    });
}
