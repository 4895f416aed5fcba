// The posting library's exports. Each export runs one posting call on the
// calling program's thread and hands back whether anything was posted.
//
// Every export trusts nothing it is passed: the user must be the one the
// program's log-on ticket (ZARN_LOGON_TICKET) was issued to, and the connect
// path must name the program's own dataset; otherwise nothing is posted. An
// exception leaves an export only as the common package's EZarnException,
// whose code stays loaded when this library is freed.

#include "zarn/base/LogonTicket.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/PostingAbi.h"
#include "zarn/base/TblSys.h"
#include "zarn/common/ZarnException.h"
#include "zarn/posting/ARPost3.h"
#include "zarn/posting/GLPost3.h"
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

// Whether `userName` is the user the program was started for.
bool ticketHolder(const QString &userName)
{
    zarn::TdmSys *sys = zarn::dmSys();
    if (!sys || !sys->MainCon())
        return false;
    const QString ticket = callerTicket();
    return !ticket.isEmpty() && zarn::CheckLogonTicket(*sys->MainCon(), userName.trimmed(), ticket).has_value();
}

// Runs `call`, passing on its exceptions as the common package's own.
template <typename Call>
bool guarded(const QString &userName, Call call)
{
    try {
        if (!ticketHolder(userName))
            return false;
        return call();
    } catch (const zarn::ui::PromptScriptError &) {
        throw; // the platform's own class, loaded with the program
    } catch (const zarn::EZarnException &e) {
        throw zarn::EZarnException(e.message(), nullptr, e.code());
    } catch (const std::exception &e) {
        throw zarn::EZarnException(QString::fromUtf8(e.what()));
    }
}

// The user the program's ticket was issued to, as NAMES holds him; none for
// any other name. Rights are checked for this name, never the one passed.
std::optional<QString> ticketUser(const QString &userName)
{
    zarn::TdmSys *sys = zarn::dmSys();
    if (!sys || !sys->MainCon())
        return std::nullopt;
    const QString ticket = callerTicket();
    if (ticket.isEmpty())
        return std::nullopt;
    const auto user = zarn::CheckLogonTicket(*sys->MainCon(), userName.trimmed(), ticket);
    if (!user)
        return std::nullopt;
    return user->userName;
}

// As guarded, handing `call` the ticket's user.
template <typename Call>
bool guardedAsTicketUser(const QString &userName, Call call)
{
    return guarded(userName, [&] {
        const std::optional<QString> user = ticketUser(userName);
        return user && call(*user);
    });
}

} // namespace

ZARN_POSTING_EXPORT bool GLJournalPosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow; // the library's windows belong to the caller's active window
    const QString b = text(batch), user = text(userName), path = text(connectPath);
    return guarded(user, [&] { return zarn::posting::GLJournalPostingEntry(b, user, path); });
}

ZARN_POSTING_EXPORT bool ARInvoicePosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), user = text(userName), path = text(connectPath);
    return guardedAsTicketUser(user, [&](const QString &verified) {
        return zarn::posting::ARInvoicePostingEntry(b, verified, path);
    });
}

ZARN_POSTING_EXPORT void ARInvoiceAllPosting(void *appWindow, const ZarnShortString *userName,
                                             const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString user = text(userName), path = text(connectPath);
    guardedAsTicketUser(user, [&](const QString &verified) {
        zarn::posting::ARInvoiceAllPostingEntry(verified, path);
        return true;
    });
}

ZARN_POSTING_EXPORT bool ARPaymentPosting(void *appWindow, const ZarnShortString *batch,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    (void)appWindow;
    const QString b = text(batch), user = text(userName), path = text(connectPath);
    return guardedAsTicketUser(user, [&](const QString &verified) {
        return zarn::posting::ARPaymentPostingEntry(b, verified, path);
    });
}
