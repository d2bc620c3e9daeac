// Damaged observation files through the readers: every real file cut after each of its
// first lines, and with random bytes changed (seeded), read by rinex and rdobsf in a child
// process (a refused header ends the run there); a sample through the real kolvane. None
// may crash, hang or draw a sanitizer report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e.h"
#include "rinex_rig.h"

namespace {

struct Source {
    const char* file;
    int y, m, d, h, mi, sec, step; // first database epoch and interval, s
};
const Source SOURCES[] = {
    {"job-2021-001/zimm0010.21o", 2021, 1, 1, 0, 0, 0, 30},
    {"job-2021-001/cn000010.21o", 2021, 1, 1, 0, 0, 0, 30},
    {"job-2021-001/delf0010.21o", 2021, 1, 1, 0, 0, 0, 30},
    {"job-2021-001/wsra0010.21o", 2021, 1, 1, 0, 0, 0, 30},
    {"job-2005-092/07590920.05o", 2005, 4, 2, 0, 0, 0, 30},
    {"job-2005-092/30400920.05o", 2005, 4, 2, 0, 0, 0, 30},
    {"rinex/KOSG0010.95O", 1995, 1, 1, 0, 0, 0, 30},
    {"rinex/aopr0010.17o", 2017, 1, 1, 0, 0, 0, 30},
    {"rinex/AJAC3550.21O", 2021, 12, 21, 0, 0, 0, 30},
    {"rinex/kerg1700.16o", 2016, 6, 18, 0, 0, 0, 30},
    {"rinex/mixed211.05o", 2005, 3, 24, 13, 10, 36, 18},
    {"rinex/test_input_rinex2_obs_RinexObsFile.06o", 2006, 4, 12, 0, 0, 0, 30},
    {"rinex/nrmg0150.16o", 2016, 1, 15, 0, 0, 0, 30},
    {"rinex/bahr1620.04o", 2004, 6, 10, 0, 0, 0, 30},
};
constexpr int NSRC = int(std::size(SOURCES));
constexpr int BASELINES = 150; // lines of each file the variants are made from
constexpr int MUTANTS = 180;   // mutated variants per file
constexpr int RECORDS = 40;    // database records read per variant

// The first lines of a file, line ends as they stand.
std::string head(const std::string& text, int nlines, int& got) {
    std::size_t p = 0;
    got = 0;
    while (got < nlines && p < text.size()) {
        const std::size_t e = text.find('\n', p);
        p = e == std::string::npos ? text.size() : e + 1;
        ++got;
    }
    return text.substr(0, p);
}

struct Variant {
    int src;
    std::string bytes;
    std::string what;
};

std::vector<Variant> variants() {
    std::vector<Variant> v;
    std::mt19937 rng(20210101);
    const char alphabet[] = "0123456789     \r\n\t-+.GREgSM\x17";
    for (int s = 0; s < NSRC; ++s) {
        const std::string text = rig::slurp(rig::data(SOURCES[s].file));
        int n = 0;
        const std::string base = head(text, BASELINES, n);
        for (int k = 1; k <= n; ++k) {
            int got = 0;
            v.push_back({s, head(base, k, got), "cut after line " + std::to_string(k)});
        }
        // also cut inside the last line
        v.push_back({s, base.substr(0, base.size() - 7), "cut inside a line"});
        // A third of the changes go anywhere, a third to the first 40 columns of a line,
        // where the counts and flags stand, a third to the flag, count and first satellites
        // of an epoch line; half of the mutants end after a later line, so that a damaged
        // epoch meets the end of the file.
        std::vector<std::size_t> starts, epochs;
        for (std::size_t p = 0; p < base.size(); p = base.find('\n', p) + 1) {
            starts.push_back(p);
            if (p + 40 < base.size() && base[p + 26] == ' ' && base[p + 27] == ' ' &&
                base[p + 28] >= '0' && base[p + 28] <= '9')
                epochs.push_back(p);
            if (base.find('\n', p) == std::string::npos)
                break;
        }
        if (epochs.empty())
            epochs = starts;
        for (int k = 0; k < MUTANTS; ++k) {
            std::string b = base;
            const int nchg = 1 + int(rng() % 6);
            std::string what = "mutant " + std::to_string(k) + ":";
            std::size_t last = 0;
            for (int c = 0; c < nchg; ++c) {
                std::size_t at = rng() % b.size();
                switch (rng() % 3) {
                case 1:
                    at = starts[rng() % starts.size()] + rng() % 40;
                    break;
                case 2:
                    at = epochs[rng() % epochs.size()] + 26 + rng() % 10;
                    break;
                }
                at = std::min(at, b.size() - 1);
                const unsigned r = rng();
                b[at] = (r & 3) ? alphabet[(r >> 2) % (sizeof alphabet - 1)] : char(r >> 8);
                what += " " + std::to_string(at);
                last = std::max(last, at);
            }
            if (rng() & 1) {
                const std::size_t e = b.find('\n', last + 1 + rng() % 400);
                if (e != std::string::npos) {
                    b.resize(e + 1);
                    what += " cut at " + std::to_string(e + 1);
                }
            }
            v.push_back({s, b, what});
        }
    }
    return v;
}

// Reads one variant as station 1 of a run, as the main routine would.
void readVariant(obsmerge::RunState& st, const Variant& v) {
    geodesy::ucloseall();
    geodesy::uopen(obsmerge::LUSUM, "kolvane.sum", "UNKNOWN");
    std::ofstream("fz000010.21o", std::ios::binary) << v.bytes;
    geodesy::setfixed(st.rnxnam(1), "fz000010.21o");
    obsmerge::fopen(1, st.rnxnam, obsmerge::LUOBS0);
    obsmerge::rinex(1, obsmerge::LUOBS0, st.rnxnam, st.staxyz, st.antneu);
    const Source& s = SOURCES[v.src];
    const double t0 = rig::tday(s.y, s.m, s.d, s.h, s.mi, s.sec);
    for (int irec = 1; irec <= RECORDS; ++irec) {
        obsmerge::rdobsf(irec, t0 + (irec - 1) * s.step / 86400.0, 1, st.nstact, st.rnxnam,
                         obsmerge::LUOBS0, st.tsta, st.phsobs, st.rngobs, st.phsrd, st.rngrd,
                         st.nsvsta, st.svsta, st.nsvep, st.svep, st.needrd, st.ststat, st.gapcnt,
                         st.phsaux);
        if (st.nstact < 1)
            break;
    }
}

} // namespace

