#include "units.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fixed.h"

namespace geodesy {

namespace {

constexpr std::size_t CHUNK = 1 << 16;
// Write buffer of a unit: large files go out in few system writes.
constexpr std::size_t WCHUNK = 1 << 18;

struct Unit {
    std::FILE* f = nullptr;
    bool formatted = true;
    bool writing = false;
    std::size_t recl = 0;
    std::vector<char> buf; // read buffer; bytes [pos, len) not yet consumed
    std::size_t pos = 0, len = 0;
    bool eof = false;
    bool failed = false; // the last read was refused by the system
    long nread = 0;
    std::unique_ptr<char[]> wbuf; // the stream's buffer, kept for the unit's next file
    int werr = 0; // first refused write since the open: later writes are refused too
    std::string name;

    // A file still open at the end of the process is closed before its buffer goes.
    ~Unit() {
        if (f)
            std::fclose(f);
    }
};

std::unique_ptr<Unit> units[MAXUNIT + 1];

writefail_handler on_writefail = nullptr;

// The system refused a write to unit lu: every later write is refused too, and the
// program's handler, if any, hears of it now.
void refused(Unit& u, int lu) {
    if (u.werr)
        return;
    u.werr = IOS_WRITEFAIL;
    if (on_writefail)
        on_writefail(u.werr, lu, u.name);
}

Unit* unit(int lu) {
    if (lu < 0 || lu > MAXUNIT || lu == LU_CONSOLE)
        return nullptr;
    Unit* u = units[lu].get();
    return (u && u->f) ? u : nullptr;
}

bool same_word(std::string_view a, std::string_view word) {
    a = rtrim(a);
    if (a.size() != word.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != word[i])
            return false;
    }
    return true;
}

// Reads up to n bytes into dst; a read that the system refuses is not the end of the file.
std::size_t readsome(Unit& u, char* dst, std::size_t n) {
    const std::size_t got = std::fread(dst, 1, n, u.f);
    u.failed = got == 0 && std::ferror(u.f);
    if (u.failed)
        std::clearerr(u.f);
    else if (got == 0)
        u.eof = true;
    return got;
}

// Makes at least one unread byte available; false at the end of the file or when the
// read failed.
bool fill(Unit& u) {
    if (u.pos < u.len)
        return true;
    if (u.eof)
        return false;
    if (u.buf.size() < CHUNK)
        u.buf.resize(CHUNK);
    u.pos = 0;
    u.len = readsome(u, u.buf.data(), u.buf.size());
    return u.len > 0;
}

// The next line of a formatted unit, without its line feed.
int nextline(Unit& u, std::string_view& line) {
    if (!fill(u))
        return u.failed ? IOS_READFAIL : IOS_EOF;
    for (;;) {
        const char* start = u.buf.data() + u.pos;
        const void* nl = std::memchr(start, '\n', u.len - u.pos);
        if (nl) {
            const std::size_t n = std::size_t(static_cast<const char*>(nl) - start);
            line = std::string_view(start, n);
            u.pos += n + 1;
            ++u.nread;
            return 0;
        }
        // The line runs past the buffered bytes: move them to the front and read more.
        const std::size_t have = u.len - u.pos;
        if (u.pos > 0) {
            std::memmove(u.buf.data(), u.buf.data() + u.pos, have);
        } else if (have == u.buf.size()) {
            u.buf.resize(u.buf.size() * 2);
        }
        u.pos = 0;
        u.len = have;
        std::size_t got = 0;
        if (!u.eof) {
            got = readsome(u, u.buf.data() + have, u.buf.size() - have);
            if (u.failed)
                return IOS_READFAIL;
        }
        u.len = have + got;
        if (got == 0) {
            // Last line without a line feed.
            line = std::string_view(u.buf.data(), have);
            u.pos = u.len;
            ++u.nread;
            return 0;
        }
    }
}

bool readbytes(Unit& u, void* dst, std::size_t n) {
    char* d = static_cast<char*>(dst);
    while (n > 0) {
        if (!fill(u))
            return false;
        std::size_t k = u.len - u.pos;
        if (k > n)
            k = n;
        if (d) {
            std::memcpy(d, u.buf.data() + u.pos, k);
            d += k;
        }
        u.pos += k;
        n -= k;
    }
    return true;
}

std::uint32_t le32(const unsigned char* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

// Free-format items of the records of a unit, one after the other.
struct ListScan {
    Unit& u;
    std::string_view line{};
    std::size_t p = 0;
    bool have = false;

    static bool sep(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

    // Next item; status 0, IOS_EOF, or 1 when a slash ended the list.
    int next(std::string_view& item) {
        for (;;) {
            if (!have) {
                int ios = nextline(u, line);
                if (ios != 0)
                    return ios;
                have = true;
                p = 0;
            }
            while (p < line.size() && sep(line[p]))
                ++p;
            if (p >= line.size()) {
                have = false;
                continue;
            }
            if (line[p] == '/')
                return 1;
            std::size_t e = p;
            while (e < line.size() && !sep(line[e]) && line[e] != '/')
                ++e;
            item = line.substr(p, e - p);
            p = e;
            return 0;
        }
    }
};

template <class T> int readlist(int lu, T* vals, int n) {
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (!u->formatted)
        return IOS_WRONGFORM;
    ListScan scan{*u};
    for (int i = 0; i < n; ++i) {
        std::string_view item;
        const int ios = scan.next(item);
        if (ios == 1)
            return 0;
        if (ios != 0)
            return ios;
        T v{};
        const char* b = item.data();
        const char* e = item.data() + item.size();
        if (*b == '+')
            ++b;
        std::from_chars_result r;
        if constexpr (std::is_same_v<T, double>) {
            // Fortran exponent letters D and d read like E.
            char tmp[96];
            const std::size_t k = std::size_t(e - b);
            if (k == 0 || k >= sizeof tmp)
                return IOS_BADVALUE;
            for (std::size_t j = 0; j < k; ++j)
                tmp[j] = (b[j] == 'D' || b[j] == 'd') ? 'e' : b[j];
            r = std::from_chars(tmp, tmp + k, v);
            // The library also reads "nan" and "inf", which no input of ours writes.
            if (r.ec != std::errc() || r.ptr != tmp + k || !std::isfinite(v))
                return IOS_BADVALUE;
        } else {
            r = std::from_chars(b, e, v);
            if (r.ec != std::errc() || r.ptr != e)
                return IOS_BADVALUE;
        }
        vals[i] = v;
    }
    return 0;
}

} // namespace

int uopen(int lu, std::string_view name, std::string_view status, std::string_view form, int recl) {
    if (lu < 0 || lu > MAXUNIT || lu == LU_CONSOLE)
        return IOS_NOTOPEN;
    bool formatted;
    if (same_word(form, "FORMATTED"))
        formatted = true;
    else if (same_word(form, "UNFORMATTED"))
        formatted = false;
    else
        return IOS_BADWORD;
    const char* mode;
    if (same_word(status, "OLD"))
        mode = "rb";
    else if (same_word(status, "NEW"))
        mode = "wxb";
    else if (same_word(status, "UNKNOWN") || same_word(status, "REPLACE"))
        mode = "wb";
    else
        return IOS_BADWORD;

    uclose(lu);
    std::string path(rtrim(name));
    if (path.empty())
        return ENOENT;
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return errno ? errno : ENOENT;
    if (!units[lu])
        units[lu] = std::make_unique<Unit>();
    Unit& u = *units[lu];
    u.f = f;
    u.formatted = formatted;
    u.writing = mode[0] == 'w';
    u.recl = recl > 0 ? std::size_t(recl) : 0;
    u.pos = u.len = 0;
    u.eof = false;
    u.failed = false;
    u.nread = 0;
    u.werr = 0;
    u.name = path;
    if (u.writing) {
        if (!u.wbuf)
            u.wbuf = std::make_unique_for_overwrite<char[]>(WCHUNK);
        std::setvbuf(f, u.wbuf.get(), _IOFBF, WCHUNK);
    }
    return 0;
}

int uclose(int lu) {
    Unit* u = unit(lu);
    if (!u)
        return 0;
    int ios = u->werr;
    if (std::fclose(u->f) != 0 && u->writing && ios == 0)
        ios = IOS_WRITEFAIL;
    u->f = nullptr;
    return ios;
}

int urewind(int lu) {
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (std::fflush(u->f) != 0 && u->writing)
        refused(*u, lu);
    std::rewind(u->f);
    u->pos = u->len = 0;
    u->eof = false;
    u->nread = 0;
    return 0;
}

bool uisopen(int lu) {
    return lu == LU_CONSOLE || unit(lu) != nullptr;
}

std::string_view ufilename(int lu) {
    const Unit* u = unit(lu);
    return u ? std::string_view(u->name) : std::string_view();
}

int uread(int lu, std::string_view& line) {
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (!u->formatted)
        return IOS_WRONGFORM;
    if (u->writing)
        return IOS_EOF;
    return nextline(*u, line);
}

int uread(int lu, std::string& field) {
    std::string_view line;
    const int ios = uread(lu, line);
    if (ios == 0)
        setfixed(field, line);
    return ios;
}

int ureadtext(int lu, std::string_view& line) {
    const int ios = uread(lu, line);
    if (ios == 0 && !line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return ios;
}

int uwrite(int lu, std::string_view line) {
    if (lu == LU_CONSOLE) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (!u->formatted)
        return IOS_WRONGFORM;
    if (u->werr)
        return u->werr;
    if (std::fwrite(line.data(), 1, line.size(), u->f) != line.size() ||
        std::fputs("\r\n", u->f) < 0)
        refused(*u, lu);
    return u->werr;
}

int uwritewhole(int lu, std::string_view line) {
    Unit* u = unit(lu);
    // Only a regular file has a position to cut back to; a pipe, a terminal or a device
    // takes the record as any other.
    struct stat st;
    if (!u || !u->formatted || u->werr || fstat(fileno(u->f), &st) != 0 || !S_ISREG(st.st_mode))
        return uwrite(lu, line);
    // What is buffered goes out first: a refusal there leaves the record unwritten.
    if (std::fflush(u->f) != 0) {
        refused(*u, lu);
        return u->werr;
    }
    const int fd = fileno(u->f);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    std::string rec(line);
    rec += "\r\n";
    std::size_t done = 0;
    while (at >= 0 && done < rec.size()) {
        const ssize_t n = ::write(fd, rec.data() + done, rec.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    if (done == rec.size()) {
        std::fseek(u->f, 0, SEEK_END); // the stream goes on after the record
        return 0;
    }
    // Taken in part: the file ends where the record would have begun.
    if (at >= 0 && ftruncate(fd, at) == 0)
        lseek(fd, at, SEEK_SET);
    refused(*u, lu);
    return u->werr;
}

int ureadlist(int lu, double* vals, int n) {
    return readlist(lu, vals, n);
}
int ureadlist(int lu, int* vals, int n) {
    return readlist(lu, vals, n);
}

int uwriteu(int lu, const void* data, std::size_t n) {
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (u->formatted)
        return IOS_WRONGFORM;
    if (u->recl && n > u->recl)
        return IOS_SHORTREC;
    if (u->werr)
        return u->werr;
    const std::uint32_t len = std::uint32_t(n);
    const unsigned char w[4] = {(unsigned char)(len), (unsigned char)(len >> 8),
                                (unsigned char)(len >> 16), (unsigned char)(len >> 24)};
    if (std::fwrite(w, 1, 4, u->f) != 4 || std::fwrite(data, 1, n, u->f) != n ||
        std::fwrite(w, 1, 4, u->f) != 4)
        refused(*u, lu);
    return u->werr;
}

int ureadu(int lu, void* buf, std::size_t cap, std::size_t& got) {
    Unit* u = unit(lu);
    if (!u)
        return IOS_NOTOPEN;
    if (u->formatted)
        return IOS_WRONGFORM;
    unsigned char w[4];
    if (!fill(*u))
        return IOS_EOF;
    if (!readbytes(*u, w, 4))
        return IOS_BADFRAME;
    const std::uint32_t len = le32(w);
    const std::size_t take = len < cap ? len : cap;
    if (!readbytes(*u, buf, take) || !readbytes(*u, nullptr, len - take))
        return IOS_BADFRAME;
    if (!readbytes(*u, w, 4) || le32(w) != len)
        return IOS_BADFRAME;
    got = len;
    ++u->nread;
    return 0;
}

long ureadcount(int lu) {
    Unit* u = unit(lu);
    return u ? u->nread : 0;
}

void uflushall() {
    std::fflush(stdout);
    for (auto& u : units)
        if (u && u->f && u->writing && std::fflush(u->f) != 0 && u->werr == 0)
            u->werr = IOS_WRITEFAIL;
}

void usetwritefail(writefail_handler handler) {
    on_writefail = handler;
}

void ucloseall() {
    for (int lu = 0; lu <= MAXUNIT; ++lu)
        uclose(lu);
}

} // namespace geodesy
