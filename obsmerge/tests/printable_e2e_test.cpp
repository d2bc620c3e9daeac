// Bytes of damaged input files through the real kolvane: terminal escapes in an epoch line, a
// compressed observation file, a navigation file name holding an escape. What a warning or an
// echo shows of them reaches the console and the summary with every byte that cannot be
// printed shown as '?'; a line of printable text shows as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e.h"

namespace {

// Only printable bytes, and the line ends of the console (LF) or of the summary (CR LF).
void printableOnly(const std::string& text, const char* what) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        const bool eol = c == '\n' || (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n');
        ASSERT_TRUE(eol || (c >= 0x20 && c <= 0x7e))
            << what << ": byte " << int(c) << " at " << k << " after \""
            << text.substr(k > 40 ? k - 40 : 0, k > 40 ? 40 : k) << "\"";
    }
}

// Runs the job, which must end normally with a console and a summary of printable bytes;
// gives their lines, the time stamps masked.
struct Shown {
    std::vector<std::string> con, sum;
};
Shown runjob(const e2e::Job& job) {
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    const std::string sum = job.read("kolvane.sum");
    printableOnly(r.console, "console");
    printableOnly(sum, "summary");
    Shown out{e2e::masked(r.console), e2e::masked(sum)};
    EXPECT_EQ(out.sum.empty() ? "" : out.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    return out;
}

std::string readfile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void job2005(const e2e::Job& job, const std::string& obs1) {
    for (const char* f : {"30400920.05o", "07590920.05n", "0759.pom", "3040.pom"})
        job.copy(e2e::testdata(std::string("job-2005-092/") + f), f);
    job.write("07590920.05o", obs1);
    job.write("kolvane.inp", "esc\n2005 4 2 0 0 0 2005 4 2 0 59 30\n30 15 2 0 0 0 0\n"
                             "07590920.05o\n30400920.05o\n07590920.05n\n0 0 0 0 0 0 0\n");
}

} // namespace

// Two epoch lines of a station hold terminal escapes where the epoch flag stands: each is
// named as a line that does not parse, its escapes shown as '?' in a line of the same length.
TEST(PrintableRun, EscapesInAnEpochLineAreShownPrintable) {
    std::string obs = readfile(e2e::testdata("job-2005-092/07590920.05o"));
    const struct {
        std::string epoch, bytes, shown;
    } bad[] = {
        {" 05  4  2  0  0 30.0000000  0", "\x1b[2J", " 05  4  2  0  0 30.0000000?[2J"},
        {" 05  4  2  0 30  0.0020000  0", "\x1b]0;x\x07", " 05  4  2  0 30  0.0020000?]0;x?"},
    };
    for (const auto& b : bad) {
        const std::size_t at = obs.find("\n" + b.epoch);
        ASSERT_NE(at, std::string::npos) << b.epoch;
        obs.replace(at + 27, b.bytes.size(), b.bytes);
    }
    e2e::Job job;
    job2005(job, obs);
    const auto con = runjob(job).con;
    for (const auto& b : bad) {
        const std::size_t k = e2e::indexOf(con, " WARNING: LINE=" + b.shown);
        ASSERT_LT(k, con.size()) << b.shown;
        EXPECT_EQ(con[k - 1], " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM 07590920.05o.");
        // the line as read, the escape's bytes one for one
        const std::size_t from = obs.find(b.epoch.substr(0, 26));
        const std::string line = obs.substr(from, obs.find('\n', from) - from);
        EXPECT_EQ(con[k].size(), std::string(" WARNING: LINE=").size() + line.size() + 1);
    }
}

// A station's observation file compressed with gzip: what the run shows of its lines holds
// printable bytes only, so the summary stays a text file; the run ends normally.
TEST(PrintableRun, CompressedObservationFileShowsNoRawByte) {
    e2e::Job job;
    e2e::copyExample(job);
    ASSERT_EQ(job.shell("gzip -c wsra0010.21o > wsra.gz && mv wsra.gz wsra0010.21o").status, 0);
    job.write("kolvane.inp", "gz\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
    const auto con = runjob(job).con;
    EXPECT_LT(e2e::indexOf(con, " WARNING: LINE="), con.size());
}

// A navigation file whose name holds an escape: the control file's echo and the file line of
// the summary show it printable, padded as before.
TEST(PrintableRun, ANameWithAnEscapeIsEchoedPrintable) {
    e2e::Job job;
    e2e::copyExample(job);
    const std::string nav = "brdc\x1b[2J.21n";
    job.copy(e2e::example("brdc0010.21n"), nav);
    job.write("kolvane.inp", "nm\n2021 1 1 0 0 0 2021 1 1 0 59 30\n30 15 2 0 0 0 0\n"
                             "delf0010.21o\nwsra0010.21o\n" +
                                 nav + "\n0 0 0 0 0 0 0\n");
    const auto lines = runjob(job).sum;
    const std::string shown = "brdc?[2J.21n";
    EXPECT_LT(e2e::indexOf(lines, shown + std::string(64 - shown.size(), ' ')), lines.size());
    EXPECT_LT(e2e::indexOf(lines, "     " + shown + std::string(64 - shown.size(), ' ')),
              lines.size());
}
