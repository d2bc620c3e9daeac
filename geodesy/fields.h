// Numbers read from fixed columns under the rules of formatted input: blanks inside a
// field are ignored, an all-blank field reads as 0, a real without a decimal point takes
// the field's implied decimal places, and an exponent is written with E or D (either
// case) or with a sign alone ("1.5-03"). Columns beyond the end of the line read as
// blanks. A field that does not convert gives IOS_BADVALUE and leaves the value unchanged;
// so do "nan", "inf" and a value beyond the double range, which no input writes.
#pragma once
#include <string_view>

namespace geodesy {

// Integer from columns col .. col + w - 1 (col counted from 1).
int fldint(std::string_view line, int col, int w, int& value);

// Real from columns col .. col + w - 1 with d implied decimal places.
int fldreal(std::string_view line, int col, int w, int d, double& value);

// The text of columns col .. col + w - 1 as far as the line holds them.
std::string_view fldtext(std::string_view line, int col, int w);

} // namespace geodesy
