// RINEX 2 observation epochs: reading one epoch of a station, and bringing every station
// to the database epoch of the epoch loop (within 0.3 s).
#pragma once
#include <string>
#include <string_view>

#include "run.h"

namespace obsmerge {

inline constexpr double SYNCTOL = 3.4722222e-6; // 0.3 s in days: an epoch matches T within it

using SvSlots = Table<int, MAXSV, MAXST>; // (slot, station)

inline constexpr int OBSDEC = 3; // implied decimals of an observation text

// An observation text: missval when it is blank, else its value as fldreal reads it with
// OBSDEC implied decimals, the same status included. The usual form (blanks, a sign, digits
// with a decimal point, blanks) is converted here; every other text goes to fldreal.
int obsvalue(std::string_view text, double& value);

// A loss-of-lock column, read as fldint reads a one-column integer: true for a blank, a
// digit or a sign alone.
inline bool llidigit(char c) {
    return c == ' ' || c == '+' || c == '-' || (c >= '0' && c <= '9');
}

// Reads the next record of unit lu into the 80-column line (shorter lines padded with
// blanks, longer ones cut) and turns its first carriage return into a blank. Returns 0,
// a negative status at the end of the file, or the positive status of a read error (the
// line then keeps its text).
int rdline(int lu, std::string& line);

// Reads the next observation epoch of station s from unit lu into the station's epoch
// buffer: tsta(s) (tday), nsvsta(s), svsta(., s) (svnum), phsrd and rngrd (cycles and
// metres, missval where missing). Event records (flag > 0) are passed over from record 2
// on; flag 4 header lines go to hdrline. On return ststat(s) is 0 (epoch read), 1 (skipped
// after a warning) or 2 (end of file; nstact lowered by one). The caller sets ststat(s) 0.
void rdepoch(int lu, const PerSta<std::string>& rnxnam, int s, int& nstact, int irec,
             PerSta<double>& tsta, SvSta2& phsrd, SvSta2& rngrd, PerSta<int>& ststat,
             SvSlots& svsta, PerSta<int>& nsvsta);

// Brings stations 1..nsta (files on units lu0 + s) to the database epoch tepoch (tday) of
// record irec: a station with an epoch within SYNCTOL of it delivers that epoch's
// observations in phsobs and rngobs (missval elsewhere) and ststat 0; otherwise ststat is
// 1, or 2 once its file has ended. svep(1..nsvep) lists the satellites delivered, in order
// of first appearance; nstact counts the stations whose file has not ended; gapcnt counts
// the database epochs since each satellite was last in a station's epoch; phsaux is reset
// to missval for every station still running.
void rdobsf(int irec, double tepoch, int nsta, int& nstact, const PerSta<std::string>& rnxnam,
            int lu0, PerSta<double>& tsta, SvSta2& phsobs, SvSta2& rngobs, SvSta2& phsrd,
            SvSta2& rngrd, PerSta<int>& nsvsta, SvSlots& svsta, int& nsvep, PerSv<int>& svep,
            PerSta<int>& needrd, PerSta<int>& ststat, StaSv3i& gapcnt, SvSta2& phsaux);

// At the end of the run: each file of stations 1..nsta (units lu0 + s) that has not ended
// is read on through its epoch lines only, no observation taken, until it ends or an epoch
// that lies before the epoch read before it is named (as the epoch reader names it). The
// epoch buffers tsta, svsta and nsvsta take what is read; phsrd and rngrd stay.
void rdrest(int nsta, const PerSta<std::string>& rnxnam, int lu0, const PerSta<int>& ststat,
            PerSta<double>& tsta, SvSta2& phsrd, SvSta2& rngrd, SvSlots& svsta,
            PerSta<int>& nsvsta);

// At the end of the run: a station that gave no observation (nobs all 0) although epochs of
// satellites not excluded by svexcl were read, as none of them gave one of the values that
// its types need (an L1 range, and the phases that its types list), is named with its file
// and the line of its type count, and what it lacks.
void typlack(int nsta, const PerSta<std::string>& rnxnam, const PerSv<int>& svexcl,
             const SvStaI& nobs);

} // namespace obsmerge
