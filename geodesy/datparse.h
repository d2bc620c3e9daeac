// Date and time parser: one to six numbers in a text -> integer MJD and fraction of day.
#pragma once
#include <string_view>

namespace geodesy {

// Parses the first count characters of text; returns 0 or the negative code of the bad
// field. On failure mjd is -1 and frac 0.
int ldatim(std::string_view text, int count, int& mjd, double& frac);

// A start and an end epoch on one line, split in two halves of equal word counts.
// Returns 1 for a word count that is odd, below 4 or above 12 (results untouched),
// else the first nonzero code of the two halves, or 0.
int ldatim2(std::string_view text, int count, int& mjd1, double& frac1, int& mjd2, double& frac2);

} // namespace geodesy
