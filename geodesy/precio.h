// Record readers of the precise ephemeris shared by ieph and inteph (not for callers).
#pragma once
#include <string_view>

#include "inteph.h"

namespace geodesy {

// Sets the tabulation rate of peph from an interval in seconds once the span of the header
// holds: an interval that is not above 0, longer than a day (86400 s) or too short for a
// finite rate cannot be tabulated (PEPH_BADLAYOUT); a first or last epoch of peph that is
// not a finite day inside the range of the MJD is refused (PEPH_BADEPOCH). The epochs are
// tested as the header gives them, before any normalisation could hold them at that range.
int setspan(double interval);

// Decodes an SP3 satellite id (3 characters): G n, R n + 100, E n + 1000 into sv; a blank
// letter is GPS in the forms without version letter and version a (code). Returns 0,
// PEPH_BADSYSTEM for another letter, or the status of a number that cannot be read.
int sp3id(std::string_view id3, int code, int& sv);

// Unformatted form: the probe record (an 80-character text, three integers, three
// doubles) that tells the form.
int unfprobe(int lu);

// Unformatted form: the two header records into peph.
int rdunf(int lu);

// Unformatted form: the next epoch record, its values into slot w of pephbuf (w 0:
// passed over).
int rdunfepoch(int lu, int w);

// The blocks of a text form, found by ieph as it reads the file once after its header:
// blkclear empties the list; blkstart begins a block at its epoch line l (line), blkline
// adds a line to the block begun last. sp3: the columns of the time are SP3's.
void blkclear();
void blkstart(long line, std::string_view l, bool sp3);
void blkline(long line, std::string_view l);

// Where the epoch lines are evenly spaced and the header's first epoch (peph) or interval
// does not fit them, takes theirs: interval and the first epoch of peph are set to what the
// lines give, the blocks' times follow, and peph.fixline becomes hdrline; true then.
bool blkfix(double& interval, int hdrline);

// Once the span of peph holds: the place of each block from its time and its neighbours',
// its role, and the count of epoch lines passed over (peph.npass, passline).
void blkplan();

} // namespace geodesy
