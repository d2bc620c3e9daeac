#include "words.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "fixed.h"

using namespace geodesy;

namespace {

struct Read {
    double value;
    int pos_after;
};

// Reads successive numbers of text from position 1 and checks value and position of each.
void expect_reads(const std::string& text, const std::vector<Read>& reads) {
    SCOPED_TRACE("text \"" + text + "\"");
    int pos = 1;
    for (std::size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "call " << k + 1);
        EXPECT_DOUBLE_EQ(rdnumb(pos, text), reads[k].value);
        EXPECT_EQ(pos, reads[k].pos_after);
    }
}

} // namespace

TEST(Rdnumb, SuccessiveNumbers) {
    // In a longer field the position stops on the blank after the last number.
    expect_reads(fixed("2 30 5", 10), {{2, 2}, {30, 5}, {5, 7}, {0, -1}, {0, -1}});
    // The last number in the field's last position leaves -1 at once.
    expect_reads("2 30 5", {{2, 2}, {30, 5}, {5, -1}, {0, -1}});
    expect_reads("1$2;3", {{1, 2}, {2, 4}, {3, -1}});
    // A comma is not a separator: the token does not convert and is passed over whole.
    expect_reads("1,5 7", {{0, 4}, {7, -1}});
    // Nor is a tab.
    expect_reads("4\t5 ", {{0, 4}, {0, -1}});
    expect_reads("   ", {{0, -1}});
    expect_reads(" $;;$ 8", {{8, -1}});
}

TEST(Rdnumb, TokenForms) {
    struct Case {
        const char* token;
        double value;
    } const cases[] = {
        {"12", 12},    {"1.5", 1.5},     {"-3", -3},      {"2.5E2", 250}, {"2.5e2", 250},
        {"1.5D1", 15}, {"1.5d-1", 0.15}, {"1.5-1", 0.15}, {"+7", 7},      {".25", 0.25},
        {"3.", 3},     {"1.2.3", 0},     {"12a", 0},      {"E5", 0},      {"1e5x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        int pos = 1;
        EXPECT_DOUBLE_EQ(rdnumb(pos, c.token), c.value);
        EXPECT_EQ(pos, -1);
    }
}

// Only the first 80 characters of a long token count.
TEST(Rdnumb, LongTokenIsCutTo80) {
    const std::string token = std::string(79, '0') + "123";
    int pos = 1;
    EXPECT_DOUBLE_EQ(rdnumb(pos, token), 1.0);
    EXPECT_EQ(pos, -1);
}

TEST(Rdnumb, PositionArguments) {
    const std::string text = "  9 8";
    int pos = 0; // 0 counts as 1
    EXPECT_DOUBLE_EQ(rdnumb(pos, text), 9);
    EXPECT_EQ(pos, 4);
    pos = -1;
    EXPECT_DOUBLE_EQ(rdnumb(pos, text), 0);
    EXPECT_EQ(pos, -1);
    pos = 20; // beyond the end
    EXPECT_DOUBLE_EQ(rdnumb(pos, text), 0);
    EXPECT_EQ(pos, -1);
}

// Numbers of a control line as ints: counts and flags are rounded, plot flags cut.
TEST(ReadInts, RoundAndCutTowardsZeroHeldAtTheIntRange) {
    struct Case {
        double v;
        int cut, rounded;
    };
    const Case cases[] = {
        {2.5, 2, 3},
        {-2.5, -2, -3},
        {2.4999, 2, 2},
        {-0.7, 0, -1},
        {0.49999999999999994, 0, 0},
        {2147483647.4, 2147483647, 2147483647},
        {1e300, 2147483647, 2147483647},
        {-1e300, -2147483647 - 1, -2147483647 - 1},
        {HUGE_VAL, 2147483647, 2147483647},
        {std::nan(""), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(itrunc(c.v), c.cut);
        EXPECT_EQ(nint(c.v), c.rounded);
    }
}

TEST(Nwords, Counts) {
    struct Case {
        const char* text;
        int count;
        int words;
    } const cases[] = {
        {"a$b;c d", 7, 2}, {"        ", 8, 0}, {"a b c", 3, 2}, {"  ab  cd ", 9, 2},
        {"a\tb c", 5, 2},  {"", 0, 0},         {"$ ; x", 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nwords(c.text, c.count), c.words);
    }
}

TEST(Nextch, SkipsBlankDollarSemicolon) {
    int pos = 0;
    EXPECT_EQ(nextch(pos, "  $;x y"), 5);
    EXPECT_EQ(pos, 1); // 0 is made 1 in the caller's variable
    pos = 6;
    EXPECT_EQ(nextch(pos, "  $;x y"), 7);
    EXPECT_EQ(pos, 6);
    pos = 1;
    EXPECT_EQ(nextch(pos, " $ ; "), -1);
    pos = -3;
    EXPECT_EQ(nextch(pos, "abc"), -1);
    EXPECT_EQ(pos, -3);
    pos = 1;
    EXPECT_EQ(nextch(pos, "\tx"), 1); // a tab is a word character
}

TEST(Nextsp, FindsBlankOnly) {
    EXPECT_EQ(nextsp("ab cd", 1), 3);
    EXPECT_EQ(nextsp("ab cd", 3), 3);
    EXPECT_EQ(nextsp("ab$;\tcd", 1), -1);
    EXPECT_EQ(nextsp("abcd", 4), -1);
}

TEST(Spltfn, FileNamePart) {
    struct Case {
        const char* path;
        int pathlen; // field length of the path
        int pos;
        int namelen;
        const char* name;
    } const cases[] = {
        {"C:\\data\\gps\\abcd1210.97o", 64, 64, 4, "abcd"},
        {"C:\\data\\gps\\abcd1210.97o", 64, 64, 12, "abcd1210.97o"},
        {"C:abcd.97o", 64, 64, 12, "abcd.97o    "},
        {"first second", 64, 64, 8, "second  "},
        {"abcd1210.97o", 64, 64, 12, "abcd1210.97o"},
        {"abcd1210.97o", 12, 12, 4, "abcd"}, // whole path, cut to the name field
        {"C:\\data\\", 64, 64, 4, "    "},
        {"/data/abcd1210.97o", 64, 64, 4, "abcd"},
        {"/data/gps/xyzw0010.20o", 64, 64, 12, "xyzw0010.20o"},
        // The walk starts at pos, but the name runs to the end of the whole field.
        {"x\\abc\\def", 9, 5, 8, "abc\\def "},
        {"ab cd\\", 6, 0, 6, "ab cd\\"}, // no walk at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " pos " << c.pos);
        const std::string path = fixed(c.path, std::size_t(c.pathlen));
        std::string name(std::size_t(c.namelen), '#');
        spltfn(path, c.pos, name);
        EXPECT_EQ(name, c.name);
    }
}

TEST(Case, AsciiLettersOnly) {
    std::string s = "aZ9\xC3";
    ucase(s, 4);
    EXPECT_EQ(s, "AZ9\xC3");
    s = "abcd";
    ucase(s, 2);
    EXPECT_EQ(s, "ABcd");
    s = "AbZ@[\xC9q";
    lcase(s, 7);
    EXPECT_EQ(s, "abz@[\xC9q");
    s = "az{`";
    ucase(s, 4);
    EXPECT_EQ(s, "AZ{`");
}
