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
// Delft's X and Y with Z = 0
const std::string delfDeep =
    " ERROR: HEIGHT OF delf -2441913.620 M IS MORE THAN 10000 M BELOW THE ELLIPSOID.";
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
        {"coordinates nan",
         {{"delf.pom", "stations/nan_coordinates.pom"}},
         {delfBad, noDelf, set101},
         101},
        // Z left at 0 or taken from the offsets' line: far below the ellipsoid
        {"Z not numeric",
         {{"delf.pom", "stations/z_not_numeric.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfBad, delfDeep, set101},
         101},
        {"coordinates record short",
         {{"delf.pom", "stations/coordinates_record_short.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfBad, delfDeep, set101},
         101},
        // coordinates read before the fault: the set-up goes on
        {"coordinates only",
         {{"delf.pom", "stations/coordinates_only.pom"}, {"wsra.pom", "wsra.pom"}},
         {delfPom, delfBlank, wsraOk},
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

// A station off the Earth: more than 10 km below or 50 km above the ellipsoid, or with an
// antenna offset (north, east, up) or L1-L2 offset longer than 1 km, in a file read whole
// or in part. It is refused with a line naming it and what is wrong, before any header or
// database is written; coordinates too large for a geodetic position take the path of a
// value that does not convert. Just inside the limits the run goes on and leaves no value
// in either database that is not finite.
TEST(StationRun, StationsOffTheEarthAreRefusedBeforeAnyOutput) {
    const std::string rest = "0.0 0.0 0.05 0.0\n20.0 1013.25 50.0\nTRM29659.00     UNAV\n";
    const std::string delfXyz = "3924687.702 301132.766 5001910.775\n";
    const std::string weather = "20 1013.25 50\nX\n";
    const auto above = [](const std::string& sta, const char* h) {
        return " ERROR: HEIGHT OF " + sta + " " + h +
               " M IS MORE THAN 50000 M ABOVE THE ELLIPSOID.";
    };
    const auto below = [](const char* h) {
        return std::string(" ERROR: HEIGHT OF delf ") + h +
               " M IS MORE THAN 10000 M BELOW THE ELLIPSOID.";
    };
    const auto neu = [](const char* len) {
        return std::string(" ERROR: ANTENNA OFFSET N,E,U OF delf IS ") + len +
               " M LONG, MORE THAN 1000 M.";
    };
    const auto l12 = [](const char* v) {
        return std::string(" ERROR: L1-L2 ANTENNA OFFSET OF delf IS ") + v +
               " M, MORE THAN 1000 M IN SIZE.";
    };
    const auto cold = [](const char* t) {
        return std::string(" ERROR: TEMPERATURE OF delf ") + t + " C IS AT OR BELOW -237.3 C.";
    };
    struct Case {
        std::string delf, wsra;         // station files; a name of the test data, else the text
        std::vector<std::string> lines; // after the progress line, up to a blank line
    } cases[] = {
        // a slip in Z: 5058 million metres up
        {"delf.pom", "stations/z_slip.pom", {delfOk, above("wsra", "5058088019.082")}},
        {"1e10 0 0\n" + rest, "wsra.pom", {above("delf", "9993621863.000")}},
        {"0 0 1e10\n" + rest, "wsra.pom", {above("delf", "9993643247.686")}},
        {"7000000 0 0\n" + rest, "wsra.pom", {above("delf", "621863.000")}},
        {"6289000 0 0\n" + rest, "wsra.pom", {below("-89137.000")}},
        {"1e10 1e10 1e10\n" + rest, "wsra.pom", {above("delf", "17314137058.954")}},
        {"6463686.5 0 0\n" + rest, "wsra.pom", {above("delf", "85549.500")}},
        // both edges at Delft
        {"3955343.8050 303484.9422 5041244.4800\n" + rest, "wsra.pom", {delfOk, wsraOk}},
        {"3955345.0331 303485.0365 5041246.0557\n" + rest,
         "wsra.pom",
         {above("delf", "50001.000")}},
        {"3918502.1804 300658.1644 4993974.3624\n" + rest, "wsra.pom", {delfOk, wsraOk}},
        {"3918500.9523 300658.0701 4993972.7866\n" + rest, "wsra.pom", {below("-10001.000")}},
        // read in part: the coordinates as far as they were read, the offsets likewise
        {"3924687.7020 301132.7660\n", "wsra.pom", {delfPom, below("-2441913.620")}},
        {"3955345.0331 303485.0365 5041246.0557\n",
         "wsra.pom",
         {delfPom, above("delf", "50001.000")}},
        {delfXyz + "1e10 0", "wsra.pom", {delfPom, neu("10000000000.000")}},
        // antenna offsets per component and as a vector, and the L1-L2 offset
        {delfXyz + "999 0 0 0\n" + weather, "wsra.pom", {delfOk, wsraOk}},
        {delfXyz + "0 -999 0 -999\n" + weather, "wsra.pom", {delfOk, wsraOk}},
        {delfXyz + "0 0 999 999\n" + weather, "wsra.pom", {delfOk, wsraOk}},
        {delfXyz + "1001 0 0 0\n" + weather, "wsra.pom", {neu("1001.000")}},
        {delfXyz + "0 -1001 0 0\n" + weather, "wsra.pom", {neu("1001.000")}},
        {delfXyz + "0 0 1001 0\n" + weather, "wsra.pom", {neu("1001.000")}},
        {delfXyz + "600 600 600 0\n" + weather, "wsra.pom", {neu("1039.230")}},
        {delfXyz + "0 0 0 1001\n" + weather, "wsra.pom", {l12("1001.000")}},
        {delfXyz + "0 0 0 -1001\n" + weather, "wsra.pom", {l12("-1001.000")}},
        {delfXyz + "0 0 0 1e300\n" + weather, "wsra.pom", {l12("0.100000+301")}},
        {"stations/offsets_1e10.pom", "wsra.pom", {neu("17320508075.689")}},
        {delfXyz + "1e308 1e308 1e308 0\n" + weather, "wsra.pom", {neu("0.173205+309")}},
        {delfXyz + "-1e308 0 1e308 0\n" + weather, "wsra.pom", {neu("0.141421+309")}},
        // 80 S in January: 44 km up the seasonal model is colder than 0 K, 40 and 38 km up
        // not, but colder than the pole of the troposphere's water vapour term; 37 km up
        // warmer
        {"1115507.9939 85833.6622 -6302874.5021\n" + rest, "wsra.pom", {cold("-277.591")}},
        {"1114815.4484 85780.3738 -6298935.2710\n" + rest, "wsra.pom", {cold("-252.173")}},
        {"1114469.1756 85753.7295 -6296965.6555\n" + rest, "wsra.pom", {cold("-239.464")}},
        {"1114296.0392 85740.4074 -6295980.8478\n" + rest, "wsra.pom", {delfOk, wsraOk}},
        // beyond a geodetic position: no coordinates
        {"1e200 0 0\n" + rest, "wsra.pom", {delfBad, noDelf}},
        {"1e300 1e300 1e300\n" + rest, "wsra.pom", {delfBad, noDelf}},
        {"-1e200 5 5\n" + rest, "wsra.pom", {delfBad, noDelf}},
        {"5 -1e300 5\n" + rest, "wsra.pom", {delfBad, noDelf}},
        {"1e200 0 nan\n" + rest, "wsra.pom", {delfBad, noDelf}}, // refused as far as read
        {"1e200 0\n", "wsra.pom", {delfPom, noDelf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delf + " / " + c.wsra);
        e2e::Job job;
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n"})
            job.copy(e2e::example(f), f);
        for (const auto& [name, pom] : {std::pair{"delf.pom", c.delf}, {"wsra.pom", c.wsra}}) {
            if (pom.find('\n') != std::string::npos || pom.find(' ') != std::string::npos)
                job.write(name, pom);
            else if (pom.find('/') != std::string::npos)
                job.copy(e2e::testdata(pom), name);
            else
                job.copy(e2e::example(pom), name);
        }
        job.write("kolvane.inp", "huge\n2021 1 1 0 0 0 2021 1 1 0 30 0\n30 15 2 0 1 1 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const auto con = e2e::masked(r.console);
        if (c.lines.back() != wsraOk) {
            std::vector<std::string> want = c.lines;
            for (const std::string& l : {set101, std::string(), end101})
                want.push_back(l);
            // the summary from the station lines to its end
            std::size_t i = e2e::indexOf(sum, " INITIALIZE STATION INFO");
            ASSERT_LT(i, sum.size());
            EXPECT_EQ(std::vector<std::string>(sum.begin() + long(i) + 1, sum.end()), want);
            // the console after its progress line: the error lines, then the stop text
            std::erase(want, delfOk);
            want.push_back("1");
            i = e2e::indexOf(con, " INITIALIZE STATION INFO");
            ASSERT_LT(i, con.size());
            EXPECT_EQ(std::vector<std::string>(con.begin() + long(i) + 1, con.end()), want);
            for (const char* f : {"hugehd.dat", "hugedt.dat", "hugeor.dat"})
                EXPECT_FALSE(job.exists(f)) << f;
        } else {
            EXPECT_EQ(stationLines(sum), c.lines);
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
            EXPECT_TRUE(job.exists("hugehd.dat"));
            const auto dt = records(job.read("hugedt.dat"));
            ASSERT_EQ(dt.size(), 2u * 61);
            EXPECT_EQ(nonfinite(dt), 0);
            EXPECT_EQ(nonfinite(records(job.read("hugeor.dat"))), 0);
        }
    }
}
