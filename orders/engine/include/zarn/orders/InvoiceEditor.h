#pragma once
// The entry routines of the order document editor. One editor exists per
// program at a time: opening a second one shows message 6389 instead. The
// editor's own library installs the factory that makes its window; without
// it opening answers as Cancel would and nothing opens.

#include <QString>
#include <functional>

class QWidget;

namespace zarn::orders {

// Opens the editor on the customer's invoice `docNumber` (either may be empty).
void OpenInvoiceEditor(bool viewOnly, const QString &customerID, const QString &docNumber);

// Opens the editor for editing on the customer's document `docNumber` of
// type letter `docType` (any may be empty).
void OpenDocumentEditor(const QString &customerID, const QString &docNumber, const QString &docType);

// Makes and shows the editor window; null when the user cancelled.
using TInvoiceEditorFactory =
    std::function<QWidget *(bool viewOnly, const QString &customerID, const QString &docNumber)>;
void SetInvoiceEditorFactory(TInvoiceEditorFactory factory);
// The same with the document's type letter; used by both entry routines
// when installed (the invoice editor passes "I").
using TDocumentEditorFactory = std::function<QWidget *(bool viewOnly, const QString &customerID,
                                                       const QString &docNumber, const QString &docType)>;
void SetDocumentEditorFactory(TDocumentEditorFactory factory);

} // namespace zarn::orders
