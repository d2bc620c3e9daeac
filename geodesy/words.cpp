#include "words.h"

#include <cmath>

#include "fields.h"
#include "fixed.h"

namespace geodesy {

namespace {

bool tokensep(char c) {
    return c == ' ' || c == '$' || c == ';';
}

// A count or position argument held to the text, so a caller's slip reads nothing outside.
int within(std::string_view text, int n) {
    if (n < 0)
        return 0;
    return std::size_t(n) > text.size() ? int(text.size()) : n;
}

// Moves the 26 ASCII letters from the case starting at from to the one starting at to.
void recase(std::string& text, int count, char from, char to) {
    const int n = within(text, count);
    for (int i = 0; i < n; ++i) {
        char& c = text[std::size_t(i)];
        if (c >= from && c <= from + 25)
            c = char(c - from + to);
    }
}

// A whole v as an int, held at the ends of the int range (NaN gives 0).
int narrowed(double v) {
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

} // namespace

int itrunc(double v) {
    return narrowed(std::trunc(v));
}

int nint(double v) {
    return narrowed(std::round(v));
}

bool numtok(std::string_view token, double& value) {
    const std::string_view t = token.substr(0, 80);
    value = 0.0;
    // A fixed-column field of a sign alone reads as 0; a word of a free-format line is a
    // number only with a digit in it, so that a lone '+' or '-' is never taken as 0 unnamed.
    if (t.find_first_of("0123456789") == std::string_view::npos)
        return false;
    double v = 0.0;
    if (fldreal(t, 1, int(t.size()), 0, v) != 0)
        return false;
    value = v;
    return true;
}

std::string_view nexttok(int& pos, std::string_view text) {
    if (pos < 0)
        return {};
    if (pos == 0)
        pos = 1;
    const int n = int(text.size());
    while (pos <= n && tokensep(text[std::size_t(pos - 1)]))
        ++pos;
    if (pos > n) {
        pos = -1;
        return {};
    }
    const int start = pos;
    while (pos <= n && !tokensep(text[std::size_t(pos - 1)]))
        ++pos;
    const std::string_view token = text.substr(std::size_t(start - 1), std::size_t(pos - start));
    if (pos > n)
        pos = -1;
    return token;
}

// Next number from pos; a token that does not convert gives 0 and is still passed over.
double rdnumb(int& pos, std::string_view text) {
    const std::string_view token = nexttok(pos, text);
    double v = 0.0;
    if (!token.empty())
        numtok(token, v);
    return v;
}

int nwords(std::string_view text, int count) {
    const int n = within(text, count);
    int words = 0;
    bool between = true;
    for (int i = 0; i < n; ++i) {
        if (text[std::size_t(i)] == ' ') {
            between = true;
        } else if (between) {
            ++words;
            between = false;
        }
    }
    return words;
}

int nextch(int& pos, std::string_view text) {
    if (pos < 0)
        return -1;
    if (pos == 0)
        pos = 1;
    for (int i = pos; i <= int(text.size()); ++i)
        if (!tokensep(text[std::size_t(i - 1)]))
            return i;
    return -1;
}

int nextsp(std::string_view text, int pos) {
    if (pos < 1)
        return -1;
    for (int i = pos; i <= int(text.size()); ++i)
        if (text[std::size_t(i - 1)] == ' ')
            return i;
    return -1;
}

// Walks back from pos; trailing blanks are passed over, then the first separator or
// inner blank ends the name. The name runs to the end of the whole path field.
void spltfn(std::string_view path, int pos, std::string& name) {
    setfixed(name, path);
    bool seen = false;
    for (int i = within(path, pos); i >= 1; --i) {
        const char c = path[std::size_t(i - 1)];
        if (c == '\\' || c == ':' || c == '/' || (c == ' ' && seen)) {
            setfixed(name, path.substr(std::size_t(i)));
            return;
        }
        if (c != ' ')
            seen = true;
    }
}

void ucase(std::string& text, int count) {
    recase(text, count, 'a', 'A');
}

void lcase(std::string& text, int count) {
    recase(text, count, 'A', 'a');
}

} // namespace geodesy
