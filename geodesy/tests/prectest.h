// Helpers of the precise ephemeris tests: data paths, a scratch directory, the real
// positions of an SP3 file read independently of ieph, and a writer of unformatted files.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inteph.h"
#include "leapsec.h"
#include "precise.h"
#include "units.h"

namespace prectest {

inline constexpr int LU = 12;

inline std::string data(const std::string& name) {
    return std::string(GEODESY_TEST_DATA) + "/" + name;
}

inline std::vector<std::string> readlines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);)
        v.push_back(l);
    return v;
}

inline void writelines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (const auto& l : lines)
        out << l << '\n';
}

// A fresh scratch directory for one test.
inline std::string scratch() {
    char tmpl[] = "/tmp/prectestXXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? std::string(d) : std::string("/tmp");
}

// Every table and unit back to the state of a new run.
inline void fresh() {
    geodesy::ucloseall();
    geodesy::peph.reset();
    geodesy::pephbuf.reset();
    geodesy::pephdif.reset();
    geodesy::celnam.reset();
    geodesy::lpstab.reset();
}

// Epoch number T (1 = first epoch) as MJD and fraction of the open file.
inline void at(double t, int& mjd, double& fmjd) {
    mjd = geodesy::peph.mjd1;
    fmjd = geodesy::peph.fmjd1 + (t - 1.0) / geodesy::peph.rate / 86400.0;
}

// inteph at epoch number T of the file that ieph opened from path.
inline int interp(const std::string& path, int& code, int sv, double t, geodesy::PephVec& x,
                  int mode = 0) {
    int mjd;
    double f;
    at(t, mjd, f);
    return geodesy::inteph(mode, mjd, f, LU, path, code, sv, x);
}

// Positions (km) of an SP3 file by epoch (from 1) and satellite id ("G01"), read with
// plain string conversions.
struct Sp3Pos {
    std::vector<std::map<std::string, std::array<double, 3>>> at; // at[epoch - 1]
    std::vector<std::string> epochline;
};

inline Sp3Pos sp3pos(const std::string& path) {
    Sp3Pos r;
    for (const auto& l : readlines(path)) {
        if (l.rfind("* ", 0) == 0) {
            r.at.emplace_back();
            r.epochline.push_back(l);
        } else if (l.size() >= 46 && l[0] == 'P' && !r.at.empty()) {
            r.at.back()[l.substr(1, 3)] = {std::stod(l.substr(4, 14)), std::stod(l.substr(18, 14)),
                                           std::stod(l.substr(32, 14))};
        }
    }
    return r;
}

// An unformatted precise file.
struct UnfFile {
    std::string title = "PRECISE ORBIT TEST FILE"; // columns 1-78
    int titlecount = 2;                            // columns 79-80: header values
    std::string tsys = "GPST";                     // columns 11-14 of the first text
    std::string frame = "J2000";                   // columns 36-40 of the first text
    std::vector<std::string> names{"P   01", "P   02"};
    int nhdrv = 2;
    int nval = 3;
    int ref[3] = {1, 1, 2021};
    double reftime[3] = {0, 0, 0};
    int first[3] = {1, 1, 2021}; // month, day, year
    double firsttime[3] = {0, 0, 0};
    double interval = 900;
    int nepoch = 12;
    int shortepoch = 0; // the epoch whose record lacks its last value (0: none)
    // value (file units) of component c of the file's satellite i at epoch e (all from 1)
    std::function<double(int e, int i, int c)> value = [](int e, int i, int c) {
        return 1000.0 * i + 100.0 * c + 2.5 * e + 0.125 * e * e;
    };
};

inline void put4(std::string& b, std::int32_t v) {
    const auto u = std::uint32_t(v);
    for (int k = 0; k < 4; ++k)
        b += char((u >> (8 * k)) & 0xff);
}
inline void put8(std::string& b, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int k = 0; k < 8; ++k)
        b += char((u >> (8 * k)) & 0xff);
}
inline void puttext(std::string& b, const std::string& s, std::size_t n) {
    b += s.substr(0, n) + std::string(n > s.size() ? n - s.size() : 0, ' ');
}
inline void putrec(std::ofstream& out, const std::string& rec) {
    std::string w;
    put4(w, std::int32_t(rec.size()));
    out << w << rec << w;
}

inline void writeunf(const std::string& path, const UnfFile& f) {
    std::ofstream out(path, std::ios::binary);
    std::string r;
    puttext(r, f.title, 78);
    r += char('0' + f.titlecount / 10 % 10);
    r += char('0' + f.titlecount % 10);
    auto date = [&](const int* d, const double* t) {
        for (int k = 0; k < 3; ++k)
            put4(r, d[k]);
        for (int k = 0; k < 3; ++k)
            put8(r, t[k]);
    };
    date(f.ref, f.reftime);
    date(f.first, f.firsttime);
    // last epoch: first + (nepoch - 1) intervals, given on the same day when it fits
    double lastsec =
        f.firsttime[2] + f.firsttime[1] * 60 + f.firsttime[0] * 3600 + (f.nepoch - 1) * f.interval;
    int lastd[3] = {f.first[0], f.first[1], f.first[2]};
    double lastt[3] = {0, 0, lastsec};
    date(lastd, lastt);
    put8(r, f.interval);
    put4(r, f.nepoch);
    put8(r, 0), put8(r, 0), put8(r, 0);
    putrec(out, r);

    r.clear();
    std::string t1(80, ' ');
    t1.replace(10, 4, (f.tsys + "    ").substr(0, 4));
    t1.replace(35, 5, (f.frame + "     ").substr(0, 5));
    puttext(r, t1, 80);
    puttext(r, "", 80);
    puttext(r, "", 80);
    put4(r, std::int32_t(f.names.size()));
    put4(r, f.nval);
    for (std::size_t i = 0; i < f.names.size(); ++i) {
        puttext(r, f.names[i], 16);
        for (int k = 1; k <= f.nhdrv; ++k)
            put8(r, 10.0 * double(i + 1) + k);
    }
    putrec(out, r);

    for (int e = 1; e <= f.nepoch; ++e) {
        r.clear();
        for (std::size_t i = 1; i <= f.names.size(); ++i)
            for (int c = 1; c <= f.nval; ++c)
                put8(r, f.value(e, int(i), c));
        if (e == f.shortepoch)
            r.resize(r.size() - 8);
        putrec(out, r);
    }
}

} // namespace prectest
