#pragma once
// Shared by the pick units: the pick-call convention and the small helpers
// their designs use.

#include "zarn/common/Messages.h"
#include "zarn/picklists/DocPickBase.h"

namespace zarn::picklists {

inline constexpr Qt::Alignment Right = Qt::AlignRight;
inline constexpr Qt::Alignment Centre = Qt::AlignHCenter;

inline QString Msg(int number)
{
    return LoadZarnResString(number);
}

// Builds the form on the caller's connection, shows it, reads the key of the
// chosen row on OK, and frees the form whatever happened.
template <typename Form, typename Read, typename... Args>
bool runPick(Read &&read, Args &&...args)
{
    const auto form = TDocPickBase::Create<Form>(std::forward<Args>(args)...);
    if (!form->ShowPick())
        return false;
    read(*form);
    return true;
}

// The common shape: the text result is emptied first, then set from the
// form's getter on OK.
template <typename Form, typename... Args>
bool pickText(QString &result, QString (Form::*get)() const, Args &&...args)
{
    result.clear();
    return runPick<Form>([&](const Form &f) { result = (f.*get)(); }, std::forward<Args>(args)...);
}

} // namespace zarn::picklists
