// A library in the posting library's place that offers every export the
// ledger programs' posting calls reach and posts nothing: each call appends
// one line to the file ZARN_POSTING_TRACE names (the export, its texts in
// argument order, then its flags and dates, and whether a window was given),
// and answers true, so that a test sees both what reached the library and
// that the answer came back.

#include "zarn/base/PostingAbi.h"
#include "zarn/base/PostingTraceWrite.h"

#include <initializer_list>

using zarn::postingtrace::WriteTraceLine;

#define TRACE_BATCH_EXPORT(name)                                                                                       \
    ZARN_POSTING_EXPORT bool name(void *w, const ZarnShortString *batch, const ZarnShortString *user,                 \
                                  const ZarnShortString *path)                                                         \
    {                                                                                                                  \
        WriteTraceLine(#name, w, {batch, user, path});                                                                          \
        return true;                                                                                                   \
    }

#define TRACE_USER_EXPORT(name)                                                                                        \
    ZARN_POSTING_EXPORT bool name(void *w, const ZarnShortString *user, const ZarnShortString *path)                   \
    {                                                                                                                  \
        WriteTraceLine(#name, w, {user, path});                                                                                 \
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
    WriteTraceLine("ARInvoiceAllPosting", w, {user, path});
}

ZARN_POSTING_EXPORT bool APApplyCredits(void *w, const ZarnShortString *code, const ZarnShortString *user,
                                        const ZarnShortString *path, bool isCustomer)
{
    WriteTraceLine("APApplyCredits", w, {code, user, path}, isCustomer ? "\t1" : "\t0");
    return true;
}

ZARN_POSTING_EXPORT bool ARApplyUN(void *w, const ZarnShortString *customer, const ZarnShortString *user,
                                   const ZarnShortString *path, double date)
{
    char rest[64];
    std::snprintf(rest, sizeof rest, "\t%s", zarn::postingtrace::TraceDate(date).text);
    WriteTraceLine("ARApplyUN", w, {customer, user, path}, rest);
    return true;
}

ZARN_POSTING_EXPORT bool ARPaymentConfirm(void *w, double date, bool g1, bool g2, bool g3, bool g4, bool g5,
                                          const ZarnShortString *entity, const ZarnShortString *period,
                                          const ZarnShortString *user, const ZarnShortString *path)
{
    char rest[96];
    std::snprintf(rest, sizeof rest, "\t%s\t%d%d%d%d%d", zarn::postingtrace::TraceDate(date).text, g1, g2, g3, g4, g5);
    WriteTraceLine("ARPaymentConfirm", w, {entity, period, user, path}, rest);
    return true;
}
