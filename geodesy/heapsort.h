// In-place ascending heapsorts of the first n elements of an array (element k is
// a[k - 1]) whose declared size is ndim; n is cut to ndim and to the array's size.
// Texts order by byte value, the shorter padded with blanks. Not stable.
#pragma once
#include <span>
#include <string>

namespace geodesy {

void sort(std::span<std::string> a, int ndim, int n);
void sortd(std::span<double> a, int ndim, int n);
void sorti(std::span<int> a, int ndim, int n);

} // namespace geodesy
