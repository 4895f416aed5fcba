#pragma once
// What the insert builders share about values: a text that is only blanks
// counts as empty, and amounts are bound as exact amounts.

#include "zarn/db/Money.h"

#include <QString>
#include <QVariant>

namespace zarn::sqlstatements::builders {

inline bool blank(const QString &s)
{
    return s.trimmed().isEmpty();
}

inline QVariant money(db::Money m)
{
    return QVariant::fromValue(m);
}

} // namespace zarn::sqlstatements::builders
