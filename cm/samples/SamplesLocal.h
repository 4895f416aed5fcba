#pragma once
// What the samples' files share and keep to themselves.

#include "zarn/db/DataSet.h"

#include <QString>
#include <QVariant>

namespace zarn::cm::local {

inline QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// A number read from the database, whatever type its column has.
inline double num(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    return db::coerceToField(db::FieldType::Double, 0, v).toDouble();
}

} // namespace zarn::cm::local
