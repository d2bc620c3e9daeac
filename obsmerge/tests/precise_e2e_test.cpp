// Precise runs of the example job on a precise file whose header leaves no span to
// tabulate: the SP3 file of the job with its interval or first epoch written over, and the
// same orbits in the early text and the unformatted form. The reader's status ends the run
// before any epoch; an interval of exactly one day is still taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "caltime.h"
#include "e2e.h"

namespace {

// The orbits of an SP3 file: epochs as written and the positions (km) of its satellites.
struct Orbits {
    struct Epoch {
        int y, mo, d, h, mi;
        double s;
        std::vector<double> xyz; // 3 per satellite, in the order of prn
    };
    std::vector<int> prn;
    std::vector<Epoch> epochs;
};

Orbits readsp3(const std::string& text) {
    Orbits o;
    for (const std::string& l : e2e::lines(text)) {
        if (l.rfind("* ", 0) == 0) {
            Orbits::Epoch e{};
            std::istringstream in(l.substr(2));
            in >> e.y >> e.mo >> e.d >> e.h >> e.mi >> e.s;
            o.epochs.push_back(e);
        } else if (l.rfind("PG", 0) == 0 && !o.epochs.empty()) {
            const int n = std::stoi(l.substr(2, 2));
            if (o.epochs.size() == 1)
                o.prn.push_back(n);
            for (int c = 0; c < 3; ++c)
                o.epochs.back().xyz.push_back(std::stod(l.substr(4 + 14 * std::size_t(c), 14)));
        }
    }
    return o;
}

std::string field(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

// The early text form: " #" line with interval (12 columns from 35), MJD and fraction;
// the satellite line; epoch blocks with X, Y, Z in 13 columns from column 6.
std::string earlytext(const Orbits& o, const std::string& interval, const std::string& fraction,
                      const std::string& lastsec) {
    std::string t = " # EARLY TEXT FORM ORBIT IGS FINAL" + interval + " 59215" + fraction + "\n";
    char b[128];
    std::snprintf(b, sizeof b, "+  %2d ", int(o.prn.size()));
    t += b;
    for (int n : o.prn)
        std::snprintf(b, sizeof b, "%2d", n), t += b;
    t += "\n";
    for (std::size_t e = 0; e < o.epochs.size(); ++e) {
        const Orbits::Epoch& p = o.epochs[e];
        std::snprintf(b, sizeof b, "*   %4d%3d%3d%3d%3d", p.y, p.mo, p.d, p.h, p.mi);
        t += b;
        t += e + 1 == o.epochs.size() ? lastsec : field("%6.2f", p.s);
        t += "\n";
        for (std::size_t i = 0; i < o.prn.size(); ++i) {
            std::snprintf(b, sizeof b, "G%02d  %13.5f%13.5f%13.5f\n", o.prn[i], p.xyz[3 * i],
                          p.xyz[3 * i + 1], p.xyz[3 * i + 2]);
            t += b;
        }
    }
    return t;
}

void put4(std::string& b, std::int32_t v) {
    for (int k = 0; k < 4; ++k)
        b += char((std::uint32_t(v) >> (8 * k)) & 0xff);
}
void put8(std::string& b, double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int k = 0; k < 8; ++k)
        b += char((u >> (8 * k)) & 0xff);
}
void putrec(std::string& f, const std::string& rec) {
    put4(f, std::int32_t(rec.size()));
    f += rec;
    put4(f, std::int32_t(rec.size()));
}

// The unformatted form, in GPS time unless timesys says "UTC ": title with one header value per
// satellite, the reference, first and last epoch as month, day, year and hours, minutes, seconds,
// the interval and the count; the satellite names "P   nn"; one record of positions per epoch.
std::string unformatted(const Orbits& o, double interval, double firsthours,
                        const char* timesys = "GPST") {
    std::string r = std::string(78, ' ') + "01";
    r.replace(0, 23, "PRECISE ORBIT IGS FINAL");
    const Orbits::Epoch& a = o.epochs.front();
    const Orbits::Epoch& z = o.epochs.back();
    auto date = [&](const Orbits::Epoch& e, double hours) {
        put4(r, e.mo), put4(r, e.d), put4(r, e.y);
        put8(r, hours), put8(r, e.mi), put8(r, e.s);
    };
    date(a, a.h);
    date(a, firsthours);
    date(z, z.h);
    put8(r, interval);
    put4(r, std::int32_t(o.epochs.size()));
    put8(r, 0), put8(r, 0), put8(r, 0);
    std::string f;
    putrec(f, r);
    std::string t1(80, ' ');
    t1.replace(10, 4, timesys);
    t1.replace(35, 5, "J2000");
    r = t1 + std::string(160, ' ');
    put4(r, std::int32_t(o.prn.size()));
    put4(r, 3);
    char name[17];
    for (int n : o.prn) {
        std::snprintf(name, sizeof name, "P   %02d          ", n);
        r += std::string(name, 16);
        put8(r, 0);
    }
    putrec(f, r);
    for (const Orbits::Epoch& e : o.epochs) {
        r.clear();
        for (double v : e.xyz)
            put8(r, v);
        putrec(f, r);
    }
    return f;
}

// The job's SP3 file with its "##" line's interval (columns 25-38) and first epoch
// fraction (columns 45-60) written over.
std::string damagedsp3(const std::string& sp3, const char* interval, const char* fraction) {
    std::string t = sp3;
    const std::size_t l2 = t.find("\n##") + 1;
    auto put = [&](std::size_t col, std::size_t w, const char* v) {
        if (v)
            t.replace(l2 + col - 1, w, std::string(w - std::strlen(v), ' ') + v);
    };
    put(25, 14, interval);
    put(45, 16, fraction);
    return t;
}

// The SP3 file with its epoch lines written a day apart from its first epoch, as a file
// tabulated once a day gives them.
std::string dailyepochs(const std::string& sp3) {
    std::string t;
    int k = 0;
    for (const std::string& l : e2e::lines(sp3)) {
        if (l.rfind("* ", 0) == 0) {
            int y, mo, d;
            geodesy::mjymd(59215 + k++, y, mo, d);
            char b[64];
            std::snprintf(b, sizeof b, "*  %4d %2d %2d  0  0  0.00000000", y, mo, d);
            t += b;
        } else {
            t += l;
        }
        t += "\n";
    }
    return t;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
}

struct Case {
    const char* what;
    std::function<std::string(const std::string& sp3, const Orbits&)> file;
    int status;
    int nweph; // file type code on the summary line of a run that goes on
};

} // namespace

