// Fixed-extent tables indexed from 1, first index varying fastest, so that code reads
// like the run's own indexing: phsobs(n, s, f) of a Table<double, MAXSV, MAXST, 2>.
// Indexes are checked in builds without NDEBUG.
#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>

namespace geodesy {

template <class T, int... Ext> class Table {
    static_assert(sizeof...(Ext) >= 1 && sizeof...(Ext) <= 4, "1 to 4 dimensions");
    static constexpr std::array<int, sizeof...(Ext)> ext{Ext...};
    static constexpr std::size_t count = (std::size_t(1) * ... * std::size_t(Ext));

  public:
    static constexpr int rank = sizeof...(Ext);
    static constexpr int extent(int d) { return ext[d]; }
    static constexpr std::size_t size() { return count; }

    template <class... I> T& operator()(I... idx) { return v_[offset(int(idx)...)]; }
    template <class... I> const T& operator()(I... idx) const { return v_[offset(int(idx)...)]; }

    void fill(const T& x) { std::fill(v_.begin(), v_.end(), x); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    T* begin() { return v_.data(); }
    T* end() { return v_.data() + count; }
    const T* begin() const { return v_.data(); }
    const T* end() const { return v_.data() + count; }

  private:
    // Distance in elements between neighbours of each index.
    static constexpr std::array<std::size_t, sizeof...(Ext)> stride = [] {
        std::array<std::size_t, sizeof...(Ext)> st{};
        std::size_t n = 1;
        for (std::size_t d = 0; d < st.size(); ++d) {
            st[d] = n;
            n *= std::size_t(ext[d]);
        }
        return st;
    }();

    static void check([[maybe_unused]] int i, [[maybe_unused]] int n) {
        assert(i >= 1 && i <= n && "table index out of range");
    }

    // One sum of constant-stride terms, so that an element's place costs no loop.
    template <class... I> static std::size_t offset(I... idx) {
        static_assert(sizeof...(I) == sizeof...(Ext), "wrong number of indexes");
        return offset(std::make_index_sequence<sizeof...(Ext)>{}, idx...);
    }
    template <std::size_t... D, class... I>
    static std::size_t offset(std::index_sequence<D...>, I... idx) {
        (check(int(idx), ext[D]), ...);
        return ((std::size_t(idx - 1) * stride[D]) + ...);
    }
    std::array<T, count> v_{};
};

} // namespace geodesy
