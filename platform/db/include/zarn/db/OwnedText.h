#pragma once
// Copies of texts whose characters this process owns.
//
// A text made from a literal (QStringLiteral, QByteArrayLiteral, fromRawData)
// points at the characters where they were compiled in, and every copy of it
// points there too. A literal of a library that is loaded for one call and
// freed after it (the posting library) is gone once the library is; a cache,
// a record or an exception that outlives the call keeps such a text only as
// a copy made here. The copy costs one allocation: take it where a text is
// stored, not where it is looked up.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace zarn::db {

inline QString ownedText(const QString &text)
{
    if (text.isNull())
        return {};
    return QString(text.constData(), text.size());
}

inline QByteArray ownedBytes(const QByteArray &bytes)
{
    if (bytes.isNull())
        return {};
    return QByteArray(bytes.constData(), bytes.size());
}

// A value holding a text (or texts) as an owned copy; any other value as it is.
inline QVariant ownedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return QVariant(ownedText(value.toString()));
    case QMetaType::QByteArray:
        return QVariant(ownedBytes(value.toByteArray()));
    case QMetaType::QStringList: {
        QStringList list;
        for (const QString &s : value.toStringList())
            list.append(ownedText(s));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list.append(ownedValue(v));
        return QVariant(list);
    }
    default:
        return value;
    }
}

inline QVariantList ownedValues(const QVariantList &values)
{
    QVariantList out;
    out.reserve(values.size());
    for (const QVariant &v : values)
        out.append(ownedValue(v));
    return out;
}

} // namespace zarn::db
