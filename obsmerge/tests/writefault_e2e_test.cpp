// Output files that the system does not take whole (a full disk): the run never ends with
// NORMAL TERMINATION then, but with the write error line of the file concerned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

struct Case {
    const char* what;
    const char* startstop;
    const char* dbflags;   // observation and orbit database
    const char* plotflags; // elv cov phs clk pmr ion wln
    const char* file;      // the file that hits the limit first
    int lu;
    const char* dbname = "exampl";
};

// Sizes of the files the run wrote (inputs and the control file left out).
std::map<std::string, std::uintmax_t> outputs(const e2e::Job& job) {
    std::map<std::string, std::uintmax_t> out;
    for (const auto& e : std::filesystem::directory_iterator(job.dir())) {
        const std::string n = e.path().filename().string();
        if (n == "kolvane.inp" || n.ends_with(".21o") || n.ends_with(".21n") || n.ends_with(".pom"))
            continue;
        out[n] = e.file_size();
    }
    return out;
}

} // namespace

// Each case runs the example job once as it is, to learn the size of its file, then again
// with no file allowed to grow beyond 50 bytes short of that size.
TEST(WriteFaults, AFileNotWrittenWholeEndsTheRunWithTheWriteErrorLine) {
    const Case cases[] = {
        {"observation database", "2021 1 1 0 0 0 2021 1 1 1 59 30", "1 1", "0 0 0 0 0 0 0",
         "exampldt.dat", 10},
        {"header file", "2021 1 1 0 0 0 2021 1 1 1 59 30", "0 0", "0 0 0 0 0 0 0", "examplhd.dat",
         10},
        // one epoch: the plot file stays smaller than its limit file
        {"limit file", "2021 1 1 0 0 0 2021 1 1 0 0 0", "0 0", "0 0 0 0 1 0 0", "pmr.lim", 10},
        {"plot file", "2021 1 1 0 0 0 2021 1 1 1 59 30", "0 0", "1 0 0 0 0 0 0", "elv.plt", 16},
        {"summary file", "2021 1 1 0 0 0 2021 1 1 1 59 30", "0 0", "0 0 0 0 0 0 0", "kolvane.sum",
         9},
        // an escape in the database name is shown as ? in the write error line
        {"observation database of a name with an escape", "2021 1 1 0 0 0 2021 1 1 1 59 30", "1 1",
         "0 0 0 0 0 0 0", "ex\x1bmpldt.dat", 10, "ex\x1bmpl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string inp = std::string(c.dbname) + "\n" + c.startstop + "\n30 15 2 0 " +
                                c.dbflags + " 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n" +
                                c.plotflags + "\n";
        e2e::Job normal;
        e2e::copyExample(normal);
        normal.write("kolvane.inp", inp);
        const e2e::Result n = normal.run();
        ASSERT_NE(n.console.find(" NORMAL TERMINATION AT "), std::string::npos);
        const auto sizes = outputs(normal);
        ASSERT_TRUE(sizes.count(c.file));
        const std::uintmax_t limit = sizes.at(c.file) - 50;
        // Every other file fits, so the named one is the first to meet the limit (the
        // summary is written out last of all).
        for (const auto& [name, size] : sizes) {
            if (name != c.file && name != "kolvane.sum") {
                EXPECT_LT(size, limit) << name;
            }
        }

        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", inp);
        const e2e::Result r = job.run(300, (long long)limit);
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::lines(r.console);
        ASSERT_FALSE(con.empty());
        std::string shown = c.file;
        std::replace(shown.begin(), shown.end(), '\x1b', '?');
        char want[96];
        std::snprintf(want, sizeof want, " kolvane: write error, IOSTAT= 5020, LU=%3d, \"%s\"",
                      c.lu, shown.c_str());
        EXPECT_EQ(con.back(), want);
        EXPECT_EQ(r.console.find("TERMINATION"), std::string::npos);
        EXPECT_EQ(job.read("kolvane.sum").find("TERMINATION"), std::string::npos);
        EXPECT_LE(std::filesystem::file_size(job.dir() + "/" + c.file), limit);
    }
}

// The example job as shipped under a file size limit of 100000 bytes (as `ulimit -f` or
// prlimit sets it in a shell): the run is not killed, it names the file that met the limit.
TEST(WriteFaults, AFileSizeLimitEndsTheRunWithTheWriteErrorLineNotASignal) {
    e2e::Job job;
    e2e::copyExample(job);
    job.copy(e2e::example("kolvane.inp"), "kolvane.inp");
    const e2e::Result r = job.run(300, 100000);
    EXPECT_EQ(r.status, 0);
    const auto con = e2e::lines(r.console);
    ASSERT_FALSE(con.empty());
    EXPECT_EQ(con.back(), " kolvane: write error, IOSTAT= 5020, LU= 13, \"pmr.plt\"");
    EXPECT_EQ(r.console.find("TERMINATION"), std::string::npos);
    // What the run had written before is kept.
    const std::string sum = job.read("kolvane.sum");
    EXPECT_EQ(sum.rfind(" KOLVANE VERSION: ", 0), 0u);
    EXPECT_NE(sum.find(" START  READING DATA"), std::string::npos);
    EXPECT_EQ(sum.find("TERMINATION"), std::string::npos);
}

// A whole day with the pmr plot on: the plot file's buffer is first written out after about
// 256 KiB, a few hundred records into the day, and that refused write-out ends the run, not
// the close of the file at the end of the day.
TEST(WriteFaults, APlotFileEndsTheRunAtTheWriteOutTheSystemRefuses) {
    e2e::Job job;
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "delf.pom", "wsra.pom"})
        job.copy(e2e::testdata(std::string("job-2021-001/") + f), f);
    job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 23 59 30\n30 15 2 0 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 1 0 0\n");
    const e2e::Result r = job.run(300, 100000);
    EXPECT_EQ(r.status, 0);
    const auto con = e2e::lines(r.console);
    ASSERT_FALSE(con.empty());
    EXPECT_EQ(con.back(), " kolvane: write error, IOSTAT= 5020, LU= 13, \"pmr.plt\"");
    EXPECT_EQ(r.console.find("FINISH READING DATA"), std::string::npos);
    const auto counters = e2e::counterLines(r.console);
    ASSERT_FALSE(counters.empty());
    const int last = std::stoi(counters.back().substr(23, 7));
    EXPECT_GT(last, 100);
    EXPECT_LT(last, 500) << counters.back();
    EXPECT_EQ(std::filesystem::file_size(job.dir() + "/pmr.plt"), 100000u);
}

