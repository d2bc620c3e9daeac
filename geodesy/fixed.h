// Fixed-length texts: a std::string that always holds exactly its declared length,
// padded with blanks on the right.
#pragma once
#include <string>
#include <string_view>

namespace geodesy {

// Returns text cut or blank-padded to exactly n characters.
std::string fixed(std::string_view text, std::size_t n);

// Copies text into an existing fixed-length field, keeping the field's length.
void setfixed(std::string& field, std::string_view text);

// The text without its trailing blanks (only blanks, nothing else).
std::string_view rtrim(std::string_view text);

// A line that holds nothing but blanks and tabs (or nothing at all).
bool blankline(std::string_view line);

// Compares two texts by byte value, the shorter one padded with blanks: -1, 0 or 1.
int cmppad(std::string_view a, std::string_view b);

} // namespace geodesy
