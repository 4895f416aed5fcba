// The smallest Qt Widgets program, which the start benches hold the module
// programs against: an empty main window shown, ended once its message loop
// runs. It links Qt Widgets alone.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
