// The merge control values as zephnt writes them into kolvane.big, in the line layout in
// which kolvane reads its control file.
#pragma once

#include <ostream>
#include <string>

namespace mainmenu {

class mainmenu;

// Line 3: interval and cut-off in general notation with 2 significant digits in 6
// columns, the station count in 5, the precise flag in 3, both database flags 1, the count
// of excluded satellites and each of them in 3.
std::string intervalLine(double interval, double cutoff, int stations, int preciseFlag,
                         int excludedCount, const int* excluded);
// The last line: the seven plot flags in 3 columns each.
std::string plotFlagsLine(const int* plotFlags);
// Every line of kolvane.big from the form's control values.
void writeControlValues(std::ostream& out, const mainmenu& form);

} // namespace mainmenu
