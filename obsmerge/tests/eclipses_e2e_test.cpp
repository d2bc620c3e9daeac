// The eclipse summary of real runs: the whole day of 1 January 2021 against a plain
// cylindrical shadow test of the IGS orbit, a small run byte for byte, a run without
// passages and a summary file that cannot be opened.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180;
constexpr int EPOCHS = 2880;      // 30 s epochs of the day
constexpr double JD0 = 2459215.5; // 2021 January 1, 0h

const char* const DAY[] = {"zimm0010.21o", "cn000010.21o", "delf0010.21o", "wsra0010.21o"};

// GPS satellites of each 30 s epoch of the day, from the epoch records of the four files.
std::vector<std::set<int>> gpsseen() {
    std::vector<std::set<int>> seen(EPOCHS);
    for (const char* name : DAY) {
        std::ifstream f(e2e::testdata(std::string("job-2021-001/") + name), std::ios::binary);
        std::string l;
        int ntypes = 0;
        while (std::getline(f, l) && l.find("END OF HEADER") == std::string::npos)
            if (l.find("# / TYPES OF OBSERV") != std::string::npos && l[5] != ' ')
                ntypes = std::stoi(l.substr(0, 6));
        const int perobs = (ntypes + 4) / 5;
        while (std::getline(f, l)) {
            const int flag = l[28] - '0', n = std::stoi(l.substr(29, 3));
            if (flag > 1 && flag != 6) { // event: n records of its own
                for (int k = 0; k < n; ++k)
                    std::getline(f, l);
                continue;
            }
            const double sod = std::stoi(l.substr(10, 3)) * 3600 + std::stoi(l.substr(13, 3)) * 60 +
                               std::stod(l.substr(16, 11));
            const long k = std::lround(sod / 30);
            std::string sats = l.substr(32, 36);
            for (int c = 12; c < n; c += 12) {
                std::getline(f, l);
                sats += l.substr(32, 36);
            }
            for (int i = 0; i < n; ++i) {
                const char sys = sats[std::size_t(3 * i)];
                if ((sys == 'G' || sys == ' ') && std::fabs(sod - 30.0 * k) < 0.3 && k < EPOCHS)
                    seen[std::size_t(k)].insert(std::stoi(sats.substr(std::size_t(3 * i + 1), 2)));
            }
            for (int i = 0; i < n * perobs; ++i)
                std::getline(f, l);
        }
    }
    return seen;
}

// Positions of the IGS orbit of the day (km, Earth-fixed) at its 96 epochs of 900 s,
// and a 10-point Lagrange interpolation between them.
struct Orbit {
    std::map<int, std::vector<std::array<double, 3>>> xyz;

    Orbit() {
        std::ifstream f(e2e::testdata("igs21385.sp3"), std::ios::binary);
        std::string l;
        while (std::getline(f, l))
            if (l.size() > 46 && l[0] == 'P' && l[1] == 'G')
                xyz[std::stoi(l.substr(2, 2))].push_back({std::stod(l.substr(4, 14)),
                                                          std::stod(l.substr(18, 14)),
                                                          std::stod(l.substr(32, 14))});
    }

    std::array<double, 3> at(int sv, double sod) const {
        const auto& p = xyz.at(sv);
        const int n = int(p.size());
        int i0 = int(sod / 900) - 4;
        i0 = std::max(0, std::min(i0, n - 10));
        std::array<double, 3> out{0, 0, 0};
        for (int i = i0; i < i0 + 10; ++i) {
            double w = 1;
            for (int j = i0; j < i0 + 10; ++j)
                if (j != i)
                    w *= (sod - 900.0 * j) / (900.0 * (i - j));
            for (int c = 0; c < 3; ++c)
                out[std::size_t(c)] += w * p[std::size_t(i)][std::size_t(c)];
        }
        return out;
    }
};

