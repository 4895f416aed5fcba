#pragma once
// Rows of a query as texts a test compares whole: the named columns joined
// by "|", NULL as "-", amounts to the cent, dates as YYYY-MM-DD and texts in
// single quotes (so blanks and empty texts show).

#include "zarn/db/DataSet.h"
#include "zarn/db/Query.h"

#include <QStringList>
#include <initializer_list>

namespace zarn::test {

inline QString FieldText(const db::Field &f)
{
    if (f.isNull())
        return QStringLiteral("-");
    if (f.type() == db::FieldType::Money)
        return f.asMoney().toString();
    if (f.type() == db::FieldType::Date)
        return f.asDate().toString(Qt::ISODate);
    return QStringLiteral("'%1'").arg(f.asString());
}

// Opens `q` when it is not open and reads every row from the first.
inline QStringList RowTexts(db::Query &q, std::initializer_list<const char *> columns)
{
    if (!q.isActive())
        q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (const char *c : columns)
            row << FieldText(q[QLatin1String(c)]);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace zarn::test
