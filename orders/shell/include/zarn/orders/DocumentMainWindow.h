#pragma once
// A module main window that opens the document editor: the main-window
// context the editor reads (INewInvMainWindow) served once for every program
// that offers it. The three System switches are the checked menu items
// "mnuTrueCost", "mnuUseMargins" and "mnuUseAlias" of the program's menu map;
// rights are the logged-on user's; the editor is the single window of kind
// kEditorKind, shown centred and gone with its own OK. The user context
// (UserName, UserEntity, AccessLevel) stays with the program.

#include "zarn/base/ModuleShell.h"
#include "zarn/orders/ProgramMainWindow.h"

namespace zarn::orders {

class TDocumentMainWindow : public TModuleMainWindow, public INewInvMainWindow {
    Q_OBJECT
public:
    TDocumentMainWindow(const ModuleMenuMap &map, const QString &caption, QWidget *parent = nullptr);
    // Stops a running day's critical-path update.
    ~TDocumentMainWindow() override;

    static inline const QString kEditorKind = QStringLiteral("NewInv");

    bool UseTrueCosts() const override;
    bool UseMarginsForCostPlus() const override;
    bool UseAliasNames() const override;
    QWidget *OpenEditor() const override;
    void EditorCreated(QWidget *editor) override;
    void SetUseMarginsEnabled(bool enabled) override;
    bool HasRight(int right) const override;
    void ShowEditorWindow(QWidget *editor) override;

protected:
    // Whether the editor leaves "Use Margins for Cost+" to the user.
    bool MarginsEnabled() const { return marginsEnabled_; }
    // The first show claims the day's critical-path update and, when the
    // claim is this program's, starts it from the library of the program's
    // commands; the window goes on at once.
    void showEvent(QShowEvent *event) override;

private:
    bool marginsEnabled_ = true;
    bool shown_ = false;
};

} // namespace zarn::orders
