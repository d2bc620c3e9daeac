// Helpers of the ephemeris tests: fixture paths, scratch files and the records of a real
// navigation file as text.
#pragma once
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "broadcast.h"

namespace navtest {

inline std::string datapath(const std::string &name) {
    return std::string(GEODESY_TEST_DATA) + "/" + name;
}

// One scratch directory per test program run.
inline std::string scratch(const std::string &name) {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "navtestXXXXXX").string();
        return std::string(mkdtemp(tmpl.data()));
    }();
    return dir + "/" + name;
}

inline void writefile(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readfile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A RINEX 2 navigation file split into its header lines and its records of eight lines.
struct NavText {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> recs;
};

inline NavText navtext(const std::string &path) {
    NavText nt;
    std::istringstream in(readfile(path));
    std::string line;
    bool inhdr = true;
    while (std::getline(in, line)) {
        if (inhdr) {
            nt.header.push_back(line);
            inhdr = line.find("END OF HEADER") == std::string::npos;
        } else {
            if (nt.recs.empty() || nt.recs.back().size() == 8)
                nt.recs.emplace_back();
            nt.recs.back().push_back(line);
        }
    }
    return nt;
}

using Set = std::array<double, geodesy::NBCPAR>;

inline void putset(int sv, int k, const Set &p) {
    for (int i = 1; i <= geodesy::NBCPAR; ++i)
        geodesy::bceph.bcset(i, k, sv) = p[i - 1];
}

inline Set getset(int sv, int k) {
    Set p;
    for (int i = 1; i <= geodesy::NBCPAR; ++i)
        p[i - 1] = geodesy::bceph.bcset(i, k, sv);
    return p;
}

// The sets of one satellite as read from brdc1820.10n (1 July 2010), loaded once.
inline const std::vector<Set> &realsets(int sv) {
    static std::map<int, std::vector<Set>> cache;
    auto &sets = cache[sv];
    if (sets.empty()) {
        geodesy::bceph.reset();
        geodesy::bcread(10, datapath("brdc1820.10n"), 55378.0, 55379.0);
        for (int k = 1; k <= geodesy::bceph.nbcset(sv); ++k)
            sets.push_back(getset(sv, k));
    }
    return sets;
}

} // namespace navtest
