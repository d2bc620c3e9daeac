// Report, progress and termination lines: their exact columns on console and second unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "messages.h"
#include "units.h"

using namespace geodesy;

namespace {

// Unit 40 serves as the second unit; the write-error test expects "LU= 40" in its text.
constexpr int LU2 = 40;

// The static directory is computed and created once per process, so every file of one run lands in
// the same place.
std::string path(const char* name) {
    // one directory per test process: ctest runs the cases of this file side by side
    static const auto dir = std::filesystem::temp_directory_path() /
                            ("geodesy_messages_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Binary mode keeps the "\r\n" endings that the second unit writes.
std::string slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// 9 h 5 min 7.5 s on 3 February 2021.
void fixedclock(int& y, int& mo, int& d, int& h, int& mi, double& s) {
    // A fixed time makes the stamps of the progress and termination lines exact. The 7.5 s appears
    // as 07.50 in the progress stamp and is dropped in the termination stamp.
    y = 2021, mo = 2, d = 3, h = 9, mi = 5, s = 7.5;
}

// SetUp swaps in the fixed clock and opens the second unit. TearDown hands nullptr back to
// set_datim_source and closes every unit, so the next test starts with none open.
class Messages : public ::testing::Test {
  protected:
    void SetUp() override {
        set_datim_source(fixedclock);
        ASSERT_EQ(uopen(LU2, path("second.txt"), "UNKNOWN", "FORMATTED"), 0);
    }
    void TearDown() override {
        set_datim_source(nullptr);
        ucloseall();
    }
    // Runs f with the console captured; returns console text and second-unit text.
    template <class F> std::pair<std::string, std::string> run(F f) {
        // uflushall must run before the capture ends so that buffered console text is caught.
        // uclose completes the file before slurp reads it, which is also why later runs reopen the
        // unit.
        testing::internal::CaptureStdout();
        f();
        uflushall();
        std::string out = testing::internal::GetCapturedStdout();
        uclose(LU2);
        return {out, slurp(path("second.txt"))};
    }
};

} // namespace

// Positions are 1-based, and text with no non-blank character gives 1 for both. Tab, form feed,
// vertical tab, 0x17 and newline count as blank; a carriage return or NUL does not.
TEST(Trim, FirstAndLastNonBlank) {
    struct Case {
        std::string text;
        int first, last;
    } cases[] = {
        {"  AB  ", 3, 4},
        {"      ", 1, 1},
        {"\t \x0c\x0b\x17X\n", 6, 6},
        {"A\r", 1, 2}, // a carriage return is text
        {std::string("a\0 ", 3), 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstnb(c.text), c.first);
        EXPECT_EQ(lastnb(c.text), c.last);
    }
}

// Every line is written to both the console and the second unit, ending in "\n" on the first and
// "\r\n" on the second. Surrounding blanks and controls are trimmed, a period is added, and
// controls inside the text show as '?'. IOSTAT takes five columns with ***** on overflow, LU takes
// three, and the file name is trimmed and quoted.
TEST_F(Messages, ReportLinesOnConsoleAndSecondUnit) {
    auto [out, file] = run([] {
        errmsg(LU2, "  \t NO BROADCAST FILE NAME GIVEN\x0c");
        wrnmsg(LU2, "check this  ");
        errmsg(LU2, "    ");
        errmsg(LU2, "ends in CR\r");
        erropen(LU2, 12345, 20, "  abcd0010.21o   ");
        erropen(LU2, -12345, 9, "kolvane.sum");
        errread(LU2, -1, 10, "PLOT FLAGS");
        errread(LU2, 2, 20,
                "\x1b]0;pwned\x07"
                "abcd0010.21o");
    });
    const std::string lines[] = {
        " ERROR: NO BROADCAST FILE NAME GIVEN.",
        " WARNING: check this.",
        " ERROR:  .",
        " ERROR: ends in CR?.",
        " ERROR: IOSTAT=12345 OPENING LU= 20, \"abcd0010.21o\".",
        " ERROR: IOSTAT=***** OPENING LU=  9, \"kolvane.sum\".",
        " ERROR: IOSTAT=   -1 READING LU= 10, \"PLOT FLAGS\".",
        " ERROR: IOSTAT=    2 READING LU= 20, \"?]0;pwned?abcd0010.21o\".",
    };
    std::string con, sum;
    for (const auto& l : lines)
        con += l + "\n", sum += l + "\r\n";
    EXPECT_EQ(out, con);
    EXPECT_EQ(file, sum);
}

// A line that would pass 80 characters is split into a FILE line and a LINE line. The 55-character
// name makes exactly 80 and stays whole, while the 64-character one splits.
TEST_F(Messages, WhereAReadFaultLiesFollowsItsErrorLine) {
    const std::string name55(55, 'd'), name64(64, 'd');
    auto [out, file] = run([&] {
        errwhere(LU2, "  delf0010.21o ", 14);
        errwhere(LU2, "\x1b[2Jx.21o", 1);
        errwhere(LU2, name55, 9999999); // 80 characters: one line
        errwhere(LU2, name64, 9999999);
    });
    const std::string lines[] = {
        " ERROR: LINE 14 OF delf0010.21o.",
        " ERROR: LINE 1 OF ?[2Jx.21o.",
        " ERROR: LINE 9999999 OF " + name55 + ".",
        " ERROR: FILE " + name64 + ".",
        " ERROR: LINE 9999999.",
    };
    std::string con;
    for (const auto& l : lines)
        con += l + "\n";
    EXPECT_EQ(out, con);
    EXPECT_EQ(lines[2].size(), 80u);
}

// run closed unit 40, so it is reopened before the next unit number is tried.
TEST_F(Messages, SecondUnitOfSixZeroOrNegativeMeansConsoleOnly) {
    for (int lu : {6, 0, -3}) {
        auto [out, file] = run([lu] { wrnmsg(lu, "x"); });
        EXPECT_EQ(out, " WARNING: x.\n");
        EXPECT_EQ(file, "");
        ASSERT_EQ(uopen(LU2, path("second.txt"), "UNKNOWN", "FORMATTED"), 0);
    }
}

// Text is cut to 55 columns or padded to that width, then the month/day/year stamp with hundredths
// of a second follows, giving 79 characters.
TEST_F(Messages, ProgressLineColumns) {
    auto [out, file] = run([] {
        ttmsg(LU2, std::string(70, 'x'));
        ttmsg(LU2, "abc");
    });
    const std::string stamp = " @ 02/03/21 09:05:07.50";
    const std::string l1 = " " + std::string(55, 'x') + stamp;
    const std::string l2 = " abc" + std::string(52, ' ') + stamp;
    ASSERT_EQ(l1.size(), 79u);
    EXPECT_EQ(out, l1 + "\n" + l2 + "\n");
    EXPECT_EQ(file, l1 + "\r\n" + l2 + "\r\n");
}

// EXPECT_EXIT runs the block in a child process, so the parent reads the file only after the child
// has exited. endpgm exits with 0 even for status 126, and writes a blank line before the
// termination line.
TEST_F(Messages, TerminationLinesAndStopText) {
    EXPECT_EXIT(
        {
            uopen(LU2, path("end0.txt"), "UNKNOWN", "FORMATTED");
            endpgm(LU2, 0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(path("end0.txt")), "\r\n NORMAL TERMINATION AT 02/03/21 09:05\r\n");
    EXPECT_EXIT(
        {
            uopen(LU2, path("end1.txt"), "UNKNOWN", "FORMATTED");
            endpgm(LU2, 126);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(slurp(path("end1.txt")), "\r\n TERMINATION WITH IOS=  126 AT 02/03/21 09:05\r\n");
}

// A summary that the system does not take whole must not end with a termination line on
// the console: the write error line tells of the file instead.
TEST_F(Messages, ASecondUnitNotWrittenWholeEndsWithTheWriteErrorLine) {
    // Every write to /dev/full fails. Redirecting stdout to a file inside the child lets the
    // parent read the console text afterwards.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const std::string con = path("console.txt");
    for (int ios : {0, 126}) {
        SCOPED_TRACE(ios);
        EXPECT_EXIT(
            {
                std::freopen(con.c_str(), "w", stdout);
                uopen(LU2, "/dev/full", "UNKNOWN", "FORMATTED");
                wrnmsg(LU2, "x");
                endpgm(LU2, ios);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(slurp(con), " WARNING: x.\n kolvane: write error, IOSTAT= 5020, LU= 40, "
                              "\"/dev/full\"\n");
    }
}

// The check at the end requires the seconds to be whole hundredths.
TEST(Datim, GivesAPlausibleLocalTime) {
    int y, mo, d, h, mi;
    double s;
    datim(y, mo, d, h, mi, s);
    EXPECT_GE(y, 2024);
    EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24);
    EXPECT_TRUE(s >= 0 && s < 61);
    EXPECT_DOUBLE_EQ(s * 100, double(int(s * 100 + 0.5)));
}

// The trailing blanks in the name must not stop the open. A directory that does not exist gives a
// nonzero status.
TEST(Openlrg, PassesTheOpenStatus) {
    EXPECT_EQ(openlrg(41, 604800, path("db.dat") + "   ", "UNKNOWN", "UNFORMATTED"), 0);
    EXPECT_TRUE(uisopen(41));
    uclose(41);
    EXPECT_NE(openlrg(41, 80, "/nonexistent-dir/x.plt", "UNKNOWN", "FORMATTED"), 0);
}
