#pragma once
// Log-on tickets: the launcher issues one when a user logs on and hands it to
// the module programs it starts in a file only the user can read, named by
// the environment variable ZARN_LOGON_TICKET_FILE; the program removes the
// file once read, so the ticket is in no process's environment. A module
// program starts only for the user the ticket was issued to, and takes that
// user's level and names from NAMES, not from its command line. Only the
// SHA-256 of a ticket is stored.

#include "zarn/db/Connection.h"

#include <QChar>
#include <QProcessEnvironment>
#include <QString>
#include <chrono>
#include <optional>

namespace zarn {

// Read by the on-demand libraries (posting) of a process whose start-up took
// no ticket; never handed to a module program.
inline constexpr const char *kLogonTicketVariable = "ZARN_LOGON_TICKET";
inline constexpr const char *kLogonTicketFileVariable = "ZARN_LOGON_TICKET_FILE";

// Hands `ticket` to a program started with `env`: writes it to a new file
// (mode 0600, in the temporary folder) and names the file in `env`; any
// ticket variable `env` held is removed. Answers the file's path; empty when
// it could not be written (and then `env` names none).
QString HandLogonTicket(QProcessEnvironment &env, const QString &ticket);
// The ticket handed to this process, read once: the file is removed and
// both variables are cleared. Empty when none was handed, or the file is
// not a plain file of this user that only the user can read.
QString TakeLogonTicket();

// The user a module program runs for, as NAMES holds him.
struct ModuleUser {
    QString userName;
    QString displayName;
    QString entity;
    QChar accessLevel; // '0' to '9'; '9' is the administrator
};

// Whether `c` is an access level that lets a program start: '0' to '9'.
inline bool IsAccessLevel(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A new ticket for the user (64 hex digits of 32 random bytes), valid for
// `validity`; its hash is stored with the user, level and expiry (in UTC).
// Expired tickets of every user are removed on the way.
QString IssueLogonTicket(db::Connection &con, const QString &userName, const QString &level,
                         std::chrono::seconds validity);
// Removes the ticket (log off); nothing happens for an unknown one.
void WithdrawLogonTicket(db::Connection &con, const QString &ticket);
// SHA-256 of the ticket, hex.
QString LogonTicketHash(const QString &ticket);

// What a ticket says about the user a program acts for, so that a refusal
// can name its reason.
enum class TicketVerdict {
    Valid,     // issued to the user, live, and the user may log on
    Missing,   // no ticket, or one no longer stored (withdrawn at log off)
    Expired,   // stored, but its time is up
    OtherUser, // live, but issued to another user (`holder`)
    Barred,    // the user is inactive, unknown or without a digit level in NAMES
};
struct TicketCheck {
    TicketVerdict verdict = TicketVerdict::Missing;
    std::optional<ModuleUser> user; // set exactly when Valid
    QString holder;                 // the user the ticket was issued to, when stored
};
// The verdict on `ticket` for `userName` (case ignored). Database failures
// are raised.
TicketCheck ExamineLogonTicket(db::Connection &con, const QString &userName, const QString &ticket);

// The user when `ticket` was issued to `userName` (case ignored), has not
// expired, and NAMES holds that user active with a digit level; nothing
// otherwise. Database failures are raised.
std::optional<ModuleUser> CheckLogonTicket(db::Connection &con, const QString &userName, const QString &ticket);

} // namespace zarn
