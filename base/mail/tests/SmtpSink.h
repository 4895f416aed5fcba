#pragma once
// A real SMTP server for tests: aiosmtpd, started on a free loopback port,
// writing what it receives into a folder the test reads back. A recipient
// starting with "reject" is refused.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zarn::test {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of a JSON array (addresses as the server decoded them).
inline QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

// The Debian python3 that has aiosmtpd, else the first python3 on PATH.
inline QString python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    if (QFile::exists(system))
        return system;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// The SMTP server: stopped (its standard input closed, killed if it does not
// go) when the object goes.
class SmtpSink {
public:
    explicit SmtpSink(const QStringList &options = {})
    {
        proc_.setProgram(python());
        proc_.setArguments(QStringList{QStringLiteral(ZARN_SMTP_SINK), dir_.path()} + options);
        proc_.start();
        if (!proc_.waitForStarted(10000)) {
            error_ = QStringLiteral("cannot start %1").arg(python());
            return;
        }
        const QDeadlineTimer deadline(20000);
        while (!proc_.canReadLine() && proc_.state() == QProcess::Running && !deadline.hasExpired())
            proc_.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray line = proc_.readLine().trimmed();
        if (line.startsWith("PORT "))
            port_ = line.mid(5).toInt();
        if (port_ <= 0)
            error_ = QStringLiteral("no SMTP server: %1").arg(QString::fromLocal8Bit(proc_.readAllStandardError()));
    }

    ~SmtpSink()
    {
        if (proc_.state() == QProcess::NotRunning)
            return;
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(10000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }

    const QString &error() const { return error_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // Message n (from 1) as the server decoded it; empty when none arrived.
    QJsonObject message(int n) const
    {
        return QJsonDocument::fromJson(readAll(dir_.filePath(QStringLiteral("msg-%1.json").arg(n)))).object();
    }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
    QString error_;
};

} // namespace zarn::test
