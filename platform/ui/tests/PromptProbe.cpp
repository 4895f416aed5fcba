// Asks what a program would ask, through the prompt service, and prints the
// answers. With "window" it shows a window whose button asks, and runs the
// event loop so that a script can drive it.
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

using namespace zarn::ui;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPrompterFromEnvironment();

    if (app.arguments().contains(QStringLiteral("window"))) {
        QWidget window;
        auto *hello = new QPushButton(QStringLiteral("&Hello"), &window);
        hello->setObjectName(QStringLiteral("btnHello"));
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
