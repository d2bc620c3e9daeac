// Precise files with a missing, misplaced or damaged epoch, a position line missing or
// doubled, and positions absent or unreadable: no value comes from a window that holds one,
// every other value is that of the whole file to the last bit, and the first fault met is
// named with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "precio.h"
#include "prectest.h"

using namespace geodesy;
using namespace prectest;

namespace {

using Lines = std::vector<std::string>;

// Lines of the example's SP3 file (22 header lines, then 96 blocks of an epoch line and 32
// position lines, then EOF): the epoch line of epoch k and the line of satellite s there.
constexpr int NSV = 32, NEP = 96;
int epline(int k) {
    return 23 + (k - 1) * (NSV + 1);
}
int svline(int k, int s) {
    return epline(k) + s;
}

void drop(Lines& l, int from, int to) { // lines from .. to, counted from 1
    l.erase(l.begin() + (from - 1), l.begin() + to);
}
void twice(Lines& l, int from, int to) {
    const Lines copy(l.begin() + (from - 1), l.begin() + to);
    l.insert(l.begin() + to, copy.begin(), copy.end());
}
void put(Lines& l, int line, int col, const std::string& text) {
    l[std::size_t(line - 1)].replace(std::size_t(col - 1), text.size(), text);
}

// The epochs of the file whose window holds epoch p when the request is at T (1: the first).
bool holds(double t, int p) {
    int first = int(std::trunc(t + 0.5 - 4.0));
    first = std::clamp(first, 1, NEP - 9);
    return p >= first && p <= first + 9;
}

struct GapCase {
    const char* what;
    std::function<void(Lines&)> damage;
    std::set<int> noepoch;             // epochs no satellite has a value at
    std::map<int, std::set<int>> nosv; // satellite: epochs it has no value at
    int eofat;                         // epoch whose read meets the end (0: none)
    PephFault ep, sv;                  // the first faults met on a forward run
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.what;
}

const GapCase GAP_CASES[] = {
    {"01:00 left out",
     [](Lines& l) { drop(l, epline(5), epline(6) - 1); },
     {5},
     {},
     0,
     {PEPH_EPMISS, epline(5), 5, 0},
     {}},
    {"01:00 written 01:07",
     [](Lines& l) { put(l, epline(5), 18, " 7"); },
     {5},
     {},
     0,
     {PEPH_EPMISS, epline(5), 5, 0},
     {}},
    {"01:00 unreadable",
     [](Lines& l) { put(l, epline(5), 15, "x1"); },
     {5},
     {},
     0,
     {PEPH_EPMISS, epline(5), 5, 0},
     {}},
    // A later time written, between the blocks of 00:45 and 01:15: the damaged epoch of its
    // own place, which costs that epoch alone.
    {"01:00 written 02:00",
     [](Lines& l) { put(l, epline(5), 15, " 2"); },
     {5},
     {},
     0,
     {PEPH_EPMISS, epline(5), 5, 0},
     {}},
    {"01:00 written 01:15, before the real 01:15",
     [](Lines& l) { put(l, epline(5), 18, "15"); },
     {5},
     {},
     0,
     {PEPH_EPMISS, epline(5), 5, 0},
     {}},
    // 01:15 before 01:00: the block of 01:15 has no place between 00:45 and 01:00 and is
    // passed over (told on its own); 01:00 is taken, and 01:15 is missing before 01:30.
    {"01:00 and 01:15 swapped",
     [](Lines& l) {
         const Lines b(l.begin() + (epline(6) - 1), l.begin() + (epline(7) - 1));
         drop(l, epline(6), epline(7) - 1);
         l.insert(l.begin() + (epline(5) - 1), b.begin(), b.end());
     },
     {6},
     {},
     0,
     {PEPH_EPMISS, epline(7), 6, 0},
     {}},
    {"01:00 twice", [](Lines& l) { twice(l, epline(5), epline(6) - 1); }, {}, {}, 0, {}, {}},
    // A second block of 01:00 with one value changed: 01:00 has no value, named there.
    {"01:00 twice, the second other",
     [](Lines& l) {
         twice(l, epline(5), epline(6) - 1);
         put(l, epline(6) + 3, 10, "9");
     },
     {5},
     {},
     0,
     {PEPH_EPTWICE, epline(6), 5, 0},
     {}},
    // A position line costs its own satellite only.
    {"line 26 (PG03 of 00:00) left out",
     [](Lines& l) { drop(l, 26, 26); },
     {},
     {{3, {1}}},
     0,
     {},
     {PEPH_SVMISS, epline(1), 1, 3}},
    {"line 26 twice", [](Lines& l) { twice(l, 26, 26); }, {}, {}, 0, {}, {}},
    {"line 26 twice, the second other",
     [](Lines& l) {
         twice(l, 26, 26);
         put(l, 27, 10, "9");
     },
     {},
     {{3, {1}}},
     0,
     {},
     {PEPH_SVTWICE, 27, 1, 3}},
    {"line 26 blank",
     [](Lines& l) { l[25] = ""; },
     {},
     {{3, {1}}},
     0,
     {},
     {PEPH_SVMISS, epline(1), 1, 3}},
    {"lines 26 and 27 swapped", [](Lines& l) { std::swap(l[25], l[26]); }, {}, {}, 0, {}, {}},
    {"PG32 of 00:00 twice",
     [](Lines& l) { twice(l, svline(1, 32), svline(1, 32)); },
     {},
     {},
     0,
     {},
     {}},
    // The epoch line of 12:00 left out: its lines follow those of 11:45, which keeps its own;
    // 12:00 is missing.
    {"12:00's epoch line left out",
     [](Lines& l) { drop(l, epline(49), epline(49)); },
     {49},
     {},
     0,
     {PEPH_EPMISS, epline(50) - 1, 49, 0},
     {}},
    {"PG07 of 12:00 absent",
     [](Lines& l) { put(l, svline(49, 7), 5, "      0.000000      0.000000      0.000000"); },
     {},
     {{7, {49}}},
     0,
     {},
     {PEPH_SVZERO, svline(49, 7), 49, 7}},
    {"PG07 of 12:00 unreadable",
     [](Lines& l) { put(l, svline(49, 7), 5, "   -817.8x2337"); },
     {},
     {{7, {49}}},
     0,
     {},
     {PEPH_SVBAD, svline(49, 7), 49, 7}},
    // The last epoch: left out, the file ends where the window needs it (the short file's
    // status); at another time, it is a missing epoch like any other, not the file's end.
    {"23:45 left out", [](Lines& l) { drop(l, epline(96), epline(96) + NSV); }, {}, {}, 96, {}, {}},
    {"23:45 written 23:50",
     [](Lines& l) { put(l, epline(96), 18, "50"); },
     {96},
     {},
     0,
     {PEPH_EPMISS, epline(96), 96, 0},
     {}},
};

class PreciseGaps : public ::testing::TestWithParam<GapCase> {};

// Forward through the day every quarter of an interval, then back to the morning (which
// reads the file again), for every satellite: the status that the window's epochs give,
// and the whole file's values wherever there is a value.
TEST_P(PreciseGaps, NoValueAcrossAFaultAndTheWholeFilesValuesElsewhere) {
    const GapCase& c = GetParam();
    const std::string whole = data("igs21385.sp3");
    Lines lines = readlines(whole);
    ASSERT_EQ(int(lines.size()), epline(NEP + 1)); // the last is EOF
    c.damage(lines);
    const std::string path = scratch() + "/damaged.sp3";
    writelines(path, lines);

    std::vector<double> ts;
    for (double t = 1; t <= NEP; t += 0.25)
        ts.push_back(t);
    for (double t : {40.0, 3.0, 2.5})
        ts.push_back(t);
    std::vector<PephVec> want;
    fresh();
    int code;
    ASSERT_EQ(ieph(LU, whole, code), 0);
    for (double t : ts)
        for (int sv = 1; sv <= NSV; ++sv) {
            want.emplace_back();
            ASSERT_EQ(interp(whole, code, sv, t, want.back()), 0);
        }

    fresh();
    ASSERT_EQ(ieph(LU, path, code), 0);
    PephFault ep, sv;
    std::size_t k = 0;
    for (double t : ts)
        for (int s = 1; s <= NSV; ++s, ++k) {
            bool none = false, gone = false;
            for (int p : c.noepoch)
                none = none || holds(t, p);
            if (const auto it = c.nosv.find(s); it != c.nosv.end())
                for (int p : it->second)
                    none = none || holds(t, p);
            if (c.eofat != 0)
                gone = holds(t, c.eofat);
            PephVec x;
            x.fill(7.0);
            const int ios = interp(path, code, s, t, x);
            ASSERT_EQ(ios, gone ? IOS_EOF : none ? PEPH_NOVAL : 0) << "T " << t << " G" << s;
            if (ios == PEPH_NOVAL) {
                if (ep.kind == PEPH_OK)
                    ep = pephbuf.epfault;
                if (sv.kind == PEPH_OK)
                    sv = pephbuf.svfault;
            }
            for (int i = 1; i <= 6; ++i)
                ASSERT_EQ(x(i), ios == 0 ? want[k](i) : 0.0) << "T " << t << " G" << s << " " << i;
        }
    const auto same = [](const PephFault& a, const PephFault& b) {
        return std::tie(a.kind, a.line, a.place, a.sv) == std::tie(b.kind, b.line, b.place, b.sv);
    };
    EXPECT_TRUE(same(ep, c.ep)) << ep.kind << " line " << ep.line << " epoch " << ep.place << " sv "
                                << ep.sv;
    EXPECT_TRUE(same(sv, c.sv)) << sv.kind << " line " << sv.line << " epoch " << sv.place << " sv "
                                << sv.sv;
    EXPECT_EQ(pephbuf.eofat, 0) << "the last move back reads the file again";
}

INSTANTIATE_TEST_SUITE_P(Damaged, PreciseGaps, ::testing::ValuesIn(GAP_CASES));

// A whole file reads each block once and holds no line: the checks cost no read.
TEST(PreciseGapsWhole, AWholeFileHoldsNoFaultAndReadsNoLineMore) {
    fresh();
    const std::string path = data("igs21385.sp3");
    int code;
    ASSERT_EQ(ieph(LU, path, code), 0);
    for (double t = 1; t <= NEP; t += 0.5)
        for (int s = 1; s <= NSV; ++s) {
            PephVec x;
            ASSERT_EQ(interp(path, code, s, t, x), 0);
            ASSERT_EQ(pephbuf.wep, 0);
            ASSERT_EQ(pephbuf.wsv(s), 0);
        }
    EXPECT_EQ(pephbuf.nextblk, std::size_t(NEP));
    EXPECT_EQ(peph.npass, 0);
    EXPECT_EQ(pephbuf.strayline, 0);
    EXPECT_EQ(ureadcount(LU), 22 + NEP * (NSV + 1L));
}

// The early text form (no satellite names on its lines) and the unformatted form (no time
// of its epochs): the faults each form can show.
TEST(PreciseGapsForms, EarlyTextAndUnformattedForms) {
    struct Case {
        const char* what;
        std::function<std::string()> file;
        int sv;            // the satellite asked for
        int status;        // at every epoch: all windows of a 12-epoch file hold the fault
        PephFault ep, svf; // what the first call names
        int other;         // another satellite: its status
        int nepoch;        // epochs of the file
    };
    const std::string dir = scratch();
    const auto early = [&](std::function<void(Lines&)> damage) {
        return [=] {
            Lines l = readlines(data("early_text.eph"));
            damage(l);
            writelines(dir + "/early.eph", l);
            return dir + "/early.eph";
        };
    };
    // early_text.eph: 2 header lines, then 12 blocks of an epoch line and 5 satellite lines.
    const auto eline = [](int k) { return 3 + (k - 1) * 6; };
    const auto unf = [&](std::function<void(UnfFile&)> damage) {
        return [=] {
            UnfFile f;
            damage(f);
            writeunf(dir + "/damaged.unf", f);
            return dir + "/damaged.unf";
        };
    };
    const Case cases[] = {
        {"early: 00:30 left out",
         early([&](Lines& l) { drop(l, eline(3), eline(4) - 1); }),
         1,
         PEPH_NOVAL,
         {PEPH_EPMISS, eline(3), 3, 0},
         {},
         PEPH_NOVAL,
         11},
        {"early: G03 of 01:45 absent",
         early(
             [&](Lines& l) { put(l, eline(8) + 3, 6, "      0.00000      0.00000      0.00000"); }),
         3,
         PEPH_NOVAL,
         {},
         {PEPH_SVZERO, eline(8) + 3, 8, 3},
         0,
         12},
        {"early: G03 of 01:45 unreadable",
         early([&](Lines& l) { put(l, eline(8) + 3, 6, "   8561.4x403"); }),
         3,
         PEPH_NOVAL,
         {},
         {PEPH_SVBAD, eline(8) + 3, 8, 3},
         0,
         12},
        {"unformatted: satellite 2 absent at epoch 6",
         unf([](UnfFile& f) {
             const auto v = f.value;
             f.value = [v](int e, int i, int c) { return e == 6 && i == 2 ? 0.0 : v(e, i, c); };
         }),
         2,
         PEPH_NOVAL,
         {},
         {PEPH_SVZERO, 2 + 6, 6, 2},
         0,
         12},
        {"unformatted: record of epoch 6 short",
         unf([](UnfFile& f) { f.shortepoch = 6; }),
         2,
         PEPH_NOVAL,
         {PEPH_EPSHORT, 2 + 6, 6, 0},
         {},
         PEPH_NOVAL,
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        const std::string path = c.file();
        int code;
        ASSERT_EQ(ieph(LU, path, code), 0);
        EXPECT_EQ(peph.nepoch, c.nepoch) << "a value that cannot be read ends no count";
        const int other = c.sv == 1 ? 2 : 1;
        for (double t = 1; t <= c.nepoch; t += 0.5) {
            PephVec x;
            ASSERT_EQ(interp(path, code, c.sv, t, x), c.status) << t;
            EXPECT_EQ(pephbuf.epfault.kind, c.ep.kind);
            EXPECT_EQ(pephbuf.epfault.line, c.ep.line);
            EXPECT_EQ(pephbuf.epfault.place, c.ep.place);
            EXPECT_EQ(pephbuf.svfault.kind, c.svf.kind);
            EXPECT_EQ(pephbuf.svfault.line, c.svf.line);
            EXPECT_EQ(pephbuf.svfault.place, c.svf.place);
            EXPECT_EQ(pephbuf.svfault.sv, c.svf.sv);
            EXPECT_EQ(interp(path, code, other, t, x), c.other) << t;
        }
    }
}

} // namespace

namespace {

// The places of blocks whose epoch lines give the places claim (0: no time of the file),
// each block's lines as hash gives them (0: none), in a file of 12 epochs 900 s apart.
struct PlanCase {
    const char* what;
    std::vector<int> claim;
    std::vector<unsigned long long> hash;  // empty: every block its own lines
    std::vector<std::pair<int, int>> want; // role, place of each block
    int npass;
};

TEST(PreciseBlockPlan, PlacesFromTheBlocksTimesAndTheirNeighbours) {
    const PlanCase cases[] = {
        {"whole",
         {1, 2, 3, 4},
         {},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_TAKE, 3}, {PBLK_TAKE, 4}},
         0},
        // A time that fits no place between its neighbours: the damaged epoch of its place,
        // also where it gives the next block's time or a later one.
        {"2 given as 9",
         {1, 9, 3, 4},
         {},
         {{PBLK_TAKE, 1}, {PBLK_DAMAGED, 2}, {PBLK_TAKE, 3}, {PBLK_TAKE, 4}},
         0},
        {"2 given as 3",
         {1, 3, 3, 4},
         {},
         {{PBLK_TAKE, 1}, {PBLK_DAMAGED, 2}, {PBLK_TAKE, 3}, {PBLK_TAKE, 4}},
         0},
        {"2 given as none",
         {1, 0, 3, 4},
         {},
         {{PBLK_TAKE, 1}, {PBLK_DAMAGED, 2}, {PBLK_TAKE, 3}, {PBLK_TAKE, 4}},
         0},
        {"the last given as none",
         {10, 11, 0},
         {},
         {{PBLK_TAKE, 10}, {PBLK_TAKE, 11}, {PBLK_DAMAGED, 12}},
         0},
        // A gap: a later time that the next block follows.
        {"2 missing", {1, 3, 4}, {}, {{PBLK_TAKE, 1}, {PBLK_TAKE, 3}, {PBLK_TAKE, 4}}, 0},
        {"2 and 3 missing", {1, 4, 5}, {}, {{PBLK_TAKE, 1}, {PBLK_TAKE, 4}, {PBLK_TAKE, 5}}, 0},
        {"a later time the next does not follow",
         {1, 5, 2, 3},
         {},
         {{PBLK_TAKE, 1}, {PBLK_PASS, 0}, {PBLK_TAKE, 2}, {PBLK_TAKE, 3}},
         1},
        // A second block of the last place and of an earlier one: a copy once, another
        // the place's loss.
        {"2 twice",
         {1, 2, 2, 3},
         {11, 22, 22, 33},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_COPY, 2}, {PBLK_TAKE, 3}},
         0},
        {"2 twice, other",
         {1, 2, 2, 3},
         {11, 22, 23, 33},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_TWICE, 2}, {PBLK_TAKE, 3}},
         1},
        {"1 again after 2",
         {1, 2, 1, 3},
         {11, 22, 11, 33},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_COPY, 1}, {PBLK_TAKE, 3}},
         0},
        {"1 again after 2, other",
         {1, 2, 1, 3},
         {11, 22, 12, 33},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_TWICE, 1}, {PBLK_TAKE, 3}},
         1},
        // The copy comes before the neighbours: a copy of 2 where 3 belongs is 2 once.
        {"2 twice where 3 is missing",
         {1, 2, 2, 4, 5},
         {11, 22, 22, 44, 55},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_COPY, 2}, {PBLK_TAKE, 4}, {PBLK_TAKE, 5}},
         0},
        // 2 differs again where 3 is missing: the neighbours make it 3's damaged epoch.
        {"2 twice, other, where 3 is missing",
         {1, 2, 2, 4, 5},
         {11, 22, 23, 44, 55},
         {{PBLK_TAKE, 1}, {PBLK_TAKE, 2}, {PBLK_DAMAGED, 3}, {PBLK_TAKE, 4}, {PBLK_TAKE, 5}},
         0},
        // An epoch line with no lines after it claims nothing.
        {"an epoch line twice",
         {1, 2, 2, 3},
         {11, 0, 22, 33},
         {{PBLK_TAKE, 1}, {PBLK_PASS, 0}, {PBLK_TAKE, 2}, {PBLK_TAKE, 3}},
         1},
        {"blocks after the last place",
         {11, 12, 12, 3},
         {1, 2, 3, 4},
         {{PBLK_TAKE, 11}, {PBLK_TAKE, 12}, {PBLK_PASS, 0}, {PBLK_PASS, 0}},
         2},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        peph.nepoch = 12;
        peph.rate = 1.0 / 900.0;
        pephbuf.blk.clear();
        for (std::size_t i = 0; i < c.claim.size(); ++i) {
            PephBlock b;
            b.line = long(10 * (i + 1));
            b.end = b.line + 5;
            b.sec = c.claim[i] == 0 ? 1e7 : (c.claim[i] - 1) * 900.0;
            b.hash = c.hash.empty() ? 100 + i : c.hash[i];
            pephbuf.blk.push_back(b);
        }
        blkplan();
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(pephbuf.blk[i].role, c.want[i].first) << "block " << i + 1;
            EXPECT_EQ(pephbuf.blk[i].place, c.want[i].second) << "block " << i + 1;
        }
        EXPECT_EQ(peph.npass, c.npass);
    }
}

