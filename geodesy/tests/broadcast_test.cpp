// Navigation file reader and set checks: file forms, faults, set order and limits, the
// clock terms, the removal of bad sets, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bcorbit.h"
#include "broadcast.h"
#include "fmtout.h"
#include "navtest.h"
#include "units.h"

using namespace geodesy;
using navtest::Set;

namespace {

constexpr double MJD0 = 55378.0; // 1 July 2010, the day of the real records used

int totalsets() {
    int n = 0;
    for (int sv = 1; sv <= BCMAXSV; ++sv)
        n += bceph.nbcset(sv);
    return n;
}

int readtext(const std::string& name, const std::string& text, double tstart = MJD0,
             double tstop = MJD0 + 1) {
    const std::string path = navtest::scratch(name);
    navtest::writefile(path, text);
    return bcread(10, path, tstart, tstop);
}

std::string lines(const std::vector<std::string>& v, const char* eol = "\n") {
    std::string s;
    for (const auto& l : v)
        s += l + eol;
    return s;
}

// Replaces columns col .. col + text length - 1 of a line (padding it when short).
void setcols(std::string& line, int col, const std::string& text) {
    if (line.size() < std::size_t(col - 1) + text.size())
        line.resize(std::size_t(col - 1) + text.size(), ' ');
    line.replace(std::size_t(col - 1), text.size(), text);
}

// A D field of 19 columns.
std::string dfield(double v) {
    std::string s;
    putexp(s, v, 19, 12);
    return s;
}

const navtest::NavText& real2010() {
    static const navtest::NavText nt = navtest::navtext(navtest::datapath("brdc1820.10n"));
    return nt;
}

} // namespace

struct FaultCase {
    const char* file;
    int ios;
    int sets;
    int bad = 0; // sets left out as damaged, the first named with this fault
    int why = 0;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.file;
}

class NavFault : public testing::TestWithParam<FaultCase> {};

TEST_P(NavFault, StatusAndSets) {
    const FaultCase& c = GetParam();
    bceph.reset();
    EXPECT_EQ(bcread(10, navtest::datapath(c.file), MJD0, MJD0 + 1), c.ios);
    EXPECT_EQ(totalsets(), c.sets);
    EXPECT_EQ(bceph.nbcbad, c.bad);
    EXPECT_EQ(bceph.bcbadwhy, c.why);
    EXPECT_FALSE(uisopen(10));
}

INSTANTIATE_TEST_SUITE_P(Files, NavFault,
                         testing::Values(FaultCase{"nav_empty.10n", IOS_EOF, 0},
                                         FaultCase{"nav_header_only.10n", 0, 0},
                                         FaultCase{"nav_no_end_of_header.10n", IOS_EOF, 0},
                                         FaultCase{"nav_version_from_col1.10n", IOS_BADVALUE, 0},
                                         FaultCase{"nav_cut_in_record.10n", 0, 2, 1, BCBAD_CUT},
                                         FaultCase{"nav_bad_epoch_line.10n", 0, 2, 1, BCBAD_READ},
                                         FaultCase{"nav_prn_out_of_range.10n", 0, 1},
                                         FaultCase{"nav_crlf_trimmed_lines.10n", 0, 3}));

TEST(Bcread, MissingFileLeavesUnitClosed) {
    bceph.reset();
    EXPECT_GT(bcread(10, navtest::datapath("no_such_file.10n"), MJD0, MJD0 + 1), 0);
    EXPECT_FALSE(uisopen(10));
}

// The same three records (satellites 1, 2, 3) in each form of the file.
struct FormCase {
    const char* what;
    std::vector<std::string> head; // header lines
    int norb;                      // orbit lines written per record
    bool seventh;                  // the seventh line written
    bool full;                     // parameters 17 to 24 expected from the file
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.what;
}

class NavForm : public testing::TestWithParam<FormCase> {};

TEST_P(NavForm, ReadsRecords) {
    const FormCase& c = GetParam();
    std::vector<std::string> v = c.head;
    for (int r = 0; r < 3; ++r) {
        const auto& rec = real2010().recs[std::size_t(r)];
        v.push_back(rec[0]);
        for (int l = 1; l <= c.norb; ++l)
            v.push_back(rec[std::size_t(l)]);
        if (c.seventh)
            v.push_back(rec[7]);
    }
    for (const char* eol : {"\n", "\r\n"}) {
        bceph.reset();
        ASSERT_EQ(readtext("form.nav", lines(v, eol)), 0) << c.what << eol;
        for (int sv = 1; sv <= 3; ++sv)
            EXPECT_EQ(bceph.nbcset(sv), 1) << c.what << ' ' << sv;
        // Satellite 2: IODE 85, sqrt(A), Omega-dot; IODC 85 and the week in the long form.
        EXPECT_EQ(bceph.bcset(BC_IODE, 1, 2), 85.0);
        EXPECT_DOUBLE_EQ(bceph.bcset(BC_SQRTA, 1, 2), 0.515359739113e4);
        EXPECT_DOUBLE_EQ(bceph.bcset(BC_OMEGADOT, 1, 2), -0.838784952606e-08);
        EXPECT_EQ(bceph.bcset(BC_TCLK, 1, 2), MJD0);
        EXPECT_EQ(bceph.bcset(BC_IODC, 1, 2), c.full ? 85.0 : 0.0) << c.what;
        EXPECT_EQ(bceph.bcset(BC_WEEK, 1, 2), c.full ? 1590.0 : 0.0) << c.what;
        EXPECT_EQ(bceph.bcset(BC_TGD, 1, 2), c.full ? -0.172294676304e-07 : 0.0) << c.what;
        EXPECT_DOUBLE_EQ(bceph.bcclk(1, 2), 0.269108917564e-03);
        EXPECT_DOUBLE_EQ(bceph.bcclk(2, 2), 0.318323145621e-11);
        EXPECT_EQ(bceph.tbcclk(2), MJD0);
    }
}

