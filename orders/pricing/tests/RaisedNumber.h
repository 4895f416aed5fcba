#pragma once
// The number of the EZarnException a piece of work raises (0 when none),
// and the numbers of the messages a scripted prompter showed.

#include "zarn/common/ZarnException.h"
#include "zarn/ui/Prompt.h"

#include <functional>

namespace zarn::orders::test {

inline int raisedNumber(const std::function<void()> &work, EZarnException *caught = nullptr)
{
    try {
        work();
    } catch (const EZarnException &e) {
        if (caught)
            *caught = e;
        return e.number();
    }
    return 0;
}

// The numbers of the messages (not the forms) shown since the last call.
inline QList<int> shownNumbers(ui::ScriptedPrompter &prompts)
{
    QList<int> out;
    for (const ui::PromptRecord &r : prompts.records())
        if (r.kind != ui::MessageKind::Input)
            out << r.number;
    prompts.clearRecords();
    return out;
}

} // namespace zarn::orders::test
