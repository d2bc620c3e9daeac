#include "controlvalues.h"

#include "mainmenu.h"
#include "textfiles.h"

#include "messages.h"
#include "words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace mainmenu {

namespace {

// The merge parses the numbers and words of a line in its first 132 characters.
constexpr int ParsedLength = 132;

std::string parsedPart(const std::string& line) {
    std::string part = line.substr(0, ParsedLength);
    part.resize(ParsedLength, ' ');
    return part;
}

// A number in general notation with 2 significant digits, or with as many more as it needs
// to read back as the same value: 120 stays 1.2e+02, 125 does not become 120.
std::string general(double v) {
    std::string text;
    for (int digits = 2; digits <= 17; ++digits) {
        std::ostringstream s;
        s << std::setprecision(digits) << v;
        text = s.str();
        if (!std::isfinite(v) || std::strtod(text.c_str(), nullptr) == v)
            break;
    }
    return text;
}

// Appends text right-aligned in width columns; text as wide as that or wider gets a blank
// before it where another item precedes it, so that the merge still reads it as a word of
// its own.
void column(std::string& line, const std::string& text, int width) {
    const std::size_t w = std::size_t(width);
    if (text.size() < w)
        line.append(w - text.size(), ' ');
    else if (!line.empty())
        line += ' ';
    line += text;
}

void column(std::string& line, int value, int width) {
    column(line, std::to_string(value), width);
}

// The excluded satellites of line 3 as kolvane takes them, from the whole line: the count
// is the word at pos and has the value listed, as the first 132 characters give it; an
// entry is read when it ends before column 132, and the words after the count's entries
// are named however far they stand.
void readExcluded(std::string_view line, int pos, int listed, ExcludedEntries& excluded) {
    std::string_view word = geodesy::nexttok(pos, line);
    auto firstColumn = [line](std::string_view w) {
        return std::size_t(w.data() - line.data()) + 1;
    };
    if (word.empty() || firstColumn(word) > std::size_t(ParsedLength))
        return; // no count where the merge looks for it, so no entry either
    excluded.takeCount(word);
    excluded.listed = listed;
    for (int i = 0; i < listed && !(word = geodesy::nexttok(pos, line)).empty(); ++i) {
        if (firstColumn(word) + word.size() > std::size_t(ParsedLength)) {
            excluded.unread.emplace_back(word);
            continue;
        }
        double number = 0;
        geodesy::numtok(word, number);
        excluded.take(word, number);
    }
    while (!(word = geodesy::nexttok(pos, line)).empty())
        excluded.beyond.emplace_back(word);
}

} // namespace

std::string intervalLine(double interval, double cutoff, int stations, int preciseFlag,
                         int excludedCount, const int* excluded, std::array<int, 2> databaseFlags) {
    std::string s;
    column(s, general(interval), 6);
    column(s, general(cutoff), 6);
    column(s, stations, 5);
    column(s, preciseFlag, 3);
    column(s, databaseFlags[0], 3);
    column(s, databaseFlags[1], 3);
    s += ' ';
    column(s, excludedCount, 3);
    for (int i = 0; i < excludedCount; ++i)
        column(s, excluded[i], 3);
    // The merge's parser drops a number that ends in the last of its columns.
    if (s.size() < std::size_t(ParsedLength))
        return s;

    std::vector<std::string> words = {general(interval),
                                      general(cutoff),
                                      std::to_string(stations),
                                      std::to_string(preciseFlag),
                                      std::to_string(databaseFlags[0]),
                                      std::to_string(databaseFlags[1]),
                                      std::to_string(excludedCount)};
    for (int i = 0; i < excludedCount; ++i)
        words.push_back(std::to_string(excluded[i]));
    std::string compact;
    for (const std::string& word : words) {
        std::size_t start = compact.empty() ? 0 : compact.size() + 1;
        // A number that would not end before column 132 starts after it: the merge then
        // reads none of it, and never 1 of 12 as a satellite of its own.
        if (start < std::size_t(ParsedLength) && start + word.size() >= std::size_t(ParsedLength))
            start = std::size_t(ParsedLength);
        compact.resize(start, ' ');
        compact += word;
    }
    return compact;
}

std::vector<int> unreadSatellites(const std::string& line, int excludedCount, const int* excluded) {
    const std::string values = parsedPart(line);
    int pos = 1;
    for (int i = 0; i < 7; ++i)
        geodesy::rdnumb(pos, values);
    int read = 0;
    while (read < excludedCount && pos > 0) {
        geodesy::rdnumb(pos, values);
        read += pos > 0;
    }
    if (read >= excludedCount)
        return {};
    return std::vector<int>(excluded + read, excluded + excludedCount);
}

std::string satelliteList(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& entry : entries)
        list += (list.empty() ? "" : " ") + geodesy::printable(entry);
    return list;
}

std::string satelliteList(const std::vector<int>& satellites) {
    std::vector<std::string> entries;
    for (int satellite : satellites)
        entries.push_back(std::to_string(satellite));
    return satelliteList(entries);
}

void ExcludedEntries::takeCount(std::string_view word) {
    if (word.empty())
        return;
    count = word;
    double number = 0;
    geodesy::numtok(word, number);
    listed = geodesy::nint(number);
}

bool ExcludedEntries::countRefused() const {
    double number = 0;
    return !geodesy::numtok(count, number) || number < 0 || number != std::trunc(number);
}

void ExcludedEntries::take(std::string_view entry, double number) {
    if (number >= 1 && number <= MaxSatelliteNumber && number == std::trunc(number))
        satellites.push_back(int(number));
    else
        refused.emplace_back(entry.empty() ? std::string_view("(blank)") : entry);
}

