// The merge control values as zephnt writes them into kolvane.big, in the line layout in
// which kolvane reads its control file, and as it reads them back.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace mainmenu {

class mainmenu;

// Line 3: interval and cut-off in general notation with 2 significant digits in 6
// columns, the station count in 5, the precise flag in 3, the observation and orbit
// database flags in 3 each and a blank, the count of excluded satellites and each of them
// in 3. Where those columns would take a number to the merge's column 132 or past it (many
// excluded satellites), the same numbers stand one blank apart instead, and one that
// still does not end before column 132 starts after it, so that the merge reads no part
// of it.
std::string intervalLine(double interval, double cutoff, int stations, int preciseFlag,
                         int excludedCount, const int* excluded,
                         std::array<int, 2> databaseFlags = {1, 1});
// The excluded satellites of a line 3 that the merge does not read: those its number
// parser does not reach within the first 132 characters, in the order of the job.
std::vector<int> unreadSatellites(const std::string& line, int excludedCount, const int* excluded);
// The last line: the seven plot flags in 3 columns each.
std::string plotFlagsLine(const int* plotFlags);
// Every line of kolvane.big from the form's control values; gives the excluded satellites
// that the merge will not read from it.
std::vector<int> writeControlValues(std::ostream& out, const mainmenu& form);

// The caption of the boxes that name excluded satellites the merge will not read, and
// those satellites as the boxes list them.
inline constexpr const char* UnreadSatellitesCaption =
    " WARNING: kolvane will not read every excluded satellite !!";
std::string satelliteList(const std::vector<int>& satellites);

// What reading a control file back found beside its values.
struct ControlFileRead {
    int stations = 0;        // the station count of line 3
    std::string fault;       // why the lines are not those of a job, as "ends before line 9
                             // (PLOT FLAGS)"; empty when the file holds every line of its job
    std::vector<int> unheld; // excluded satellites that the merge takes beyond the 36 the
                             // job holds
};
// Reads a control file into the form's control values as kolvane reads it: line 3 by the
// merge's number parser over its first 132 characters; the station count, the precise
// flag and the words of the line after the navigation file decide where each later line
// stands. Only the first 200 observation paths and 36 excluded satellites are kept. A file
// that does not hold the lines of its job sets nothing but the database and start/stop
// lines: its other lines are not where the counts put them.
ControlFileRead readControlFile(std::istream& in, mainmenu& form);

} // namespace mainmenu
