// Texts that the C library reads as NaN or infinity, and values beyond the double range,
// are bad numbers for every number reader: no input of the system writes them, and a
// non-finite value would pass every range test downstream.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>

#include "datparse.h"
#include "fields.h"
#include "units.h"
#include "words.h"

using namespace geodesy;

namespace {

const char* const NOTNUMBERS[] = {
    "nan",  "NaN",      "NAN",      "-nan",      "+nan",  "nan(1)", "inf",    "Inf",     "-inf",
    "+INF", "infinity", "Infinity", "-INFINITY", "1e999", "1D999",  "-1E400", "0.1e310", "9e99999",
};

std::string listfile(const std::string& text) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("geodesy_numbers_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string p = (dir / "list.txt").string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

} // namespace

TEST(NotANumber, FieldReaderRefuses) {
    for (const char* t : NOTNUMBERS) {
        SCOPED_TRACE(t);
        const std::string line = std::string("  ") + t + "  ";
        double v = 7.0;
        EXPECT_EQ(fldreal(line, 1, int(line.size()), 0, v), IOS_BADVALUE);
        EXPECT_EQ(fldreal(line, 1, int(line.size()), 12, v), IOS_BADVALUE);
        EXPECT_EQ(v, 7.0);
        int k = 7;
        EXPECT_EQ(fldint(line, 1, int(line.size()), k), IOS_BADVALUE);
        EXPECT_EQ(k, 7);
    }
    double v = 0;
    ASSERT_EQ(fldreal(" 1.0D+308", 1, 9, 0, v), 0); // values near the limit still read
    EXPECT_EQ(v, 1e308);
}

TEST(NotANumber, FreeFormatListRefuses) {
    for (const char* t : NOTNUMBERS) {
        SCOPED_TRACE(t);
        ASSERT_EQ(uopen(38, listfile(std::string("1.5 ") + t + " 3\n4 5 6\n")), 0);
        double v[3] = {0, 8, 9};
        EXPECT_EQ(ureadlist(38, v, 3), IOS_BADVALUE);
        EXPECT_EQ(v[0], 1.5); // read before the bad item
        EXPECT_EQ(v[1], 8.0);
        EXPECT_EQ(v[2], 9.0);
        int k[2] = {8, 9};
        EXPECT_EQ(ureadlist(38, k, 2), 0); // the next record reads on
        EXPECT_EQ(k[0], 4);
        EXPECT_EQ(k[1], 5);
        ASSERT_EQ(uopen(38, listfile(std::string(t) + "\n")), 0);
        EXPECT_EQ(ureadlist(38, k, 1), IOS_BADVALUE);
        uclose(38);
    }
    ASSERT_EQ(uopen(38, listfile("1e308,-1D308\n")), 0);
    double v[2] = {};
    ASSERT_EQ(ureadlist(38, v, 2), 0);
    EXPECT_EQ(v[0], 1e308);
    EXPECT_EQ(v[1], -1e308);
    uclose(38);
}

// rdnumb reads a word that is not a number as 0 and moves past it.
TEST(NotANumber, WordReaderGivesZero) {
    for (const char* t : NOTNUMBERS) {
        SCOPED_TRACE(t);
        const std::string line = std::string("2 ") + t + " 5";
        int pos = 1;
        EXPECT_EQ(rdnumb(pos, line), 2.0);
        EXPECT_EQ(rdnumb(pos, line), 0.0);
        EXPECT_EQ(pos, 3 + int(std::string(t).size())); // the blank after the word
        EXPECT_EQ(rdnumb(pos, line), 5.0);
        EXPECT_EQ(pos, -1);
        double v = 7.0;
        EXPECT_FALSE(numtok(t, v));
        EXPECT_EQ(v, 0.0);
    }
}

// The date parser names the field as one that does not convert (-1).
TEST(NotANumber, DateParserRefuses) {
    for (const char* t : NOTNUMBERS) {
        SCOPED_TRACE(t);
        for (const std::string& text :
             {std::string(t), std::string("2021 1 ") + t, std::string("2021 1 1 12 ") + t + " 0"}) {
            int mjd = 5;
            double frac = 0.5;
            EXPECT_EQ(ldatim(text, int(text.size()), mjd, frac), -1) << text;
            EXPECT_EQ(mjd, -1);
            EXPECT_EQ(frac, 0.0);
        }
        const std::string two = std::string("2021 1 1 2021 1 ") + t;
        int m1 = 0, m2 = 0;
        double f1 = 0, f2 = 0;
        EXPECT_EQ(ldatim2(two, int(two.size()), m1, f1, m2, f2), -1);
    }
}

// A sign alone is no number as a word: the word reader refuses it (so that line 3 of the
// control file can name it) and rdnumb still reads it as 0 and moves past it. A fixed-column
// field of a sign alone and a date field of one still read as 0.
TEST(SignAlone, NoNumberAsAWordZeroInAFieldAndADate) {
    const struct {
        const char* token;
        bool converts;
        double value;
    } words[] = {
        {"+", false, 0}, {"-", false, 0},     {"", false, 0},    {"-0", true, 0},
        {"+5", true, 5}, {"-.5", true, -0.5}, {"+E5", false, 0}, {"-.", false, 0},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.token);
        double v = 7;
        EXPECT_EQ(numtok(w.token, v), w.converts);
        EXPECT_EQ(v, w.value);
    }
    const std::string line = "2 - + 5";
    int pos = 1;
    for (const auto& [value, after] : {std::pair{2.0, 2}, {0.0, 4}, {0.0, 6}, {5.0, -1}}) {
        EXPECT_EQ(rdnumb(pos, line), value);
        EXPECT_EQ(pos, after);
    }
    for (const char* f : {" - ", "+", "   -"}) {
        SCOPED_TRACE(f);
        double v = 7;
        EXPECT_EQ(fldreal(f, 1, 4, 2, v), 0);
        EXPECT_EQ(v, 0.0);
        int k = 7;
        EXPECT_EQ(fldint(f, 1, 4, k), 0);
        EXPECT_EQ(k, 0);
    }
    int m1 = 0, m2 = 0, n1 = 0, n2 = 0;
    double f1 = 0, f2 = 0, g1 = 0, g2 = 0;
    const std::string signs = "2021 1 1 - 30 + 2021 1 1 1 - 0",
                      zeros = "2021 1 1 0 30 0 2021 1 1 1 0 0";
    EXPECT_EQ(ldatim2(signs, int(signs.size()), m1, f1, m2, f2), 0);
    EXPECT_EQ(ldatim2(zeros, int(zeros.size()), n1, g1, n2, g2), 0);
    EXPECT_EQ(std::tuple(m1, f1, m2, f2), std::tuple(n1, g1, n2, g2));
    EXPECT_EQ(m1, 59215);
    EXPECT_NEAR(f1, 30.0 / 1440, 1e-12);
}
