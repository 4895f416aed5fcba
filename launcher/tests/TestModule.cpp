// A stand-in module program for the launcher's tests, installed under a
// module program's name (kvoad, ...). It records its command line and then
// runs the module start-up, which checks the log-on ticket; once its window
// is up it records the user it serves and ends. Environment:
//   ZARN_TEST_MODULE_RECORD  file the lines are appended to
//   ZARN_TEST_MODULE_STAY=1  only keeps running, until it is killed
#include "zarn/base/ModuleStart.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>

namespace {

void record(const QString &line)
{
    QFile f(qEnvironmentVariable("ZARN_TEST_MODULE_RECORD"));
    if (f.open(QIODevice::Append))
        f.write(line.toUtf8() + '\n');
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariable("ZARN_TEST_MODULE_STAY") == QLatin1String("1")) {
        QCoreApplication app(argc, argv);
        return app.exec();
    }
    QApplication app(argc, argv);
    record(QStringLiteral("ARGS ") + app.arguments().mid(1).join(QLatin1Char(' ')));
    // kvoad -> AD
    const QString code = QFileInfo(app.applicationFilePath()).fileName().mid(3).toUpper();
    const int rc = zarn::RunModuleProgram(argc, argv, zarn::StandardModule(code), [] {
        auto *window = new QMainWindow;
        QTimer::singleShot(0, window, [] {
            const zarn::ModuleUser &user = zarn::CurrentModuleUser();
            record(QStringLiteral("USER %1 %2").arg(user.userName, QString(user.accessLevel)));
            QCoreApplication::quit();
        });
        return window;
    });
    record(QStringLiteral("EXIT %1").arg(rc));
    return rc;
}