namespace {

std::vector<std::string> rinexhead(const std::string& version) {
    std::vector<std::string> h = real2010().header;
    setcols(h[0], 1, version);
    return h;
}

std::vector<std::string> unlabelled(const std::string& version) {
    std::string first(69, ' ');
    setcols(first, 1, "unlabelled broadcast ephemeris");
    first += version;
    return {first, "second header line, skipped"};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Forms, NavForm,
    testing::Values(
        FormCase{"rinex 2", rinexhead("     2"), 6, true, true},
        FormCase{"rinex 2.10 right-aligned", rinexhead("     2.10"), 6, true, true},
        FormCase{"rinex, version columns blank", rinexhead("         "), 6, false, true},
        FormCase{"unlabelled 1.0", unlabelled("        1.0"), 4, false, false},
        FormCase{"unlabelled 1.10", unlabelled("       1.10"), 4, false, false},
        FormCase{"unlabelled 110 (implied 1.10)", unlabelled("        110"), 4, false, false},
        FormCase{"unlabelled 2.00", unlabelled("       2.00"), 6, false, true},
        FormCase{"unlabelled 200 (implied 2.00)", unlabelled("        200"), 6, false, true},
        FormCase{"unlabelled, version blank", unlabelled(""), 4, false, false}));

TEST(Bcread, OrderOfClockEpochs) {
    // All records of satellite 2 in reverse order, then the first one again with another
    // IODE: ascending epochs, the two of the same epoch in file order.
    std::vector<std::string> v = real2010().header;
    std::vector<std::vector<std::string>> recs;
    for (const auto& r : real2010().recs)
        if (r[0].compare(0, 2, " 2") == 0)
            recs.insert(recs.begin(), r);
    ASSERT_EQ(recs.size(), 14u);
    auto again = recs.back();
    setcols(again[1], 4, dfield(99));
    recs.push_back(again);
    for (const auto& r : recs)
        v.insert(v.end(), r.begin(), r.end());
    bceph.reset();
    ASSERT_EQ(readtext("order.10n", lines(v)), 0);
    ASSERT_EQ(bceph.nbcset(2), 15);
    for (int k = 2; k <= 15; ++k)
        EXPECT_LE(bceph.bcset(BC_TCLK, k - 1, 2), bceph.bcset(BC_TCLK, k, 2)) << k;
    EXPECT_EQ(bceph.bcset(BC_IODE, 1, 2), 85.0); // the one read first
    EXPECT_EQ(bceph.bcset(BC_IODE, 2, 2), 99.0);
    EXPECT_EQ(bceph.bcset(BC_TCLK, 1, 2), MJD0);
}

TEST(Bcread, ShortFormKeepsItsSets) {
    // The sets of the four-line form carry no week; all 14 of satellite 2 stay.
    std::vector<std::string> v = unlabelled("        1.0");
    for (const auto& r : real2010().recs)
        if (r[0].compare(0, 2, " 2") == 0)
            v.insert(v.end(), r.begin(), r.begin() + 5);
    bceph.reset();
    ASSERT_EQ(readtext("short.nav", lines(v)), 0);
    EXPECT_EQ(bceph.nbcset(2), 14);
    EXPECT_EQ(bceph.bcset(BC_WEEK, 1, 2), 0.0);
}

namespace {

// Record k of satellite 5 (k from 1): the real first record with IODE k, clock epoch
// k minutes after midnight and clock bias k microseconds.
std::vector<std::string> minuterecord(int k) {
    std::vector<std::string> rec;
    for (const auto& r : real2010().recs)
        if (r[0].compare(0, 2, " 5") == 0) {
            rec = r;
            break;
        }
    std::string hm;
    putint(hm, k / 60, 3);
    putint(hm, k % 60, 3);
    setcols(rec[0], 12, hm);
    setcols(rec[0], 23, dfield(k * 1e-6));
    setcols(rec[1], 4, dfield(k));
    return rec;
}

double minute(int k) {
    return MJD0 + k / 1440.0;
}

} // namespace

TEST(Bcread, AtMost160SetsButEveryRecordCompetesForTheClock) {
    std::vector<std::string> v = real2010().header;
    for (int k = 1; k <= 161; ++k) {
        const auto rec = minuterecord(k);
        v.insert(v.end(), rec.begin(), rec.end());
    }
    bceph.reset();
    // Mid-span at the epoch of the 161st record.
    ASSERT_EQ(readtext("many.10n", lines(v), minute(161) - 0.5, minute(161) + 0.5), 0);
    EXPECT_EQ(bceph.nbcset(5), 160);
    EXPECT_EQ(bceph.bcset(BC_IODE, 160, 5), 160.0);
    EXPECT_DOUBLE_EQ(bceph.bcclk(1, 5), 161e-6);
    EXPECT_EQ(bceph.tbcclk(5), minute(161));
}

TEST(Bcread, ClockTermsNearestMidSpan) {
    struct Case {
        const char* what;
        std::vector<int> recs; // minutes of the records, in file order
        double mid;            // mid-span epoch
        double bias;           // expected clock bias (the previous value: 7)
    } cases[] = {
        {"nearest", {10, 60, 200}, minute(70), 60e-6},
        {"equal distance: first read", {80, 60}, minute(70), 80e-6},
        {"exactly 10 days away", {60}, minute(60) + 10.0, 7},
        {"within 10 days", {60}, minute(60) + 9.9, 60e-6},
    };
    for (const auto& c : cases) {
        std::vector<std::string> v = real2010().header;
        for (int k : c.recs) {
            const auto rec = minuterecord(k);
            v.insert(v.end(), rec.begin(), rec.end());
        }
        bceph.reset();
        bceph.bcclk(1, 5) = 7;
        ASSERT_EQ(readtext("clock.10n", lines(v), c.mid, c.mid), 0) << c.what;
        EXPECT_DOUBLE_EQ(bceph.bcclk(1, 5), c.bias) << c.what;
    }
}

TEST(Bcread, ClockTermsKeptWhenTheirSetIsRemoved) {
    // Three records of minutes 60 to 62 whose week is one too many: the checks remove all
    // three, and the clock terms of the one nearest mid-span stay.
    std::vector<std::string> v = real2010().header;
    for (int k = 60; k <= 62; ++k) {
        auto rec = minuterecord(k);
        setcols(rec[5], 42, dfield(1591));
        v.insert(v.end(), rec.begin(), rec.end());
    }
    bceph.reset();
    ASSERT_EQ(readtext("removed.10n", lines(v), minute(61), minute(61)), 0);
    EXPECT_EQ(bceph.nbcset(5), 0);
    EXPECT_DOUBLE_EQ(bceph.bcclk(1, 5), 61e-6);
    EXPECT_EQ(bceph.tbcclk(5), minute(61));
}

// The set checks, on sets of satellite 2 of 1 July 2010 (toe 345600 s + 2 h steps).
namespace {

struct Mod {
    int real;         // index into the real sets (0: toe 345600, 2: 352800, 4: 367200)
    double dtoe = 0;  // added to toe
    double dweek = 0; // added to the week
    double dclk = 0;  // added to the clock epoch, s
    double dm0 = 0;   // added to M0, rad
};

Set make(const Mod& m) {
    Set s = navtest::realsets(2)[std::size_t(m.real)];
    s[BC_TOE - 1] += m.dtoe;
    s[BC_WEEK - 1] += m.dweek;
    s[BC_TCLK - 1] += m.dclk / 86400.0;
    s[BC_M0 - 1] += m.dm0;
    return s;
}

struct QcCase {
    const char* what;
    std::vector<Mod> sets;
    std::vector<int> kept; // positions (from 1) of the sets that stay
};

} // namespace

TEST(Bcqc, RemovesBadSets) {
    const QcCase cases[] = {
        {"two identical sets stay", {{0}, {0}}, {1, 2}},
        {"good sets stay", {{0}, {2}, {4}, {5}, {6}}, {1, 2, 3, 4, 5}},
        {"identical pair among four: kept once", {{0}, {2}, {2}, {4}}, {1, 2, 4}},
        {"three copies: kept once", {{0}, {0}, {0}}, {1}},
        {"toe within a second: a copy", {{0}, {2}, {2, 0.5}, {4}}, {1, 2, 4}},
        {"every set twice", {{0}, {0}, {2}, {2}, {4}, {4}}, {1, 3, 5}},
        {"same orbit, other toe", {{0}, {2}, {2, 20000}}, {1, 2, 3}},
        {"a copy after a set of the same orbit at another toe",
         {{2}, {0}, {2, 20000}, {2}},
         {1, 2, 3}},
        {"a copy after the same orbit at another toe first", {{2, 20000}, {2}, {2}}, {1, 2}},
        // the copy left out is no neighbour that vouches for the set kept
        {"a set off from both neighbours, held twice",
         {{0}, {2, 0, 0, 0, 1e-3}, {2, 0, 0, 0, 1e-3}, {4}},
         {1, 4}},
        {"week off by one", {{0}, {2, 0, 1}, {4}}, {1, 3}},
        {"toe 86399 s from clock epoch", {{0}, {2, 0, 0, 86399}, {4}}, {1, 2, 3}},
        {"toe 86401 s from clock epoch", {{0}, {2, 0, 0, 86401}, {4}}, {1, 3}},
        {"orbit off from both neighbours", {{0}, {2}, {4, 0, 0, 0, 1e-3}, {5}, {6}}, {1, 2, 4, 5}},
        {"orbit off, one neighbour near", {{0}, {2}, {4, 0, 0, 0, 1e-3}}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        bceph.reset();
        std::vector<Set> in;
        for (const Mod& m : c.sets)
            in.push_back(make(m));
        for (std::size_t k = 0; k < in.size(); ++k)
            navtest::putset(2, int(k + 1), in[k]);
        bceph.nbcset(2) = int(in.size());
        bcqc(2);
        ASSERT_EQ(bceph.nbcset(2), int(c.kept.size())) << c.what;
        for (std::size_t k = 0; k < c.kept.size(); ++k)
            EXPECT_EQ(navtest::getset(2, int(k + 1)), in[std::size_t(c.kept[k] - 1)])
                << c.what << ' ' << k;
    }
}

TEST(Bcqc, RealFiles) {
    // Of 1 July 2010 only the 06:00 record of satellite 1 goes: its orbit (node 0.84 rad
    // against 2.93 rad of every other set of the day) belongs to no neighbour.
    struct Case {
        const char* file;
        double mjd;
        int removed;
    } cases[] = {{"brdc1820.10n", MJD0, 1}, {"brdc0010.21n", 59215.0, 0}};
    for (const auto& c : cases) {
        const auto nt = navtest::navtext(navtest::datapath(c.file));
        bceph.reset();
        ASSERT_EQ(bcread(10, navtest::datapath(c.file), c.mjd, c.mjd + 1), 0);
        EXPECT_EQ(totalsets(), int(nt.recs.size()) - c.removed) << c.file;
    }
    bceph.reset();
    bcread(10, navtest::datapath("brdc1820.10n"), MJD0, MJD0 + 1);
    EXPECT_EQ(bceph.nbcset(1), 13);
    for (int k = 1; k <= bceph.nbcset(1); ++k)
        EXPECT_NE(bceph.bcset(BC_TCLK, k, 1), MJD0 + 0.25) << k;
}

// A record whose elements give no orbit, or that cannot be placed in time, is not stored; the
// sets around it are. The first record of satellite 10 on 1 January 2021 (00:00) is changed
// in each case; one that cannot be placed in time is counted, with its line and its fault.
TEST(Bcread, SetWithoutOrbitIsNotStored) {
    const auto nt = navtest::navtext(navtest::datapath("brdc0010.21n"));
    std::vector<std::vector<std::string>> recs;
    for (const auto& r : nt.recs)
        if (r[0].compare(0, 2, "10") == 0)
            recs.push_back(r);
    ASSERT_EQ(recs.size(), 14u);
    constexpr int COL_E = 23, COL_SQRTA = 61; // fields 2 and 4 of the second orbit line
    constexpr int COL_TOE = 4, COL_SEC = 18;  // the third orbit line; the first line
    const struct {
        const char* what;
        int line;          // of the record
        int col;           // 0: the line cut short before the field
        std::string field; // written there
        int sets;
        int bad; // fault counted
    } cases[] = {
        {"unchanged", 2, COL_SQRTA, "", 14, 0},
        {"sqrt(A) blank: line cut short", 2, 0, "", 13, 0},
        {"sqrt(A) written 0", 2, COL_SQRTA, dfield(0), 13, 0},
        {"sqrt(A) negative", 2, COL_SQRTA, dfield(-5153.63), 13, 0},
        {"eccentricity 1", 2, COL_E, dfield(1.0), 13, 0},
        {"eccentricity above 1", 2, COL_E, dfield(1.5), 13, 0},
        {"eccentricity negative", 2, COL_E, dfield(-0.001), 13, 0},
        {"toe 9e30", 3, COL_TOE, " 9.000000000000D+30", 13, BCBAD_TOE},
        {"toe a week", 3, COL_TOE, dfield(604800), 13, BCBAD_TOE},
        {"toe negative", 3, COL_TOE, dfield(-0.5), 13, BCBAD_TOE},
        {"clock epoch seconds 9e30", 0, COL_SEC, "9D+30", 13, BCBAD_TCLK},
        {"clock epoch seconds -9e30", 0, COL_SEC, "-9D30", 13, BCBAD_TCLK},
    };
    const double mjd = 59215.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = recs;
        std::string& line = changed[0][std::size_t(c.line)];
        if (c.col == 0)
            line.resize(COL_SQRTA - 1);
        else
            setcols(line, c.col, c.field);
        std::vector<std::string> v = nt.header;
        for (const auto& r : changed)
            v.insert(v.end(), r.begin(), r.end());
        bceph.reset();
        ASSERT_EQ(readtext("noorbit.21n", lines(v), mjd, mjd + 1), 0);
        ASSERT_EQ(bceph.nbcset(10), c.sets);
        EXPECT_EQ(bceph.bcset(BC_TCLK, 1, 10), c.sets == 14 ? mjd : mjd + 2.0 / 24);
        EXPECT_EQ(bceph.nbcbad, c.bad != 0);
        EXPECT_EQ(bceph.bcbadwhy, c.bad);
        EXPECT_EQ(bceph.bcbadsv, c.bad ? 10 : 0);
        EXPECT_EQ(bceph.bcbadln, c.bad ? int(nt.header.size()) + 1 : 0);
        // every time of the day has a finite orbit
        for (double t = 5 * 86400.0; t < 6 * 86400.0; t += 900.0) {
            double tt = t;
            Vec3 x{}, vel{};
            int ierr = -5;
            bcorb(tt, 10, x, vel, ierr, 1, mjd + (t - 5 * 86400.0) / 86400);
            ASSERT_EQ(ierr, 0);
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::isfinite(x[std::size_t(k)])) << t;
                ASSERT_TRUE(std::isfinite(vel[std::size_t(k)])) << t;
            }
            ASSERT_GT(std::hypot(x[0], x[1], x[2]), 2.5e7) << t;
        }
    }
}

