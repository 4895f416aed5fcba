#pragma once
// A module program's main window over the library of its commands as the
// program starts it, in a test program that links only the window: the
// commands on from the routine list, the library loaded by the first one
// run, and the same commands on once its own routines are registered.

#include "zarn/test/LoadedLibraries.h"
#include "zarn/test/ShopDataset.h"

#include "zarn/base/ModuleLibrary.h"
#include "zarn/base/ModuleShell.h"
#include "zarn/base/ModuleStart.h"
#include "zarn/base/TblSys.h"
#include "zarn/ui/Prompt.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zarn::test {

// The names of the window's menu commands and buttons that are on.
inline QStringList enabledCommands(TModuleMainWindow &w)
{
    QStringList on;
    for (const MenuItemDef &item : w.menuMap().items)
        if (QAction *a = w.action(QLatin1String(item.name)); a && a->isEnabled())
            on << QLatin1String(item.name);
    for (const ToolButtonDef &button : w.menuMap().buttons)
        if (QAction *a = w.action(QLatin1String(button.name)); a && a->isEnabled())
            on << QLatin1String(button.name);
    return on;
}

// The class names of the widgets shown while it lives.
class ShownWidgets : public QObject {
public:
    ShownWidgets() { qApp->installEventFilter(this); }
    ~ShownWidgets() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            names << QString::fromLatin1(watched->metaObject()->className());
        return false;
    }
};

// The demo shop's administrator in the window `make` builds over module
// library `name` (lib<name>.so and <name>.list beside the test program):
// `command` is on before the library loads, and running it loads the
// library and shows a window of class `shownClass` (a modal one is
// cancelled); with that window gone the commands on are those the list
// turned on.
inline void ExpectCommandsAsTheRoutineListSays(const char *name, const std::function<TModuleMainWindow *()> &make,
                                               const char *command, const char *shownClass)
{
    const ShopDataset made(ShopDataset::Kind::Shop);
    const std::unique_ptr<TdmSys> dm = TdmSys::Create(made.path());
    SetCurrentModuleUser({ShopDataset::adminUser(), QStringLiteral("Admin"), QString(), QLatin1Char('9')});
    dm->MainCon()->setUserName(ShopDataset::adminUser());
    const QString library = besideProgram(QStringLiteral("lib%1.so").arg(QLatin1String(name)));
    ASSERT_FALSE(mappedInProcess(library)) << "the library is loaded before the test";
    InstallModuleLibrary(library, besideProgram(TRoutineList::FileName(QLatin1String(name))));
    const std::unique_ptr<TModuleMainWindow> w(make());
    w->ApplyRights();
    const QStringList listed = enabledCommands(*w);
    EXPECT_TRUE(listed.contains(QLatin1String(command))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(mappedInProcess(library)) << "the menus loaded the library";

    {
        ShownWidgets shown;
        ui::ScopedScriptedPrompter script({QStringLiteral("cancel")});
        w->action(QLatin1String(command))->trigger();
        EXPECT_TRUE(mappedInProcess(library));
        // A child of the window (not shown while the window is not) or a
        // dialog of its own.
        for (const QMdiSubWindow *child : w->mdiArea()->subWindowList())
            shown.names << QString::fromLatin1(child->widget()->metaObject()->className());
        EXPECT_TRUE(shown.names.contains(QLatin1String(shownClass))) << shown.names.join(QLatin1Char(' ')).toStdString();
    }
    qDeleteAll(w->mdiArea()->subWindowList());
    w->RefreshCommands();
    EXPECT_EQ(enabledCommands(*w), listed);
    SetCurrentModuleUser({});
}

} // namespace zarn::test
