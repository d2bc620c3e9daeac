#include "datparse.h"

#include <gtest/gtest.h>

#include <string>

#include "caltime.h"
#include "fixed.h"

using namespace geodesy;

namespace {

// 1 January 2022, from the day count of the calendar (59215 is 1 January 2021).
constexpr int mjd_2022_01_01 = 59215 + 365;

struct DateCase {
    const char* text;
    int code;
    int mjd;
    double frac;
};

// Every case is run in an 80-character control-file field (count 80) and in a field that
// ends with the text's last character (count = its length).
void expect_ldatim(const DateCase& c) {
    const std::string exact = c.text;
    for (const std::string& field : {fixed(exact, 80), exact}) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" field " << field.size());
        int mjd = 12345;
        double frac = 0.125;
        EXPECT_EQ(ldatim(field, int(field.size()), mjd, frac), c.code);
        EXPECT_EQ(mjd, c.code == 0 ? c.mjd : -1);
        EXPECT_NEAR(frac, c.code == 0 ? c.frac : 0.0, 1e-12);
    }
}

} // namespace

TEST(Ldatim, Layouts) {
    const DateCase cases[] = {
        {"2020 1 6", 0, 58854, 0.0},
        {"20 1 6", 0, 58854, 0.0},
        {"80 1 6", 0, 44244, 0.0},
        {"2020 6", 0, 58854, 0.0},
        {"2020 366", 0, 59214, 0.0},
        {"2021 366", 0, mjd_2022_01_01, 0.0}, // day 366 is accepted in every year
        {"2020 1 6 12 0 0", 0, 58854, 0.5},
        {"2020 6 12 0 0", 0, 58854, 0.5},
        {"2020 1 6 12 0 30.5", 0, 58854, 0.5 + 30.5 / 86400},
        {"58854.25", 0, 58854, 0.25},
        {"3000", 0, 3000, 0.0},
        {"2020 0 15", 0, 58863, 0.0}, // month 0 is January
        {"2020 0 6 0 0 0", 0, 58854, 0.0},
        {"2020 2 30", 0, 58909, 0.0}, // the day of the month is not tested
        {"2020 3 0", 0, 58908, 0.0},
        {"2020 1 6 24 0 0", 0, 58854, 1.0},
        {"2020 1 6 0 60 60", 0, 58854, 61.0 / 1440},
        // Integer fields round to nearest, halves away from zero; the second keeps its part.
        {"2020 1 5.5", 0, 58854, 0.0},
        {"2019.6 1 6", 0, 58854, 0.0},
        {"2020 1 6 11.5 0 0", 0, 58854, 0.5},
        {"2020 5.5 12 0 0", 0, 58854, 0.5},
        {"  2020   1    6  ", 0, 58854, 0.0},
        {"2.02e3 1 6", 0, 58854, 0.0},
    };
    for (const DateCase& c : cases)
        expect_ldatim(c);
}

TEST(Ldatim, EveryErrorCode) {
    const DateCase cases[] = {
        {"2020 1x 6", -1, 0, 0},
        {"2020 1; 6", -1, 0, 0},
        {"2020 1 6;", -1, 0, 0},
        {"2020\t1 6", -1, 0, 0},
        {"1x 2 3 4 5 6 7", -1, 0, 0}, // a bad number is found before the seventh
        {"2020 1 6 0 0 0 0", -6, 0, 0},
        {"1 2 3 4 5 6 7 8 9", -6, 0, 0},
        {"2020 13 6 0 0 0", -11, 0, 0},
        {"2020 -1 6 0 0 0", -11, 0, 0},
        {"2020 13 6 25 0 0", -11, 0, 0}, // month is tested first
        {"2020 1 6 25 0 0", -13, 0, 0},
        {"2020 1 6 -1 0 0", -13, 0, 0},
        {"2020 1 6 0 61 0", -14, 0, 0},
        {"2020 1 6 0 0 60.5", -15, 0, 0},
        {"2020 1 6 0 0 -0.1", -15, 0, 0},
        {"2020 0 0 0 0", -16, 0, 0},
        {"2020 367 0 0 0", -16, 0, 0},
        {"2020 6 25 0 0", -17, 0, 0},
        {"2020 6 0 61 0", -18, 0, 0},
        {"2020 6 0 0 61", -19, 0, 0},
        {"2020 13 1", -20, 0, 0},
        {"2020 0", -22, 0, 0},
        {"2020 367", -22, 0, 0},
        {"", -23, 0, 0},
        {"2020 1 6 0", -23, 0, 0},
        {"2999.5", -23, 0, 0},
        {"3000 6", -23, 0, 0},
    };
    for (const DateCase& c : cases)
        expect_ldatim(c);
}

// The count limits the walk; a one-character number in the last position is read.
TEST(Ldatim, CountEndsTheWalk) {
    const std::string line = "2020 1 6 12 0 0 junk";
    int mjd = 0;
    double frac = 0;
    EXPECT_EQ(ldatim(line, 15, mjd, frac), 0);
    EXPECT_EQ(mjd, 58854);
    EXPECT_DOUBLE_EQ(frac, 0.5);
    EXPECT_EQ(ldatim(line, 0, mjd, frac), -23);
    EXPECT_EQ(ldatim(line, -5, mjd, frac), -23);
    EXPECT_EQ(ldatim(line, 500, mjd, frac), -6); // held to the text: "junk" is a seventh
}

