#pragma once
// The binary interface between the programs and the posting library, which
// they load for one call at a time. Plain C types only: the library may be
// built apart from the program that loads it.

#include <cstddef>

extern "C" {

// A length-prefixed 8-bit string: `length` bytes of `text` count.
struct ZarnShortString {
    unsigned char length;
    char text[255];
};

// IPPurchaseOrderPosting, APApplyCredits and the other exports that take
// three texts and a flag: the calling program's window (a QWidget *, may be null), then the
// texts and the flag; true when posted.
typedef bool (*ZarnPostingCall)(void *appWindow, const ZarnShortString *a, const ZarnShortString *b,
                                const ZarnShortString *c, bool flag);

// The exports that take the user, the connect path and the silent flag (the
// five order-entry posting runs, IPPurchaseOrderPostingSelective).
typedef bool (*ZarnPostingUserCall)(void *appWindow, const ZarnShortString *userName,
                                    const ZarnShortString *connectPath, bool silent);

// The other signatures of the 24 exports, each named by its arguments after
// the window. Dates are day counts from 30 December 1899, the fraction the
// time of day.

// GLJournalPosting, IPAdjustmentPosting, APPreparedChequesPosting,
// APInvoicePosting, ARRefundPosting, ARInvoicePosting, ARPaymentPosting:
// the batch (empty: the user chooses one), the user and the connect path.
typedef bool (*ZarnPostingBatchCall)(void *appWindow, const ZarnShortString *batch,
                                     const ZarnShortString *userName, const ZarnShortString *connectPath);

// IPPostValueAdjustment, APManualChequesPosting, APDRCRPosting,
// ARDRCRPosting: the user and the connect path.
typedef bool (*ZarnPostingUserOnlyCall)(void *appWindow, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath);

// ARInvoiceAllPosting: as above, without a result.
typedef void (*ZarnPostingUserNoResultCall)(void *appWindow, const ZarnShortString *userName,
                                            const ZarnShortString *connectPath);

// IPStockWastage: the user, the connect path, the document's number and type.
typedef bool (*ZarnPostingDocumentCall)(void *appWindow, const ZarnShortString *userName,
                                        const ZarnShortString *connectPath, const ZarnShortString *number,
                                        const ZarnShortString *docType);

// ADChangeRoll: the user, the connect path, the document's number and type,
// the new item, then the line's record number and the stock location.
typedef bool (*ZarnPostingChangeRollCall)(void *appWindow, const ZarnShortString *userName,
                                          const ZarnShortString *connectPath, const ZarnShortString *number,
                                          const ZarnShortString *docType, const ZarnShortString *newItem,
                                          int recordNo, int itemLoc);

// ARPaymentConfirm: the date, the five payment groups, the entity, the
// period, the user and the connect path.
typedef bool (*ZarnPostingPaymentConfirmCall)(void *appWindow, double date, bool group1, bool group2, bool group3,
                                              bool group4, bool group5, const ZarnShortString *entity,
                                              const ZarnShortString *period, const ZarnShortString *userName,
                                              const ZarnShortString *connectPath);

// ARApplyUN: the customer, the user, the connect path and the date.
typedef bool (*ZarnPostingApplyUNCall)(void *appWindow, const ZarnShortString *customer,
                                       const ZarnShortString *userName, const ZarnShortString *connectPath,
                                       double date);

} // extern "C"

#define ZARN_POSTING_EXPORT extern "C" __attribute__((visibility("default")))

// The library's file in the program's own folder.
inline constexpr const char *kZarnPostingFile = "libZarnPosting.so";
