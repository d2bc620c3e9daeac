// Nutation in longitude and obliquity from the 106-term IAU 1980 series (Wahr's theory).
#pragma once

#include "table.h"

namespace geodesy {

constexpr int NODROWS = 106; // terms of the series
constexpr double ARCSEC_PER_RAD = 206264.8062470964;

// The series, one row per term in order of decreasing longitude coefficient: the
// multipliers of l, l', F, D and Omega; the longitude coefficient and its rate; the
// obliquity coefficient and its rate (0.0001" and 0.0001" per Julian century).
struct Nodtab {
    Table<double, NODROWS, 9> term; // term(row, column)
    void reset() { term.fill(0.0); }
};
extern Nodtab nodtab;

// Fills nodtab with the published series.
void nodblk();

// Nutation at t Julian centuries from J2000.0: dpsi in longitude and deps in obliquity,
// in arcseconds. Fills nodtab first.
void nod(double t, double& dpsi, double& deps);

} // namespace geodesy
