#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stationid.h"

using namespace geodesy;

namespace {

struct SplitCase {
    const char* id;
    std::size_t lname, lletter, lnumber;
    const char *name, *letter, *number;
};

const SplitCase split_cases[] = {
    {"ABCD", 4, 2, 4, "ABCD", "  ", "    "},
    {"ABC A 1", 4, 2, 4, "    ", "  ", "    "},
    {"ABCDE A 1", 4, 2, 4, "    ", "  ", "    "},
    {"ABCD A 7", 4, 1, 2, "ABCD", "A", " 7"},
    {"ABCD AB 12", 4, 1, 2, "ABCD", "A", "12"},
    {"ABCD AB 12", 6, 2, 4, "ABCD  ", "AB", "  12"},
    {"ABCD ABC 12", 4, 2, 4, "ABCD", "  ", "    "},
    {"ABCD 5 12", 4, 2, 4, "ABCD", "  ", "    "},
    {"ABCD 0 12", 4, 2, 3, "ABCD", "0 ", " 12"},
    {"ABCD 00 12", 4, 2, 3, "ABCD", "  ", "   "},
    {"ABCD A1 7", 4, 2, 3, "ABCD", "  ", "   "},
    {"ABCD A 12345", 4, 2, 4, "ABCD", "A ", "    "},
    {"ABCD A 1234", 4, 2, 2, "ABCD", "A ", "12"},
    {"ABCD A 7X", 4, 2, 2, "ABCD", "A ", "  "},
    {"ABCD$A;7", 4, 1, 2, "ABCD", "A", " 7"},
    {"  abcd ;$ b  3 XYZW 99", 4, 1, 2, "abcd", "b", " 3"},
    {"ABCD\tA 7", 4, 1, 2, "    ", " ", "  "}, // a tab joins the words
    {"      ", 4, 1, 2, "    ", " ", "  "},
    {"", 4, 1, 2, "    ", " ", "  "},
};

TEST(Spltid, SplitsIntoFieldsOfTheCallersLengths) {
    for (const SplitCase& c : split_cases) {
        std::string name(c.lname, 'x'), letter(c.lletter, 'x'), number(c.lnumber, 'x');
        spltid(c.id, name, letter, number);
        EXPECT_EQ(name, c.name) << '"' << c.id << '"';
        EXPECT_EQ(letter, c.letter) << '"' << c.id << '"';
        EXPECT_EQ(number, c.number) << '"' << c.id << '"';
    }
}

struct Read {
    const char* id;
    int pos;
};

struct ReadCase {
    std::string text;
    int pos;
    std::vector<Read> reads;
};

const ReadCase read_cases[] = {
    // two identifiers in a longer field: the second is the name alone
    {"ABCD A 12 EFGH      ", 1, {{"ABCD A 12   ", 10}, {"EFGH        ", -1}}},
    // digits in the letter position: name alone, then a two-character word stops it
    {"ABCD 12   ", 1, {{"ABCD        ", 5}, {"            ", 5}}},
    {"ABCD", 0, {{"ABCD        ", -1}}},
    {"ABCD A", 1, {{"ABCD A      ", -1}}},
    // a one-letter part and a number of one or two digits keep their columns; a two-letter
    // part or a longer number is written one blank after the part before it, so that the
    // form reads back as the same identifier
    {"ABCD AB", 1, {{"ABCD AB     ", -1}}},
    {"ABCD AB 5", 1, {{"ABCD AB 5   ", -1}}},
    {"ABCD AB 12", 1, {{"ABCD AB 12  ", -1}}},
    {"ABCD A 123", 1, {{"ABCD A 123  ", -1}}},
    {"ABCD A 1234", 1, {{"ABCD A 123  ", -1}}},
    {"ABCD AB 1234", 1, {{"ABCD AB 123 ", -1}}},
    {"ABCD 0 999 WXYZ zz 1", 1, {{"ABCD 0 999  ", 11}, {"WXYZ zz 1   ", -1}}},
    {"ABCD 0 5 ", 1, {{"ABCD 0  5   ", 9}, {"            ", -1}}},
    {"ABCD A X5", 1, {{"ABCD A      ", 7}, {"            ", 7}}},
    {"ABCD$a;7;WXYZ b", 1, {{"ABCD a  7   ", 9}, {"WXYZ b      ", -1}}},
    {"ABC A", 1, {{"            ", 1}}},
    {"   $;  ", 1, {{"            ", -1}}},
    {"ABCD", -1, {{"            ", -1}}},
    {"ABCD", 9, {{"            ", -1}}},
};

TEST(Rdidseq, ReadsIdentifiersInTurnInTheNormalForm) {
    for (const ReadCase& c : read_cases) {
        int pos = c.pos;
        for (std::size_t k = 0; k < c.reads.size(); ++k) {
            std::string id = "junk";
            rdidseq(pos, c.text, id);
            EXPECT_EQ(id, c.reads[k].id) << '"' << c.text << "\" read " << k + 1;
            EXPECT_EQ(pos, c.reads[k].pos) << '"' << c.text << "\" read " << k + 1;
        }
    }
}

struct CmpCase {
    const char *a, *b;
    int ordered, wild;
};

const CmpCase cmp_cases[] = {
    {"ABCD A 5", "ABCD A 12", -1, -1}, // numbers compare right-aligned
    {"ABCD A 12", "ABCD A 5", 1, 1},
    {"ABCD A 123", "ABCD A 129", 0, 0}, // only two digits fit
    {"ABCD A 12", "ABCD A 12", 0, 0},
    {"ABCD 5", "ABCD 7", 0, 0}, // a number in the letter position is ignored
    {"ABCD", "ABCE", -1, -1},
    {"ABCE", "ABCD", 1, 1},
    {"ABCD A", "ABCD B", -1, -1},
    {"ABCD AB", "ABCD AC", 0, 0}, // only the first letter counts
    {"ABCD a", "ABCD A", 1, 1},   // byte order
    {"ABCD", "ABCD B 17", -1, 0}, // blank letter part is a wildcard for cmp1id
    {"ABCD B 17", "ABCD", 1, 0},
    {"ABCD A", "ABCD A 12", -1, 0}, // blank number part is a wildcard
    {"ABCD A 5", "ABCD A", 1, 0},
    {"ABCD", "ABCE A 1", -1, -1},
    {"XY", "ZZ", 0, -1}, // two rejected identifiers: equal, but a blank name never matches
    {"XY", "ABCD", -1, -1},
    {"ABCD", "XY", 1, 1},
};

TEST(Cmpid, OrdersByNameLetterAndTwoColumnNumber) {
    for (const CmpCase& c : cmp_cases)
        EXPECT_EQ(cmpid(c.a, c.b), c.ordered) << c.a << " / " << c.b;
}

TEST(Cmp1id, TreatsBlankPartsAsWildcards) {
    for (const CmpCase& c : cmp_cases)
        EXPECT_EQ(cmp1id(c.a, c.b), c.wild) << c.a << " / " << c.b;
}

} // namespace
