#pragma once
// What tests leave for a person to look at, and how they read a PDF back.
// artifactDir(): ZARN_TEST_ARTIFACTS when set (made if missing), else a
// temporary folder that lives as long as the test program.
// pdfText(): the text of a PDF through poppler's pdftotext, in layout order.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zarn::test {

inline QString artifactDir()
{
    const QString named = qEnvironmentVariable("ZARN_TEST_ARTIFACTS");
    if (!named.isEmpty()) {
        QDir().mkpath(named);
        return named;
    }
    static QTemporaryDir dir;
    return dir.path();
}

inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zarn::test
