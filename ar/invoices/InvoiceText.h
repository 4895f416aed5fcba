#pragma once
// Short spellings of literal texts and numbered texts for the invoice batch
// units, which a unity build compiles together.

#include "zarn/common/Messages.h"
#include "zarn/db/Money.h"

#include <QString>

namespace zarn::ar::invtext {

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

} // namespace zarn::ar::invtext
