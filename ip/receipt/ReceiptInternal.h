#pragma once
// What the receipt builders of stock, customer and multi orders share: the
// text of a failure, the rerun test of a clash and the item row reader.

#include "zarn/common/ZarnException.h"
#include "zarn/db/Connection.h"
#include "zarn/db/Errors.h"
#include "zarn/db/Money.h"
#include "zarn/db/Query.h"

#include <QVariantMap>

namespace zarn::ip::receiptdetail {

using db::Money;

inline QString receiptErrorText(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const EZarnException *>(&e))
        return z->message();
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

inline QString r4(const char *s)
{
    return QLatin1String(s);
}


// SQLSTATE packed six bits a character, as the data layer reports it.
inline int packedState(const char *state)
{
    int packed = 0;
    for (int i = 0; state[i]; ++i)
        packed |= ((state[i] - '0') & 0x3F) << (6 * i);
    return packed;
}

// A clash the server settles by refusing one side: a deadlock, a
// serialisation failure, or (PostgreSQL) a key the other receipt inserted
// after this one looked. Run again, the list sees what the other committed.
inline bool worthRerun(const std::exception &e)
{
    const auto *db = dynamic_cast<const db::DbError *>(&e);
    if (!db)
        return false;
    const int code = db->code();
    if (code == 0)
        return false;
    if (code == packedState("40P01") || code == packedState("40001") || code == packedState("23505"))
        return true;
    const int primary = code & 0xFF;
    return code < 0x10000 && (primary == 5 || primary == 6); // SQLite busy / locked
}

struct TReceiptItemRow {
    QVariantMap v;
    QString s(const char *name) const { return v.value(QString::fromLatin1(name).toUpper()).toString(); }
    Money m(const char *name) const { return Money::fromDouble(v.value(QString::fromLatin1(name).toUpper()).toDouble()); }
    bool b(const char *name) const { return v.value(QString::fromLatin1(name).toUpper()).toBool(); }
    QVariant raw(const char *name) const { return v.value(QString::fromLatin1(name).toUpper()); }
};

// The item row by key on `con`; empty when there is none.
inline TReceiptItemRow receiptItemRow(db::Connection &con, const QString &item)
{
    TReceiptItemRow p;
    db::Query q(con.shared_from_this(), r4("SELECT * FROM ITEM WHERE ITEM = :I"));
    q.setParam(r4("I"), item);
    q.setReadOnly(true);
    q.open();
    q.first();
    if (q.eof())
        return p;
    for (const auto &f : q.fields())
        p.v.insert(f->name().toUpper(), f->value());
    return p;
}


} // namespace zarn::ip::receiptdetail
