// Precise ephemeris interpolation: tabulated epochs returned, a thinned real product
// interpolated back to the removed epochs, velocities against tabulated ones and against
// difference quotients, the window rules on hand-worked cases, reads counted through the
// unit layer, and damaged files that must neither crash nor hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "caltime.h"
#include "prectest.h"

using namespace geodesy;
using namespace prectest;

namespace {

int gpsnum(const std::string& id) {
    return std::stoi(id.substr(1));
}

TEST(Inteph, TabulatedEpochsReturnTabulatedValues) {
    for (const char* file : {"igs21385.sp3", "test_input_SP3c.sp3", "test_input_SP3b.sp3"}) {
        fresh();
        const std::string path = data(file);
        const Sp3Pos tab = sp3pos(path);
        int code;
        ASSERT_EQ(ieph(LU, path, code), 0);
        ASSERT_EQ(int(tab.at.size()), peph.nepoch);
        if (peph.nepoch < PEPH_WINDOW)
            continue; // too short to interpolate: see the short-file test
        for (int e = 1; e <= peph.nepoch; ++e)
            for (const auto& [id, xyz] : tab.at[std::size_t(e - 1)]) {
                PephVec x;
                ASSERT_EQ(interp(path, code, gpsnum(id), e, x), 0) << file << " " << id << " " << e;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(x(c + 1), xyz[std::size_t(c)], 1e-6)
                        << file << " " << id << " " << e;
            }
    }
}

// The degree-9 polynomial through ten values, by Lagrange's formula: what Everett's
// formula to the eighth difference must give on the same window.
double lagrange(const double* ys, int first, double t) {
    double r = 0;
    for (int i = 0; i < 10; ++i) {
        double w = 1;
        for (int j = 0; j < 10; ++j)
            if (j != i)
                w *= (t - (first + j)) / double(i - j);
        r += w * ys[i];
    }
    return r;
}

// Every other epoch of the 15-minute product left out: a 30-minute product, interpolated
// back to the epochs left out. Everett must equal the interpolating polynomial of its
// window (to 1 mm); the orbit itself is met to well under a metre where the window is
// centred (0.57 m worst on this day: the tenth difference of a 30-minute GPS orbit),
// metres where it is shifted to the ends.
TEST(Inteph, ThinnedProductAgreesAtRemovedEpochs) {
    fresh();
    const auto lines = readlines(data("igs21385.sp3"));
    std::vector<std::string> out;
    int block = 0;
    for (const auto& l : lines) {
        if (l.rfind("* ", 0) == 0)
            ++block;
        if (block % 2 == 0 && block > 0 && l.rfind("EOF", 0) != 0)
            continue;
        out.push_back(l);
    }
    out[0].replace(32, 7, "     48");
    out[1].replace(24, 14, " 1800.00000000");
    const std::string path = scratch() + "/igs30min.sp3";
    writelines(path, out);
    const Sp3Pos full = sp3pos(data("igs21385.sp3"));
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    ASSERT_EQ(peph.nepoch, 48);
    double worst = 0;
    for (int e = 2; e <= 96; e += 2) {
        const double t = (e + 1) / 2.0; // epoch number in the thinned file
        const int first = std::clamp(int(t + 0.5 - 4), 1, 48 - 9);
        for (const auto& [id, xyz] : full.at[std::size_t(e - 1)]) {
            PephVec x;
            ASSERT_EQ(interp(path, code, gpsnum(id), t, x), 0);
            for (int c = 0; c < 3; ++c) {
                double ys[10];
                for (int k = 0; k < 10; ++k)
                    ys[k] = full.at[std::size_t(2 * (first + k - 1))].at(id)[std::size_t(c)];
                EXPECT_NEAR(x(c + 1), lagrange(ys, first, t), 1e-6) << id << " epoch " << e;
            }
            const double d = std::hypot(x(1) - xyz[0], x(2) - xyz[1], x(3) - xyz[2]);
            if (t >= 5 && t <= 44) {
                worst = std::max(worst, d);
                EXPECT_LT(d, 0.6e-3) << id << " epoch " << e;
            } else if (e < 96) {
                EXPECT_LT(d, 20e-3) << id << " epoch " << e;
            }
        }
    }
    RecordProperty("worst_centred_m", std::to_string(worst * 1000));
}

// Velocities: against the tabulated velocities (dm/s) of an SP3 velocity file, and
// against the difference quotient of interpolated positions of the real product.
TEST(Inteph, VelocitiesAgreeWithTabulatedAndDifferenceQuotient) {
    fresh();
    std::string path = data("test_input_SP3c.sp3");
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    int e = 0;
    for (const auto& l : readlines(path)) {
        if (l.rfind("* ", 0) == 0)
            ++e;
        if (l.size() < 46 || l[0] != 'V' || l[1] != 'G')
            continue;
        PephVec x;
        ASSERT_EQ(interp(path, code, std::stoi(l.substr(2, 2)), e, x), 0);
        for (int c = 0; c < 3; ++c)
            // 1 mm/s where the window is centred, 5 mm/s at the two end epochs
            EXPECT_NEAR(x(4 + c) * 1e4, std::stod(l.substr(4 + 14 * std::size_t(c), 14)),
                        e == 1 || e == 25 ? 0.05 : 0.01)
                << l.substr(0, 4) << " epoch " << e;
    }

    fresh();
    path = data("igs21385.sp3");
    ASSERT_EQ(ieph(LU, path, code), 0);
    const double h = 1.0 * peph.rate; // one second in epochs
    for (double t = 1.3; t < 96; t += 7.31)
        for (int sv : {1, 9, 17, 32}) {
            PephVec xm, xp, x0;
            ASSERT_EQ(interp(path, code, sv, t - h, xm), 0);
            ASSERT_EQ(interp(path, code, sv, t, x0), 0);
            ASSERT_EQ(interp(path, code, sv, t + h, xp), 0);
            for (int c = 1; c <= 3; ++c)
                EXPECT_NEAR(x0(c + 3), (xp(c) - xm(c)) / 2.0, 1e-7) << sv << " " << t;
        }
}

// A made file whose X, Y, Z are cubic in the epoch number: Everett to the eighth
// difference reproduces them anywhere, in the window and beyond the ends.
struct PolyFile {
    std::string path;
    static double f(int c, double k) {
        return 1000.0 * c + 2.5 * k + 0.125 * k * k + 0.001 * k * k * k;
    }
    static double df(double k) { return 2.5 + 0.25 * k + 0.003 * k * k; } // per epoch
    PolyFile(int nepoch, double interval) {
        std::vector<std::string> l;
        auto fmt = [](double v, int w, int d) {
            char b[64];
            std::snprintf(b, sizeof b, "%*.*f", w, d, v);
            return std::string(b);
        };
        std::string l1 =
            "#cP2021  1  1  0  0  0.00000000" + fmt(nepoch, 7, 0) + " ORBIT IGb14 HLM  IGS";
        l.push_back(l1);
        l.push_back("## 2138 432000.00000000" + fmt(interval, 15, 8) + " 59215 0.0000000000000");
        l.push_back("+    2   G01G02  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0");
        l.push_back("++         2  2  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0");
        for (int e = 1; e <= nepoch; ++e) {
            // The epoch's time on the day from 00:00 (the files here span less than a day).
            const double sec = (e - 1) * interval;
            char ep[64];
            std::snprintf(ep, sizeof ep, "*  2021  1  1 %2d %2d %11.8f", int(sec / 3600),
                          int(sec / 60) % 60, std::fmod(sec, 60.0));
            l.push_back(ep);
            for (int s = 1; s <= 2; ++s)
                l.push_back("PG0" + std::to_string(s) + fmt(f(1, e) * s, 14, 6) +
                            fmt(f(2, e), 14, 6) + fmt(f(3, e), 14, 6) + "      0.000000");
        }
        l.push_back("EOF");
        path = scratch() + "/poly.sp3";
        writelines(path, l);
    }
};

TEST(Inteph, WindowRulesOnHandWorkedCases) {
    fresh();
    PolyFile pf(20, 900);
    int code;
    ASSERT_EQ(ieph(LU, pf.path, code), 0);
    struct {
        double t;
        int iend; // window end after the call
    } cases[] = {
        {5.0, 10},  {5.49, 10}, {5.5, 11}, {5.0, 10}, // back to 1-10: a move back
        {1.0, 10},  {-9.5, 10},                       // 10.5 epochs before the first: P = -14.5
        {20.0, 20}, {25.0, 20},                       // the last epoch, and after it
        {12.3, 17},
    };
    for (const auto& c : cases) {
        PephVec x;
        ASSERT_EQ(interp(pf.path, code, 2, c.t, x), 0) << c.t;
        EXPECT_EQ(pephbuf.iend, c.iend) << c.t;
        const double tol = 1e-6 * std::max(1.0, std::fabs(c.t - 5) * 10);
        EXPECT_NEAR(x(1), 2 * PolyFile::f(1, c.t), tol) << c.t; // X of G02 is twice f
        EXPECT_NEAR(x(2), PolyFile::f(2, c.t), tol) << c.t;
        EXPECT_NEAR(x(4), 2 * PolyFile::df(c.t) * peph.rate, tol / 900) << c.t;
        EXPECT_NEAR(x(5), PolyFile::df(c.t) * peph.rate, tol / 900) << c.t;
    }
    // At T = 5 the window is 1-10 with P = 0: slot 5 itself.
    PephVec x;
    ASSERT_EQ(interp(pf.path, code, 2, 5.0, x), 0);
    EXPECT_EQ(x(3), pephbuf.slot(5, 3, 2));
}

TEST(Inteph, ModesFillTheirPartsOnly) {
    fresh();
    PolyFile pf(12, 900);
    int code;
    ASSERT_EQ(ieph(LU, pf.path, code), 0);
    PephVec x;
    ASSERT_EQ(interp(pf.path, code, 1, 6.2, x, 1), 0);
    EXPECT_NE(x(1), 0.0);
    for (int k = 4; k <= 6; ++k)
        EXPECT_EQ(x(k), 0.0);
    for (int mode : {2, 3}) {
        ASSERT_EQ(interp(pf.path, code, 1, 6.2, x, mode), 0);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(x(k), 0.0);
        EXPECT_NEAR(x(4), PolyFile::df(6.2) * peph.rate, 1e-9);
    }
}

// With a 1-second tabulation the window stays while the time lies within one second of
// its fifth epoch.
TEST(Inteph, OneSecondTabulationKeepsWindowWithinASecond) {
    fresh();
    PolyFile pf(20, 1);
    int code;
    ASSERT_EQ(ieph(LU, pf.path, code), 0);
    PephVec x;
    ASSERT_EQ(interp(pf.path, code, 1, 5.0, x), 0);
    EXPECT_EQ(pephbuf.iend, 10);
    ASSERT_EQ(interp(pf.path, code, 1, 5.6, x), 0);
    EXPECT_EQ(pephbuf.iend, 10);
    EXPECT_NEAR(x(1), PolyFile::f(1, 5.6), 1e-6);
    ASSERT_EQ(interp(pf.path, code, 1, 6.1, x), 0);
    EXPECT_EQ(pephbuf.iend, 11);
}

TEST(Inteph, StatusesOfShortFilesAndMissingSatellites) {
    struct {
        const char* file;
        int sv;
        double t;
        int status;
    } cases[] = {
        {"sp3_nine_epochs.sp3", 1, 1.0, -3},
        {"sp3_nine_epochs.sp3", 1, 4.49, -3},
        {"sp3_nine_epochs.sp3", 1, 4.5, -4},
        {"sp3_nine_epochs.sp3", 1, 30.0, -4},
        {"sp3_accuracy_marks.sp3", 2, 1.0, -2}, // negated by its accuracy exponent
        {"sp3_mixed_ids.sp3", 2, 1.0, -2},      // places 2 and 3 hold R07 (107) and E07 (1007)
        {"sp3_mixed_ids.sp3", 43, 1.0, -2},     // R07 as the observation reader numbers it
        {"sp3_mixed_ids.sp3", 107, 3.0, 0},
        {"sp3_mixed_ids.sp3", 1007, 3.0, 0},
        {"sp3_fewer_epochs_than_header.sp3", 5, 50.0, -1},
        {"igs21385.sp3", 0, 3.0, -2},
    };
    for (const auto& c : cases) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, data(c.file), code), 0) << c.file;
        PephVec x;
        x.fill(7.0);
        EXPECT_EQ(interp(data(c.file), code, c.sv, c.t, x), c.status) << c.file << " " << c.sv;
        if (c.status != 0) {
            for (double v : x)
                EXPECT_EQ(v, 0.0);
        }
    }
    // No observation number of another system is ever found.
    fresh();
    int code;
    ASSERT_EQ(ieph(LU, data("sp3_mixed_ids.sp3"), code), 0);
    for (int sv = 37; sv <= 72; ++sv) {
        PephVec x;
        EXPECT_EQ(interp(data("sp3_mixed_ids.sp3"), code, sv, 3.0, x), -2) << sv;
    }
}

