/*
 * Builds the run's report lines and sends most of them through emit, which passes them through
 * printable and writes them to the console and, when distinct, to a second unit. Dates and times
 * come from datim, which calls a clock installed by set_datim_source before it falls back to the
 * local system clock, so tests can fix the stamps. endpgm and errwrite end the process. closeout
 * hands a failed close to errwrite, and endpgm closes a summary unit before the console gets its
 * termination line.
 */
#include "messages.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>

#include "fixed.h"
#include "fmtout.h"
#include "units.h"

namespace geodesy {

namespace {

// Stays null until set_datim_source installs a clock.
datim_source clock_source = nullptr;

bool skipped(unsigned char c) {
    // CR (0x0D) is not among these, so a trailing CR counts as text for firstnb and lastnb.
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x17;
}

// Writes the line to the console, then to the second unit under the rule above.
void emit(int lu2, std::string_view text) {
    // The line is made printable once, and both units get the same text.
    const std::string line = printable(text);
    uwrite(LU_CONSOLE, line);
    // A second unit equal to the console would print the line twice.
    if (lu2 > 0 && lu2 != LU_CONSOLE)
        uwrite(lu2, line);
}

void two(std::string& s, int v) {
    putintz(s, v, 2, 2);
}

void ioline(int lu2, int ios, int lu, std::string_view name, std::string_view what) {
    std::string s = " ERROR: IOSTAT=";
    putint(s, ios, 5);
    s += what;
    putint(s, lu, 3);
    s += ", \"";
    // The name is only trimmed here; emit makes the whole line printable.
    s += trimmed(name);
    s += "\".";
    emit(lu2, s);
}

void clockdate(int& y, int& mo, int& d, int& h, int& mi, int& hundredths) {
    double sec;
    datim(y, mo, d, h, mi, sec);
    // A four-digit year keeps only its last two digits.
    y %= 100;
    // Seconds become whole hundredths, so 7.456 gives 746, which callers split as hs / 100 and hs
    // % 100.
    hundredths = int(std::lround(sec * 100.0));
}

} // namespace

std::string_view trimmed(std::string_view text) {
    if (text.empty())
        return text;
    const int a = firstnb(text), b = lastnb(text);
    if (b < a)
        return text.substr(std::size_t(a - 1), 1);
    // An all-blank text gives a = b = 1 and so returns its first character; "  x  " gives a 3, b 3
    // and returns "x".
    return text.substr(std::size_t(a - 1), std::size_t(b - a + 1));
}

std::string printable(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = c >= ' ' && c <= '~' ? c : '?';
    return s;
}

std::string wrnquote(std::string_view before, std::string_view word, std::string_view after) {
    constexpr std::size_t dots = 3;
    // used counts before, after and the two quotation marks. With before 20 and after 10, room is
    // 37, and a 50-character word keeps 34 characters plus "...", for 69 in all.
    const std::size_t used = before.size() + after.size() + 2;
    const std::size_t room = used < WRNROOM ? WRNROOM - used : 0;
    const bool cut = word.size() > room;
    // When room is 3 or less, nothing of the word is kept and only the dots appear.
    const std::size_t keep = cut ? (room > dots ? room - dots : 0) : word.size();
    std::string s(before);
    s += '"';
    s += printable(word.substr(0, keep));
    if (cut)
        s.append(dots, '.');
    s += '"';
    s += after;
    return s;
}

void echoline(int lu, std::string_view text) {
    uwrite(lu, printable(text));
}

int firstnb(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!skipped((unsigned char)text[i]))
            return int(i) + 1;
    return 1;
}

int lastnb(std::string_view text) {
    for (std::size_t i = text.size(); i > 0; --i)
        if (!skipped((unsigned char)text[i - 1]))
            return int(i);
    return 1;
}

void errmsg(int lu2, std::string_view text) {
    std::string s = " ERROR: ";
    s += trimmed(text);
    s += '.';
    emit(lu2, s);
}

void wrnmsg(int lu2, std::string_view text) {
    std::string s = " WARNING: ";
    s += trimmed(text);
    s += '.';
    emit(lu2, s);
}

void wrnfile(int lu2, std::string_view name) {
    wrnmsg(lu2, "FILE " + printable(trimmed(name)));
}

void erropen(int lu2, int ios, int lu, std::string_view name) {
    ioline(lu2, ios, lu, name, " OPENING LU=");
}

void errread(int lu2, int ios, int lu, std::string_view name) {
    ioline(lu2, ios, lu, name, " READING LU=");
}

