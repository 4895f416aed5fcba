#pragma once
// A real X display for a test that must see what a clerk sees: window
// placement on a screen, the window system's fonts and sizes. An Xvfb server
// of 1600x1200 on a display number the server picks itself (free, so that
// tests run side by side never share one), stopped with the object. When
// Xvfb is not installed, `why()` says so and the test skips.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <utility>

namespace zarn::test {

class VirtualDisplay {
public:
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            why_ = QStringLiteral("Xvfb is not installed (scripts/install-deps installs it)");
            return;
        }
        // -displayfd: the server takes a free display and writes its number.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(20000))
            number += server_.readAllStandardOutput();
        if (!number.contains('\n')) {
            why_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server_.readAllStandardError());
            stop();
            return;
        }
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", empty when there is no display.
    QString display() const { return display_; }
    QString why() const { return why_; }

    // Runs the tests `filter` names of this test program again on this
    // display through the window system's platform, so they measure with
    // the fonts a clerk sees; its exit code (-1 when it did not end in two
    // minutes) and what it printed.
    std::pair<int, QString> runTests(const QString &filter) const
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display_);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        const bool ended = run.waitForFinished(120000);
        const QString out = QString::fromLocal8Bit(run.readAll());
        return {ended ? run.exitCode() : -1, out};
    }

private:
    void stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    QProcess server_;
    QString display_;
    QString why_;
};

} // namespace zarn::test
