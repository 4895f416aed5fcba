#include "zarn/oe/OEPosting.h"

#include "zarn/base/Posting.h"
#include "zarn/common/Messages.h"
#include "zarn/ui/Prompt.h"

#include <QLibrary>

namespace zarn::oe {

namespace {

constexpr int kNothingPosted = 6590;

// Whether the posting library offers `exportName`; asked only after a call
// answered false, so the library is known to load.
bool exportOffered(const QString &exportName)
{
    QLibrary library(PostingLibraryFile());
    if (!library.load())
        return false;
    const bool offered = library.resolve(exportName.toLatin1().constData()) != nullptr;
    library.unload();
    return offered;
}

// One order-entry posting run. A library that ran the export and answered
// false is said so to the user, unless the run was to be silent: a run that
// posted nothing must never look like one that posted. A library without the
// export answers false without a word.
bool postWith(const QString &userName, const QString &connectPath, bool silent, const QString &exportName)
{
    const bool posted = CallPostingDllSilent(userName, connectPath, silent, exportName);
    if (!posted && !silent && exportOffered(exportName))
        ui::showMessage(ui::MessageKind::Info, kNothingPosted, LoadZarnResString(kNothingPosted));
    return posted;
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
