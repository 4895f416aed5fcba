#pragma once
// What the General Ledger program's parameter dialogs share: the button
// column at their right, captioned from the catalogue (2002 Pick, 2000 OK,
// 2001 Cancel, 2003 Help; none of them a default button), and the frame of
// a menu routine: the program's system data, any failure shown.

#include <QList>
#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace zarn {
class TdmSys;
}

namespace zarn::gl {

enum class GLButton { Pick, OK, Cancel, Help };

struct GLButtons {
    QPushButton *pick = nullptr, *ok = nullptr, *cancel = nullptr, *help = nullptr;
};

// Appends a column with the buttons asked for, in that order, to `row`.
GLButtons AddButtonColumn(QDialog *dialog, QBoxLayout *row, const QList<GLButton> &which);

// Runs `work` with the program's system data; 6017 without one. A failure
// is shown and the routine ends.
void RunGLRoutine(const std::function<void(TdmSys &)> &work);

} // namespace zarn::gl