void errwhere(int lu2, std::string_view name, long line) {
    const std::string file = printable(trimmed(name));
    const std::string at = "LINE " + std::to_string(line);
    if (at.size() + 4 + file.size() + 9 <= 80) {
        errmsg(lu2, at + " OF " + file);
        return;
    }
    errmsg(lu2, "FILE " + file);
    errmsg(lu2, at);
}

void ttmsg(int lu2, std::string_view text) {
    int y, mo, d, h, mi, hs;
    clockdate(y, mo, d, h, mi, hs);
    std::string s = " ";
    std::string_view t = trimmed(text);
    // The text is cut to 55 characters and padded to that width, so the stamp always starts in the
    // same column.
    putstr(s, t.substr(0, 55), 55);
    s += " @ ";
    two(s, mo), s += '/', two(s, d), s += '/', two(s, y);
    s += ' ';
    // The hundredths of datim are printed as two-digit seconds and two-digit hundredths.
    two(s, h), s += ':', two(s, mi), s += ':', two(s, hs / 100), s += '.', two(s, hs % 100);
    emit(lu2, s);
}

void endpgm(int lu2, int ios) {
    int y, mo, d, h, mi, hs;
    clockdate(y, mo, d, h, mi, hs);
    std::string s = " ";
    if (ios == 0) {
        s += "NORMAL TERMINATION AT ";
    } else {
        s += "TERMINATION WITH IOS=";
        putint(s, ios, 5);
        s += " AT ";
    }
    two(s, mo), s += '/', two(s, d), s += '/', two(s, y);
    s += ' ';
    two(s, h), s += ':', two(s, mi);
    // The summary first, so that the console never tells of an end the summary lacks; its
    // termination line is there whole or not at all.
    if (lu2 > 0 && lu2 != LU_CONSOLE) {
        uwrite(lu2, "");
        uwritewhole(lu2, s);
        closeout(lu2);
    }
    uwrite(LU_CONSOLE, "");
    uwrite(LU_CONSOLE, s);
    // The stop text is the only place an error termination shows, since the exit status below is 0
    // either way.
    uwrite(LU_CONSOLE, ios == 0 ? "0" : "1");
    uflushall();
    std::exit(0);
}

void errwrite(int ios, int lu, std::string_view name) {
    // This line bypasses emit: it reaches only the console, and the name is right-trimmed before
    // being made printable.
    std::string s = " kolvane: write error, IOSTAT=";
    putint(s, ios, 5);
    s += ", LU=";
    putint(s, lu, 3);
    s += ", \"";
    s += printable(rtrim(name));
    s += '"';
    uwrite(LU_CONSOLE, s);
    uflushall();
    // _Exit runs no exit handlers and flushes no streams, which is why uflushall comes first.
    std::_Exit(0);
}

void closeout(int lu) {
    // The name is copied before uclose so that errwrite can still report it.
    const std::string name(ufilename(lu));
    if (const int ios = uclose(lu); ios != 0)
        errwrite(ios, lu, name);
}

void set_datim_source(datim_source src) {
    clock_source = src;
}

void datim(int& year, int& month, int& day, int& hour, int& minute, double& sec) {
    if (clock_source) {
        clock_source(year, month, day, hour, minute, sec);
        return;
    }
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    // localtime_r fills tm with local time in the caller's own buffer.
    localtime_r(&t, &tm);
    // Only the milliseconds within the current second remain, cut to hundredths: 987 ms gives 98.
    const auto cs = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
    hour = tm.tm_hour;
    minute = tm.tm_min;
    sec = tm.tm_sec + double(cs) / 100.0;
}

void sysinit() {
    rlimit rl{};
    if (getrlimit(RLIMIT_NOFILE, &rl) == 0) {
        rlim_t want = 998;
        // The target never exceeds a finite hard limit. A soft limit already at the target is left
        // alone, and a failing setrlimit is ignored.
        if (rl.rlim_max != RLIM_INFINITY && rl.rlim_max < want)
            want = rl.rlim_max;
        if (rl.rlim_cur < want) {
            rl.rlim_cur = want;
            setrlimit(RLIMIT_NOFILE, &rl);
        }
    }
}

int openlrg(int lu, int recl, std::string_view name, std::string_view status,
            std::string_view form) {
    // The arguments are passed to uopen in its own order, with the record length last.
    return uopen(lu, name, status, form, recl);
}

} // namespace geodesy
