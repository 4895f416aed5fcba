#include "zarn/oe/OEPosting.h"

#include "zarn/base/Posting.h"

namespace zarn::oe {

bool PostOEInvoicesAll(const QString &userName, const QString &connectPath, bool silent)
{
    return CallPostingDllSilent(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAll"));
}

bool PostOEInvoicesByUser(const QString &userName, const QString &connectPath, bool silent)
{
    return CallPostingDllSilent(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllByUser"));
}

bool PostOEInvoicesByDepartment(const QString &userName, const QString &connectPath, bool silent)
{
    return CallPostingDllSilent(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllByDepartment"));
}

bool PostOEInvoicesPostable(const QString &userName, const QString &connectPath, bool silent)
{
    return CallPostingDllSilent(userName, connectPath, silent, QStringLiteral("OEInvoicePostingAllPostable"));
}

bool PostOEInvoicesSelective(const QString &userName, const QString &connectPath, bool silent)
{
    return CallPostingDllSilent(userName, connectPath, silent, QStringLiteral("OEInvoicePostingSelective"));
}

} // namespace zarn::oe
