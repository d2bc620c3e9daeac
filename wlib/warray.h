// Resizable array of the window layer, indexed from 0.
#pragma once

#include <cstddef>
#include <vector>

template <class T> class WArray {
  public:
    // A count of zero or less empties the array; growing appends default-constructed elements.
    void SetCount(int count) { items_.resize(count > 0 ? static_cast<std::size_t>(count) : 0); }
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Add(const T& item) { items_.push_back(item); }
    // Indexing goes through at(): a negative index becomes a huge size, so it throws
    // std::out_of_range, as does one past the end.
    T& operator[](int i) { return items_.at(static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }

  private:
    std::vector<T> items_;
};
