#pragma once
// A zip package read member by member under caps, and its save as a copy
// with members replaced, added or removed, through a temporary file beside
// the target that is renamed over it: a failure leaves the target as it was
// and nothing behind.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

struct zip;
struct zip_file;
typedef struct zip_file zip_file_t;

namespace zarn::package {

// Caps that keep a hostile or broken file from exhausting memory or time.
struct Caps {
    qint64 maxPartBytes = 512ll << 20;   // one member, unpacked
    qint64 maxTotalBytes = 1024ll << 20; // every member read, unpacked
    qint64 maxEntries = 10000;           // members of the package
    double maxRatio = 250.0;             // unpacked / packed, per member
    qint64 ratioFreeBytes = 1ll << 20;   // members smaller than this skip the ratio check
};

enum class Failure { NotFound, Damaged, Encrypted, TooLarge, WriteFailed };

// Raises the owner's own error; never returns.
using Refuse = std::function<void(Failure failure, const QString &message)>;

class Package {
public:
    // `noun` names the kind of file in the messages ("workbook", "document");
    // `shown` is the file as the messages name it.
    Package(const QString &path, const QString &noun, const QString &shown, const Caps &caps, Refuse refuse);
    ~Package();
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    const QString &path() const { return path_; }
    qint64 fileSize() const { return fileSize_; }
    const QDateTime &fileModified() const { return fileModified_; }
    bool has(const QString &name) const;
    // Member names in the package's order.
    QStringList names() const;
    // A member whole, after the caps' checks.
    QByteArray read(const QString &name);
    // Opens a member to read in pieces, after the same checks; the caller
    // closes it with zip_fclose. `size` is its unpacked size.
    zip_file_t *open(const QString &name, qint64 &size);
    // Refuses a member that unpacked short or long.
    [[noreturn]] void failShort(const QString &name) const;
    // Opens the file again (after it was replaced by a save).
    void reopen();

private:
    void openArchive();
    [[noreturn]] void fail(Failure failure, const QString &message) const;

    QString path_, noun_, shown_;
    Caps caps_;
    Refuse refuse_;
    zip *archive_ = nullptr;
    qint64 bytesRead_ = 0;
    qint64 fileSize_ = 0;
    QDateTime fileModified_;
};

// Writes `target` as a copy of `source` (the same file or another) with the
// members of `replaced` replaced or added and those of `removed` left out.
// `writeFailed` is called with the reason on any failure and must raise; the
// target is then as it was and no temporary file is left.
void SaveCopy(const QString &source, const QString &target, const std::map<QString, QByteArray> &replaced,
              const QSet<QString> &removed, const std::function<void(const QString &why)> &writeFailed);

// For tests of the save's failure path: a routine called after the temporary
// file is complete and before it is renamed over the target. An exception
// it raises fails the save as a failing disk would; null removes it.
void SetBeforeRenameHook(std::function<void(const QString &temporaryPath)> hook);

// Member names: a relationship target resolved against the folder of the
// member that holds it; steps above the package root are dropped.
QString ResolvePartName(const QString &sourcePart, const QString &target);

} // namespace zarn::package