// Damaged files: cut after every line, and with bytes changed at random; nothing may
// crash or hang, and the tables stay consistent.
namespace {

void checktables(const std::string& what) {
    for (int sv = 1; sv <= BCMAXSV; ++sv) {
        const int n = bceph.nbcset(sv);
        ASSERT_GE(n, 0) << what;
        ASSERT_LE(n, MAXBCSET) << what;
        for (int k = 2; k <= n; ++k)
            ASSERT_LE(bceph.bcset(BC_TCLK, k - 1, sv), bceph.bcset(BC_TCLK, k, sv)) << what;
        if (n > 0) {
            double t = bceph.bcset(BC_TOE, 1, sv);
            Vec3 x{}, v{};
            int ierr = -5;
            bcorb(t, sv, x, v, ierr, 1, bctoe(1, sv));
            ASSERT_EQ(ierr, 0) << what;
        }
    }
}

} // namespace

TEST(Bcread, DamagedFiles) {
    const auto nt = navtest::navtext(navtest::datapath("brdc0010.21n"));
    std::vector<std::string> v = nt.header;
    for (const auto& r : nt.recs)
        if (r[0].compare(0, 2, " 1") == 0 || r[0].compare(0, 2, " 2") == 0)
            v.insert(v.end(), r.begin(), r.end());
    const std::string base = lines(v);
    const double mjd = 59215.0;

    // Cut after every line: a whole header gives status 0 and the complete records.
    std::size_t pos = 0;
    int nline = 0;
    while ((pos = base.find('\n', pos)) != std::string::npos) {
        ++pos, ++nline;
        bceph.reset();
        const int ios = readtext("cut.21n", base.substr(0, pos), mjd, mjd + 1);
        const int inrec = nline - int(nt.header.size());
        EXPECT_EQ(ios, inrec < 0 ? IOS_EOF : 0) << nline;
        EXPECT_EQ(totalsets(), inrec < 0 ? 0 : inrec / 8) << nline;
        // a cut inside a record names that record
        EXPECT_EQ(bceph.nbcbad, inrec > 0 && inrec % 8 != 0) << nline;
        if (bceph.nbcbad) {
            EXPECT_EQ(bceph.bcbadwhy, BCBAD_CUT) << nline;
            EXPECT_EQ(bceph.bcbadln, nline - inrec % 8 + 1) << nline;
            EXPECT_EQ(bceph.bcbadat, nline) << nline;
        }
        checktables("cut " + std::to_string(nline));
    }

    std::mt19937 rng(20210101);
    const char pool[] = "0123456789 .-+DE\n\r\t\0x";
    for (int variant = 0; variant < 400; ++variant) {
        std::string s = base;
        const int nchange = 1 + int(rng() % 6);
        for (int k = 0; k < nchange; ++k) {
            const std::size_t at = rng() % s.size();
            s[at] = rng() % 3 == 0 ? char(rng() % 256) : pool[rng() % (sizeof pool - 1)];
        }
        bceph.reset();
        readtext("damaged.21n", s, mjd, mjd + 1);
        checktables("variant " + std::to_string(variant));
        EXPECT_FALSE(uisopen(10));
    }
}

