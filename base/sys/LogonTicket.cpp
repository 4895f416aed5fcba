#include "zarn/base/LogonTicket.h"

#include "zarn/db/Query.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <array>

namespace zarn {

namespace {

// Expiry times are kept as UTC wall-clock text, so that neither the zone of
// the program that issued a ticket nor that of the one checking it, nor the
// server's, changes what "expired" means.
QString utcText(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString LogonTicketHash(const QString &ticket)
{
    return QString::fromLatin1(QCryptographicHash::hash(ticket.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString IssueLogonTicket(db::Connection &con, const QString &userName, const QString &level,
                         std::chrono::seconds validity)
{
    std::array<quint32, 8> words; // 32 bytes
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QString ticket = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words.data()), int(sizeof(words))).toHex());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    con.execute(QStringLiteral("DELETE FROM LOGONTICKETS WHERE EXPIRES < :Now"), {{QStringLiteral("Now"), utcText(now)}});
    con.execute(QStringLiteral("INSERT INTO LOGONTICKETS (USERNAME, TICKETHASH, ACLEVEL, EXPIRES) "
                               "VALUES (:UserName, :Hash, :Level, :Expires)"),
                {{QStringLiteral("UserName"), userName},
                 {QStringLiteral("Hash"), LogonTicketHash(ticket)},
                 {QStringLiteral("Level"), level.left(1)},
                 {QStringLiteral("Expires"), utcText(now.addSecs(validity.count()))}});
    return ticket;
}

void WithdrawLogonTicket(db::Connection &con, const QString &ticket)
{
    con.execute(QStringLiteral("DELETE FROM LOGONTICKETS WHERE TICKETHASH = :Hash"),
                {{QStringLiteral("Hash"), LogonTicketHash(ticket)}});
}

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
    if (con.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGONTICKETS WHERE TICKETHASH = :Hash AND EXPIRES > :Now"), live)
            .toInt() == 0) {
        check.verdict = TicketVerdict::Expired;
        return check;
    }
    if (check.holder.compare(userName.trimmed(), Qt::CaseInsensitive) != 0) {
        check.verdict = TicketVerdict::OtherUser;
        return check;
    }

    db::Query n(con.shared_from_this(),
                QStringLiteral("SELECT USERNAME, DISPLAYNM, ENTITY, ACLEVEL, InActive FROM NAMES "
                               "WHERE UPPER(USERNAME) = UPPER(:UserName)"));
    n.setParam(QStringLiteral("UserName"), userName.trimmed());
    n.open();
    const QString level = n.isEmpty() ? QString() : n[QStringLiteral("ACLEVEL")].asString();
    if (!n.isEmpty() && !n[QStringLiteral("InActive")].asBoolean() && !level.isEmpty() && IsAccessLevel(level.at(0)))
        check.user = ModuleUser{n[QStringLiteral("USERNAME")].asString(), n[QStringLiteral("DISPLAYNM")].asString(),
                                n[QStringLiteral("ENTITY")].asString(), level.at(0)};
    n.close();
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
