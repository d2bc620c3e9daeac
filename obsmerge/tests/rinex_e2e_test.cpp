// The real kolvane on whole-day and one-hour jobs: the records of the epoch loop, its end
// when the observation files end, and the file lines of the summary.
#include <gtest/gtest.h>

#include "e2e.h"
#include "fixed.h"
#include "fmtout.h"

namespace {

const std::vector<std::string> DAY = {"zimm0010.21o", "cn000010.21o", "delf0010.21o",
                                      "wsra0010.21o"};

void job(const e2e::Job& j, const std::string& folder, const std::vector<std::string>& obs,
         const std::string& nav, const std::string& startstop) {
    std::string inp =
        "e2erinex\n" + startstop + "\n30 15 " + std::to_string(obs.size()) + " 0 0 0 0\n";
    for (const auto& f : obs) {
        j.copy(e2e::testdata(folder + "/" + f), f);
        j.copy(e2e::testdata(folder + "/" + f.substr(0, 4) + ".pom"), f.substr(0, 4) + ".pom");
        inp += f + "\n";
    }
    j.copy(e2e::testdata(folder + "/" + nav), nav);
    j.write("kolvane.inp", inp + nav + "\n0 0 0 0 0 0 0\n");
}

// " kolvane(1310.18) - rec   nnnn @ yy/mm/dd  hh:mm:ss.000" of record n of a 30 s loop
std::string counter(int n, const std::string& date, int sec0) {
    const int t = sec0 + (n - 1) * 30;
    std::string s = " kolvane(1310.18) - rec";
    geodesy::putint(s, n, 7);
    s += " @ " + date + "  ";
    geodesy::putintz(s, t / 3600, 2, 2), s += ':';
    geodesy::putintz(s, t / 60 % 60, 2, 2), s += ':';
    geodesy::putintz(s, t % 60, 2, 2);
    return s + ".000";
}

} // namespace

TEST(RinexRun, WholeDayOfFourStationsRunsAllItsRecords) {
    struct Case {
        const char* startstop;
        int lastcounter;
    } cases[] = {
        {"2021 1 1 0 0 0 2021 1 1 23 59 30", 2875}, // ends at the stop time: 2880 records
        // stop an hour later: the files end at record 2881, before a counter line at 2900
        {"2021 1 1 0 0 0 2021 1 2 1 0 0", 2875},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job j;
        job(j, "job-2021-001", DAY, "brdc0010.21n", c.startstop);
        const e2e::Result r = j.run();
        EXPECT_EQ(r.status, 0);
        const auto cnt = e2e::counterLines(r.console);
        ASSERT_EQ(cnt.size(), 115u);
        EXPECT_EQ(cnt.front(), counter(25, "21/01/01", 0));
        EXPECT_EQ(cnt.back(), counter(c.lastcounter, "21/01/01", 0));
        const auto sum = e2e::masked(j.read("kolvane.sum"));
        const std::size_t h = e2e::indexOf(sum, " READING RINEX OBSERVATION FILE HEADERS");
        ASSERT_LT(h + 5, sum.size());
        for (std::size_t s = 0; s < 4; ++s)
            EXPECT_EQ(sum[h + 1 + s], "     " + geodesy::fixed(DAY[s], 64));
        EXPECT_EQ(sum[h + 5], "");
        // no warning of the observation readers
        for (const auto& l : sum)
            EXPECT_EQ(l.find("EPOCH"), std::string::npos) << l;
        const std::size_t start = e2e::indexOf(sum, " START  READING DATA");
        EXPECT_LT(start, e2e::indexOf(sum, " FINISH READING DATA"));
    }
}

TEST(RinexRun, OneHourOfTwoStationsWithOffsetClocks) {
    e2e::Job j;
    job(j, "job-2005-092", {"07590920.05o", "30400920.05o"}, "07590920.05n",
        "2005 4 2 0 0 0 2005 4 2 3 0 0");
    const e2e::Result r = j.run();
    EXPECT_EQ(r.status, 0);
    // 120 epochs; record 121 finds both files ended
    EXPECT_EQ(e2e::counterLines(r.console),
              (std::vector<std::string>{counter(25, "05/04/02", 0), counter(50, "05/04/02", 0),
                                        counter(75, "05/04/02", 0), counter(100, "05/04/02", 0)}));
    for (const auto& l : e2e::lines(j.read("kolvane.sum")))
        EXPECT_EQ(l.find("EPOCH"), std::string::npos) << l;
}
