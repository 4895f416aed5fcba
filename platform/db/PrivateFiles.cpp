/*
 * Makes folders and files that only the current user can open, and throws DbError with the
 * system's reason when it cannot. An existing folder is accepted once its kind and owner are
 * checked and its mode is tightened; an existing file is refused.
 */
#include "zarn/db/PrivateFiles.h"

#include "zarn/db/Errors.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn::db {

namespace {

QString reason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void MakePrivateFolder(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray name = QFile::encodeName(absolute);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        // ENOENT means a parent is missing. Parents are made with the usual mode; only the last
        // folder gets 0700.
        if (errno != ENOENT || !QDir().mkpath(QFileInfo(absolute).absolutePath())
            || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
            throw DbError(QStringLiteral("The folder %1 cannot be made: %2").arg(absolute, reason()));
    }
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder fails the test below instead of
    // passing as its target.
    if (::lstat(name.constData(), &st) != 0)
        throw DbError(QStringLiteral("The folder %1 cannot be made: %2").arg(absolute, reason()));
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw DbError(QStringLiteral("%1 is not a folder of this user.").arg(absolute));
    // Made by an earlier run under a looser umask, or opened up since.
    if ((st.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        throw DbError(QStringLiteral("The folder %1 cannot be made private: %2").arg(absolute, reason()));
}

void CreatePrivateFile(const QString &path)
{
    // O_EXCL makes the call fail if the name exists, even as a link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("The file %1 cannot be made: %2").arg(path, reason()));
    // The umask may take from 0600, never add to it; set it exactly.
    const bool made = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    // Left behind, the file would make the next attempt at this name fail.
    if (!made) {
        ::unlink(QFile::encodeName(path).constData());
        throw DbError(QStringLiteral("The file %1 cannot be made private: %2").arg(path, reason()));
    }
}

} // namespace zarn::db
