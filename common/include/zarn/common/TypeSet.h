/*
 * Keeps one bit per enumerator in a std::bitset, so union, difference and intersection are plain
 * bitwise operations on whole sets. A value outside 0 to N-1 is ignored when inserted or removed
 * and reported as absent when asked for. Iteration hands out integer codes, not enumerators.
 */
#pragma once
// A set over a small enumeration (values 0 .. N-1), as the document-type and
// item-type sets are passed around.

#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace zarn {

template <typename E, std::size_t N>
class TypeSet {
public:
    constexpr TypeSet() = default;
    TypeSet(std::initializer_list<E> values)
    {
        for (E v : values)
            insert(v);
    }
    static TypeSet range(E first, E last)
    {
        TypeSet s;
        // Both ends are included. The test against N clips a last beyond the set, and a first
        // above last gives an empty set.
        for (std::size_t i = std::size_t(first); i <= std::size_t(last) && i < N; ++i)
            s.bits_.set(i);
        return s;
    }

    // The bound is tested first because bitset::test throws std::out_of_range from N up.
    bool contains(E v) const { return std::size_t(v) < N && bits_.test(std::size_t(v)); }
    bool containsCode(int code) const { return code >= 0 && std::size_t(code) < N && bits_.test(std::size_t(code)); }
    TypeSet &insert(E v)
    {
        if (std::size_t(v) < N)
            bits_.set(std::size_t(v));
        return *this;
    }
    TypeSet &remove(E v)
    {
        if (std::size_t(v) < N)
            bits_.reset(std::size_t(v));
        return *this;
    }
    int count() const { return int(bits_.count()); }
    bool isEmpty() const { return bits_.none(); }

    TypeSet operator+(const TypeSet &o) const { TypeSet r; r.bits_ = bits_ | o.bits_; return r; }
    // Members of o missing here have no effect: {0, 1, 5} - {1, 8} gives {0, 5}.
    TypeSet operator-(const TypeSet &o) const { TypeSet r; r.bits_ = bits_ & ~o.bits_; return r; }
    TypeSet operator*(const TypeSet &o) const { TypeSet r; r.bits_ = bits_ & o.bits_; return r; }
    bool operator==(const TypeSet &o) const { return bits_ == o.bits_; }

    // Members in ascending order, as codes.
    template <typename F>
    void forEach(F f) const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (bits_.test(i))
                f(int(i));
    }

private:
    std::bitset<N> bits_;
};

} // namespace zarn
