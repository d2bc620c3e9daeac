// In-process rig for the RINEX readers: observation files opened on their units, the
// summary (unit 9) written to a scratch kolvane.sum, headers read with rinex and database
// epochs brought in with rdobsf, as the main routine does.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

namespace rig {

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Lines of a text, without their CR LF or LF ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        out.push_back(l);
    }
    return out;
}

inline std::string data(const std::string& name) {
    return std::string(OBSMERGE_TEST_DATA) + "/" + name;
}

// tday of a date and time of day.
inline double tday(int y, int mo, int d, int h = 0, int mi = 0, double sec = 0) {
    return geodesy::iymdmj(y, mo, d) + geodesy::hmsday(h, mi, sec);
}

class Rig {
  public:
    std::unique_ptr<obsmerge::RunState> st = std::make_unique<obsmerge::RunState>();
    int nsta = 0;
    int irec = 0;

    Rig() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kolvane-rig-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            dir_ = tmpl;
        std::error_code ec;
        home_ = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir_, ec);
        geodesy::ucloseall();
        obsmerge::obshdr.reset();
        geodesy::uopen(obsmerge::LUSUM, "kolvane.sum", "UNKNOWN");
    }
    ~Rig() {
        geodesy::ucloseall();
        std::error_code ec;
        std::filesystem::current_path(home_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    const std::string& dir() const { return dir_; }
    std::string sumpath() const { return dir_ + "/kolvane.sum"; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // A file of the rig's directory with the given text; returns its name.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return name;
    }

    // Opens the files as stations 1..n and reads their headers. Each file is linked into
    // the rig's directory, the current directory while the rig lives, and goes by its bare
    // name, as in a control file.
    void headers(const std::vector<std::string>& paths) {
        nsta = int(paths.size());
        for (int s = 1; s <= nsta; ++s)
            geodesy::setfixed(st->rnxnam(s), local(paths[std::size_t(s - 1)]));
        obsmerge::fopen(nsta, st->rnxnam, obsmerge::LUOBS0);
        obsmerge::rinex(nsta, obsmerge::LUOBS0, st->rnxnam, st->staxyz, st->antneu);
    }

    // The next database record at epoch t (tday).
    void epoch(double t) {
        ++irec;
        obsmerge::RunState& r = *st;
        r.irec = irec;
        r.tepoch = t;
        obsmerge::rdobsf(irec, t, nsta, r.nstact, r.rnxnam, obsmerge::LUOBS0, r.tsta, r.phsobs,
                         r.rngobs, r.phsrd, r.rngrd, r.nsvsta, r.svsta, r.nsvep, r.svep, r.needrd,
                         r.ststat, r.gapcnt, r.phsaux);
    }

    // The end test of the epoch loop (after the first record).
    bool ended() const {
        return irec > 0 && ((nsta >= 2 && st->nstact < 2) || (nsta == 1 && st->nstact < 1));
    }

    // The epoch's satellites in order.
    std::vector<int> svep() const {
        std::vector<int> v;
        for (int k = 1; k <= st->nsvep; ++k)
            v.push_back(st->svep(k));
        return v;
    }

    // Lines written to the summary so far.
    std::vector<std::string> summary() const {
        geodesy::uflushall();
        return lines(slurp(sumpath()));
    }

    // Summary lines that are warnings.
    std::vector<std::string> warnings() const {
        std::vector<std::string> w;
        for (auto& l : summary())
            if (l.rfind(" WARNING: ", 0) == 0)
                w.push_back(l);
        return w;
    }

    // The name of a file in the rig's directory, linked there when it is elsewhere.
    std::string local(const std::string& path) const {
        namespace fs = std::filesystem;
        const fs::path p(path);
        const std::string name = p.filename().string();
        if (p.has_parent_path()) {
            std::error_code ec;
            fs::create_symlink(fs::absolute(home_ / p), dir_ + "/" + name, ec);
        }
        return name;
    }

  private:
    std::string dir_;
    std::filesystem::path home_;
};

} // namespace rig
