#pragma once
// What the batch units share inside this library: the program's system data
// module, and the button column of their dialogs (Pick, OK, Cancel, Help).

#include "zarn/base/TblSys.h"
#include "zarn/ledgers/ProgramSys.h"
#include "zarn/common/Messages.h"
#include "zarn/common/ZarnException.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace zarn::ledgers {

struct DialogButtons {
    QVBoxLayout *layout;
    QPushButton *pick, *ok, *cancel, *help;
};

// Pick (off until its edit has the focus), OK, Cancel and Help, stacked.
// No help viewer exists yet: Help shows where help will be and does nothing.
inline DialogButtons PickOkCancelHelp(QWidget *owner)
{
    auto button = [owner](int caption, const char *name) {
        auto *b = new QPushButton(LoadZarnResString(caption), owner);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    DialogButtons d{new QVBoxLayout, button(2002, "bbnPick"), button(2000, "bbnOK"), button(2001, "bbnCancel"),
                    button(2003, "bbnHelp")};
    d.pick->setEnabled(false);
    d.help->setEnabled(false);
    for (QPushButton *b : {d.pick, d.ok, d.cancel, d.help})
        d.layout->addWidget(b);
    d.layout->addStretch(1);
    return d;
}

} // namespace zarn::ledgers
