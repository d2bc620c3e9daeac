// Fixed-extent tables indexed from 1, first index varying fastest, so that code reads
// like the run's own indexing: phsobs(n, s, f) of a Table<double, MAXSV, MAXST, 2>.
// Indexes are checked in builds without NDEBUG.
#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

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
    template <class... I> static std::size_t offset(I... idx) {
        static_assert(sizeof...(I) == sizeof...(Ext), "wrong number of indexes");
        const int in[] = {idx...};
        std::size_t off = 0, stride = 1;
        for (int d = 0; d < rank; ++d) {
            assert(in[d] >= 1 && in[d] <= ext[d] && "table index out of range");
            off += std::size_t(in[d] - 1) * stride;
            stride *= std::size_t(ext[d]);
        }
        return off;
    }
    std::array<T, count> v_{};
};

} // namespace geodesy
