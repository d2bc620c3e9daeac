#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kolvane.h"
#include "leapsec.h"
#include "units.h"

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

// The leap-second warnings as the summary holds them, for a table left by ilpsec: the file
// name of a 64-character search-list entry stays within the 80 characters of the message
// text, and the line quoting the record within the 80 characters of the warning line, the
// record cut with "..." and its unprintable bytes shown as '?'; a line number too long for
// the line keeps its digits and quotes only the dots.
TEST(Leapwarn, NamesTheFileAndTheRecordWithin80Characters) {
    const std::string path = "/" + std::string(58, 'd') + "/leap";
    ASSERT_EQ(path.size(), 64u);
    const struct Case {
        int ios, nlpsec;
        long recno;
        std::string rec, second;
    } cases[] = {
        {geodesy::LPS_NOTDATE, 9, 10, std::string(200, 'x'),
         "LINE 10 IS NOT A DATE, 9 DATES TAKEN: \"" + std::string(26, 'x') + "...\""},
        {geodesy::LPS_NOTDAY, 1, 2, "2017\t2\x01 30",
         "LINE 2 IS NOT A CALENDAR DAY, 1 DATE TAKEN: \"2017?2? 30\""},
        {geodesy::LPS_FULL, 51, 52, "2004 4 1",
         "LINE 52 IS A DATE BEYOND THE TABLE, 51 DATES TAKEN: \"2004 4 1\""},
        {geodesy::LPS_NOTLATER, 51, 1234567890123456789L, "2017 1 1",
         "LINE 1234567890123456789 IS NOT LATER THAN THE DATE BEFORE, 51 DATES TAKEN: \"...\""},
        {geodesy::IOS_READFAIL, 3, 0, "", "IOS= 5005 READING THE FILE, 3 DATES TAKEN"},
        {geodesy::LPS_NODATE, 0, 0, "", "THE FILE HOLDS NO DATE"},
    };
    char tmpl[] = "/tmp/leapwarnXXXXXX";
    const std::string sum = std::string(mkdtemp(tmpl)) + "/kolvane.sum";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        geodesy::lpstab.reset();
        geodesy::lpstab.lpfile = path;
        geodesy::lpstab.nlpsec = c.nlpsec;
        geodesy::lpstab.lprecno = c.recno;
        geodesy::lpstab.lprec = c.rec;
        ASSERT_EQ(geodesy::uopen(LUSUM, sum, "UNKNOWN"), 0);
        leapwarn(c.ios);
        geodesy::uclose(LUSUM);
        std::ifstream in(sum);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(),
                  " WARNING: LEAP SECONDS IN " + path + ".\r\n WARNING: " + c.second + ".\r\n");
        EXPECT_LE(("LEAP SECONDS IN " + path).size(), 80u);
        if (c.recno < 1000000) {
            EXPECT_LE((" WARNING: " + c.second + ".").size(), 80u);
        }
    }
    geodesy::lpstab.reset();
}