// Earth-fixed unit vector towards the Sun: the low-accuracy theory of the astronomical
// algorithms (0.01 degree) turned by the mean sidereal time.
std::array<double, 3> sundir(double jd) {
    const double t = (jd - 2451545.0) / 36525;
    const double l0 = 280.46646 + 36000.76983 * t;
    const double m = (357.52911 + 35999.05029 * t) * DEG;
    const double c = 1.914602 * std::sin(m) + 0.019993 * std::sin(2 * m);
    const double lam = (l0 + c) * DEG, eps = (23.439291 - 0.0130042 * t) * DEG;
    const double ra = std::atan2(std::cos(eps) * std::sin(lam), std::cos(lam));
    const double dec = std::asin(std::sin(eps) * std::sin(lam));
    const double gmst = (280.46061837 + 360.98564736629 * (jd - 2451545.0)) * DEG;
    const double lon = ra - gmst;
    return {std::cos(dec) * std::cos(lon), std::cos(dec) * std::sin(lon), std::sin(dec)};
}

// In the cylinder of the Earth's radius behind the Earth.
bool cylinder(const std::array<double, 3>& x, const std::array<double, 3>& sun) {
    const double along = x[0] * sun[0] + x[1] * sun[1] + x[2] * sun[2];
    const double r2 = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    return along < 0 && r2 - along * along < 6378.137 * 6378.137;
}

struct Passage {
    long beg, end; // seconds of the day
};

// Passages of the summary file, read by column.
std::map<int, std::vector<Passage>> readsummary(const std::string& text) {
    std::map<int, std::vector<Passage>> out;
    const auto ls = e2e::lines(text);
    auto hms = [](const std::string& l, std::size_t at) {
        return std::stol(l.substr(at + 13, 4)) * 3600 + std::stol(l.substr(at + 18, 2)) * 60 +
               std::stol(l.substr(at + 21, 2));
    };
    for (std::size_t i = 0; i + 2 < ls.size(); i += 3) {
        EXPECT_EQ(ls[i], "");
        const std::string& b = ls[i + 1];
        const std::string& e = ls[i + 2];
        EXPECT_EQ(b.size(), e.size());
        auto& v = out[std::stoi(b.substr(0, 5))];
        for (std::size_t at = 5; at + 23 <= b.size(); at += 23) {
            EXPECT_EQ(b.substr(at, 13), "   2021/ 1/ 1");
            EXPECT_EQ(e.substr(at, 13), std::string(13, ' '));
            v.push_back({hms(b, at), hms(e, at)});
        }
    }
    return out;
}

std::string control(const std::string& span, const std::vector<std::string>& obs) {
    std::string inp = "eclips\n" + span + "\n30 15 " + std::to_string(obs.size()) + " 0 0 0 0\n";
    for (const auto& o : obs)
        inp += o + "\n";
    return inp + "brdc0010.21n\n0 0 0 0 0 0 0\n";
}

void copyday(const e2e::Job& j) {
    for (const char* f : DAY) {
        const std::string obs(f);
        j.copy(e2e::testdata("job-2021-001/" + obs), obs);
        j.copy(e2e::testdata("job-2021-001/" + obs.substr(0, 4) + ".pom"),
               obs.substr(0, 4) + ".pom");
    }
    j.copy(e2e::testdata("job-2021-001/brdc0010.21n"), "brdc0010.21n");
}

} // namespace

