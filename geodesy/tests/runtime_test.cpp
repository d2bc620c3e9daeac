// The unit table, the fixed-column field reader and the fixed-width writers.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "fields.h"
#include "fixed.h"
#include "fmtout.h"
#include "table.h"
#include "units.h"

using namespace geodesy;

namespace {

std::string tmpfile(const std::string& name) {
    static const auto dir = std::filesystem::temp_directory_path() /
                            ("geodesy_runtime_test." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

void writebytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readbytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

struct IntCase {
    const char* line;
    int col, w;
    int ios, value;
};

TEST(FieldReader, Integers) {
    const IntCase cases[] = {
        {"   42", 1, 5, 0, 42},
        {"  -42", 1, 5, 0, -42},
        {"     ", 1, 5, 0, 0},
        {" 1 2 ", 1, 5, 0, 12},
        {"abc", 1, 3, IOS_BADVALUE, 7},
        {"12", 1, 5, 0, 12},
        {"", 3, 4, 0, 0},
        {"  +7", 1, 4, 0, 7},
        {" 4.0", 1, 4, IOS_BADVALUE, 7},
        {"x 99 y", 2, 3, 0, 99},
        {"99999999999", 1, 11, IOS_BADVALUE, 7},
        {"  -", 1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        int v = 7;
        EXPECT_EQ(fldint(c.line, c.col, c.w, v), c.ios) << '"' << c.line << '"';
        EXPECT_EQ(v, c.value) << '"' << c.line << '"';
    }
}

struct RealCase {
    const char* line;
    int w, d;
    int ios;
    double value;
};

TEST(FieldReader, RealsWithImpliedDecimalsAndExponents) {
    const RealCase cases[] = {
        {"  1.5", 5, 2, 0, 1.5},
        {"  150", 5, 2, 0, 1.5},         // implied decimals
        {"     ", 5, 2, 0, 0.0},         // all blank
        {" 1 5 0", 6, 1, 0, 15.0},       // blanks ignored
        {"-.125D+02", 9, 0, 0, -12.5},   // D exponent
        {"0.1234E-1", 9, 3, 0, 0.01234}, // E exponent, point overrides implied decimals
        {"  1.5-03", 8, 0, 0, 1.5e-3},   // exponent with a sign alone
        {"  15e2", 6, 1, 0, 150.0},      // implied decimal applies to the mantissa
        {"1.2.3", 5, 0, IOS_BADVALUE, 9.0},
        {"  12x", 5, 0, IOS_BADVALUE, 9.0},
        {"   .", 4, 0, IOS_BADVALUE, 9.0},
        {"  1.0E", 6, 0, 0, 1.0},
        {" 0.209503045082D+08", 19, 12, 0, 20950304.5082},
    };
    for (const auto& c : cases) {
        double v = 9.0;
        EXPECT_EQ(fldreal(c.line, 1, c.w, c.d, v), c.ios) << '"' << c.line << '"';
        EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.line << '"';
    }
}

TEST(FieldReader, ReadsTheExactDecimalValue) {
    double v = 0;
    ASSERT_EQ(fldreal("-0.123456789012D-04", 1, 19, 12, v), 0);
    EXPECT_EQ(v, -0.123456789012e-4);
}

TEST(Writers, FixedWidthFields) {
    struct Case {
        std::string got, want;
    };
    auto i = [](long long v, int w) {
        std::string s;
        putint(s, v, w);
        return s;
    };
    auto iz = [](long long v, int w, int m) {
        std::string s;
        putintz(s, v, w, m);
        return s;
    };
    auto f = [](double v, int w, int d) {
        std::string s;
        putfix(s, v, w, d);
        return s;
    };
    auto e = [](double v, int w, int d) {
        std::string s;
        putexp(s, v, w, d);
        return s;
    };
    const Case cases[] = {
        {i(150, 5), "  150"},
        {i(-12345, 5), "*****"},
        {i(12345, 5), "12345"},
        {i(-1, 3), " -1"},
        {iz(7, 2, 2), "07"},
        {iz(123, 2, 2), "**"},
        {f(7.5, 5, 2), " 7.50"},
        {f(0.5, 4, 3), ".500"},
        {f(-0.5, 5, 3), "-.500"},
        {f(123456.0, 5, 1), "*****"},
        {f(2.675, 6, 2), "  2.67"}, // nearest to the binary value, as formatted output does
        {e(-9999.0, 13, 6), "-0.999900E+04"},
        {e(120.0, 13, 6), " 0.120000E+03"},
        {e(0.0, 13, 6), " 0.000000E+00"},
        {e(1.5e-120, 13, 6), " 0.150000-119"},
        {e(9.9999996, 13, 6), " 0.100000E+02"},
        {e(1.0, 5, 6), "*****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Fixed, CutsAndPads) {
    EXPECT_EQ(fixed("ab", 4), "ab  ");
    EXPECT_EQ(fixed("abcdef", 4), "abcd");
    std::string f(5, 'x');
    setfixed(f, "12");
    EXPECT_EQ(f, "12   ");
    EXPECT_EQ(rtrim("a b  "), "a b");
}

TEST(Fixed, BlankLineHoldsOnlyBlanksAndTabs) {
    for (const char* l : {"", " ", "\t", " \t  \t "})
        EXPECT_TRUE(blankline(l)) << l;
    for (const char* l : {"x", " \t.", "\r", "\v"})
        EXPECT_FALSE(blankline(l)) << l;
}

TEST(Table, OneBasedFirstIndexFastest) {
    Table<int, 3, 2> t;
    t.fill(0);
    t(3, 1) = 5;
    t(1, 2) = 6;
    EXPECT_EQ(t.data()[2], 5);
    EXPECT_EQ(t.data()[3], 6);
    EXPECT_EQ(t.size(), 6u);
}

class Units : public ::testing::Test {
  protected:
    void TearDown() override { ucloseall(); }
};

TEST_F(Units, FormattedLinesEndInCrLfAndReadBackIntoFixedFields) {
    const std::string p = tmpfile("fmt.txt");
    ASSERT_EQ(uopen(30, p, "UNKNOWN", "FORMATTED"), 0);
    EXPECT_EQ(uwrite(30, "first"), 0);
    EXPECT_EQ(uwrite(30, ""), 0);
    EXPECT_EQ(uwrite(30, "a much longer third line"), 0);
    uclose(30);
    EXPECT_EQ(readbytes(p), "first\r\n\r\na much longer third line\r\n");

    ASSERT_EQ(uopen(30, p, "OLD", "FORMATTED"), 0);
    std::string f(8, '#');
    ASSERT_EQ(uread(30, f), 0);
    EXPECT_EQ(f, "first\r  "); // the carriage return is kept for the caller
    ASSERT_EQ(uread(30, f), 0);
    EXPECT_EQ(f, "\r       ");
    ASSERT_EQ(uread(30, f), 0);
    EXPECT_EQ(f, "a much l");
    EXPECT_EQ(uread(30, f), IOS_EOF);
    EXPECT_EQ(f, "a much l"); // a failed read leaves the field alone
    EXPECT_EQ(ureadcount(30), 3);
    EXPECT_EQ(urewind(30), 0);
    std::string_view v;
    ASSERT_EQ(uread(30, v), 0);
    EXPECT_EQ(v, "first\r");
    EXPECT_EQ(ureadcount(30), 1);
    ASSERT_EQ(ureadtext(30, v), 0); // a text line without its CR LF line end
    EXPECT_EQ(v, "");
    ASSERT_EQ(ureadtext(30, v), 0);
    EXPECT_EQ(v, "a much longer third line");
    EXPECT_EQ(ureadtext(30, v), IOS_EOF);
}

TEST_F(Units, LastLineWithoutLineFeedAndLongLines) {
    const std::string p = tmpfile("nolf.txt");
    std::string longline(200000, 'z');
    writebytes(p, longline + "\nend");
    ASSERT_EQ(uopen(31, p), 0);
    std::string_view v;
    ASSERT_EQ(uread(31, v), 0);
    EXPECT_EQ(v.size(), longline.size());
    ASSERT_EQ(uread(31, v), 0);
    EXPECT_EQ(v, "end");
    EXPECT_EQ(uread(31, v), IOS_EOF);
    EXPECT_EQ(uread(31, v), IOS_EOF);
}

TEST_F(Units, ARefusedReadIsAReadErrorNotTheEndOfTheFile) {
    // A directory opens for reading, but the system refuses to read it.
    const std::string d = tmpfile("a-directory");
    std::filesystem::create_directory(d);
    ASSERT_EQ(uopen(31, d), 0);
    std::string_view v;
    EXPECT_EQ(uread(31, v), IOS_READFAIL);
    std::string f(4, '#');
    EXPECT_EQ(uread(31, f), IOS_READFAIL);
    EXPECT_EQ(f, "####");
    uclose(31);
}

TEST_F(Units, OpenFaultsGiveTheSystemStatus) {
    EXPECT_EQ(uopen(32, tmpfile("does-not-exist"), "OLD", "FORMATTED"), ENOENT);
    EXPECT_FALSE(uisopen(32));
    EXPECT_EQ(uopen(32, tmpfile("x"), "SOMETIMES", "FORMATTED"), IOS_BADWORD);
    std::string f(4, ' ');
    EXPECT_EQ(uread(33, f), IOS_NOTOPEN);
    EXPECT_EQ(uwrite(33, "x"), IOS_NOTOPEN);
    EXPECT_EQ(uclose(33), 0);
    EXPECT_EQ(uopen(-1, "x"), IOS_NOTOPEN);
    EXPECT_EQ(uopen(MAXUNIT + 1, "x"), IOS_NOTOPEN);
}

TEST_F(Units, UnformattedRecordsAreFramedByTheirLength) {
    const std::string p = tmpfile("unf.dat");
    ASSERT_EQ(uopen(34, p, "UNKNOWN", "UNFORMATTED", 16), 0);
    const int rec1[3] = {1, 2, 258};
    EXPECT_EQ(uwriteu(34, rec1, sizeof rec1), 0);
    const double big[3] = {};
    EXPECT_EQ(uwriteu(34, big, sizeof big), IOS_SHORTREC); // beyond the record length
    EXPECT_EQ(uwrite(34, "text"), IOS_WRONGFORM);
    uclose(34);
    const std::string b = readbytes(p);
    ASSERT_EQ(b.size(), 20u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x0c\0\0\0", 4));
    EXPECT_EQ(b.substr(16, 4), std::string("\x0c\0\0\0", 4));

    ASSERT_EQ(uopen(34, p, "OLD", "UNFORMATTED"), 0);
    int got[2] = {};
    std::size_t n = 0;
    ASSERT_EQ(ureadu(34, got, sizeof got, n), 0); // longer record: rest skipped
    EXPECT_EQ(n, 12u);
    EXPECT_EQ(got[1], 2);
    EXPECT_EQ(ureadu(34, got, sizeof got, n), IOS_EOF);
}

TEST_F(Units, BrokenUnformattedFramesAreFaults) {
    const std::string p = tmpfile("broken.dat");
    writebytes(p, std::string("\x08\0\0\0abcdefgh\x07\0\0\0", 16));
    ASSERT_EQ(uopen(35, p, "OLD", "UNFORMATTED"), 0);
    char buf[8];
    std::size_t n;
    EXPECT_EQ(ureadu(35, buf, sizeof buf, n), IOS_BADFRAME);
    writebytes(p, std::string("\xff\xff\0\0abc", 7)); // length beyond the end
    ASSERT_EQ(uopen(35, p, "OLD", "UNFORMATTED"), 0);
    EXPECT_EQ(ureadu(35, buf, sizeof buf, n), IOS_BADFRAME);
}

TEST_F(Units, FreeFormatItemsRunOverRecords) {
    const std::string p = tmpfile("list.txt");
    writebytes(p, "  1.5, 2D3\n -4 ignored rest\n7,8\n9 / 10\nx\n");
    ASSERT_EQ(uopen(36, p), 0);
    double v[3] = {};
    ASSERT_EQ(ureadlist(36, v, 3), 0);
    EXPECT_DOUBLE_EQ(v[0], 1.5);
    EXPECT_DOUBLE_EQ(v[1], 2000.0);
    EXPECT_DOUBLE_EQ(v[2], -4.0);
    int k[2] = {};
    ASSERT_EQ(ureadlist(36, k, 2), 0); // a new record: "ignored rest" was dropped
    EXPECT_EQ(k[0], 7);
    EXPECT_EQ(k[1], 8);
    int s[2] = {0, 99};
    ASSERT_EQ(ureadlist(36, s, 2), 0); // a slash ends the items
    EXPECT_EQ(s[0], 9);
    EXPECT_EQ(s[1], 99);
    EXPECT_EQ(ureadlist(36, s, 1), IOS_BADVALUE);
    EXPECT_EQ(ureadlist(36, s, 1), IOS_EOF);
}

TEST_F(Units, FreeFormatIntegersRefuseReals) {
    const std::string p = tmpfile("ints.txt");
    writebytes(p, "1 2.5 3\n");
    ASSERT_EQ(uopen(37, p), 0);
    int k[3] = {};
    EXPECT_EQ(ureadlist(37, k, 3), IOS_BADVALUE);
}

// A write that the system refuses shows at the latest in the status of the close: records
// still in the unit's buffer reach the file only then.
TEST_F(Units, CloseTellsOfAWriteThatWasRefused) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct Case {
        const char* what;
        const char* form;
        std::size_t bytes; // written before the close
    };
    const Case cases[] = {
        {"a few lines, all still buffered", "FORMATTED", 100},
        {"no record at all", "FORMATTED", 0},
        {"unformatted records", "UNFORMATTED", 100},
        {"more than the buffer holds", "FORMATTED", 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(uopen(38, "/dev/full", "UNKNOWN", c.form), 0);
        const std::string rec(50, 'r');
        int first = 0; // status of the first write that was refused
        for (std::size_t n = 0; n < c.bytes; n += rec.size()) {
            const int ios =
                c.form[0] == 'F' ? uwrite(38, rec) : uwriteu(38, rec.data(), rec.size());
            if (ios != 0 && first == 0)
                first = ios;
        }
        const int ios = uclose(38);
        if (c.bytes == 0) {
            EXPECT_EQ(ios, 0);
            continue;
        }
        EXPECT_EQ(ios, IOS_WRITEFAIL);
        if (c.bytes > (1u << 18)) {
            EXPECT_EQ(first, IOS_WRITEFAIL); // the full buffer could not go out
        }
    }
}

// Once a write was refused, the unit takes no more records: the file holds no records
// after a gap, and the close still tells of the failure.
TEST_F(Units, ARefusedWriteStaysRefused) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(uopen(38, "/dev/full", "UNKNOWN", "FORMATTED"), 0);
    const std::string big(1 << 19, 'b'); // more than the buffer holds: written at once
    EXPECT_EQ(uwrite(38, big), IOS_WRITEFAIL);
    EXPECT_EQ(uwrite(38, "x"), IOS_WRITEFAIL);
    EXPECT_EQ(uclose(38), IOS_WRITEFAIL);
    // a new file on the unit starts clean
    const std::string p = tmpfile("after-full.txt");
    ASSERT_EQ(uopen(38, p, "UNKNOWN", "FORMATTED"), 0);
    EXPECT_EQ(uwrite(38, "x"), 0);
    EXPECT_EQ(uclose(38), 0);
    EXPECT_EQ(readbytes(p), "x\r\n");
}

// The program's handler hears of a refused write once, at the write whose buffer could not
// go out, with the unit's status, number and file name; without one the write just returns.
struct Refusal {
    int calls = 0, ios = 0, lu = 0;
    std::string name;
};
Refusal refusal;
void noteRefusal(int ios, int lu, std::string_view name) {
    ++refusal.calls, refusal.ios = ios, refusal.lu = lu, refusal.name = name;
}

TEST_F(Units, AHandlerHearsOfTheFirstRefusedWriteAtOnce) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char* form : {"FORMATTED", "UNFORMATTED"}) {
        SCOPED_TRACE(form);
        refusal = {};
        usetwritefail(noteRefusal);
        ASSERT_EQ(uopen(38, "/dev/full", "UNKNOWN", form), 0);
        const std::string rec(1000, 'r');
        int n = 0;
        while (refusal.calls == 0 && n < 1000) {
            form[0] == 'F' ? uwrite(38, rec) : uwriteu(38, rec.data(), rec.size());
            ++n;
        }
        EXPECT_EQ(refusal.calls, 1);
        EXPECT_EQ(refusal.ios, IOS_WRITEFAIL);
        EXPECT_EQ(refusal.lu, 38);
        EXPECT_EQ(refusal.name, "/dev/full");
        // at the first write-out of the 256 KiB buffer, not before
        EXPECT_GT(n, 200);
        EXPECT_LT(n, 300);
        uwrite(38, rec);
        EXPECT_EQ(refusal.calls, 1);
        uclose(38);
        usetwritefail(nullptr);
    }
}

TEST_F(Units, ClosingAReadUnitOrAUnitNotOpenIsNoFault) {
    const std::string p = tmpfile("read.txt");
    writebytes(p, "a\n");
    ASSERT_EQ(uopen(39, p), 0);
    EXPECT_EQ(ufilename(39), p);
    EXPECT_EQ(uclose(39), 0);
    EXPECT_EQ(ufilename(39), "");
    EXPECT_EQ(uclose(39), 0);
}

// Output goes out in large pieces: 200 KB of lines are all still in the unit's buffer
// (none in the file) until the close.
TEST_F(Units, WritesGoOutInLargePieces) {
    const std::string p = tmpfile("large.txt");
    ASSERT_EQ(uopen(38, p, "UNKNOWN", "FORMATTED"), 0);
    const std::string line(98, 'l');
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(uwrite(38, line), 0);
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
    EXPECT_EQ(uclose(38), 0);
    EXPECT_EQ(std::filesystem::file_size(p), 200000u);
}

// A record written whole goes between the records before and after it, on a regular file
// as on a file without a position (a FIFO, a pipe, a device), which takes it as any other.
TEST_F(Units, AWholeRecordOnAFileWithoutAPositionIsAnOrdinaryRecord) {
    const std::string fifo = tmpfile("whole.fifo");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int pfd[2];
    ASSERT_EQ(pipe(pfd), 0);
    fcntl(pfd[0], F_SETFL, O_NONBLOCK);                        // the test holds the write end open
    const int ffd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // a reader for the FIFO
    ASSERT_GE(ffd, 0);
    const struct {
        const char* what;
        std::string name;
        int reader; // -1: read back from the file, -2: nothing to read back
    } cases[] = {
        {"regular file", tmpfile("whole.txt"), -1},
        {"FIFO", fifo, ffd},
        {"pipe", "/dev/fd/" + std::to_string(pfd[1]), pfd[0]},
        {"device", "/dev/null", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(uopen(38, c.name, "UNKNOWN", "FORMATTED"), 0);
        EXPECT_EQ(uwrite(38, "before"), 0);
        EXPECT_EQ(uwritewhole(38, "whole"), 0);
        EXPECT_EQ(uwrite(38, "after"), 0);
        EXPECT_EQ(uclose(38), 0);
        std::string got;
        if (c.reader == -1) {
            got = readbytes(c.name);
        } else if (c.reader >= 0) {
            char buf[256];
            for (ssize_t n; (n = read(c.reader, buf, sizeof buf)) > 0;)
                got.append(buf, std::size_t(n));
        }
        if (c.reader != -2) {
            EXPECT_EQ(got, "before\r\nwhole\r\nafter\r\n");
        }
    }
    close(ffd);
    close(pfd[0]);
    close(pfd[1]);
}
