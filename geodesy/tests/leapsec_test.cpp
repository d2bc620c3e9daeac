// Leap seconds: the search list, reading the dates and counting them for a day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "caltime.h"
#include "fixed.h"
#include "leapsec.h"
#include "navtest.h"
#include "units.h"

using namespace geodesy;
namespace fs = std::filesystem;

namespace {

// Runs each case in an empty directory of its own, with the two system-wide entries of
// the search list pointed into it too, so that files of the machine never interfere.
class Leapsec : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = navtest::scratch("leap_" + std::to_string(++count_));
        fs::create_directories(dir_);
        fs::create_directories(dir_ + "/info");
        old_ = fs::current_path();
        fs::current_path(dir_);
        lpsnam.reset();
        lpsnam.name(3) = fixed(dir_ + "/info/leapsec.dat", LPNAMLEN);
        lpsnam.name(4) = fixed(dir_ + "/info/leap_seconds", LPNAMLEN);
        lpstab.reset();
    }
    void TearDown() override {
        fs::current_path(old_);
        lpsnam.reset();
        lpstab.reset();
    }
    void put(const std::string& name, const std::string& fixture) {
        fs::copy_file(navtest::datapath(fixture), dir_ + "/" + name);
    }
    std::string dir_;
    fs::path old_;
    static inline int count_ = 0;
};

} // namespace

TEST_F(Leapsec, EighteenLeapSecondsUpTo2017) {
    put("leapsec.dat", "leapsec_18.dat");
    EXPECT_EQ(ilpsec(19), 0);
    EXPECT_FALSE(uisopen(19));
    ASSERT_EQ(lpstab.nlpsec, 18);
    EXPECT_EQ(lpstab.lpmjd(1), 44786); // 1 July 1981, from the year 81
    EXPECT_EQ(lpstab.lpmjd(3), 45516); // 1 July 1983, tabs between its numbers
    EXPECT_EQ(lpstab.lpmjd(18), 57754);
    struct Case {
        int mjd;
        double nleap, utctai;
    } cases[] = {{44244, 0, -19},  {44785, 0, -19},  {44786, 1, -20},
                 {57753, 17, -36}, {57754, 18, -37}, {60000, 18, -37}};
    for (const auto& c : cases) {
        double utctai = 0, nleap = -1;
        lpsec(c.mjd, utctai, nleap);
        EXPECT_EQ(nleap, c.nleap) << c.mjd;
        EXPECT_EQ(utctai, c.utctai) << c.mjd;
    }
}

TEST_F(Leapsec, SearchOrder) {
    struct Case {
        const char* where; // file placed as: name under the directory
        const char* other;
        int count, status;
        int file; // the entry of the search list read
    } cases[] = {
        // leapsec.dat (18 dates) wins over leap_seconds (60 dates, 51 taken)
        {"leapsec.dat", "leap_seconds", 18, 0, 1},
        // only leap_seconds in the current directory
        {nullptr, "leap_seconds", 51, LPS_FULL, 2},
        // neither: the system-wide entries
        {"info/leap_seconds", nullptr, 18, 0, 4},
    };
    for (const auto& c : cases) {
        for (const char* n : {"leapsec.dat", "leap_seconds", "info/leap_seconds"})
            fs::remove(dir_ + "/" + n);
        if (c.where)
            put(c.where, "leapsec_18.dat");
        if (c.other)
            put(c.other, "leapsec_60dates.dat");
        const std::string name = c.where ? c.where : c.other;
        EXPECT_EQ(ilpsec(19), c.status) << name;
        EXPECT_EQ(lpstab.nlpsec, c.count) << name;
        EXPECT_EQ(lpstab.lpfile, rtrim(lpsnam.name(c.file))) << name;
    }
}

TEST_F(Leapsec, NoFileAnywhere) {
    lpstab.nlpsec = 3;
    EXPECT_EQ(ilpsec(19), ENOENT);
    EXPECT_EQ(lpstab.nlpsec, 0);
    EXPECT_EQ(lpstab.lpfile, "");
    double utctai = 0, nleap = -1;
    lpsec(59215, utctai, nleap);
    EXPECT_EQ(nleap, 0);
    EXPECT_EQ(utctai, -19);
}

