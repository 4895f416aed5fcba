// The builder's command in the Administration main window: its toolbar
// button stays off while the builder runs and comes back whatever happens.
#include "../../tests/ADFixture.h"

#include "zarn/ad/SuperQuery.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QDialog>

using namespace zarn;

namespace {

// Answers as scripted, noting whether the button was on as each form opened.
class ButtonProbe : public ui::ScriptedPrompter {
public:
    ButtonProbe(const QStringList &lines, QAction *button) : ScriptedPrompter(lines), button_(button) {}
    QList<bool> seen;

protected:
    int doRunModal(QDialog &dialog) override
    {
        // Noted before the base class answers, so an entry is made even when the script has run
        // out and the call throws.
        seen << button_->isEnabled();
        return ScriptedPrompter::doRunModal(dialog);
    }

private:
    QAction *button_;
};

class QueryShell : public adtest::ADFixture {
protected:
    QueryShell() : ADFixture(test::ShopDataset::Kind::Shop) {}
    ~QueryShell() override
    {
        // InstallADQuery registers both names outside this fixture, so they would outlast it.
        // SalesDetailRoutine begins by expecting its report not to be registered.
        UnregisterShellRoutine(QStringLiteral("ShowSuperQuery"));
        UnregisterShellRoutine(QStringLiteral("RunSalesDetailReport"));
    }
};

TEST_F(QueryShell, TheSuperQueryButtonIsOffWhileTheBuilderRunsAndBackAfterEvenAnError)
{
    ad::InstallADQuery();
    addUser(QStringLiteral("QUSER"), allMenus());
    adtest::ProgramFolders folders(adtest::ProgramFolders::all());
    auto w = start(QStringLiteral("QUSER"), folders.bin());
    QAction *button = w->action(QStringLiteral("spSuperQuery"));
    QAction *command = w->action(QStringLiteral("mniSuperQuery"));
    ASSERT_TRUE(button && command);
    ASSERT_TRUE(command->isEnabled());
    ASSERT_TRUE(button->isEnabled());
    // The first pass cancels the form. The second has an empty script, so the first form raises
    // PromptScriptError, and the button has to come back on that path as well.
    for (const bool runsOut : {false, true}) {
        SCOPED_TRACE(runsOut);
        auto probe = std::make_unique<ButtonProbe>(runsOut ? QStringList{} : QStringList{QStringLiteral("cancel")}, button);
        // Ownership moves to setPrompter, so a plain pointer is kept for reading seen. It may be
        // used only until the previous prompter is put back, as the probe is dropped then.
        ButtonProbe *p = probe.get();
        auto previous = ui::setPrompter(std::move(probe));
        bool failed = false;
        try {
            command->trigger();
        } catch (const ui::PromptScriptError &) {
            failed = true;
        }
        EXPECT_EQ(p->seen, QList<bool>{false});
        EXPECT_EQ(failed, runsOut);
        ui::setPrompter(std::move(previous));
        EXPECT_TRUE(button->isEnabled());
    }
}

} // namespace
