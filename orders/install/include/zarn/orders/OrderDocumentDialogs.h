#pragma once
// Everything behind the document editor's stand-ins that a program editing
// order documents installs at start: the item and stock pickers, the pricing
// dialogs and gates, the track designer and the print type choice. The editor
// itself comes with InstallInvoiceEditor(). One list, so that every program
// opening the editor offers the same dialogs.

namespace zarn::orders {

void InstallOrderDocumentDialogs();

} // namespace zarn::orders
