#pragma once
// What a window shows that a clerk cannot read whole, or that a screen
// reader cannot name: a visible label, edit, combo, grid cell or header
// section whose text is wider than its room in the widget's own font; a
// grid whose columns run past its view; a control without an accessible
// name; a grid whose columns are read out as their numbers, or a tick as
// "True" or "False"; a window larger than its screen or placed off it (a
// child window off its frame's area).
//
// An unattended run with ZARN_FIT_LOG=<file> walks each window and modal
// form the script closes with `esc`, just before it closes (and a frame of
// child windows once, with its first child), and appends one line per fault
// (FitFault::line) to that file.

#include <QList>
#include <QString>

class QWidget;

namespace zarn::ui {

struct FitFault {
    QString window; // the window's object name (its class without one)
    QString object; // the control's object name, else its class under its nearest named parent
    QString kind;   // "cut", "wide" (a grid's columns past its view), "unnamed",
                    // "numbered", "reads" (a tick read as a word), "off screen"
    QString text;   // the text that does not fit, or what the control is
    int needed = 0; // pixels the text needs (the window's size for "off screen")
    int room = 0;   // pixels the control gives it

    // <window>TAB<object>TAB<kind>TAB<text>TAB<needed>TAB<room>
    QString line() const;
    // The part that stays the same from run to run: window, object, kind.
    QString key() const;
};

// The faults of `window` and every control shown in it.
QList<FitFault> fitFaults(const QWidget &window);

// Appends the faults of `window` to the file ZARN_FIT_LOG names; nothing
// when it names none.
void logFitFaults(const QWidget &window);

} // namespace zarn::ui
