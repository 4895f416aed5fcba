// Stand-in for the posting library until the posting engine is built. It
// offers the calls the programs make, but posts nothing, so each answers
// false and the caller tells the user that nothing was posted. With
// ZARN_POSTING_TRACE naming a file, each call appends one line there: the
// call's name, its texts, the flag and whether a window was given,
// tab-separated, so that a test can see what reached the library.

#include "zarn/base/PostingAbi.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

void traceCall(const char *call, const void *window, const ZarnShortString *a, const ZarnShortString *b,
               const ZarnShortString *c, bool flag)
{
    const char *file = std::getenv("ZARN_POSTING_TRACE");
    if (!file || !*file)
        return;
    std::FILE *f = std::fopen(file, "a");
    if (!f)
        return;
    std::fputs(call, f);
    for (const ZarnShortString *s : {a, b, c}) {
        std::fputc('\t', f);
        if (s)
            std::fwrite(s->text, 1, s->length, f);
    }
    std::fprintf(f, "\t%d\t%d\n", flag ? 1 : 0, window ? 1 : 0);
    std::fclose(f);
}

} // namespace

ZARN_POSTING_EXPORT bool IPPurchaseOrderPosting(void *appWindow, const ZarnShortString *number,
                                                const ZarnShortString *userName, const ZarnShortString *connectPath,
                                                bool silent)
{
    traceCall("IPPurchaseOrderPosting", appWindow, number, userName, connectPath, silent);
    return false;
}

// The order-entry posting runs: the user, the connect path and the silent
// flag; traced with an empty first text.
#define ZARN_OE_POSTING_STANDIN(name)                                                                                  \
    ZARN_POSTING_EXPORT bool name(void *appWindow, const ZarnShortString *userName,                                    \
                                  const ZarnShortString *connectPath, bool silent)                                     \
    {                                                                                                                  \
        traceCall(#name, appWindow, nullptr, userName, connectPath, silent);                                           \
        return false;                                                                                                  \
    }

ZARN_OE_POSTING_STANDIN(OEInvoicePostingAll)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllByUser)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllByDepartment)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllPostable)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingSelective)