void ExcludedEntries::hold(mainmenu& form) const {
    const std::size_t held = std::min(satellites.size(), std::size_t(MaxExcludedSatellites));
    form.ExcludedCount = int(held);
    std::copy_n(satellites.begin(), held, form.ExcludedSatellites);
}

std::vector<int> ExcludedEntries::unheld() const {
    if (satellites.size() <= std::size_t(MaxExcludedSatellites))
        return {};
    return std::vector<int>(satellites.begin() + MaxExcludedSatellites, satellites.end());
}

std::string plotFlagsLine(const int* plotFlags) {
    std::string s;
    for (int i = 0; i < 7; ++i)
        column(s, plotFlags[i], 3);
    return s;
}

std::vector<int> writeControlValues(std::ostream& out, const mainmenu& form) {
    out << form.DatabaseLine.str() << '\n' << form.StartStopLine.str() << '\n';
    const std::string values =
        intervalLine(form.Interval, form.ElevationCutoff, form.ObservationCount, form.PreciseFlag,
                     form.ExcludedCount, form.ExcludedSatellites,
                     {form.DatabaseFlags[0], form.DatabaseFlags[1]});
    out << values << '\n';
    for (int i = 0; i < form.ObservationCount; ++i)
        out << form.ObservationFiles[i].str() << '\n';
    out << form.BroadcastFile.str() << '\n' << form.PreciseFile.str() << '\n';
    out << plotFlagsLine(form.PlotFlags) << '\n';
    return unreadSatellites(values, form.ExcludedCount, form.ExcludedSatellites);
}

ControlFileRead readControlFile(std::istream& in, mainmenu& form) {
    ControlFileRead read;
    long long lineNumber = 0;
    std::string line;
    // The next line of the job; at the end of the file the fault names the line missing.
    auto next = [&](const char* label) {
        ++lineNumber;
        if (readLine(in, line))
            return true;
        read.fault = "ends before line " + std::to_string(lineNumber) + " (" + label + ")";
        line.clear();
        return false;
    };

    bool whole = next("DATABASE NAME");
    form.DatabaseLine = line;
    whole = whole && next("START/STOP TIME");
    form.StartStopLine = whole ? line : "";
    whole = whole && next("INTERVAL,ETC.");
    // The job takes the other values only once the file proves to hold its lines.
    const std::string values = parsedPart(whole ? line : "");
    int pos = 1;
    const double interval = geodesy::rdnumb(pos, values);
    const double cutoff = geodesy::rdnumb(pos, values);
    read.stations = geodesy::nint(geodesy::rdnumb(pos, values));
    const int precise = geodesy::nint(geodesy::rdnumb(pos, values));
    int databaseFlags[2];
    for (int& flag : databaseFlags)
        flag = geodesy::nint(geodesy::rdnumb(pos, values));
    const int countPos = pos;
    const int listed = geodesy::nint(geodesy::rdnumb(pos, values));
    ExcludedEntries excluded;
    readExcluded(whole ? line : "", countPos, listed, excluded);

    std::vector<std::string> observations;
    for (long long i = 0; whole && i < read.stations; ++i) {
        whole = next("RINEX FILES");
        if (whole && observations.size() < std::size_t(MaxObservationFiles))
            observations.push_back(line);
    }
    whole = whole && next("BROADCAST FILE");
    // The merge takes a blank navigation line for none.
    std::string navigation = whole && line.find_first_not_of(' ') != std::string::npos ? line : "";
    std::string precisePath;
    bool flagsRead = false;
    if (whole && precise > 0) {
        whole = next("PRECISE EPHEMERIS");
        const int words = geodesy::nwords(line, ParsedLength);
        if (whole && words > 1) {
            read.fault = "holds more than one word on line " + std::to_string(lineNumber) +
                         " (PRECISE EPHEMERIS)";
            whole = false;
        }
        if (words == 1)
            precisePath = line;
    } else if (whole && precise == 0) {
        // A broadcast run may hold a precise line of at most one word, which the merge
        // passes over; a line of more words is already the plot flags.
        whole = next("PLOT FLAGS");
        flagsRead = geodesy::nwords(line, ParsedLength) > 1;
    }
    whole = whole && (flagsRead || next("PLOT FLAGS"));
    const std::string flagsLine = parsedPart(line);
    pos = 1;
    int plotFlags[7];
    for (int& flag : plotFlags)
        flag = geodesy::itrunc(geodesy::rdnumb(pos, flagsLine));
    if (whole && pos <= 0) {
        read.fault = "holds fewer than seven numbers on line " + std::to_string(lineNumber) +
                     " (PLOT FLAGS)";
        whole = false;
    }
    if (!whole)
        return read;

    form.Interval = interval;
    form.ElevationCutoff = cutoff;
    // A negative flag names no precise line: the merge runs it as a broadcast run.
    form.PreciseFlag = precise < 0 ? 0 : precise;
    std::copy(std::begin(databaseFlags), std::end(databaseFlags), form.DatabaseFlags);
    excluded.hold(form);
    read.excluded = std::move(excluded);
    form.ObservationCount = int(observations.size());
    for (std::size_t i = 0; i < observations.size(); ++i)
        form.ObservationFiles[int(i)] = observations[i];
    form.BroadcastFile = navigation;
    form.PreciseFile = precisePath;
    std::copy(std::begin(plotFlags), std::end(plotFlags), form.PlotFlags);
    return read;
}

} // namespace mainmenu
