// The wizard's page loop and its entry routines, registered for the
// Administration program's "Bar Coding" and "Sample Bar Coding" commands,
// and the mailing labels of its "&Address Labels".
#include "zarn/ad/ADMain.h"
#include "zarn/ad/LabelForms.h"
#include "zarn/ad/MailLabels.h"

#include "zarn/base/Settings.h"
#include "zarn/base/ShellRoutines.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QScopeGuard>

namespace zarn::ad {

void TLabelWizard::Run()
{
    TfrmPageSetup one(*this, ui::dialogOwner());
    TfrmDataSetup two(*this, ui::dialogOwner());
    // The third page depends on the mode, so it is held through the base type. All three forms
    // live until Run returns, and going back shows the same object again.
    std::unique_ptr<TLWForm> three;
    if (sampleMode_)
        three = std::make_unique<TfrmLWSamplePrintSetup>(*this, ui::dialogOwner());
    else
        three = std::make_unique<TfrmPrintOptions>(*this, ui::dialogOwner());
    int page = 1;
    // Yes on page 3 makes page 4 and No on page 1 makes page 0; either ends the loop, as Accepted
    // or Rejected does at once. Any other result leaves the number alone and shows the same page
    // again.
    while (page >= 1 && page <= 3) {
        TLWForm &form = page == 1 ? static_cast<TLWForm &>(one) : page == 2 ? static_cast<TLWForm &>(two) : *three;
        // Reloads before every showing, including a return to an earlier page.
        form.LoadFromData();
        const int result = ui::prompter().runModal(form);
        if (result == kPageYes)
            ++page;
        else if (result == kPageNo)
            --page;
        else if (result == QDialog::Accepted || result == QDialog::Rejected)
            return;
    }
}

namespace {
void runWizard(const db::Connection &program, bool sample)
{
    TLabelWizard wizard(program, QStringLiteral("SYS"), QStringLiteral("COMPANY"), GetZarnIniFile(), sample);
    wizard.Run();
}

// The command's menu item and speed button stay off while the wizard runs.
void guarded(const char *menu, const char *button, bool sample)
{
    TdmSys *sys = dmSys();
    if (!sys)
        return;
    TfrmAdMain *main = TfrmAdMain::Instance();
    QList<QAction *> actions;
    // Without a main window, or for a name it has no action for, the list is just shorter and the
    // wizard still runs.
    for (const char *name : {menu, button})
        if (QAction *a = main ? main->action(QString::fromLatin1(name)) : nullptr)
            actions << a;
    // Runs parallel to actions by index, so an action that was already disabled stays disabled
    // afterwards.
    QList<bool> were;
    for (QAction *a : actions) {
        were << a->isEnabled();
        a->setEnabled(false);
    }
    // Declared after both lists it refers to, so it runs before they are destroyed, on an
    // exception too.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < actions.size(); ++i)
            actions[i]->setEnabled(were[i]);
    });
    ui::runGuarded([&] { runWizard(*sys->MainCon(), sample); });
}
} // namespace

// Runs directly on the caller's connection, without the action handling in guarded.
void RunLabelWizard(const db::Connection &program)
{
    runWizard(program, false);
}

void RunSampleBarCodeWizard(const db::Connection &program)
{
    runWizard(program, true);
}

void InstallADLabels()
{
    // The lambdas capture nothing; guarded looks up the connection on each run.
    RegisterShellRoutine(QStringLiteral("RunLabelWizard"),
                         std::function<void()>([] { guarded("mniBarCoding", "spLabelWizard", false); }));
    RegisterShellRoutine(QStringLiteral("RunSampleBarCodeWizard"), std::function<void()>([] {
                             guarded("mniItemSampleBarCode", "sbSampleBarCode", true);
                         }));
    RegisterShellRoutine(QStringLiteral("ShowMailingLabels"), std::function<void()>([] { ShowMailingLabels(); }));
}

} // namespace zarn::ad
