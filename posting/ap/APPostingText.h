#pragma once
// Small shared pieces of the payables postings, beside those of the
// receivables postings they share. Internal to posting/ap.

#include "ARPostingText.h"

namespace zarn::posting::appost {

// Menu rights of the payables program that let a user post a batch whose
// journal is not printed (invoices, prepared cheques) or memos whose journal
// is not printed.
inline constexpr int kAPInvoiceOverrideRight = 28;
inline constexpr int kAPMemoOverrideRight = 29;
inline constexpr int kAPChequeOverrideRight = 30;

// `code` with every cost-centre and entity character replaced by "_": a LIKE
// pattern matching the account in any entity and cost centre.
QString AnyEntityAndCostCentre(const QString &code, const TAccountInfo *info);

} // namespace zarn::posting::appost
