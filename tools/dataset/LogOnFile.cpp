/*
 * Collects the generated passwords as text, then replaces the target file and writes the text
 * through POSIX calls, which let the mode be set at creation. A failing call becomes an exception
 * carrying the system's reason.
 */
#include "LogOnFile.h"

#include "zarn/db/Connection.h"

#include <QDate>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn::tools {

bool writeLogOnFile(const QString &file, const QString &dataset, const CreateResult &made)
{
    QString text;
    if (made.passwordGenerated)
        text += QStringLiteral("Administrator %1, password %2\n").arg(made.adminUser, made.adminPassword);
    if (!made.managerPassword.isEmpty())
        text += QStringLiteral("Demo manager %1, override password %2\n").arg(made.managerUser, made.managerPassword);
    if (!made.clerkPassword.isEmpty())
        text += QStringLiteral("Demo clerk %1, password %2\n").arg(made.clerkUser, made.clerkPassword);
    // Tested before the heading is put in front, and before the unlink, so an existing file is
    // left alone when there is nothing to keep.
    if (text.isEmpty())
        return false;
    text = QStringLiteral("The passwords made with the dataset %1 on %2.\n"
                          "Change them after the first log on, then delete this file.\n")
               .arg(db::displayPath(dataset), QDate::currentDate().toString(Qt::ISODate))
           + text;

    const QByteArray name = QFile::encodeName(file);
    // Reads errno when called, so it must run straight after the failing call, before another one
    // can change errno.
    const auto fail = [&](const char *what) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        return DatasetCommandError(QStringLiteral("Cannot %1 %2: %3").arg(QLatin1String(what), file, reason).toStdString());
    };
    // Made anew, so that no earlier file, nor a link someone planted, keeps
    // wider permissions or leads elsewhere.
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        throw fail("replace");
    // O_EXCL makes the open fail if something has taken the name again since the unlink.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fail("write");
    const QByteArray bytes = text.toUtf8();
    qsizetype done = 0;
    // write may take fewer bytes than offered: if 120 of 200 go out, the next round offers the
    // remaining 80.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Built before close and unlink, which could overwrite errno. The unlink keeps a
            // half-written file from staying behind.
            const DatasetCommandError error = fail("write");
            ::close(fd);
            ::unlink(name.constData());
            throw error;
        }
        done += n;
    }
    if (::close(fd) != 0)
        throw fail("write");
    return true;
}

} // namespace zarn::tools
