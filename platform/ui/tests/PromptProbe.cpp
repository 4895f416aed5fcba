// Asks what a program would ask, through the prompt service, and prints the
// answers. With "window" it shows a window whose button asks, and runs the
// event loop so that a script can drive it.
#include "zarn/ui/Prompt.h"

#include <QApplication>
#include <QPushButton>
#include <cstdio>

using namespace zarn::ui;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPrompterFromEnvironment();

    if (app.arguments().contains(QStringLiteral("window"))) {
        QPushButton hello(QStringLiteral("&Hello"));
        hello.setObjectName(QStringLiteral("btnHello"));
        QObject::connect(&hello, &QPushButton::clicked, [] {
            const Button b = showMessage(MessageKind::Info, 42, QStringLiteral("Hello"));
            std::printf("hello=%s\n", qPrintable(buttonName(b)));
            std::fflush(stdout);
        });
        hello.show();
        return app.exec();
    }

    const Button first = showMessage(MessageKind::Info, 100, QStringLiteral("First message"));
    const Button second = showMessage(MessageKind::Confirm, 6004, QStringLiteral("Second?"), Button::Yes | Button::No);
    const auto name = prompter().inputText(7, QStringLiteral("Customer"), QStringLiteral("Customer name"));
    std::printf("first=%s\nsecond=%s\nname=%s\n", qPrintable(buttonName(first)), qPrintable(buttonName(second)),
                name ? qPrintable(*name) : "<none>");
    return 0;
}