// Damaged records of a real file: each is left out and the first named with the line of its
// record and of its fault, and the reading finds its way back to the next record, whose sets
// are those the file without the damaged records gives. The file: the first eight records of
// satellites 1 and 2 of the file of 1 January 2021 (from 22:00 of the day before to 04:00,
// satellites 2, 1, 2, 1, ...), in the RINEX 2.11 form and in the unlabelled form of four
// orbit lines.
namespace {

struct Snapshot {
    std::vector<Set> sets[3];
    double clk[3][3];
    double tclk[3];
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
    Snapshot s{};
    for (int sv = 1; sv <= 2; ++sv) {
        for (int k = 1; k <= bceph.nbcset(sv); ++k)
            s.sets[sv].push_back(navtest::getset(sv, k));
        for (int k = 1; k <= 3; ++k)
            s.clk[sv][k - 1] = bceph.bcclk(k, sv);
        s.tclk[sv] = bceph.tbcclk(sv);
    }
    return s;
}

struct NavFile {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> recs; // the eight records
    int first(int r) const { return int(header.size() + recs[0].size() * std::size_t(r)) + 1; }
};

NavFile eightrecords(bool shortform) {
    const auto nt = navtest::navtext(navtest::datapath("brdc0010.21n"));
    NavFile f;
    f.header = shortform ? unlabelled("        1.0") : nt.header;
    for (const auto& r : nt.recs)
        if (f.recs.size() < 8 && (r[0].compare(0, 2, " 1") == 0 || r[0].compare(0, 2, " 2") == 0))
            f.recs.emplace_back(r.begin(), r.begin() + (shortform ? 5 : 8));
    return f;
}

std::vector<std::string> flat(const NavFile& f, const std::vector<int>& recs) {
    std::vector<std::string> v = f.header;
    for (int r : recs)
        v.insert(v.end(), f.recs[std::size_t(r)].begin(), f.recs[std::size_t(r)].end());
    return v;
}

} // namespace

