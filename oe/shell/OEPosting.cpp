#include "zarn/oe/OEPosting.h"

#include "zarn/base/Posting.h"

namespace zarn::oe {

namespace {

// One order-entry posting run. The library reports every outcome itself
// (nothing to post, a refused document, a failure, its success), so the
// program adds no message of its own; a library without the export answers
// false without a word.
bool postWith(const QString &userName, const QString &connectPath, bool silent, const QString &exportName)
{
    return CallPostingDllSilent(userName, connectPath, silent, exportName);
}

} // namespace

bool PostOEInvoicesAll(const QString &userName, const QString &connectPath, bool silent)
{
    return postWith(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAll"));
}

bool PostOEInvoicesByUser(const QString &userName, const QString &connectPath, bool silent)
{
    return postWith(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllByUser"));
}

bool PostOEInvoicesByDepartment(const QString &userName, const QString &connectPath, bool silent)
{
    return postWith(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllByDepartment"));
}

bool PostOEInvoicesPostable(const QString &userName, const QString &connectPath, bool silent)
{
    return postWith(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllPostable"));
}

bool PostOEInvoicesSelective(const QString &userName, const QString &connectPath, bool silent)
{
    return postWith(userName, connectPath, silent, QStringLiteral("OEInvoicePostingSelective"));
}

} // namespace zarn::oe
