/*
 * Keeps the program's main window pointer and hands the same object on as the user context.
 */
#include "zarn/orders/ProgramMainWindow.h"

#include <QWidget>

namespace zarn::orders {

namespace {
INewInvMainWindow *g_mainWindow = nullptr;
} // namespace

void INewInvMainWindow::ShowEditorWindow(QWidget *editor)
{
    editor->show();
}

INewInvMainWindow *ProgramMainWindow()
{
    return g_mainWindow;
}

void SetProgramMainWindow(INewInvMainWindow *mainWindow)
{
    g_mainWindow = mainWindow;
    // Both registrations change together, so null clears both.
    SetProgramUserContext(mainWindow);
}

} // namespace zarn::orders