TEST(Bcread, DamagedRecordsAreLeftOutAndNamed) {
    using Lines = std::vector<std::string>;
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    struct Case {
        const char* what;
        bool shortform;
        // changes the lines of the file (index 0 is line 1); f gives the lines of records
        std::function<void(Lines&, const NavFile&)> damage;
        std::vector<int> kept;
        int bad, why, sv;
        std::string id;
        int line, at, to; // of the record named, its fault, the last line passed over
    };
    const auto at = [](Lines& v, int line) { return v.begin() + (line - 1); };
    const NavFile rx = eightrecords(false), sf = eightrecords(true);
    // mid-span at 02:00: the clock terms come from the records of 02:00 when they are whole
    const double mid = 59215.0 + 2.0 / 24;
    const int r2 = rx.first(2), r3 = rx.first(3), r4 = rx.first(4);
    const Case cases[] = {
        {"an orbit line deleted",
         false,
         [&](Lines& v, const NavFile&) { v.erase(at(v, r2 + 3)); },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_SHORT,
         2,
         " 2",
         r2,
         r3 - 1,
         0},
        {"an orbit line doubled",
         false,
         [&](Lines& v, const NavFile&) { v.insert(at(v, r2 + 3), v[std::size_t(r2 + 2)]); },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_LONG,
         2,
         " 2",
         r2,
         r2 + 8,
         r2 + 8},
        {"the seventh line deleted",
         false,
         [&](Lines& v, const NavFile&) { v.erase(at(v, r2 + 7)); },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_SHORT,
         2,
         " 2",
         r2,
         r3 - 1,
         0},
        {"the seventh line doubled",
         false,
         [&](Lines& v, const NavFile&) { v.insert(at(v, r2 + 7), v[std::size_t(r2 + 6)]); },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_LONG,
         2,
         " 2",
         r2,
         r2 + 8,
         r2 + 8},
        {"two orbit lines doubled",
         false,
         [&](Lines& v, const NavFile&) {
             v.insert(at(v, r2 + 3), v[std::size_t(r2 + 2)]);
             v.insert(at(v, r2 + 3), v[std::size_t(r2 + 2)]);
         },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_LONG,
         2,
         " 2",
         r2,
         r2 + 8,
         r2 + 9},
        {"a first line deleted",
         false,
         [&](Lines& v, const NavFile&) { v.erase(at(v, r3)); },
         {0, 1, 2, 4, 5, 6, 7},
         1,
         BCBAD_NOFIRST,
         -1,
         "",
         r3,
         r3,
         r3 + 6},
        {"the first line of the first record deleted",
         false,
         [&](Lines& v, const NavFile& f) { v.erase(at(v, f.first(0))); },
         {1, 2, 3, 4, 5, 6, 7},
         1,
         BCBAD_NOFIRST,
         -1,
         "",
         rx.first(0),
         rx.first(0),
         rx.first(0) + 6},
        {"a first line swapped with its first orbit line",
         false,
         [&](Lines& v, const NavFile&) { std::swap(v[std::size_t(r3 - 1)], v[std::size_t(r3)]); },
         {0, 1, 2, 4, 5, 6, 7},
         1,
         BCBAD_SHORT,
         1,
         " 1",
         r3 + 1,
         r4,
         0},
        {"a first line doubled: the record follows whole", false,
         [&](Lines& v, const NavFile&) { v.insert(at(v, r3), v[std::size_t(r3 - 1)]); }, all, 0, 0,
         0, "", 0, 0, 0},
        {"a record cut after three orbit lines, then whole again", false,
         [&](Lines& v, const NavFile&) {
             const Lines part(v.begin() + (r3 - 1), v.begin() + (r3 + 3));
             v.insert(at(v, r3), part.begin(), part.end());
         },
         all, 0, 0, 0, "", 0, 0, 0},
        {"a first line whose satellite number is blank",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 - 1)], 1, "  "); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         -1,
         "  ",
         r4,
         r4,
         0},
        {"a first line whose epoch cannot be read",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 - 1)], 16, "x"); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4,
         0},
        {"a first line whose satellite number is blank and epoch cannot be read",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 - 1)], 1, "   x"); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         -1,
         "  ",
         r4,
         r4,
         0},
        {"a first line cut inside its clock bias",
         false,
         [&](Lines& v, const NavFile&) { v[std::size_t(r4 - 1)].resize(28); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4,
         0},
        {"an orbit line cut inside its last field",
         false,
         [&](Lines& v, const NavFile&) { v[std::size_t(r4 + 1)].resize(70); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4 + 2,
         0},
        {"an orbit line blanked",
         false,
         [&](Lines& v, const NavFile&) { v[std::size_t(r4 + 1)] = " \t"; },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4 + 2,
         0},
        {"a digit in column 2 of an orbit line", false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 + 1)], 2, "5"); }, all, 0, 0, 0,
         "", 0, 0, 0},
        {"digits in columns 1-2 of the sixth and the seventh orbit line", false,
         [&](Lines& v, const NavFile&) {
             setcols(v[std::size_t(r4 + 5)], 1, "12");
             setcols(v[std::size_t(r4 + 6)], 1, "21");
         },
         all, 0, 0, 0, "", 0, 0, 0},
        {"an orbit field unreadable",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 + 1)], 4, "*********"); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4 + 2,
         0},
        {"a clock term of a first line unreadable",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 - 1)], 30, "x"); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4,
         0},
        {"a satellite number unreadable",
         false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4 - 1)], 1, "x1"); },
         {0, 1, 2, 3, 5, 6, 7},
         1,
         BCBAD_READ,
         -1,
         "x1",
         r4,
         r4,
         0},
        {"columns 1-2 of an orbit line damaged: skipped as ever", false,
         [&](Lines& v, const NavFile&) { setcols(v[std::size_t(r4)], 1, "x"); }, all, 0, 0, 0, "",
         0, 0, 0},
        {"cut inside the last record",
         false,
         [&](Lines& v, const NavFile&) { v.resize(v.size() - 4); },
         {0, 1, 2, 3, 4, 5, 6},
         1,
         BCBAD_CUT,
         1,
         " 1",
         rx.first(7),
         rx.first(7) + 3,
         0},
        {"cut after a first line",
         false,
         [&](Lines& v, const NavFile&) { v.resize(v.size() - 7); },
         {0, 1, 2, 3, 4, 5, 6},
         1,
         BCBAD_CUT,
         1,
         " 1",
         rx.first(7),
         rx.first(7),
         0},
        {"blank lines, of blanks and tabs, between records and at the end", false,
         [&](Lines& v, const NavFile&) {
             v.insert(at(v, r4), "\t");
             v.insert(at(v, r3), "");
             v.insert(at(v, r2), " \t  \t");
             v.push_back("   ");
         },
         all, 0, 0, 0, "", 0, 0, 0},
        {"two damaged records: both counted, the first named",
         false,
         [&](Lines& v, const NavFile& f) {
             v.erase(at(v, f.first(6) + 2));
             setcols(v[std::size_t(r4 + 1)], 4, "*********");
         },
         {0, 1, 2, 3, 5, 7},
         2,
         BCBAD_READ,
         2,
         " 2",
         r4,
         r4 + 2,
         0},
        {"four orbit lines: an orbit line deleted",
         true,
         [&](Lines& v, const NavFile& f) { v.erase(at(v, f.first(2) + 2)); },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_SHORT,
         2,
         " 2",
         sf.first(2),
         sf.first(3) - 1,
         0},
        {"four orbit lines: an orbit line doubled",
         true,
         [&](Lines& v, const NavFile& f) {
             v.insert(at(v, f.first(2) + 2), v[std::size_t(f.first(2) + 1)]);
         },
         {0, 1, 3, 4, 5, 6, 7},
         1,
         BCBAD_LONG,
         2,
         " 2",
         sf.first(2),
         sf.first(2) + 5,
         sf.first(2) + 5},
        {"four orbit lines: a first line whose satellite number is blank",
         true,
         [&](Lines& v, const NavFile& f) { setcols(v[std::size_t(f.first(3) - 1)], 1, "  "); },
         {0, 1, 2, 4, 5, 6, 7},
         1,
         BCBAD_READ,
         -1,
         "  ",
         sf.first(3),
         sf.first(3),
         0},
        {"four orbit lines: a first line deleted",
         true,
         [&](Lines& v, const NavFile& f) { v.erase(at(v, f.first(3))); },
         {0, 1, 2, 4, 5, 6, 7},
         1,
         BCBAD_NOFIRST,
         -1,
         "",
         sf.first(3),
         sf.first(3),
         sf.first(3) + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NavFile& f = c.shortform ? sf : rx;
        bceph.reset();
        ASSERT_EQ(readtext("kept.21n", lines(flat(f, c.kept)), mid, mid), 0);
        ASSERT_EQ(bceph.nbcbad, 0);
        const Snapshot want = snapshot();
        Lines v = flat(f, all);
        c.damage(v, f);
        bceph.reset();
        ASSERT_EQ(readtext("damaged.21n", lines(v), mid, mid), 0);
        EXPECT_TRUE(snapshot() == want);
        EXPECT_EQ(bceph.nbcbad, c.bad);
        EXPECT_EQ(bceph.bcbadwhy, c.why);
        EXPECT_EQ(bceph.bcbadsv, c.sv);
        EXPECT_EQ(bceph.bcbadid, c.id);
        EXPECT_EQ(bceph.bcbadln, c.line);
        EXPECT_EQ(bceph.bcbadat, c.at);
        EXPECT_EQ(bceph.bcbadto, c.to);
    }
}

