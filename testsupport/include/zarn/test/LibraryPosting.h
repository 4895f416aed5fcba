#pragma once
// A stored batch posted through the posting library as the administrator's
// program posts it from its menu: under a log-on ticket of that user (taken
// back afterwards, whatever happens), the posting's question answered Yes and
// its closing messages OK.

#include "zarn/base/LogonTicket.h"
#include "zarn/base/Posting.h"
#include "zarn/ui/Prompt.h"

#include <QScopeGuard>
#include <QStringList>
#include <chrono>

namespace zarn::test {

// Answers whether the export posted; `said` takes the texts of every message
// shown, for a failure to name.
inline bool PostBatchThroughLibrary(db::Connection &con, const QString &exportName, const QString &batch,
                                    const QString &connectPath, QStringList &said)
{
    qputenv(kLogonTicketVariable,
            IssueLogonTicket(con, QStringLiteral("ADMIN"), QStringLiteral("9"), std::chrono::hours(1)).toUtf8());
    const auto untouched = qScopeGuard([] { qunsetenv(kLogonTicketVariable); });
    ui::ScopedScriptedPrompter script({QStringLiteral("yes"), QStringLiteral("ok"), QStringLiteral("ok")});
    const bool posted = CallPostingBatch(exportName, batch, QStringLiteral("admin"), connectPath);
    for (const auto &r : script->records())
        said << r.text;
    return posted;
}

} // namespace zarn::test
