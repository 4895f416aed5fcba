/*
 * Provides one temporary folder shared for the whole session and a separate one for each mail.
 */
#include "zarn/base/RunFolders.h"

#include "zarn/common/ZarnException.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace zarn {

QString SessionTempFolder()
{
    // Parented to the application, so the folder goes when the program ends.
    struct Holder : QObject {
        using QObject::QObject;
        QTemporaryDir dir;
    };
    // QPointer turns null once the application deletes the holder, so no dangling pointer is
    // reused.
    static QPointer<Holder> holder;
    if (!holder)
        holder = new Holder(QCoreApplication::instance());
    return holder->dir.path();
}

// The caller owns the result, and destroying it removes the folder. A blank or missing mailTemp
// falls back to the system's temporary folder.
std::unique_ptr<QTemporaryDir> NewMailFolder(const QString &mailTemp)
{
    const QString named = mailTemp.trimmed();
    const QString base = named.isEmpty() || !QDir(named).exists() ? QDir::tempPath() : named;
    auto folder = std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("zarn-mail-XXXXXX")));
    if (!folder->isValid())
        throw EZarnException(6377, {}, {base});
    return folder;
}

} // namespace zarn
