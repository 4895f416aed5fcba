#pragma once
// The named values a statement binds (names without the leading ':').
//
// One flat list of name/value pairs kept in name order, shared on copy: a
// statement's values are one block, not a tree node and a key per value, and
// handing them from layer to layer copies nothing. It answers the map calls
// its users make (insert, value, contains, [], iteration in name order with
// key() and value(), walking the values by range-for), so a map's callers read
// the same; a QVariantMap converts to it and back.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

namespace zarn::db {

class Params {
public:
    using Entry = std::pair<QString, QVariant>;
    using key_type = QString;
    using mapped_type = QVariant;
    using size_type = qsizetype;

    class iterator;
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = QVariant;
        using difference_type = qsizetype;
        using pointer = const QVariant *;
        using reference = const QVariant &;
        const_iterator() = default;
        const QString &key() const { return it_->first; }
        const QVariant &value() const { return it_->second; }
        const QVariant &operator*() const { return it_->second; }
        const QVariant *operator->() const { return &it_->second; }
        const_iterator &operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto was = *this; ++it_; return was; }
        const_iterator &operator--() { --it_; return *this; }
        const_iterator operator--(int) { auto was = *this; --it_; return was; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.it_ == b.it_; }
        friend bool operator!=(const const_iterator &a, const const_iterator &b) { return a.it_ != b.it_; }

    private:
        friend class Params;
        friend class iterator;
        explicit const_iterator(QList<Entry>::const_iterator it) : it_(it) {}
        QList<Entry>::const_iterator it_{};
    };

    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = QVariant;
        using difference_type = qsizetype;
        using pointer = QVariant *;
        using reference = QVariant &;
        iterator() = default;
        const QString &key() const { return it_->first; }
        QVariant &value() const { return it_->second; }
        QVariant &operator*() const { return it_->second; }
        QVariant *operator->() const { return &it_->second; }
        iterator &operator++() { ++it_; return *this; }
        iterator operator++(int) { auto was = *this; ++it_; return was; }
        iterator &operator--() { --it_; return *this; }
        iterator operator--(int) { auto was = *this; --it_; return was; }
        operator const_iterator() const { return const_iterator(QList<Entry>::const_iterator(it_)); }
        friend bool operator==(const iterator &a, const iterator &b) { return a.it_ == b.it_; }
        friend bool operator!=(const iterator &a, const iterator &b) { return a.it_ != b.it_; }

    private:
        friend class Params;
        explicit iterator(QList<Entry>::iterator it) : it_(it) {}
        QList<Entry>::iterator it_{};
    };
    using ConstIterator = const_iterator;
    using Iterator = iterator;

    Params() = default;
    // A name given twice keeps its last value, as a map's would.
    Params(std::initializer_list<std::pair<QString, QVariant>> values);
    Params(const QVariantMap &map); // NOLINT: callers that build a map pass it as it is
    QVariantMap toMap() const;
    operator QVariantMap() const { return toMap(); }

    qsizetype size() const { return entries_.size(); }
    qsizetype count() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    bool empty() const { return entries_.isEmpty(); }
    void clear() { entries_.clear(); }
    // Room for `n` values in one block, when their number is known.
    void reserve(qsizetype n) { entries_.reserve(n); }
    qsizetype capacity() const { return entries_.capacity(); }

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QVariant value(const QString &name, const QVariant &otherwise = QVariant()) const;
    const QVariant operator[](const QString &name) const { return value(name); }
    QVariant &operator[](const QString &name);
    iterator insert(const QString &name, const QVariant &value);
    // Every value of `other` in, a name both hold taking `other`'s.
    void insert(const Params &other);
    qsizetype remove(const QString &name);
    QVariant take(const QString &name);
    QStringList keys() const;
    QVariantList values() const;

    iterator begin() { return iterator(entries_.begin()); }
    iterator end() { return iterator(entries_.end()); }
    const_iterator begin() const { return const_iterator(entries_.cbegin()); }
    const_iterator end() const { return const_iterator(entries_.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    iterator find(const QString &name);
    const_iterator find(const QString &name) const { return constFind(name); }
    const_iterator constFind(const QString &name) const;

    // The pairs by place (in name order), for binding by position.
    const Entry &at(qsizetype i) const { return entries_.at(i); }
    // The place of `name` among the pairs, -1 when absent. Counted: binding
    // a kept statement again finds its values by place, not by name.
    qsizetype indexOf(const QString &name) const;
    // Names looked up so far by this program (every thread): what a bound
    // statement costs in searches, in numbers a test can compare.
    static quint64 lookups();

    friend bool operator==(const Params &a, const Params &b) { return a.entries_ == b.entries_; }
    friend bool operator!=(const Params &a, const Params &b) { return !(a == b); }

private:
    // Where `name` stands, or where it would be put.
    qsizetype lowerBound(const QString &name) const;
    QList<Entry> entries_;
};

} // namespace zarn::db
