#pragma once
// Sending one e-mail through an SMTP server (libcurl). The message is plain
// text with any number of attached files, encoded as standard MIME (base64
// for each attachment). STARTTLS is used whenever the server offers it, with the
// server's certificate and host name checked; no log-in is made.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace zarn::base {

// Why a message could not be sent: a refused field, or the server's or the
// connection's error text.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString &text);
    const QString &text() const { return text_; }

private:
    QString text_;
};

// "host", "host:port", "[v6-address]:port" or a bare v6 address; port 25 when
// none is given.
struct SmtpServer {
    QString host;
    int port = 25;
    QString url; // smtp://host:port
};
// Refuses an empty or malformed host or port with MailError.
SmtpServer ParseSmtpServer(const QString &text);

// Each address is "someone@example.com" or "Name <someone@example.com>".
struct MailMessage {
    QString host; // as ParseSmtpServer reads it
    QString sender;
    QStringList to;
    QStringList cc;
    QStringList bcc; // envelope only, never in the headers
    QString subject;
    QString body;
    QString attachment; // path of the file to attach; empty for none
    QStringList attachments; // further files, attached after `attachment`
};

// Refuses, with MailError, what must not reach the server: no host, sender
// or recipient, a line break or other control character in an address or
// the subject, an address that is no single mailbox, an attachment that
// cannot be read.
void CheckMailMessage(const MailMessage &message);

struct MailEvents {
    std::function<void(const QString &)> status; // each line of the conversation
    std::function<void()> workEnd;               // the message was accepted
    // Bytes of the message sent so far and in all (0 while not known),
    // told as the transfer goes.
    std::function<void(qint64 sent, qint64 total)> progress;
};

// Checks, connects, sends, disconnects. Raises MailError on any failure.
void SendMail(const MailMessage &message, const MailEvents &events = {});

} // namespace zarn::base
