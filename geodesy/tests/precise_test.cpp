// Precise ephemeris reader: form recognition, header values, satellite ids and accuracy
// marks on real SP3 files and on small made files; the unformatted form on files that the
// test writes; the failure statuses, one broken file each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "caltime.h"
#include "prectest.h"

using namespace geodesy;
using namespace prectest;

namespace {

struct FormCase {
    const char* file;
    int code;
    int nsv;
    std::vector<int> head; // first list entries
    int lastsv;            // entry nsv
    int nepoch;
    int mjd1;
    int mjd2;
    double fmjd2;
    const char* frame;
    const char* nextline; // first characters of the line ieph leaves the unit at
};

// CTest shows the parameter after the test name: the file, not a byte dump.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.file;
}

class Forms : public ::testing::TestWithParam<FormCase> {};

TEST_P(Forms, RecognisedWithListAndSpan) {
    const FormCase& c = GetParam();
    fresh();
    int code = 99;
    ASSERT_EQ(ieph(LU, data(c.file), code), 0);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(peph.nsv, c.nsv);
    EXPECT_EQ(peph.nsvfil, c.nsv);
    EXPECT_EQ(peph.nval, 3);
    for (std::size_t i = 0; i < c.head.size(); ++i)
        EXPECT_EQ(peph.svlist(int(i) + 1), c.head[i]) << "entry " << i + 1;
    EXPECT_EQ(peph.svlist(c.nsv), c.lastsv);
    EXPECT_EQ(peph.nepoch, c.nepoch);
    EXPECT_EQ(peph.mjd1, c.mjd1);
    EXPECT_DOUBLE_EQ(peph.fmjd1, 0.0);
    EXPECT_EQ(peph.mjd2, c.mjd2);
    EXPECT_NEAR(peph.fmjd2, c.fmjd2, 1e-12);
    EXPECT_DOUBLE_EQ(peph.rate, 1.0 / 900.0);
    EXPECT_EQ(peph.frame, c.frame);
    EXPECT_EQ(celnam.name, "J2000");
    EXPECT_EQ(pephbuf.iend, 0);
    std::string_view next;
    ASSERT_EQ(uread(LU, next), 0);
    EXPECT_EQ(next.substr(0, std::string_view(c.nextline).size()), c.nextline);
}

// Last epochs: first + (count - 1) x 900 s.
constexpr double Q = 900.0 / 86400.0;

const FormCase FORM_CASES[] = {
    {"test_input_SP3a.sp3", 311, 29, {1, 2, 3, 4}, 31, 4, 52112, 52112, 3 * Q, "WGS84", "*  2001"},
    {"sp3a_positions.sp3", 310, 29, {1, 2, 3, 4}, 31, 4, 52112, 52112, 3 * Q, "WGS84", "*  2001"},
    {"sp3_no_version_letter.sp3",
     300,
     29,
     {1, 2, 3},
     31,
     4,
     52112,
     52112,
     3 * Q,
     "WGS84",
     "*  2001"},
    {"test_input_SP3b.sp3", 411, 29, {1, 2, 3, 4}, 31, 4, 52112, 52112, 3 * Q, "WGS84", "*  2001"},
    {"sp3b_positions.sp3", 410, 29, {1, 2, 3, 4}, 31, 4, 52112, 52112, 3 * Q, "WGS84", "*  2001"},
    {"test_input_SP3c.sp3", 511, 30, {1, 2, 3}, 32, 25, 55843, 55843, 24 * Q, "WGS84", "*  2011"},
    {"igs21385.sp3", 510, 32, {1, 2, 3}, 32, 96, 59215, 59215, 95 * Q, "IGb14", "*  2021"},
    {"esa15253_2ep.sp3", 510, 48, {32, 24, 25}, 108, 96, 54922, 54922, 95 * Q, "IGS05", "*  2009"},
    {"igl15253_2ep.sp3",
     510,
     18,
     {102, 103, 104},
     123,
     96,
     54922,
     54922,
     95 * Q,
     "IGS05",
     "*  2009"},
    {"sp3_mixed_ids.sp3",
     510,
     32,
     {1, 107, 1007, 4},
     32,
     12,
     59215,
     59215,
     11 * Q,
     "IGb14",
     "*  2021"},
    {"early_text.eph", 1, 5, {1, 2, 3, 5, 7}, 7, 12, 59215, 59215, 11 * Q, "     ", "*   2021"},
    {"early_text_cut_block.eph",
     1,
     5,
     {1, 2, 3, 5, 7},
     7,
     11,
     59215,
     59215,
     10 * Q,
     "     ",
     "*   2021"},
};

