// Refused observation headers end the run of the real kolvane: the lines of kolvane.sum
// and the termination status of each fault, one broken file per fault.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e.h"
#include "fixed.h"

namespace {

// A one- or two-station job of the 2005 stations' day: the observation files under their
// own names, the navigation file and a station file for each station identifier.
void job2005(const e2e::Job& job, const std::vector<std::string>& obs) {
    // The third line carries the number of observation files, so the same input serves one- and
    // two-station jobs; the other values on these lines are the same in every job.
    std::string inp = "hdrtest\n2005 4 2 0 0 0 2005 4 2 0 1 30\n30 15 " +
                      std::to_string(obs.size()) + " 0 0 0 0\n";
    for (const auto& f : obs) {
        // A name that has no file under the test data, such as nosuch0920.05o or dirx0920.05o, is
        // not copied but is still listed in the input, so the run meets a missing file or whatever
        // the test puts there itself.
        if (std::filesystem::exists(e2e::testdata("rinex/" + f)))
            job.copy(e2e::testdata("rinex/" + f), f);
        // The station file takes the first four characters of the observation name, so
        // "good0759.05o" gives "good.pom"; every station gets the same coordinates and antenna
        // lines.
        job.write(f.substr(0, 4) + ".pom", " -3976219.5082  3382372.5671  3652512.9849\n"
                                           "  0.0 0.0 0.0 0.0\n  20.0 1013.25 50.0\n"
                                           "TRM29659.00\n");
        // Names are listed in the order given, and that order is the order the summary names the
        // files in.
        inp += f + "\n";
    }
    // The navigation file is named after all observation files, and a line of zeros closes the
    // input.
    job.copy(e2e::testdata("job-2005-092/07590920.05n"), "07590920.05n");
    job.write("kolvane.inp", inp + "07590920.05n\n0 0 0 0 0 0 0\n");
}

// Summary lines from the header progress line on, time stamps masked.
std::vector<std::string> fromHeaders(const e2e::Job& job) {
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    // A result equal to the line count means the progress line was never written, and the empty
    // result is what the open-failure test expects.
    const std::size_t i = e2e::indexOf(sum, " READING RINEX OBSERVATION FILE HEADERS");
    if (i == sum.size())
        return {};
    // The slice starts after the progress line, so element 0 is the first file line.
    return std::vector<std::string>(sum.begin() + long(i) + 1, sum.end());
}

std::string fileLine(const std::string& name) {
    // Five blanks and then the name in a 64-column field, the form the summary gives each
    // observation file.
    return "     " + geodesy::fixed(name, 64);
}

std::string termination(int ios) {
    std::string s = std::to_string(ios);
    // The status is right-aligned in five columns, so 92 gives "IOS=   92" and 5010 gives "IOS=
    // 5010"; the time is in its masked form.
    return " TERMINATION WITH IOS=" + std::string(5 - s.size(), ' ') + s + " AT MM/DD/YY HH:MM";
}

} // namespace

