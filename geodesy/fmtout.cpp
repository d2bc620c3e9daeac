#include "fmtout.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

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

// The digits and the exponent of the scientific form "D[.DDD]e+XX" that to_chars wrote
// into b..end; returns the number of digits.
int sciparts(const char* b, const char* end, char* dig, int& e10) {
    int n = 0;
    const char* p = b;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            dig[n++] = *p;
    e10 = 0;
    for (const char* q = p + 2; q < end; ++q)
        e10 = e10 * 10 + (*q - '0');
    if (p[1] == '-')
        e10 = -e10;
    return n;
}

// Powers of ten as integers, 10^0 .. 10^22 (the ones exact in a double too).
constexpr int MAXP10 = 22;
using u128 = unsigned __int128;
constexpr std::array<u128, MAXP10 + 1> P10 = [] {
    std::array<u128, MAXP10 + 1> p{};
    p[0] = 1;
    for (int k = 1; k <= MAXP10; ++k)
        p[std::size_t(k)] = p[std::size_t(k - 1)] * 10;
    return p;
}();

// The first d significant digits of a (finite, not negative) as printf rounds its exact
// value, and the decimal exponent of the first digit.
void sigdigits(double a, int d, char* dig, int& e10) {
    if (a == 0.0) {
        std::memset(dig, '0', std::size_t(d));
        e10 = 0;
        return;
    }
    // a = m 2^q exactly; r = a 10^k rounded to an integer of d digits, half to even, in
    // integer arithmetic. The exponent e of a is that of 2^(q + 52) or one more: tried in turn.
    if (d <= 15 && a >= std::numeric_limits<double>::min()) {
        const auto bits = std::bit_cast<unsigned long long>(a);
        const u128 m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
        const int q = int(bits >> 52) - 1075;
        int e = ((q + 52) * 78913) >> 18; // floor((q + 52) log10(2)), |q| < 1100
        for (int tries = 0; tries < 2; ++tries) {
            const int k = d - 1 - e;
            if (k > MAXP10 || k < -MAXP10 || q < -126)
                break;
            u128 num = m, den = 1;
            if (k >= 0)
                num *= P10[std::size_t(k)];
            else
                den = P10[std::size_t(-k)];
            if (q >= 0)
                num <<= q;
            else
                den <<= -q;
            u128 r = k >= 0 && q < 0 ? num >> -q : num / den; // den a power of two, or not
            const u128 rem = num - r * den;
            r += 2 * rem > den || (2 * rem == den && (r & 1) != 0);
            if (r > P10[std::size_t(d)]) {
                ++e;
                continue;
            }
            if (r == P10[std::size_t(d)]) { // rounded up into the next power of ten
                r = P10[std::size_t(d - 1)];
                ++e;
            }
            std::to_chars(dig, dig + d, static_cast<unsigned long long>(r)); // d digits
            e10 = e;
            return;
        }
    }
    char b[MAXEXPD + 16];
    const auto r = std::to_chars(b, b + sizeof b, a, std::chars_format::scientific, d - 1);
    sciparts(b, r.ptr, dig, e10);
}

} // namespace

void putint(std::string& out, long long v, int w) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    right(out, b, int(r.ptr - b), w);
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
    // The digits printf's "%.*f" gives, exactly rounded.
    const auto [end, ec] = std::to_chars(b, b + sizeof b - 1, v, std::chars_format::fixed, d);
    if (ec != std::errc()) {
        stars(out, w);
        return;
    }
    *end = 0;
    int n = int(end - b);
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
    const bool neg = std::signbit(v) && v != 0.0;
    if (!std::isfinite(v) || d < 1 || d > MAXEXPD || int(neg) + d + 6 > w) {
        stars(out, w); // 6: "0.", the exponent's letter or sign, sign or digit, two digits
        return;
    }
    const int n = int(neg) + d + 6;
    // Written in place, right-aligned in the blanks of the field.
    const std::size_t at = out.size();
    out.resize(at + std::size_t(w), ' ');
    char* r = out.data() + at + (w - n);
    if (neg)
        *r++ = '-';
    *r++ = '0';
    *r++ = '.';
    int e10;
    sigdigits(std::fabs(v), d, r, e10);
    r += d;
    // Shifted to the 0.DDD form; a double's exponent has at most three digits.
    e10 = v == 0.0 ? 0 : e10 + 1;
    const int ae = e10 < 0 ? -e10 : e10;
    if (ae <= 99)
        *r++ = 'E';
    *r++ = e10 < 0 ? '-' : '+';
    if (ae > 99)
        *r++ = char('0' + ae / 100);
    *r++ = char('0' + ae / 10 % 10);
    *r = char('0' + ae % 10);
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
