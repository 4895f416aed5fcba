#pragma once
// The short way the conversion files write field and statement texts.

#include "zarn/db/Money.h"

#include <QString>
#include <QVariant>

namespace zarn::ad {

inline QString s(const char *text)
{
    return QLatin1String(text);
}

// A value read into a row map, as an amount (amount columns come as Money).
inline db::Money moneyOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<db::Money>())
        return v.value<db::Money>();
    return db::Money::fromDouble(v.toDouble());
}

} // namespace zarn::ad
