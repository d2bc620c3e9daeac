// Leap seconds: the table of days on which a leap second after 6 January 1980 took
// effect, read from the first leap-second file of a fixed search list, and the number of
// leap seconds (GPS - UTC) and UTC - TAI of a day.
#pragma once
#include <string>

#include "table.h"

namespace geodesy {

constexpr int MAXLPS = 51;   // dates the table holds
constexpr int MAXLPNAM = 10; // entries of the search list
constexpr int LPNAMLEN = 64; // characters of a search-list entry

// The leap-second table: nlpsec dates (MJD) in file order.
struct Lpstab {
    int nlpsec = 0;
    Table<int, MAXLPS> lpmjd;
    void reset();
};
extern Lpstab lpstab;

// The search list: names of 64 characters, tried in order up to the first blank entry.
struct Lpsnam {
    Table<std::string, MAXLPNAM> name;
    Lpsnam() { reset(); }
    void reset(); // the four standard paths, the rest blank
};
extern Lpsnam lpsnam;

// Opens the first file of the search list that exists on unit lu and reads its dates
// (year, month, day in free format) into lpstab. Returns 0 when a file opened, else the
// status of the last failed open. The unit is closed again.
int ilpsec(int lu);

// For day mjd: utctai = UTC - TAI (s), nleap = GPS - UTC (s), from the dates of lpstab
// that are above 0 and not later than mjd.
void lpsec(int mjd, double &utctai, double &nleap);

} // namespace geodesy
