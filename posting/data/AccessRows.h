#pragma once
// Row helpers the data-access module's sources share: key normalisation to
// the declared column width and one bound query read into a callback.
// Private to posting/data.

#include "zarn/base/StrUtil.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"
#include "zarn/db/Schema.h"

#include <functional>
#include <memory>

namespace zarn::posting::rows {

inline int columnSize(const char *table, const char *field)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(QLatin1String(table));
    const db::FieldDef *f = def ? def->field(QLatin1String(field)) : nullptr;
    return f ? f->size : 0;
}

// Upper case, trimmed, right-justified to the key column.
inline QString norm(const char *table, const char *field, const QString &key)
{
    return RightJustify(key.trimmed().toUpper(), columnSize(table, field));
}

inline bool declared(const char *table, const QString &field)
{
    const db::TableDef *def = db::SchemaRegistry::instance().find(QLatin1String(table));
    return def && def->field(field);
}

// Opens `sql` with `params` and hands the first row to `read`; false when
// the query has no row.
inline bool firstRow(const db::ConnectionPtr &con, const QString &sql, const db::Params &params,
                     const std::function<void(db::Query &)> &read = {})
{
    db::Query q(con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.isEmpty())
        return false;
    if (read)
        read(q);
    return true;
}

// Opens `sql` with `params` and hands every row to `read`, in query order.
inline void eachRow(const db::ConnectionPtr &con, const QString &sql, const db::Params &params,
                    const std::function<void(db::Query &)> &read)
{
    db::Query q(con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    for (q.first(); !q.eof(); q.next())
        read(q);
}

// Opens `sql`, whose "%1" stands for a list of bound places, once for
// every slice of `values` (a statement binds only so many values) and hands
// every row to `read`, slice by slice in query order.
inline void eachRowIn(const db::ConnectionPtr &con, const QString &sql, const QStringList &values,
                      const std::function<void(db::Query &)> &read)
{
    constexpr qsizetype kSlice = 500;
    for (qsizetype at = 0; at < values.size(); at += kSlice) {
        const QStringList slice = values.mid(at, kSlice);
        QStringList places;
        db::Params p;
        for (qsizetype i = 0; i < slice.size(); ++i) {
            places << QStringLiteral(":R%1").arg(i);
            p.insert(QStringLiteral("R%1").arg(i), slice[i]);
        }
        eachRow(con, sql.arg(places.join(QStringLiteral(", "))), p, read);
    }
}

inline db::Params one(const char *name, const QVariant &value)
{
    return {{QLatin1String(name), value}};
}

inline QString str(db::Query &q, const char *f)
{
    return q[QLatin1String(f)].asString();
}
inline bool flag(db::Query &q, const char *f)
{
    return q[QLatin1String(f)].asBoolean();
}
inline Money money(db::Query &q, const char *f)
{
    return q[QLatin1String(f)].asMoney();
}

template <typename Info>
Info &made(std::unique_ptr<Info> &info)
{
    if (!info)
        info = std::make_unique<Info>();
    return *info;
}

} // namespace zarn::posting::rows
