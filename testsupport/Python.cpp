/*
 * Runs a Python script for a test and returns what it writes to standard output. It first looks
 * for an interpreter that can import the module, then runs the script with that import placed
 * ahead of it. Finding no interpreter, or a nonzero exit code, is recorded as a test failure and
 * gives an empty string.
 */
#include <zarn/test/Python.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zarn::test {

QString RunPython(const QString &module, const QString &script, const QStringList &args)
{
    // The first python3 that has the module: the one on the path, else the
    // system's own, where the Debian packages put their modules.
    QString python;
    for (const QString &candidate :
         {QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")}) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable())
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ") + module});
        // An interpreter that crashes, or takes over 30 seconds for the trial import, is passed
        // over like one without the module.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty()) {
        // ADD_FAILURE does not stop the test, so the caller carries on with the empty result.
        ADD_FAILURE() << "no python3 with the module " << module.toStdString()
                      << " (scripts/install-deps installs the python3 modules the tests read with)";
        return {};
    }
    QProcess p;
    p.start(python, QStringList{QStringLiteral("-c"), QStringLiteral("import %1\n").arg(module) + script} + args);
    p.waitForFinished(60000);
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "python3 with " << module.toStdString() << " failed: "
                      << p.readAllStandardError().toStdString()
                      << " (scripts/install-deps installs the python3 modules the tests read with)";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zarn::test
