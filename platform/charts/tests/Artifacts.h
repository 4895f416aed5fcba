#pragma once
// Where the chart tests leave pictures and PDFs for a person to look at:
// ZARN_TEST_ARTIFACTS, else a temporary folder of the test program.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace zarn::charts::test {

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

} // namespace zarn::charts::test
