#pragma once
// What the cache tests make in place of a shop: on SQLite a file that says
// so; on PostgreSQL the empty database the cache gives is enough.

#include <QFile>
#include <QString>

namespace zarn::test {

inline void makeMarker(const QString &path)
{
    if (path.startsWith(QLatin1String("postgres")))
        return;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("made\n");
}

} // namespace zarn::test