// Test names after the file: letters and digits kept, the rest "_".
template <class Case> std::string byfile(const ::testing::TestParamInfo<Case>& info) {
    std::string n = info.param.file;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(PreciseFiles, Forms, ::testing::ValuesIn(FORM_CASES), byfile<FormCase>);

// GLONASS and Galileo keep their file numbers, so the numbers that the observation reader
// gives them (37 to 72) are never in a precise list.
TEST(Ieph, OtherSystemsNeverTakeObservationNumbers) {
    for (const char* f : {"esa15253_2ep.sp3", "igl15253_2ep.sp3", "sp3_mixed_ids.sp3"}) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, data(f), code), 0) << f;
        for (int i = 1; i <= peph.nsv && i <= MAXPSV; ++i) {
            const int sv = peph.svlist(i);
            EXPECT_TRUE((sv >= 1 && sv <= 36) || (sv > 100 && sv < 137) || (sv > 1000 && sv < 1037))
                << f << " entry " << i << " = " << sv;
        }
    }
}

struct FaultCase {
    const char* file;
    int status; // 0: any non-zero status
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.file;
}

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, RefusedWithStatusAndCode) {
    fresh();
    int code = 510;
    const int ios = ieph(LU, data(GetParam().file), code);
    if (GetParam().status != 0)
        EXPECT_EQ(ios, GetParam().status);
    else
        EXPECT_NE(ios, 0);
    EXPECT_EQ(code, -1);
}

const FaultCase FAULT_CASES[] = {
    {"sp3c_blank_id.sp3", PEPH_BADSYSTEM},
    {"sp3_system_letter_c.sp3", PEPH_BADSYSTEM},
    {"sp3_accuracy_before_ids.sp3", PEPH_ACCFIRST},
    {"sp3_no_epoch_line.sp3", IOS_EOF},
    {"sp3_bad_epoch_count.sp3", IOS_BADVALUE},
    {"sp3_zero_interval.sp3", PEPH_BADLAYOUT},
    {"sp3_huge_interval.sp3", PEPH_BADLAYOUT},
    {"sp3_huge_first_fraction.sp3", PEPH_BADEPOCH},
    {"early_text_huge_interval.eph", PEPH_BADLAYOUT},
    {"sp3d_version.sp3", 0}, // read as unformatted: the probe fails
    {"early_text_bad_interval.eph", IOS_BADVALUE},
    {"no_such_file.sp3", ENOENT},
};

INSTANTIATE_TEST_SUITE_P(BrokenFiles, Faults, ::testing::ValuesIn(FAULT_CASES), byfile<FaultCase>);

