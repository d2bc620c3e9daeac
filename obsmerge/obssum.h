// The station observation summary at the end of the summary file: per station the
// observations merged over the run and the mean ionospheric rate.
#pragma once
#include <string>

#include "run.h"

namespace obsmerge {

// Appends to the summary (unit LUSUM) the table of stations 1..nsta: totals over the
// run's satellites allsv(1..nall) of nobs, of sumion (cycles/s) and of nion, and the mean
// rate in thousandths of a cycle per second ("..." when no rate was summed).
void obssum(int nsta, const PerSta<std::string>& staid, int nall, const PerSv<int>& allsv,
            const SvStaI& nobs, const SvStaD& sumion, const SvStaI& nion);

} // namespace obsmerge
