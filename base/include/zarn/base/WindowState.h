#pragma once
// Window positions and toolbar visibility kept in the settings file
// (sections WINLTWH and TOOLBAR), and the standard sizes a main window takes
// when nothing is stored. The geometry rules work on rectangles passed in, so
// that they can be checked without a real desktop.

#include "zarn/base/IniFile.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace zarn {

// Show states as stored: 1 normal, 2 minimised, 3 maximised.
struct FormPosition {
    QRect rect; // the normal (restored) rectangle
    int state = 1;
};

// "left,top,width,height[,state]"; nothing when any number is missing or
// malformed.
std::optional<FormPosition> ParseFormPosition(const QString &value);
QString FormatFormPosition(const FormPosition &position);

// The WINLTWH key of a window: program name, "." and the form identifier
// (main windows use "MAIN").
QString FormPositionKey(const QString &program, const QString &formId);

// Whether a stored rectangle can be used on `desktop`: a position stored on
// a larger screen (left or top beyond the desktop, or the window wholly off
// it) is not.
bool PositionOnDesktop(const QRect &rect, const QRect &desktop);

// Reads and applies the stored position; true only when one was read and
// applied. A child window's position is relative to its parent and is
// checked against the parent's area.
bool LoadFormPosition(QWidget *form, const QString &formId);
bool LoadFormPosition(QWidget *form, const QString &formId, const IniFile &ini, const QString &program,
                      const QRect &desktop);
// Stores the normal rectangle and show state; writes nothing when the window
// has no usable geometry.
bool SaveFormPosition(QWidget *form, const QString &formId);
bool SaveFormPosition(QWidget *form, const QString &formId, IniFile ini, const QString &program);

// The stored toolbar state: true when none is stored, false when the file
// cannot be read at all.
bool LoadToolbarState();
bool LoadToolbarState(const IniFile &ini, const QString &program);
bool SaveToolbarState(QWidget *form, bool visible);
bool SaveToolbarState(bool visible, IniFile ini, const QString &program);

// A main window fitted to the desktop beside the panels that take part of
// the screen: `screen` is the whole screen, `available` the part left free.
struct FittedWindow {
    QRect rect;
    bool maximise = false; // screens 659 pixels wide or less
};
FittedWindow FitMainWindowToDesktop(const QRect &screen, const QRect &available);
void SizeMainFormToDesktop(QWidget *form);

// Size 0, 1 or 2 gives 640 x 480, 800 x 600 or 1024 x 768, each cut to the
// work area, at the work area's top-left; any other size keeps `current` and
// only moves.
QRect StartSizeRect(const QRect &workArea, int size, const QSize &current);
void SetStartSize(QWidget *form, int size);

} // namespace zarn
