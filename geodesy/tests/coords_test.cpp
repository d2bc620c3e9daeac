// Station coordinates and the seasonal atmosphere against independent numbers: geodetic
// coordinates by forward conversion and by an iterative inverse written here, antenna
// vectors on the axes, weather values worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "coords.h"

namespace {

using geodesy::met_seas;
using geodesy::neuxyz;
using geodesy::xyz2plh;

constexpr double A = 6378137.0;          // GRS80
constexpr double F = 0.00335281068118;   // 1/298.257222101
constexpr double PI5 = 3.14159265358979; // the value the station set-up hands over
constexpr double E2 = F * (2.0 - F);
constexpr double DEG = M_PI / 180.0;

// Geodetic to Cartesian: exact, no iteration.
void plh2xyz(double lat, double lon, double h, double (&xyz)[3]) {
    const double sp = std::sin(lat * DEG), cp = std::cos(lat * DEG);
    const double n = A / std::sqrt(1.0 - E2 * sp * sp);
    xyz[0] = (n + h) * cp * std::cos(lon * DEG);
    xyz[1] = (n + h) * cp * std::sin(lon * DEG);
    xyz[2] = (n * (1.0 - E2) + h) * sp;
}

// Cartesian to geodetic by fixed-point iteration on the latitude until it moves less
// than 1e-12 rad; the height from the form that holds at every latitude.
void iterplh(const double (&xyz)[3], double (&plh)[3]) {
    const double p = std::hypot(xyz[0], xyz[1]), z = xyz[2];
    double lat = std::atan2(z, p * (1.0 - E2)), n = A;
    for (int k = 0; k < 100; ++k) {
        const double s = std::sin(lat);
        n = A / std::sqrt(1.0 - E2 * s * s);
        const double next = std::atan2(z + E2 * n * s, p);
        const bool done = std::fabs(next - lat) < 1e-12;
        lat = next;
        if (done)
            break;
    }
    const double s = std::sin(lat);
    n = A / std::sqrt(1.0 - E2 * s * s);
    plh[0] = lat / DEG;
    double lon = std::atan2(xyz[1], xyz[0]) / DEG;
    plh[1] = lon < 0 ? lon + 360.0 : lon;
    plh[2] = p * std::cos(lat) + z * s - A * A / n;
}

constexpr double DEGTOL = 1e-10; // about 0.01 mm on the ground
constexpr double HTOL = 1e-5;    // m

} // namespace

TEST(Xyz2plh, RealStationsAgreeWithTheIterativeInverse) {
    // a-priori positions of the 2021 job's and the 2005 job's station files
    const double stations[][3] = {
        {2874042.8770, -5356829.4800, 1923453.5060}, // cn00
        {3924687.7020, 301132.7660, 5001910.7750},   // delf
        {3828736.1370, 443304.7380, 5064884.5080},   // wsra
        {4331297.3480, 567555.6390, 4633133.7280},   // zimm
        {-3976219.5082, 3382372.5671, 3652512.9849},
    };
    for (const auto& xyz : stations) {
        double plh[3], ref[3];
        xyz2plh(xyz, plh, PI5, A, F);
        iterplh(xyz, ref);
        EXPECT_NEAR(plh[0], ref[0], DEGTOL);
        EXPECT_NEAR(plh[1], ref[1], DEGTOL);
        EXPECT_NEAR(plh[2], ref[2], HTOL);
    }
    // Delft lies near 52.0 N, 4.39 E, some 75 m above the ellipsoid
    double plh[3];
    xyz2plh(stations[1], plh, PI5, A, F);
    EXPECT_NEAR(plh[0], 51.986, 0.001);
    EXPECT_NEAR(plh[1], 4.388, 0.001);
    EXPECT_NEAR(plh[2], 75.0, 5.0);
}

TEST(Xyz2plh, ForwardConvertedPointsComeBackOverAllLatitudes) {
    struct Case {
        double lat, lon, h;
    } cases[] = {
        {0, 0, 0},           {0, 180, 100},         {0.5, 90, -50},     {-0.5, 270, 10},
        {30, 45, 1000},      {-30, 200, 0},         {45, 359.5, 8848},  {-45, 0.25, -400},
        {60, 120, 3000},     {-60, 300, 20},        {80, 10, 2500},     {-80, 170, 3000},
        {89, 33, 10},        {-89, 250, 2800},      {89.99, 5, 0},      {-89.99, 95, 0},
        {89.9999, 180, 100}, {-89.9999, 0.5, 2835}, {52, 4.4, 20000e3}, {-33, 151, 400e3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.h);
        double xyz[3], plh[3], ref[3];
        plh2xyz(c.lat, c.lon, c.h, xyz);
        iterplh(xyz, ref);
        xyz2plh(xyz, plh, M_PI, A, F);
        // some 10 m from the axis the closed form keeps about half a millimetre
        const double tol = std::fabs(c.lat) > 89.999 ? 1e-8 : DEGTOL;
        EXPECT_NEAR(plh[0], c.lat, tol);
        EXPECT_NEAR(plh[0], ref[0], tol);
        EXPECT_NEAR(plh[1], c.lon, DEGTOL);
        EXPECT_NEAR(plh[2], c.h, HTOL);
        EXPECT_NEAR(plh[2], ref[2], HTOL);
    }
}