// An orbit field that cannot be read costs its set where something takes it; the L2 codes and
// flag of the fifth line and the sixth line's fields are taken by nothing, and their set is
// kept with what cannot be read as 0. A blank line costs its set where it holds a field that
// is taken.
TEST(Bcread, UnreadableOrbitFieldCostsItsSetWhereItIsTaken) {
    using Lines = std::vector<std::string>;
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    const NavFile rx = eightrecords(false);
    const double mid = 59215.0 + 2.0 / 24;
    const int r4 = rx.first(4);
    bceph.reset();
    ASSERT_EQ(readtext("whole.21n", lines(flat(rx, all)), mid, mid), 0);
    const Snapshot whole = snapshot();
    struct Damage {
        const char* what;
        std::function<void(std::string&)> damage;
        int costs[6]; // orbit lines 1 to 6: 1 where the damage costs the set
    } damages[] = {
        {"blanked", [](std::string& l) { l = " \t "; }, {1, 1, 1, 1, 1, 0}},
        {"second field starred",
         [](std::string& l) { setcols(l, 24, "*******"); },
         {1, 1, 1, 1, 0, 0}},
        {"cut inside its last field", [](std::string& l) { l.resize(70); }, {1, 1, 1, 1, 0, 0}},
    };
    for (int l = 1; l <= 6; ++l)
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(d.what) + " orbit line " + std::to_string(l));
            Lines v = flat(rx, all);
            d.damage(v[std::size_t(r4 - 1 + l)]);
            bceph.reset();
            ASSERT_EQ(readtext("damaged.21n", lines(v), mid, mid), 0);
            const Snapshot got = snapshot();
            if (d.costs[l - 1]) {
                EXPECT_EQ(bceph.nbcbad, 1);
                EXPECT_EQ(bceph.bcbadwhy, BCBAD_READ);
                EXPECT_EQ(bceph.bcbadln, r4);
                EXPECT_EQ(got.sets[2].size() + 1, whole.sets[2].size());
                continue;
            }
            EXPECT_EQ(bceph.nbcbad, 0);
            // every parameter that something takes as in the whole file
            for (int sv = 1; sv <= 2; ++sv) {
                ASSERT_EQ(got.sets[sv].size(), whole.sets[sv].size());
                for (std::size_t k = 0; k < got.sets[sv].size(); ++k)
                    for (int p = 1; p <= NBCPAR; ++p)
                        if (p != BC_L2CODES && p != BC_L2PFLAG && p <= BC_TCLK) {
                            EXPECT_EQ(got.sets[sv][k][std::size_t(p - 1)],
                                      whole.sets[sv][k][std::size_t(p - 1)])
                                << sv << " " << k << " " << p;
                        }
            }
            EXPECT_TRUE(got.clk[1][0] == whole.clk[1][0] && got.clk[2][0] == whole.clk[2][0]);
        }
}

