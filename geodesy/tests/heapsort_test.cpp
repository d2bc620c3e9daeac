/*
 * Checks sorti, sortd and the string sort against fixed cases and against std::sort on seeded
 * random data. Each sort takes the vector, its declared size and a count n. Only the first n
 * elements are ordered, and the rest must stay as they were. Strings are expected in the order
 * cmppad gives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fixed.h"
#include "heapsort.h"

using namespace geodesy;

namespace {

TEST(Heapsort, EdgeCases) {
    struct Case {
        std::vector<double> in;
        int n;
        std::vector<double> out;
    };
    const Case cases[] = {
        {{3, 1, 2}, 3, {1, 2, 3}},
        {{}, 0, {}},
        {{5}, 1, {5}},
        {{4, 2}, 1, {4, 2}},             // n of 1: unchanged
        {{7, 7, 7, 7}, 4, {7, 7, 7, 7}}, // equal elements
        {{2, 1}, 2, {1, 2}},
        {{9, 8, 7, 1, 0}, 3, {7, 8, 9, 1, 0}}, // only the first n
        {{-1.5, 3, -1e300, 0, 1e-300}, 5, {-1e300, -1.5, 0, 1e-300, 3}},
        {{3, 2, 1}, 9, {1, 2, 3}}, // n past the declared size: cut to it
    };
    for (const Case& c : cases) {
        std::vector<double> a = c.in;
        // The declared size is passed apart from n, so the last case asks for 9 elements of 3 and
        // expects all 3 sorted.
        sortd(a, int(a.size()), c.n);
        EXPECT_EQ(a, c.out);
    }
}

TEST(Heapsort, MatchesStdSortOnRandomData) {
    std::mt19937 rng(20240601);
    for (int trial = 0; trial < 400; ++trial) {
        // n runs from 0 to 39, so empty and one-element inputs come up again and again among the
        // larger ones.
        const int n = trial % 40;
        // Small value ranges give many duplicates.
        std::uniform_int_distribution<int> small(-5, 5), wide(-1000000, 1000000);
        // Three filler elements follow the n random ones; the comparison with the expected vectors
        // fails if a sort touches anything past n.
        std::vector<int> ai(std::size_t(n) + 3, 12345);
        std::vector<double> ad(std::size_t(n) + 3, 0.25);
        std::vector<std::string> as(std::size_t(n) + 3, "~~~~~~");
        for (int k = 0; k < n; ++k) {
            ai[std::size_t(k)] = trial % 2 ? small(rng) : wide(rng);
            ad[std::size_t(k)] = (trial % 2 ? small(rng) : wide(rng)) / 7.0;
            std::string s(6, ' ');
            for (char& ch : s)
                ch = "ab Z\x9b"[std::uniform_int_distribution<int>(0, 4)(rng)];
            as[std::size_t(k)] = s;
        }
        std::vector<int> ei = ai;
        std::vector<double> ed = ad;
        std::vector<std::string> es = as;
        std::sort(ei.begin(), ei.begin() + n);
        std::sort(ed.begin(), ed.begin() + n);
        // The expected string order comes from cmppad itself, so this checks the sorting and not
        // the comparison.
        std::sort(es.begin(), es.begin() + n,
                  [](const std::string& x, const std::string& y) { return cmppad(x, y) < 0; });
        sorti(ai, int(ai.size()), n);
        sortd(ad, int(ad.size()), n);
        sort(as, int(as.size()), n);
        EXPECT_EQ(ai, ei) << "n=" << n;
        EXPECT_EQ(ad, ed) << "n=" << n;
        EXPECT_EQ(as, es) << "n=" << n;
    }
}

TEST(Heapsort, TextsOrderByByteWithBlankPadding) {
    // A tab sorts below the blank that pads "A"; a byte above 127 above every letter.
    std::vector<std::string> a = {"B", "\xc4", "A", "A\t", "AB", "A!"};
    sort(a, 6, 6);
    const std::vector<std::string> expect = {"A\t", "A", "A!", "AB", "B", "\xc4"};
    EXPECT_EQ(a, expect);

    // Elements longer than any held copy are kept whole.
    std::vector<std::string> longs = {std::string(300, 'c') + "2", std::string(300, 'c') + "1",
                                      std::string(400, 'a')};
    // Built from copies taken before sorting, so the expected order names the original strings
    // whole.
    const std::vector<std::string> sorted = {longs[2], longs[1], longs[0]};
    sort(longs, 3, 3);
    EXPECT_EQ(longs, sorted);
}

} // namespace
