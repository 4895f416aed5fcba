#include "LibCurl.h"
#include "zarn/base/SmtpMail.h"

namespace zarn::base {

const LibCurl &libcurl()
{
    // Made once, by the first thread that sends: the client's global
    // start-up is not safe to run twice or beside another.
    static const db::OnDemandFunctions<LibCurl> loaded(QStringLiteral("curl"), 4, [](db::OnDemandLibrary &library, LibCurl &functions) {
        ZARN_LIBCURL_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE)
        if (library.error().isEmpty())
            functions.curl_global_init(CURL_GLOBAL_DEFAULT);
    });
    if (!loaded.loaded())
        throw MailError(QStringLiteral("The mail client could not be loaded: ") + loaded.error());
    return loaded.functions();
}

} // namespace zarn::base
