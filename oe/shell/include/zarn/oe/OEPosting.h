#pragma once
// Posting of completed invoices and credit notes from the Order Entry
// program: each routine loads the posting library for one call of its
// order-entry export with the user, the program's connect path and the
// silent flag. A missing library raises "Zarn Posting DLL not found."; a
// library without the export answers false and shows nothing; what a run
// did (nothing to post, a refusal, a failure, success) the library tells
// the user itself, so the result adds no message here; a connect path too
// long for the library is refused (EZarnException 6003) before it is
// loaded.

#include <QString>

namespace zarn::oe {

bool PostOEInvoicesAll(const QString &userName, const QString &connectPath, bool silent);
bool PostOEInvoicesByUser(const QString &userName, const QString &connectPath, bool silent);
bool PostOEInvoicesByDepartment(const QString &userName, const QString &connectPath, bool silent);
bool PostOEInvoicesPostable(const QString &userName, const QString &connectPath, bool silent);
bool PostOEInvoicesSelective(const QString &userName, const QString &connectPath, bool silent);

} // namespace zarn::oe
