// The merge control values as zephnt writes them into kolvane.big, in the line layout in
// which kolvane reads its control file, and as it reads them back.
#pragma once

#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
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
// those satellites (or entries as written, a byte that cannot be printed shown as '?') as
// the boxes list them.
inline constexpr const char* UnreadSatellitesCaption =
    " WARNING: kolvane will not read every excluded satellite !!";
std::string satelliteList(const std::vector<int>& satellites);
std::string satelliteList(const std::vector<std::string>& entries);

// The excluded satellites that a file lists, as the job takes them: an entry is a
// satellite when its number is whole and from 1 to 72 (5.0 is 5; 13.6, 0, 99 and G07 are
// none), and the job leaves every other entry out. The count is taken as kolvane takes
// it, to the nearest whole number (2.5 is 3, a text that is not a number 0), so that the
// job holds the entries the merge would read.
struct ExcludedEntries {
    std::string count = "0";              // the count as written; 0 when the file gives none
    int listed = 0;                       // the count as the job takes it
    std::vector<int> satellites;          // the satellites, in the order of the file
    std::vector<std::string> refused;     // the other entries as written, "(blank)" for none
    std::vector<std::string> unread;      // entries of line 3 that do not end before column
                                          // 132, which kolvane does not read
    std::vector<std::string> besideCount; // words after the count on its line in default.txt
    std::vector<std::string> besideEntry; // words after the first on entry lines of default.txt
    std::vector<std::string> beyond;      // words after the entries of its count: of line 3,
                                          // or of the lines of default.txt before its next
                                          // block
    // Takes the count as written (none when empty).
    void takeCount(std::string_view word);
    // A count that is not a whole number of 0 or more, which kolvane warns of.
    bool countRefused() const;
    // Takes one entry: its text as written and the number read from it (0 for a text
    // that is not a number).
    void take(std::string_view entry, double number);
    // The count of entries the file holds up to its count, and of those kolvane reads.
    long long named() const { return read() + (long long)unread.size(); }
    long long read() const { return (long long)(satellites.size() + refused.size()); }
    // Sets the form's excluded satellites to the first 36.
    void hold(mainmenu& form) const;
    // The satellites beyond the 36 the job holds.
    std::vector<int> unheld() const;
};

// What reading a control file back found beside its values.
struct ControlFileRead {
    int stations = 0;         // the station count of line 3
    std::string fault;        // why the lines are not those of a job, as "ends before line 9
                              // (PLOT FLAGS)"; empty when the file holds every line of its job
    ExcludedEntries excluded; // the excluded satellites of line 3 as the merge reaches them;
                              // none when the file is refused
};
// Reads a control file into the form's control values as kolvane reads it: line 3 by the
// merge's number parser over its first 132 characters; the station count, the precise
// flag and the words of the line after the navigation file decide where each later line
// stands. Only the first 200 observation paths and 36 excluded satellites are kept, and no
// excluded entry that is not a satellite number. A file that does not hold the lines of
// its job sets nothing but the database and start/stop lines: its other lines are not
// where the counts put them.
ControlFileRead readControlFile(std::istream& in, mainmenu& form);

} // namespace mainmenu