// A file size limit that falls within the last bytes of the summary, in its termination
// line or its line end, or just before it: the summary keeps everything before that line
// and holds no part of it, and the console ends with the write error line.
TEST(WriteFaults, ASummaryCutInItsLastBytesHoldsNoTerminationLine) {
    const std::string inp = "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 0 0 0\n"
                            "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n";
    e2e::Job normal;
    e2e::copyExample(normal);
    normal.write("kolvane.inp", inp);
    normal.run();
    const std::string whole = normal.read("kolvane.sum");
    const std::string last = " NORMAL TERMINATION AT ";
    const std::size_t at = whole.rfind(last);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(whole.size() - at, last.size() + 14u + 2u); // "mm/dd/yy hh:mm" CR LF
    // the summary up to its termination line, clock times masked
    const auto before = e2e::masked(whole.substr(0, at));
    for (const std::size_t cut : {1, 2, 3, 20, 38, 39, 40, 41, 42}) {
        SCOPED_TRACE(cut);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", inp);
        const std::uintmax_t limit = whole.size() - cut;
        const e2e::Result r = job.run(300, (long long)limit);
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::lines(r.console);
        ASSERT_FALSE(con.empty());
        EXPECT_EQ(con.back(), " kolvane: write error, IOSTAT= 5020, LU=  9, \"kolvane.sum\"");
        EXPECT_EQ(r.console.find("TERMINATION"), std::string::npos);
        const std::string sum = job.read("kolvane.sum");
        EXPECT_EQ(sum.find("TERMINATION"), std::string::npos);
        EXPECT_LE(sum.size(), limit);
        // no byte of the termination line: the summary is the one of the normal run up to
        // it, or, when the cut falls before it, a part of that
        const auto got = e2e::masked(sum);
        if (cut <= whole.size() - at) {
            EXPECT_EQ(sum.size(), at);
            EXPECT_EQ(got, before);
        } else {
            EXPECT_LT(sum.size(), at);
        }
    }
}

// The summary on a file without a position, as a user's shell gives it: a FIFO that cat
// reads, a link to the standard output with that a pipe, a link to the terminal of a pty.
// The file takes the summary of a run in a regular file, termination line included, and
// the console is that run's, ending NORMAL. The FIFO is opened once more after the run, so
// that cat never waits for a writer that did not come.
TEST(WriteFaults, ASummaryOnAPipeOrATerminalEndsNormally) {
    const auto inp = [](const e2e::Job& job) {
        e2e::copyExample(job);
        job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 0 0 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
    };
    e2e::Job normal;
    inp(normal);
    const auto con = e2e::masked(normal.run().console);
    const auto sum = e2e::masked(normal.read("kolvane.sum"));
    ASSERT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    // a pty of script (util-linux), where it is there and can open one
    const bool pty = std::system("script -qec true /dev/null < /dev/null > /dev/null 2>&1") == 0;
    const struct {
        const char* what;
        const char* cmd;
        const char* file; // where the summary lands; "" for the console
    } cases[] = {
        {"FIFO",
         "mkfifo kolvane.sum && { cat kolvane.sum > got.sum & \"$KOLVANE\"; : 3<>kolvane.sum; "
         "wait; }",
         "got.sum"},
        {"link to the standard output, a pipe",
         "ln -s /dev/stdout kolvane.sum && \"$KOLVANE\" | cat", ""},
        {"link to the terminal of a pty",
         "ln -s /dev/tty kolvane.sum && script -qec \"$KOLVANE\" /dev/null < /dev/null", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!pty && std::string(c.cmd).find("script") != std::string::npos)
            continue;
        e2e::Job job;
        inp(job);
        const e2e::Result r = job.shell(c.cmd, 120);
        EXPECT_EQ(r.status, 0);
        std::string out = r.console;
        std::erase(out, '\r'); // a terminal ends its lines in CR LF
        auto got = e2e::masked(out);
        if (*c.file) {
            EXPECT_EQ(e2e::masked(job.read(c.file)), sum);
        } else {
            // the summary goes out whole, at its close, among the console lines
            const auto at = std::search(got.begin(), got.end(), sum.begin(), sum.end());
            if (at == got.end()) {
                ADD_FAILURE() << "no summary in\n" << out;
                continue;
            }
            got.erase(at, at + long(sum.size()));
        }
        EXPECT_EQ(got, con);
    }
}
