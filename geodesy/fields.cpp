#include "fields.h"

#include <charconv>
#include <cstdio>

#include "units.h"

namespace geodesy {

namespace {

// Collects the non-blank characters of a field; false when the field is too wide.
bool squeeze(std::string_view f, char* out, std::size_t cap, std::size_t& n) {
    n = 0;
    for (char c : f) {
        if (c == ' ')
            continue;
        if (n + 1 >= cap)
            return false;
        out[n++] = c;
    }
    return true;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view fldtext(std::string_view line, int col, int w) {
    if (col < 1 || w <= 0 || std::size_t(col) > line.size())
        return {};
    return line.substr(std::size_t(col - 1), std::size_t(w));
}

int fldint(std::string_view line, int col, int w, int& value) {
    char s[128];
    std::size_t n;
    if (!squeeze(fldtext(line, col, w), s, sizeof s, n))
        return IOS_BADVALUE;
    std::size_t i = 0;
    if (n > 0 && (s[0] == '+' || s[0] == '-'))
        ++i;
    if (i == n) {
        value = 0; // all blank, or a sign alone
        return 0;
    }
    for (std::size_t k = i; k < n; ++k)
        if (!digit(s[k]))
            return IOS_BADVALUE;
    long long v = 0;
    auto r = std::from_chars(s + i, s + n, v);
    if (r.ec != std::errc() || v > 2147483647LL + (s[0] == '-'))
        return IOS_BADVALUE;
    value = int(s[0] == '-' ? -v : v);
    return 0;
}

int fldreal(std::string_view line, int col, int w, int d, double& value) {
    char s[128];
    std::size_t n;
    if (!squeeze(fldtext(line, col, w), s, sizeof s, n))
        return IOS_BADVALUE;
    // Split into sign, mantissa digits with an optional point, and exponent.
    std::size_t i = 0;
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    char m[160];
    std::size_t mn = 0;
    bool point = false, anydigit = false;
    for (; i < n; ++i) {
        if (digit(s[i])) {
            m[mn++] = s[i];
            anydigit = true;
        } else if (s[i] == '.' && !point) {
            m[mn++] = '.';
            point = true;
        } else {
            break;
        }
    }
    long exp = 0;
    if (i < n) {
        std::size_t e = i;
        if (s[e] == 'E' || s[e] == 'e' || s[e] == 'D' || s[e] == 'd' || s[e] == 'Q' || s[e] == 'q')
            ++e;
        else if (s[e] != '+' && s[e] != '-')
            return IOS_BADVALUE;
        bool eneg = false;
        if (e < n && (s[e] == '+' || s[e] == '-'))
            eneg = s[e++] == '-';
        if (e == n && !anydigit)
            return IOS_BADVALUE;
        std::size_t k = e;
        for (; k < n; ++k)
            if (!digit(s[k]))
                return IOS_BADVALUE;
        if (k == e) {
            exp = 0; // an exponent letter without digits reads as exponent 0
        } else {
            if (k - e > 6)
                return IOS_BADVALUE;
            std::from_chars(s + e, s + k, exp);
        }
        if (eneg)
            exp = -exp;
        if (!anydigit)
            return IOS_BADVALUE;
    }
    if (!anydigit) {
        if (point)
            return IOS_BADVALUE;
        value = 0.0; // all blank or a sign alone
        return 0;
    }
    if (!point)
        exp -= d;
    // Let the library round the decimal number correctly.
    int k = std::snprintf(m + mn, sizeof m - mn, "e%ld", exp);
    double v = 0;
    auto r = std::from_chars(m, m + mn + std::size_t(k), v);
    if (r.ec == std::errc::result_out_of_range) {
        // underflow to zero is fine; overflow is a bad field
        if (exp > 0)
            return IOS_BADVALUE;
        v = 0.0;
    } else if (r.ec != std::errc()) {
        return IOS_BADVALUE;
    }
    value = neg ? -v : v;
    return 0;
}

} // namespace geodesy
