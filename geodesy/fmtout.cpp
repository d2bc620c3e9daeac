#include "fmtout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace geodesy {

namespace {

void stars(std::string& out, int w) {
    out.append(std::size_t(w > 0 ? w : 0), '*');
}

void right(std::string& out, const char* s, int n, int w) {
    if (n > w) {
        stars(out, w);
        return;
    }
    out.append(std::size_t(w - n), ' ');
    out.append(s, std::size_t(n));
}

} // namespace

void putint(std::string& out, long long v, int w) {
    char b[32];
    int n = std::snprintf(b, sizeof b, "%lld", v);
    right(out, b, n, w);
}

void putintz(std::string& out, long long v, int w, int m) {
    char b[48];
    int n = std::snprintf(b, sizeof b, "%s%0*lld", v < 0 ? "-" : "", m, v < 0 ? -v : v);
    right(out, b, n, w);
}

void putfix(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v)) {
        stars(out, w);
        return;
    }
    char b[400];
    int n = std::snprintf(b, sizeof b, "%.*f", d, v);
    if (n > w) {
        // drop the leading zero of "0.xx" or "-0.xx" when that makes it fit
        char* z = b[0] == '-' ? b + 1 : b;
        if (n == w + 1 && z[0] == '0' && z[1] == '.') {
            std::memmove(z, z + 1, std::strlen(z));
            --n;
        }
    }
    right(out, b, n, w);
}

void putexp(std::string& out, double v, int w, int d) {
    if (!std::isfinite(v) || d < 1) {
        stars(out, w);
        return;
    }
    // d significant digits, then shifted to the 0.ddd form.
    char b[64];
    std::snprintf(b, sizeof b, "%.*e", d - 1, std::fabs(v));
    int e10 = std::atoi(std::strchr(b, 'e') + 1) + 1;
    if (v == 0.0)
        e10 = 0;
    char digits[48];
    int k = 0;
    for (char* p = b; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[k++] = *p;
    digits[k] = 0;
    char r[96];
    int n;
    const char* sign = std::signbit(v) && v != 0.0 ? "-" : "";
    if (std::abs(e10) <= 99)
        n = std::snprintf(r, sizeof r, "%s0.%sE%c%02d", sign, digits, e10 < 0 ? '-' : '+',
                          std::abs(e10));
    else if (std::abs(e10) <= 999)
        n = std::snprintf(r, sizeof r, "%s0.%s%c%03d", sign, digits, e10 < 0 ? '-' : '+',
                          std::abs(e10));
    else
        n = w + 1;
    right(out, r, n, w);
}

void putstr(std::string& out, std::string_view s, int w) {
    if (int(s.size()) >= w) {
        out.append(s.substr(0, std::size_t(w)));
    } else {
        out.append(s);
        out.append(std::size_t(w) - s.size(), ' ');
    }
}

} // namespace geodesy
