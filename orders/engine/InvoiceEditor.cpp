#include "zarn/orders/InvoiceEditor.h"

#include "zarn/common/Messages.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

namespace zarn::orders {

namespace {

INewInvMainWindow *g_mainWindow = nullptr;
TInvoiceEditorFactory g_factory;

} // namespace

INewInvMainWindow *ProgramMainWindow()
{
    return g_mainWindow;
}

void SetProgramMainWindow(INewInvMainWindow *mainWindow)
{
    g_mainWindow = mainWindow;
}

void SetInvoiceEditorFactory(TInvoiceEditorFactory factory)
{
    g_factory = std::move(factory);
}

void OpenInvoiceEditor(bool viewOnly, const QString &customerID, const QString &docNumber)
{
    INewInvMainWindow *main = ProgramMainWindow();
    if (main && main->OpenEditor()) {
        ui::showMessage(ui::MessageKind::Error, 6389, LoadZarnResString(6389));
        return;
    }
    if (!g_factory)
        return;
    QWidget *editor = g_factory(viewOnly, customerID, docNumber);
    if (editor && main)
        main->EditorCreated(editor);
}

} // namespace zarn::orders
