/*
 * Keeps one hash per distinct text for the life of the process, so tests that reuse a password
 * compute its hash once.
 */
#include "zarn/test/PasswordHash.h"

#include "zarn/base/KvoUtil.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace zarn::test {

QString passwordHash(const QString &text)
{
    static QMutex lock;
    static QHash<QString, QString> made;
    const QMutexLocker held(&lock);
    auto found = made.constFind(text);
    if (found == made.constEnd())
        found = made.insert(text, EncodePassword(text));
    return *found;
}

} // namespace zarn::test
