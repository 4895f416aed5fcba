// Asks what a program would ask, through the prompt service, and prints the
// answers. With "window" it shows a window whose button asks, and runs the
// event loop so that a script can drive it; its Print works a while and then
// runs a form of its own. With "commands" it shows a frame
// of child windows whose commands an update handler enables, as a module
// program's main window does.
#include "zarn/ui/Prompt.h"
#include "zarn/ui/Unattended.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

using namespace zarn::ui;

namespace {

void say(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// actOpen opens a child window that shows a text, actEmpty one that shows
// nothing, actEnd ends the program by itself; the update handler holds
// actOff off and lets actLate on, which is off until it runs.
int runCommands(QApplication &app)
{
    QMainWindow window;
    auto *area = new QMdiArea(&window);
    window.setCentralWidget(area);
    const auto command = [&window](const char *name, std::function<void()> work) {
        auto *a = new QAction(QString::fromLatin1(name), &window);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, std::move(work));
        window.addAction(a);
        return a;
    };
    const auto openChild = [area](bool withText) {
        auto *form = new QWidget;
        form->setWindowTitle(QStringLiteral("Child"));
        auto *column = new QVBoxLayout(form);
        column->addWidget(new QLabel(withText ? QStringLiteral("Something") : QString(), form));
        QMdiSubWindow *child = area->addSubWindow(form);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->show();
    };
    command("actOpen", [openChild] { openChild(true); });
    command("actEmpty", [openChild] { openChild(false); });
    command("actEnd", [] { QCoreApplication::quit(); });
    QAction *off = command("actOff", [] { say("off ran"); });
    QAction *late = command("actLate", [] { say("late"); });
    off->setEnabled(false);
    late->setEnabled(false);
    registerCommandWindow(window, [off, late] {
        off->setEnabled(false);
        late->setEnabled(true);
    });
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPrompterFromEnvironment();

    if (app.arguments().contains(QStringLiteral("commands")))
        return runCommands(app);

    if (app.arguments().contains(QStringLiteral("window"))) {
        QWidget window;
        auto *hello = new QPushButton(QStringLiteral("&Hello"), &window);
        hello->setObjectName(QStringLiteral("btnHello"));
        // A control of the same name left hidden, as a closed window leaves
        // one behind: a script's focus takes the one shown.
        auto *left = new QLineEdit(&window);
        left->setObjectName(QStringLiteral("edName"));
        left->hide();
        // A typed name is printed when Return is pressed in its edit.
        auto *name = new QLineEdit(&window);
        name->setObjectName(QStringLiteral("edName"));
        QObject::connect(name, &QLineEdit::returnPressed, [name] {
            std::printf("typed=%s\n", qPrintable(name->text()));
            std::fflush(stdout);
        });
        auto *column = new QVBoxLayout(&window);
        column->addWidget(hello);
        column->addWidget(name);
        QObject::connect(hello, &QPushButton::clicked, [] {
            const Button b = showMessage(MessageKind::Info, 42, QStringLiteral("Hello"));
            std::printf("hello=%s\n", qPrintable(buttonName(b)));
            std::fflush(stdout);
        });
        // Works a while letting events through, as a report's progress step
        // does, then runs its output form, whose button has the window's
        // button's name.
        auto *print = new QPushButton(QStringLiteral("&Print"), &window);
        print->setObjectName(QStringLiteral("btnPrint"));
        column->addWidget(print);
        QObject::connect(print, &QPushButton::clicked, [&window] {
            say("print pressed");
            QElapsedTimer working;
            working.start();
            while (working.elapsed() < 150)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QDialog form(&window);
            form.setWindowTitle(QStringLiteral("Output"));
            auto *formPrint = new QPushButton(QStringLiteral("&Print"), &form);
            formPrint->setObjectName(QStringLiteral("btnPrint"));
            QObject::connect(formPrint, &QPushButton::clicked, &form, &QDialog::accept);
            (new QVBoxLayout(&form))->addWidget(formPrint);
            std::printf("form=%d\n", prompter().runModal(form));
            std::fflush(stdout);
        });
        window.show();
        return app.exec();
    }

    const Button first = showMessage(MessageKind::Info, 100, QStringLiteral("First message"));
    const Button second = showMessage(MessageKind::Confirm, 6004, QStringLiteral("Second?"), Button::Yes | Button::No);
    const auto name = prompter().inputText(7, QStringLiteral("Customer"), QStringLiteral("Customer name"));
    std::printf("first=%s\nsecond=%s\nname=%s\n", qPrintable(buttonName(first)), qPrintable(buttonName(second)),
                name ? qPrintable(*name) : "<none>");
    return 0;
}
