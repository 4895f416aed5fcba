#pragma once
// What an unattended run (ZARN_PROMPT_SCRIPT, the scripted prompter of
// Prompt.h) needs of the windows it drives, beyond the prompt service.
//
// Script lines besides those Prompt.h lists:
//   esc: what the Esc key does. A message takes its Cancel, else its No,
//     else its Abort, else its OK; an input, a date, a file or a form is
//     cancelled; the program idle, the window in front (a dialog, the active
//     child window, another window of the program) is closed as its close
//     box closes it, and it must show a control first: a window left empty
//     ends the run.
//   off <objectName>: the action or button is there and off; one that is on
//     ends the run.
//   shot <file>: the window in front (as for esc), or the form being run,
//     saved as a PNG picture once the command before it has finished; a
//     relative name is taken in the folder ZARN_SHOT_DIR names, else in the
//     current one. A picture that cannot be saved ends the run.
//   cell <row> <column>: makes that cell of the grid with the focus (or of
//     the grid whose cell editor has it) the current one; the row counted
//     from 1, the column a number counted from 1 or its title.
//   dblclick: double-clicks the current cell of that grid.
//   mark <text>: once the command before it has finished, appends the line
//     "mark<TAB><text>" to the fit logs the run keeps (ZARN_FIT_LOG,
//     ZARN_PRINT_FIT_LOG), so that a reader of a log knows which part of
//     the script wrote what follows it. Met while a question or a form is
//     waiting for its answer, it ends the run: the script is out of step.
// While a command that lets events through (a progress step) still runs, a
// `do` of a button or action of its window waits for it to end: the line is
// the answer to what the command shows next (its output form, say), never a
// second press of the window's own button.
// A `do` of a command that its window's update handler holds off ends the
// run at once (exit code 4), as a `do` inside a form does; and a program
// whose event loop ends with lines of its script still to come ends with
// exit code 4 too. Every end of a run the script did not ask for is said on stderr and
// in the prompt log.

#include "zarn/ui/Prompt.h"

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QObject;
class QWidget;

namespace zarn::ui {

// A window whose commands an update handler enables registers the handler:
// before a script takes one of the window's commands (an action the window
// owns) as off, the handler decides afresh. It ends with the window.
void registerCommandWindow(QWidget &window, std::function<void()> updateCommands);
// The handler registered for `window`; empty when none.
std::function<void()> commandUpdater(const QObject *window);

// Whether a window shows its user something: a visible control that is
// more than a bare frame around others (a label with a text, a button, an
// edit, a view, a control that paints itself).
bool showsSomething(const QWidget &window);

// The grid `cell` and `dblclick` work on: `focus` itself or the view that
// holds it (a cell's editor); null when none.
QAbstractItemView *gridOfFocus(QWidget *focus);
// The cell `cell <row> <column>` names in `view`; invalid, with why, when
// there is none.
QModelIndex scriptedCell(QAbstractItemView &view, const QString &value, QString *why);
// Presses, releases and double-clicks the current cell of `view` as the
// mouse does.
void doubleClickCurrentCell(QAbstractItemView &view);

// Appends "mark<TAB><text>" to each fit log the run keeps.
void writeScriptMark(const QString &text);

// Appends one line `<kind><TAB><number or -><TAB><text>` to the prompt log
// `file`; nothing when `file` is empty.
void writePromptLog(const QString &file, MessageKind kind, int number, const QString &text);

} // namespace zarn::ui
