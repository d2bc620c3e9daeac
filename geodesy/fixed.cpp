/*
 * Keeps texts at a fixed length by cutting or blank-padding, strips trailing blanks, tests for
 * blank lines and compares texts as if padded with blanks. The functions share no state.
 */
#include "fixed.h"

namespace geodesy {

std::string fixed(std::string_view text, std::size_t n) {
    std::string s(n, ' ');
    s.replace(0, text.size() < n ? text.size() : n, text.substr(0, n));
    return s;
}

void setfixed(std::string& field, std::string_view text) {
    const std::size_t n = field.size();
    const std::size_t k = text.size() < n ? text.size() : n;
    field.replace(0, k, text.substr(0, k));
    // Blanks the rest of the field, so a shorter text leaves no tail of the old value: "ABCD" set
    // to "X" becomes "X   ".
    field.replace(k, n - k, n - k, ' ');
}

std::string_view rtrim(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && text[e - 1] == ' ')
        --e;
    return text.substr(0, e);
}

bool blankline(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

int cmppad(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return 0;
}

} // namespace geodesy