// The end of a file shorter than its header, met while passing epochs over or while
// reading the window, is kept as the epoch whose read met it first: the file holds one
// epoch less. Later calls that meet the end again leave it, and reading the header again
// clears it.
TEST(Inteph, EndOfAShortFileNamesTheEpochItMet) {
    const std::string path = data("sp3_fewer_epochs_than_header.sp3"); // 2 of 96 epochs
    const struct Step {
        double t;
        int status, eofat;
    } steps[] = {{1.0, -1, 3}, {1.5, -1, 3}, {50.0, -1, 3}};
    for (const Step& first : steps) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, path, code), 0);
        EXPECT_EQ(pephbuf.eofat, 0);
        PephVec x;
        EXPECT_EQ(interp(path, code, 5, first.t, x), first.status) << first.t;
        EXPECT_EQ(pephbuf.eofat, first.eofat) << first.t;
        for (const Step& s : steps) {
            EXPECT_EQ(interp(path, code, 5, s.t, x), s.status) << first.t << " " << s.t;
            EXPECT_EQ(pephbuf.eofat, s.eofat) << first.t << " " << s.t;
        }
        ASSERT_EQ(ieph(LU, path, code), 0);
        EXPECT_EQ(pephbuf.eofat, 0);
    }
}

// Each epoch block is read once on a forward run: at merge epochs 30 s apart the window
// moves once every 30 calls for all satellites, by one block of 33 lines.
TEST(Inteph, ForwardRunReadsEachBlockOnce) {
    fresh();
    const std::string path = data("igs21385.sp3");
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    const long header = ureadcount(LU);
    EXPECT_EQ(header, 22);
    const int lines = peph.nsv + 1;
    int moves = 0;
    long before = header;
    for (int k = 0; k < 2880; ++k) {
        const double tday = 59215.0 + k * 30.0 / 86400.0;
        const int mjd = int(tday);
        for (int sv = 1; sv <= 32; ++sv) {
            const int iend = pephbuf.iend;
            PephVec x;
            ASSERT_EQ(inteph(0, mjd, tday - mjd, LU, path, code, sv, x), 0);
            const long now = ureadcount(LU);
            if (pephbuf.iend != iend) {
                ++moves;
                EXPECT_EQ(sv, 1) << "the move happens at the first satellite";
                EXPECT_EQ(now - before, iend == 0 ? 10 * lines : lines);
            } else {
                EXPECT_EQ(now, before);
            }
            before = now;
        }
    }
    EXPECT_EQ(moves, 1 + 96 - 10);
    EXPECT_EQ(ureadcount(LU), header + 96L * lines);
}

