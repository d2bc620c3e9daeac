#include "stationid.h"

#include <algorithm>

#include "fixed.h"

namespace geodesy {

namespace {

bool issep(char c) {
    return c == ' ' || c == '$' || c == ';';
}
bool isletter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isdigit09(char c) {
    return c >= '0' && c <= '9';
}

// The next word at or after index i (from 0) as [b, e); false when only separators remain.
bool nextword(std::string_view t, std::size_t i, std::size_t& b, std::size_t& e) {
    while (i < t.size() && issep(t[i]))
        ++i;
    if (i >= t.size())
        return false;
    b = i;
    while (i < t.size() && !issep(t[i]))
        ++i;
    e = i;
    return true;
}

bool isletterpart(std::string_view w) {
    return w.size() <= 2 && (w == "0" || std::all_of(w.begin(), w.end(), isletter));
}

bool isnumberpart(std::string_view w) {
    return w.size() <= 4 && std::all_of(w.begin(), w.end(), isdigit09);
}

// Writes word right-aligned into columns col .. col + w - 1 (from 0) of field; a longer
// word gives its first w characters.
void rjust(std::string& field, std::size_t col, std::size_t w, std::string_view word) {
    const std::size_t k = std::min(w, word.size());
    field.replace(col + w - k, k, word.substr(0, k));
}

enum class Scan { none, badname, ok };

// The accepted parts of one identifier (empty when missing or rejected), and the position
// (from 1) where the next read starts: after the last part taken, -1 at the end.
struct IdWords {
    std::string_view name, letter, number;
    int next = -1;
};

Scan scanid(std::string_view t, std::size_t from, IdWords& id) {
    id = {};
    std::size_t b, e;
    if (!nextword(t, from, b, e))
        return Scan::none;
    if (e - b != 4)
        return Scan::badname;
    id.name = t.substr(b, e - b);
    // A part that ends at e leaves the next read at e + 1, or -1 when nothing follows.
    const auto after = [&](std::size_t end) { return end >= t.size() ? -1 : int(end) + 1; };
    id.next = after(e);
    std::size_t last = e;
    if (!nextword(t, last, b, e)) {
        id.next = -1;
        return Scan::ok;
    }
    if (!isletterpart(t.substr(b, e - b)))
        return Scan::ok;
    id.letter = t.substr(b, e - b);
    id.next = after(e);
    last = e;
    if (!nextword(t, last, b, e)) {
        id.next = -1;
        return Scan::ok;
    }
    if (!isnumberpart(t.substr(b, e - b)))
        return Scan::ok;
    id.number = t.substr(b, e - b);
    id.next = after(e);
    return Scan::ok;
}

// The comparison form: a name of 4, a letter part of 1 and a number part of 2 characters.
struct CmpForm {
    std::string name = "    ", letter = " ", number = "  ";
};

CmpForm cmpform(std::string_view id) {
    CmpForm f;
    spltid(id, f.name, f.letter, f.number);
    return f;
}

bool isblank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

} // namespace

void spltid(std::string_view id, std::string& name, std::string& letter, std::string& number) {
    IdWords w; // parts stay empty when the identifier is rejected
    scanid(id, 0, w);
    setfixed(name, w.name);
    setfixed(letter, w.letter);
    setfixed(number, "");
    rjust(number, 0, number.size(), w.number);
}

void rdidseq(int& pos, std::string_view text, std::string& id) {
    id.assign(12, ' ');
    if (pos < 0)
        return;
    if (pos == 0)
        pos = 1;
    IdWords w;
    const Scan s = std::size_t(pos) > text.size() ? Scan::none : scanid(text, pos - 1, w);
    if (s == Scan::none)
        pos = -1;
    if (s != Scan::ok)
        return;
    pos = w.next;
    id.replace(0, 4, w.name);
    // The letter part starts in column 6 (a single letter right-aligned in 5-6). The number
    // stays right-aligned in 7-9 only where a blank is left before it: a two-letter part or
    // a number of three digits would join the words, and the form would not read back.
    id.replace(5, w.letter.size(), w.letter);
    const std::string_view number = w.number.substr(0, 3);
    const std::size_t col = std::max(9 - number.size(), 6 + w.letter.size());
    id.replace(col, number.size(), number);
}

int cmpid(std::string_view id1, std::string_view id2) {
    const CmpForm a = cmpform(id1), b = cmpform(id2);
    if (const int c = cmppad(a.name, b.name))
        return c;
    if (const int c = cmppad(a.letter, b.letter))
        return c;
    return cmppad(a.number, b.number);
}

int cmp1id(std::string_view id1, std::string_view id2) {
    const CmpForm a = cmpform(id1), b = cmpform(id2);
    if (isblank(a.name))
        return -1;
    const int cn = cmppad(a.name, b.name);
    if (cn < 0)
        return -1;
    if (isblank(b.name))
        return 1;
    if (cn > 0)
        return 1;
    if (isblank(a.letter) || isblank(b.letter))
        return 0;
    if (const int c = cmppad(a.letter, b.letter))
        return c;
    if (isblank(a.number) || isblank(b.number))
        return 0;
    return cmppad(a.number, b.number);
}

} // namespace geodesy
