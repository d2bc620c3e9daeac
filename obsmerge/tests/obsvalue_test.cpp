// The observation-text reader against the general field reader: the same status and the
// same bits (sign of zero included) for every text, the usual fixed-point form as well as
// the unusual ones that it hands on.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "fields.h"
#include "rinexobs.h"
#include "units.h"

using namespace obsmerge;

namespace {

constexpr int W = 14;

// Compares obsvalue with fldreal on one text; a message on a difference.
::testing::AssertionResult sameAsGeneral(const std::string& text) {
    const double before = 12345.678; // left alone by a field that does not convert
    double general = before, fast = before;
    const int gs = geodesy::fldreal(text, 1, int(text.size()), OBSDEC, general);
    const int fs = obsvalue(text, fast);
    if (text.find_first_not_of(' ') == std::string::npos) {
        if (fs == 0 && fast == missval)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "blank text not missval";
    }
    if (gs == fs && std::bit_cast<std::uint64_t>(general) == std::bit_cast<std::uint64_t>(fast))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text [" << text << "]: fldreal " << gs << " "
                                         << general << ", obsvalue " << fs << " " << fast;
}

// A text right-aligned in W columns (cut on the left when longer).
std::string field(const std::string& s) {
    return s.size() >= W ? s.substr(s.size() - W) : std::string(W - s.size(), ' ') + s;
}

} // namespace

TEST(ObsValue, EdgeTexts) {
    for (const char* s : {"",
                          "0",
                          "-0",
                          "+0",
                          "-0.000",
                          "0.",
                          ".0",
                          ".",
                          "-.",
                          "+.",
                          "-",
                          "+",
                          "1",
                          "-1",
                          "23619095.453",
                          "-23619095.453",
                          "+23619095.453",
                          "99999999999999",
                          "9999999999.999",
                          "-999999999.999",
                          "0.0000000000001",
                          "1.",
                          ".5",
                          "-.5",
                          "123456",
                          "1.5-03",
                          "1.5+3",
                          "1.5E3",
                          "1.5e-3",
                          "1.5D+03",
                          "1.5d3",
                          "1E",
                          "E3",
                          "1.2.3",
                          "1 2 3",
                          "- 12.5",
                          "12.5 -",
                          "12,5",
                          "1e999",
                          "1e-999",
                          "nan",
                          "inf",
                          "0x10",
                          "\t12.5",
                          "12.5\r"}) {
        EXPECT_TRUE(sameAsGeneral(field(s)));
        std::string left = std::string(s) + std::string(W, ' ');
        EXPECT_TRUE(sameAsGeneral(left.substr(0, W))); // left-aligned, trailing blanks
    }
    // Longer texts: beyond 15 digits the integer of the digits is no longer exact.
    for (const char* s : {"9364595944977209", "9364595944977.209", "9007199254740.993",
                          "  12345678901234567", "0.12345678901234567890", "1234567890123.45"})
        EXPECT_TRUE(sameAsGeneral(s));
}

// Random texts of the fixed-point form (sign, digits, a point anywhere or none) with
// blanks around, and random texts of the characters a number may hold, blanks, exponent
// letters and stray characters included.
TEST(ObsValue, RandomTextsReadAsTheGeneralReaderReadsThem) {
    std::mt19937_64 rng(20210101);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int k = 0; k < 200000; ++k) {
        std::string s;
        const int sign = pick(4);
        if (sign == 1)
            s += '-';
        else if (sign == 2)
            s += '+';
        const int ndig = 1 + pick(13);
        const int point = pick(ndig + 3) - 1; // -1: none; beyond ndig: none either
        for (int d = 0; d < ndig; ++d) {
            if (d == point)
                s += '.';
            s += char('0' + pick(10));
        }
        if (point == ndig)
            s += '.';
        if (int(s.size()) > W)
            s.resize(W);
        const int lead = pick(W - int(s.size()) + 1);
        s = std::string(std::size_t(lead), ' ') + s;
        s.resize(W, ' ');
        ASSERT_TRUE(sameAsGeneral(s));
    }
    const std::string chars = "0123456789 0123456789   +-..EeDdQq,x\r";
    for (int k = 0; k < 200000; ++k) {
        std::string s(W, ' ');
        const int from = pick(W);
        for (int c = from; c < W; ++c)
            s[std::size_t(c)] = chars[std::size_t(pick(int(chars.size())))];
        ASSERT_TRUE(sameAsGeneral(s));
    }
}

// The loss-of-lock column reads as fldint reads a one-column integer, for every byte.
TEST(ObsValue, LossOfLockColumnAsTheGeneralReader) {
    for (int c = 0; c < 256; ++c) {
        const std::string text(1, char(c));
        int v = 0;
        EXPECT_EQ(llidigit(char(c)), geodesy::fldint(text, 1, 1, v) == 0) << "byte " << c;
    }
}
