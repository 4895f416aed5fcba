// The floor of a module program's start: a minimal Qt Widgets program that
// shows one main window and ends once its message loop runs, as a module
// program under an unattended run's "quit" ends once it waits for its user.
// It links Qt Widgets alone, so what our programs add to a start is measured.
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
