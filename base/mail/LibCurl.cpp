#include "LibCurl.h"
#include "zarn/base/SmtpMail.h"

namespace zarn::base {

const LibCurl &libcurl()
{
    // Made once, by the first thread that sends: the client's global
    // start-up is not safe to run twice or beside another.
    static const ondemand::OnDemandFunctions<LibCurl> loaded(
        QStringLiteral("curl"), 4, [](ondemand::OnDemandLibrary &library, LibCurl &functions) {
            ZARN_LIBCURL_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE)
            if (library.error().isEmpty())
                functions.curl_global_init(CURL_GLOBAL_DEFAULT);
        });
    return loaded.orThrow<MailError>(QStringLiteral("The mail client"));
}

} // namespace zarn::base
