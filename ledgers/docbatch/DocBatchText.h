#pragma once
// Short spellings of literal texts, amounts and labels for the batch-rules
// units, which a unity build may compile together.

#include "zarn/db/Money.h"

#include <QString>

namespace zarn::ledgers::docbatchtext {

inline QString rs(const char *s) { return QString::fromLatin1(s); }
inline db::Money cents(db::Money m) { return m.rounded(2); }
inline constexpr int kBatchLabel = 215;
inline constexpr int kInvoiceLabel = 7;
inline constexpr int kAccountLabel = 82;

} // namespace zarn::ledgers::docbatchtext
