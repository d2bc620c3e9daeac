// Plot values, arcs and epoch records: combinations of hand-worked observations, arcs of a
// hand-worked series, and the exact lines of epoch records.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plots.h"
#include "rinex_rig.h"

using namespace obsmerge;

namespace {

constexpr double MISS = missval;
constexpr double K1 = FREQL1 / CLIGHT, K2 = FREQL2 / CLIGHT; // cycles per metre
constexpr double GAMMA = (FREQL1 * FREQL1) / (FREQL2 * FREQL2);

std::unique_ptr<RunState> fresh() {
    auto st = std::make_unique<RunState>();
    initplt(MAXST, st->elev, st->phsrng, st->rclk, st->pmrval, st->ionval, st->wlnval, st->covval);
    st->phsaux.fill(MISS);
    return st;
}

// Every value array of the run, for tests that look at all seven.
std::vector<StaSv3*> valueArrays(RunState& st) {
    return {&st.elev, &st.phsrng, &st.rclk, &st.pmrval, &st.ionval, &st.wlnval, &st.covval};
}

// The plots call of the main routine over a run state.
void plotsOf(RunState& st, int nsta, int maxgap, const int (&flags)[7]) {
    const auto [elv, cov, phs, clk, pmr, ion, wln] = flags;
    plots(nsta, st.nsvep, st.svep, st.svexcl, st.tepoch, st.gapcnt, maxgap, st.irec, st.phsaux,
          st.pmrval, st.pmrmax, st.pmrmin, pmr, st.pmrfst, st.pmrcnt, st.ionval, st.ionmax,
          st.ionmin, ion, st.ionfst, st.ioncnt, st.wlnval, st.wlnmax, st.wlnmin, wln, st.wlnfst,
          st.wlncnt, st.elev, st.elvmax, st.elvmin, elv, st.covval, st.covmax, st.covmin, cov,
          st.phsrng, st.phsmax, st.phsmin, phs, st.phsfst, st.phscnt, st.rclk, st.clkmax, st.clkmin,
          clk);
}

} // namespace

// Observations made from a range of 20000 km: a consistent set has every combination 0
// apart from the geometry-free one, which shows the ionosphere; integer ambiguities show in
// the phase-minus-range values and the wide lane as hand-worked below.
TEST(Parmplt, CombinationsOfHandWorkedObservations) {
    const double rho = 2.0e7, ion = 5.0; // m, ionospheric delay on L1
    struct Case {
        const char* what;
        double elev, ph1, ph2, rg1, rg2;
        double pmr1, pmr2, pmr3, wln, ionv, cov;
    } cases[] = {
        // 100 and 77 cycles of ambiguity: (A 100 - B 77)/k1, (B 100 - A 77)/k2,
        // c (f1 100 - f2 77)/(f1^2 - f2^2), 100 - 77, 100 - 77 * 77/60
        {"ambiguities", 40, K1 * rho + 100, K2 * rho + 77, rho, rho, 19.725503858729613,
         19.950684704874337, 19.377435569283044, 23, 1.183333333333323, 12},
        // ionosphere: k1 I (f1^2/f2^2 - 1) = 5 k1 2329/3600
        {"ionosphere", 40, K1 * (rho - ion), K2 * (rho - GAMMA * ion), rho + ion, rho + GAMMA * ion,
         0, 0, 0, 0, 16.998580008751695, 12},
        {"no L2 code", 40, K1 * (rho - ion), K2 * (rho - GAMMA * ion), rho + ion, MISS, 0, MISS,
         MISS, MISS, 16.998580008751695, 12},
        {"no L1 code", 40, K1 * (rho - ion), K2 * (rho - GAMMA * ion), MISS, rho + GAMMA * ion,
         MISS, 0, MISS, MISS, 16.998580008751695, MISS},
        {"no L2 phase", 40, K1 * rho, MISS, rho, rho, MISS, MISS, MISS, MISS, MISS, MISS},
        {"no L1 phase", 40, MISS, K2 * rho, rho, rho, MISS, MISS, MISS, MISS, MISS, MISS},
        {"at the cut-off", 10, K1 * rho, K2 * rho, rho, rho, MISS, MISS, MISS, MISS, MISS, MISS},
        {"no elevation", MISS, K1 * rho, K2 * rho, rho, rho, MISS, MISS, MISS, MISS, MISS, MISS},
    };
    for (const Case& c : cases) {
        auto st = fresh();
        st->nsvsta(1) = 2;
        st->svsta(1, 1) = 0; // an empty slot
        st->svsta(2, 1) = 12;
        st->elev(1, 12, 1) = c.elev;
        st->phscor(12, 1, 1) = c.ph1, st->phscor(12, 1, 2) = c.ph2;
        st->rngcor(12, 1, 1) = c.rg1, st->rngcor(12, 1, 2) = c.rg2;
        parmplt(1, st->nsvsta, st->svsta, st->elev, st->phscor, st->rngcor, 10.0, st->pmrval,
                st->ionval, st->covval, st->wlnval);
        const struct {
            double got, want;
        } checks[] = {{st->pmrval(1, 12, 1), c.pmr1}, {st->pmrval(1, 12, 2), c.pmr2},
                      {st->pmrval(1, 12, 3), c.pmr3}, {st->wlnval(1, 12, 1), c.wln},
                      {st->ionval(1, 12, 1), c.ionv}, {st->covval(1, 12, 1), c.cov}};
        for (const auto& k : checks)
            EXPECT_NEAR(k.got, k.want, 1e-6) << c.what;
        // series beyond the combination's own stay missing
        EXPECT_EQ(st->ionval(1, 12, 2), MISS) << c.what;
        EXPECT_EQ(st->covval(1, 12, 2), MISS) << c.what;
    }
}

