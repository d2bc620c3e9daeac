#include <gtest/gtest.h>

#include <vector>

#include "kolvane.h"

using namespace obsmerge;

namespace {

PerSv<int> svlist(const std::vector<int>& v) {
    PerSv<int> t;
    t.fill(-7);
    for (std::size_t k = 0; k < v.size(); ++k)
        t(int(k + 1)) = v[k];
    return t;
}

std::vector<int> used(const PerSv<int>& t, int n) {
    return std::vector<int>(t.begin(), t.begin() + n);
}

TEST(Ordsvs, BuildsAStableAscendingIndex) {
    struct Case {
        std::vector<int> list, index;
    };
    const Case cases[] = {
        {{12, 3, 30, 5}, {2, 4, 1, 3}},
        {{5, 3, 5, 3}, {2, 4, 1, 3}}, // equal values keep their order
        {{8}, {1}},
        {{1, 2, 3}, {1, 2, 3}},
        {{3, 2, 1}, {3, 2, 1}},
        {{4, 4, 4}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const PerSv<int> list = svlist(c.list);
        const PerSv<int> before = list;
        PerSv<int> index;
        const int n = int(c.list.size());
        ordsvs(n, list, index);
        EXPECT_EQ(used(index, n), c.index);
        EXPECT_EQ(used(list, MAXSV), used(before, MAXSV)); // the list is not changed
    }
}

TEST(Allsvs, MergesEachEpochsSatellitesOnce) {
    struct Epoch {
        int irec;
        std::vector<int> svep, allsv; // the epoch's satellites, the run's list after it
    };
    const std::vector<Epoch> epochs = {
        {1, {7, 3, 7}, {7, 3}}, // record 1 starts a new list; 7 counted once
        {2, {3, 12, 7, 1}, {7, 3, 12, 1}},
        {3, {}, {7, 3, 12, 1}},
        {1, {40}, {40}}, // record 1 again empties it
    };
    PerSv<int> allsv = svlist({9, 9, 9});
    int nall = 3; // left from an earlier run
    for (const Epoch& e : epochs) {
        allsvs(e.irec, int(e.svep.size()), svlist(e.svep), nall, allsv);
        EXPECT_EQ(used(allsv, nall), e.allsv) << "record " << e.irec;
    }
}

TEST(Allsvs, DropsANewNumberWhenFull) {
    std::vector<int> all;
    for (int sv = 1; sv <= MAXSV - 1; ++sv)
        all.push_back(sv);
    PerSv<int> allsv = svlist(all);
    int nall = MAXSV - 1;
    allsvs(2, 3, svlist({100, 101, 5}), nall, allsv);
    all.push_back(100);
    EXPECT_EQ(nall, MAXSV);
    EXPECT_EQ(used(allsv, nall), all);
}

} // namespace
