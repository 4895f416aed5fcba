// Stand-in for the posting library until the posting engine is built. It
// offers the calls the programs make, but posts nothing, so each answers
// false and the caller tells the user that nothing was posted. With
// ZARN_POSTING_TRACE naming a file, each call appends one line there: the
// call's name, its texts, the flag and whether a window was given,
// tab-separated, so that a test can see what reached the library.

#include "zarn/base/PostingAbi.h"
#include "zarn/base/PostingTraceWrite.h"

#include <initializer_list>

namespace {

// Serves the calls that carry at most three texts and one flag. A null text pointer is handed on
// as it is: the order-entry runs pass one first, so that user, path and flag keep the same
// positions in the line as for IPPurchaseOrderPosting and APApplyCredits.
void traceCall(const char *call, const void *window, const ZarnShortString *a, const ZarnShortString *b,
               const ZarnShortString *c, bool flag)
{
    // The last argument carries its own leading tab, so a set flag goes out as "\t1". The braced
    // list refers to a temporary array that lasts only until this statement ends.
    zarn::postingtrace::WriteTraceLine(call, window, {a, b, c}, flag ? "\t1" : "\t0");
}

} // namespace

// The number comes before the user and the path here, while IPStockWastage and ADChangeRoll take
// it after them. The trace keeps each call's own order.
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

// Each line expands to a whole function, so it takes no semicolon. The macro turns the same word
// into the traced text, so the name in the trace cannot drift from the exported one.
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAll)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllByUser)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllByDepartment)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingAllPostable)
ZARN_OE_POSTING_STANDIN(OEInvoicePostingSelective)

// The other signatures, traced the same way: the texts in argument order,
// then the numbers, flags and dates as the last fields.
using zarn::postingtrace::WriteTraceLine;

// These calls have no flag, so they skip traceCall, which would add a "\t0" field that no caller
// passed. The empty last argument adds nothing after the three texts.
#define ZARN_BATCH_STANDIN(name)                                                                                       \
    ZARN_POSTING_EXPORT bool name(void *appWindow, const ZarnShortString *batch, const ZarnShortString *userName,      \
                                  const ZarnShortString *connectPath)                                                  \
    {                                                                                                                  \
        WriteTraceLine(#name, appWindow, {batch, userName, connectPath}, "");                                              \
        return false;                                                                                                  \
    }

// With one signature shared by all four, only the traced name tells them apart.
ZARN_BATCH_STANDIN(GLJournalPosting)
ZARN_BATCH_STANDIN(ARRefundPosting)
ZARN_BATCH_STANDIN(APInvoicePosting)
ZARN_BATCH_STANDIN(APPreparedChequesPosting)

ZARN_POSTING_EXPORT bool APManualChequesPosting(void *appWindow, const ZarnShortString *userName,
                                                const ZarnShortString *connectPath)
{
    // With no batch to name, the user is the first text here. A test has to know the call before
    // it can tell what a field holds.
    WriteTraceLine("APManualChequesPosting", appWindow, {userName, connectPath}, "");
    return false;
}

ZARN_POSTING_EXPORT bool APApplyCredits(void *appWindow, const ZarnShortString *id, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, bool isCustomer)
{
    // The flag field holds isCustomer here, not a silent flag as in the other calls that go
    // through traceCall.
    traceCall("APApplyCredits", appWindow, id, userName, connectPath, isCustomer);
    return false;
}

ZARN_POSTING_EXPORT bool APDRCRPosting(void *appWindow, const ZarnShortString *userName,
                                       const ZarnShortString *connectPath)
{
    WriteTraceLine("APDRCRPosting", appWindow, {userName, connectPath}, "");
    return false;
}

ZARN_POSTING_EXPORT bool ARDRCRPosting(void *appWindow, const ZarnShortString *userName,
                                       const ZarnShortString *connectPath)
{
    WriteTraceLine("ARDRCRPosting", appWindow, {userName, connectPath}, "");
    return false;
}

// Returns nothing, so the caller gets no false to act on and the trace line is the only result.
ZARN_POSTING_EXPORT void ARInvoiceAllPosting(void *appWindow, const ZarnShortString *userName,
                                             const ZarnShortString *connectPath)
{
    WriteTraceLine("ARInvoiceAllPosting", appWindow, {userName, connectPath}, "");
}

ZARN_POSTING_EXPORT bool IPStockWastage(void *appWindow, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, const ZarnShortString *number,
                                        const ZarnShortString *docType)
{
    WriteTraceLine("IPStockWastage", appWindow, {userName, connectPath, number, docType}, "");
    return false;
}

ZARN_POSTING_EXPORT bool ADChangeRoll(void *appWindow, const ZarnShortString *userName,
                                      const ZarnShortString *connectPath, const ZarnShortString *number,
                                      const ZarnShortString *docType, const ZarnShortString *newItem, int recordNo,
                                      int itemLoc)
{
    // Two tabs, two 32-bit numbers of at most 11 characters each and the terminator need 25 bytes,
    // so nothing is cut off.
    char rest[64];
    // Record 12 at location 3 gives "\t12\t3".
    std::snprintf(rest, sizeof rest, "\t%d\t%d", recordNo, itemLoc);
    WriteTraceLine("ADChangeRoll", appWindow, {userName, connectPath, number, docType, newItem}, rest);
    return false;
}

// The date and the five flags come before the texts in the signature but after them in the trace.
ZARN_POSTING_EXPORT bool ARPaymentConfirm(void *appWindow, double date, bool g1, bool g2, bool g3, bool g4, bool g5,
                                          const ZarnShortString *entity, const ZarnShortString *period,
                                          const ZarnShortString *userName, const ZarnShortString *connectPath)
{
    char rest[96];
    // The five flags form one field without separators: g1 and g3 alone set give "10100". The
    // TraceDate temporary lives until the end of this statement, so its text is used here at once
    // and not kept.
    std::snprintf(rest, sizeof rest, "\t%s\t%d%d%d%d%d", zarn::postingtrace::TraceDate(date).text, g1, g2, g3, g4, g5);
    WriteTraceLine("ARPaymentConfirm", appWindow, {entity, period, userName, connectPath}, rest);
    return false;
}

ZARN_POSTING_EXPORT bool ARApplyUN(void *appWindow, const ZarnShortString *customer, const ZarnShortString *userName,
                                   const ZarnShortString *connectPath, double date)
{
    char rest[64];
    // Here the date is the only field after the texts, with its tab written in the format.
    std::snprintf(rest, sizeof rest, "\t%s", zarn::postingtrace::TraceDate(date).text);
    WriteTraceLine("ARApplyUN", appWindow, {customer, userName, connectPath}, rest);
    return false;
}

// The Inventory/Purchasing program's calls: purchase orders chosen in the
// library, adjustment batches, value adjustments.
ZARN_OE_POSTING_STANDIN(IPPurchaseOrderPostingSelective)
ZARN_BATCH_STANDIN(IPAdjustmentPosting)

ZARN_POSTING_EXPORT bool IPPostValueAdjustment(void *appWindow, const ZarnShortString *userName,
                                               const ZarnShortString *connectPath)
{
    WriteTraceLine("IPPostValueAdjustment", appWindow, {userName, connectPath}, "");
    return false;
}
