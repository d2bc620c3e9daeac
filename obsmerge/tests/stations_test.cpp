// Station set-up in process: the three names of a station file, the values read and
// derived, the coordinate threshold, the antenna mapping and the seasonal weather.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "fixed.h"
#include "rinex_rig.h"
#include "stations.h"

namespace {

const std::string delfPom = "  3924687.7020   301132.7660  5001910.7750\n"
                            "  0.0000  0.0000  0.0500  0.0120\n"
                            "  20.0  1013.25  50.0\n"
                            "TRM29659.00     UNAV\n";

// A station file with the given X (a whole number) and the rest of Delft's file.
std::string pomWithX(int x) {
    return std::to_string(x) + " 301132.7660 5001910.7750\n0 0 0 0\n20 1013.25 50\nNULL\n";
}

struct Stations {
    rig::Rig r;
    obsmerge::RunState& st = *r.st;

    // Station RINEX lines and identifiers as the control file gives them.
    void lines(const std::vector<std::string>& rnx) {
        for (std::size_t k = 0; k < rnx.size(); ++k) {
            geodesy::setfixed(st.rnxnam(int(k + 1)), rnx[k]);
            geodesy::setfixed(st.staid(int(k + 1)), rnx[k].substr(0, 4));
        }
    }
    int setapc(int nsta, double tstart = rig::tday(2021, 1, 1)) {
        return obsmerge::setapc(tstart, st.staxyz, st.antneu, st.stamet, st.antl12, st.antxyz,
                                st.staplh, nsta, st.antnam, st.rnxnam, st.staid);
    }
    int rdpoms(int i) {
        return obsmerge::rdpoms(i, st.rnxnam, st.staxyz, st.antneu, st.stamet, st.antl12, st.antxyz,
                                st.staplh, st.antnam);
    }
};

} // namespace