// Each case runs in its own job with one broken file, and the same lines are checked in
// kolvane.sum and on the console.
TEST(RinexHeaderRun, RefusedHeadersEndTheRunWithTheirStatus) {
    struct Case {
        const char* file;
        std::vector<std::string> lines; // between the file line and the termination line
        int status;
    } cases[] = {
        {"nrmg0150.16o", // a real RINEX 3.02 file
         {" WARNING: ERROR  Rinex Version is >= 3.0 (up to 2.11 allowed).",
          " WARNING: 3.02           OBSERVATION DATA    Mixed(MIXED)        RINEX VERSION / TYPE.",
          " WARNING: Terminating program KOLVANE."},
         92},
        {"rinex_version_3.00.05o",
         {" WARNING: ERROR  Rinex Version is >= 3.0 (up to 2.11 allowed).",
          " WARNING: 3.00           OBSERVATION DATA    G (GPS)             RINEX VERSION / TYPE.",
          " WARNING: Terminating program KOLVANE."},
         92},
        {"typecount_missing.05o",
         {" WARNING: ERROR  Number of Obs Types is incorrect.",
          " WARNING: L1    C1    L2    P2                              # / TYPES OF OBSERV.",
          " WARNING: Terminating program KOLVANE."},
         502},
        {"typecount_twice.05o",
         {" WARNING: ERROR  Number of Obs Types is incorrect.",
          " WARNING: 4    L1    C1    L2    P2                              # / TYPES OF OBSERV.",
          " WARNING: Terminating program KOLVANE."},
         502},
        {"types_over_28.05o",
         {" WARNING: ERROR  Number of Obs Types is > 28.",
          " WARNING: 29    L1    C1    L2    P2                              # / TYPES OF OBSERV.",
          " WARNING: Terminating program KOLVANE."},
         102},
        {"tfirst_time_system_glo.05o",
         {" WARNING: ERROR  The Time System must be GPS Time.",
          " WARNING: 2005     4     2     0     0    0.0000000     GLO         TIME OF FIRST OBS.",
          " WARNING: Terminating program KOLVANE."},
         202},
        {"tlast_time_system_glo.05o",
         {" WARNING: ERROR  The Time System must be GPS Time.",
          " WARNING: 2005     4     2    23    59   30.0000000     GLO         TIME OF LAST OBS.",
          " WARNING: Terminating program KOLVANE."},
         302},
        // the line after the error names the file and the line of the field
        {"interval_unreadable.05o",
         {" ERROR: IOSTAT= 5010 READING LU= 20, \"RINEX HEADER\".",
          " ERROR: LINE 13 OF interval_unreadable.05o."},
         5010},
        // a version that is not a number stops the run like any field that does not read
        {"version_unreadable.05o",
         {" ERROR: IOSTAT= 5010 READING LU= 20, \"RINEX HEADER\".",
          " ERROR: LINE 1 OF version_unreadable.05o."},
         5010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        e2e::Job job;
        job2005(job, {c.file});
        const e2e::Result r = job.run();
        // The process itself reports status 0 even when the run ends on a refused header; the
        // fault shows only in the text it writes.
        EXPECT_EQ(r.status, 0);
        std::vector<std::string> want = {fileLine(c.file)};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        // A blank line always stands between the last message and the termination line.
        want.push_back("");
        want.push_back(termination(c.status));
        EXPECT_EQ(fromHeaders(job), want);
        // the same lines on the console, then the stop text
        const auto con = e2e::masked(r.console);
        // The console must hold at least the case lines plus the blank line, the termination line
        // and the closing "1", or the slice below would start before its beginning.
        ASSERT_GE(con.size(), c.lines.size() + 3);
        // Only the tail of the console is compared, because the earlier lines of the run are not
        // part of this fault.
        EXPECT_EQ(std::vector<std::string>(con.end() - long(c.lines.size()) - 3, con.end()), [&] {
            std::vector<std::string> v(c.lines);
            v.push_back("");
            v.push_back(termination(c.status));
            v.push_back("1");
            return v;
        }());
    }
}

// A good first file does not hide the refusal: its file line comes first, the refused file's line
// second, and the run still ends with 502.
TEST(RinexHeaderRun, TheLastFileLineNamesTheRefusedFile) {
    e2e::Job job;
    job2005(job, {"good0759.05o", "typecount_twice.05o"});
    job.run();
    const auto sum = fromHeaders(job);
    // The index checks below need at least two lines.
    ASSERT_GE(sum.size(), 2u);
    EXPECT_EQ(sum[0], fileLine("good0759.05o"));
    EXPECT_EQ(sum[1], fileLine("typecount_twice.05o"));
    EXPECT_EQ(sum.back(), termination(502));
}

// Every observation file is opened before any header is read, so the missing second file ends the
// run with the open status 2 on unit 21 even though the first file is good.
TEST(RinexHeaderRun, AFileThatDoesNotOpenEndsTheRunBeforeAnyHeader) {
    e2e::Job job;
    job2005(job, {"good0759.05o", "nosuch0920.05o"});
    job.run();
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    ASSERT_GE(sum.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sum.end() - 3, sum.end()),
              (std::vector<std::string>{" ERROR: IOSTAT=    2 OPENING LU= 21, \"nosuch0920.05o\".",
                                        "", termination(2)}));
    // No header progress line was written, so there is nothing after it.
    EXPECT_EQ(fromHeaders(job), std::vector<std::string>{}); // no header progress line
}

TEST(RinexHeaderRun, AReadErrorOnTheHeaderEndsTheRun) {
    e2e::Job job;
    job2005(job, {"dirx0920.05o"});
    std::filesystem::create_directory(job.dir() + "/dirx0920.05o");
    job.run();
    // the line that could not be read is named: the first
    EXPECT_EQ(fromHeaders(job),
              (std::vector<std::string>{fileLine("dirx0920.05o"),
                                        " ERROR: IOSTAT= 5005 READING LU= 20, \"RINEX HEADER\".",
                                        " ERROR: LINE 1 OF dirx0920.05o.", "", termination(5005)}));
}

// The same count error inside an event record is found only after "START  READING DATA", so the
// slice is taken from that line and not from the header progress line.
TEST(RinexHeaderRun, ASecondTypeCountInAFlag4EventEndsTheRunInTheEpochLoop) {
    e2e::Job job;
    job2005(job, {"flag4_second_typecount.05o"});
    job.run();
    const auto sum = e2e::masked(job.read("kolvane.sum"));
    const std::size_t i = e2e::indexOf(sum, " START  READING DATA");
    ASSERT_LT(i, sum.size());
    EXPECT_EQ(std::vector<std::string>(sum.begin() + long(i) + 1, sum.end()),
              (std::vector<std::string>{
                  " WARNING: ERROR  Number of Obs Types is incorrect.",
                  " WARNING: 4    L1    C1    L2    P2                              # / TYPES OF "
                  "OBSERV.",
                  " WARNING: Terminating program KOLVANE.", "", termination(502)}));
}

// These warnings do not end the run: the five warnings follow the file line, and a blank line
// comes after them.
TEST(RinexHeaderRun, SystemLetterWarningsStandAfterTheFileLine) {
    e2e::Job job;
    job2005(job, {"test_input_rinex2_obs_RinexObsFile.06o"});
    job.run();
    const auto sum = fromHeaders(job);
    ASSERT_GE(sum.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(sum.begin(), sum.begin() + 7),
              (std::vector<std::string>{
                  fileLine("test_input_rinex2_obs_RinexObsFile.06o"),
                  " WARNING: Satellite System code is not blank or G or M.",
                  " WARNING: 2.10           Observation         S (Geosync)         RINEX VERSION "
                  "/ TYPE.",
                  " WARNING: KOLVANE can only interpret GPS type Observation files.",
                  " WARNING: All non-GPS satellite ID's willbe incremented by 36.",
                  " WARNING: All non-GPS observations will be ignored.", ""}));
}
