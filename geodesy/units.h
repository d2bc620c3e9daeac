// The unit table: numbered files opened with a status, a form and a record length, read
// and written record by record, with an integer status returned by every operation.
//
// Formatted records are text lines. A read delivers one line without its line feed (a
// carriage return before it is kept: callers decide what it means). A write ends the line
// with CR LF on files and with LF on the console, unit 6.
// Unformatted records are framed by their byte count as a 4-byte little-endian integer
// before and after the data.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace geodesy {

constexpr int LU_CONSOLE = 6;
constexpr int MAXUNIT = 999;

// Statuses besides 0 (success), IOS_EOF and the system's errno of a failed open.
constexpr int IOS_EOF = -1;         // end of file met by a read
constexpr int IOS_NOTOPEN = 5001;   // unit number not connected to a file, or out of range
constexpr int IOS_WRONGFORM = 5002; // formatted operation on an unformatted unit, or back
constexpr int IOS_BADWORD = 5003;   // status or form word not known
constexpr int IOS_READFAIL = 5005;  // the system refused a read
constexpr int IOS_BADFRAME = 5006;  // unformatted record with broken length words
constexpr int IOS_SHORTREC = 5008;  // unformatted record shorter than the items read
constexpr int IOS_BADVALUE = 5010;  // field or free-format item that does not convert
constexpr int IOS_WRITEFAIL = 5020; // the system refused a write

// Opens unit lu on the file name (trailing blanks are not part of it). status: "OLD"
// (must exist; opened for reading), "NEW" (must not exist), "UNKNOWN" or "REPLACE"
// (created or emptied; opened for writing). form: "FORMATTED" or "UNFORMATTED". recl is
// the longest record the file may hold (0: no limit); it only limits unformatted writes.
// A unit already open is closed first. Returns 0 or the system's errno.
int uopen(int lu, std::string_view name, std::string_view status = "OLD",
          std::string_view form = "FORMATTED", int recl = 0);

// Closes unit lu; closing a unit that is not open is no fault. Returns 0, or
// IOS_WRITEFAIL when a write to the unit since its open, the writing out of its last
// buffered records or the close itself was refused: only then is the file known whole.
int uclose(int lu);

// Back to the first record of unit lu.
int urewind(int lu);

bool uisopen(int lu);

// Name of the file open on unit lu, without trailing blanks; empty when it is not open.
std::string_view ufilename(int lu);

// Reads the next formatted record into field, which keeps its length: a longer line is
// cut, a shorter one padded with blanks. On a failed read the field is unchanged.
int uread(int lu, std::string& field);

// Reads the next formatted record and gives a view of the whole line (no copy); the view
// stays valid until the next operation on the unit.
int uread(int lu, std::string_view& line);

// Reads the next formatted record as a text line: the carriage return of a CR LF line
// end is dropped (files written on Windows).
int ureadtext(int lu, std::string_view& line);

// Writes one formatted record. Once a write to a unit was refused, every later write to
// it is refused as well, so the file never holds records after a gap.
int uwrite(int lu, std::string_view line);

// Writes one formatted record that the file holds whole or not at all: the records buffered
// before it are written out first, then the record by itself; when the system takes only
// part of it, the file is cut back to where it began. A refusal counts as a refused write.
// On a file that is not a regular file (a pipe, a terminal, a device) the record is
// written as uwrite writes it.
int uwritewhole(int lu, std::string_view line);

// Reads numbers in free format: items separated by blanks, tabs or commas, starting on a
// new record and going on over as many records as the n items need; the rest of the last
// record is dropped. A slash ends the read and leaves the remaining items unchanged.
// Integers must be written without a decimal point or exponent. Returns IOS_BADVALUE for
// an item that does not convert ("nan" and "inf" do not, nor a value beyond the range).
int ureadlist(int lu, double* vals, int n);
int ureadlist(int lu, int* vals, int n);

// Writes one unformatted record of n bytes; refused after a refused write, as uwrite.
int uwriteu(int lu, const void* data, std::size_t n);

// Reads one unformatted record into buf: got receives the record length; a record longer
// than cap fills buf and the rest of it is skipped.
int ureadu(int lu, void* buf, std::size_t cap, std::size_t& got);

// Records read from unit lu since it was opened or rewound: the line a warning names.
long ureadcount(int lu);

// Writes out every buffered record of every open unit and of the console; a refusal
// counts as a refused write of that unit.
void uflushall();

// A program that cannot go on once one of its files lost records names a routine here: it
// is called at the first write of a unit (the console aside) that the system refuses, that
// is at the writing out of the unit's buffer that is not taken whole, with the status, the
// unit and its file name. Without one (the default) the write only returns its status.
using writefail_handler = void (*)(int ios, int lu, std::string_view name);
void usetwritefail(writefail_handler handler);

// Closes every unit (tests use it between cases).
void ucloseall();

} // namespace geodesy
