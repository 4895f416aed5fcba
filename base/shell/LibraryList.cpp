/*
 * Stores a list of lines beside a library and gives it back only while it still matches that
 * library. The first line of the file names the kind of list, the second the build of the library,
 * and the rest are the caller's. Reading and writing both work out the build line in one helper,
 * so the two compare equal until the library changes.
 */
#include "zarn/base/LibraryList.h"

#include "zarn/ondemand/OnDemandLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zarn {

namespace {

// The line naming the build of the library file `path`; empty when it is
// not there.
QByteArray libraryLine(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QByteArray id = ondemand::OnDemandLibrary::buildId(path);
    // A library without a build id is known by its size, as in "library size 5120".
    return id.isEmpty() ? "library size " + QByteArray::number(info.size()) : "library build-id " + id.toHex();
}

} // namespace

std::optional<QList<QByteArray>> ReadLibraryList(const QString &path, const char *kind, const QString &library)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const auto line = [&file] {
        QByteArray text = file.readLine();
        if (text.endsWith('\n'))
            text.chop(1);
        return text;
    };
    if (line() != kind)
        return std::nullopt;
    const QByteArray build = libraryLine(library);
    // A missing library must be refused before the comparison, as its empty line could equal an
    // empty second line.
    if (build.isEmpty() || line() != build)
        return std::nullopt;
    QList<QByteArray> lines;
    while (!file.atEnd())
        lines.append(line());
    return lines;
}

bool WriteLibraryList(const QString &path, const char *kind, const QString &library, const QList<QByteArray> &lines,
                      QString &error)
{
    const QByteArray build = libraryLine(library);
    if (build.isEmpty()) {
        error = QStringLiteral("%1 is not there").arg(library);
        return false;
    }
    // QSaveFile replaces the old list only on commit, so a failed write leaves that one as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    file.write(QByteArray(kind) + '\n' + build + '\n');
    for (const QByteArray &l : lines)
        file.write(l + '\n');
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zarn