// The example's file as a velocity form: a velocity line after each position line. One that
// names another satellite is passed over and named; the orbits are those of the positions.
TEST(PreciseGapsVelocity, AVelocityLineOfAnotherSatelliteIsPassedOverAndNamed) {
    Lines pos = readlines(data("igs21385.sp3"));
    Lines lines;
    for (const std::string& l : pos) {
        lines.push_back(l);
        if (l.rfind("PG", 0) == 0)
            lines.push_back("V" + l.substr(1, 3) + "  12345.678901 -12345.678901   2345.678901");
    }
    lines[0].replace(2, 1, "V");
    const int bad = 23 + 2 * 2; // the velocity line of G02 at 00:00, counted from 1
    ASSERT_EQ(lines[std::size_t(bad - 1)].substr(0, 4), "VG02");
    const std::string dir = scratch();
    const std::string whole = dir + "/whole.sp3", path = dir + "/damaged.sp3";
    writelines(whole, lines);
    lines[std::size_t(bad - 1)].replace(1, 3, "G03");
    writelines(path, lines);
    const Sp3Pos tab = sp3pos(data("igs21385.sp3"));
    for (const std::string* p : {&whole, &path}) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, *p, code), 0);
        EXPECT_EQ(code, PEPH_SP3CV);
        for (int sv = 1; sv <= NSV; ++sv) {
            PephVec x;
            ASSERT_EQ(interp(*p, code, sv, 3.0, x), 0) << sv;
            const std::string id = std::string(sv < 10 ? "G0" : "G") + std::to_string(sv);
            for (int c = 1; c <= 3; ++c)
                EXPECT_NEAR(x(c), tab.at[2].at(id)[std::size_t(c - 1)], 1e-6) << id;
        }
        EXPECT_EQ(pephbuf.strayline, p == &path ? bad : 0);
    }
}

} // namespace