TEST(EclipseRuns, WholeDayAgreesWithACylindricalShadow) {
    e2e::Job j;
    copyday(j);
    j.write("kolvane.inp",
            control("2021 1 1 0 0 0 2021 1 1 23 59 30", {DAY[0], DAY[1], DAY[2], DAY[3]}));
    ASSERT_EQ(j.run().status, 0);
    const auto got = readsummary(j.read("eclipse"));

    // The same passages from the IGS orbit and an independent Sun, at the epochs at which
    // some station saw the satellite.
    const auto seen = gpsseen();
    const Orbit orbit;
    std::map<int, std::vector<Passage>> want;
    std::map<int, bool> inshadow;
    for (int k = 0; k < EPOCHS; ++k) {
        const auto sun = sundir(JD0 + k * 30 / 86400.0);
        for (int sv : seen[std::size_t(k)]) {
            const bool in = cylinder(orbit.at(sv, 30.0 * k), sun);
            if (in && !inshadow[sv])
                want[sv].push_back({30L * k, 30L * k});
            if (in)
                want[sv].back().end = 30L * k;
            inshadow[sv] = in;
        }
    }
    ASSERT_GE(want.size(), 5u); // an eclipse season for several orbit planes

    std::set<int> gs, ws;
    for (const auto& [sv, v] : got)
        gs.insert(sv);
    for (const auto& [sv, v] : want)
        ws.insert(sv);
    EXPECT_EQ(gs, ws);
    for (const auto& [sv, v] : want) {
        if (!got.count(sv))
            continue;
        const auto& g = got.at(sv);
        ASSERT_EQ(g.size(), v.size()) << "satellite " << sv;
        for (std::size_t m = 0; m < v.size(); ++m) {
            // The cylinder is a little wider than the shadow test of the run (the chord to
            // the anti-Sun point), so a passage of the run may start one epoch later and
            // end one epoch earlier, never the other way.
            const std::string at =
                "satellite " + std::to_string(sv) + " passage " + std::to_string(m + 1);
            EXPECT_GE(g[m].beg, v[m].beg) << at;
            EXPECT_LE(g[m].beg, v[m].beg + 30) << at;
            EXPECT_LE(g[m].end, v[m].end) << at;
            EXPECT_GE(g[m].end, v[m].end - 30) << at;
        }
    }
}

TEST(EclipseRuns, OneHourByteForByte) {
    // Within the whole day above: satellite 20 in shadow from 22:04:00 to 22:30:30, and
    // satellite 26 from 22:40:00 on, still in shadow at the last epoch. Satellites stand
    // in the order in which the run first met them.
    e2e::Job j;
    copyday(j);
    j.write("kolvane.inp",
            control("2021 1 1 22 0 0 2021 1 1 23 0 0", {DAY[0], DAY[1], DAY[2], DAY[3]}));
    ASSERT_EQ(j.run().status, 0);
    EXPECT_EQ(j.read("eclipse"), "\r\n"
                                 "   26   2021/ 1/ 1  22:40: 0\r\n"
                                 "                    23: 0: 0\r\n"
                                 "\r\n"
                                 "   20   2021/ 1/ 1  22: 4: 0\r\n"
                                 "                    22:30:30\r\n");
}

TEST(EclipseRuns, NoShadowGivesAnEmptySummary) {
    e2e::Job j;
    copyday(j);
    j.write("eclipse", "   16   2021/ 1/ 1   0: 0: 0\r\n");
    j.write("kolvane.inp",
            control("2021 1 1 12 0 0 2021 1 1 12 30 0", {DAY[0], DAY[1], DAY[2], DAY[3]}));
    ASSERT_EQ(j.run().status, 0);
    EXPECT_TRUE(j.exists("eclipse"));
    EXPECT_EQ(j.read("eclipse"), "");
    const auto sum = e2e::masked(j.read("kolvane.sum"));
    const std::size_t at = e2e::indexOf(sum, " WRITE THE ECLIPSING SATELLITE SUMMARY");
    ASSERT_LT(at, sum.size());
    EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
}

TEST(EclipseRuns, SummaryThatDoesNotOpenEndsTheRun) {
    e2e::Job j;
    copyday(j);
    std::filesystem::create_directory(j.dir() + "/eclipse"); // EISDIR on opening
    j.write("kolvane.inp",
            control("2021 1 1 12 0 0 2021 1 1 12 5 0", {DAY[0], DAY[1], DAY[2], DAY[3]}));
    const e2e::Result r = j.run();
    EXPECT_EQ(r.status, 0);
    const std::string err = " ERROR: IOSTAT=   21 OPENING LU= 10, \"eclipse\".";
    const auto con = e2e::lines(r.console);
    EXPECT_LT(e2e::indexOf(con, err), con.size());
    const auto sum = e2e::masked(j.read("kolvane.sum"));
    const std::size_t at = e2e::indexOf(sum, " WRITE THE ECLIPSING SATELLITE SUMMARY");
    ASSERT_LT(at + 3, sum.size());
    EXPECT_EQ(sum[at + 1], err);
    EXPECT_EQ(sum[at + 2], "");
    EXPECT_EQ(sum[at + 3], " TERMINATION WITH IOS=   21 AT MM/DD/YY HH:MM");
    EXPECT_EQ(sum.size(), at + 4);
}
