// Record readers of the precise ephemeris shared by ieph and inteph (not for callers).
#pragma once
#include <string_view>

#include "inteph.h"

namespace geodesy {

// Sets the tabulation rate of peph from an interval in seconds; an interval that is not
// above 0 cannot be tabulated (PEPH_BADLAYOUT).
int setrate(double interval);

// Unformatted form: the probe record (an 80-character text, three integers, three
// doubles) that tells the form.
int unfprobe(int lu);

// Unformatted form: the two header records into peph.
int rdunf(int lu);

// Unformatted form: the next epoch record, its values into slot w of pephbuf (w 0:
// passed over).
int rdunfepoch(int lu, int w);

} // namespace geodesy