// Sets that a file holds twice are kept once: a record repeated, and the file joined with
// itself (the second copy's records after the first's) give the tables of the file alone.
TEST(Bcread, SetsHeldTwiceAreKeptOnce) {
    const NavFile f = eightrecords(false);
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    bceph.reset();
    ASSERT_EQ(readtext("alone.21n", lines(flat(f, all))), 0);
    const Snapshot want = snapshot();
    ASSERT_EQ(want.sets[1].size(), 4u);
    for (const auto& recs : {std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 3},
                             std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7},
                             std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 6, 7}}) {
        bceph.reset();
        ASSERT_EQ(readtext("twice.21n", lines(flat(f, recs))), 0);
        EXPECT_TRUE(snapshot() == want) << recs.size();
        EXPECT_EQ(bceph.nbcbad, 0);
    }
    // A copy goes only for a set that stays: the file joined with itself, the first copy of a
    // record of satellite 1 dated a year early or of a week before its own, keeps the second.
    const int r = 3; // satellite 1 at 00:00
    ASSERT_EQ(f.recs[r][0].substr(0, 2), " 1");
    using Damage = std::function<void(std::vector<std::string>&)>;
    const Damage damages[] = {
        [](std::vector<std::string>& rec) { setcols(rec[0], 3, " 20"); },
        [](std::vector<std::string>& rec) { setcols(rec[5], 42, dfield(2137)); },
    };
    ASSERT_EQ(f.recs[r][0].substr(2, 3), " 21");
    ASSERT_EQ(f.recs[r][5].substr(41, 19), " 2.138000000000D+03");
    for (const Damage& damage : damages) {
        NavFile g = f;
        damage(g.recs[r]);
        std::vector<std::string> v = flat(g, all);
        const std::vector<std::string> again = flat(f, all);
        v.insert(v.end(), again.begin() + long(f.header.size()), again.end());
        bceph.reset();
        ASSERT_EQ(readtext("twice.21n", lines(v)), 0);
        EXPECT_TRUE(snapshot() == want);
        EXPECT_EQ(bceph.nbcbad, 0);
    }
}