// Years and days far outside any calendar give a defined result, not an overflow.
TEST(Ldatim, WildValuesStayDefined) {
    int mjd = 0;
    double frac = 0;
    EXPECT_EQ(ldatim("1e300 1 1", 9, mjd, frac), 0);
    EXPECT_EQ(ldatim("2020 1 1e300", 12, mjd, frac), 0);
    EXPECT_EQ(ldatim("-1e300 366", 10, mjd, frac), 0);
    EXPECT_EQ(ldatim("1e300", 5, mjd, frac), 0);
    EXPECT_EQ(mjd, 2147483647);
}

// However wild its year or day, a date never wraps round into the days of GPS time: it is
// the day the calendar gives, or one beyond them, in every layout.
TEST(Ldatim, WildDatesNeverLandInTheCalendar) {
    const char* texts[] = {
        "11761202 1 1",
        "-11759241 1 1",
        "11761202 1 1 0 0 0",
        "-11759241 1 0 0 0",
        "11761202 1 0 0 0",
        "2021 1 1e12",
        "2021 1 -1e12",
        "1e12 1 1",
        "-1e12 1 1 0 0 0",
        "99999 1 1",
        "-5000 1 1",
        "3000000 1 1",
        "-1e12 366 0 0 0",
        "2147483647 12 2147483647",
        "-5880000 1 2147483647",
        "1e12",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        int mjd = 0;
        double frac = -1;
        ASSERT_EQ(ldatim(t, int(std::string(t).size()), mjd, frac), 0);
        EXPECT_TRUE(mjd < 44244 || mjd > 80763) << mjd;
        EXPECT_GE(frac, 0.0);
        EXPECT_LT(frac, 1.0);
    }
    // Far from the int range the calendar's own day stands, and day 400 carries on.
    int mjd = 0;
    double frac = 0;
    ASSERT_EQ(ldatim("99999 1 1", 9, mjd, frac), 0);
    EXPECT_EQ(mjd, iymdmj(99999, 1, 1));
    EXPECT_EQ(mjd, 35844944);
    ASSERT_EQ(ldatim("2021 1 400", 10, mjd, frac), 0);
    EXPECT_EQ(mjd, 59215 + 399);
}

namespace {

struct PairCase {
    const char* text;
    int code;
    int mjd1;
    double frac1;
    int mjd2;
    double frac2;
};

constexpr int untouched = 777;

} // namespace

TEST(Ldatim2, StartAndEnd) {
    const PairCase cases[] = {
        {"2020 1 6 2020 1 7", 0, 58854, 0.0, 58855, 0.0},
        {"2020 6 2020 7", 0, 58854, 0.0, 58855, 0.0},
        {"2020 1 6 12 0 0 2020 1 7 6 0 0", 0, 58854, 0.5, 58855, 0.25},
        {"2020 6 12 0 0 2020 7 6 0 0", 0, 58854, 0.5, 58855, 0.25},
        {"  2020  1 6   2020 1  7 ", 0, 58854, 0.0, 58855, 0.0},
        {"2020 1 7 2020 1 6", 0, 58855, 0.0, 58854, 0.0}, // order is not tested
        // refused word counts leave all four results as they were
        {"2020 6 2020 1 7", 1, untouched, 0.5, untouched, 0.5},
        {"2020 1 6 0 0 0 2020 1 7", 1, untouched, 0.5, untouched, 0.5},
        {"2020 1", 1, untouched, 0.5, untouched, 0.5},
        {"", 1, untouched, 0.5, untouched, 0.5},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14", 1, untouched, 0.5, untouched, 0.5},
        // a failed start leaves the end untouched; a failed end keeps the start
        {"2020 1 6 25 0 0 2020 1 7 0 0 0", -13, -1, 0.0, untouched, 0.5},
        {"2020 1 6 0 2020 1 7 0", -23, -1, 0.0, untouched, 0.5},
        {"2020 1 6 2020 13 7", -20, 58854, 0.0, -1, 0.0},
        {"2020 1 6 2020 1 7x", -1, 58854, 0.0, -1, 0.0},
        // words of only '$' leave no word start to split at
        {"$ $ $ $ 1 2", 1, untouched, 0.5, untouched, 0.5},
    };
    for (const PairCase& c : cases) {
        const std::string exact = c.text;
        for (const std::string& field : {fixed(exact, 80), exact}) {
            SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" field " << field.size());
            int m1 = untouched, m2 = untouched;
            double f1 = 0.5, f2 = 0.5;
            EXPECT_EQ(ldatim2(field, int(field.size()), m1, f1, m2, f2), c.code);
            EXPECT_EQ(m1, c.mjd1);
            EXPECT_NEAR(f1, c.frac1, 1e-12);
            EXPECT_EQ(m2, c.mjd2);
            EXPECT_NEAR(f2, c.frac2, 1e-12);
        }
    }
}

// The start and stop line as the control file holds it: 80 characters, only part read.
TEST(Ldatim2, CountLimitsTheLine) {
    const std::string line = fixed("2020 1 6 2020 1 7 2020 1 8", 80);
    int m1 = 0, m2 = 0;
    double f1 = 0, f2 = 0;
    EXPECT_EQ(ldatim2(line, 17, m1, f1, m2, f2), 0);
    EXPECT_EQ(m1, 58854);
    EXPECT_EQ(m2, 58855);
    EXPECT_EQ(ldatim2(line, 80, m1, f1, m2, f2), 1); // nine words
}