// A move back, even by one epoch, re-reads the header and fills the window anew.
TEST(Inteph, MoveBackRereadsHeaderAndSkipsToWindow) {
    fresh();
    const std::string path = data("igs21385.sp3");
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    PephVec x;
    ASSERT_EQ(interp(path, code, 3, 40.0, x), 0);
    EXPECT_EQ(pephbuf.iend, 45);
    ASSERT_EQ(interp(path, code, 3, 39.0, x), 0);
    EXPECT_EQ(pephbuf.iend, 44);
    EXPECT_EQ(ureadcount(LU), 22 + 44L * 33); // header, 34 blocks passed over, 10 read
    const Sp3Pos tab = sp3pos(path);
    EXPECT_NEAR(x(1), tab.at[38].at("G03")[0], 1e-6);
}

TEST(Inteph, EarlyTextAndUnformattedForms) {
    // Early text form: tabulated values to 5 decimals.
    fresh();
    std::string path = data("early_text.eph");
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    const Sp3Pos tab = sp3pos(data("igs21385.sp3"));
    for (int e = 1; e <= 12; ++e)
        for (int sv : {1, 2, 3, 5, 7}) {
            PephVec x;
            ASSERT_EQ(interp(path, code, sv, e, x), 0);
            char id[4];
            std::snprintf(id, sizeof id, "G%02d", sv);
            EXPECT_NEAR(x(2), tab.at[std::size_t(e - 1)].at(id)[1], 6e-6) << sv << " " << e;
        }

    // Unformatted form, four values per satellite, a left-out satellite before others.
    fresh();
    UnfFile f;
    f.names = {"P   05", "X 99", "N 08", "P   12"};
    f.nval = 4;
    path = scratch() + "/four.unf";
    writeunf(path, f);
    ASSERT_EQ(ieph(LU, path, code), 0);
    ASSERT_EQ(peph.nsv, 3);
    const int files[] = {1, 3, 4}; // file places of the list entries 5, 11, 12
    const int svs[] = {5, 11, 12};
    for (int e = 1; e <= 12; ++e)
        for (int k = 0; k < 3; ++k) {
            PephVec x;
            ASSERT_EQ(interp(path, code, svs[k], e, x), 0);
            EXPECT_NEAR(x(1), f.value(e, files[k], 1), 1e-9);
            EXPECT_NEAR(x(3), f.value(e, files[k], 3), 1e-9);
            EXPECT_NEAR(x(7), f.value(e, files[k], 4), 1e-9); // component 4
            EXPECT_NEAR(x(4), (2.5 + 0.25 * e) / 900.0, 1e-12);
        }
}

