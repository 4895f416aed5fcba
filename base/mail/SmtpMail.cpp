#include "zarn/base/SmtpMail.h"
#include "LibCurl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>
#include <new>

namespace zarn::base {

MailError::MailError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}

namespace {

// Seconds. Generous: a slow server is waited for, a dead one is not.
constexpr long kConnectTimeout = 30;
constexpr long kResponseTimeout = 60;
constexpr long kStalledTime = 60;

bool isControl(QChar c)
{
    const auto cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

bool hasControl(const QString &s)
{
    for (QChar c : s)
        if (isControl(c))
            return true;
    return false;
}

// The text as it may be shown in an error: control characters written out.
QString printable(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (isControl(c))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

struct Mailbox {
    QString name;
    QString address;
};

// "someone@example.com" or "Name <someone@example.com>".
Mailbox parseMailbox(const QString &text, const QString &role)
{
    if (hasControl(text))
        throw MailError(QStringLiteral("The %1 address \"%2\" holds a line break or another control character.")
                            .arg(role, printable(text)));
    const QString t = text.trimmed();
    Mailbox m;
    const qsizetype open = t.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && t.endsWith(QLatin1Char('>'))) {
        m.address = t.mid(open + 1, t.size() - open - 2).trimmed();
        m.name = t.left(open).trimmed();
        if (m.name.size() >= 2 && m.name.startsWith(QLatin1Char('"')) && m.name.endsWith(QLatin1Char('"')))
            m.name = m.name.mid(1, m.name.size() - 2);
    } else {
        m.address = t;
    }
    bool bad = m.address.isEmpty();
    for (QChar c : m.address)
        if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',')
            || c == QLatin1Char(';'))
            bad = true;
    if (bad)
        throw MailError(QStringLiteral("The %1 address \"%2\" is not a single e-mail address.").arg(role, t));
    return m;
}

QList<Mailbox> parseMailboxes(const QStringList &list, const QString &role)
{
    QList<Mailbox> out;
    for (const QString &a : list)
        out << parseMailbox(a, role);
    return out;
}

bool isPlainHeaderText(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Encoded words (RFC 2047) of at most 72 characters, one per folded line.
// Characters are never split between words.
QByteArray encodedWords(const QString &text)
{
    constexpr qsizetype kChunk = 45; // bytes; 60 in base64
    QList<QByteArray> words;
    QByteArray chunk;
    for (char32_t cp : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
        if (chunk.size() + bytes.size() > kChunk) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty() || words.isEmpty())
        words << chunk;
    QByteArray out;
    for (const QByteArray &w : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

// Unstructured header text (the subject).
QByteArray headerText(const QString &s)
{
    // Well inside the 998-character line limit with the header's name.
    if (isPlainHeaderText(s) && s.size() <= 900)
        return s.toLatin1();
    return encodedWords(s);
}

// The display name of an address.
QByteArray phrase(const QString &name)
{
    if (!isPlainHeaderText(name))
        return encodedWords(name);
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool quote = false;
    for (QChar c : name)
        if (specials.contains(c))
            quote = true;
    if (!quote)
        return name.toLatin1();
    QString q = name;
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + q.toLatin1() + '"';
}

QByteArray mailboxHeader(const Mailbox &m)
{
    if (m.name.isEmpty())
        return m.address.toUtf8();
    return phrase(m.name) + " <" + m.address.toUtf8() + '>';
}

QByteArray addressHeader(const char *name, const QList<Mailbox> &list)
{
    QByteArray out = name;
    out += ": ";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            out += ",\r\n ";
        out += mailboxHeader(list.at(i));
    }
    return out;
}

QByteArray envelope(const Mailbox &m)
{
    return '<' + m.address.toUtf8() + '>';
}

// Line ends of the body as the mail format wants them.
QByteArray crlfText(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toUtf8();
}

// What the debug callback reports to.
struct Conversation {
    const MailEvents *events = nullptr;
    QString lastReply; // the server's last line

    void line(const QString &text)
    {
        if (!events->status)
            return;
        try {
            events->status(text);
        } catch (...) {
            // A status line that cannot be shown does not stop the send.
        }
    }
};

// The transfer's progress, passed on as bytes sent of the whole.
int progressCallback(void *data, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    const auto *events = static_cast<const MailEvents *>(data);
    events->progress(qint64(uploaded), qint64(uploadTotal));
    return 0;
}

int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *conv = static_cast<Conversation *>(user);
    const char *prefix = nullptr;
    switch (type) {
    case CURLINFO_TEXT: prefix = ""; break;
    case CURLINFO_HEADER_IN: prefix = "< "; break;
    case CURLINFO_HEADER_OUT: prefix = "> "; break;
    default: return 0; // message data is not logged
    }
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (t.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_IN)
            conv->lastReply = t;
        conv->line(QLatin1String(prefix) + t);
    }
    return 0;
}

