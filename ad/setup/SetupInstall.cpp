// The menu routines of the set-up table editors, the critical path
// designer, the non-working days and the disciplines.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/CritPath.h"
#include "zarn/ad/SetupEditor.h"
#include "zarn/ad/SetupWindows.h"

#include "zarn/acctpick/AcctPick.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"

#include <QMdiSubWindow>

namespace zarn::ad {

// Registers, under fixed names, the routines that open windows: one for each set-up member, then
// those with a window of their own, then two account pickers that return the chosen account.
// Nothing is opened here. A window routine looks up the data module, and where it needs it the
// main window, at the moment it is run, and ends quietly if either is missing. Registering can
// therefore come before they exist.
void InstallADSetupTables()
{
    for (const TSetupMember &m : SetupMembers()) {
        // The routine keeps a pointer into the static vector behind SetupMembers(), which stays in
        // place and unchanged for the rest of the program.
        const TSetupMember *member = &m;
        RegisterShellRoutine(m.routine, std::function<void()>([member] {
            TfrmAdMain *main = TfrmAdMain::Instance();
            TdmSys *dm = dmSys();
            if (!main || !dm)
                return;
            auto *form = new TfrmSetupEditor(*member, dm->MainCon());
            QMdiSubWindow *child = main->ShowChildCentred(form);
            // A member with an empty kind, such as TfrmEditStates, is shown but not handed to
            // trackWindow.
            if (!member->kind.isEmpty())
                main->trackWindow(member->kind, child);
        }));
    }
    // ShowCPDesigner takes just the connection, so no main window is asked for.
    RegisterShellRoutine(QStringLiteral("ShowCPDesigner"), std::function<void()>([] {
        if (TdmSys *dm = dmSys())
            ShowCPDesigner(dm->MainCon());
    }));
    RegisterShellRoutine(QStringLiteral("ShowNonWorkingDays"), std::function<void()>([] {
        if (TdmSys *dm = dmSys())
            ShowNonWorkingDays(dm->MainCon());
    }));
    RegisterShellRoutine(QStringLiteral("ShowEditPaymentTypes"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = new TfrmEditPaymentTypes(dm->MainCon());
        // The inner call runs first: the child window it returns is what gets tracked.
        main->trackWindow(QStringLiteral("EditPaymentTypes"), main->ShowChildCentred(form));
    }));
    RegisterShellRoutine(QStringLiteral("ShowEditSetTextTemplates"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = new TfrmEditSetTextTemplates(dm->MainCon());
        main->trackWindow(QStringLiteral("EditSetTextTemplates"), main->ShowChildCentred(form));
    }));
    RegisterShellRoutine(QStringLiteral("OpenDisciplines"), std::function<void()>([] {
        TfrmAdMain *main = TfrmAdMain::Instance();
        TdmSys *dm = dmSys();
        if (!main || !dm)
            return;
        auto *form = OpenDisciplines(dm->MainCon());
        main->trackWindow(QStringLiteral("Discipline"), main->ShowChildCentred(form));
    }));
    // The item window's account edits pick through these; its area may not
    // reach the account picker itself.
    RegisterShellRoutine(QStringLiteral("PickAcctOfType"),
                         std::function<QString(QString, QString, QString)>(
                             [](QString start, QString entity, QString typeCode) {
                                 // The picker fills chosen through its last argument. If it leaves
                                 // it alone, the caller gets an empty string.
                                 QString chosen;
                                 acctpick::PickAcctOfType(start, entity, typeCode, chosen);
                                 return chosen;
                             }));
    RegisterShellRoutine(QStringLiteral("PickInventoryAcct"),
                         std::function<QString(QString, QString)>([](QString start, QString entity) {
                             QString chosen;
                             acctpick::PickInventoryAcct(start, entity, chosen);
                             return chosen;
                         }));
}

} // namespace zarn::ad
