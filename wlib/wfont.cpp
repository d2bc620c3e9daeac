/*
 * Parses "size.family": the digits before the first dot must form a positive point size, so "8.MS
 * Sans Serif" gives family "MS Sans Serif" at 8 points.
 */
#include "wfont.h"

#include <charconv>

bool WFont::Create(const WString& name) {
    const std::string& s = name.str();
    auto dot = s.find('.');
    if (dot == std::string::npos)
        return false;
    int points = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + dot, points);
    if (ec != std::errc() || end != s.data() + dot || points <= 0)
        return false;
    font_ = QFont(QString::fromStdString(s.substr(dot + 1)), points);
    return true;
}