// A file that is not dates throughout: the dates before the line that is not the next
// date stay, and the status says what that line is; the line is kept with its own number
// in the file, its blanks and line end cut off. Each line is read on its own: LF, CR LF
// and a CR alone end one, and wholly blank lines are passed over.
TEST_F(Leapsec, FileContents) {
    const struct Case {
        const char* fixture; // from the test data, or
        const char* text;    // the file itself
        int status, count;
        long recno;
        const char* rec;
    } cases[] = {
        {"leapsec.dat", nullptr, 0, 18, 0, ""},
        {"leapsec_18.dat", nullptr, 0, 18, 0, ""},
        {"leapsec_crlf_blanks.dat", nullptr, 0, 18, 0, ""},
        {"leapsec_empty.dat", nullptr, LPS_NODATE, 0, 0, ""},
        {nullptr, " \n\n\t\r\n", LPS_NODATE, 0, 0, ""},
        {"leapsec_textfirst.dat", nullptr, LPS_NOTDATE, 0, 1, "# leap seconds"},
        {"leapsec_iso_dates.dat", nullptr, LPS_NOTDATE, 0, 1, "1981-07-01"},
        {"leapsec_binary.dat", nullptr, LPS_NOTDATE, 0, 1, nullptr},
        {"leapsec_comment_after_9.dat", nullptr, LPS_NOTDATE, 9, 10,
         "# the dates below are not yet checked"},
        {"leapsec_date_cut_at_end.dat", nullptr, LPS_NOTDATE, 17, 18, "2017 1"},
        {nullptr, "1981 7 1.5\n", LPS_NOTDATE, 0, 1, "1981 7 1.5"},
        // a slash is no separator: the month and day of the line before are not kept
        {"leapsec_slash_date.dat", nullptr, LPS_NOTDATE, 18, 19, "2021/1/1"},
        {nullptr, "1981 7 1\n/\n1982 7 1\n", LPS_NOTDATE, 1, 2, "/"},
        {nullptr, "1981 7 1/\n", LPS_NOTDATE, 0, 1, "1981 7 1/"},
        // a date is not completed by the next line
        {nullptr, "1981 7 1\n1982 7\n1983 7 1\n", LPS_NOTDATE, 1, 2, "1982 7"},
        {nullptr, "1981 7 1\n,,\n1982 7 1\n", LPS_NOTDATE, 1, 2, ",,"},
        {nullptr, "+1981, +7 ,1\n1982 +7 +-1\n", LPS_NOTDATE, 1, 2, "1982 +7 +-1"},
        {nullptr, "1981 7 1\n1982 7 99999999999\n", LPS_NOTDATE, 1, 2, "1982 7 99999999999"},
        // line ends: a CR alone ends a line as LF and CR LF do
        {"leapsec_cr_only.dat", nullptr, 0, 18, 0, ""},
        {nullptr, "1981 7 1\r1982 7\r1983 7 1\r", LPS_NOTDATE, 1, 2, "1982 7"},
        {nullptr, "1981 7 1\r\n\r1982 7 1\r\n# end\n", LPS_NOTDATE, 2, 4, "# end"},
        // blank lines between dates hold no entry and drop none
        {nullptr, "1981 7 1\n\n \t\n1982 7 1\n# end\n", LPS_NOTDATE, 2, 5, "# end"},
        {"leapsec_month_13.dat", nullptr, LPS_NOTDAY, 18, 19, "2018 13 1"},
        {nullptr, "1981 7 1\n2017 2 30\n", LPS_NOTDAY, 1, 2, "2017 2 30"},
        {nullptr, "1981 -7 1\n", LPS_NOTDAY, 0, 1, "1981 -7 1"},
        {"leapsec_oddyears.dat", nullptr, LPS_NOTDAY, 0, 1, "0 0 0"},
        {"leapsec_repeated_date.dat", nullptr, LPS_NOTLATER, 18, 19, "2017 1 1"},
        {nullptr, "81 7 1\n1982 7 1\n1981 7 1\n", LPS_NOTLATER, 2, 3, "1981 7 1"},
        {"leapsec_from_1972.dat", nullptr, LPS_EARLY, 0, 1, "1972 1 1"},
        {nullptr, "1980 1 6\n", LPS_EARLY, 0, 1, "1980 1 6"},
        {nullptr, "80 1 7\n", 0, 1, 0, ""},
        {"leapsec_60dates.dat", nullptr, LPS_FULL, 51, 52, "2004 4 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : c.text);
        fs::remove(dir_ + "/leapsec.dat");
        if (c.fixture)
            put("leapsec.dat", c.fixture);
        else
            navtest::writefile(dir_ + "/leapsec.dat", c.text);
        lpstab.lprecno = -1;
        EXPECT_EQ(ilpsec(19), c.status);
        EXPECT_FALSE(uisopen(19));
        EXPECT_EQ(lpstab.nlpsec, c.count);
        EXPECT_EQ(lpstab.lpfile, "./leapsec.dat");
        EXPECT_EQ(lpstab.lprecno, c.recno);
        if (c.rec) {
            EXPECT_EQ(lpstab.lprec, c.rec);
        }
    }
    EXPECT_EQ(lpstab.lpmjd(51), 53065); // 1 March 2004, the last date taken
}

// A directory of the name opens but does not read: the status of the read, no date.
TEST_F(Leapsec, DirectoryOfTheName) {
    fs::create_directories(dir_ + "/leapsec.dat");
    put("leap_seconds", "leapsec_18.dat");
    EXPECT_EQ(ilpsec(19), IOS_READFAIL);
    EXPECT_FALSE(uisopen(19));
    EXPECT_EQ(lpstab.nlpsec, 0);
    EXPECT_EQ(lpstab.lpfile, "./leapsec.dat");
    EXPECT_EQ(lpstab.lprecno, 0);
}

// Days of MJD 0 or below never count, nor dates beyond the count.
TEST_F(Leapsec, OnlyDaysAboveZeroCount) {
    lpstab.nlpsec = 3;
    lpstab.lpmjd(1) = 51512;
    lpstab.lpmjd(2) = 0;
    lpstab.lpmjd(3) = -5;
    lpstab.lpmjd(4) = 40000;
    double utctai, nleap;
    lpsec(51511, utctai, nleap);
    EXPECT_EQ(nleap, 0);
    lpsec(51512, utctai, nleap);
    EXPECT_EQ(nleap, 1);
    EXPECT_EQ(utctai, -20);
}
