// Navigation files with sets held twice or records that cannot be read whole, through the
// real kolvane: joined files give the files of the sets once, and a damaged record is named
// and costs only itself, the run writing what the file without that record gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using Lines = std::vector<std::string>;

std::string readall(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string text(const Lines& v) {
    std::string s;
    for (const auto& l : v)
        s += l + "\n";
    return s;
}

// The lines after END OF HEADER.
std::string records(const std::string& nav) {
    return nav.substr(nav.find('\n', nav.find("END OF HEADER")) + 1);
}

// Index of the first line that begins with head; fails the test when there is none.
std::size_t find(const Lines& v, const std::string& head) {
    for (std::size_t k = 0; k < v.size(); ++k)
        if (v[k].rfind(head, 0) == 0)
            return k;
    ADD_FAILURE() << "no line " << head;
    return 0;
}

// The example job (two stations, 00:00 to 01:59:30) or the whole day of four stations of
// 1 January 2021, with its navigation file; or the hour of two stations of 2 April 2005.
enum class Kind { example, day, y2005 };

const char* const DB = "navr";

std::string control(Kind kind, const std::string& nav) {
    switch (kind) {
    case Kind::example:
        return std::string(DB) + "\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 1 1 0\n" +
               "delf0010.21o\nwsra0010.21o\n" + nav + "\n1 1 1 1 1 1 1\n";
    case Kind::day:
        return std::string(DB) + "\n2021 1 1 0 0 0 2021 1 1 23 59 30\n30 10 4 0 1 1 0\n" +
               "zimm0010.21o\ncn000010.21o\ndelf0010.21o\nwsra0010.21o\n" + nav +
               "\n1 1 1 1 1 1 1\n";
    default:
        return std::string(DB) + "\n2005 4 2 0 0 0 2005 4 2 0 59 30\n30 10 2 0 1 1 0\n" +
               "07590920.05o\n30400920.05o\n" + nav + "\n1 1 1 1 1 1 1\n";
    }
}

struct Output {
    Lines con, sum;                           // clock stamps masked
    std::map<std::string, std::string> files; // every other file the run wrote
    std::map<std::string, std::string> obs;   // "# Obs" of each station
};

Output run(Kind kind, const std::string& nav) {
    e2e::Job job;
    if (kind == Kind::example) {
        e2e::copyExample(job);
    } else if (kind == Kind::day) {
        for (const char* f : {"zimm0010.21o", "cn000010.21o", "delf0010.21o", "wsra0010.21o",
                              "zimm.pom", "cn00.pom", "delf.pom", "wsra.pom"})
            job.copy(e2e::testdata(std::string("job-2021-001/") + f), f);
    } else {
        for (const char* f : {"07590920.05o", "30400920.05o", "0759.pom", "3040.pom"})
            job.copy(e2e::testdata(std::string("job-2005-092/") + f), f);
    }
    job.write("nav.dat", nav);
    job.write("kolvane.inp", control(kind, "nav.dat"));
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    Output out;
    out.con = e2e::masked(r.console);
    out.sum = e2e::masked(job.read("kolvane.sum"));
    for (const char* f : {"hd.dat", "dt.dat", "or.dat"})
        out.files[f] = job.read(std::string(DB) + f);
    for (const char* f :
         {"eclipse", "elv.plt", "cov.plt", "phs.plt", "clk.plt", "pmr.plt", "ion.plt", "wln.plt",
          "elv.lim", "cov.lim", "phs.lim", "clk.lim", "pmr.lim", "ion.lim", "wln.lim"})
        out.files[f] = job.read(f);
    const std::size_t table = e2e::indexOf(out.sum, " Name       # Obs");
    for (std::size_t k = table + 1; k < out.sum.size() && !out.sum[k].empty(); ++k) {
        std::istringstream in(out.sum[k]);
        std::string name, n;
        in >> name >> n;
        out.obs[name] = n;
    }
    EXPECT_FALSE(out.sum.empty());
    if (!out.sum.empty()) {
        EXPECT_EQ(out.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
    }
    return out;
}

void expectsame(const Output& got, const Output& want) {
    EXPECT_EQ(got.con, want.con);
    EXPECT_EQ(got.sum, want.sum);
    for (const auto& [name, bytes] : want.files)
        EXPECT_TRUE(got.files.at(name) == bytes) << name << " differs";
}

// The lines without those of the ranges [first, last) of their indexes, ranges in order.
using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

Lines without(Lines v, const Ranges& drop) {
    for (auto r = drop.rbegin(); r != drop.rend(); ++r)
        v.erase(v.begin() + long(r->first), v.begin() + long(r->second));
    return v;
}

const std::string DAYNAV = "job-2021-001/brdc0010.21n";

} // namespace

// A file joined with sets it holds already gives every file as the file alone: the example's
// file joined with itself, the whole day's with its own sets of 22:00 to 24:00 again. The
// two stations' own files of 2 April 2005 joined into one, which share 162 sets, give both
// stations their observations.
TEST(NavigationRecords, SetsHeldTwiceAreKeptOnce) {
    const std::string day = readall(e2e::testdata(DAYNAV));
    ASSERT_FALSE(day.empty());
    const std::size_t late = day.find("\n 1 21  1  1 22  0  0.0");
    ASSERT_NE(late, std::string::npos);
    const Output example = run(Kind::example, day);
    expectsame(run(Kind::example, day + records(day)), example);
    EXPECT_EQ(example.obs,
              (std::map<std::string, std::string>{{"delf", "2100"}, {"wsra", "1950"}}));
    expectsame(run(Kind::day, day + day.substr(late + 1)), run(Kind::day, day));
    // a copy goes only for a set that stays: the first copy of PRN08's 00:00 set dated 2020,
    // or with the week of its reference time one before its own, leaves the second
    const std::size_t p8 = day.find("\n 8 21  1  1  0  0  0.0");
    const std::size_t w8 = day.find("2.138000000000D+03", p8);
    ASSERT_NE(p8, std::string::npos);
    ASSERT_NE(w8, std::string::npos);
    std::string dated = day, week = day;
    dated.replace(p8 + 4, 3, " 20");
    week.replace(w8, 18, "2.137000000000D+03");
    expectsame(run(Kind::example, dated + records(day)), example);
    expectsame(run(Kind::example, week + records(day)), example);

    const std::string o759 = readall(e2e::testdata("job-2005-092/07590920.05n"));
    const std::string o304 = readall(e2e::testdata("job-2005-092/30400920.05n"));
    const Output joined = run(Kind::y2005, o759 + records(o304));
    EXPECT_EQ(joined.obs, (std::map<std::string, std::string>{{"0759", "803"}, {"3040", "820"}}));
    for (const auto& l : joined.sum)
        EXPECT_EQ(l.find("NAVIGATION FILE"), std::string::npos) << l;
}

// A record that cannot be read whole is left out and named after the file line of READING
// BROADCAST FILE, with the line of its record and of its fault; the reading goes on, and the
// run writes every file as with the file without that record, but for the warning.
TEST(NavigationRecords, DamagedRecordsAreNamedAndCostOnlyThemselves) {
    const std::string daytext = readall(e2e::testdata(DAYNAV));
    Lines day;
    for (std::size_t p = 0, q; (q = daytext.find('\n', p)) != std::string::npos; p = q + 1)
        day.push_back(daytext.substr(p, q - p));
    ASSERT_GT(day.size(), 3000u);
    // the eight lines of the record that begins at line index r
    const auto rec = [](std::size_t r) { return Ranges{{r, r + 8}}; };
    const auto line = [](std::size_t index) { return std::to_string(index + 1); };
    const std::size_t p10 = find(day, "10 21  1  1  8  0  0.0"); // line 1338
    const std::size_t p7 = find(day, " 7 21  1  1 23 59 44.0");  // the last PRN07 record
    const std::size_t p10a = find(day, "10 21  1  1  0  0  0.0");
    const std::size_t p5 = find(day, " 5 21  1  1  2  0  0.0");
    const std::size_t p18 = find(day, " 3 21  1  1 18  0  0.0"); // 16 hours after the job
    const std::size_t p12 = find(day, " 1 21  1  1 12  0  0.0");
    const std::size_t p13 = find(day, "13 21  1  1  4  0  0.0");
    const std::size_t p9 = find(day, " 9 21  1  1  0  0  0.0"); // line 226
    const std::size_t end = find(day, std::string(60, ' ') + "END OF HEADER");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(line(p9), "226");
    const std::string file = " WARNING: FILE nav.dat.";
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(Lines&)> damage;
        Ranges dropped; // the lines of the records left out
        Lines told;     // after the file line
    };
    const Case cases[] = {
        {"an orbit field of PRN10 at 08:00 unreadable, the whole day",
         Kind::day,
         [&](Lines& v) { v[p10 + 2].replace(13, 9, "*********"); },
         rec(p10),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN10 ON LINE " + line(p10) + ".",
          " WARNING: ITS LINE " + line(p10 + 2) + " CANNOT BE READ."}},
        {"a clock term of the last PRN07 record unreadable",
         Kind::example,
         [&](Lines& v) { v[p7][30] = 'x'; },
         rec(p7),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN07 ON LINE " + line(p7) + ".",
          " WARNING: ITS LINE " + line(p7) + " CANNOT BE READ."}},
        {"a satellite number that is a tab and a digit",
         Kind::example,
         [&](Lines& v) { v[p5][0] = '\t'; },
         rec(p5),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN \"?5\" ON LINE " + line(p5) + ".",
          " WARNING: ITS LINE " + line(p5) + " CANNOT BE READ."}},
        {"an orbit line of PRN10 at 00:00 doubled",
         Kind::example,
         [&](Lines& v) { v.insert(v.begin() + long(p10a + 4), v[p10a + 3]); },
         rec(p10a),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN10 ON LINE " + line(p10a) + ".",
          " WARNING: IT HOLDS TOO MANY LINES: LINE " + line(p10a + 8) + " IS PASSED OVER."}},
        {"an orbit line of a set 16 hours after the job deleted",
         Kind::example,
         [&](Lines& v) { v.erase(v.begin() + long(p18 + 3)); },
         rec(p18),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN03 ON LINE " + line(p18) + ".",
          " WARNING: IT HOLDS TOO FEW LINES: LINE " + line(p18 + 7) + " BEGINS THE NEXT SET."}},
        {"the first line of PRN13 at 04:00 deleted",
         Kind::example,
         [&](Lines& v) { v.erase(v.begin() + long(p13)); },
         rec(p13),
         {file, " WARNING: DAMAGED SET LEFT OUT ON LINE " + line(p13) + ".",
          " WARNING: IT HAS NO FIRST LINE: LINES " + line(p13) + " TO " + line(p13 + 6) +
              " ARE PASSED OVER."}},
        {"the file cut inside the 12:00 record of PRN01",
         Kind::example,
         [&](Lines& v) { v.resize(p12 + 3); },
         Ranges{{p12, day.size()}},
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN01 ON LINE " + line(p12) + ".",
          " WARNING: THE FILE ENDS INSIDE IT, AFTER LINE " + line(p12 + 2) + "."}},
        {"the satellite number of PRN09 at 00:00 blank",
         Kind::example,
         [&](Lines& v) { v[p9].replace(0, 2, "  "); },
         rec(p9),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN \"  \" ON LINE 226.",
          " WARNING: ITS LINE 226 CANNOT BE READ."}},
        {"the year of PRN09 at 00:00 unreadable",
         Kind::example,
         [&](Lines& v) { v[p9][3] = 'x'; },
         rec(p9),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN09 ON LINE 226.",
          " WARNING: ITS LINE 226 CANNOT BE READ."}},
        {"the first line of PRN10 at 00:00, nearest mid-span, cut inside its clock bias",
         Kind::example,
         [&](Lines& v) { v[p10a].resize(28); },
         rec(p10a),
         {file, " WARNING: DAMAGED SET LEFT OUT: PRN10 ON LINE " + line(p10a) + ".",
          " WARNING: ITS LINE " + line(p10a) + " CANNOT BE READ."}},
        {"a digit in column 2 of PRN10's first orbit line at 00:00",
         Kind::example,
         [&](Lines& v) { v[p10a + 1][1] = '5'; },
         {},
         {}},
        {"digits in columns 1-2 of PRN10's seventh line at 00:00",
         Kind::example,
         [&](Lines& v) { v[p10a + 7].replace(0, 2, "12"); },
         {},
         {}},
        {"the first line of PRN10 at 00:00 doubled",
         Kind::example,
         [&](Lines& v) { v.insert(v.begin() + long(p10a), v[p10a]); },
         {},
         {}},
        {"a line of a tab alone between two records",
         Kind::example,
         [&](Lines& v) { v.insert(v.begin() + long(p10a), "\t"); },
         {},
         {}},
        {"END OF HEADER deleted",
         Kind::example,
         [&](Lines& v) { v.erase(v.begin() + long(end)); },
         {},
         {file, " WARNING: THE NAVIGATION FILE'S HEADER HAS NO END OF HEADER LINE.",
          " WARNING: ITS SETS ARE READ FROM LINE " + line(end) + ", THE FIRST THAT BEGINS ONE."}},
        {"two damaged records",
         Kind::example,
         [&](Lines& v) {
             v[p7][30] = 'x';
             v[p10 + 2].replace(13, 9, "*********");
         },
         Ranges{{p10, p10 + 8}, {p7, p7 + 8}},
         {file, " WARNING: FIRST OF 2 DAMAGED SETS LEFT OUT: PRN10 ON LINE " + line(p10) + ".",
          " WARNING: ITS LINE " + line(p10 + 2) + " CANNOT BE READ."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines damaged = day;
        c.damage(damaged);
        Output got = run(c.kind, text(damaged));
        const Output want = run(c.kind, text(without(day, c.dropped)));
        for (Lines* t : {&got.sum, &got.con}) {
            const std::size_t at = e2e::indexOf(*t, "     nav.dat");
            const std::size_t from =
                t == &got.con ? e2e::indexOf(*t, " READING BROADCAST FILE") + 1 : at + 1;
            ASSERT_LT(from + c.told.size(), t->size());
            EXPECT_EQ(Lines(t->begin() + long(from), t->begin() + long(from + c.told.size())),
                      c.told);
            for (std::size_t k = from; k < from + c.told.size(); ++k)
                EXPECT_LE((*t)[k].size(), 80u) << (*t)[k];
            t->erase(t->begin() + long(from), t->begin() + long(from + c.told.size()));
        }
        expectsame(got, want);
        if (c.kind == Kind::day)
            EXPECT_EQ(
                got.obs,
                (std::map<std::string, std::string>{
                    {"zimm", "25061"}, {"cn00", "25391"}, {"delf", "25775"}, {"wsra", "25633"}}));
        else
            EXPECT_EQ(got.obs,
                      (std::map<std::string, std::string>{{"delf", "2100"}, {"wsra", "1950"}}));
    }
}

