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
    EXPECT_EQ(lpstab.lpmjd(3), 45516); // 1 July 1983, its day on the next record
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
        int count;
    } cases[] = {
        // leapsec.dat (18 dates) wins over leap_seconds (51 dates)
        {"leapsec.dat", "leap_seconds", 18},
        // only leap_seconds in the current directory
        {nullptr, "leap_seconds", 51},
        // neither: the system-wide entries
        {"info/leap_seconds", nullptr, 18},
    };
    for (const auto& c : cases) {
        for (const char* n : {"leapsec.dat", "leap_seconds", "info/leap_seconds"})
            fs::remove(dir_ + "/" + n);
        if (c.where)
            put(c.where, "leapsec_18.dat");
        if (c.other)
            put(c.other, "leapsec_60dates.dat");
        EXPECT_EQ(ilpsec(19), 0);
        EXPECT_EQ(lpstab.nlpsec, c.count) << (c.where ? c.where : c.other);
    }
}

TEST_F(Leapsec, NoFileAnywhere) {
    lpstab.nlpsec = 3;
    EXPECT_EQ(ilpsec(19), ENOENT);
    EXPECT_EQ(lpstab.nlpsec, 0);
    double utctai = 0, nleap = -1;
    lpsec(59215, utctai, nleap);
    EXPECT_EQ(nleap, 0);
    EXPECT_EQ(utctai, -19);
}

TEST_F(Leapsec, FileContents) {
    struct Case {
        const char* fixture;
        int count;
    } cases[] = {{"leapsec_empty.dat", 0},
                 {"leapsec_textfirst.dat", 0},
                 {"leapsec_60dates.dat", 51},
                 {"leapsec_oddyears.dat", 3}};
    for (const auto& c : cases) {
        fs::remove(dir_ + "/leapsec.dat");
        put("leapsec.dat", c.fixture);
        EXPECT_EQ(ilpsec(19), 0) << c.fixture;
        EXPECT_EQ(lpstab.nlpsec, c.count) << c.fixture;
    }
    // The last file: 0 0 0 is 30 November 1999; MJD 0 and a negative MJD never count.
    EXPECT_EQ(lpstab.lpmjd(1), 51512);
    EXPECT_EQ(lpstab.lpmjd(2), 0);
    EXPECT_LT(lpstab.lpmjd(3), 0);
    double utctai, nleap;
    lpsec(51511, utctai, nleap);
    EXPECT_EQ(nleap, 0);
    lpsec(51512, utctai, nleap);
    EXPECT_EQ(nleap, 1);
    EXPECT_EQ(utctai, -20);
}
