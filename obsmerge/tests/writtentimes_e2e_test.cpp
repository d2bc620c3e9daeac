// The times that runs of the example job write, where an epoch lies just before the end of a
// minute, an hour, a day or a year: header, limit and plot files, the eclipse summary, the
// record counter lines and the span messages show the next minute, never 60 seconds or
// hour 24. And the last instant of the run's range is taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

std::string control(const std::string& startstop, int iprec) {
    return "exampl\n" + startstop + "\n30 15 2 " + std::to_string(iprec) +
           " 1 1 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n" + (iprec ? "igs21385.sp3\n" : "") +
           "1 1 1 1 1 1 1\n";
}

const std::vector<std::string> startup = {
    " READING RINEX OBSERVATION FILE HEADERS                  @ MM/DD/YY HH:MM:SS.hh",
    " INITIALIZE STATION INFO                                 @ MM/DD/YY HH:MM:SS.hh",
    " READING BROADCAST FILE                                  @ MM/DD/YY HH:MM:SS.hh",
};

// The example's navigation file is of another day than these jobs.
const std::vector<std::string> otherday = {
    " WARNING: FILE brdc0010.21n.",
    " WARNING: THE NAVIGATION FILE HOLDS NO SET WITHIN 4 HOURS OF THE DATABASE SPAN.",
    " WARNING: ITS REFERENCE TIMES SPAN 2020-12-31 22:00:00 TO 2021-01-02 00:00:00.",
};

const std::vector<std::string> broadcast = {
    " PRECISE EPHEMERIS FLAG IS OFF (= 0)                     @ MM/DD/YY HH:MM:SS.hh",
    " WRITING THE PLOT FILE HEADERS                           @ MM/DD/YY HH:MM:SS.hh",
    " START  READING DATA                                     @ MM/DD/YY HH:MM:SS.hh",
};

const std::vector<std::string> finish = {
    " FINISH READING DATA                                     @ MM/DD/YY HH:MM:SS.hh",
    " WRITE THE *hd.dat FILE                                  @ MM/DD/YY HH:MM:SS.hh",
    " WRITE THE PLOT LIMIT FILES                              @ MM/DD/YY HH:MM:SS.hh",
    " WRITE THE ECLIPSING SATELLITE SUMMARY                   @ MM/DD/YY HH:MM:SS.hh",
    "",
    " NORMAL TERMINATION AT MM/DD/YY HH:MM",
    "0",
};

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The epoch lines of a plot file: year, month, day, hour, minute and seconds of each record.
std::vector<std::string> epochlines(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& l : e2e::lines(text))
        if (l.size() >= 30 && (l.rfind("2020  ", 0) == 0 || l.rfind("2021  ", 0) == 0))
            out.push_back(l.substr(0, 27));
    return out;
}

} // namespace

// A run of ten minutes in 2060, where the stop's tday lies a microsecond below 00:10: the
// header and the limit files show 00:10:00, the run ends normally.
TEST(WrittenTimes, AStopOfTenMinutesIn2060) {
    e2e::Job job;
    e2e::copyExample(job);
    job.write("kolvane.inp", control("2060 1 1 0 0 0 2060 1 1 0 10 0", 0));
    const e2e::Result r = job.run();
    EXPECT_EQ(e2e::masked(r.console), join({startup, otherday, broadcast, finish}));
    EXPECT_EQ(e2e::lines(job.read("examplhd.dat"))[0],
              "* TSTRT: 2060   1   0  0  0.00  TSTOP: 2060   1   0 10  0.00");
    for (const char* lim :
         {"elv.lim", "phs.lim", "clk.lim", "pmr.lim", "ion.lim", "wln.lim", "cov.lim"}) {
        SCOPED_TRACE(lim);
        EXPECT_EQ(job.read(lim), "001 00 00  0.00    0\r\n001 00 10  0.00\r\n");
    }
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t at = e2e::indexOf(sum, " START  READING DATA");
    ASSERT_LT(at, sum.size());
    EXPECT_EQ(std::vector<std::string>(sum.begin() + long(at), sum.end()),
              (std::vector<std::string>{
                  " START  READING DATA                                     @ MM/DD/YY HH:MM:SS.hh",
                  " FINISH READING DATA                                     @ MM/DD/YY HH:MM:SS.hh",
                  "",
                  " WRITE THE *hd.dat FILE                                  @ MM/DD/YY HH:MM:SS.hh",
                  "",
                  " WRITE THE PLOT LIMIT FILES                              @ MM/DD/YY HH:MM:SS.hh",
                  "",
                  " WRITE THE ECLIPSING SATELLITE SUMMARY                   @ MM/DD/YY HH:MM:SS.hh",
                  "",
                  " STATION OBSERVATION SUMMARY",
                  " Name       # Obs    Ion Rate   # Ion Pts",
                  "  delf           0        ...            0",
                  "  wsra           0        ...            0",
                  "",
                  " NORMAL TERMINATION AT MM/DD/YY HH:MM",
              }));
}

