// The smallest Qt Widgets program, which the start benches hold the module
// programs against: an empty main window shown at the size a module's main
// window first takes (the screen's work area less a 10-pixel margin), ended
// once it has been painted, as a module program's window is before it waits
// for the user. It links Qt Widgets alone.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

namespace {

class FirstPaintWindow : public QMainWindow {
protected:
    bool event(QEvent *e) override
    {
        const bool handled = QMainWindow::event(e);
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return handled;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstPaintWindow window;
    window.resize(window.screen()->availableSize() - QSize(20, 20));
    window.show();
    return app.exec();
}
