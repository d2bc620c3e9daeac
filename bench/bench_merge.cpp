// Merges whole-day stations through the observation readers as the epoch loop does
// (headers, then every database epoch of the day at 30 s until the files end) and prints
// the time and the megabytes of RINEX read per second, best of three runs.
//
//   bench_merge                          the four stations of job-2021-001
//   bench_merge FOLDER Y M D FILE...     files of a folder of the test data, from day Y M D
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "caltime.h"
#include "fixed.h"
#include "rinexhdr.h"
#include "rinexobs.h"
#include "run.h"
#include "units.h"

using namespace obsmerge;

namespace {

// One merge of the files; returns the records run.
int merge(RunState& st, const std::vector<std::string>& files, double t0) {
    geodesy::ucloseall();
    obshdr.reset();
    geodesy::uopen(LUSUM, "/dev/null", "UNKNOWN");
    const int nsta = int(files.size());
    for (int s = 1; s <= nsta; ++s)
        geodesy::setfixed(st.rnxnam(s), files[std::size_t(s - 1)]);
    fopen(nsta, st.rnxnam, LUOBS0);
    rinex(nsta, LUOBS0, st.rnxnam, st.staxyz, st.antneu);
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

} // namespace

int main(int argc, char** argv) {
    std::string folder = "job-2021-001";
    int y = 2021, m = 1, d = 1;
    std::vector<std::string> files = {"zimm0010.21o", "cn000010.21o", "delf0010.21o",
                                      "wsra0010.21o"};
    if (argc >= 6) {
        folder = argv[1];
        y = std::stoi(argv[2]), m = std::stoi(argv[3]), d = std::stoi(argv[4]);
        files.assign(argv + 5, argv + argc);
    }
    std::filesystem::current_path(std::string(BENCH_DATA) + "/" + folder);
    double bytes = 0;
    for (const auto& f : files)
        bytes += double(std::filesystem::file_size(f));
    auto st = std::make_unique<RunState>();
    const double t0 = geodesy::iymdmj(y, m, d);
    double best = 1e30;
    int records = 0;
    for (int run = 0; run < 3; ++run) {
        const auto a = std::chrono::steady_clock::now();
        records = merge(*st, files, t0);
        const auto b = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(b - a).count());
    }
    std::cout << std::fixed << "bench_merge: " << files.size() << " stations, " << records
              << " records, " << std::setprecision(1) << bytes / 1e6 << " MB of RINEX in "
              << std::setprecision(3) << best << " s: " << std::setprecision(1)
              << bytes / 1e6 / best << " MB/s\n";
    return 0;
}