TEST(Xyz2plh, EllipsoidAxesSignsAndPoles) {
    double plh[3];
    xyz2plh({A, 0, 0}, plh, PI5, A, F);
    EXPECT_NEAR(plh[0], 0, 1e-12);
    EXPECT_NEAR(plh[1], 0, 1e-12);
    EXPECT_NEAR(plh[2], 0, 1e-8);

    xyz2plh({4e6, -3e6, 4e6}, plh, PI5, A, F); // Y < 0: longitude past 180
    EXPECT_GT(plh[1], 180);
    EXPECT_LT(plh[1], 360);
    EXPECT_NEAR(plh[1], 360 + std::atan2(-3.0, 4.0) * 180 / PI5, 1e-12);
    xyz2plh({4e6, 3e6, -4e6}, plh, PI5, A, F); // Z < 0: southern latitude
    EXPECT_LT(plh[0], 0);

    // on the polar axis, where the closed form would divide by zero
    const double b = A * (1 - F);
    struct Case {
        double z, lat, h;
    } poles[] = {{b + 100, 90, 100}, {-b - 2835, -90, 2835}, {b - 10, 90, -10}, {0, 90, -b}};
    for (const auto& c : poles) {
        xyz2plh({0, 0, c.z}, plh, PI5, A, F);
        EXPECT_EQ(plh[0], c.lat);
        EXPECT_EQ(plh[1], 0);
        EXPECT_NEAR(plh[2], c.h, 1e-6);
    }
}

TEST(Neuxyz, AxesAtTheOriginAndAnOffsetAtDelft) {
    // at latitude 0, longitude 0: north -> Z, east -> Y, up -> X
    struct Case {
        double n, e, u, x, y, z;
    } cases[] = {{1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 0}, {0, 0, 1, 1, 0, 0}};
    for (const auto& c : cases) {
        double dx, dy, dz;
        neuxyz(0, 0, dx, dy, dz, c.n, c.e, c.u);
        EXPECT_NEAR(dx, c.x, 1e-15);
        EXPECT_NEAR(dy, c.y, 1e-15);
        EXPECT_NEAR(dz, c.z, 1e-15);
    }
    // at 90 E on the equator east points to -X; at the north pole up is +Z
    double dx, dy, dz;
    neuxyz(0, 90, dx, dy, dz, 0, 1, 0);
    EXPECT_NEAR(dx, -1, 1e-7);
    EXPECT_NEAR(dy, 0, 1e-7);
    neuxyz(90, 0, dx, dy, dz, 0, 0, 1);
    EXPECT_NEAR(dz, 1, 1e-7);
    // an up offset keeps its length and points along the ellipsoid normal
    neuxyz(51.986, 4.388, dx, dy, dz, 0, 0, 0.05);
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 0.05, 1e-15);
    EXPECT_NEAR(dz, 0.05 * std::sin(51.986 * DEG), 1e-9);
    EXPECT_NEAR(dy / dx, std::tan(4.388 * DEG), 1e-7);
}

TEST(Neuxyz, UsesTheSinglePrecisionDegreeFactor) {
    // with k = pi/180 in single precision, 90 k falls 1.2e-8 short of pi/2, so north at
    // the pole keeps a Z component of 1.2e-8 (6e-17 with the double factor)
    double dx, dy, dz;
    neuxyz(90, 0, dx, dy, dz, 1, 0, 0);
    EXPECT_NEAR(dz, std::cos(90 * 0.01745329238474369), 1e-20);
    EXPECT_GT(std::fabs(dz), 1e-8);
}

TEST(MetSeas, HandWorkedValues) {
    struct Case {
        double lat, h;
        int mjd;
        double frac, t, p;
    } cases[] = {
        // equator at sea level: 48.4 - 20.5 in single precision, 1013.25 hPa, any date
        {0, 0, 51544, 0.5, 27.900001525878906, 1013.25},
        {0, 0, 44244, 0.0, 27.900001525878906, 1013.25},
        {0, 0, 59215, 0.7, 27.900001525878906, 1013.25},
        // 1 January 2000 12h (no season) at the pole, 1 km: -14.3 + 3.3 - 20.5 - 3.1 =
        // -34.6 C; 1013.25 (238.55 / 245.05)^5.26 = 879.639 hPa
        {M_PI / 2, 1, 51544, 0.5, -34.60000014305115, 879.6392675703518},
        // a quarter year later (sin = 1, cos = 0): -20.5 - 4.7 = -25.2 C at sea level
        {M_PI / 2, 0, 51635, 0.8125, -25.199999184192244, 1013.25},
        // 45 S, 500 m on 1 January 2021
        {-M_PI / 4, 0.5, 59215, 0.0, 21.131407610543462, 956.3711209210542},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.h << " " << c.mjd << " " << c.frac);
        double t, p, rh;
        met_seas(t, p, rh, c.lat, c.h, c.mjd, c.frac);
        EXPECT_NEAR(t, c.t, 1e-9);
        EXPECT_NEAR(p, c.p, 1e-9);
        EXPECT_EQ(rh, 0.5);
    }
}

TEST(MetSeas, NoSeasonAtTheJ2000Epoch) {
    // theta = 0: T = (3.3 H - 14.3) sin LAT + 48.4 cos LAT - 20.5 - 3.1 H
    const double lat = 52 * DEG, h = 0.075;
    double t, p, rh;
    met_seas(t, p, rh, lat, h, 51544, 0.5);
    EXPECT_NEAR(t, (3.3 * h - 14.3) * std::sin(lat) + 48.4 * std::cos(lat) - 20.5 - 3.1 * h, 1e-5);
    // and the same value again one Julian year on
    double t1, p1, rh1;
    met_seas(t1, p1, rh1, lat, h, 51909, 0.75);
    EXPECT_NEAR(t1, t, 1e-9);
}
