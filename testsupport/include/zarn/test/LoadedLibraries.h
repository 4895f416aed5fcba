#pragma once
// For the tests of libraries loaded on first use: the files the build puts
// beside the test program, and whether a file is mapped into this process.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zarn::test {

// The file `name` in the test program's own folder (build/bin).
inline QString besideProgram(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
inline QString besideProgram(const char *name)
{
    return besideProgram(QLatin1String(name));
}

// Whether the file at `path` is mapped into this process (a library loaded).
inline bool mappedInProcess(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
}

} // namespace zarn::test
