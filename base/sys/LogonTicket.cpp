/*
 * Issues one-program log-on tickets, hands them to a started program through a file, and checks
 * them against the LOGONTICKETS table. The issuing side calls IssueLogonTicket and then
 * HandLogonTicket, which puts the file's path, not the ticket, into the child's environment. The
 * started program calls TakeLogonTicket, which reads and deletes the file, and then has
 * CheckLogonTicket look the ticket up. The table holds a hash of the ticket, so issuing, checking
 * and withdrawing must all go through LogonTicketHash.
 */
#include "zarn/base/LogonTicket.h"

#include "zarn/db/Query.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn {

namespace {

// Expiry times are kept as UTC wall-clock text, so that neither the zone of
// the program that issued a ticket nor that of the one checking it, nor the
// server's, changes what "expired" means.
QString utcText(const QDateTime &t)
{
    // Year first and zero-padded, so these texts sort in time order. Fractions of a second are
    // dropped.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString HandLogonTicket(QProcessEnvironment &env, const QString &ticket)
{
    // Both variables go first, so a failure further down leaves the child with no ticket rather
    // than one inherited from this program's own environment.
    env.remove(QString::fromLatin1(kLogonTicketVariable));
    env.remove(QString::fromLatin1(kLogonTicketFileVariable));
    // QTemporaryFile makes a new file (never an existing one or a link) that
    // only its owner may read.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zarn-ticket-XXXXXX"));
    // The file must outlive this object, because the started program reads it later. From a
    // successful return on, the receiver deletes it, or the caller does by the returned path if
    // the program never starts.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QByteArray bytes = ticket.toLatin1();
    // Writes are buffered, so a full disk may show only at the flush. A partly written ticket is
    // removed, and the empty result tells the caller that nothing was handed over.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    file.close();
    env.insert(QString::fromLatin1(kLogonTicketFileVariable), file.fileName());
    return file.fileName();
}

QString TakeLogonTicket()
{
    const QByteArray path = qgetenv(kLogonTicketFileVariable);
    // Cleared before the first return, so programs started from here do not inherit the path even
    // when no ticket can be read.
    qunsetenv(kLogonTicketFileVariable);
    qunsetenv(kLogonTicketVariable);
    if (path.isEmpty())
        return {};
    // O_NOFOLLOW makes the open fail if the path's last part is a symbolic link, and O_CLOEXEC
    // keeps the descriptor out of programs started later. The checks that follow use the
    // descriptor, not the path, so they concern the very file that is read.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat st {};
    // Only a plain file of this user that no one else could have read or
    // written carries a ticket.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0) {
        // An issued ticket is 64 characters, so one read into this buffer takes it whole.
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes = QByteArray(buffer, int(n));
        ::unlink(path.constData());
    }
    ::close(fd);
    return QString::fromLatin1(bytes).trimmed();
}

// Plain SHA-256 without a salt: the same ticket must give the same text each time, because rows
// are found by comparing hashes.
QString LogonTicketHash(const QString &ticket)
{
    return QString::fromLatin1(QCryptographicHash::hash(ticket.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString IssueLogonTicket(db::Connection &con, const QString &userName, const QString &level,
                         std::chrono::seconds validity)
{
    // Eight words of 4 bytes come out as 64 hex digits. They are drawn from the system's
    // generator, not from a seeded sequence.
    std::array<quint32, 8> words; // 32 bytes
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QString ticket = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words.data()), int(sizeof(words))).toHex());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Clears out expired tickets of all users on each issue, which keeps the table from growing.
    con.execute(QStringLiteral("DELETE FROM LOGONTICKETS WHERE EXPIRES < :Now"), {{QStringLiteral("Now"), utcText(now)}});
    con.execute(QStringLiteral("INSERT INTO LOGONTICKETS (USERNAME, TICKETHASH, ACLEVEL, EXPIRES) "
                               "VALUES (:UserName, :Hash, :Level, :Expires)"),
                {{QStringLiteral("UserName"), userName},
                 {QStringLiteral("Hash"), LogonTicketHash(ticket)},
                 {QStringLiteral("Level"), level.left(1)},
                 {QStringLiteral("Expires"), utcText(now.addSecs(validity.count()))}});
    return ticket;
}

// Needs the ticket itself, since the table knows only its hash. A ticket that is no longer there
// deletes nothing.
void WithdrawLogonTicket(db::Connection &con, const QString &ticket)
{
    con.execute(QStringLiteral("DELETE FROM LOGONTICKETS WHERE TICKETHASH = :Hash"),
                {{QStringLiteral("Hash"), LogonTicketHash(ticket)}});
}

// The checks run from the ticket to the user: known, not expired, issued to this user, user still
// admitted. The first that fails sets the verdict, and an empty or unknown ticket leaves the check
// as it was made. holder is filled once a row is found, so a caller can see whose ticket it was
// even on a refusal. The row is not deleted here.
TicketCheck ExamineLogonTicket(db::Connection &con, const QString &userName, const QString &ticket)
{
    TicketCheck check;
    if (ticket.isEmpty())
        return check;
    const db::Params hash{{QStringLiteral("Hash"), LogonTicketHash(ticket)}};
    const QVariant holder =
        con.scalar(QStringLiteral("SELECT USERNAME FROM LOGONTICKETS WHERE TICKETHASH = :Hash"), hash);
    if (!holder.isValid() || holder.isNull())
        return check;
    check.holder = holder.toString().trimmed();
    db::Params live = hash;
    live.insert(QStringLiteral("Now"), utcText(QDateTime::currentDateTimeUtc()));
    // Strictly later than now: a ticket expiring in the current second already counts as expired.
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS WHERE TICKETHASH = :Hash AND EXPIRES > :Now"), live)
            .toInt() == 0) {
        check.verdict = TicketVerdict::Expired;
        return check;
    }
    // Case is ignored here as in the NAMES lookup below, so "Admin" and "ADMIN" are one user.
    if (check.holder.compare(userName.trimmed(), Qt::CaseInsensitive) != 0) {
        check.verdict = TicketVerdict::OtherUser;
        return check;
    }

    db::Query n(con.shared_from_this(),
                QStringLiteral("SELECT USERNAME, DISPLAYNM, ENTITY, ACLEVEL, InActive FROM NAMES "
                               "WHERE UPPER(USERNAME) = UPPER(:UserName)"));
    n.setParam(QStringLiteral("UserName"), userName.trimmed());
    n.open();
    // The access level comes from NAMES as it stands now, not from the ticket's row, so a change
    // made after the issue counts. Without a row the field must not be read, hence the test first.
    const QString level = n.isEmpty() ? QString() : n[QStringLiteral("ACLEVEL")].asString();
    if (!n.isEmpty() && !n[QStringLiteral("InActive")].asBoolean() && !level.isEmpty() && IsAccessLevel(level.at(0)))
        check.user = ModuleUser{n[QStringLiteral("USERNAME")].asString(), n[QStringLiteral("DISPLAYNM")].asString(),
                                n[QStringLiteral("ENTITY")].asString(), level.at(0)};
    n.close();
    // user is set only for an active name with a recognised level; a missing name, an inactive one
    // or a bad level all end as Barred.
    check.verdict = check.user ? TicketVerdict::Valid : TicketVerdict::Barred;
    return check;
}

std::optional<ModuleUser> CheckLogonTicket(db::Connection &con, const QString &userName, const QString &ticket)
{
    if (userName.trimmed().isEmpty())
        return std::nullopt;
    return ExamineLogonTicket(con, userName, ticket).user;
}

} // namespace zarn