// A RINEX header without its end (its END OF HEADER line deleted or its label damaged) is
// told, and the sets are read from the first line after the header's first that begins
// one: the tables are those of the whole file. A header of no set and no end is told too.
TEST(Bcread, HeaderWithoutItsEndIsToldAndItsSetsRead) {
    const NavFile f = eightrecords(false);
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    bceph.reset();
    ASSERT_EQ(readtext("whole.21n", lines(flat(f, all))), 0);
    ASSERT_FALSE(bceph.bcnoend);
    const Snapshot want = snapshot();
    ASSERT_EQ(f.header.back().substr(60, 13), "END OF HEADER");
    const int first = f.first(0);
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "damaged");
        std::vector<std::string> v = flat(f, all);
        if (deleted)
            v.erase(v.begin() + long(f.header.size()) - 1);
        else
            setcols(v[f.header.size() - 1], 61, "ENO");
        bceph.reset();
        ASSERT_EQ(readtext("noend.21n", lines(v)), 0);
        EXPECT_TRUE(snapshot() == want);
        EXPECT_TRUE(bceph.bcnoend);
        EXPECT_EQ(bceph.bcrecat, deleted ? first - 1 : first);
        EXPECT_EQ(bceph.nbcbad, 0);
    }
    bceph.reset();
    EXPECT_EQ(bcread(10, navtest::datapath("nav_no_end_of_header.10n"), MJD0, MJD0 + 1), IOS_EOF);
    EXPECT_TRUE(bceph.bcnoend);
    EXPECT_EQ(bceph.bcrecat, 0);
    EXPECT_FALSE(uisopen(10));
    // a header that ends gives neither
    bceph.reset();
    EXPECT_EQ(bcread(10, navtest::datapath("nav_header_only.10n"), MJD0, MJD0 + 1), 0);
    EXPECT_FALSE(bceph.bcnoend);
}

// A field of the first line that cannot be read ends the reading with its status, and the
// line of the fault is kept for the report: the RINEX major version, the unlabelled form's
// version.
TEST(Bcread, FirstLineThatCannotBeReadGivesItsLine) {
    bceph.reset();
    EXPECT_EQ(bcread(10, navtest::datapath("nav_version_from_col1.10n"), MJD0, MJD0 + 1),
              IOS_BADVALUE);
    EXPECT_EQ(bceph.bcerrln, 1);
    bceph.reset();
    EXPECT_EQ(readtext("version.10n", lines(unlabelled("        1.x"))), IOS_BADVALUE);
    EXPECT_EQ(bceph.bcerrln, 1);
    // a read that succeeds clears it
    EXPECT_EQ(bcread(10, navtest::datapath("nav_header_only.10n"), MJD0, MJD0 + 1), 0);
    EXPECT_EQ(bceph.bcerrln, 0);
}
