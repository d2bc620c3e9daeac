// Antenna names of the station files mapped to the canonical antenna type names.
#pragma once
#include <string>
#include <string_view>

namespace obsmerge {

// The canonical name of the antenna name (cut or padded to 20 characters and upper-cased)
// when the fixed name table holds it as a key, else the upper-cased name itself; always
// 20 characters, blank-padded.
std::string anttab(std::string_view name);

} // namespace obsmerge