// One station, one satellite, series 1, a maximum gap of 2 epochs. Each epoch the reader
// counts the gap up and resets it when the satellite is in the station's data, as rdobsf
// does; in the data the value may still be missing.
TEST(Normplt, ArcsOfAHandWorkedSeries) {
    struct Epoch {
        bool seen;
        double value, written;
        int count;
    } series[] = {
        {true, 10, 0, 1},       // first value of the run's arc: 0
        {true, 12, 2, 2},       //
        {true, MISS, MISS, 2},  // missing while seen: the arc goes on
        {true, 15, 5, 3},       //
        {false, MISS, MISS, 3}, // gap 1
        {false, MISS, MISS, 3}, // gap 2: still the arc
        {true, 20, 10, 4},      // relative to 10 still
        {false, MISS, MISS, 4}, // gap 1
        {false, MISS, MISS, 4}, // gap 2
        {false, MISS, MISS, 0}, // gap 3 exceeds the maximum: the arc ends
        {true, 30, 0, 1},       // a new arc starts at 0
        {true, 31.5, 1.5, 2},   //
    };
    auto st = fresh();
    st->gapcnt.fill(0);
    st->pmrcnt.fill(0);
    int e = 0;
    for (const Epoch& ep : series) {
        ++e;
        for (int p = 1; p <= 3; ++p)
            ++st->gapcnt(1, 7, p);
        st->nsvep = 0;
        st->pmrval(1, 7, 1) = ep.value;
        if (ep.seen) {
            st->svep(++st->nsvep) = 7;
            for (int p = 1; p <= 3; ++p)
                st->gapcnt(1, 7, p) = 0;
        }
        normplt(1, st->nsvep, st->svep, st->pmrval, st->pmrfst, st->pmrcnt, st->gapcnt, 2);
        EXPECT_DOUBLE_EQ(st->pmrval(1, 7, 1), ep.written) << "epoch " << e;
        EXPECT_EQ(st->pmrcnt(1, 7, 1), ep.count) << "epoch " << e;
        EXPECT_EQ(st->pmrcnt(1, 7, 2), 0) << "epoch " << e; // no value there
    }
}

