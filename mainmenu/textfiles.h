// Reading the small text files of the front end: default.txt, kolvane.big and the files
// whose presence decides the menu state.
#pragma once

#include "wstring.h"

#include <fstream>
#include <sstream>
#include <string>

namespace mainmenu {

// Opens a file for reading; a directory does not count as a file.
bool openForReading(const WString& path, std::ifstream& in);
// A file counts as present when it opens for reading.
bool filePresent(const WString& path);
// Reads the next line whole, without its line end (LF or CR LF): lines read back are
// written again or taken as paths, so no length cuts them.
bool readLine(std::istream& in, std::string& line);
// The next line as readLine reads it; empty at the end of the file.
std::string nextLine(std::istream& in);
// Reads lines up to and including the first whose first five characters are marker.
bool findMarker(std::istream& in, const char* marker);
// The directory of the running program, with a trailing '/'.
WString programDirectory();
// The station-information file of an observation file: its path with "rin" in place of
// the last three characters.
WString stationFilePath(const WString& observationPath);

// Numbers taken one after another from a line in the manner of formatted input: leading
// blanks skipped, reading stops at the first character that does not fit; once a number
// is missing, it and every later one leave their variables unchanged.
class NumberReader {
  public:
    explicit NumberReader(const std::string& line) : in_(line) {}
    template <class T> NumberReader& operator>>(T& value) {
        T read{};
        if (in_ >> read)
            value = read;
        return *this;
    }

  private:
    std::istringstream in_;
};

} // namespace mainmenu
