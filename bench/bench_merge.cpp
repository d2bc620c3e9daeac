// Times the real merge: the kolvane program run on a job of the test data (whole day from
// 0 h at 30 s, both databases on) in a scratch directory, once with the plots off and once
// with every plot on, and the observation readers alone in this process as the epoch loop
// calls them. Prints the median seconds of the runs and the megabytes of RINEX merged per
// second.
//
//   bench_merge [-n RUNS]                          the four stations of job-2021-001
//   bench_merge [-n RUNS] FOLDER NAV Y M D FILE... observation files of a folder of the test
//                                                  data with its navigation file, from Y M D
//
// The environment variable KOLVANE names another kolvane program to time (an older build,
// to compare in one sitting); the readers line always times the readers of this build.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "caltime.h"
#include "fixed.h"
#include "rinexhdr.h"
#include "rinexobs.h"
#include "run.h"
#include "units.h"

using namespace obsmerge;
namespace fs = std::filesystem;

namespace {

struct Job {
    std::string folder = "job-2021-001";
    std::string nav = "brdc0010.21n";
    int y = 2021, m = 1, d = 1;
    std::vector<std::string> files = {"zimm0010.21o", "cn000010.21o", "delf0010.21o",
                                      "wsra0010.21o"};
};

double seconds(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    const std::size_t n = t.size();
    return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
}

// The control file of the job with the seven plot flags all set to flag.
std::string control(const Job& job, int flag) {
    std::ostringstream s;
    s << "benchdb\n"
      << job.y << ' ' << job.m << ' ' << job.d << " 0 0 0 " << job.y << ' ' << job.m << ' ' << job.d
      << " 23 59 30\n"
      << "30 10 " << job.files.size() << " 0 1 1 0\n";
    for (const auto& f : job.files)
        s << f << '\n';
    s << job.nav << '\n';
    for (int k = 0; k < 7; ++k)
        s << flag << (k < 6 ? ' ' : '\n');
    return s.str();
}

// One run of kolvane in dir; false unless it ran to its normal end.
bool kolvane(const fs::path& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen("/dev/null", "w", stdout))
            _exit(127);
        const char* exe = std::getenv("KOLVANE");
        execl(exe ? exe : KOLVANE_EXE, "kolvane", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    std::ifstream sum(dir / "kolvane.sum");
    std::stringstream text;
    text << sum.rdbuf();
    return text.str().find("NORMAL TERMINATION") != std::string::npos;
}

// The merge with every plot flag set to flag, runs times; the seconds of each run.
std::vector<double> merges(const Job& job, const fs::path& data, int flag, int runs) {
    const fs::path dir = fs::temp_directory_path() / ("bench_merge-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directory(dir);
    for (const auto& f : fs::directory_iterator(data))
        fs::create_symlink(f.path(), dir / f.path().filename());
    std::ofstream(dir / "kolvane.inp") << control(job, flag);
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto a = std::chrono::steady_clock::now();
        if (!kolvane(dir)) {
            std::cerr << "bench_merge: kolvane did not end normally in " << dir << '\n';
            std::exit(1);
        }
        t.push_back(seconds(a));
    }
    fs::remove_all(dir);
    return t;
}

// The observation readers alone over the files (headers, then every database epoch at
// 30 s until the files end); returns the records run.
int readers(RunState& st, const Job& job) {
    geodesy::ucloseall();
    obshdr.reset();
    geodesy::uopen(LUSUM, "/dev/null", "UNKNOWN");
    const int nsta = int(job.files.size());
    for (int s = 1; s <= nsta; ++s)
        geodesy::setfixed(st.rnxnam(s), job.files[std::size_t(s - 1)]);
    fopen(nsta, st.rnxnam, LUOBS0);
    rinex(nsta, LUOBS0, st.rnxnam, st.staxyz, st.antneu);
    const double t0 = geodesy::iymdmj(job.y, job.m, job.d);
    int irec = 0;
    for (;;) {
        const double T = t0 + irec * 30.0 / 86400.0;
        ++irec;
        rdobsf(irec, T, nsta, st.nstact, st.rnxnam, LUOBS0, st.tsta, st.phsobs, st.rngobs, st.phsrd,
               st.rngrd, st.nsvsta, st.svsta, st.nsvep, st.svep, st.needrd, st.ststat, st.gapcnt,
               st.phsaux);
        if ((nsta >= 2 && st.nstact < 2) || (nsta == 1 && st.nstact < 1) || irec > 100000)
            return irec;
    }
}

void report(const char* what, const std::vector<double>& t, double mb) {
    const double med = median(t);
    std::cout << std::fixed << "  " << std::left << std::setw(16) << what << std::right
              << std::setprecision(3) << std::setw(8) << med << " s  " << std::setprecision(1)
              << std::setw(7) << mb / med << " MB/s  (median of " << t.size() << ", best "
              << std::setprecision(3) << *std::min_element(t.begin(), t.end()) << " s)\n";
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int a = 1;
    if (argc > 2 && std::string(argv[1]) == "-n") {
        runs = std::max(1, std::atoi(argv[2]));
        a = 3;
    }
    Job job;
    if (argc - a >= 6) {
        job.folder = argv[a];
        job.nav = argv[a + 1];
        job.y = std::atoi(argv[a + 2]), job.m = std::atoi(argv[a + 3]);
        job.d = std::atoi(argv[a + 4]);
        job.files.assign(argv + a + 5, argv + argc);
    } else if (argc != a) {
        std::cerr << "usage: bench_merge [-n RUNS] [FOLDER NAV Y M D FILE...]\n";
        return 2;
    }
    const fs::path data = fs::path(BENCH_DATA) / job.folder;
    double bytes = 0;
    for (const auto& f : job.files)
        bytes += double(fs::file_size(data / f));
    const double mb = bytes / 1e6;

    const std::vector<double> off = merges(job, data, 0, runs);
    const std::vector<double> on = merges(job, data, 1, runs);
    fs::current_path(data);
    auto st = std::make_unique<RunState>();
    std::vector<double> rd;
    int records = 0;
    for (int r = 0; r < runs; ++r) {
        const auto t = std::chrono::steady_clock::now();
        records = readers(*st, job);
        rd.push_back(seconds(t));
    }

    std::cout << std::fixed << "bench_merge: " << job.folder << ", " << job.files.size()
              << " stations, " << records << " records, " << std::setprecision(1) << mb
              << " MB of RINEX\n";
    report("plots off", off, mb);
    report("every plot on", on, mb);
    report("readers (here)", rd, mb);
    std::cout << std::setprecision(2) << "  plots on / off: " << median(on) / median(off) << '\n';
    return 0;
}
