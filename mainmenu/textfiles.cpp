/*
 * Small file helpers for the menu front end: they open text files for reading, read lines with a
 * trailing CR dropped, scan to a five-character marker line, and derive the program directory and
 * station-file paths.
 */
#include "textfiles.h"

#include "wapplication.h"

#include <filesystem>

namespace mainmenu {

bool openForReading(const WString& path, std::ifstream& in) {
    std::error_code ec;
    // An empty path or a directory is refused before opening; passing ec keeps is_directory from
    // throwing on a path that does not exist.
    if (path.GetEmpty() || std::filesystem::is_directory(path.str(), ec))
        return false;
    in.open(path.str());
    return in.is_open();
}

bool filePresent(const WString& path) {
    std::ifstream in;
    return openForReading(path, in);
}

bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string nextLine(std::istream& in) {
    std::string line;
    readLine(in, line);
    return line;
}

bool findMarker(std::istream& in, const char* marker) {
    std::string line;
    while (readLine(in, line))
        if (line.compare(0, 5, marker) == 0)
            return true;
    return false;
}

WString programDirectory() {
    return WApplication::GetProgramFilePath().GetDirectory();
}

WString stationFilePath(const WString& observationPath) {
    // For example, "abcd1210.97o" becomes "abcd1210.rin".
    return observationPath.Substring(0, observationPath.GetLength() - 3) + "rin";
}

} // namespace mainmenu
