// Start-up of a precise run: the leap-second warning, the precise file line of the
// summary, and the database span against the precise span (one 900 s step of slack).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e.h"

namespace {

struct SpanCase {
    const char* what;
    const char* startstop;
    bool leapfile;
    std::vector<std::string> errors; // the error lines, empty when the run goes on
    int status;
};

// Matches whole lines only, so a line must equal the masked summary line exactly, not just contain
// it.
bool has(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// The error lines put the precise span at 21/01/01 00:00 to 23:45. Starting at 23:52:30 the day
// before and stopping at 23:52:30 are each 450 s outside, within the 900 s step. Starting at
// 23:30, or stopping at 00:15 the next day, is 1800 s outside and ends the run with 11 or 12.
TEST(PreciseStep, SpanTestLeapSecondsAndFileLine) {
    const SpanCase cases[] = {
        {"start 450 s early, stop 450 s late",
         "2020 12 31 23 52 30 2021 1 1 23 52 30",
         false,
         {},
         0},
        {"start 1800 s early",
         "2020 12 31 23 30 0 2021 1 1 0 10 0",
         true,
         {" ERROR: DATABASE START TIME:          20/12/31 23:30: 0.00.",
          " ERROR: Precise ephemeris start time: 21/01/01 00:00: 0.00.",
          " ERROR: DATABASE START TIME EARLIER THAN igs21385.sp3."},
         11},
        {"stop 1800 s late",
         "2021 1 1 0 0 0 2021 1 2 0 15 0",
         true,
         {" ERROR: DATABASE STOP TIME:           21/01/02 00:15: 0.00.",
          " ERROR: PRECISE EPHEMERIS STOP TIME:  21/01/01 23:45: 0.00.",
          " ERROR: DATABASE STOP TIME LATER THAN igs21385.sp3."},
         12},
    };
    for (const SpanCase& c : cases) {
        e2e::Job job;
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "delf.pom", "wsra.pom",
                              "brdc0010.21n", "igs21385.sp3"})
            job.copy(e2e::example(f), f);
        // Without this file the summary must carry the IOS=2 leap-second warning; with it, it must
        // not.
        if (c.leapfile)
            job.write("leapsec.dat", "1981 7 1\n1982 7 1\n2017 1 1\n");
        job.write("kolvane.inp", std::string("precstep\n") + c.startstop +
                                     "\n30 15 2 1 0 0 0\ndelf0010.21o\nwsra0010.21o\n"
                                     "brdc0010.21n\nigs21385.sp3\n0 0 0 0 0 0 0\n");
        // The process status is 0 even when the run terminates with an IOS, so the outcome is
        // judged from the summary.
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0) << c.what;
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        ASSERT_FALSE(sum.empty()) << c.what;
        EXPECT_EQ(has(sum, " WARNING: IOS=  2, READING LEAP SECOND FILE."), !c.leapfile) << c.what;
        // Each error line must appear whole in the summary and as text anywhere on the console.
        for (const auto& e : c.errors) {
            EXPECT_TRUE(has(sum, e)) << c.what << ": " << e;
            EXPECT_NE(r.console.find(e), std::string::npos) << c.what << ": " << e;
        }
        // The precise file line is written only when the span check passes.
        const bool line = has(sum, "     igs21385.sp3: IOS=   0  NWEPH= 510");
        if (c.status == 0) {
            EXPECT_TRUE(line) << c.what;
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM") << c.what;
        } else {
            EXPECT_FALSE(line) << c.what;
            // The status fills a field of five: "   11" here, "    2" for the missing file.
            EXPECT_EQ(sum.back(),
                      " TERMINATION WITH IOS=   " + std::to_string(c.status) + " AT MM/DD/YY HH:MM")
                << c.what;
        }
    }
}

// A precise file that does not open ends the run with the open error line and its status.
TEST(PreciseStep, MissingPreciseFileEndsTheRun) {
    e2e::Job job;
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "delf.pom", "wsra.pom", "brdc0010.21n"})
        job.copy(e2e::example(f), f);
    job.write("kolvane.inp", "precstep\n2021 1 1 0 0 0 2021 1 1 0 1 0\n30 15 2 1 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\nnone.sp3\n0 0 0 0 0 0 0\n");
    job.run();
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_FALSE(sum.empty());
    EXPECT_TRUE(has(sum, " ERROR: IOSTAT=    2 OPENING LU= 12, \"none.sp3\"."));
    EXPECT_EQ(sum.back(), " TERMINATION WITH IOS=    2 AT MM/DD/YY HH:MM");
}

} // namespace
