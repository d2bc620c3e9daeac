// Words and numbers in fixed-length text lines. Positions count from 1.
// Token separators of rdnumb and nextch: blank, '$' and ';'. Word separator of nwords and
// nextsp: the blank alone. A tab separates nothing.
#pragma once
#include <string>
#include <string_view>

namespace geodesy {

// Next number of text from pos; pos moves past it, or becomes -1 after the end.
double rdnumb(int& pos, std::string_view text);

// Next token of text from pos, as rdnumb takes it (a view into text; empty when none is
// left); pos moves past it, or becomes -1 after the end.
std::string_view nexttok(int& pos, std::string_view text);

// Value of one number token under the rules of rdnumb: optional sign, digits with at most
// one decimal point, optional exponent; no implied decimals; only the first 80 characters
// count. False (value 0) when the token does not convert, a token without a digit (a sign
// alone, an empty token) included.
bool numtok(std::string_view token, double& value);

// A number read from text as an int: cut towards zero (itrunc) or rounded to the nearest,
// halves away from zero (nint). Values beyond the int range stop at its ends; NaN gives 0.
int itrunc(double v);
int nint(double v);

// Blank-separated words among the first count characters.
int nwords(std::string_view text, int count);

// First position at or after pos that is not a token separator, or -1; a pos of 0 is
// changed to 1 in the caller's variable.
int nextch(int& pos, std::string_view text);

// First position at or after pos that holds a blank, or -1.
int nextsp(std::string_view text, int pos);

// File-name part of path, scanning back from position pos: the text after the last
// '\', ':' or '/' (this system runs where '/' separates directories), or after an inner
// blank. name keeps its length (cut or blank-padded).
void spltfn(std::string_view path, int pos, std::string& name);

// Upper / lower case of the ASCII letters among the first count characters.
void ucase(std::string& text, int count);
void lcase(std::string& text, int count);

} // namespace geodesy
