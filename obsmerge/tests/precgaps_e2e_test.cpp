// Precise runs on the example's precise file with an epoch left out or written at another
// time, a position line left out or doubled, and a position absent or unreadable: the
// warnings that name the file and the line, a normal end with every file of the run, the
// observation counts, and orbits that are those of the whole file wherever the database
// holds one, none from an interpolation window across the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dbreader.h"
#include "e2e.h"

namespace {

using Lines = std::vector<std::string>;

// The SP3 file: 22 header lines, then 96 blocks of an epoch line and 32 position lines.
int epline(int k) {
    return 23 + (k - 1) * 33;
}

std::string joined(const Lines& l) {
    std::string t;
    for (const auto& s : l)
        t += s + "\n";
    return t;
}

// The example job as a precise run (start 00:00, stop 01:59:30) or the whole day of four
// stations, on the given precise file.
struct GapRun {
    std::vector<std::string> console, sum; // masked
    std::set<std::string> files;
    std::vector<int> nobs; // # Obs of each station
    std::string orbits;
};

GapRun run(bool day, const std::string& sp3) {
    e2e::Job job;
    if (day) {
        for (const auto& e : std::filesystem::directory_iterator(e2e::testdata("job-2021-001")))
            job.copy(e.path().string(), e.path().filename().string());
        job.write("kolvane.inp", "orbits\n2021 1 1 0 0 0 2021 1 1 23 59 30\n30 10 4 1 1 1 0\n"
                                 "zimm0010.21o\ncn000010.21o\ndelf0010.21o\nwsra0010.21o\n"
                                 "brdc0010.21n\nigs21385.sp3\n1 1 1 1 1 1 1\n");
    } else {
        e2e::copyExample(job);
        job.write("kolvane.inp", "orbits\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 1 1 1 0\n"
                                 "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\nigs21385.sp3\n"
                                 "1 1 1 1 1 1 1\n");
    }
    job.copy(e2e::example("leapsec.dat"), "leapsec.dat");
    job.write("igs21385.sp3", sp3);
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    GapRun out;
    out.console = e2e::masked(r.console);
    out.sum = e2e::masked(job.read("kolvane.sum"));
    for (const auto& e : std::filesystem::directory_iterator(job.dir()))
        out.files.insert(e.path().filename().string());
    const std::size_t at = e2e::indexOf(out.sum, " Name       # Obs");
    for (std::size_t i = at + 1; i < out.sum.size() && out.sum[i].size() > 18; ++i)
        out.nobs.push_back(std::stoi(out.sum[i].substr(6, 12)));
    out.orbits = job.read("orbitsor.dat");
    return out;
}

// The orbits of the orbit database: (record, satellite) to its six values as written.
std::map<std::pair<int, int>, std::string> orbits(const std::string& file) {
    std::map<std::pair<int, int>, std::string> out;
    const auto recs = records(file);
    for (std::size_t r = 0; r + 1 < recs.size(); r += 2) {
        const std::size_t n = recs[r].size() / 4 - 1;
        const int irec = recs[r].i4(n);
        for (std::size_t k = 0; k < n; ++k)
            out[{irec, recs[r].i4(k)}] = recs[r + 1].bytes.substr(48 * k, 48);
    }
    return out;
}

// Whether the interpolation at database record irec (30 s from 00:00) needs epoch g of the
// file: its window of 10 epochs is centred on the nearest epoch, held within the 96.
bool needs(int irec, int g) {
    const double t = 1 + (irec - 1) * 30.0 / 900.0;
    const int first = std::clamp(int(std::trunc(t + 0.5 - 4.0)), 1, 96 - 9);
    return g >= first && g <= first + 9;
}

struct Case {
    const char* what;
    bool day;
    std::function<void(Lines&)> damage;
    std::vector<std::string> warnings; // after the FILE warning
    std::vector<int> nobs;
    int epoch;     // the epoch of the fault, for every satellite or for sv
    int sv;        // 0: every satellite
    int nfile = 1; // warnings that name the file
};

void putat(Lines& l, int line, int col, const std::string& text) {
    l[std::size_t(line - 1)].replace(std::size_t(col - 1), text.size(), text);
}

TEST(PreciseGapRuns, FaultsAreNamedAndCostOnlyTheirWindows) {
    e2e::Job src;
    src.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    const std::string real = src.read("igs21385.sp3");
    const Lines lines = e2e::lines(real);
    ASSERT_EQ(lines.size(), 3191u);
    const std::string noorbit =
        " WARNING: NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS THAT EPOCH.";
    const auto drop = [](int from, int to) {
        return [=](Lines& l) { l.erase(l.begin() + (from - 1), l.begin() + to); };
    };
    const Case cases[] = {
        {"01:00 left out",
         false,
         drop(epline(5), epline(6) - 1),
         {" WARNING: EPOCH LINE 155 IS NOT 2021-01-01 01:00:00 OF ITS PLACE.", noorbit},
         {0, 0},
         5,
         0},
        {"01:00 written 01:07",
         false,
         [](Lines& l) { putat(l, epline(5), 18, " 7"); },
         {" WARNING: EPOCH LINE 155 IS NOT 2021-01-01 01:00:00 OF ITS PLACE.", noorbit},
         {0, 0},
         5,
         0},
        // A position line costs its own satellite alone.
        {"line 163, PG08 of 01:00, left out",
         false,
         drop(163, 163),
         {" WARNING: LINE 155: THE POSITION OF PRN08 AT 2021-01-01 01:00:00 IS MISSING.",
          " WARNING: PRN08 HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT."},
         {1860, 1710},
         5,
         8},
        {"line 163 twice, the second other",
         false,
         [](Lines& l) {
             l.insert(l.begin() + 163, l[162]);
             putat(l, 164, 10, "9");
         },
         {" WARNING: LINE 164: THE POSITION OF PRN08 AT 2021-01-01 01:00:00 IS DOUBLED.",
          " WARNING: PRN08 HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT."},
         {1860, 1710},
         5,
         8},
        {"line 163, PG08 of 01:00, named G0x",
         false,
         [](Lines& l) { putat(l, 163, 4, "x"); },
         {" WARNING: LINE 163 IS PASSED OVER: NO LINE OF A SATELLITE OF THE LIST."},
         {1860, 1710},
         5,
         8,
         2},
        // One byte of an epoch line: the damaged epoch of its place, costing that epoch's
        // windows alone, also where it names the next block's time.
        {"a day with 12:00 written 21:00",
         true,
         [](Lines& l) { putat(l, epline(49), 15, "21"); },
         {" WARNING: EPOCH LINE 1607 IS NOT 2021-01-01 12:00:00 OF ITS PLACE.", noorbit},
         {22605, 22925, 23129, 22900},
         49,
         0},
        {"a day with 12:00 written 12:15",
         true,
         [](Lines& l) { putat(l, epline(49), 18, "15"); },
         {" WARNING: EPOCH LINE 1607 IS NOT 2021-01-01 12:00:00 OF ITS PLACE.", noorbit},
         {22605, 22925, 23129, 22900},
         49,
         0},
        {"03:15 left out, needed from 01:52:30",
         false,
         drop(epline(14), epline(15) - 1),
         {" WARNING: EPOCH LINE 452 IS NOT 2021-01-01 03:15:00 OF ITS PLACE.", noorbit},
         {1952, 1815},
         14,
         0},
        {"PG08 of 01:00 unreadable",
         false,
         [](Lines& l) { putat(l, epline(5) + 8, 5, "    -8x7.8623"); },
         {" WARNING: LINE 163: THE POSITION OF PRN08 AT 2021-01-01 01:00:00 IS NO NUMBER.",
          " WARNING: PRN08 HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT."},
         {1860, 1710},
         5,
         8},
        {"a day without its 12:00",
         true,
         drop(epline(49), epline(50) - 1),
         {" WARNING: EPOCH LINE 1607 IS NOT 2021-01-01 12:00:00 OF ITS PLACE.", noorbit},
         {22605, 22925, 23129, 22900},
         49,
         0},
        {"a day with PG07 of 12:00 absent",
         true,
         [](Lines& l) {
             putat(l, epline(49) + 7, 5, "      0.000000      0.000000      0.000000");
         },
         {" WARNING: LINE 1614: THE POSITION OF PRN07 AT 2021-01-01 12:00:00 IS ABSENT.",
          " WARNING: PRN07 HAS NO PRECISE ORBIT WHERE THE INTERPOLATION NEEDS IT."},
         {24855, 25391, 25568, 25417},
         49,
         7},
    };
    const GapRun whole[2] = {run(false, real), run(true, real)};
    for (const GapRun& w : whole) {
        ASSERT_FALSE(w.sum.empty());
        EXPECT_EQ(w.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        EXPECT_EQ(
            std::count_if(w.sum.begin(), w.sum.end(),
                          [](const std::string& l) { return l.rfind(" WARNING: FILE", 0) == 0; }),
            0);
    }
    EXPECT_EQ(whole[0].nobs, (std::vector<int>{2100, 1950}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lines l = lines;
        c.damage(l);
        const GapRun r = run(c.day, joined(l));
        const GapRun& w = whole[c.day ? 1 : 0];
        ASSERT_FALSE(r.sum.empty());
        EXPECT_EQ(r.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        EXPECT_EQ(r.files, w.files);
        EXPECT_EQ(r.nobs, c.nobs);
        const std::string file = " WARNING: FILE igs21385.sp3.";
        for (const auto* text : {&r.console, &r.sum}) {
            EXPECT_EQ(std::count(text->begin(), text->end(), file), c.nfile);
            const std::size_t at = e2e::indexOf(*text, file);
            ASSERT_LT(at + c.warnings.size(), text->size());
            for (std::size_t k = 0; k < c.warnings.size(); ++k) {
                EXPECT_EQ((*text)[at + 1 + k], c.warnings[k]);
                EXPECT_EQ(std::count(text->begin(), text->end(), c.warnings[k]), 1);
                EXPECT_LE(c.warnings[k].size(), 80u);
            }
        }
        // Every orbit the database holds is the whole file's; at the records whose
        // interpolation needs no faulty epoch it holds every orbit of the whole file's.
        const auto got = orbits(r.orbits), want = orbits(w.orbits);
        int lost = 0;
        for (const auto& [key, values] : got) {
            const auto it = want.find(key);
            ASSERT_NE(it, want.end()) << "record " << key.first << " PRN" << key.second;
            EXPECT_TRUE(it->second == values) << "record " << key.first << " PRN" << key.second;
        }
        for (const auto& [key, values] : want) {
            const bool near = needs(key.first, c.epoch);
            if (near && (c.sv == 0 || key.second == c.sv)) {
                EXPECT_EQ(got.count(key), 0u) << "record " << key.first << " PRN" << key.second;
                ++lost;
            } else if (!near) {
                EXPECT_EQ(got.count(key), 1u) << "record " << key.first << " PRN" << key.second;
            }
        }
        EXPECT_GT(lost, 0);
    }
}

} // namespace

namespace {

// Puts copies of the last block before the "EOF" line, each with one of the epoch lines.
void afterlast(Lines& l, const std::vector<std::string>& eplines) {
    const Lines last(l.end() - 34, l.end() - 1);
    for (const auto& e : eplines) {
        l.insert(l.end() - 1, last.begin(), last.end());
        l[l.size() - 34] = e;
    }
}

// A header that its file contradicts: the header line is named and costs nothing where the
// file's lines tell what it should say; a satellite list shorter or longer than its count
// costs the satellites it leaves out.
TEST(PreciseGapRuns, AHeaderThatItsLinesContradictIsNamed) {
    e2e::Job src;
    src.copy(e2e::example("igs21385.sp3"), "igs21385.sp3");
    const Lines lines = e2e::lines(src.read("igs21385.sp3"));
    const GapRun whole = run(false, joined(lines));
    const std::string file = " WARNING: FILE igs21385.sp3.";
    const std::string lines2 = " WARNING: LINE 2 GIVES ANOTHER FIRST EPOCH OR INTERVAL THAN THE "
                               "EPOCH LINES.";
    const std::string given = " WARNING: THE EPOCH LINES GIVE 2021-01-01 00:00:00, EVERY 900 S.";
    struct HeaderCase {
        const char* what;
        std::function<void(Lines&)> damage;
        std::vector<std::string> warnings;
        bool same; // the orbits of the whole file
    } cases[] = {
        {"interval 900.002", [](Lines& l) { putat(l, 2, 31, "002"); }, {file, lines2, given}, true},
        {"interval 900.3", [](Lines& l) { putat(l, 2, 31, "3"); }, {file, lines2, given}, true},
        {"first epoch 00:15",
         [](Lines& l) { putat(l, 2, 45, " 0.0104166666667"); },
         {file, lines2, given},
         true},
        {"count 31 for 32 ids",
         [](Lines& l) { putat(l, 3, 5, "31"); },
         {file, " WARNING: LINE 3: THE SATELLITE LIST COUNTS 31 AND NAMES 32.", file,
          " WARNING: LINE 55 IS PASSED OVER: NO LINE OF A SATELLITE OF THE LIST."},
         false},
        // Blocks after the last epoch of the count are passed over and told, costing nothing.
        {"a block of the next day after the last",
         [](Lines& l) { afterlast(l, {"*  2021  1  2  0  0  0.00000000"}); },
         {file, " WARNING: EPOCH LINE 3191 IS PASSED OVER."},
         true},
        {"two blocks of the next day after the last",
         [](Lines& l) {
             afterlast(l, {"*  2021  1  2  0  0  0.00000000", "*  2021  1  2  0 15  0.00000000"});
         },
         {file, " WARNING: 2 EPOCH LINES ARE PASSED OVER, THE FIRST LINE 3191."},
         true},
        {"second id line left out",
         [](Lines& l) { l.erase(l.begin() + 3); },
         {file, " WARNING: LINE 3: THE SATELLITE LIST COUNTS 32 AND NAMES 17.", file,
          " WARNING: LINE 40 IS PASSED OVER: NO LINE OF A SATELLITE OF THE LIST."},
         false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Lines l = lines;
        c.damage(l);
        const GapRun r = run(false, joined(l));
        ASSERT_FALSE(r.sum.empty());
        EXPECT_EQ(r.sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        for (const auto* text : {&r.console, &r.sum}) {
            const std::size_t at = e2e::indexOf(*text, c.warnings[0]);
            ASSERT_LT(at + c.warnings.size(), text->size());
            for (std::size_t k = 0; k < c.warnings.size(); ++k) {
                EXPECT_EQ((*text)[at + k], c.warnings[k]);
                EXPECT_LE(c.warnings[k].size(), 80u);
            }
        }
        if (c.same) {
            EXPECT_EQ(r.nobs, whole.nobs);
            EXPECT_TRUE(r.orbits == whole.orbits);
        } else {
            // The satellites of the list keep the whole file's orbits.
            const auto got = orbits(r.orbits), want = orbits(whole.orbits);
            EXPECT_GT(got.size(), 0u);
            for (const auto& [key, values] : got)
                EXPECT_TRUE(want.at(key) == values) << key.first << " " << key.second;
        }
    }
}

} // namespace
