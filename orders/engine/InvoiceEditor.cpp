/*
 * Opens the order editor through factories that the program registers, so nothing here depends on
 * the editor's widget class. Both public open calls meet in openEditor, which refuses a second
 * editor, makes the new one and hands it to the main window. A factory must be set first,
 * otherwise the call ends with no editor and no message.
 */
#include "zarn/orders/InvoiceEditor.h"

#include "zarn/base/ModuleStart.h"
#include "zarn/common/Messages.h"
#include "zarn/orders/NewInv.h"
#include "zarn/ui/Prompt.h"

namespace zarn::orders {

namespace {

TInvoiceEditorFactory g_factory;
TDocumentEditorFactory g_documentFactory;

// One editor per program: a second one is refused with 6389.
void openEditor(bool viewOnly, const QString &customerID, const QString &docNumber, const QString &docType)
{
    // Without a main window the check for an open editor is skipped, but an editor is still made.
    INewInvMainWindow *main = ProgramMainWindow();
    if (main && main->OpenEditor()) {
        ui::showMessage(ui::MessageKind::Error, 6389, LoadZarnResString(6389));
        return;
    }
    QWidget *editor = nullptr;
    // The document factory wins when both are set, as the older signature has no place for
    // docType.
    if (g_documentFactory)
        editor = g_documentFactory(viewOnly, customerID, docNumber, docType);
    else if (g_factory)
        editor = g_factory(viewOnly, customerID, docNumber);
    if (editor && main)
        main->EditorCreated(editor);
}

} // namespace

void SetInvoiceEditorFactory(TInvoiceEditorFactory factory)
{
    g_factory = std::move(factory);
}

void SetDocumentEditorFactory(TDocumentEditorFactory factory)
{
    g_documentFactory = std::move(factory);
}

void OpenInvoiceEditor(bool viewOnly, const QString &customerID, const QString &docNumber)
{
    // A blank number leaves the type empty too; otherwise the type is invoice.
    openEditor(viewOnly, customerID, docNumber, docNumber.trimmed().isEmpty() ? QString() : QStringLiteral("I"));
}

void OpenDocumentEditor(const QString &customerID, const QString &docNumber, const QString &docType)
{
    openEditor(false, customerID, docNumber, docType);
}

} // namespace zarn::orders
