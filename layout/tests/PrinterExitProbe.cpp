// A main window that prints a page through the unseen printer destination
// and ends by its File > E&xit or its close box, run by the layout tests with
// a prompt script and a PDF-backed printer.
#include "zarn/layout/Layout.h"
#include "zarn/layout/LayoutRun.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>

using namespace zarn;
using namespace zarn::layout;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::installPrompterFromEnvironment();
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setCentralWidget(new QLabel(QStringLiteral("Probe"), &window));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction *print = file->addAction(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("actPrint"));
    QObject::connect(print, &QAction::triggered, &window, [] {
        ui::runGuarded([] {
            TLayout l;
            l.name = QStringLiteral("ExitProbe");
            l.title = QStringLiteral("Exit Probe");
            l.bands.push_back(Band(TBandKind::Plain, 0.3, {Text(0, 0, QStringLiteral("Printed before the exit"))}));
            TLayoutRun run(nullptr);
            run.SetDestination(TLayoutDestination::Printer);
            run.ExecuteLayout(l);
        });
    });
    // The close box as the window system sends it: to the window, not the widget.
    QAction *closeBox = file->addAction(QStringLiteral("Close box"));
    closeBox->setObjectName(QStringLiteral("actCloseBox"));
    QObject::connect(closeBox, &QAction::triggered, &window, [&window] { window.windowHandle()->close(); });
    QAction *exitAction = file->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("Exit1"));
    QObject::connect(exitAction, &QAction::triggered, &window, &QWidget::close);
    window.show();
    return app.exec();
}
