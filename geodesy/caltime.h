// Calendar and time conversions: calendar date, day of year, modified Julian date (MJD),
// time of day and GPS week and seconds. Every truncation is towards zero.
#pragma once

namespace geodesy {

// The days of GPS time that the run counts (MJD): its start, 1980-01-06 00:00, and the end of
// the last day that a two-digit RINEX 2 year names (00-77 are 2000-2077), 2077-12-31 24:00.
inline constexpr int MJDGPS0 = 44244;
inline constexpr int MJDRNXEND = 80034;

// Year (two-digit years: below 78 -> 20xx, 78..99 -> 19xx), month, day -> MJD
// (Gregorian calendar for every date; month and day are not tested). A day beyond the int
// range gives the nearest end of that range, never a wrapped day.
int iymdmj(int year, int month, int day);

// True when year (two-digit years as for iymdmj; not negative), month and day name a day
// of the Gregorian calendar: month 1 to 12, day 1 to the length of that month.
bool ymdvalid(int year, int month, int day);

// A day count as an int, held at the ends of the int range.
int satint(long long v);

// MJD -> year (four digits), month, day (from 15 October 1582, MJD -100840, on).
void mjymd(int mjd, int& year, int& month, int& day);

// Day of year of a date; yearout receives the year unchanged.
void ymdyd(int year, int month, int day, int& yearout, int& doy);

// Hours, minutes, seconds -> fraction of day (no range test).
double hmsday(int hours, int minutes, double seconds);

// Fraction of a day count -> hours, minutes, seconds, rounded to whole microseconds.
void dayhms(double day, int& hours, int& minutes, double& seconds);

// An epoch (MJD, fraction of day) as a writer shows it with the seconds of dayhms to ndec
// decimals (0 to 6): when those seconds round there (halves away from zero) to 60, or dayhms
// gives hour 24, the epoch becomes the whole minute that follows, carried on into the hour
// and the day (and so the month and the year); every other epoch is left as it is. Negative
// fractions are left alone.
void roundjd(int& mjd, double& fraction, int ndec);

// Brings MJD and fraction into 0 <= fraction < 1 (within one nanosecond).
void normjd(int& mjd, double& fraction);

// MJD and fraction -> GPS week (returned) and seconds of week.
int igpswk(int mjd, double fraction, double& sow);

} // namespace geodesy
