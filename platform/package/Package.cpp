// Reading a zip package under caps, and saving a copy through a temporary
// file renamed over the target.

#include <zarn/package/Package.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "zarn/package/LibZip.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarn::package {

namespace {

// One hook for the whole process, made on first use and empty until set, so SaveCopy tests it
// before calling.
std::function<void(const QString &)> &beforeRenameHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

// The hook gets the path of the finished temporary file just before it takes the target's place.
// If it throws a std::exception, the save fails and the target stays as it was. An empty function
// removes it.
void SetBeforeRenameHook(std::function<void(const QString &)> hook)
{
    beforeRenameHook() = std::move(hook);
}

// Opens the archive at once, so a file that cannot be used is refused here. The members are set
// first because fail needs refuse_ and the messages use the noun and the shown name.
Package::Package(const QString &path, const QString &noun, const QString &shown, const Caps &caps, Refuse refuse)
    : path_(path), noun_(noun), shown_(shown), caps_(caps), refuse_(std::move(refuse))
{
    openArchive();
}

// zip_discard closes without writing. The pointer is null when a reopen failed.
Package::~Package()
{
    if (archive_)
        libzip().zip_discard(archive_);
}

// Never returns, and callers count on it: they go straight on to use the archive or the part
// without a check of their own.
void Package::fail(Failure failure, const QString &message) const
{
    refuse_(failure, message);
    // The owner's routine raises; should it not, the package still refuses.
    throw std::runtime_error(message.toStdString());
}

void Package::openArchive()
{
    const QFileInfo info(path_);
    fileSize_ = info.size();
    fileModified_ = info.lastModified();
    int error = 0;
    // ZIP_CHECKCONS has libzip compare the directory with the members, so a mismatch is refused on
    // opening and not halfway through reading.
    archive_ = libzip().zip_open(QFile::encodeName(path_).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_) {
        if (error == ZIP_ER_MEMORY)
            fail(Failure::TooLarge, QStringLiteral("The %1 %2 is too large to read.").arg(noun_, shown_));
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
            fail(Failure::NotFound, QStringLiteral("The %1 %2 cannot be opened.").arg(noun_, shown_));
        // The file starts as a zip but its directory is missing or does
        // not match its members: cut short or damaged.
        fail(Failure::Damaged,
             QStringLiteral("The %1 %2 is damaged or incomplete (it may have been cut short while copying).")
                 .arg(noun_, shown_));
    }
    const zip_int64_t entries = libzip().zip_get_num_entries(archive_, 0);
    if (entries > caps_.maxEntries)
        fail(Failure::TooLarge,
             QStringLiteral("The %1 %2 has too many parts to read (%3).").arg(noun_, shown_).arg(entries));
}

// Reads the file again from its path, with its size and time noted anew and the total of unpacked
// bytes back at zero. The pointer is cleared before opening so that no discarded archive stays in
// it if that fails.
void Package::reopen()
{
    if (archive_)
        libzip().zip_discard(archive_);
    archive_ = nullptr;
    bytesRead_ = 0;
    openArchive();
}

bool Package::has(const QString &name) const
{
    return libzip().zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
}

// Names in the order of the archive's directory; an entry whose name cannot be had is left out.
QStringList Package::names() const
{
    QStringList out;
    const zip_int64_t n = libzip().zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *name = libzip().zip_get_name(archive_, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            out << QString::fromUtf8(name);
    return out;
}

// Checks a part against the caps by the sizes the directory declares, before anything is unpacked,
// then opens it. The caller must close the returned handle with zip_fclose, and must itself make
// sure that the data has the declared size, as read does.
zip_file_t *Package::open(const QString &name, qint64 &size)
{
    const QByteArray utf8 = name.toUtf8();
    zip_stat_t st;
    libzip().zip_stat_init(&st);
    if (libzip().zip_stat(archive_, utf8.constData(), 0, &st) != 0)
        fail(Failure::Damaged, QStringLiteral("The %1 %2 is damaged: its part %3 is missing.").arg(noun_, shown_, name));
    // The method field means something only when its bit in valid is set.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        fail(Failure::Encrypted,
             QStringLiteral("The %1 %2 is protected by a password; save a copy without the password and open that.")
                 .arg(noun_, shown_));
    size = qint64(st.size);
    const qint64 packed = qint64(st.comp_size);
    auto tooLarge = [&](const QString &why) {
        fail(Failure::TooLarge, QStringLiteral("The %1 %2 is not read: its part %3 %4.").arg(noun_, shown_, name, why));
    };
    if (size > caps_.maxPartBytes)
        tooLarge(QStringLiteral("unpacks to %1 MB, more than the %2 MB allowed")
                     .arg(size >> 20)
                     .arg(caps_.maxPartBytes >> 20));
    // The total counts each opening, so a part opened twice counts twice. With a cap of 100 MB and
    // 90 MB already counted, a part of 11 MB is refused.
    if (bytesRead_ + size > caps_.maxTotalBytes)
        tooLarge(QStringLiteral("would take the %1 past %2 MB unpacked").arg(noun_).arg(caps_.maxTotalBytes >> 20));
    // Small parts are exempt, since a few repeated bytes can pack very tightly without harm. A
    // packed size of 0 counts as 1, which keeps the division in the message valid. With a ratio of
    // 100, a part packed into 1000 bytes may unpack to 100000 at most.
    if (size > caps_.ratioFreeBytes && double(size) > caps_.maxRatio * double(std::max<qint64>(packed, 1)))
        tooLarge(QStringLiteral("unpacks %1 times its packed size, as a zip bomb does")
                     .arg(qint64(double(size) / double(std::max<qint64>(packed, 1)))));
    zip_file_t *file = libzip().zip_fopen(archive_, utf8.constData(), 0);
    if (!file) {
        const int code = libzip().zip_error_code_zip(libzip().zip_get_error(archive_));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            fail(Failure::Encrypted,
                 QStringLiteral("The %1 %2 is protected by a password; save a copy without the password and open "
                                "that.")
                     .arg(noun_, shown_));
        fail(Failure::Damaged, QStringLiteral("The %1 %2 is damaged: its part %3 cannot be unpacked.").arg(noun_, shown_, name));
    }
    // Counted only once the part is open, so a refused part takes nothing from the total.
    bytesRead_ += size;
    return file;
}

void Package::failShort(const QString &name) const
{
    fail(Failure::Damaged, QStringLiteral("The %1 %2 is damaged or incomplete: its part %3 cannot be unpacked whole.")
                               .arg(noun_, shown_, name));
}

// Returns the whole part or fails; a part cut short is never handed out.
QByteArray Package::read(const QString &name)
{
    qint64 size = 0;
    zip_file_t *file = open(name, size);
    QByteArray data;
    data.resize(size);
    qint64 got = 0;
    while (got < size) {
        // zip_fread may give fewer bytes than asked for, so the loop goes on until the declared
        // size is reached. An end or an error before that leaves got short.
        const zip_int64_t n = libzip().zip_fread(file, data.data() + got, zip_uint64_t(size - got));
        if (n <= 0)
            break;
        got += n;
    }
    // One byte more than declared would mean the directory lies about the size.
    char extra;
    // Only 0, a proper end, passes: a further byte and a read error are both refused. An empty
    // part skips the loop but is still probed here.
    const zip_int64_t more = got == size ? libzip().zip_fread(file, &extra, 1) : 0;
    // Closed before the check, because failShort throws.
    libzip().zip_fclose(file);
    if (got != size || more != 0)
        failShort(name);
    return data;
}

// Builds the new package in a temporary file and puts it in the target's place as the last step,
// so a failure on the way leaves the target as it was. Source and target may be the same file,
// since the source is copied in full before anything is replaced.
void SaveCopy(const QString &source, const QString &target, const std::map<QString, QByteArray> &replaced,
              const QSet<QString> &removed, const std::function<void(const QString &why)> &writeFailed)
{
    // Tells the caller first and then throws in any case, so the code after a call to it can rely
    // on success.
    auto failed = [&](const QString &why) {
        writeFailed(why);
        throw std::runtime_error(why.toStdString());
    };
    // A link is followed: the file it names is the one replaced.
    const QFileInfo given(target);
    // canonicalFilePath is empty for a file that does not exist, so a new target goes by its
    // absolute path.
    const QFileInfo resolved(given.exists() ? given.canonicalFilePath() : given.absoluteFilePath());
    if (!QFileInfo(resolved.absolutePath()).isDir())
        failed(QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(resolved.absolutePath())));
    // In the target's own folder, because a rename works only within one file system. For b.docx
    // the name is .~b.docx. with the six X filled in.
    QTemporaryFile temporary(resolved.absolutePath() + QStringLiteral("/.~") + resolved.fileName()
                             + QStringLiteral(".XXXXXX"));
    // Clears the file away on each failure below; after the rename its old name no longer exists.
    temporary.setAutoRemove(true);
    if (!temporary.open())
        failed(temporary.errorString());
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            failed(in.errorString());
        char buffer[1 << 16];
        for (;;) {
            const qint64 n = in.read(buffer, sizeof buffer);
            if (n < 0)
                failed(in.errorString());
            if (n == 0)
                break;
            if (temporary.write(buffer, n) != n)
                failed(temporary.errorString());
        }
    }
    // Writes out what is still buffered before libzip opens the file by its name.
    temporary.close();
    const QString temporaryPath = temporary.fileName();
    const QByteArray temporaryName = QFile::encodeName(temporaryPath);

    int error = 0;
    zip_t *out = libzip().zip_open(temporaryName.constData(), 0, &error);
    if (!out)
        failed(QStringLiteral("the copy cannot be opened, error %1").arg(error));
    auto zipFailed = [&](const QString &what) {
        // The text is fetched first, because zip_discard frees the archive that holds it.
        const QString why = what + QStringLiteral(": ") + QString::fromUtf8(libzip().zip_strerror(out));
        libzip().zip_discard(out);
        failed(why);
    };
    for (const auto &[name, data] : replaced) {
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t found = libzip().zip_name_locate(out, utf8.constData(), 0);
        // libzip does not copy these bytes and reads them only in zip_close, so the data in
        // replaced must stay unchanged until then.
        zip_source_t *src = libzip().zip_source_buffer(out, data.constData(), zip_uint64_t(data.size()), 0);
        if (!src)
            zipFailed(name);
        zip_int64_t index = found;
        if (found >= 0) {
            // On success the archive owns the source; only after a failure must it be freed here.
            // The same holds for zip_file_add.
            if (libzip().zip_file_replace(out, zip_uint64_t(found), src, ZIP_FL_ENC_UTF_8) != 0) {
                libzip().zip_source_free(src);
                zipFailed(name);
            }
        } else {
            index = libzip().zip_file_add(out, utf8.constData(), src, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                libzip().zip_source_free(src);
                zipFailed(name);
            }
        }
        libzip().zip_set_file_compression(out, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // Runs after the replacements, so a name given in both is removed. A name that the package
    // does not have is passed over.
    for (const QString &name : removed) {
        const zip_int64_t index = libzip().zip_name_locate(out, name.toUtf8().constData(), 0);
        if (index >= 0 && libzip().zip_delete(out, zip_uint64_t(index)) != 0)
            zipFailed(name);
    }
    // The changes so far were only noted; this writes them. When it fails the archive is still
    // open, so zipFailed may discard it.
    if (libzip().zip_close(out) != 0)
        zipFailed(QStringLiteral("writing"));

    // Puts the contents on disk before the rename, so that a crash cannot leave the target's name
    // on a file half written.
    const int fd = ::open(temporaryName.constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        failed(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);
    // An existing target hands its permissions on to the file that replaces it. The process's mask
    // can be read only by setting it, so for a new file it is set to 0 and put back at once: a
    // mask of 022 gives 0644.
    if (resolved.exists())
        QFile::setPermissions(temporaryPath, QFile::permissions(resolved.filePath()));
    else {
        // A new file gets what any new file of the user gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temporaryName.constData(), 0666 & ~mask);
    }
    try {
        if (beforeRenameHook())
            beforeRenameHook()(temporaryPath);
    } catch (const std::exception &e) {
        failed(QString::fromLocal8Bit(e.what()));
    }
    // Replaces an existing target in one step, so a reader finds either the old package or the new
    // one.
    if (std::rename(temporaryName.constData(), QFile::encodeName(resolved.filePath()).constData()) != 0)
        failed(QString::fromLocal8Bit(std::strerror(errno)));
}

// Turns a target written in one part into a name within the package, without a leading slash. From
// word/document.xml, media/image1.png gives word/media/image1.png, while /word/styles.xml is taken
// from the root and gives word/styles.xml.
QString ResolvePartName(const QString &sourcePart, const QString &target)
{
    QString t = target;
    t.replace(u'\\', u'/');
    if (t.startsWith(u'/'))
        return QDir::cleanPath(t.mid(1));
    // A part at the root has no slash in its name, and its targets are then relative to the root.
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    QString joined = QDir::cleanPath(folder + t);
    while (joined.startsWith(QStringLiteral("../")))
        joined = joined.mid(3);
    return joined;
}

} // namespace zarn::package
