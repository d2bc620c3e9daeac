// Station files through the real kolvane: one broken file per fault and the exact lines
// of the station set-up in kolvane.sum, the run ended with status 101 or going on.
#include <gtest/gtest.h>

#include "dbreader.h"
#include "e2e.h"

namespace {

// The example job over its first minute; station 1 delf, station 2 wsra. pom names the
// station files to place: {name in the job, file of the test data or examples}.
void stationJob(const e2e::Job& job, const std::vector<std::pair<std::string, std::string>>& pom) {
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n"})
        job.copy(e2e::example(f), f);
    for (const auto& [name, from] : pom)
        job.copy(from.find('/') == std::string::npos ? e2e::example(from) : e2e::testdata(from),
                 name);
    job.write("kolvane.inp", "stations\n2021 1 1 0 0 0 2021 1 1 0 1 0\n30 15 2 0 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
}

// Summary lines after the station progress line, up to the next blank line or the end.
std::vector<std::string> stationLines(const std::vector<std::string>& sum) {
    std::size_t i = e2e::indexOf(sum, " INITIALIZE STATION INFO");
    std::vector<std::string> out;
    for (++i; i < sum.size() && !sum[i].empty(); ++i)
        out.push_back(sum[i]);
    return out;
}

const std::string noDelf = " ERROR: NO A PRIORI COORDS FOR delf.";
const std::string set101 =
    " ERROR: IOSTAT=  101 READING LU= 10, \"SETTING STATION A PRIORI COORDINATES\".";
const std::string end101 = " TERMINATION WITH IOS=  101 AT MM/DD/YY HH:MM";
const std::string delfPom = " ERROR: IOSTAT=   -1 READING LU= 10, \"delf.pom\".";
const std::string delfBad = " ERROR: IOSTAT= 5010 READING LU= 10, \"delf.pom\".";
const std::string delfBlank = "     delf: FROM  ";
const std::string delfOk = "     delf: FROM POM";
const std::string wsraOk = "     wsra: FROM POM";

} // namespace

TEST(StationRun, StationFileFaults) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pom;
        std::vector<std::string> lines; // after the progress line, up to a blank line
        int ended;                      // termination status
    } cases[] = {
        {"complete files",
         {{"delf.pom", "delf.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfOk, wsraOk},
         0},
        {"third name only",
         {{"delf0010.21p", "delf.pom"}, {"wsra0010.pom", "wsra.pom"}},
         {delfOk, wsraOk},
         0},
        // no station file under any of its three names: no line of the reader
        {"delf missing", {{"wsra.pom", "wsra.pom"}}, {noDelf, set101}, 101},
        {"wsra missing",
         {{"delf.pom", "delf.pom"}},
         {delfOk, " ERROR: NO A PRIORI COORDS FOR wsra.", set101},
         101},
        {"coordinates zero",
         {{"delf.pom", "stations/coordinates_zero.pom"}},
         {noDelf, set101},
         101},
        {"empty file", {{"delf.pom", "stations/empty.pom"}}, {delfPom, noDelf, set101}, 101},
        {"X not numeric",
         {{"delf.pom", "stations/x_not_numeric.pom"}},
         {delfBad, noDelf, set101},
         101},
        // coordinates read before the fault: the set-up goes on
        {"coordinates nan",
         {{"delf.pom", "stations/nan_coordinates.pom"}},
         {delfBad, noDelf, set101},
         101},
        {"Z not numeric",
         {{"delf.pom", "stations/z_not_numeric.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfBad, delfBlank, wsraOk},
         0},
        {"coordinates only",
         {{"delf.pom", "stations/coordinates_only.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfPom, delfBlank, wsraOk},
         0},
        {"coordinates record short",
         {{"delf.pom", "stations/coordinates_record_short.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfBad, delfBlank, wsraOk},
         0},
        {"weather record short",
         {{"delf.pom", "stations/weather_record_short.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfPom, delfBlank, wsraOk},
         0},
        {"humidity not numeric",
         {{"delf.pom", "stations/humidity_not_numeric.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfBad, delfBlank, wsraOk},
         0},
        {"no antenna line",
         {{"delf.pom", "stations/no_antenna_line.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfPom, delfBlank, wsraOk},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        stationJob(job, c.pom);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        EXPECT_EQ(stationLines(sum), c.lines);
        const auto con = e2e::masked(r.console);
        if (c.ended) {
            EXPECT_EQ(sum.back(), end101);
            EXPECT_EQ(e2e::indexOf(sum, " READING BROADCAST FILE"), sum.size());
        } else {
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        }
        // every error line is on the console as well
        for (const auto& l : c.lines) {
            if (l.rfind(" ERROR: ", 0) == 0) {
                EXPECT_LT(e2e::indexOf(con, l), con.size()) << l;
            }
        }
    }
}

// Finite station values whose station cannot be set up or modelled: coordinates too large
// for a geodetic position take the path of a value that does not convert, a station far
// above or below the ellipsoid has no seasonal weather, and whatever goes on to the epoch
// loop (a station in the one layer where the delay overflows, antenna offsets near the
// largest double) leaves no value in either database that
// is not finite.
TEST(StationRun, HugeStationValuesNeverReachTheDatabases) {
    const std::string rest = "0.0 0.0 0.05 0.0\n20.0 1013.25 50.0\nTRM29659.00     UNAV\n";
    const std::string noValues = " ERROR: NO FINITE A PRIORI VALUES FOR delf.";
    struct Case {
        std::string pom;
        std::vector<std::string> lines; // after the progress line, up to a blank line
    } cases[] = {
        {"1e200 0 0\n" + rest, {delfBad, noDelf, set101}},
        {"1e300 1e300 1e300\n" + rest, {delfBad, noDelf, set101}},
        {"-1e200 5 5\n" + rest, {delfBad, noDelf, set101}},
        {"5 -1e300 5\n" + rest, {delfBad, noDelf, set101}},
        {"1e200 0 nan\n" + rest, {delfBad, noDelf, set101}}, // refused as far as it was read
        {"1e200 0\n", {delfPom, noDelf, set101}},
        {"7000000 0 0\n" + rest, {noValues, set101}}, // 622 km up
        {"6289000 0 0\n" + rest, {noValues, set101}}, // 89 km down
        {"1e10 1e10 1e10\n" + rest, {noValues, set101}},
        // 85.5 km up at latitude 0: the delay's water vapour pressure overflows
        {"6463686.5 0 0\n" + rest, {delfOk, wsraOk}},
        {"3924687.702 301132.766 5001910.775\n1e308 1e308 1e308 0\n20 1013.25 50\nX\n",
         {delfOk, wsraOk}},
        {"3924687.702 301132.766 5001910.775\n-1e308 0 1e308 0\n20 1013.25 50\nX\n",
         {delfOk, wsraOk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pom);
        e2e::Job job;
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "wsra.pom"})
            job.copy(e2e::example(f), f);
        job.write("delf.pom", c.pom);
        job.write("kolvane.inp", "huge\n2021 1 1 0 0 0 2021 1 1 0 30 0\n30 15 2 0 1 1 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
        const e2e::Result r = job.run();
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        EXPECT_EQ(stationLines(sum), c.lines);
        const auto con = e2e::masked(r.console);
        if (c.lines.back() == set101) {
            EXPECT_EQ(sum.back(), end101);
            EXPECT_FALSE(job.exists("hugehd.dat"));
            EXPECT_FALSE(job.exists("hugedt.dat"));
            for (const auto& l : c.lines)
                EXPECT_LT(e2e::indexOf(con, l), con.size()) << l;
        } else {
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
            const auto dt = records(job.read("hugedt.dat"));
            ASSERT_EQ(dt.size(), 2u * 61);
            EXPECT_EQ(nonfinite(dt), 0);
            EXPECT_EQ(nonfinite(records(job.read("hugeor.dat"))), 0);
        }
    }
}
