/*
 * Answers the editor's questions from the menu actions and the tracked editor window, so the
 * checked menu items are the only store of the three switches. The first show also tries to claim
 * the day's update and starts it by name through the shell routines. The destructor stops it in
 * the same way.
 */
#include "zarn/orders/DocumentMainWindow.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/orders/CPDayClaim.h"
#include "zarn/ui/Prompt.h"

#include <QAction>

namespace zarn::orders {

TDocumentMainWindow::TDocumentMainWindow(const ModuleMenuMap &map, const QString &caption, QWidget *parent)
    : TModuleMainWindow(map, caption, parent)
{
}

TDocumentMainWindow::~TDocumentMainWindow()
{
    // An update runs only once the library of the commands is loaded.
    if (ShellRoutineLoaded(QStringLiteral("StopCPDailyUpdate")))
        CallShellRoutine<void>(QStringLiteral("StopCPDailyUpdate"));
}

void TDocumentMainWindow::showEvent(QShowEvent *event)
{
    TModuleMainWindow::showEvent(event);
    // Qt sends show events again after a hide; the flag is set before the claim, so a failed claim
    // is not tried again by a later show.
    if (shown_)
        return;
    shown_ = true;
    if (TdmSys *dm = dmSys(); dm && dm->SysOpen())
        ui::runGuarded([dm] {
            if (ClaimCPDayFor(*dm))
                CallShellRoutine<void>(QStringLiteral("StartClaimedCPDailyUpdate"));
        });
}

bool TDocumentMainWindow::UseTrueCosts() const
{
    // The menu map has to hold this item, as the action is used directly; the same goes for the
    // two switches below.
    return action(QStringLiteral("mnuTrueCost"))->isChecked();
}

bool TDocumentMainWindow::UseMarginsForCostPlus() const
{
    return action(QStringLiteral("mnuUseMargins"))->isChecked();
}

bool TDocumentMainWindow::UseAliasNames() const
{
    return action(QStringLiteral("mnuUseAlias"))->isChecked();
}

QWidget *TDocumentMainWindow::OpenEditor() const
{
    return trackedWindow(kEditorKind);
}

void TDocumentMainWindow::EditorCreated(QWidget *editor)
{
    trackWindow(kEditorKind, editor);
}

void TDocumentMainWindow::SetUseMarginsEnabled(bool enabled)
{
    marginsEnabled_ = enabled;
    RefreshCommands();
}

bool TDocumentMainWindow::HasRight(int right) const
{
    // The user the editor serves (the program keeps it).
    return CheckRights(static_cast<const INewInvMainWindow &>(*this).UserName(), right);
}

void TDocumentMainWindow::ShowEditorWindow(QWidget *editor)
{
    ShowChildCentred(editor);
}

} // namespace zarn::orders
