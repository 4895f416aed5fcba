// The query builder's and the sales detail report's routines, registered for
// the Administration program's commands.
#include "zarn/ad/ADMain.h"
#include "zarn/ad/SuperQuery.h"

#include "zarn/base/ShellRoutines.h"

#include <QAction>
#include <QScopeGuard>

namespace zarn::ad {

void InstallADQuery()
{
    RegisterShellRoutine(QStringLiteral("ShowSuperQuery"), std::function<void()>([] {
        // The speed button stays off while the builder runs, whatever happens.
        TfrmAdMain *main = TfrmAdMain::Instance();
        QAction *button = main ? main->action(QStringLiteral("spSuperQuery")) : nullptr;
        const bool wasOn = button && button->isEnabled();
        if (button)
            button->setEnabled(false);
        const auto restore = qScopeGuard([button, wasOn] {
            if (button)
                button->setEnabled(wasOn);
        });
        ShowSuperQuery();
    }));
    // The item window's Print on its sales detail page.
    RegisterShellRoutine(QStringLiteral("RunSalesDetailReport"),
                         std::function<void(QString)>([](QString item) { RunSalesDetailReport(item); }));
}

} // namespace zarn::ad
