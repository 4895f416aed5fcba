#pragma once
// The program's main window as the document engine, the editor and the
// order dialogs see it, set by the window itself: a part of the kit, so a
// program's window serves them before the library of its commands loads.

#include "zarn/orders/OrderUserContext.h"

#include <QString>

class QWidget;

namespace zarn::orders {

// What the data module reads of the program's main window; the user, access
// level, rights and "Use True Costs For Margin Reports" are those the
// order-entry dialogs read too (IOrderUserContext).
class INewInvMainWindow : public IOrderUserContext {
public:
    // The user's entity with several entities in use; empty for none.
    virtual QString UserEntity() const = 0;
    // "Use &Margins for Cost+ Pricing": the line column shows margin, else markup.
    virtual bool UseMarginsForCostPlus() const = 0;
    // "Use &Alias Names on Documents".
    virtual bool UseAliasNames() const { return false; }
    // The program's one document editor; null while none is open.
    virtual QWidget *OpenEditor() const { return nullptr; }
    // The editor tells the main window it exists (it is forgotten when destroyed).
    virtual void EditorCreated(QWidget *editor) {}
    // The editor keeps "Use &Margins on Cost+ Pricing" from changing while a
    // document is open.
    virtual void SetUseMarginsEnabled(bool enabled) {}
    // Shows a new editor window: as a child of the program's window where it
    // has a document area, else on its own.
    virtual void ShowEditorWindow(QWidget *editor);
};

// The program's main window as the engine and the editor see it; null in a
// program without one.
INewInvMainWindow *ProgramMainWindow();
void SetProgramMainWindow(INewInvMainWindow *mainWindow);

} // namespace zarn::orders