TEST(RinexRobustness, DamagedFilesThroughTheReaders) {
    const std::vector<Variant> all = variants();
    ASSERT_FALSE(all.empty());
    rig::Rig r; // scratch directory, the current one while it lives; its run state is
                // made once, before the children share it
    int next = 0, children = 0, refused = 0;
    std::vector<std::string> faults;
    while (next < int(all.size())) {
        int fd[2];
        ASSERT_EQ(pipe(fd), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fd[0]);
            const int dn = open("/dev/null", O_WRONLY);
            dup2(dn, 1);
            // A refused header ends the child through exit: leave at once, without the
            // exit-time work of the test program (its leak check included).
            std::atexit([] { _exit(0); });
            for (int i = next; i < int(all.size()); ++i) {
                readVariant(*r.st, all[std::size_t(i)]);
                if (write(fd[1], &i, sizeof i) != sizeof i)
                    _exit(3);
            }
            geodesy::ucloseall();
            _exit(0);
        }
        ++children;
        close(fd[1]);
        int last = next - 1;
        bool hung = false;
        for (;;) {
            pollfd p{fd[0], POLLIN, 0};
            if (poll(&p, 1, 20000) <= 0) {
                hung = true;
                kill(pid, SIGKILL);
                break;
            }
            int i;
            if (read(fd[0], &i, sizeof i) != sizeof i)
                break;
            last = i;
        }
        close(fd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const int at = last + 1; // the variant the child was on when it stopped
        if (at >= int(all.size()))
            break;
        const Variant& v = all[std::size_t(at)];
        const std::string id = std::string(SOURCES[v.src].file) + " " + v.what;
        if (hung)
            faults.push_back("hang: " + id);
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            faults.push_back("crash or sanitizer report (status " + std::to_string(status) +
                             "): " + id);
        else
            ++refused; // the run ended through its termination routine
        next = at + 1;
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
    // a refused header ends a run: some variants hit one, most do not
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, int(all.size()) / 4);
    EXPECT_EQ(children, refused + 1 + int(faults.size()));
}

TEST(RinexRobustness, SampleOfDamagedFilesThroughKolvane) {
    const std::vector<Variant> all = variants();
    for (std::size_t i = 0; i < all.size(); i += 150) {
        const Variant& v = all[i];
        const Source& s = SOURCES[v.src];
        SCOPED_TRACE(std::string(s.file) + " " + v.what);
        e2e::Job job;
        job.write("fz000010.21o", v.bytes);
        job.write("fz00.pom", "  3924687.7020   301132.7660  5001910.7750\n"
                              "  0.0 0.0 0.0 0.0\n  20.0 1013.25 50.0\nTRM29659.00\n");
        job.copy(e2e::testdata("job-2021-001/brdc0010.21n"), "brdc0010.21n");
        const int stop = s.h * 3600 + s.mi * 60 + s.sec + 20 * s.step;
        job.write("kolvane.inp", "fuzz\n" + std::to_string(s.y) + " " + std::to_string(s.m) + " " +
                                     std::to_string(s.d) + " " + std::to_string(s.h) + " " +
                                     std::to_string(s.mi) + " " + std::to_string(s.sec) + " " +
                                     std::to_string(s.y) + " " + std::to_string(s.m) + " " +
                                     std::to_string(s.d) + " " + std::to_string(stop / 3600) + " " +
                                     std::to_string(stop / 60 % 60) + " " +
                                     std::to_string(stop % 60) + "\n" + std::to_string(s.step) +
                                     " 15 1 0 0 0 0\nfz000010.21o\nbrdc0010.21n\n0 0 0 0 0 0 0\n");
        const e2e::Result res = job.run(60);
        EXPECT_EQ(res.status, 0);
        const auto con = e2e::lines(res.console);
        ASSERT_FALSE(con.empty());
        EXPECT_TRUE(con.back() == "0" || con.back() == "1") << con.back();
    }
}