TEST(Rdpoms, TriesTheThreeNamesInTurn) {
    struct Case {
        const char* line;
        std::vector<std::string> names; // tried in this order
    } cases[] = {
        {"abcd0010.99o", {"abcd.pom", "abcd0010.pom", "abcd0010.99p"}},
        // a "." in a directory name cuts the second and third names there
        {"sub.dir/abcd0010.21o", {"sub..pom", "sub.pom", "sub.dip"}},
        {".hid/abcd0010.21o", {".hid.pom", "..pom", ".hidp"}},
        // a blank cuts like a "."
        {"abcd0010 21o", {"abcd.pom", "abcd0010.pom", "abcd0010 21p"}},
        // no "." at all: the whole name, then three more columns of the line
        {"abcdefgh", {"abcd.pom", "abcdefgh.pom", "abcdefgh   p"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // each name alone is found; with all present the earlier one wins
        for (std::size_t k = 0; k < c.names.size(); ++k) {
            Stations s;
            std::filesystem::create_directories(s.r.path("sub.dir"));
            std::filesystem::create_directories(s.r.path(".hid"));
            s.lines({c.line});
            for (std::size_t m = k; m < c.names.size(); ++m)
                s.r.write(c.names[m], pomWithX(1000 + int(m)));
            EXPECT_EQ(s.rdpoms(1), 0) << c.names[k];
            EXPECT_EQ(s.st.staxyz(1, 1), 1000.0 + double(k)) << c.names[k];
        }
    }
}

TEST(Rdpoms, NoNameOpensGivesTheLastOpenStatusWithoutMessage) {
    Stations s;
    s.lines({"abcd0010.99o"});
    s.r.write("abcd0010.99o", delfPom); // the observation file itself is not a name
    EXPECT_EQ(s.rdpoms(1), ENOENT);
    EXPECT_EQ(s.st.staxyz(1, 1), 0);
    EXPECT_TRUE(s.r.summary().empty());
    EXPECT_FALSE(geodesy::uisopen(obsmerge::LUTMP));
}

TEST(Rdpoms, ALongLineWithoutExtensionKeepsToItsSixtyFourColumns) {
    Stations s;
    const std::string line(64, 'a');
    s.lines({line});
    s.r.write(line, delfPom); // second and third names are the line itself
    EXPECT_EQ(s.rdpoms(1), 0);
    EXPECT_EQ(s.st.staxyz(1, 1), 3924687.7020);
}

TEST(Rdpoms, ReadsTheFourRecordsAndDerivesPositionAndOffset) {
    Stations s;
    s.lines({"delf0010.21o"});
    s.r.write("delf.pom", delfPom);
    s.st.staxyz(1, 1) = 99; // nothing of an earlier station file shows through
    ASSERT_EQ(s.rdpoms(1), 0);
    const auto& st = s.st;
    EXPECT_EQ(st.staxyz(1, 1), 3924687.7020);
    EXPECT_EQ(st.staxyz(1, 2), 301132.7660);
    EXPECT_EQ(st.staxyz(1, 3), 5001910.7750);
    EXPECT_EQ(st.antneu(1, 3), 0.05);
    EXPECT_EQ(st.antl12(1), 0.012);
    EXPECT_EQ(st.stamet(1, 2), 1013.25);
    EXPECT_EQ(st.antnam(1), geodesy::fixed("TRM29659.00     UNAV", 20));
    // Delft by iteration: 51.9861173 N, 4.3873 E, 74.359 m on GRS80
    EXPECT_NEAR(st.staplh(1, 1), 51.986117269840406, 1e-9);
    EXPECT_NEAR(st.staplh(1, 2), std::atan2(301132.7660, 3924687.7020) * 180 / M_PI, 1e-9);
    EXPECT_NEAR(st.staplh(1, 3), 74.35943981725723, 1e-5);
    // a 5 cm up offset along the ellipsoid normal
    const double lat = 51.986117269840406 * M_PI / 180, lon = st.staplh(1, 2) * M_PI / 180;
    EXPECT_NEAR(st.antxyz(1, 1), 0.05 * std::cos(lat) * std::cos(lon), 1e-9);
    EXPECT_NEAR(st.antxyz(1, 2), 0.05 * std::cos(lat) * std::sin(lon), 1e-9);
    EXPECT_NEAR(st.antxyz(1, 3), 0.05 * std::sin(lat), 1e-9);
    EXPECT_FALSE(geodesy::uisopen(obsmerge::LUTMP));
}

TEST(Rdpoms, WindowsLineEndsAndCommas) {
    Stations s;
    s.lines({"delf0010.21o"});
    s.r.write("delf.pom", "3924687.7020,301132.7660,5001910.7750\r\n0,0,0.05,0\r\n"
                          "20.0 1013.25 50.0\r\nAOAD/M_T\r\n");
    ASSERT_EQ(s.rdpoms(1), 0);
    EXPECT_EQ(s.st.staxyz(1, 3), 5001910.7750);
    EXPECT_EQ(s.st.antneu(1, 3), 0.05);
    EXPECT_EQ(s.st.antnam(1), geodesy::fixed("AOAD/M_T", 20));
}

TEST(Setapc, CoordinatesWithinATenthOfAMetreOfZeroAreNone) {
    // Just beyond the threshold they are coordinates, of a point near the geocentre, far
    // below the ellipsoid.
    const char* none = " ERROR: NO A PRIORI COORDS FOR abcd.";
    struct Case {
        const char* xyz;
        int status;
        const char* line;
    } cases[] = {
        {"0 0 0", 101, none},
        {"0.1 -0.1 0.1", 101, none},
        {"0.10000000149011612 0 0", 101, none}, // 0.1 in single precision
        {"0 0 -0.1000001", 101,
         " ERROR: HEIGHT OF abcd -6356752.214 M IS MORE THAN 10000 M BELOW THE ELLIPSOID."},
        {"0.11 0 0", 101,
         " ERROR: HEIGHT OF abcd -6356752.314 M IS MORE THAN 10000 M BELOW THE ELLIPSOID."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xyz);
        Stations s;
        s.lines({"abcd0010.21o"});
        s.r.write("abcd.pom", std::string(c.xyz) + "\n0 0 0 0\n0 0 0\nX\n");
        EXPECT_EQ(s.setapc(1), c.status);
        const auto sum = s.r.summary();
        ASSERT_EQ(sum.size(), 1u);
        EXPECT_EQ(sum[0], c.line);
    }
}

TEST(Setapc, AntennaMappedWeatherFromTheSeasonalModel) {
    Stations s;
    s.lines({"delf0010.21o", "wsra0010.21o"});
    s.r.write("delf.pom", delfPom);
    s.r.write("wsra.pom", "3828736.1370 443304.7380 5064884.5080\n0 0 0.3888 0\n"
                          "-40 500 3\nash 700936.b\n");
    ASSERT_EQ(s.setapc(2), 0);
    const auto& st = s.st;
    EXPECT_EQ(st.antnam(1), geodesy::fixed("TRM29659.00     UNAV", 20));
    EXPECT_EQ(st.antnam(2), geodesy::fixed("ASH700936B_M SNOW", 20));
    // 1 January 2021: Delft 51.986 N at 74 m, Westerbork 52.915 N at 82 m, the station
    // file values gone
    const double met[2][2] = {{-2.011892978567394, 1003.8019591915003},
                              {-2.7763923889503954, 1002.7740723902187}};
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(st.stamet(i, 1), met[i - 1][0], 1e-6);
        EXPECT_NEAR(st.stamet(i, 2), met[i - 1][1], 1e-6);
        EXPECT_EQ(st.stamet(i, 3), 50.0);
    }
    EXPECT_EQ(s.r.summary(),
              (std::vector<std::string>{"     delf: FROM POM", "     wsra: FROM POM"}));
}

TEST(Setapc, FirstStationWithoutCoordinatesStopsTheSetUp) {
    Stations s;
    s.lines({"delf0010.21o", "abcd0010.21o", "wsra0010.21o"});
    s.r.write("delf.pom", delfPom);
    s.r.write("wsra.pom", delfPom);
    // values of an earlier run of the arrays are cleared for every station
    for (int i = 1; i <= 3; ++i)
        s.st.staxyz(i, 1) = s.st.stamet(i, 1) = s.st.antl12(i) = 7;
    EXPECT_EQ(s.setapc(3), 101);
    EXPECT_EQ(s.r.summary(), (std::vector<std::string>{"     delf: FROM POM",
                                                       " ERROR: NO A PRIORI COORDS FOR abcd."}));
    EXPECT_EQ(s.st.staxyz(3, 1), 0);
    EXPECT_EQ(s.st.stamet(3, 1), 0);
    EXPECT_EQ(s.st.antl12(3), 0);
    EXPECT_EQ(s.st.antnam(3), geodesy::fixed("NULL", 20));
}

TEST(Setapc, StationsOfTheSameFirstFourCharactersShareAFile) {
    Stations s;
    s.lines({"delf0010.21o", "delf0020.21o"});
    s.r.write("delf.pom", delfPom);
    ASSERT_EQ(s.setapc(2), 0);
    EXPECT_EQ(s.st.staxyz(2, 3), 5001910.7750);
    EXPECT_EQ(s.st.staplh(2, 3), s.st.staplh(1, 3));
}

TEST(Setapc, DamagedStationFilesNeverCrash) {
    // every cut of a complete file, and seeded random byte changes
    std::vector<std::string> variants;
    for (std::size_t n = 0; n <= delfPom.size(); ++n)
        variants.push_back(delfPom.substr(0, n));
    const std::string alphabet = std::string("0123456789.-+eEdD/,;$ \t\r\n\x17\xff", 27) + '\0';
    std::mt19937 rng(20210101);
    for (int k = 0; k < 400; ++k) {
        std::string v = delfPom;
        for (int c = 0, nc = 1 + int(rng() % 4); c < nc; ++c)
            v[rng() % v.size()] = alphabet[rng() % alphabet.size()];
        variants.push_back(v);
    }
    Stations s;
    s.lines({"delf0010.21o"});
    for (const auto& v : variants) {
        s.r.write("delf.pom", v);
        const int ios = s.setapc(1);
        EXPECT_TRUE(ios == 0 || ios == 101) << ios;
        EXPECT_EQ(s.st.antnam(1).size(), 20u);
        EXPECT_FALSE(geodesy::uisopen(obsmerge::LUTMP));
    }
}

// A station more than 10 km below or 50 km above the ellipsoid, or with an antenna offset
// (north, east, up) or L1-L2 offset longer than 1 km, is refused: coordinates in each form
// of the station file, on the axis and off it, offsets per component and as a vector, and
// records read in part. Just inside the limits the station sets up.
TEST(Setapc, StationsOffTheEarthAreRefused) {
    // X Y Z (m) of latitude and longitude (deg) and height h (m) on GRS80, the usual closed
    // form, to the micrometre.
    const auto onEarth = [](double lat, double lon, double h) {
        const double a = 6378137, f = 1 / 298.257222101, e2 = f * (2 - f);
        const double p = lat * M_PI / 180, l = lon * M_PI / 180;
        const double n = a / std::sqrt(1 - e2 * std::sin(p) * std::sin(p));
        char b[100];
        std::snprintf(b, sizeof b, "%.6f %.6f %.6f\n", (n + h) * std::cos(p) * std::cos(l),
                      (n + h) * std::cos(p) * std::sin(l), (n * (1 - e2) + h) * std::sin(p));
        return std::string(b);
    };
    const std::string delf = "3924687.7020 301132.7660 5001910.7750\n";
    const std::string offsets = "0 0 0.05 0.012\n";
    const std::string rest = "20 1013.25 50\nTRM29659.00     UNAV\n";
    const std::string ok = "     abcd: FROM POM";
    const std::string okpart = "     abcd: FROM  "; // set up from a file read in part
    const std::string eof = " ERROR: IOSTAT=   -1 READING LU= 10, \"abcd.pom\".";
    const auto above = [](const char* h) {
        return std::string(" ERROR: HEIGHT OF abcd ") + h +
               " M IS MORE THAN 50000 M ABOVE THE ELLIPSOID.";
    };
    const auto below = [](const char* h) {
        return std::string(" ERROR: HEIGHT OF abcd ") + h +
               " M IS MORE THAN 10000 M BELOW THE ELLIPSOID.";
    };
    const auto neu = [](const char* len) {
        return std::string(" ERROR: ANTENNA OFFSET N,E,U OF abcd IS ") + len +
               " M LONG, MORE THAN 1000 M.";
    };
    const auto l12 = [](const char* v) {
        return std::string(" ERROR: L1-L2 ANTENNA OFFSET OF abcd IS ") + v +
               " M, MORE THAN 1000 M IN SIZE.";
    };
    struct Case {
        std::string pom;
        std::vector<std::string> lines; // the whole summary
    } cases[] = {
        // on the equator at longitude 0, X = a + h
        {"6368138 0 0\n" + offsets + rest, {ok}},
        {"6368137 0 0\n" + offsets + rest, {ok}}, // 10 km below exactly
        {"6368136 0 0\n" + offsets + rest, {below("-10001.000")}},
        {"6428136 0 0\n" + offsets + rest, {ok}},
        {"6428137 0 0\n" + offsets + rest, {ok}}, // 50 km above exactly
        {"6428138 0 0\n" + offsets + rest, {above("50001.000")}},
        {"6428138,0,0\n" + offsets + rest, {above("50001.000")}},
        {"0.6428138D+07 0 0\n" + offsets + rest, {above("50001.000")}},
        {"6428138\n0\n0\n" + offsets + rest, {above("50001.000")}},
        {"0 6428138 /\n" + offsets + rest, {above("50001.000")}}, // Z left at 0
        {"-6368136 -0 0\n" + offsets + rest, {below("-10001.000")}},
        // on the polar axis, b = 6356752.314140
        {"0 0 6406751.314\n" + offsets + rest, {ok}},
        {"0 0 6406753.315\n" + offsets + rest, {above("50001.001")}},
        {"0 0 -6346753.314\n" + offsets + rest, {ok}},
        {"0 0 -6346751.313\n" + offsets + rest, {below("-10001.001")}},
        // off the axes, north and south
        {onEarth(52, 4.4, 49999) + offsets + rest, {ok}},
        {onEarth(52, 4.4, 50000.5) + offsets + rest, {above("50000.500")}},
        {onEarth(-33.9, 200, -9999) + offsets + rest, {ok}},
        {onEarth(-33.9, 200, -10000.5) + offsets + rest, {below("-10000.500")}},
        // a slip in Z, far from the geocentre or in place of one
        {"3828736.1370 443304.7380 5064443304.7380\n" + offsets + rest, {above("5058088019.082")}},
        {"1e10 0 0\n" + offsets + rest, {above("9993621863.000")}},
        {"0 0 1e10\n" + offsets + rest, {above("9993643247.686")}},
        {"1e12 0 0\n" + offsets + rest, {above("0.999994E+12")}},
        // coordinates read in part: no position stored, the height is still theirs
        {"3828736.1370 443304.7380 5064443304.7380\n", {eof, above("5058088019.082")}},
        {"6428138 0", {eof, above("50001.000")}},
        {"6428136 0 0\n0 0", {eof, okpart}},
        // antenna offsets per component, as a vector, and the L1-L2 offset
        {delf + "999 0 0 0\n" + rest, {ok}},
        {delf + "0 -999 0 0\n" + rest, {ok}},
        {delf + "0 0 999 -999\n" + rest, {ok}},
        {delf + "577 -577 577 0\n" + rest, {ok}}, // 999.4 m
        {delf + "1000 0 0 1000\n" + rest, {ok}},
        {delf + "1000.001 0 0 0\n" + rest, {neu("1000.001")}},
        {delf + "0 -1001 0 0\n" + rest, {neu("1001.000")}},
        {delf + "0 0 1001 0\n" + rest, {neu("1001.000")}},
        {delf + "0 0 -1e10 0\n" + rest, {neu("10000000000.000")}},
        {delf + "577.4 -577.4 577.4 0\n" + rest, {neu("1000.086")}},
        {delf + "1e308 1e308 1e308 0\n" + rest, {neu("0.173205+309")}},
        {delf + "0 0 0 1001\n" + rest, {l12("1001.000")}},
        {delf + "0 0 0 -1000.001\n" + rest, {l12("-1000.001")}},
        {delf + "0 0 0 1e300\n" + rest, {l12("0.100000+301")}},
        // offsets read in part
        {delf + "1e10 0", {eof, neu("10000000000.000")}},
        {delf + "0 0 0\n", {eof, okpart}},
        {delf + "0 0 0 1e10 /\n" + rest, {l12("10000000000.000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pom);
        Stations s;
        s.lines({"abcd0010.21o"});
        s.r.write("abcd.pom", c.pom);
        EXPECT_EQ(s.setapc(1), c.lines.back() == ok || c.lines.back() == okpart ? 0 : 101);
        EXPECT_EQ(s.r.summary(), c.lines);
    }
}

// High above the ellipsoid, near the poles in the model's cold season, the seasonal model
// gives a temperature at or below the pole of the troposphere's water vapour term
// (-237.3 C), down to below absolute zero with a pressure that is not a number: such a
// station is refused, inside the height limits, with the temperature the model gave. Just
// warmer than the pole, elsewhere or at another season, the station sets up with finite
// weather. Expected temperatures from an independent computation of the seasonal model at
// the height the coordinates were made from.
TEST(Setapc, WeatherTheTroposphereCannotTakeIsRefused) {
    // X Y Z (m) of latitude -80 or 80 deg, longitude 4.4 deg and height h (m) on GRS80
    const char* south48 = "1116200.539523 85886.950711 -6306813.733067\n";
    const char* north48 = "1116200.539523 85886.950711 6306813.733067\n";
    const char* south43300 = "1115386.798474 85824.336750 -6302185.136628\n";
    const char* south43302 = "1115387.144746 85824.363394 -6302187.106243\n";
    const char* south38 = "1114469.175588 85753.729517 -6296965.655537\n";
    const char* south37600 = "1114399.921031 85748.400669 -6296571.732436\n";
    // 1 cm below and above the height of the pole, 80 S on 1 January, 80 N on 15 June
    const char* southPoleLow = "1114410.221605 85749.193255 -6296630.322573\n";
    const char* southPoleHigh = "1114410.225068 85749.193521 -6296630.342269\n";
    const char* northPoleLow = "1114869.221163 85784.511346 6299241.133129\n";
    const char* northPoleHigh = "1114869.224626 85784.511613 6299241.152825\n";
    const auto cold = [](const char* t) {
        return std::string(" ERROR: TEMPERATURE OF abcd ") + t + " C IS AT OR BELOW -237.3 C.";
    };
    const std::string ok = "     abcd: FROM POM";
    struct Case {
        const char* xyz;
        double tstart;
        double t; // model temperature, C
        std::string line;
    } cases[] = {
        {south48, rig::tday(2021, 1, 1), -303.008622, cold("-303.009")},
        {south43302, rig::tday(2021, 1, 1), -273.155208, cold("-273.155")},
        {south43300, rig::tday(2021, 1, 1), -273.142499, cold("-273.142")},
        {south38, rig::tday(2021, 1, 1), -239.463680, cold("-239.464")},
        {southPoleHigh, rig::tday(2021, 1, 1), -237.300064, cold("-237.300")},
        {southPoleLow, rig::tday(2021, 1, 1), -237.299936, ok},
        {south37600, rig::tday(2021, 1, 1), -236.921882, ok},
        {north48, rig::tday(2021, 6, 15), -282.565942, cold("-282.566")},
        {northPoleHigh, rig::tday(2021, 6, 15), -237.300059, cold("-237.300")},
        {northPoleLow, rig::tday(2021, 6, 15), -237.299941, ok},
        {north48, rig::tday(2021, 1, 1), -18.782225, ok},
        {south48, rig::tday(2021, 6, 15), -39.224905, ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xyz + std::to_string(c.tstart));
        Stations s;
        s.lines({"abcd0010.21o"});
        s.r.write("abcd.pom", std::string(c.xyz) + "0 0 0.05 0\n20 1013.25 50\nX\n");
        EXPECT_EQ(s.setapc(1, c.tstart), c.line == ok ? 0 : 101);
        EXPECT_EQ(s.r.summary(), std::vector<std::string>{c.line});
        EXPECT_NEAR(s.st.stamet(1, 1), c.t, 1e-5);
        if (c.line == ok) {
            EXPECT_TRUE(std::isfinite(s.st.stamet(1, 2)) && s.st.stamet(1, 2) > 0);
        }
    }
}
