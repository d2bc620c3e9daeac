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

} // namespace geodesy
