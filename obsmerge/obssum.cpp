/*
 * Writes the closing station table of the summary file: one row per station, each summing its
 * counts, ionospheric rates and rate points over the run's satellite list.
 */
#include "obssum.h"

#include "fmtout.h"
#include "messages.h"
#include "units.h"

namespace obsmerge {

using namespace geodesy;

void obssum(int nsta, const PerSta<std::string>& staid, int nall, const PerSv<int>& allsv,
            const SvStaI& nobs, const SvStaD& sumion, const SvStaI& nion) {
    uwrite(LUSUM, "");
    uwrite(LUSUM, " STATION OBSERVATION SUMMARY");
    uwrite(LUSUM, " Name       # Obs    Ion Rate   # Ion Pts");
    for (int i = 1; i <= nsta; ++i) {
        long long total = 0, count = 0;
        double sum = 0;
        for (int j = 1; j <= nall; ++j) {
            const int s = allsv(j);
            total += nobs(s, i);
            sum += sumion(s, i);
            count += nion(s, i);
        }
        std::string row = "  ";
        putstr(row, staid(i), 4);
        putint(row, total, 12);
        // The mean is in thousandths of a cycle per second, so a sum of 0.5 over 250 points prints
        // 2.000. A station with no points gets the 12-character dots field, which also avoids
        // dividing by zero.
        if (count > 0)
            putfix(row, sum * 1000.0 / double(count), 12, 3);
        else
            row += "        ... ";
        putint(row, count, 12);
        echoline(LUSUM, row);
    }
}

} // namespace obsmerge
