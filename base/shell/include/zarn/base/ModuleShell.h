#pragma once
// The main window every module program runs under RunModuleProgram: an MDI
// frame whose menus and toolbar are built from the module's declared menu
// map (MenuMap.h). Enabling is decided in one place (RefreshCommands): an
// item is usable when the user's menu rights allow it and every menu above
// it, its routine or report is there, no window of its kind is open, and any
// condition the program sets holds. The shell also keeps the Window and Help
// menus, the AP/AR/GL status panels, the toolbar state and the close rule
// while a posting call runs, and shows an exception escaping a command with
// its message number while the program goes on.
//
// Closing: before the window closes (Exit, its close box) every MDI child is
// asked to close through its own close protocol; one that refuses keeps the
// program open. When the program ends without a close (the application told
// to quit) the children are asked the same way, and whatever is left is
// destroyed while the window is still whole, so no child's destructor ever
// calls into a window being destroyed.

#include "zarn/base/MenuMap.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace zarn {

class TKvoSecMenu;

// How report commands reach the report library: whether catalogue entry
// `name` is built, and its run with (connection, owner, user). The program
// that links the library installs it; without one every report is disabled.
struct ShellReportProvider {
    std::function<bool(const QString &name)> available;
    std::function<void(const QString &name, QWidget *owner, const QString &userName)> run;
};
void SetShellReportProvider(ShellReportProvider provider);

class TModuleMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `caption` is the design caption; RunModuleProgram adds the dataset.
    TModuleMainWindow(const ModuleMenuMap &map, const QString &caption, QWidget *parent = nullptr);
    ~TModuleMainWindow() override;

    // The program's module main window; null when there is none.
    static TModuleMainWindow *Current();

    const ModuleMenuMap &menuMap() const { return map_; }
    QMdiArea *mdiArea() const { return mdi_; }
    QToolBar *toolbar() const { return toolbar_; }
    TKvoSecMenu *secMenu() const { return secMenu_; }
    // The item's action (a submenu's menu action) or toolbar button; null for
    // an unknown name.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;

    // The logged-on user the program serves.
    QString UserName() const;

    // Runs the command in place of its routine (commands whose call needs
    // arguments or a question first).
    void setHandler(const QString &name, std::function<void()> handler);
    // One more condition for the item to be enabled.
    void setCondition(const QString &name, std::function<bool()> condition);

    // The user's rights for the module, from the program's connection; a
    // failing query leaves every secured item disabled.
    void ApplyRights();
    // Re-decides the enabled state of every item and button.
    void RefreshCommands();

    // Shows `form` as an MDI child; the child window goes when the form closes
    // or is destroyed.
    QMdiSubWindow *AddChildWindow(QWidget *form);
    // The same, shown centred in the free client area (the document editor).
    QMdiSubWindow *ShowChildCentred(QWidget *form);
    // Asks every MDI child to close through its own close protocol and
    // destroys those that agree; False (the rest stay) when one refuses.
    bool CloseChildren();
    // What the program's end without a close does (run on the application's
    // aboutToQuit): every child asked to close, then whatever is left
    // destroyed while this window is whole.
    void EndChildren();
    // Destroys every child now, without asking. A derived window calls it
    // first in its destructor, so that children that reach the window
    // (through an interface it implements) find it whole.
    void DestroyChildren();

    // Keeps the commands of `kind` disabled while `window` exists.
    void trackWindow(const QString &kind, QWidget *window);
    QWidget *trackedWindow(const QString &kind) const;

    // While a posting guard is held the window refuses to close.
    class PostingGuard {
    public:
        explicit PostingGuard(TModuleMainWindow &window);
        ~PostingGuard();
        PostingGuard(const PostingGuard &) = delete;
        PostingGuard &operator=(const PostingGuard &) = delete;

    private:
        QPointer<TModuleMainWindow> window_;
    };
    bool CanClose() const { return postingCalls_ == 0; }

    // Status panels 0 to 3: " AP : ", " AR : ", " GL : " with the current
    // periods of Sys, and an empty one.
    QString statusText(int panel) const;
    int statusWidth(int panel) const;
    // Re-reads Sys and shows its periods (done whenever the program becomes active).
    void RefreshStatus();

signals:
    void commandsRefreshed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void run(const MenuItemDef &item);
    void runWindowCommand(const QString &command);
    bool itemAvailable(const MenuItemDef &item) const;
    bool itemAllowed(const MenuItemDef &item) const;
    bool itemEnabled(const MenuItemDef &item) const;
    void layoutStatusPanels();
    bool toolbarShown() const;

    ModuleMenuMap map_;
    QMdiArea *mdi_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    TKvoSecMenu *secMenu_ = nullptr;
    QHash<QString, QAction *> actions_;
    QHash<QString, QMenu *> menus_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<QString, std::function<bool()>> conditions_;
    QHash<QString, QPointer<QWidget>> windows_;
    QList<QMetaObject::Connection> tracking_;
    QList<QLabel *> panels_;
    int postingCalls_ = 0;
};

} // namespace zarn
