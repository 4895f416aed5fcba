// A library in the posting library's place that offers every export the
// ledger programs' posting calls reach and posts nothing: each call appends
// one line to the file ZARN_POSTING_TRACE names (the export, its texts in
// argument order, then its flags and dates, and whether a window was given),
// and answers true, so that a test sees both what reached the library and
// that the answer came back.

#include "zarn/base/PostingAbi.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

void trace(const char *call, const void *window, std::initializer_list<const ZarnShortString *> texts,
           const char *rest = "")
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

#define TRACE_BATCH_EXPORT(name)                                                                                       \
    ZARN_POSTING_EXPORT bool name(void *w, const ZarnShortString *batch, const ZarnShortString *user,                 \
                                  const ZarnShortString *path)                                                         \
    {                                                                                                                  \
        trace(#name, w, {batch, user, path});                                                                          \
        return true;                                                                                                   \
    }

#define TRACE_USER_EXPORT(name)                                                                                        \
    ZARN_POSTING_EXPORT bool name(void *w, const ZarnShortString *user, const ZarnShortString *path)                   \
    {                                                                                                                  \
        trace(#name, w, {user, path});                                                                                 \
        return true;                                                                                                   \
    }

TRACE_BATCH_EXPORT(APInvoicePosting)
TRACE_BATCH_EXPORT(APPreparedChequesPosting)
TRACE_BATCH_EXPORT(ARPaymentPosting)
TRACE_BATCH_EXPORT(ARInvoicePosting)
TRACE_BATCH_EXPORT(ARRefundPosting)
TRACE_USER_EXPORT(APDRCRPosting)
TRACE_USER_EXPORT(APManualChequesPosting)
TRACE_USER_EXPORT(ARDRCRPosting)

ZARN_POSTING_EXPORT void ARInvoiceAllPosting(void *w, const ZarnShortString *user, const ZarnShortString *path)
{
    trace("ARInvoiceAllPosting", w, {user, path});
}

ZARN_POSTING_EXPORT bool APApplyCredits(void *w, const ZarnShortString *code, const ZarnShortString *user,
                                        const ZarnShortString *path, bool isCustomer)
{
    trace("APApplyCredits", w, {code, user, path}, isCustomer ? "\t1" : "\t0");
    return true;
}

ZARN_POSTING_EXPORT bool ARApplyUN(void *w, const ZarnShortString *customer, const ZarnShortString *user,
                                   const ZarnShortString *path, double date)
{
    char rest[64];
    std::snprintf(rest, sizeof rest, "\t%.6f", date);
    trace("ARApplyUN", w, {customer, user, path}, rest);
    return true;
}

ZARN_POSTING_EXPORT bool ARPaymentConfirm(void *w, double date, bool g1, bool g2, bool g3, bool g4, bool g5,
                                          const ZarnShortString *entity, const ZarnShortString *period,
                                          const ZarnShortString *user, const ZarnShortString *path)
{
    char rest[96];
    std::snprintf(rest, sizeof rest, "\t%.6f\t%d%d%d%d%d", date, g1, g2, g3, g4, g5);
    trace("ARPaymentConfirm", w, {entity, period, user, path}, rest);
    return true;
}
