#pragma once
// The column of OK, Cancel, Help and Pick the tools' dialogs stand beside
// their boxes: captions from the catalogue, Pick off and never taking the
// focus (it acts on the box that has it).

#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace zarn::sd {

struct TDialogButtons {
    QPushButton *ok, *cancel, *help, *pick;
    QVBoxLayout *column;
};

// OK runs `onOK` and Pick `onPick`, each showing what it raises; Cancel
// rejects the dialog.
inline TDialogButtons MakeDialogButtons(QDialog *dialog, const char *okName, std::function<void()> onOK,
                                        std::function<void()> onPick)
{
    const auto button = [dialog](int text, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(text), dialog);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    TDialogButtons b{button(2000, okName), button(2001, "bbnCancel"), button(2003, "bbnHelp"), button(2002, "bbnPick"),
                     new QVBoxLayout};
    b.pick->setEnabled(false);
    b.pick->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, [onOK] { ui::runGuarded(onOK); });
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(b.pick, &QPushButton::clicked, dialog, [onPick] { ui::runGuarded(onPick); });
    for (QPushButton *x : {b.ok, b.cancel, b.help, b.pick})
        b.column->addWidget(x);
    b.column->addStretch();
    return b;
}

} // namespace zarn::sd
