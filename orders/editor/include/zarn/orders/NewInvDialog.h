#pragma once
// The new-document dialog of the document editor ("New Invoice / Order /
// Quote / Credit"): asks which kind of document to create and from what
// source, checks the customer, and creates the document. The editor then
// shows the new document.

#include "zarn/common/DocTypes.h"

#include <QString>

namespace zarn::orders {

class TfrmNewInv;
class TdmNewInv;

// Shows the dialog modally, owned by the editor. On OK: True with the chosen
// line template (-1 none), the kind and the number of the created document;
// `newNumber` is cleared first.
bool ExecuteNewDocumentDialog(TfrmNewInv &editor, const QString &customerID, TdmNewInv &dataModule,
                              int &templateKey, TDocType &newKind, QString &newNumber);

} // namespace zarn::orders