// The span of a text header: the interval, the first epoch's fraction and the seconds of
// the early form's last epoch line, each replaced in one copy of a file of every form.
// An interval must be above 0 and at most a day, the first and the last epoch finite days
// of the MJD range; what the field reader cannot read stays a bad value. The fields that
// the reader does not take (the SP3 week and seconds) change nothing.
TEST(Ieph, TextHeaderSpanRefusedUnlessTabulable) {
    enum Field { INTERVAL, FRACTION, LASTSEC, SOW };
    const char* const FIELDNAME[] = {"interval", "first fraction", "last seconds", "week seconds"};
    struct Base {
        const char* file;
        int code;
    } bases[] = {{"sp3_no_version_letter.sp3", 300}, {"sp3a_positions.sp3", 310},
                 {"test_input_SP3a.sp3", 311},       {"sp3b_positions.sp3", 410},
                 {"test_input_SP3b.sp3", 411},       {"igs21385_12ep.sp3", 510},
                 {"test_input_SP3c.sp3", 511},       {"early_text.eph", 1}};
    struct Change {
        Field field;
        const char* text;
        int status;
    } changes[] = {
        {INTERVAL, "1.0E+300", PEPH_BADLAYOUT},
        {INTERVAL, "-1.0E+300", PEPH_BADLAYOUT},
        {INTERVAL, "86400.0001", PEPH_BADLAYOUT},
        {INTERVAL, "-900.0", PEPH_BADLAYOUT},
        {INTERVAL, "0.0", PEPH_BADLAYOUT},
        {INTERVAL, "1.0E-320", PEPH_BADLAYOUT},
        {INTERVAL, "NaN", IOS_BADVALUE},
        {INTERVAL, "inf", IOS_BADVALUE},
        {INTERVAL, "-Infinity", IOS_BADVALUE},
        {INTERVAL, "1.0E+999", IOS_BADVALUE},
        {INTERVAL, "86400.0", 0},
        {FRACTION, "1.0E+300", PEPH_BADEPOCH},
        {FRACTION, "-1.0E+300", PEPH_BADEPOCH},
        {FRACTION, "3.0E+9", PEPH_BADEPOCH},
        {FRACTION, "NaN", IOS_BADVALUE},
        {FRACTION, "-inf", IOS_BADVALUE},
        {FRACTION, "-0.25", 0},
        {FRACTION, "0.0", 0},
        {LASTSEC, "1E+300", PEPH_BADEPOCH},
        {LASTSEC, "-1E300", PEPH_BADEPOCH},
        {LASTSEC, "NaN", 0},
        {SOW, "NaN", 0},
        {SOW, "1.0E+300", 0},
    };
    const std::string dir = scratch();
    for (const Base& b : bases) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, data(b.file), code), 0) << b.file;
        const PephTable sane = peph;
        const bool early = b.code == PEPH_EARLY;
        for (const Change& c : changes) {
            if ((c.field == LASTSEC && !early) || (c.field == SOW && early))
                continue;
            SCOPED_TRACE(std::string(b.file) + " " + FIELDNAME[c.field] + " " + c.text);
            std::vector<std::string> lines = readlines(data(b.file));
            auto put = [&](std::size_t i, int col, int w) {
                std::string& l = lines[i];
                l.resize(std::max(l.size(), std::size_t(col - 1 + w)), ' ');
                l.replace(std::size_t(col - 1), std::size_t(w),
                          std::string(w - std::strlen(c.text), ' ') + c.text);
            };
            if (c.field == INTERVAL)
                early ? put(0, 35, 12) : put(1, 25, 14);
            else if (c.field == FRACTION)
                early ? put(0, 53, 16) : put(1, 45, 16);
            else if (c.field == SOW)
                put(1, 9, 15);
            else
                put(lines.size() - 6, 21, 6); // the last epoch line of early_text.eph
            const std::string path = dir + "/changed";
            writelines(path, lines);
            fresh();
            code = 99;
            const int ios = ieph(LU, path, code);
            EXPECT_EQ(ios, c.status);
            EXPECT_EQ(code, ios == 0 ? b.code : -1);
            if (ios != 0)
                continue;
            double interval = c.field == INTERVAL ? std::strtod(c.text, nullptr) : 900.0;
            double frac1 = c.field == FRACTION ? std::strtod(c.text, nullptr) : 0.0;
            // A header that its evenly spaced epoch lines contradict gives way to them.
            if (peph.fixline != 0) {
                EXPECT_TRUE(interval != 900.0 || frac1 != 0.0);
                EXPECT_EQ(peph.fixline, early ? 1 : 2);
                interval = 900.0;
                frac1 = 0.0;
            }
            EXPECT_EQ(peph.rate, 1.0 / interval);
            EXPECT_EQ(peph.mjd1, sane.mjd1);
            EXPECT_EQ(peph.fmjd1, frac1);
            const int n = c.field == LASTSEC ? sane.nepoch - 1 : sane.nepoch;
            EXPECT_EQ(peph.nepoch, n);
            if (early) {
                // The early form: the last complete epoch block.
                EXPECT_EQ(peph.mjd2, sane.mjd2);
                EXPECT_NEAR(peph.fmjd2, sane.fmjd2 - (sane.nepoch - n) * Q, 1e-12);
            } else {
                // SP3: the last epoch follows from the first, the count and the interval.
                const double last = sane.mjd1 + frac1 + (n - 1) * interval / 86400.0;
                EXPECT_NEAR(peph.mjd2 + peph.fmjd2, last, 1e-9);
                EXPECT_GE(peph.fmjd2, 0.0);
                EXPECT_LT(peph.fmjd2, 1.0);
            }
        }
    }
}

