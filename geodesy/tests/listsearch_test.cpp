/*
 * Tests the list search routines, which look up a value in the first n entries of a list. Each
 * routine returns the 1-based position of the first match. Otherwise, when the append flag is 1
 * and both nmax and the list leave room, it stores the value at n+1, raises n and returns that
 * position; in every other case it returns 0. Slots past n are pre-filled with -1 or '#' so that
 * any write outside the expected entry shows up. The identifier routines are also checked through
 * spltid, so a stored identifier must split into the same parts as the value that produced it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "listsearch.h"
#include "stationid.h"

using namespace geodesy;

namespace {

TEST(Absq, FindsTheFirstMatchOrAppendsWhileThereIsRoom) {
    struct Case {
        std::vector<int> used; // the n used entries
        // iapp is the append flag, and nmax is the capacity passed in. The last case gives 99 so
        // that only the array's 8 slots can refuse the append.
        int value, iapp, nmax;
        int result;
        std::vector<int> after; // the used entries afterwards
    };
    const Case cases[] = {
        {{}, 17, 1, 5, 1, {17}},                                           // empty list: entry 1
        {{4, 9, 1, 3, 9}, 9, 1, 5, 2, {4, 9, 1, 3, 9}},                    // at 2 and 5: the first
        {{4, 9, 1, 3, 9}, 7, 1, 5, 0, {4, 9, 1, 3, 9}},                    // full: not appended
        {{4, 9}, 7, 1, 5, 3, {4, 9, 7}},                                   // room: appended
        {{4, 9}, 7, 0, 5, 0, {4, 9}},                                      // append flag 0
        {{4, 9, 1}, 7, 1, 3, 0, {4, 9, 1}},                                // n already nmax
        {{1, 2, 3, 4, 5, 6, 7, 8}, 9, 1, 99, 0, {1, 2, 3, 4, 5, 6, 7, 8}}, // array full
    };
    for (const Case& c : cases) {
        std::array<int, 8> list;
        // The -1 fill marks unused slots, so the loop at the end catches a write past the expected
        // entries.
        list.fill(-1);
        std::copy(c.used.begin(), c.used.end(), list.begin());
        // absq raises n only when it appends. The check after the call compares n with the length
        // of after.
        int n = int(c.used.size());
        EXPECT_EQ(absq(c.value, c.iapp, n, list, c.nmax), c.result) << c.value;
        ASSERT_EQ(n, int(c.after.size())) << c.value;
        for (std::size_t k = 0; k < list.size(); ++k)
            EXPECT_EQ(list[k], k < c.after.size() ? c.after[k] : -1) << c.value << " " << k;
    }
}

// absqck takes a further count. These wrappers fix it at 3, 0 and 9 so that they fit the Member
// signature shared by the table. With 3, "abcxx" matches "ABCYY" but not "ABDYY". With 0, the
// first entry matches whatever it holds. With 9, the two-letter "ab" still matches "ABCD".
int absqck3(std::string_view v, int iapp, int& n, std::span<std::string> l, int nmax) {
    return absqck(v, iapp, n, l, nmax, 3);
}
int absqck0(std::string_view v, int iapp, int& n, std::span<std::string> l, int nmax) {
    return absqck(v, iapp, n, l, nmax, 0);
}
int absqck9(std::string_view v, int iapp, int& n, std::span<std::string> l, int nmax) {
    return absqck(v, iapp, n, l, nmax, 9);
}

using Member = int (*)(std::string_view, int, int&, std::span<std::string>, int);

struct TextCase {
    const char* what;
    Member member;
    std::vector<std::string> used; // entries, all of the element length
    std::string value;
    int result;           // position found or appended, 0 for neither
    // nullptr when nothing is appended. Otherwise it holds the expected stored text, padded with
    // blanks or cut to the entry length (for example "ABCDEFGHIJ" is stored as "ABCDEFGH").
    const char* appended; // the new entry when appended
};

// Lists of capacity 4 with room left; every entry is 8 characters (12 for identifiers).
const TextCase text_cases[] = {
    {"absqc padded equal", absqc, {"XY      ", "ABC     "}, "ABC", 2, nullptr},
    {"absqc longer value", absqc, {"ABCDEFGH"}, "ABCDEFGHIJ", 2, "ABCDEFGH"},
    {"absqc case", absqc, {"ABC     "}, "abc", 2, "abc     "},
    {"absqc trailing blanks", absqc, {"ABC     "}, "ABC           ", 1, nullptr},
    {"absqcl longer value", absqcl, {"ABCDEFGH"}, "ABCDEFGHIJ", 1, nullptr},
    {"absqcl shorter value", absqcl, {"ABCD    "}, "ABC", 2, "ABC     "},
    {"absqcu case", absqcu, {"ABCDEFGH"}, "abcdefghij", 1, nullptr},
    {"absqcu own case", absqcu, {"ABCDEFGH"}, "xyz", 2, "xyz     "},
    {"absqct entry longer", absqct, {"XY      ", "  ABCDEF"}, " ABC ", 2, nullptr},
    {"absqct entry shorter", absqct, {"AB      "}, "ABCD", 1, nullptr},
    {"absqct no prefix", absqct, {"ABD     "}, "  ABC", 2, "ABC     "},
    {"absqct case", absqct, {"ABCDEF  "}, "abc", 2, "abc     "},
    {"absqctu case", absqctu, {"ABCDEF  "}, "  abc", 1, nullptr},
    {"absqck first 3", absqck3, {"ABCYY   "}, "abcxx", 1, nullptr},
    {"absqck differs in 3", absqck3, {"ABDYY   "}, "abcxx", 2, "abcxx   "},
    {"absqck short value", absqck9, {"ABCD    "}, "ab", 1, nullptr},
    {"absqck k 0", absqck0, {"ZZZ     ", "ABC     "}, "abc", 1, nullptr},
    {"absqid stored", absqid, {"WXYZ        "}, "ABCD A 5", 2, "ABCD A  5   "},
    {"absqid found", absqid, {"WXYZ        ", "ABCD A  5   "}, "ABCD$A;5", 2, nullptr},
    {"absqid other number", absqid, {"ABCD A  5   "}, "ABCD A 6", 2, "ABCD A  6   "},
    {"absq1id wildcard", absq1id, {"ABCD A 12   "}, "ABCD", 1, nullptr},
    {"absq1id other name", absq1id, {"ABCD A 12   "}, "ABCE", 2, "ABCE        "},
    {"absq1id blank name", absq1id, {"ABCD A 12   "}, "XY", 2, "            "},
};

TEST(TextLists, FindOrAppendWithEachMembersTest) {
    for (const TextCase& c : text_cases) {
        // Every entry of one case has the same length, so the first entry gives the element length
        // for the whole list.
        const std::size_t len = c.used[0].size();
        // '#' rather than blanks lets the padding check see that an appended entry is blank-filled
        // by the routine and not left over.
        std::vector<std::string> list(4, std::string(len, '#'));
        std::copy(c.used.begin(), c.used.end(), list.begin());
        int n = int(c.used.size());
        EXPECT_EQ(c.member(c.value, 1, n, list, 4), c.result) << c.what;
        const bool appended = c.appended != nullptr;
        EXPECT_EQ(n, int(c.used.size()) + (appended ? 1 : 0)) << c.what;
        if (appended) {
            EXPECT_EQ(list[std::size_t(n - 1)], c.appended) << c.what;
        }
        // Entries before n must survive both a find and an append.
        for (std::size_t k = 0; k < c.used.size(); ++k)
            EXPECT_EQ(list[k], c.used[k]) << c.what;
        // Without the append flag a missing value leaves everything as it was.
        if (appended) {
            // n and the slot at n are restored first, so the call with flag 0 starts from the same
            // list as the first call and must leave it untouched.
            n = int(c.used.size());
            list[std::size_t(n)] = std::string(len, '#');
            EXPECT_EQ(c.member(c.value, 0, n, list, 4), 0) << c.what;
            EXPECT_EQ(n, int(c.used.size())) << c.what;
            EXPECT_EQ(list[std::size_t(n)], std::string(len, '#')) << c.what;
        }
    }
}

TEST(TextLists, FullListReturnsZero) {
    // Capacity 2 equals n, so no member has room. The 12-character entries fit the identifier
    // routines as well as the 8-character text checks.
    const Member members[] = {absqc, absqcl, absqcu, absqct, absqctu, absqck3, absqid, absq1id};
    for (Member m : members) {
        std::vector<std::string> list = {"AAAA        ", "BBBB        "};
        int n = 2;
        EXPECT_EQ(m("CCCC", 1, n, list, 2), 0);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(list[1], "BBBB        ");
    }
}

// An identifier that absqid appends is found again by the same value, so the list holds
// it once.
TEST(Absqid, FindsWhatItAppended) {
    const char* ids[] = {"ABCD",      "ABCD A",   "ABCD A 7", "ABCD 0 12",
                         "abcd z 99", "ABCD$B;3", "ABCD 17",  "WXYZ C 5 EXTRA"};
    // The element widths are 9, 12 and 20. The stored form must be found again whether it is cut
    // to 9 or padded to 20.
    for (std::size_t len : {9u, 12u, 20u}) {
        std::vector<std::string> list(10, std::string(len, ' '));
        int n = 0;
        for (const char* id : ids) {
            // The first call may find an earlier entry rather than append; "ABCD 17" finds "ABCD".
            // The position is therefore only checked to be nonzero and then matched by the repeat
            // call.
            const int pos = absqid(id, 1, n, list, 10);
            ASSERT_GT(pos, 0) << id;
            const int before = n;
            EXPECT_EQ(absqid(id, 1, n, list, 10), pos) << id << " in " << len;
            EXPECT_EQ(n, before) << id << " in " << len;
        }
        EXPECT_EQ(n, 7) << len; // "ABCD 17" is "ABCD": a number cannot stand first
    }
}

// Identifiers of every shape, each searched twice in a list of its own: the second
// search finds the first one's entry, and that entry splits into the parts of the value
// (in fields as wide as the stored parts: a four-digit number keeps three digits).
TEST(Absqid, StoredFormIsFoundAgainForEveryShape) {
    const char* ids[] = {
        "ABCD",         "ABCD A",      "ABCD 0",       "ABCD AB",     "ABCD ab",
        "ABCD A 5",     "ABCD A 12",   "ABCD A 123",   "ABCD A 1234", "ABCD 0 5",
        "ABCD 0 123",   "ABCD AB 5",   "ABCD AB 12",   "ABCD AB 123", "ABCD AB 1234",
        "ABCD$AB;0042", "ABCD A 7",    "ABCD A 12345", "ABCD 12",     "ABCD A 12 EFGH",
        "ABCD A X5",    "abcd zz 999", " ABCD  AB  7",
    };
    // The fields of width 4, 2 and 3 normalise blanks, case of spacing and separators such as '$'
    // and ';'. Equal results mean value and entry carry the same name, letter and number.
    const auto parts = [](std::string_view id) {
        std::string name(4, ' '), letter(2, ' '), number(3, ' ');
        spltid(id, name, letter, number);
        return name + '|' + letter + '|' + number;
    };
    const Member members[] = {absqid, absq1id};
    for (Member m : members) {
        for (std::size_t len : {12u, 20u}) {
            for (const char* id : ids) {
                // A fresh three-slot list per identifier keeps each stored form apart from the
                // others, so position 1 must be both the append and the find.
                std::vector<std::string> list(3, std::string(len, '#'));
                int n = 0;
                EXPECT_EQ(m(id, 1, n, list, 3), 1) << id;
                EXPECT_EQ(m(id, 1, n, list, 3), 1) << id << " in " << len;
                EXPECT_EQ(n, 1) << id << " in " << len;
                EXPECT_EQ(parts(list[0]), parts(id)) << id << " stored as \"" << list[0] << '"';
            }
        }
    }
}

} // namespace