// At 30 s the maximum gap is 120 epochs: 120 epochs without the satellite keep the arc,
// 121 start a new one.
TEST(Normplt, MaximumGapOfAnHour) {
    for (const int gap : {120, 121}) {
        auto st = fresh();
        st->gapcnt.fill(0);
        st->phscnt.fill(0);
        st->nsvep = 1;
        st->svep(1) = 3;
        st->phsrng(2, 3, 2) = 5.0;
        normplt(2, 1, st->svep, st->phsrng, st->phsfst, st->phscnt, st->gapcnt, 120);
        for (int e = 1; e <= gap; ++e) {
            ++st->gapcnt(2, 3, 2);
            normplt(2, 0, st->svep, st->phsrng, st->phsfst, st->phscnt, st->gapcnt, 120);
        }
        st->gapcnt(2, 3, 2) = 0;
        st->phsrng(2, 3, 2) = 7.0;
        normplt(2, 1, st->svep, st->phsrng, st->phsfst, st->phscnt, st->gapcnt, 120);
        EXPECT_DOUBLE_EQ(st->phsrng(2, 3, 2), gap == 120 ? 2.0 : 0.0) << gap;
        EXPECT_EQ(st->phscnt(2, 3, 2), gap == 120 ? 2 : 1) << gap;
    }
}

// A pair without phase on either frequency is missing in all seven plots; phase on one
// frequency keeps it. Record 1 starts every arc afresh.
TEST(Plots, PairWithoutPhaseMissingEverywhere) {
    rig::Rig r;
    RunState& st = *r.st;
    st.phsaux.fill(MISS);
    st.gapcnt.fill(0);
    for (StaSv3* v : valueArrays(st))
        v->fill(4.0);
    st.phsaux(5, 1, 2) = 0.0; // satellite 5: L2 phase at station 1 only
    st.nsvep = 2;
    st.svep(1) = 5, st.svep(2) = 9;
    st.pmrcnt.fill(3); // left from an earlier run
    st.irec = 1;
    const int none[7] = {0, 0, 0, 0, 0, 0, 0};
    plotsOf(st, 2, 120, none);
    for (StaSv3* v : valueArrays(st))
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ((*v)(1, 5, p), 4.0);
            EXPECT_EQ((*v)(2, 5, p), MISS);
            EXPECT_EQ((*v)(1, 9, p), MISS);
            EXPECT_EQ((*v)(2, 9, p), MISS);
        }
    EXPECT_EQ(st.pmrcnt(1, 5, 1), 0);
    EXPECT_EQ(st.pmrcnt(2, 72, 3), 0);
    EXPECT_EQ(st.pmrcnt(3, 5, 1), 3); // beyond nsta
}

namespace {

// One record through varplt1 into a file of the rig; the file's lines.
std::vector<std::string> record(const rig::Rig& r, const StaSv3& values, double t,
                                const std::vector<int>& svs, const PerSv<int>& svexcl, StaSv3& max,
                                StaSv3& min, int nsta, int nser) {
    geodesy::uopen(ELVPLT.lu, "rec.plt", "UNKNOWN");
    PerSv<int> svep;
    for (std::size_t k = 0; k < svs.size(); ++k)
        svep(int(k + 1)) = svs[k];
    varplt1(ELVPLT.lu, values, t, int(svs.size()), svep, svexcl, max, min, nsta, nser);
    geodesy::uclose(ELVPLT.lu);
    return rig::lines(rig::slurp(r.path("rec.plt")));
}

} // namespace