// A first line whose version field cannot be read (the RINEX major version written from
// column 1, the unlabelled form's version starred) ends the run with the read error, and
// the line after it names the file and the line.
TEST(NavigationRecords, FirstLineThatCannotBeReadIsNamed) {
    const std::string daytext = readall(e2e::testdata(DAYNAV));
    ASSERT_EQ(daytext.substr(0, 9), "     2.11");
    std::string unlabelled(69, ' ');
    unlabelled += "   *******\nsecond line\n";
    for (const std::string& nav : {"2.11     " + daytext.substr(9), unlabelled}) {
        e2e::Job job;
        e2e::copyExample(job);
        job.write("nav.dat", nav);
        job.write("kolvane.inp", control(Kind::example, "nav.dat"));
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        for (const Lines& t : {e2e::masked(r.console), e2e::masked(job.read("kolvane.sum"))}) {
            const std::size_t at = e2e::indexOf(t, " ERROR:");
            ASSERT_LT(at + 3, t.size());
            EXPECT_EQ(Lines(t.begin() + long(at), t.begin() + long(at + 4)),
                      (Lines{" ERROR: IOSTAT= 5010 READING LU= 10, \"nav.dat\".",
                             " ERROR: LINE 1 OF nav.dat.", "",
                             " TERMINATION WITH IOS= 5010 AT MM/DD/YY HH:MM"}));
        }
    }
}

