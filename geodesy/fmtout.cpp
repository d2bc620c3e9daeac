#include "fmtout.h"

#include <charconv>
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
    if (!std::isfinite(v) || d < 1 || d > MAXEXPD) {
        stars(out, w);
        return;
    }
    // d significant digits of |v| as "D.DDDe+XX", exactly rounded as printf rounds them.
    char b[MAXEXPD + 16];
    const auto [end, ec] =
        std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::scientific, d - 1);
    if (ec != std::errc()) {
        stars(out, w);
        return;
    }
    const char* e = static_cast<const char*>(std::memchr(b, 'e', std::size_t(end - b)));
    int e10 = 0;
    for (const char* p = e + 2; p < end; ++p)
        e10 = e10 * 10 + (*p - '0');
    if (e[1] == '-')
        e10 = -e10;
    // Shifted to the 0.DDD form; a double's exponent has at most three digits.
    e10 = v == 0.0 ? 0 : e10 + 1;
    const int ae = e10 < 0 ? -e10 : e10;
    char r[MAXEXPD + 16];
    int n = 0;
    if (std::signbit(v) && v != 0.0)
        r[n++] = '-';
    r[n++] = '0';
    r[n++] = '.';
    r[n++] = b[0];
    if (d > 1) {
        std::memcpy(r + n, b + 2, std::size_t(d - 1));
        n += d - 1;
    }
    if (ae <= 99)
        r[n++] = 'E';
    r[n++] = e10 < 0 ? '-' : '+';
    if (ae > 99)
        r[n++] = char('0' + ae / 100);
    r[n++] = char('0' + ae / 10 % 10);
    r[n++] = char('0' + ae % 10);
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