// The handles of one transfer, freed in the order libcurl wants.
struct Transfer {
    CURL *curl = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        libcurl().curl_slist_free_all(recipients);
        libcurl().curl_slist_free_all(headers);
        if (curl)
            libcurl().curl_easy_cleanup(curl);
        libcurl().curl_mime_free(mime);
    }
};

void append(curl_slist *&list, const QByteArray &text)
{
    curl_slist *n = libcurl().curl_slist_append(list, text.constData());
    if (!n)
        throw std::bad_alloc();
    list = n;
}

curl_mimepart *addPart(curl_mime *mime)
{
    curl_mimepart *part = libcurl().curl_mime_addpart(mime);
    if (!part)
        throw std::bad_alloc();
    return part;
}

void check(CURLcode rc)
{
    if (rc != CURLE_OK)
        throw MailError(QString::fromUtf8(libcurl().curl_easy_strerror(rc)));
}

} // namespace

SmtpServer ParseSmtpServer(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw MailError(QStringLiteral("No mail server is set up."));
    if (hasControl(text))
        throw MailError(QStringLiteral("The mail server \"%1\" is not a valid host name.").arg(printable(text)));
    QString host = t;
    QString port;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        const QString rest = close < 0 ? QString() : t.mid(close + 1);
        if (close < 0 || !(rest.isEmpty() || rest.startsWith(QLatin1Char(':'))))
            throw MailError(QStringLiteral("The mail server \"%1\" is not a valid host name.").arg(printable(t)));
        host = t.mid(1, close - 1);
        if (!rest.isEmpty())
            port = rest.mid(1);
    } else if (t.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = t.indexOf(QLatin1Char(':'));
        host = t.left(colon);
        port = t.mid(colon + 1);
    } // more colons: a bare v6 address

    SmtpServer server;
    if (!port.isNull()) {
        bool ok = false;
        server.port = port.toInt(&ok);
        if (!ok || port.startsWith(QLatin1Char('+')) || server.port < 1 || server.port > 65535)
            throw MailError(QStringLiteral("The port of the mail server \"%1\" is not valid.").arg(printable(t)));
    }
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(host, QUrl::StrictMode);
    if (host.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw MailError(QStringLiteral("The mail server \"%1\" is not a valid host name.").arg(printable(t)));
    url.setPort(server.port);
    server.host = url.host();
    server.url = url.toString(QUrl::FullyEncoded);
    return server;
}

namespace {

// Every check of CheckMailMessage, answering the parsed parts.
struct ParsedMessage {
    SmtpServer server;
    Mailbox from;
    QList<Mailbox> to, cc, bcc;
};

QStringList attachmentsOf(const MailMessage &message)
{
    QStringList all;
    if (!message.attachment.isEmpty())
        all << message.attachment;
    for (const QString &path : message.attachments)
        if (!path.isEmpty())
            all << path;
    return all;
}

ParsedMessage parseMessage(const MailMessage &message)
{
    ParsedMessage p;
    p.server = ParseSmtpServer(message.host);
    if (message.sender.trimmed().isEmpty())
        throw MailError(QStringLiteral("No sender address is set up."));
    p.from = parseMailbox(message.sender, QStringLiteral("sender"));
    const QString recipient = QStringLiteral("recipient");
    p.to = parseMailboxes(message.to, recipient);
    p.cc = parseMailboxes(message.cc, recipient);
    p.bcc = parseMailboxes(message.bcc, recipient);
    if (p.to.isEmpty() && p.cc.isEmpty() && p.bcc.isEmpty())
        throw MailError(QStringLiteral("The message has no recipient."));
    if (hasControl(message.subject))
        throw MailError(QStringLiteral("The subject holds a line break or another control character."));
    for (const QString &path : attachmentsOf(message)) {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
            throw MailError(QStringLiteral("The attachment \"%1\" cannot be read.").arg(path));
    }
    return p;
}

} // namespace

void CheckMailMessage(const MailMessage &message)
{
    parseMessage(message);
}

