// Error, warning, progress and termination lines of the run, and file opening.
//
// Every report goes to the console (unit 6) first and is repeated on a second unit
// when that unit is greater than 0 and not 6. Texts are printed trimmed at both ends
// by firstnb and lastnb, and as printable shows them: what a report quotes of an input
// file (a damaged line, a name) never sends a control byte to the console or the summary.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace geodesy {

// " ERROR: " text "."
void errmsg(int lu2, std::string_view text);
// " WARNING: " text "."
void wrnmsg(int lu2, std::string_view text);
// Room for the text of a warning: " WARNING: " text "." is at most 80 characters.
inline constexpr std::size_t WRNROOM = 69;

// The text with each byte that cannot be printed (a tab, a control byte, a byte above 0x7E)
// shown as '?', so that what a user wrote never sends a control byte to the console or the
// summary, and a tab is not taken for the blank that it is not.
std::string printable(std::string_view text);

// Writes to unit lu a line of what an input file holds (an echo of a line, a name), shown as
// printable gives it.
void echoline(int lu, std::string_view text);

// The text of a warning that quotes what a user wrote: before, then word in double
// quotation marks, then after. Where the whole would pass the WRNROOM characters, the
// quoted word is cut and ends in "..." (never below those three dots), so the facts around
// it stay whole; its bytes show as printable gives them.
std::string wrnquote(std::string_view before, std::string_view word, std::string_view after = {});

// " WARNING: FILE " name ".": the first of two warnings about a file, which names it whole
// (a name of up to 64 characters fits the line); the second says what it holds. The name
// shows as printable gives it.
void wrnfile(int lu2, std::string_view name);

// " ERROR: IOSTAT=" ios(5) " OPENING LU=" lu(3) ", \"" name "\"."
void erropen(int lu2, int ios, int lu, std::string_view name);
// " ERROR: IOSTAT=" ios(5) " READING LU=" lu(3) ", \"" name "\"."
void errread(int lu2, int ios, int lu, std::string_view name);
// The line after errread that tells where the fault lies: " ERROR: LINE " line " OF " name ".",
// or, where a long name would pass 80 characters, " ERROR: FILE " name "." then
// " ERROR: LINE " line ".", so neither the name nor the number is cut. The name shows as
// printable gives it.
void errwhere(int lu2, std::string_view name, long line);
// Progress line: text in columns 2-56, " @ mm/dd/yy hh:mm:ss.hh" in columns 57-79.
void ttmsg(int lu2, std::string_view text);
// Termination line, then the stop text "0" (ios 0) or "1" on the console; the process
// ends with exit status 0 either way. The second unit is closed before the console gets
// the line: when its file could not be written whole, errwrite ends the run instead.
[[noreturn]] void endpgm(int lu2, int ios);

// A file that the system would not take: the console line
// " kolvane: write error, IOSTAT=" ios(5) ", LU=" lu(3) ", \"" name "\"", then the end of
// the process with exit status 0, without a termination line.
[[noreturn]] void errwrite(int ios, int lu, std::string_view name);

// Closes output unit lu; ends the run through errwrite when its file was not written whole.
void closeout(int lu);

// Position (from 1) of the first / last character that is not blank, tab, LF, VT, FF or
// 0x17; 1 when there is none.
int firstnb(std::string_view text);
int lastnb(std::string_view text);
// The text from its firstnb to its lastnb position (its first character when all blank).
std::string_view trimmed(std::string_view text);

// Current local date and time; sec holds whole seconds plus hundredths / 100.
void datim(int& year, int& month, int& day, int& hour, int& minute, double& sec);

// Clock used by datim; tests put a fixed one in place (nullptr: the system clock).
using datim_source = void (*)(int& year, int& month, int& day, int& hour, int& minute, double& sec);
void set_datim_source(datim_source src);

// Raises the number of files that may be open at once to 998, if the system allows it.
void sysinit();

// Opens unit lu with a record length, file name, status word and form word; returns 0
// or the status of the failed open.
int openlrg(int lu, int recl, std::string_view name, std::string_view status,
            std::string_view form);

} // namespace geodesy
