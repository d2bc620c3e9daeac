#include "heapsort.h"

#include <algorithm>
#include <utility>

#include "fixed.h"

namespace geodesy {

namespace {

// Heapsort with one held element as the only extra storage (moved, so a text is held
// whole and nothing is allocated).
template <class T, class Less> void heapsort(std::span<T> a, int ndim, int n, Less less) {
    n = std::min({n, ndim, int(a.size())});
    if (n < 2)
        return;
    const auto at = [a](int i) -> T& { return a[std::size_t(i - 1)]; };
    int l = n / 2 + 1, r = n;
    for (;;) {
        T held;
        if (l > 1) {
            --l;
            held = std::move(at(l));
        } else {
            held = std::move(at(r));
            at(r) = std::move(at(1));
            if (--r == 1) {
                at(1) = std::move(held);
                return;
            }
        }
        // Sift the held element down from l.
        int i = l, j = 2 * l;
        while (j <= r) {
            if (j < r && less(at(j), at(j + 1)))
                ++j;
            if (!less(held, at(j)))
                break;
            at(i) = std::move(at(j));
            i = j;
            j *= 2;
        }
        at(i) = std::move(held);
    }
}

} // namespace

void sort(std::span<std::string> a, int ndim, int n) {
    heapsort(a, ndim, n,
             [](const std::string& x, const std::string& y) { return cmppad(x, y) < 0; });
}

void sortd(std::span<double> a, int ndim, int n) {
    heapsort(a, ndim, n, [](double x, double y) { return x < y; });
}

void sorti(std::span<int> a, int ndim, int n) {
    heapsort(a, ndim, n, [](int x, int y) { return x < y; });
}

} // namespace geodesy