// A header without its END OF HEADER line and no set after it: the header is told to have
// no end, and the file then to hold no set.
TEST(NavigationRecords, AHeaderWithoutItsEndAndNoSetIsNamed) {
    const std::string daytext = readall(e2e::testdata(DAYNAV));
    const std::size_t end = daytext.find(std::string(60, ' ') + "END OF HEADER");
    ASSERT_NE(end, std::string::npos);
    e2e::Job job;
    e2e::copyExample(job);
    job.write("nav.dat", daytext.substr(0, end));
    job.write("kolvane.inp", control(Kind::example, "nav.dat"));
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    const Lines con = e2e::masked(r.console);
    const std::size_t at = e2e::indexOf(con, " READING BROADCAST FILE");
    ASSERT_LT(at + 4, con.size());
    EXPECT_EQ(Lines(con.begin() + long(at) + 1, con.begin() + long(at) + 5),
              (Lines{" WARNING: FILE nav.dat.",
                     " WARNING: THE NAVIGATION FILE'S HEADER HAS NO END OF HEADER LINE.",
                     " WARNING: FILE nav.dat.", " WARNING: THE NAVIGATION FILE HOLDS NO SET."}));
    EXPECT_EQ(con[con.size() - 2], " NORMAL TERMINATION AT MM/DD/YY HH:MM");
}