// Damaged files: cut after every line, and with bytes changed at random (seeded). Every
// variant goes through ieph and a forward and backward series of inteph calls.
void exercise(const std::string& path) {
    fresh();
    int code;
    if (ieph(LU, path, code) != 0)
        return;
    for (double t : {1.0, 3.7, 6.2, 11.0, 2.0, 40.0, -3.0})
        for (int sv : {1, 2, 5, 32}) {
            int mjd;
            double f;
            mjd = peph.mjd1;
            f = peph.fmjd1 + (t - 1.0) * 900.0 / 86400.0;
            PephVec x;
            inteph(0, mjd, f, LU, path, code, sv, x);
        }
}

TEST(Inteph, DamagedFilesNeitherCrashNorHang) {
    const std::string dir = scratch();
    const std::string path = dir + "/damaged";
    for (const char* file : {"igs21385_12ep.sp3", "early_text.eph", "test_input_SP3c.sp3"}) {
        const auto lines = readlines(data(file));
        const std::size_t n = std::min<std::size_t>(lines.size(), 400);
        for (std::size_t k = 0; k <= n; ++k) {
            writelines(path, std::vector<std::string>(lines.begin(), lines.begin() + long(k)));
            exercise(path);
        }
    }
    std::mt19937 rng(20210101);
    UnfFile uf;
    writeunf(dir + "/good.unf", uf);
    for (const std::string& src :
         {data("igs21385_12ep.sp3"), data("early_text.eph"), dir + "/good.unf"}) {
        std::ifstream in(src, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        for (int v = 0; v < 150; ++v) {
            std::string b = bytes;
            const int changes = 1 + int(rng() % 8);
            for (int c = 0; c < changes; ++c) {
                // Mostly the header and the first blocks, where one byte changes the most.
                const std::size_t at =
                    rng() % (v % 2 ? b.size() : std::min<std::size_t>(b.size(), 3000));
                b[at] = char(rng() % 256);
            }
            std::ofstream(path, std::ios::binary) << b;
            exercise(path);
        }
    }
    SUCCEED();
}

} // namespace
