// Direction of the Sun, Earth-shadow passages of the satellites, and the eclipse summary
// file "eclipse".
#pragma once

#include "run.h"

namespace obsmerge {

using EclTimes = Table<double, MAXSV, MAXECL>; // (satellite, passage), tday

// Low-precision Sun at MJD mjd plus fraction fmjd: declination dec (rad), Earth-fixed
// longitude lon (rad, 0 to 2 pi) and Earth-fixed position xsun (m).
void sunpos(int mjd, double fmjd, double& dec, double& lon, Table<double, 3>& xsun);

// Shadow test of the epoch t (tday) of record irec for each satellite svep(1..nsvep) that
// svexcl does not exclude, at its position svxyz (m): a satellite within the shadow radius
// of the anti-Sun point at its own distance is in shadow. Keeps per satellite the in-shadow
// flag eclflg, the passage count ecln and the first and last epoch in shadow of each
// passage in eclbeg and eclend (the first MAXECL passages). Flags and counts are cleared
// at record 1.
void eclipse(int irec, int nsvep, const PerSv<int>& svep, const PerSv<int>& svexcl,
             const Table<double, MAXSV, 3>& svxyz, double t, PerSv<int>& eclflg, PerSv<int>& ecln,
             EclTimes& eclbeg, EclTimes& eclend);

// Writes the passages of the run's satellites allsv(1..nall) that are not excluded to the
// file "eclipse" on unit 10: per satellite an empty line, a line of the satellite number
// and the start date and time of each passage, and a line of the end times under them.
// Ends the run when the file does not open.
void wrtecl(int nall, const PerSv<int>& allsv, const PerSv<int>& svexcl, const PerSv<int>& ecln,
            const EclTimes& eclbeg, const EclTimes& eclend);

} // namespace obsmerge
