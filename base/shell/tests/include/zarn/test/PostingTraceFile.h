#pragma once
// The posting call pointed, for a test's length, at a library of the
// programs' folder that writes each call it receives into a file of its own
// (ZARN_POSTING_TRACE), and the lines it wrote. The test links the kit's
// posting call (zarn_basenumbers).

#include "zarn/base/Posting.h"
#include "zarn/test/TestDataset.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace zarn::test {

class ScopedPostingTrace {
public:
    explicit ScopedPostingTrace(const QString &libraryFile)
    {
        qputenv("ZARN_POSTING_TRACE", file().toUtf8());
        SetPostingLibraryFile(QDir(binDir()).filePath(libraryFile));
    }
    ~ScopedPostingTrace()
    {
        SetPostingLibraryFile({});
        qunsetenv("ZARN_POSTING_TRACE");
    }
    ScopedPostingTrace(const ScopedPostingTrace &) = delete;
    ScopedPostingTrace &operator=(const ScopedPostingTrace &) = delete;

    QString file() const { return dir_.filePath(QStringLiteral("trace.txt")); }
    // A path in the trace's own folder (a library that is not there).
    QString path(const QString &name) const { return dir_.filePath(name); }
    QStringList lines() const
    {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clear() const { QFile::remove(file()); }

private:
    QTemporaryDir dir_;
};

} // namespace zarn::test
