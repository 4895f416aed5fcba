#pragma once
// Short spellings of literal and numbered texts for the supplier invoice
// batch units, which a unity build may compile together.

#include "zarn/common/Messages.h"
#include "zarn/db/Money.h"

#include <QString>
#include <QVariant>

namespace zarn::ap::invtext {

inline QString rs(const char *s) { return QString::fromLatin1(s); }
inline QString res(int n) { return LoadZarnResString(n); }

// A sum or amount read by a statement: exact where the backend gives text.
inline db::Money moneyOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.userType() == qMetaTypeId<db::Money>())
        return v.value<db::Money>();
    return db::Money::parse(v.toString()).value_or(db::Money::fromDouble(v.toDouble()));
}

inline db::Money cents(db::Money m) { return m.rounded(2); }

// Common right 58: the tax treatment of supplier invoices.
inline constexpr int kRightTaxTreatment = 58;

inline constexpr int kInvoiceLabel = 7;
inline constexpr int kAccountLabel = 82;
// The descriptions of the generated lines.
inline const char *const kDiscountText = "Prompt Payment Discount for Inv : ";
inline const char *const kTaxText = "GST for : ";
inline const char *const kWithholdingText = "To W/Holding Tax Account : ";

} // namespace zarn::ap::invtext
