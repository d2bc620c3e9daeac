// Calendar parts of a tday (MJD plus fraction of day), for the writers of the run.
#pragma once
#include <string>

namespace obsmerge {

struct EpochCal {
    int mjd;
    double frac;
    int year, month, day, doy, hour, minute;
    double sec;
};

// Splits tday + offset into integer MJD and fraction, then into year (four digits),
// month, day, day of year, hours, minutes and seconds (rounded to microseconds). The
// database epochs are printed with the offset SPLITOFF; the precise and limit epochs
// without one.
EpochCal epochcal(double tday, double offset = 0.0);

// The same parts of an epoch held as MJD and fraction of day.
EpochCal epochcal(int mjd, double frac);

// The parts of epoch c as a writer shows them with its seconds to ndec decimals: an epoch
// whose seconds would show 60 there is the whole minute that follows (geodesy::roundjd).
EpochCal written(const EpochCal& c, int ndec);

// "yyyy-mm-dd hh:mm:ss" of the epoch tday (GPS time), split as the database epochs are and
// rounded to the whole second: how a warning names an epoch.
std::string datetime(double tday);

} // namespace obsmerge
