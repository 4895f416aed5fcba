#pragma once
// Small shared pieces of the receivables postings: verification failures,
// amounts as statement values, quoted texts and status formats. Internal to
// posting/ar.

#include "zarn/common/Format.h"
#include "zarn/db/Money.h"
#include "zarn/posting/PostingObjs.h"
#include "zarn/posting/SQLLines.h"

#include <QVariant>

namespace zarn::posting::arpost {

[[noreturn]] inline void Fail(int number, const QList<int> &inserted = {})
{
    throw EPostingVerifyFail(number, inserted);
}
[[noreturn]] inline void FailText(const QString &text)
{
    throw EPostingVerifyFail(text);
}
// A money value for a "%m" place.
inline QVariant M(db::Money m)
{
    return QVariant::fromValue(m.toDouble());
}
// Decimal text of an amount inside a statement.
inline QString Decimal(db::Money m)
{
    QString list;
    AddSQLFloat(list, m.toDouble());
    return list;
}
// A text as an SQL literal, single quotes doubled.
inline QString Quoted(const QString &text)
{
    QString list;
    AddSQLValue(list, text, true);
    return list;
}

} // namespace zarn::posting::arpost
