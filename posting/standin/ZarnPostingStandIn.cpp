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

// The other signatures, traced the same way: the texts in argument order,
// then the numbers, flags and dates as the last fields.
namespace {

void traceTexts(const char *call, const void *window, std::initializer_list<const ZarnShortString *> texts,
                const char *rest)
{
    const char *file = std::getenv("ZARN_POSTING_TRACE");
    if (!file || !*file)
        return;
    std::FILE *f = std::fopen(file, "a");
    if (!f)
        return;
    std::fputs(call, f);
    for (const ZarnShortString *s : texts) {
        std::fputc('\t', f);
        std::fwrite(s->text, 1, s->length, f);
    }
    std::fprintf(f, "%s\t%d\n", rest, window ? 1 : 0);
    std::fclose(f);
}

} // namespace

#define ZARN_BATCH_STANDIN(name)                                                                                       \
    ZARN_POSTING_EXPORT bool name(void *appWindow, const ZarnShortString *batch, const ZarnShortString *userName,      \
                                  const ZarnShortString *connectPath)                                                  \
    {                                                                                                                  \
        traceTexts(#name, appWindow, {batch, userName, connectPath}, "");                                              \
        return false;                                                                                                  \
    }

ZARN_BATCH_STANDIN(GLJournalPosting)
ZARN_BATCH_STANDIN(ARRefundPosting)

ZARN_POSTING_EXPORT bool APDRCRPosting(void *appWindow, const ZarnShortString *userName,
                                       const ZarnShortString *connectPath)
{
    traceTexts("APDRCRPosting", appWindow, {userName, connectPath}, "");
    return false;
}

ZARN_POSTING_EXPORT void ARInvoiceAllPosting(void *appWindow, const ZarnShortString *userName,
                                             const ZarnShortString *connectPath)
{
    traceTexts("ARInvoiceAllPosting", appWindow, {userName, connectPath}, "");
}

ZARN_POSTING_EXPORT bool IPStockWastage(void *appWindow, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, const ZarnShortString *number,
                                        const ZarnShortString *docType)
{
    traceTexts("IPStockWastage", appWindow, {userName, connectPath, number, docType}, "");
    return false;
}

ZARN_POSTING_EXPORT bool ADChangeRoll(void *appWindow, const ZarnShortString *userName,
                                      const ZarnShortString *connectPath, const ZarnShortString *number,
                                      const ZarnShortString *docType, const ZarnShortString *newItem, int recordNo,
                                      int itemLoc)
{
    char rest[64];
    std::snprintf(rest, sizeof rest, "\t%d\t%d", recordNo, itemLoc);
    traceTexts("ADChangeRoll", appWindow, {userName, connectPath, number, docType, newItem}, rest);
    return false;
}

ZARN_POSTING_EXPORT bool ARPaymentConfirm(void *appWindow, double date, bool g1, bool g2, bool g3, bool g4, bool g5,
                                          const ZarnShortString *entity, const ZarnShortString *period,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    char rest[96];
    std::snprintf(rest, sizeof rest, "\t%.6f\t%d%d%d%d%d", date, g1, g2, g3, g4, g5);
    traceTexts("ARPaymentConfirm", appWindow, {entity, period, userName, connectPath}, rest);
    return false;
}

ZARN_POSTING_EXPORT bool ARApplyUN(void *appWindow, const ZarnShortString *customer, const ZarnShortString *userName,
                                   const ZarnShortString *connectPath, double date)
{
    char rest[64];
    std::snprintf(rest, sizeof rest, "\t%.6f", date);
    traceTexts("ARApplyUN", appWindow, {customer, userName, connectPath}, rest);
    return false;
}