TEST(PreciseHeaders, SpanWithoutTabulationEndsTheRun) {
    e2e::Job src;
    src.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    const std::string real = src.read("igs21385.sp3");
    const Orbits orb = readsp3(real);
    ASSERT_EQ(orb.epochs.size(), 96u);
    ASSERT_EQ(orb.prn.size(), 32u);
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double INF = std::numeric_limits<double>::infinity();
    const std::string zero = "0.00000000000000";
    const Case cases[] = {
        {"SP3 as it is", [](const std::string& s, const Orbits&) { return s; }, 0, 510},
        {"SP3 interval 1.0E+300",
         [](const std::string& s, const Orbits&) { return damagedsp3(s, "1.0E+300", nullptr); },
         5102, 0},
        {"SP3 interval a day and a bit",
         [](const std::string& s, const Orbits&) {
             return damagedsp3(s, "86400.00010000", nullptr);
         },
         5102, 0},
        {"SP3 interval -900",
         [](const std::string& s, const Orbits&) {
             return damagedsp3(s, "-900.00000000", nullptr);
         },
         5102, 0},
        {"SP3 interval of a day",
         [](const std::string& s, const Orbits&) {
             return damagedsp3(dailyepochs(s), "86400.00000000", nullptr);
         },
         0, 510},
        {"SP3 first epoch fraction 1.0E+300",
         [](const std::string& s, const Orbits&) { return damagedsp3(s, nullptr, "1.0E+300"); },
         5103, 0},
        {"SP3 first epoch fraction -1.0E+300",
         [](const std::string& s, const Orbits&) { return damagedsp3(s, nullptr, "-1.0E+300"); },
         5103, 0},
        {"early text form",
         [&](const std::string&, const Orbits& o) {
             return earlytext(o, " 900.0000000", zero, "  0.00");
         },
         0, 1},
        {"early text interval 1.0E+300",
         [&](const std::string&, const Orbits& o) {
             return earlytext(o, "    1.0E+300", zero, "  0.00");
         },
         5102, 0},
        {"early text first epoch fraction 1.0E+300",
         [&](const std::string&, const Orbits& o) {
             return earlytext(o, " 900.0000000", "        1.0E+300", "  0.00");
         },
         5103, 0},
        {"early text last epoch seconds 1E+300",
         [&](const std::string&, const Orbits& o) {
             return earlytext(o, " 900.0000000", zero, "1E+300");
         },
         5103, 0},
        {"unformatted form",
         [](const std::string&, const Orbits& o) { return unformatted(o, 900, 0); }, 0, 0},
        {"unformatted interval +inf",
         [&](const std::string&, const Orbits& o) { return unformatted(o, INF, 0); }, 5102, 0},
        {"unformatted first epoch NaN",
         [&](const std::string&, const Orbits& o) { return unformatted(o, 900, NaN); }, 5103, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("leapsec.dat", "1981 7 1\n1982 7 1\n2017 1 1\n");
        job.write("igs21385.sp3", c.file(real, orb));
        job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 1 1 1 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\nigs21385.sp3\n"
                                 "1 1 1 1 1 1 1\n");
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::masked(r.console);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        ASSERT_FALSE(sum.empty());
        const std::string nweph = "     igs21385.sp3: IOS=   0  NWEPH=" + field("%4.0f", c.nweph);
        if (c.status == 0) {
            EXPECT_TRUE(has(sum, nweph)) << nweph;
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
            EXPECT_EQ(e2e::counterLines(r.console).size(), 9u);
            EXPECT_GT(job.read("examplor.dat").size(), 10000u);
            continue;
        }
        const std::string st = std::to_string(c.status);
        const std::string err = " ERROR: IOSTAT= " + st + " OPENING LU= 12, \"igs21385.sp3\".";
        const std::string end = " TERMINATION WITH IOS= " + st + " AT MM/DD/YY HH:MM";
        // The line after it names the header line of the field (the unformatted form has
        // no lines to name).
        const std::string what = c.what;
        const std::string where =
            what.rfind("SP3", 0) == 0 ? " ERROR: LINE 2 OF igs21385.sp3."
            : what.find("last epoch") != std::string::npos
                ? " ERROR: LINE " + std::to_string(3 + 95 * 33) + " OF igs21385.sp3."
            : what.rfind("early", 0) == 0 ? " ERROR: LINE 1 OF igs21385.sp3."
                                          : "";
        const std::size_t at = e2e::indexOf(con, " READING PRECISE EPHEMERIS");
        const std::size_t k = where.empty() ? 0 : 1;
        ASSERT_LT(at + 4 + k, con.size());
        EXPECT_EQ(con[at + 1], err);
        if (k) {
            EXPECT_EQ(con[at + 2], where);
        }
        EXPECT_EQ(con[at + 2 + k], "");
        EXPECT_EQ(con[at + 3 + k], end);
        EXPECT_EQ(sum.back(), end);
        EXPECT_EQ(sum[sum.size() - 3 - k], err);
        if (k) {
            EXPECT_EQ(sum[sum.size() - 3], where);
        }
        EXPECT_FALSE(has(sum, nweph.substr(0, 28)));
        EXPECT_TRUE(e2e::counterLines(r.console).empty());
    }
}

