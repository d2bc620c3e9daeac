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

// Statuses of ilpsec for a file that opened but is not dates throughout. The dates before
// the line named in lpstab are kept.
constexpr int LPS_NODATE = 5201;   // the file holds no date
constexpr int LPS_NOTDATE = 5202;  // a line whose first three items are not whole numbers
constexpr int LPS_NOTDAY = 5203;   // a date that is not a day of the calendar
constexpr int LPS_EARLY = 5204;    // a day not after 6 January 1980, the start of GPS time
constexpr int LPS_NOTLATER = 5205; // a day not later than the date before it
constexpr int LPS_FULL = 5206;     // a date beyond the MAXLPS the table holds

// The leap-second table: nlpsec dates (MJD) in file order; the file they came from, and
// the line at which the reading stopped short of the end of the file: its number among all
// lines of the file, counted from 1 (LF, CR LF or a CR alone ends one), and its text,
// blank-trimmed; 0 and empty when none did, or when the system refused a read.
struct Lpstab {
    int nlpsec = 0;
    Table<int, MAXLPS> lpmjd;
    std::string lpfile;
    long lprecno = 0;
    std::string lprec;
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

// Opens the first file of the search list that exists on unit lu and reads its dates into
// lpstab, one per line: year, month and day, the line's first three items, whole numbers
// separated by blanks, tabs or commas (what follows them is ignored); wholly blank lines
// are passed over. Reading stops at the end of the file or at the first line that is not
// such a date, or whose day is not one of the calendar after 6 January 1980 later than the
// date before it, or finds the table full. Returns 0 when a file opened and was dates
// throughout; an LPS_ status, or the status of a read the system refused, when it opened
// but was not; else the status of the last failed open (lpfile then empty). The unit is
// closed again.
int ilpsec(int lu);

// For day mjd: utctai = UTC - TAI (s), nleap = GPS - UTC (s), from the dates of lpstab
// that are above 0 and not later than mjd.
void lpsec(int mjd, double& utctai, double& nleap);

} // namespace geodesy
