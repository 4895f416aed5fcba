/*
 * Keeps named values in one list sorted by name, with each name held once. Reads and changes find
 * their place through lowerBound, a binary search, so whatever adds an entry must put it exactly
 * there or later searches miss it. The sorted order also shows in keys(), values() and toMap(). A
 * counter shared by all instances tallies the searches made through indexOf.
 */
#include "zarn/db/Params.h"

#include <atomic>

namespace zarn::db {

namespace {
// Relaxed order is enough, as the counter is a mere tally and guards no other data.
std::atomic<quint64> searches{0};
}

// The values may come in any order; when a name is repeated, the last value wins.
Params::Params(std::initializer_list<std::pair<QString, QVariant>> values)
{
    entries_.reserve(qsizetype(values.size()));
    for (const auto &v : values)
        insert(v.first, v.second);
}

Params::Params(const QVariantMap &map)
{
    // A map walks in name order already.
    entries_.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries_.emplace_back(it.key(), it.value());
}

QVariantMap Params::toMap() const
{
    QVariantMap map;
    for (const Entry &e : entries_)
        map.insert(e.first, e.second);
    return map;
}

// Gives the first place whose name is not less than the one sought, which may be the end, so
// callers must check both the size and the name. With a, c, e and "d", the middle c is less, then
// e is not, and the result is 2, where d would go.
qsizetype Params::lowerBound(const QString &name) const
{
    // Values given in name order (a row bound column by column) go on the end.
    if (!entries_.isEmpty() && entries_.constLast().first < name)
        return entries_.size();
    qsizetype lo = 0, hi = entries_.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (entries_.at(mid).first < name)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// value(), find() and constFind() come through here and are counted; operator[], insert, remove
// and take call lowerBound directly and are not.
qsizetype Params::indexOf(const QString &name) const
{
    searches.fetch_add(1, std::memory_order_relaxed);
    const qsizetype at = lowerBound(name);
    return at < entries_.size() && entries_.at(at).first == name ? at : -1;
}

quint64 Params::lookups()
{
    return searches.load(std::memory_order_relaxed);
}

// The fallback is for a missing name only: a null value that was stored is returned as it is.
QVariant Params::value(const QString &name, const QVariant &otherwise) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? entries_.at(at).second : otherwise;
}

// A missing name is added with an invalid value. The reference holds only until the list next
// changes.
QVariant &Params::operator[](const QString &name)
{
    const qsizetype at = lowerBound(name);
    if (at < entries_.size() && entries_.at(at).first == name)
        return entries_[at].second;
    return entries_.emplace(at, name, QVariant())->second;
}

Params::iterator Params::insert(const QString &name, const QVariant &value)
{
    const qsizetype at = lowerBound(name);
    if (at < entries_.size() && entries_.at(at).first == name) {
        entries_[at].second = value;
        return iterator(entries_.begin() + at);
    }
    // A statement's values are mostly a dozen or fewer: room for eight at
    // once, then twice as much, rather than growing one block after another.
    if (entries_.size() == entries_.capacity())
        entries_.reserve(qMax<qsizetype>(8, 2 * entries_.size()));
    return iterator(entries_.emplace(at, name, value));
}

void Params::insert(const Params &other)
{
    // The other list is sorted already and can be taken whole. Otherwise its values replace those
    // of the same name here.
    if (entries_.isEmpty()) {
        entries_ = other.entries_;
        return;
    }
    for (const Entry &e : other.entries_)
        insert(e.first, e.second);
}

qsizetype Params::remove(const QString &name)
{
    const qsizetype at = lowerBound(name);
    if (at < entries_.size() && entries_.at(at).first == name) {
        entries_.remove(at);
        return 1;
    }
    return 0;
}

// A missing name gives an invalid value, the same as a stored invalid one.
QVariant Params::take(const QString &name)
{
    const qsizetype at = lowerBound(name);
    if (at < entries_.size() && entries_.at(at).first == name)
        return entries_.takeAt(at).second;
    return QVariant();
}

QStringList Params::keys() const
{
    QStringList names;
    names.reserve(entries_.size());
    for (const Entry &e : entries_)
        names << e.first;
    return names;
}

// In the order of keys(), so equal positions belong together.
QVariantList Params::values() const
{
    QVariantList list;
    list.reserve(entries_.size());
    for (const Entry &e : entries_)
        list << e.second;
    return list;
}

Params::iterator Params::find(const QString &name)
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? iterator(entries_.begin() + at) : end();
}

Params::const_iterator Params::constFind(const QString &name) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? const_iterator(entries_.cbegin() + at) : end();
}

} // namespace zarn::db