// The example's precise run as the README tells it, in a job of its own: the example folder as
// it is, with the precise flag set and the SP3 file named; its leapsec.dat left out
// (leap null) or written over, and its SP3 file written over when orbits are given.
struct PreciseRun {
    e2e::Result r;
    std::vector<std::string> console, sum; // masked
    std::string orbits;                    // examplor.dat
};
PreciseRun examplerun(const std::string* leap, const std::string& orbits,
                      const std::function<void(const e2e::Job&)>& more = {}) {
    e2e::Job job;
    for (const auto& e : std::filesystem::directory_iterator(e2e::example("")))
        job.copy(e.path().string(), e.path().filename().string());
    std::filesystem::remove(job.dir() + "/leapsec.dat");
    if (leap)
        job.write("leapsec.dat", *leap);
    if (more)
        more(job);
    if (!orbits.empty())
        job.write("igs21385.sp3", orbits);
    job.write("kolvane.inp", "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 1 1 1 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\nigs21385.sp3\n"
                             "1 1 1 1 1 1 1\n");
    PreciseRun p;
    p.r = job.run();
    p.console = e2e::masked(p.r.console);
    p.sum = e2e::masked(job.read("kolvane.sum"));
    p.orbits = job.read("examplor.dat");
    return p;
}

// The example's leap-second file. Its leap-second file is read, so the run has no
// leap-second warning; an SP3 file in GPS time gives the same orbits without the file. The
// same orbits in the unformatted form labelled UTC are moved by the 18 leap seconds of
// 2021: without the file the run takes them as GPS time, as the GPS form of that file gives.
TEST(PreciseHeaders, TheExamplePreciseRunReadsItsLeapSecondFile) {
    const std::string warn = " WARNING: IOS=  2, READING LEAP SECOND FILE.";
    e2e::Job src;
    src.copy(e2e::example("leapsec.dat"), "leapsec.dat");
    src.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    const std::string leap = src.read("leapsec.dat");
    const auto run = [&](bool leapfile, const std::string& orbits) {
        const PreciseRun p = examplerun(leapfile ? &leap : nullptr, orbits);
        EXPECT_EQ(p.sum.empty() ? "" : p.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        EXPECT_EQ(has(p.sum, warn), !leapfile);
        EXPECT_EQ(p.r.console.find(warn) != std::string::npos, !leapfile);
        return p.orbits;
    };
    const std::string sp3orbits = run(true, "");
    EXPECT_GT(sp3orbits.size(), 10000u);
    EXPECT_TRUE(run(false, "") == sp3orbits);

    const Orbits orb = readsp3(src.read("igs21385.sp3"));
    const std::string gps = run(true, unformatted(orb, 900, 0));
    const std::string utc = unformatted(orb, 900, 0, "UTC ");
    EXPECT_TRUE(run(false, utc) == gps);
    EXPECT_FALSE(run(true, utc) == gps);
}

// A leap-second file that is not dates throughout: two warnings after the precise
// progress line, on the console and in the summary, name the file and the line that is
// not the next date, each line read on its own; the run ends normally with the dates
// before it, as the orbits of a file holding only those show; a file with CR LF line ends,
// blanks and blank lines after the dates gives no warning, nor one whose lines end with a
// CR alone, and both give the orbits of all its dates.
TEST(PreciseHeaders, ALeapSecondFileNotDatesThroughoutIsNamed) {
    const std::string nine = "1981 7 1\n1982 7 1\n1983 7 1\n1985 7 1\n1988 1 1\n"
                             "1990 1 1\n1991 1 1\n1992 7 1\n1993 7 1\n";
    const std::string rest = "1994 7 1\n1996 1 1\n1997 7 1\n1999 1 1\n2006 1 1\n"
                             "2009 1 1\n2012 7 1\n2015 7 1\n2017 1 1\n";
    const std::string all = nine + rest;
    const std::string comment9 = nine + "# not yet checked\n" + rest;
    const std::string month13 = nine + rest + "2018 13 1\n";
    const std::string repeated = nine + rest + "2017 1 1\n";
    const std::string from1972 = "1972 1 1\n1972 7 1\n" + nine + rest;
    std::string crlf;
    for (const auto& l : e2e::lines(nine + rest))
        crlf += l + "  \r\n";
    crlf += "\r\n \r\n";
    std::string cronly = nine + rest;
    std::replace(cronly.begin(), cronly.end(), '\n', '\r');
    const std::string slash = all + "2021/1/1\n";
    const std::string cut2 = "1981 7 1\n1982 7\n1983 7 1\n";
    const std::string slashline = "1981 7 1\n/\n1982 7 1\n";
    const std::string binary("\x1f\x8b\x08\0\0\x03"
                             "3\xb4"
                             "0 \xff\n\x9c\x07",
                             14);
    const std::string none;
    const std::string head = " WARNING: LEAP SECONDS IN ./leapsec.dat.";
    const struct Case {
        const char* what;
        const std::string* text; // null: leapsec.dat is a directory
        const char* warning;     // the second warning; null: none
    } cases[] = {
        {"comment after 9 dates", &comment9,
         " WARNING: LINE 10 IS NOT A DATE, 9 DATES TAKEN: \"# not yet checked\"."},
        {"month 13", &month13,
         " WARNING: LINE 19 IS NOT A CALENDAR DAY, 18 DATES TAKEN: \"2018 13 1\"."},
        {"repeated date", &repeated,
         " WARNING: LINE 19 IS NOT LATER THAN THE DATE BEFORE, 18 DATES TAKEN: \"2017 1 1\"."},
        {"published list from 1972", &from1972,
         " WARNING: LINE 1 IS NOT AFTER 1980-01-06, 0 DATES TAKEN: \"1972 1 1\"."},
        {"date with slashes after the 18", &slash,
         " WARNING: LINE 19 IS NOT A DATE, 18 DATES TAKEN: \"2021/1/1\"."},
        {"year and month alone on line 2", &cut2,
         " WARNING: LINE 2 IS NOT A DATE, 1 DATE TAKEN: \"1982 7\"."},
        {"a slash alone on line 2", &slashline,
         " WARNING: LINE 2 IS NOT A DATE, 1 DATE TAKEN: \"/\"."},
        {"binary", &binary, " WARNING: LINE 1 IS NOT A DATE, 0 DATES TAKEN: \"??????3?0 ?\"."},
        {"empty", &none, " WARNING: THE FILE HOLDS NO DATE."},
        {"directory", nullptr, " WARNING: IOS= 5005 READING THE FILE, 0 DATES TAKEN."},
        {"CR LF, blanks and blank lines after the dates", &crlf, nullptr},
        {"lines ended by a CR alone", &cronly, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PreciseRun p = examplerun(c.text, "", [&](const e2e::Job& j) {
            if (!c.text)
                std::filesystem::create_directory(j.dir() + "/leapsec.dat");
        });
        EXPECT_EQ(p.r.status, 0);
        ASSERT_FALSE(p.sum.empty());
        EXPECT_EQ(p.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        for (const auto* lines : {&p.console, &p.sum}) {
            const std::size_t at = e2e::indexOf(*lines, " READING PRECISE EPHEMERIS");
            ASSERT_LT(at + 2, lines->size());
            if (!c.warning) {
                EXPECT_EQ(std::count_if(lines->begin(), lines->end(),
                                        [](const std::string& l) {
                                            return l.find("LEAP SECOND") != std::string::npos;
                                        }),
                          0);
                continue;
            }
            EXPECT_EQ((*lines)[at + 1], head);
            EXPECT_EQ((*lines)[at + 2], c.warning);
            EXPECT_EQ(std::count(lines->begin(), lines->end(), head), 1);
        }
    }
    // The orbits in UTC: moved by the 9 leap seconds before the comment, no more.
    e2e::Job src;
    src.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    const std::string utc = unformatted(readsp3(src.read("igs21385.sp3")), 900, 0, "UTC ");
    const std::string taken = examplerun(&nine, utc).orbits;
    EXPECT_GT(taken.size(), 10000u);
    EXPECT_TRUE(examplerun(&comment9, utc).orbits == taken);
    const std::string every = examplerun(&all, utc).orbits;
    EXPECT_FALSE(every == taken);
    EXPECT_TRUE(examplerun(&crlf, utc).orbits == every);
    EXPECT_TRUE(examplerun(&cronly, utc).orbits == every);
}
