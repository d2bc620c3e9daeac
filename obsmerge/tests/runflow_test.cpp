// The run frame of kolvane: summary head, progress lines, the epoch loop's records and
// their counter lines, the end of the run.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e.h"

namespace {

// The example job's files with a control file of our own.
void exampleJob(const e2e::Job& job, const std::string& startstop) {
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "delf.pom", "wsra.pom"})
        job.copy(e2e::example(f), f);
    // The control file holds the run name "runflow", the caller's start and stop line, a fixed
    // parameter line, the three data files, and a closing line of zeros.
    job.write("kolvane.inp", "runflow\n" + startstop +
                                 "\n30 15 2 0 0 0 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n"
                                 "0 0 0 0 0 0 0\n");
}

} // namespace

// The expected epochs are 30 s apart from the start, so record 25 lies at 00:12:00 and record 50
// at 00:24:30. A stop of 00:11:30 allows only 24 records, so no counter line appears. A stop 2 µs
// before record 50 leaves out that record's line.
TEST(RunFlow, RecordCounterLinesShowTheRecordEpochWithinTheStopTolerance) {
    struct Case {
        const char* startstop;
        std::vector<std::string> counters;
    } cases[] = {
        {"2021 1 1 0 0 0 2021 1 1 0 11 30", {}}, // 24 records
        {"2021 1 1 0 0 0 2021 1 1 0 24 30",
         {" kolvane(1310.18) - rec     25 @ 21/01/01  00:12:00.000",
          " kolvane(1310.18) - rec     50 @ 21/01/01  00:24:30.000"}},
        // 2 microseconds short of record 50: beyond the tolerance
        {"2021 1 1 0 0 0 2021 1 1 0 24 29.999998",
         {" kolvane(1310.18) - rec     25 @ 21/01/01  00:12:00.000"}},
        // day-of-year form of the same span
        {"2021 1 0 0 0 2021 1 0 24 30",
         {" kolvane(1310.18) - rec     25 @ 21/01/01  00:12:00.000",
          " kolvane(1310.18) - rec     50 @ 21/01/01  00:24:30.000"}},
    };
    // Each case builds a fresh job, so no file or output carries over from one start and stop line
    // to the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job job;
        exampleJob(job, c.startstop);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(e2e::counterLines(r.console), c.counters);
        const std::string sum = job.read("kolvane.sum");
        // Counter lines go to the console only; the summary file must not contain any of them.
        EXPECT_EQ(sum.find(" kolvane(1310.18) - rec"), std::string::npos); // console only
        const auto con = e2e::lines(r.console);
        ASSERT_FALSE(con.empty());
        // The console ends with a line "0", just after the termination line. The masked copy keeps
        // the same line count, so size minus 2 finds that line.
        EXPECT_EQ(con.back(), "0");
        EXPECT_EQ(e2e::masked(r.console)[con.size() - 2], " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    }
}

TEST(RunFlow, SummaryHeadAndProgressLines) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 0 0 0 2021 1 1 0 1 0");
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_GE(sum.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(sum.begin(), sum.begin() + 5),
              (std::vector<std::string>{" KOLVANE VERSION: 1310.18", "", " MAXST =   150",
                                        " MAXSV =    72", ""}));
    const std::string stamp = " @ MM/DD/YY HH:MM:SS.hh";
    auto progress = [&](const std::string& text) {
        // The text is padded to 55 columns before the masked stamp. For example, "START  READING
        // DATA" has 19 characters and gets 36 spaces.
        return " " + text + std::string(55 - text.size(), ' ') + stamp;
    };
    // every progress line of the run, in order, each but FINISH after a blank line
    const char* steps[] = {"READING RINEX OBSERVATION FILE HEADERS",
                           "INITIALIZE STATION INFO",
                           "READING BROADCAST FILE",
                           "PRECISE EPHEMERIS FLAG IS OFF (= 0)",
                           "WRITING THE PLOT FILE HEADERS",
                           "START  READING DATA",
                           "FINISH READING DATA",
                           "WRITE THE *hd.dat FILE",
                           "WRITE THE PLOT LIMIT FILES",
                           "WRITE THE ECLIPSING SATELLITE SUMMARY"};
    // Each step must be found strictly after the previous one. Because last starts at 0, every
    // match has index at least 1, and sum[i - 1] is always valid.
    std::size_t last = 0;
    for (const char* s : steps) {
        const std::size_t i = std::find(sum.begin(), sum.end(), progress(s)) - sum.begin();
        ASSERT_LT(i, sum.size()) << s;
        EXPECT_GT(i, last) << s;
        if (std::string(s) != "FINISH READING DATA") {
            EXPECT_EQ(sum[i - 1], "") << s;
        }
        last = i;
    }
    const std::size_t b = e2e::indexOf(sum, progress("READING BROADCAST FILE"));
    // The broadcast file name follows on the next line, indented by five spaces and padded with
    // 52.
    EXPECT_EQ(sum[b + 1], "     brdc0010.21n" + std::string(52, ' '));
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    EXPECT_EQ(sum[sum.size() - 2], "");
    // the console carries the progress lines but not the head or the echo
    const auto con = e2e::masked(r.console);
    // indexOf returns the container size when nothing matches.
    EXPECT_EQ(e2e::indexOf(con, " KOLVANE VERSION"), con.size());
    EXPECT_LT(e2e::indexOf(con, progress("START  READING DATA")), con.size());
}

// The exit status is not checked here. The test only asserts that no epoch is processed.
TEST(RunFlow, StopBeforeStartRunsNoRecord) {
    e2e::Job job;
    exampleJob(job, "2021 1 1 1 0 0 2021 1 1 0 0 0");
    const e2e::Result r = job.run();
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t s = e2e::indexOf(sum, " START  READING DATA");
    ASSERT_LT(s + 1, sum.size());
    // Only the first 20 characters are compared, since the padding and the stamp follow.
    EXPECT_EQ(sum[s + 1].substr(0, 20), " FINISH READING DATA");
    EXPECT_TRUE(e2e::counterLines(r.console).empty());
}
