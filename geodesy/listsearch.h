// Find-or-append: look a value up among the n used entries of a list (entry k is
// list[k - 1]) and, when it is missing and iapp is not 0, append it while n is below
// nmax. Each returns the position (from 1) of the first matching entry, the position of
// the appended entry, or 0 (not found and not appended; list and n unchanged). n never
// grows past the list's own size.
//
// Text lists hold fixed-length entries of one element length (the entries' own
// length); an appended entry keeps that length (the stored text cut or blank-padded).
// The upper-casing members compare upper-cased copies of at most 132 characters.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace geodesy {

// Integers: equal values.
int absq(int value, int iapp, int& n, std::span<int> list, int nmax);

// Texts equal, the shorter side padded with blanks.
int absqc(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// As absqc, but a value at least as long as the entry matches when its first
// entry-length characters equal the entry.
int absqcl(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// As absqcl, ignoring the case of ASCII letters; the value is stored in its own case.
int absqcu(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// Both texts trimmed (firstnb to lastnb); the shorter trimmed text equals the beginning
// of the longer. Stores the value from its first non-blank character on.
int absqct(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// As absqct, ignoring the case of ASCII letters.
int absqctu(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// The first m characters equal ignoring case, m the smallest of k, the value's length
// and the entry's length (a k below 1 compares nothing, so the first entry matches).
int absqck(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax, int k);

// Station identifiers equal under cmpid; stores the rdidseq normal form.
int absqid(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

// Station identifiers matching under cmp1id (blank parts are wildcards); stores the
// rdidseq normal form.
int absq1id(std::string_view value, int iapp, int& n, std::span<std::string> list, int nmax);

} // namespace geodesy
