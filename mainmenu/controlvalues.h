// The merge control values as zephnt writes them into kolvane.big, in the line layout in
// which kolvane reads its control file, and as it reads them back.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <string>

namespace mainmenu {

class mainmenu;

// Line 3: interval and cut-off in general notation with 2 significant digits in 6
// columns, the station count in 5, the precise flag in 3, the observation and orbit
// database flags in 3 each and a blank, the count of excluded satellites and each of them
// in 3.
std::string intervalLine(double interval, double cutoff, int stations, int preciseFlag,
                         int excludedCount, const int* excluded,
                         std::array<int, 2> databaseFlags = {1, 1});
// The last line: the seven plot flags in 3 columns each.
std::string plotFlagsLine(const int* plotFlags);
// Every line of kolvane.big from the form's control values.
void writeControlValues(std::ostream& out, const mainmenu& form);

// What reading a control file back found beside its values.
struct ControlFileRead {
    int stations = 0;  // the station count of line 3
    std::string fault; // why the lines are not those of a job, as "ends before line 9
                       // (PLOT FLAGS)"; empty when the file holds every line of its job
};
// Reads a control file into the form's control values as kolvane reads it: line 3 by the
// merge's number parser over its first 132 characters; the station count, the precise
// flag and the words of the line after the navigation file decide where each later line
// stands. Only the first 200 observation paths are kept. A file that does not hold the
// lines of its job leaves the paths empty, no station and the plot flags 0.
ControlFileRead readControlFile(std::istream& in, mainmenu& form);

} // namespace mainmenu