// Every epoch of the run lies 0.3 ms before a half minute, from 2020-12-31 23:47:59.9997 on:
// each is written as the half minute that follows, the first epoch with data, 23:59:59.9997,
// as 2021-01-01 00:00:00, in the counter line, the plot files and the eclipse summary.
TEST(WrittenTimes, EpochsJustBeforeAMinuteAcrossTheEndOfTheYear) {
    e2e::Job job;
    e2e::copyExample(job);
    job.write("kolvane.inp", control("2020 12 31 23 47 59.9997 2021 1 1 0 30 0", 0));
    const e2e::Result r = job.run();
    std::vector<std::string> loop = {
        " kolvane(1310.18) - rec     25 @ 21/01/01  00:00:00.000",
    };
    for (int sv : {60, 45, 54, 37, 52, 53, 38, 51})
        loop.push_back(" WARNING: NO ORBIT DATA FOR PRN" + std::to_string(sv) +
                       " IN BROADCAST EPHEMERIS.");
    loop.push_back(" kolvane(1310.18) - rec     50 @ 21/01/01  00:12:30.000");
    loop.push_back(" WARNING: NO ORBIT DATA FOR PRN39 IN BROADCAST EPHEMERIS.");
    loop.push_back(" kolvane(1310.18) - rec     75 @ 21/01/01  00:25:00.000");
    EXPECT_EQ(e2e::masked(r.console), join({startup, broadcast, loop, finish}));

    EXPECT_EQ(e2e::lines(job.read("examplhd.dat"))[0],
              "* TSTRT: 2020 366  23 48  0.00  TSTOP: 2021   1   0 30  0.00");
    const auto lim = e2e::lines(job.read("elv.lim"));
    ASSERT_GE(lim.size(), 2u);
    EXPECT_EQ(lim[0], "366 23 48  0.00    0");
    EXPECT_EQ(lim[1], "001 00 30  0.00");
    EXPECT_EQ(job.read("eclipse"), "\r\n"
                                   "   16   2021/ 1/ 1   0: 0: 0\r\n"
                                   "                     0:21:30\r\n");

    // 85 records, each written as the half minute after it
    std::vector<std::string> want;
    for (int k = 1; k <= 85; ++k) {
        const int s = 23 * 3600 + 47 * 60 + 30 + 30 * k; // seconds from 2020-12-31 00:00
        const int d = s / 86400, h = s / 3600 % 24, m = s / 60 % 60;
        char b[40];
        std::snprintf(b, sizeof b, "%4d%4d%4d%4d%4d%7.3f", d ? 2021 : 2020, d ? 1 : 12, d ? 1 : 31,
                      h, m, double(s % 60));
        want.push_back(b);
    }
    for (const char* plt :
         {"elv.plt", "cov.plt", "phs.plt", "clk.plt", "pmr.plt", "ion.plt", "wln.plt"}) {
        SCOPED_TRACE(plt);
        EXPECT_EQ(epochlines(job.read(plt)), want);
    }
}

// The span messages of a precise run show the next minute, and the next day, where the
// database start or stop lies 4 ms before it.
TEST(WrittenTimes, SpanMessagesOfThePreciseEphemeris) {
    struct Case {
        const char* startstop;
        std::vector<std::string> errors;
        const char* term;
    } cases[] = {
        {"2020 12 31 23 44 59.996 2021 1 1 0 30 0",
         {" ERROR: DATABASE START TIME:          20/12/31 23:45: 0.00.",
          " ERROR: Precise ephemeris start time: 21/01/01 00:00: 0.00.",
          " ERROR: DATABASE START TIME EARLIER THAN igs21385.sp3."},
         " TERMINATION WITH IOS=   11 AT MM/DD/YY HH:MM"},
        {"2021 1 1 0 0 0 2021 1 2 23 59 59.996",
         {" ERROR: DATABASE STOP TIME:           21/01/03 00:00: 0.00.",
          " ERROR: PRECISE EPHEMERIS STOP TIME:  21/01/01 23:45: 0.00.",
          " ERROR: DATABASE STOP TIME LATER THAN igs21385.sp3."},
         " TERMINATION WITH IOS=   12 AT MM/DD/YY HH:MM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job job;
        e2e::copyExample(job);
        job.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
        job.write("kolvane.inp", control(c.startstop, 1));
        const e2e::Result r = job.run();
        const std::vector<std::string> precise = {
            " READING PRECISE EPHEMERIS                               @ MM/DD/YY HH:MM:SS.hh",
            " WARNING: IOS=  2, READING LEAP SECOND FILE."};
        EXPECT_EQ(e2e::masked(r.console), join({startup, precise, c.errors, {"", c.term, "1"}}));
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const std::size_t at = e2e::indexOf(sum, " READING PRECISE EPHEMERIS");
        ASSERT_LT(at, sum.size());
        EXPECT_EQ(std::vector<std::string>(sum.begin() + long(at), sum.end()),
                  join({precise, c.errors, {"", c.term}}));
    }
}

// The first and the last instant of the range, 1980-01-06 00:00 and 2078-01-01 00:00, written
// as the last second of the day before, run to a normal end.
TEST(WrittenTimes, TheEndsOfTheRangeRunToANormalEnd) {
    struct Case {
        const char* startstop;
        const char* span;
    } cases[] = {
        {"2077 12 31 23 59 30 2077 12 31 23 59 60",
         "* TSTRT: 2077 365  23 59 30.00  TSTOP: 2078   1   0  0  0.00"},
        {"1980 1 5 24 0 0 1980 1 6 0 0 30",
         "* TSTRT: 1980   6   0  0  0.00  TSTOP: 1980   6   0  0 30.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", control(c.startstop, 0));
        const e2e::Result r = job.run();
        EXPECT_EQ(e2e::masked(r.console), join({startup, otherday, broadcast, finish}));
        EXPECT_EQ(e2e::lines(job.read("examplhd.dat"))[0], c.span);
    }
}
