#pragma once
// A modal form that asks for one text implements this, so that a script
// line `text <value>` answers it as a user would: the value typed into its
// edit and OK pressed. The form decides whether it closes (a refused value
// keeps it open, and the script answers the message and then the form
// again). The scripted prompter records such a form as an input request.

#include <QString>

namespace zarn::ui {

class ScriptableInput {
public:
    virtual ~ScriptableInput() = default;
    virtual void enterText(const QString &text) = 0;
};

} // namespace zarn::ui
