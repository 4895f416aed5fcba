#pragma once
// Runs a command of a pick form: a numbered failure (a find text that is no
// date, no number) is shown with its number; anything else goes to the
// prompt service's error display.

#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::picklists {

inline void runPickCommand(const std::function<void()> &work)
{
    ui::runGuarded([&] {
        try {
            work();
        } catch (const EZarnException &e) {
            if (!e.isSilentAbort())
                ui::showMessage(ui::MessageKind::Error, e.number() > 0 ? e.number() : -1, e.message());
        }
    });
}

} // namespace zarn::picklists