// An SP3 first epoch inside the MJD range whose count and interval take the last epoch
// beyond it; one day short of that is still a span (which its epoch lines then mend).
TEST(Ieph, Sp3LastEpochFromCountAndIntervalInsideMjdRange) {
    const std::string dir = scratch();
    struct {
        const char* frac; // first epoch MJD 59215; 12 epochs of a day
        int status;
    } cases[] = {{"2147424420", 0}, {"2147424425", PEPH_BADEPOCH}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = readlines(data("igs21385_12ep.sp3"));
        lines[1] = "## 2138 432000.00000000 86400.00000000 59215" +
                   std::string(16 - std::strlen(c.frac), ' ') + c.frac;
        writelines(dir + "/far.sp3", lines);
        fresh();
        int code;
        EXPECT_EQ(ieph(LU, dir + "/far.sp3", code), c.status) << c.frac;
        // Inside the range, the header is a span; its epoch lines, 900 s apart from 59215,
        // contradict it and are taken.
        if (c.status == 0) {
            EXPECT_EQ(peph.fixline, 2);
            EXPECT_EQ(peph.mjd2, 59215);
            EXPECT_EQ(peph.rate, 1.0 / 900.0);
        }
    }
}

TEST(Ieph, AccuracyExponentZeroMarksSatelliteUnusable) {
    struct {
        const char* file;
        std::vector<int> head;
    } cases[] = {
        {"sp3_accuracy_marks.sp3", {1, -2, 3, 4, 5}},       // 7 0 8 ...
        {"sp3_accuracy_second_line.sp3", {1, -2, 3, 4, 5}}, // zeros, then 3 0 4 ..., 2 2 ...
        {"igs21385.sp3", {1, 2, 3, 4, 5}},                  // zeros only past the count
        {"test_input_SP3a.sp3", {1, 2, 3, 4, 5}},           // all zero: nothing marked
    };
    for (const auto& c : cases) {
        fresh();
        int code;
        ASSERT_EQ(ieph(LU, data(c.file), code), 0) << c.file;
        for (std::size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(peph.svlist(int(i) + 1), c.head[i]) << c.file << " entry " << i + 1;
        for (int i = 6; i <= peph.nsv; ++i)
            EXPECT_GT(peph.svlist(i), 0) << c.file << " entry " << i;
    }
}

TEST(Ieph, PcvLineOrDefaults) {
    fresh();
    int code;
    ASSERT_EQ(ieph(LU, data("igs21385.sp3"), code), 0);
    EXPECT_EQ(peph.pcv, "IGS14_2136");
    EXPECT_EQ(peph.mod1, "FES2004 ");
    EXPECT_EQ(peph.mod2, "NONE    ");
    EXPECT_EQ(peph.flag1, "Y");
    EXPECT_EQ(peph.flag2, " ");
    EXPECT_EQ(peph.ptyp1, "CMB");
    EXPECT_EQ(peph.ptyp2, "CMB");
    ASSERT_EQ(ieph(LU + 1, data("test_input_SP3a.sp3"), code), 0);
    EXPECT_EQ(peph.pcv, "UNKNOWN   ");
    EXPECT_EQ(peph.mod1, "UNKNOWN ");
    EXPECT_EQ(peph.mod2, "UNKNOWN ");
    EXPECT_EQ(peph.flag1, "N");
    EXPECT_EQ(peph.flag2, "N");
    EXPECT_EQ(peph.ptyp1, "N/A");
    EXPECT_EQ(peph.ptyp2, "N/A");
}

// 96 epochs of 900 s from MJD 52129.0 end at 52129 + 95 x 900 / 86400; 97 at 52130.0.
TEST(Ieph, LastEpochFromCountAndInterval) {
    const std::string dir = scratch();
    struct {
        int count;
        int mjd2;
        double fmjd2;
    } cases[] = {{96, 52129, 0.98958333333333333}, {97, 52130, 0.0}, {1, 52129, 0.0}};
    for (const auto& c : cases) {
        fresh();
        const std::string n = std::to_string(c.count);
        const std::string l1 = "#cP2001  8 13  0  0  0.00000000 " + std::string(7 - n.size(), ' ') +
                               n + " ORBIT IGS00 HLM  IGS";
        const std::string path = dir + "/span.sp3";
        writelines(path, {l1, "## 1127 129600.00000000   900.00000000 52129 0.0000000000000",
                          "+    1   G01  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0",
                          "*  2001  8 13  0  0  0.00000000",
                          "PG01  13686.913694 -22099.331881  -4728.984963    787.466701", "EOF"});
        int code;
        ASSERT_EQ(ieph(LU, path, code), 0);
        EXPECT_EQ(code, 510);
        EXPECT_EQ(peph.nepoch, c.count);
        EXPECT_EQ(peph.mjd2, c.mjd2) << c.count;
        EXPECT_NEAR(peph.fmjd2, c.fmjd2, 1e-12) << c.count;
        EXPECT_DOUBLE_EQ(peph.rate, 1.0 / 900.0);
        EXPECT_EQ(peph.frame, "IGS00");
        EXPECT_EQ(celnam.name, "J2000");
    }
}

// A second call on the open unit rewinds, reads the header again and empties the window.
TEST(Ieph, SecondCallOnOpenUnitReadsHeaderAgain) {
    const std::string dir = scratch();
    UnfFile f;
    writeunf(dir + "/two.unf", f);
    for (const std::string& path : {data("igs21385.sp3"), dir + "/two.unf"}) {
        fresh();
        int code1, code2;
        ASSERT_EQ(ieph(LU, path, code1), 0);
        PephVec x;
        ASSERT_EQ(inteph(0, peph.mjd1, peph.fmjd1, LU, path, code1, peph.svlist(1), x), 0);
        EXPECT_GT(pephbuf.iend, 0);
        ASSERT_EQ(ieph(LU, path, code2), 0);
        EXPECT_EQ(code2, code1);
        EXPECT_EQ(pephbuf.iend, 0);
    }
}

TEST(Ieph, UnformattedHeader) {
    const std::string dir = scratch();
    fresh();
    UnfFile f;
    f.names = {"N 48", "N 61", "P   07", "X 05", "n 13", "N 03"};
    writeunf(dir + "/names.unf", f);
    int code = 5;
    ASSERT_EQ(ieph(LU, dir + "/names.unf", code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(peph.nsvfil, 6);
    ASSERT_EQ(peph.nsv, 5);
    const int want[] = {0, 61, 7, 2, 6}; // vehicles 48 and 13, 3 by the vehicle table
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(peph.svlist(i), want[i - 1]) << i;
    EXPECT_EQ(peph.nhdrv, 2);
    EXPECT_DOUBLE_EQ(peph.hdrval(1, 2), 21.0);
    EXPECT_DOUBLE_EQ(peph.hdrval(2, 3), 32.0);
    EXPECT_EQ(peph.nepoch, 12);
    EXPECT_EQ(peph.mjd1, 59215);
    EXPECT_NEAR(peph.fmjd2, 11 * 900.0 / 86400.0, 1e-12);
    EXPECT_DOUBLE_EQ(peph.rate, 1.0 / 900.0);
    EXPECT_EQ(peph.frame, "J2000");
    EXPECT_EQ(celnam.name, "J2000");
}

TEST(Ieph, UnformattedFrameTimeSystemAndCount) {
    const std::string dir = scratch();
    struct {
        const char* what;
        std::function<void(UnfFile&)> change;
        int status;
        const char* cel;
    } cases[] = {
        {"B1950 frame", [](UnfFile& f) { f.frame = "B1950"; }, 0, "B1950"},
        {"other frame", [](UnfFile& f) { f.frame = "ITRF "; }, 0, "B1950"},
        {"TAI", [](UnfFile& f) { f.tsys = "TAI "; }, PEPH_BADSYSTEM, nullptr},
        {"no header values", [](UnfFile& f) { f.titlecount = 0; }, PEPH_NOHDRVAL, nullptr},
        {"too many values", [](UnfFile& f) { f.nval = 49; }, PEPH_BADLAYOUT, nullptr},
    };
    for (const auto& c : cases) {
        fresh();
        UnfFile f;
        c.change(f);
        writeunf(dir + "/case.unf", f);
        int code = 7;
        EXPECT_EQ(ieph(LU, dir + "/case.unf", code), c.status) << c.what;
        EXPECT_EQ(code, c.status == 0 ? 0 : -1) << c.what;
        if (c.cel) {
            EXPECT_EQ(peph.frame, c.cel) << c.what;
            EXPECT_EQ(celnam.name, c.cel) << c.what;
        }
    }
}

// The span of an unformatted header: the interval and the first and last epoch as date
// and time fields, with their values set or, for the last epoch, written over in the
// file (its hours, bytes 169-176 of the file). Tested as the file gives them, so a UTC
// shift cannot hold a wild epoch at the end of the MJD range.
TEST(Ieph, UnformattedSpanRefusedUnlessTabulable) {
    const std::string dir = scratch();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    struct {
        const char* what;
        std::function<void(UnfFile&)> change;
        double lasthours; // written over the last epoch's hours unless 0
        int status;
    } cases[] = {
        {"interval NaN", [&](UnfFile& f) { f.interval = NaN; }, 0, PEPH_BADLAYOUT},
        {"interval +inf", [&](UnfFile& f) { f.interval = INF; }, 0, PEPH_BADLAYOUT},
        {"interval -inf", [&](UnfFile& f) { f.interval = -INF; }, 0, PEPH_BADLAYOUT},
        {"interval 1e300", [](UnfFile& f) { f.interval = 1e300; }, 0, PEPH_BADLAYOUT},
        {"interval a day and a bit", [](UnfFile& f) { f.interval = 86400.001; }, 0, PEPH_BADLAYOUT},
        {"interval -900", [](UnfFile& f) { f.interval = -900; }, 0, PEPH_BADLAYOUT},
        {"interval 0", [](UnfFile& f) { f.interval = 0; }, 0, PEPH_BADLAYOUT},
        {"interval without a finite rate", [](UnfFile& f) { f.interval = 5e-324; }, 0,
         PEPH_BADLAYOUT},
        {"interval of a day", [](UnfFile& f) { f.interval = 86400; }, 0, 0},
        {"first hours NaN", [&](UnfFile& f) { f.firsttime[0] = NaN; }, 6, PEPH_BADEPOCH},
        {"first minutes +inf", [&](UnfFile& f) { f.firsttime[1] = INF; }, 6, PEPH_BADEPOCH},
        {"first seconds -inf", [&](UnfFile& f) { f.firsttime[2] = -INF; }, 6, PEPH_BADEPOCH},
        {"first hours 1e300", [](UnfFile& f) { f.firsttime[0] = 1e300; }, 6, PEPH_BADEPOCH},
        {"first hours -1e300", [](UnfFile& f) { f.firsttime[0] = -1e300; }, 6, PEPH_BADEPOCH},
        {"first hours -1e300 in UTC", [](UnfFile& f) { f.firsttime[0] = -1e300, f.tsys = "UTC "; },
         6, PEPH_BADEPOCH},
        {"first hours NaN in UTC", [&](UnfFile& f) { f.firsttime[0] = NaN, f.tsys = "UTC "; }, 6,
         PEPH_BADEPOCH},
        {"first year beyond the MJD range", [](UnfFile& f) { f.first[2] = 2147483647; }, 6,
         PEPH_BADEPOCH},
        {"first hours -6", [](UnfFile& f) { f.firsttime[0] = -6; }, 0, 0},
        {"first hours 0", [](UnfFile& f) { f.firsttime[0] = 0; }, 0, 0},
        {"last hours NaN", [](UnfFile&) {}, NaN, PEPH_BADEPOCH},
        {"last hours +inf", [](UnfFile&) {}, INF, PEPH_BADEPOCH},
        {"last hours -1e300", [](UnfFile&) {}, -1e300, PEPH_BADEPOCH},
        {"last hours 1e300 in UTC", [](UnfFile& f) { f.tsys = "UTC "; }, 1e300, PEPH_BADEPOCH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnfFile f;
        c.change(f);
        const std::string path = dir + "/span.unf";
        writeunf(path, f);
        if (c.lasthours != 0) {
            std::fstream io(path, std::ios::in | std::ios::out | std::ios::binary);
            std::string b;
            put8(b, c.lasthours);
            io.seekp(168);
            io.write(b.data(), 8);
        }
        fresh();
        int code = 7;
        const int ios = ieph(LU, path, code);
        EXPECT_EQ(ios, c.status);
        EXPECT_EQ(code, ios == 0 ? 0 : -1);
        if (ios != 0)
            continue;
        EXPECT_EQ(peph.rate, 1.0 / f.interval);
        const double first = f.firsttime[0] / 24.0;
        EXPECT_EQ(peph.mjd1 + peph.fmjd1, 59215 + first);
        EXPECT_NEAR(peph.mjd2 + peph.fmjd2, 59215 + first + 11 * f.interval / 86400.0, 1e-9);
    }
}

// UTC epochs move to GPS time: 13 leap-second days before 2005 move 23:59:50 to 00:00:03
// of the next day.
TEST(Ieph, UnformattedUtcBroughtToGpsTime) {
    const std::string dir = scratch();
    fresh();
    lpstab.reset();
    const std::vector<std::string> days = readlines(data("leapsec.dat"));
    for (int k = 0; k < 13; ++k) {
        std::istringstream in(days[std::size_t(k)]);
        int y, m, d;
        in >> y >> m >> d;
        lpstab.lpmjd(++lpstab.nlpsec) = iymdmj(y, m, d);
    }
    UnfFile f;
    f.tsys = "UTC ";
    f.first[0] = 12, f.first[1] = 31, f.first[2] = 2004;
    f.firsttime[0] = 23, f.firsttime[1] = 59, f.firsttime[2] = 50;
    writeunf(dir + "/utc.unf", f);
    int code;
    ASSERT_EQ(ieph(LU, dir + "/utc.unf", code), 0);
    EXPECT_EQ(peph.mjd1, 53371); // 1 January 2005
    EXPECT_NEAR(peph.fmjd1 * 86400.0, 3.0, 1e-6);
}

TEST(Ieph, UnformattedProbeOfEmptyFileFails) {
    const std::string dir = scratch();
    fresh();
    writelines(dir + "/empty.sp3", {});
    int code = 1;
    EXPECT_NE(ieph(LU, dir + "/empty.sp3", code), 0);
    EXPECT_EQ(code, -1);
}

TEST(Evdata, EverettWeightsSumAsTheFormulaNeeds) {
    evcoef.reset();
    evdata();
    for (int n = 1; n <= 5; ++n) {
        double sum = evcoef.c(1, n);
        for (int i = 2; i <= 5; ++i)
            sum += 2 * evcoef.c(i, n);
        EXPECT_NEAR(sum, n == 1 ? 1.0 : 0.0, 1e-15) << n;
        EXPECT_DOUBLE_EQ(evcoef.fac(n), 2.0 * n - 1);
    }
    EXPECT_DOUBLE_EQ(evcoef.c(4, 2), 1261.0 / 45360.0);
    EXPECT_DOUBLE_EQ(evcoef.c(5, 5), 1.0 / 362880.0);
}

TEST(Celnam, FrameNameSetAndReturned) {
    celnam.reset();
    std::string frame(8, 'x');
    celfrm(frame);
    EXPECT_EQ(frame, "B1950   ");
    getcel("j2000");
    EXPECT_EQ(celnam.name, "J2000");
    celfrm(frame);
    EXPECT_EQ(frame, "J2000   ");
    getcel("J2000X");
    EXPECT_EQ(celnam.name, "B1950");
    getcel("J2000   ");
    EXPECT_EQ(celnam.name, "J2000");
}

} // namespace