TEST(Varplt1, EpochRecordLines) {
    rig::Rig r;
    auto st = fresh();
    StaSv3& v = st->phsrng;
    PerSv<int> svexcl;
    svexcl.fill(0);
    svexcl(4) = 1;
    v(1, 3, 1) = -9999.0, v(2, 3, 1) = 0.0;
    v(1, 3, 2) = 1.5, v(2, 3, 2) = -123456.789;
    v(1, 12, 1) = 0.001, v(2, 12, 1) = -9998.95; // within 0.1 of missval: missing
    v(1, 12, 2) = 1e-12, v(2, 12, 2) = 99999.9996;
    v(1, 4, 1) = 8.0; // excluded
    st->phsmax.fill(RANGEMAX0);
    st->phsmin.fill(RANGEMIN0);
    const double t = rig::tday(2013, 2, 1, 6, 5, 3.5);
    const auto got = record(r, v, t, {3, 4, 12}, svexcl, st->phsmax, st->phsmin, 2, 2);
    const std::vector<std::string> want = {
        "2013   2   1   6   5  3.500  2  3 12",
        "-0.999900E+04 0.000000E+00 0.150000E+01-0.123457E+06 0.100000E-02-0.999895E+04"
        " 0.100000E-11 0.100000E+06"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(want[1].size(), 8u * 13);
    // Ranges follow the present values of the plotted satellites only.
    EXPECT_EQ(st->phsmax(1, 3, 1), RANGEMAX0);
    EXPECT_EQ(st->phsmin(1, 3, 1), RANGEMIN0);
    EXPECT_EQ(st->phsmax(2, 3, 2), -123456.789);
    EXPECT_EQ(st->phsmin(2, 3, 2), -123456.789);
    EXPECT_EQ(st->phsmax(2, 12, 1), RANGEMAX0);
    EXPECT_EQ(st->phsmax(1, 4, 1), RANGEMAX0);
    v(1, 3, 2) = 0.5;
    record(r, v, t, {3}, svexcl, st->phsmax, st->phsmin, 2, 2);
    EXPECT_EQ(st->phsmax(1, 3, 2), 1.5);
    EXPECT_EQ(st->phsmin(1, 3, 2), 0.5);
}

// Line counts and lengths of records too large for one line, and of an empty epoch.
TEST(Varplt1, LongAndEmptyRecords) {
    rig::Rig r;
    auto st = fresh();
    PerSv<int> svexcl;
    svexcl.fill(0);
    std::vector<int> many;
    for (int s = 1; s <= 40; ++s)
        many.push_back(s);
    const std::vector<int> first25(many.begin(), many.begin() + 25);
    svexcl(5) = 1;
    struct Case {
        const char* what;
        std::vector<int> svs;
        int nsta, nser;
        std::vector<std::size_t> lengths; // of every line of the record
    } cases[] = {
        {"no satellite", {}, 3, 1, {30, 0}},
        {"only an excluded satellite", {5}, 3, 1, {30, 0}},
        // 24 plotted satellites of 20 stations and 3 series: 1440 values, one line
        {"one full line", first25, 20, 3, {30 + 24 * 3, 1440 * 13}},
        {"1500 values",
         {1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14,
          15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
         20,
         3,
         {30 + 25 * 3, 1440 * 13, 60 * 13}},
        // 39 plotted satellites: 35 on the epoch line, 4 on the next
        {"more satellites than the epoch line holds", many, 1, 1, {30 + 35 * 3, 4 * 3, 39 * 13}},
    };
    const double t = rig::tday(2021, 1, 1, 0, 0, 30);
    for (const Case& c : cases) {
        const auto got =
            record(r, st->elev, t, c.svs, svexcl, st->elvmax, st->elvmin, c.nsta, c.nser);
        std::vector<std::size_t> lengths;
        for (const auto& l : got)
            lengths.push_back(l.size());
        EXPECT_EQ(lengths, c.lengths) << c.what;
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].substr(0, 27), "2021   1   1   0   0 30.000") << c.what;
        if (got.size() > 1 && !got.back().empty()) {
            EXPECT_EQ(got.back().substr(0, 13), "-0.999900E+04") << c.what;
        }
    }
    const auto got = record(r, st->elev, t, many, svexcl, st->elvmax, st->elvmin, 1, 1);
    EXPECT_EQ(got[0].substr(27, 12), " 39  1  2  3");
    EXPECT_EQ(got[1], " 37 38 39 40");
}
