#pragma once
// The mail client's functions, loaded when the first mail is sent: the
// client and what it brings (TLS, SSH, HTTP/2, LDAP, Kerberos) are then not
// mapped into every program's start.

#include "zarn/ondemand/OnDemandLibrary.h"

#include <curl/curl.h>

namespace zarn::base {

#define ZARN_LIBCURL_FUNCTIONS(F)                                                                                      \
    F(curl_global_init)                                                                                                \
    F(curl_easy_init)                                                                                                  \
    F(curl_easy_setopt)                                                                                                \
    F(curl_easy_perform)                                                                                               \
    F(curl_easy_cleanup)                                                                                               \
    F(curl_easy_strerror)                                                                                              \
    F(curl_slist_append)                                                                                               \
    F(curl_slist_free_all)                                                                                             \
    F(curl_mime_init)                                                                                                  \
    F(curl_mime_addpart)                                                                                               \
    F(curl_mime_data)                                                                                                  \
    F(curl_mime_filedata)                                                                                              \
    F(curl_mime_filename)                                                                                              \
    F(curl_mime_type)                                                                                                  \
    F(curl_mime_encoder)                                                                                               \
    F(curl_mime_free)

struct LibCurl {
    ZARN_LIBCURL_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// The client's functions, loaded and initialised on the first call;
// MailError when the client cannot be loaded.
const LibCurl &libcurl();

} // namespace zarn::base
