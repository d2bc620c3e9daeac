// The exponent and fixed-point writers against independent references built on the C
// library's printf: the same characters for every width and digit count the program uses
// and around them, over random bit patterns, decimal values at rounding boundaries (carries
// into a new exponent included), signed zeros, the smallest and largest doubles and
// non-finite values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fmtout.h"

namespace {

// "%.*e" of |v| gives the digits and the exponent; shifted to 0.DDD, right-aligned in w,
// asterisks when it does not fit or is not finite.
std::string reference(double v, int w, int d) {
    const std::string stars(std::size_t(w > 0 ? w : 0), '*');
    if (!std::isfinite(v) || d < 1)
        return stars;
    char b[256];
    std::snprintf(b, sizeof b, "%.*e", d - 1, std::fabs(v));
    int e10 = std::atoi(std::strchr(b, 'e') + 1) + 1;
    if (v == 0.0)
        e10 = 0;
    std::string digits;
    for (char* p = b; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const char* sign = std::signbit(v) && v != 0.0 ? "-" : "";
    char r[300];
    if (std::abs(e10) <= 99)
        std::snprintf(r, sizeof r, "%s0.%sE%c%02d", sign, digits.c_str(), e10 < 0 ? '-' : '+',
                      std::abs(e10));
    else
        std::snprintf(r, sizeof r, "%s0.%s%c%03d", sign, digits.c_str(), e10 < 0 ? '-' : '+',
                      std::abs(e10));
    const std::string s = r;
    if (int(s.size()) > w)
        return stars;
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

// "%.*f", the 0 before the point left out when the field is one column short for it.
std::string fixreference(double v, int w, int d) {
    const std::string stars(std::size_t(w > 0 ? w : 0), '*');
    if (!std::isfinite(v))
        return stars;
    char b[400];
    std::snprintf(b, sizeof b, "%.*f", d, v);
    std::string s = b;
    const std::size_t z = s[0] == '-' ? 1 : 0;
    if (int(s.size()) == w + 1 && s.compare(z, 2, "0.") == 0)
        s.erase(z, 1);
    if (int(s.size()) > w)
        return stars;
    return std::string(std::size_t(w) - s.size(), ' ') + s;
}

::testing::AssertionResult fixAsReference(double v, int w, int d) {
    std::string got = "ab";
    geodesy::putfix(got, v, w, d);
    const std::string want = "ab" + fixreference(v, w, d);
    if (got == want)
        return ::testing::AssertionSuccess();
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return ::testing::AssertionFailure() << "putfix(" << b << ", " << w << ", " << d << ") = ["
                                         << got << "], want [" << want << "]";
}

::testing::AssertionResult sameAsReference(double v, int w, int d) {
    std::string got = "ab"; // the writer appends
    geodesy::putexp(got, v, w, d);
    const std::string want = "ab" + reference(v, w, d);
    if (got == want)
        return ::testing::AssertionSuccess();
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return ::testing::AssertionFailure() << "putexp(" << b << ", " << w << ", " << d << ") = ["
                                         << got << "], want [" << want << "]";
}

// The widths and digit counts of the program's writers (plot values 13/6, residual
// statistics 23/15) and their neighbours, too narrow ones included.
const int SHAPES[][2] = {{13, 6}, {23, 15}, {12, 6}, {11, 6}, {14, 7}, {19, 12},
                         {10, 3}, {8, 1},   {6, 1},  {4, 1},  {25, 17}};

void allShapes(double v) {
    for (const auto& [w, d] : SHAPES)
        ASSERT_TRUE(sameAsReference(v, w, d));
}

} // namespace

TEST(ExpWriter, EdgeValues) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             -9999.0,
                             9.9999995,
                             9.9999994999,
                             -9.9999995,
                             0.99999995,
                             9.99999999999999e99,
                             9.9999995e99,
                             9.9999995e-101,
                             9.9999995e-100,
                             1e-99,
                             1e-100,
                             1e100,
                             0.5,
                             2.5,
                             0.125,
                             1.0000005,
                             1.0000015,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::epsilon(),
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    for (double v : values)
        allShapes(v);
    for (int d : {0, 1, 2, 3, 5, 6, 7, 9, 12, 15, 16, 17, 18, 25, 40, 99, geodesy::MAXEXPD})
        for (int w : {0, 1, 5, 13, 30, 60, 120}) {
            ASSERT_TRUE(sameAsReference(9.9999995, w, d));
            ASSERT_TRUE(sameAsReference(-1.0 / 3.0, w, d));
        }
}

// Random bit patterns (every exponent, non-finite values included), values of the plots'
// size, subnormal values, and for every digit count decimals of one digit more ending in 5
// (the rounding boundaries) with their neighbours, whose rounding and carry decide the last
// digit and the exponent.
TEST(ExpWriter, RandomValuesAsTheReference) {
    std::mt19937_64 rng(13062021);
    for (int k = 0; k < 30000; ++k)
        allShapes(std::bit_cast<double>(rng()));
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    for (int k = 0; k < 30000; ++k)
        allShapes(mant(rng) * std::pow(10.0, int(rng() % 21) - 10));
    for (int k = 0; k < 3000; ++k)
        allShapes(std::bit_cast<double>(rng() >> 12) * (k % 2 ? 1 : -1));
    for (int k = 0; k < 10000; ++k)
        for (const auto& [w, d] : SHAPES) {
            std::string m = std::to_string(1 + rng() % 9);
            for (int i = 1; i < d; ++i)
                m += char('0' + rng() % 10);
            m += '5';
            const int e = int(rng() % 80) - 40;
            const double v = std::stod(m + "e" + std::to_string(e));
            for (double x : {v, -v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)})
                ASSERT_TRUE(sameAsReference(x, w, d));
        }
}

// The fixed-point writer's shapes (seconds 7/3 and 5/2, control echo 16/3, header values
// 13/4, limits 15/3, station summary 12/3) and narrow ones, where the leading 0 is dropped.
TEST(FixWriter, ValuesAsTheReference) {
    const int shapes[][2] = {{7, 3}, {5, 2}, {16, 3}, {13, 4}, {15, 3}, {12, 3},
                             {4, 3}, {5, 3}, {3, 2},  {1, 0},  {30, 12}};
    std::mt19937_64 rng(7041997);
    std::uniform_real_distribution<double> mant(-1.0, 1.0);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  2.675,
                                  0.0005,
                                  -0.0005,
                                  0.125,
                                  59.9995,
                                  59.9994,
                                  9.995,
                                  -9.995,
                                  1e300,
                                  -1e-300,
                                  1e22,
                                  99999999.0,
                                  -99999999.0,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int k = 0; k < 20000; ++k)
        values.push_back(std::bit_cast<double>(rng()));
    for (int k = 0; k < 20000; ++k)
        values.push_back(mant(rng) * std::pow(10.0, int(rng() % 17) - 6));
    for (int k = 0; k < 20000; ++k) { // decimals ending in 5 just past the written digits
        const double v = double(rng() % 100000000) / 1000.0 + 0.0005;
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
    }
    for (double v : values)
        for (const auto& [w, d] : shapes)
            ASSERT_TRUE(fixAsReference(v, w, d));
}
