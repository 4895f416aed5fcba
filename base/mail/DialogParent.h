#pragma once
// The window a dialog of this folder is shown over: the modal dialog that
// is open, else the active window.

#include <QApplication>
#include <QWidget>

namespace zarn::base {

inline QWidget *DialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

} // namespace zarn::base
