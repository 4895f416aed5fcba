#pragma once
// The Inventory/Purchasing program's calls into the posting library, one per
// export, each with the library's own argument order. The library is loaded
// for the call and freed after it (base/Posting.h): a library that is missing
// raises "Zarn Posting DLL not found."; an export that is missing answers
// false and shows nothing. Purchase order `number`s cross unchanged, leading
// blanks and all. Posting a single purchase order is PostPurchaseOrder of the
// kit.

#include <QString>

namespace zarn::ip {

// IPPurchaseOrderPostingSelective: the library lets the user choose the orders.
bool PostPurchaseOrdersSelective(const QString &userName, const QString &connectPath);
// IPAdjustmentPosting: an empty batch lets the library offer the batches.
bool CallIPAdjustmentPosting(const QString &batch, const QString &userName, const QString &connectPath);
// IPPostValueAdjustment.
bool PostValueAdjustments(const QString &userName, const QString &connectPath);
// IPStockWastage for the order document `number` of type letter `docType`.
bool CallIPStockWastage(const QString &userName, const QString &connectPath, const QString &number,
                        const QString &docType);

} // namespace zarn::ip
