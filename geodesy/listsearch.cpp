/*
 * Implements every find-or-append member through one template, findapp. It scans the used entries
 * in order and appends on a miss, so the members differ only in their match test and in how an
 * appended entry is written. The case- and blank-blind members build the value's normalised copy
 * once per call and normalise each entry inside the test. Entries are therefore kept in their
 * stored form and compared only in the normalised one.
 */
#include "listsearch.h"

#include <algorithm>

#include "fixed.h"
#include "messages.h"
#include "stationid.h"
#include "words.h"

namespace geodesy {

namespace {

// Case-blind copies are cut here, so two texts that differ only past character 132 compare equal
// in the upper-casing members.
constexpr std::size_t UCOPY = 132; // length of the upper-cased copies

// The search and append shared by every member: eq(value, entry) tells a match,
// store(entry, value) writes an appended entry.
template <class T, class V, class Eq, class Store>
int findapp(const V& value, int iapp, int& n, std::span<T> list, int nmax, Eq eq, Store store) {
    const int size = int(list.size());
    // A count beyond the span is searched only to the span's end, and a negative n searches
    // nothing, because the loop runs from 1 to used.
    const int used = std::min(n, size);
    for (int i = 1; i <= used; ++i)
        if (eq(value, list[i - 1]))
            return i;
    // A miss is appended only with room in both nmax and the span: n 5, nmax 10 and a span of 5
    // return 0.
    if (iapp == 0 || n < 0 || n >= nmax || n >= size)
        return 0;
    store(list[n], value);
    // The entry goes at index n, then n grows and is returned as its position: n 3 writes list[3]
    // and returns 4.
    return ++n;
}

// Upper-cased copy of at most UCOPY characters.
std::string upper(std::string_view s) {
    std::string c(s.substr(0, std::min(s.size(), UCOPY)));
    ucase(c, int(c.size()));
    return c;
}

bool eqpad(std::string_view v, std::string_view e) {
    return cmppad(v, e) == 0;
}

// A value at least as long as the entry is compared on the entry's length.
bool eqlead(std::string_view v, std::string_view e) {
    // Value "ABCDEF" against entry "ABC" compares "ABC" with "ABC" and matches; value "AB" stays
    // whole and, padded, differs from "ABC".
    return eqpad(v.substr(0, std::min(v.size(), e.size())), e);
}

// The shorter text equals the beginning of the longer.
bool eqprefix(std::string_view a, std::string_view b) {
    // Either side may be the shorter: "AB" matches an entry "ABCD", and "ABCD" matches an entry
    // "AB".
    return a.size() <= b.size() ? b.starts_with(a) : a.starts_with(b);
}

void storeval(std::string& entry, std::string_view v) {
    setfixed(entry, v);
}

void storefront(std::string& entry, std::string_view v) {
    // firstnb gives 1 for an all-blank value, so such a value is stored whole.
    setfixed(entry, v.substr(std::size_t(firstnb(v) - 1)));
}

void storeid(std::string& entry, std::string_view v) {
    int pos = 1;
    std::string id;
    // The identifier is read from position 1, and its normal form, not the raw value, becomes the
    // entry.
    rdidseq(pos, v, id);
    setfixed(entry, id);
}

using Texts = std::span<std::string>;

} // namespace

int absq(int value, int iapp, int& n, std::span<int> list, int nmax) {
    return findapp(
        value, iapp, n, list, nmax, [](int v, int e) { return v == e; },
        [](int& e, int v) { e = v; });
}

int absqc(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    return findapp(value, iapp, n, list, nmax, eqpad, storeval);
}

int absqcl(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    return findapp(value, iapp, n, list, nmax, eqlead, storeval);
}

int absqcu(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    const std::string v = upper(value);
    // The test ignores findapp's value argument and uses the captured copy, while storeval still
    // writes the value in its own case.
    return findapp(
        value, iapp, n, list, nmax,
        [&v](std::string_view, std::string_view e) { return eqlead(v, upper(e)); }, storeval);
}

int absqct(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    const std::string_view v = trimmed(value);
    // Only the comparison is trimmed; storefront drops the leading blanks of the stored value, and
    // setfixed cuts or pads the rest.
    return findapp(
        value, iapp, n, list, nmax,
        [v](std::string_view, std::string_view e) { return eqprefix(v, trimmed(e)); }, storefront);
}

int absqctu(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    const std::string v = upper(trimmed(value));
    return findapp(
        value, iapp, n, list, nmax,
        [&v](std::string_view, std::string_view e) { return eqprefix(v, upper(trimmed(e))); },
        storefront);
}

int absqck(std::string_view value, int iapp, int& n, Texts list, int nmax, int k) {
    const std::string v = upper(value);
    return findapp(
        value, iapp, n, list, nmax,
        [&v, k](std::string_view, std::string_view e) {
            // With k 4, value "ab" and entry "ABCDEF", m is 2 and "AB" equals "AB". A k of 0 gives
            // m 0, so empty equals empty and the first used entry matches.
            const std::size_t m =
                std::min({std::size_t(std::max(k, 0)), v.size(), e.size(), UCOPY});
            // v is already upper-cased, so only the entry's first m characters need upper-casing.
            return std::string_view(v).substr(0, m) == upper(e.substr(0, m));
        },
        storeval);
}

int absqid(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    return findapp(
        value, iapp, n, list, nmax,
        [](std::string_view v, std::string_view e) { return cmpid(v, e) == 0; }, storeid);
}

int absq1id(std::string_view value, int iapp, int& n, Texts list, int nmax) {
    return findapp(
        value, iapp, n, list, nmax,
        [](std::string_view v, std::string_view e) { return cmp1id(v, e) == 0; }, storeid);
}

} // namespace geodesy
