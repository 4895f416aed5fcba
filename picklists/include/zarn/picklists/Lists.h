#pragma once
// Typed lists that travel between a module program and the pick-list library:
// the caller creates a list, a pick call fills it, the caller reads and frees
// it. Programs use the same classes for their own data, so there is exactly
// one definition of each, here.

#include "zarn/db/Money.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zarn::picklists {

// A list of values with the operations of the old pointer lists; indices are
// zero-based, and an index outside the list raises std::out_of_range.
template <typename T>
class TValueList {
public:
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

    // Appends Value and answers its index.
    int Add(T value)
    {
        items_.push_back(value);
        return Count() - 1;
    }
    // Inserts Value at Index (Index may equal Count).
    void Insert(int index, T value)
    {
        if (index < 0 || index > Count())
            throw std::out_of_range("list index out of bounds");
        items_.insert(items_.begin() + index, value);
    }
    void Delete(int index) { items_.erase(items_.begin() + checked(index)); }
    T Get(int index) const { return items_[checked(index)]; }
    void Put(int index, T value) { items_[checked(index)] = value; }
    // Index of the first entry equal to Value; -1 when absent.
    int IndexOf(T value) const
    {
        for (int i = 0; i < Count(); ++i)
            if (items_[std::size_t(i)] == value)
                return i;
        return -1;
    }
    // Deletes the first entry equal to Value; answers its index (-1 when absent).
    int Remove(T value)
    {
        const int i = IndexOf(value);
        if (i >= 0)
            Delete(i);
        return i;
    }
    // Deletes the first entry equal to Value and answers Value; answers the
    // zero value when absent, which the caller cannot tell from an extracted 0.
    T Extract(T value)
    {
        const int i = IndexOf(value);
        if (i < 0)
            return T();
        Delete(i);
        return value;
    }
    T First() const { return Get(0); }
    T Last() const { return Get(Count() - 1); }

private:
    std::size_t checked(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("list index out of bounds");
        return std::size_t(index);
    }
    std::vector<T> items_;
};

// 32-bit integers (record numbers, keys of picked rows).
class TIntegerList : public TValueList<qint32> {};
// Money amounts; they compare by value, so 12.3400 finds 12.34.
class TCurrencyList : public TValueList<db::Money> {};

// Root of the items a TSimpleObjList makes.
class TSimpleObj {
public:
    TSimpleObj() = default;
    virtual ~TSimpleObj() = default;
    TSimpleObj(const TSimpleObj &) = delete;
    TSimpleObj &operator=(const TSimpleObj &) = delete;
};

// Owns items of one class, which each descendant fixes in its constructor
// with SetItemClass<Item>(). An item may itself be a TSimpleObjList, which
// builds trees (an order holding lines holding cuts).
class TSimpleObjList : public TSimpleObj {
public:
    TSimpleObjList() = default;
    ~TSimpleObjList() override { Clear(); }

    // Makes one item of the item class, appends it and answers it (owned by
    // the list).
    virtual TSimpleObj *Add();
    // Frees every item, first to last.
    virtual void Clear();
    int GetCount() const { return int(items_.size()); }
    // Item Index, or null when there is no such item.
    TSimpleObj *GetList(int index) const
    {
        return index >= 0 && index < GetCount() ? items_[std::size_t(index)].get() : nullptr;
    }

protected:
    template <typename Item>
    void SetItemClass()
    {
        itemClass_ = [] { return std::unique_ptr<TSimpleObj>(new Item()); };
    }

private:
    std::function<std::unique_ptr<TSimpleObj>()> itemClass_;
    std::vector<std::unique_ptr<TSimpleObj>> items_;
};

} // namespace zarn::picklists
