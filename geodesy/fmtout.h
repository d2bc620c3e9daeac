// Fixed-width number writers. Each appends exactly w characters to out: the number
// right-aligned, or w asterisks when it does not fit.
#pragma once
#include <string>
#include <string_view>

namespace geodesy {

// Integer in w columns.
void putint(std::string& out, long long v, int w);

// Integer in w columns with at least m digits (leading zeros).
void putintz(std::string& out, long long v, int w, int m);

// Fixed-point value in w columns with d decimals; the 0 before the point is left out
// when the field is one column short for it.
void putfix(std::string& out, double v, int w, int d);

// Exponent form in w columns: sign or blank, "0.", d digits, "E", sign, two exponent
// digits (three digits without the letter E when the exponent is beyond 99). Up to
// MAXEXPD digits; more give asterisks.
inline constexpr int MAXEXPD = 100;
void putexp(std::string& out, double v, int w, int d);

// Text cut or blank-padded to w columns.
void putstr(std::string& out, std::string_view s, int w);

} // namespace geodesy
