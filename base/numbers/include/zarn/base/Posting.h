#pragma once
// The call into the posting library. The library is loaded for the length
// of one call from the program's own folder, by its absolute file name (never
// through the library search path), and freed again whatever happens.

#include <QDateTime>
#include <QString>

#include <array>

namespace zarn {

// The posting library's absolute file name: the program's folder, unless
// SetPostingLibraryFile named another.
QString PostingLibraryFile();
// Points the call at another build of the library (tests); an empty name
// restores the program's folder. A name that is not absolute is never loaded.
void SetPostingLibraryFile(const QString &file);

// Loads the library and calls `exportName` with the active window, the three
// texts (at most 255 bytes each, else EZarnException 6003 before anything is
// loaded) and `silent`. A library that cannot be loaded raises
// EZarnException "Zarn Posting DLL not found."; a library without the export
// answers false and nothing is called.
bool CallPostingFunction(const QString &number, const QString &userName, const QString &dataPath,
                         const QString &exportName, bool silent);

// The same for the exports that take only the user, the connect path and
// the silent flag.
bool CallPostingDllSilent(const QString &userName, const QString &connectPath, bool silent,
                          const QString &exportName);

// Whether the posting library answers `exportName`: false only when the
// library loads and lacks that export, so that a command calling it can stay
// off rather than end in silence; a library that cannot be loaded is told
// when called, so its commands stay usable. Asked once per library file.
bool PostingExportOffered(const QString &exportName);

// One typed call per signature of the library's exports (PostingAbi.h),
// loading as CallPostingFunction does: texts over 255 bytes are refused
// before loading, a library that is missing raises, an export that is
// absent answers false and nothing is called. The first argument names the
// export where several share the signature.
bool CallPostingBatch(const QString &exportName, const QString &batch, const QString &userName,
                      const QString &connectPath);
bool CallPostingUser(const QString &exportName, const QString &userName, const QString &connectPath);
// ARInvoiceAllPosting gives no result: true when the export was called.
bool CallPostingUserNoResult(const QString &exportName, const QString &userName, const QString &connectPath);
bool CallPostingDocument(const QString &exportName, const QString &userName, const QString &connectPath,
                         const QString &number, const QString &docType);
bool CallPostingChangeRoll(const QString &userName, const QString &connectPath, const QString &number,
                           const QString &docType, const QString &newItem, int recordNo, int itemLoc);
bool CallPostingPaymentConfirm(const QDateTime &date, const std::array<bool, 5> &groups, const QString &entity,
                               const QString &period, const QString &userName, const QString &connectPath);
bool CallPostingApplyUN(const QString &customer, const QString &userName, const QString &connectPath,
                        const QDateTime &date);

// Dates cross the library boundary as day counts from 30 December 1899, the
// fraction the time of day (local time, to the millisecond).
double PostingDayCount(const QDateTime &date);
QDateTime PostingDateTime(double dayCount);

// Posts purchase order `number` for `userName` on its own connection to
// `dataPath` (export IPPurchaseOrderPosting); true when posted.
bool PostPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath, bool silent);

// Posts a purchase order just raised from an order document, silently; when
// it is not posted, whether the library failed or answered false, the user is
// told with message 6323 carrying the failure's text (or the order's number
// when the library answered without posting). Answers
// whether it was posted; the caller goes on with its next purchase order.
bool PostRaisedPurchaseOrder(const QString &number, const QString &userName, const QString &dataPath);

} // namespace zarn