void SendMail(const MailMessage &message, const MailEvents &events)
{
    const ParsedMessage p = parseMessage(message);
    const Mailbox &from = p.from;

    libcurl(); // loaded before the transfer that needs it is made
    Conversation conv;
    conv.events = &events;
    Transfer tr; // after `conv`: its clean-up may still report
    tr.curl = libcurl().curl_easy_init();
    if (!tr.curl)
        throw MailError(QStringLiteral("The mail client could not be started."));
    CURL *c = tr.curl;

    const QByteArray url = p.server.url.toUtf8();
    check(libcurl().curl_easy_setopt(c, CURLOPT_URL, url.constData()));
    // Encrypt whenever the server can; a certificate that fails the checks
    // ends the send rather than falling back to plain text.
    check(libcurl().curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)));
    check(libcurl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
    check(libcurl().curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
    check(libcurl().curl_easy_setopt(c, CURLOPT_PROXY, "")); // straight to the server, as configured
    check(libcurl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L));
    check(libcurl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeout));
    check(libcurl().curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseTimeout));
    check(libcurl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(libcurl().curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStalledTime));
    check(libcurl().curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L)); // QUIT before the call returns
    check(libcurl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, tr.errorText));
    check(libcurl().curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugCallback));
    check(libcurl().curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conv));
    check(libcurl().curl_easy_setopt(c, CURLOPT_VERBOSE, 1L));

    const QByteArray mailFrom = envelope(from);
    check(libcurl().curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData()));
    for (const QList<Mailbox> *list : {&p.to, &p.cc, &p.bcc})
        for (const Mailbox &m : *list)
            append(tr.recipients, envelope(m));
    check(libcurl().curl_easy_setopt(c, CURLOPT_MAIL_RCPT, tr.recipients));

    const QByteArray domain = QUrl::toAce(from.address.section(QLatin1Char('@'), 1));
    append(tr.headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    append(tr.headers, "From: " + mailboxHeader(from));
    if (!p.to.isEmpty())
        append(tr.headers, addressHeader("To", p.to));
    if (!p.cc.isEmpty())
        append(tr.headers, addressHeader("Cc", p.cc));
    append(tr.headers, "Subject: " + headerText(message.subject));
    append(tr.headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                           + (domain.isEmpty() ? QByteArray("localhost") : domain) + '>');
    check(libcurl().curl_easy_setopt(c, CURLOPT_HTTPHEADER, tr.headers));

    tr.mime = libcurl().curl_mime_init(c);
    if (!tr.mime)
        throw std::bad_alloc();
    curl_mimepart *part = addPart(tr.mime);
    const QByteArray body = crlfText(message.body);
    check(libcurl().curl_mime_data(part, body.constData(), size_t(body.size())));
    check(libcurl().curl_mime_type(part, "text/plain; charset=UTF-8"));
    check(libcurl().curl_mime_encoder(part, "quoted-printable"));
    for (const QString &path : attachmentsOf(message)) {
        const QFileInfo fi(path);
        part = addPart(tr.mime);
        check(libcurl().curl_mime_filedata(part, QFile::encodeName(fi.absoluteFilePath()).constData()));
        // The name goes into a header line: a control character in it must
        // not end that line.
        QString name = fi.fileName();
        for (QChar &ch : name)
            if (isControl(ch))
                ch = QLatin1Char('_');
        check(libcurl().curl_mime_filename(part, name.toUtf8().constData()));
        const QByteArray type = QMimeDatabase().mimeTypeForFile(fi, QMimeDatabase::MatchExtension).name().toLatin1();
        check(libcurl().curl_mime_type(part, type.constData()));
        check(libcurl().curl_mime_encoder(part, "base64"));
    }
    check(libcurl().curl_easy_setopt(c, CURLOPT_MIMEPOST, tr.mime));
    if (events.progress) {
        check(libcurl().curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progressCallback));
        check(libcurl().curl_easy_setopt(c, CURLOPT_XFERINFODATA, &events));
        check(libcurl().curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L));
    }

    const CURLcode rc = libcurl().curl_easy_perform(c);
    if (rc != CURLE_OK) {
        QString text = tr.errorText[0] ? QString::fromUtf8(tr.errorText) : QString::fromUtf8(libcurl().curl_easy_strerror(rc));
        // The server's own words say more than the bare reply code.
        if (conv.lastReply.startsWith(QLatin1Char('4')) || conv.lastReply.startsWith(QLatin1Char('5')))
            text += QStringLiteral(" (%1)").arg(conv.lastReply);
        throw MailError(text);
    }
    if (events.workEnd)
        events.workEnd();
}

} // namespace zarn::base
