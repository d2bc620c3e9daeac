#include "stations.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "antennas.h"
#include "coords.h"
#include "fixed.h"
#include "fmtout.h"
#include "messages.h"
#include "residuals.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

namespace {

constexpr double GRS80A = 6378137.0;        // semi-major axis, m
constexpr double GRS80F = 0.00335281068118; // flattening, 1/298.257222101
constexpr double PI = 3.14159265358979;
constexpr double DEG2RAD = 0.0174532925199433;
constexpr double NOCOORD = 0.10000000149011612; // m, 0.1 in single precision
constexpr int NAMELEN = 64;
// Where a station can be: heights (m) on the ellipsoid, lengths (m) of its antenna offsets.
constexpr double HLOW = -10000.0, HHIGH = 50000.0, OFFMAX = 1000.0;

// Reads one free-format record into the places given; what was read before a failure
// stays, the rest keeps its value.
int readrec(std::initializer_list<double*> dst) {
    double v[4];
    int n = 0;
    for (double* d : dst)
        v[n++] = *d;
    const int ios = ureadlist(LUTMP, v, n);
    n = 0;
    for (double* d : dst)
        *d = v[n++];
    return ios;
}

// The three station file names of a RINEX line, in the order they are tried.
void pomnames(std::string_view line, std::string (&names)[3]) {
    const int ln = lastnb(line);
    int k = ln;
    for (int p = 1; p <= ln; ++p)
        if (line[std::size_t(p - 1)] == '.' || line[std::size_t(p - 1)] == ' ') {
            k = p > 1 ? p - 1 : 1;
            break;
        }
    // Nothing lies past the end of the line to take.
    const std::size_t k3 = std::min<std::size_t>(std::size_t(k) + 3, line.size());
    names[0] = fixed(std::string(line.substr(0, 4)) + ".pom", NAMELEN);
    names[1] = fixed(std::string(line.substr(0, std::size_t(k))) + ".pom", NAMELEN);
    names[2] = fixed(std::string(line.substr(0, k3)) + "p", NAMELEN);
}

bool finite3(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Latitude, longitude and height of station i's coordinates on GRS80.
void geodetic(const StaVec& staxyz, int i, double (&plh)[3]) {
    const double xyz[3] = {staxyz(i, 1), staxyz(i, 2), staxyz(i, 3)};
    xyz2plh(xyz, plh, PI, GRS80A, GRS80F);
}

// A value for a message: three decimals, the exponent form when that is long.
std::string shown(double v) {
    std::string s;
    if (std::fabs(v) < 1e11)
        putfix(s, v, 24, 3);
    else
        putexp(s, v, 13, 6);
    return s.substr(s.find_first_not_of(' '));
}

// What keeps station i, at height h (m), off the Earth: its height or the length of an
// antenna offset beyond its limit; "" when nothing does.
std::string offearth(int i, double h, const StaVec& antneu, const PerSta<double>& antl12,
                     const PerSta<std::string>& staid) {
    const std::string of = " OF " + fixed(staid(i), 4) + " ";
    if (!(h <= HHIGH))
        return "HEIGHT" + of + shown(h) + " M IS MORE THAN 50000 M ABOVE THE ELLIPSOID";
    if (!(h >= HLOW))
        return "HEIGHT" + of + shown(h) + " M IS MORE THAN 10000 M BELOW THE ELLIPSOID";
    const double len = std::hypot(antneu(i, 1), antneu(i, 2), antneu(i, 3));
    if (!(len <= OFFMAX))
        return "ANTENNA OFFSET N,E,U" + of + "IS " + shown(len) + " M LONG, MORE THAN 1000 M";
    if (!(std::fabs(antl12(i)) <= OFFMAX))
        return "L1-L2 ANTENNA OFFSET" + of + "IS " + shown(antl12(i)) +
               " M, MORE THAN 1000 M IN SIZE";
    return "";
}

// What of station i's a-priori values cannot go on to the run: a value that is not a finite
// number, or weather that the run cannot take (a temperature at or below the pole of the
// troposphere's water vapour term, -237.3 C, 0 K among them; a pressure at or below 0), as
// the seasonal model gives it far up in the cold season; "" when all can.
std::string unphysical(int i, const StaVec& staxyz, const StaVec& staplh, const StaVec& antneu,
                       const StaVec& antxyz, const PerSta<double>& antl12, const StaVec& stamet,
                       const PerSta<std::string>& staid) {
    const std::string of = " OF " + fixed(staid(i), 4) + " ";
    const struct {
        const char* name;
        double v;
    } values[] = {
        {"X COORDINATE", staxyz(i, 1)},      {"Y COORDINATE", staxyz(i, 2)},
        {"Z COORDINATE", staxyz(i, 3)},      {"LATITUDE", staplh(i, 1)},
        {"LONGITUDE", staplh(i, 2)},         {"HEIGHT", staplh(i, 3)},
        {"ANTENNA OFFSET N", antneu(i, 1)},  {"ANTENNA OFFSET E", antneu(i, 2)},
        {"ANTENNA OFFSET U", antneu(i, 3)},  {"ANTENNA OFFSET X", antxyz(i, 1)},
        {"ANTENNA OFFSET Y", antxyz(i, 2)},  {"ANTENNA OFFSET Z", antxyz(i, 3)},
        {"L1-L2 ANTENNA OFFSET", antl12(i)}, {"TEMPERATURE", stamet(i, 1)},
        {"PRESSURE", stamet(i, 2)},          {"RELATIVE HUMIDITY", stamet(i, 3)},
    };
    if (std::isfinite(stamet(i, 1)) && !tropwarm(stamet(i, 1))) {
        std::string pole;
        putfix(pole, TROPPOLE - TROPK0, 6, 1);
        return "TEMPERATURE" + of + shown(stamet(i, 1)) + " C IS AT OR BELOW " + pole + " C";
    }
    for (const auto& [name, v] : values)
        if (!std::isfinite(v))
            return name + of + "IS NOT A FINITE NUMBER";
    if (!(stamet(i, 2) > 0))
        return "PRESSURE" + of + shown(stamet(i, 2)) + " MBAR IS AT OR BELOW 0";
    return "";
}

} // namespace

int rdpoms(int i, const PerSta<std::string>& rnxnam, StaVec& staxyz, StaVec& antneu, StaVec& stamet,
           PerSta<double>& antl12, StaVec& antxyz, StaVec& staplh, PerSta<std::string>& antnam) {
    std::string names[3];
    pomnames(fixed(rnxnam(i), NAMELEN), names);
    int ios = 0;
    const std::string* name = nullptr;
    for (const std::string& n : names) {
        ios = uopen(LUTMP, n, "OLD");
        if (ios == 0) {
            name = &n;
            break;
        }
    }
    if (!name)
        return ios;

    ios = readrec({&staxyz(i, 1), &staxyz(i, 2), &staxyz(i, 3)});
    // The geodetic position of the coordinates as far as they were read; it is stored
    // only when the whole file has been read.
    double plh[3];
    geodetic(staxyz, i, plh);
    if (!finite3(plh[0], plh[1], plh[2])) {
        // Coordinates too large for a geodetic position are no coordinates: the record is
        // refused as a value that does not convert.
        for (int k = 1; k <= 3; ++k)
            staxyz(i, k) = 0;
        if (ios == 0)
            ios = IOS_BADVALUE;
    }
    if (ios == 0)
        ios = readrec({&antneu(i, 1), &antneu(i, 2), &antneu(i, 3), &antl12(i)});
    if (ios == 0)
        ios = readrec({&stamet(i, 1), &stamet(i, 2), &stamet(i, 3)});
    antnam(i) = fixed("NULL", 20);
    if (ios == 0) {
        std::string_view line;
        ios = ureadtext(LUTMP, line);
        if (ios == 0)
            antnam(i) = fixed(line.substr(0, std::min<std::size_t>(line.size(), 20)), 20);
    }
    if (ios != 0) {
        errread(LUSUM, ios, LUTMP, *name);
        uclose(LUTMP);
        return ios;
    }

    for (int k = 1; k <= 3; ++k)
        staplh(i, k) = plh[k - 1];
    neuxyz(staplh(i, 1), staplh(i, 2), antxyz(i, 1), antxyz(i, 2), antxyz(i, 3), antneu(i, 1),
           antneu(i, 2), antneu(i, 3));
    uclose(LUTMP);
    return 0;
}

int setapc(double tstart, StaVec& staxyz, StaVec& antneu, StaVec& stamet, PerSta<double>& antl12,
           StaVec& antxyz, StaVec& staplh, int nsta, PerSta<std::string>& antnam,
           const PerSta<std::string>& rnxnam, const PerSta<std::string>& staid) {
    const double t = tstart + SPLITOFF;
    const int mjd = int(std::trunc(t));
    const double frac = t - mjd;

    for (int i = 1; i <= nsta; ++i) {
        for (int k = 1; k <= 3; ++k)
            staxyz(i, k) = staplh(i, k) = antneu(i, k) = antxyz(i, k) = stamet(i, k) = 0;
        antl12(i) = 0;
        antnam(i) = fixed("NULL", 20);
    }

    for (int i = 1; i <= nsta; ++i) {
        const bool read =
            rdpoms(i, rnxnam, staxyz, antneu, stamet, antl12, antxyz, staplh, antnam) == 0;
        if (std::fabs(staxyz(i, 1)) <= NOCOORD && std::fabs(staxyz(i, 2)) <= NOCOORD &&
            std::fabs(staxyz(i, 3)) <= NOCOORD) {
            errmsg(LUSUM, "NO A PRIORI COORDS FOR " + fixed(staid(i), 4));
            return 101;
        }
        // What the station file gave goes on to the run, read whole or in part: the
        // coordinates to the residuals, the offsets to the header. A file read in part has
        // no stored position; its height is that of the coordinates as far as they were read.
        double plh[3] = {staplh(i, 1), staplh(i, 2), staplh(i, 3)};
        if (!read)
            geodetic(staxyz, i, plh);
        if (const std::string why = offearth(i, plh[2], antneu, antl12, staid); !why.empty()) {
            errmsg(LUSUM, why);
            return 101;
        }
        antnam(i) = anttab(antnam(i));
        met_seas(stamet(i, 1), stamet(i, 2), stamet(i, 3), staplh(i, 1) * DEG2RAD,
                 staplh(i, 3) * 0.001, mjd, frac);
        stamet(i, 3) *= 100.0;
        if (const std::string why =
                unphysical(i, staxyz, staplh, antneu, antxyz, antl12, stamet, staid);
            !why.empty()) {
            errmsg(LUSUM, why);
            return 101;
        }
        echoline(LUSUM, "     " + fixed(staid(i), 4) + ": FROM " + (read ? "POM" : " "));
    }
    return 0;
}

} // namespace obsmerge
