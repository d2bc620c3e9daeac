// The epoch reader and the synchronisation of stations to the database epochs, in process,
// on the real files and on small files written for one rule each.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>

#include "fmtout.h"
#include "rinex_rig.h"

using obsmerge::missval;
using obsmerge::obshdr;
using rig::data;

namespace {

constexpr double SEC = 1.0 / 86400.0;

// Epoch times and satellite counts of a file, found by matching epoch lines alone (date
// of the day, time, flag 0), independently of the reader.
struct FileEpoch {
    double t;
    int nsat;
};
std::vector<FileEpoch> scanEpochs(const std::string& path, const std::string& ymd, int y, int m,
                                  int d) {
    const std::regex ep("^" + ymd +
                        " ([ 0-9][0-9]) ([ 0-9][0-9]) ([ 0-9][0-9]\\.[0-9]{7})  0 ?([ 0-9][0-9])");
    std::vector<FileEpoch> out;
    for (const auto& l : rig::lines(rig::slurp(path))) {
        std::smatch mt;
        if (l.compare(0, ymd.size(), ymd) == 0 && std::regex_search(l, mt, ep))
            out.push_back({rig::tday(y, m, d, std::stoi(mt[1]), std::stoi(mt[2]), std::stod(mt[3])),
                           std::stoi(mt[4])});
    }
    return out;
}

// Line count of a file.
long lineCount(const std::string& path) {
    return long(rig::lines(rig::slurp(path)).size());
}

// ---- small files of 2 April 2005 ----

// Header with the given types (at most nine) and no interval.
std::string header(const std::vector<std::string>& types) {
    std::string t;
    geodesy::putint(t, long(types.size()), 6);
    for (const auto& c : types)
        t += "    " + c;
    auto line = [](const std::string& d, const std::string& label) {
        return geodesy::fixed(d, 60) + label + "\n";
    };
    return line("     2.10           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
           line("TEST", "MARKER NAME") + line(t, "# / TYPES OF OBSERV") +
           line("  2005     4     2     0     0    0.0000000     GPS", "TIME OF FIRST OBS") +
           line("", "END OF HEADER");
}

// Epoch line (and continuation) at sec seconds after 0 h; sats written as "G05R12...".
std::string epoch(double sec, const std::string& sats, int flag = 0) {
    std::string s = " 05  4  2";
    const int h = int(sec / 3600), m = int((sec - h * 3600) / 60);
    geodesy::putint(s, h, 3);
    geodesy::putint(s, m, 3);
    geodesy::putfix(s, sec - h * 3600 - m * 60, 11, 7);
    geodesy::putint(s, flag, 3);
    const int n = int(sats.size() / 3);
    geodesy::putint(s, n, 3);
    for (int k = 0; k < n; ++k) {
        if (k == 12)
            s += "\n" + std::string(32, ' ');
        s += sats.substr(std::size_t(3 * k), 3);
    }
    return s + "\n";
}

// Observation line: a value per type, std::nullopt for a blank field.
std::string obs(const std::vector<std::optional<double>>& v) {
    std::string s;
    for (const auto& x : v) {
        if (x)
            geodesy::putfix(s, *x, 14, 3);
        else
            s += std::string(14, ' ');
        s += "  ";
    }
    return s + "\n";
}

// An epoch of satellites with four types L1 C1 L2 P2, values made from the satellite
// number and the time so that each can be told apart.
std::string epoch4(double sec, const std::vector<int>& sv) {
    std::string sats;
    for (int n : sv) {
        sats += 'G';
        geodesy::putintz(sats, n, 2, 2);
    }
    std::string s = epoch(sec, sats);
    for (int n : sv)
        s += obs({1000.0 * n + sec, 2000.0 * n + sec, 3000.0 * n + sec, 4000.0 * n + sec});
    return s;
}

const std::vector<std::string> T4 = {"L1", "C1", "L2", "P2"};

double t2005(double sec) {
    return rig::tday(2005, 4, 2) + sec * SEC;
}

// ststat of station s over database epochs, as a string of digits.
std::string run(rig::Rig& r, const std::vector<double>& secs, int s = 1) {
    std::string out;
    for (double sec : secs) {
        r.epoch(t2005(sec));
        out += char('0' + r.st->ststat(s));
    }
    return out;
}

std::vector<double> every(double step, int n, double from = 0) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(from + i * step);
    return v;
}

} // namespace

TEST(RinexEpochs, WholeDayStationsDeliverAtEveryEpochOfTheirFiles) {
    const char* files[] = {"zimm0010.21o", "cn000010.21o", "delf0010.21o", "wsra0010.21o"};
    rig::Rig r;
    std::vector<std::string> paths;
    std::vector<std::vector<FileEpoch>> want;
    for (const char* f : files) {
        paths.push_back(data(std::string("job-2021-001/") + f));
        want.push_back(scanEpochs(paths.back(), " 21  1  1", 2021, 1, 1));
        ASSERT_EQ(want.back().size(), 2880u) << f;
    }
    r.headers(paths);
    const double t0 = rig::tday(2021, 1, 1);
    int delivered[4] = {}, glonass = 0;
    std::size_t next[4] = {};
    while (!r.ended()) {
        const double T = t0 + r.irec * 30 * SEC;
        r.epoch(T);
        for (int s = 1; s <= 4; ++s) {
            auto& w = want[std::size_t(s - 1)];
            std::size_t& i = next[s - 1];
            while (i < w.size() && w[i].t < T - 0.3 * SEC)
                ++i;
            const bool has = i < w.size() && std::fabs(w[i].t - T) < 0.3 * SEC;
            if (r.irec <= 2880) {
                ASSERT_EQ(r.st->ststat(s), has ? 0 : 1) << files[s - 1] << " record " << r.irec;
            }
            if (has) {
                ++delivered[s - 1];
                ASSERT_EQ(r.st->nsvsta(s), w[i].nsat);
            }
        }
        for (int n : r.svep()) {
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 72);
            glonass += n >= 37;
        }
    }
    // every file ends at record 2881, and each of its lines was read once
    EXPECT_EQ(r.irec, 2881);
    EXPECT_EQ(r.st->nstact, 0);
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(delivered[s - 1], 2880) << files[s - 1];
        EXPECT_EQ(r.st->ststat(s), 2);
        EXPECT_EQ(geodesy::ureadcount(obsmerge::LUOBS0 + s), lineCount(paths[std::size_t(s - 1)]))
            << files[s - 1];
    }
    EXPECT_GT(glonass, 0);
    EXPECT_EQ(r.warnings(), std::vector<std::string>{});
}

// First-epoch values read off the files by eye.
TEST(RinexEpochs, FirstEpochObservationsOfTheWholeDayStations) {
    rig::Rig r;
    r.headers({data("job-2021-001/zimm0010.21o"), data("job-2021-001/cn000010.21o"),
               data("job-2021-001/delf0010.21o")});
    r.epoch(rig::tday(2021, 1, 1));
    const auto& st = *r.st;
    struct Case {
        int sv, s;
        double l1, l2, r1, r2;
    } cases[] = {
        // ZIMM G21: no P1, so C1; L2 from the first line, P2 from the second
        {21, 1, 124599890.588, 97090841.008, 23710570.930, 23710574.906},
        // CN00 G07 (CR LF): P1 field left off the line, so C1
        {7, 2, 112835681.821, 87923904.514, 21471905.070, 21471908.855},
        // DELF G07: P1 wins over C1
        {7, 3, 126298057.858, 98414080.647, 24033719.353, 24033721.351},
        // DELF R24 carried as 60
        {60, 3, 123664246.260, 96183328.899, 23125836.244, 23125839.071},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sv);
        EXPECT_NEAR(st.phsobs(c.sv, c.s, 1), c.l1, 1e-6);
        EXPECT_NEAR(st.phsobs(c.sv, c.s, 2), c.l2, 1e-6);
        EXPECT_NEAR(st.rngobs(c.sv, c.s, 1), c.r1, 1e-6);
        EXPECT_NEAR(st.rngobs(c.sv, c.s, 2), c.r2, 1e-6);
    }
    // a satellite not in the epoch
    EXPECT_EQ(st.phsobs(2, 1, 1), missval);
    EXPECT_EQ(st.rngobs(2, 3, 2), missval);
    // slots in epoch-line order: G07G23G26G20G21G18R24R09G08G27G10G16 R18G13R01...
    const int delf[] = {7, 23, 26, 20, 21, 18, 60, 45, 8, 27, 10, 16, 54, 13, 37};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(st.svsta(k + 1, 3), delf[k]);
    EXPECT_EQ(st.nsvsta(3), 20);
    // svep: stations in order, slots in order, each satellite once
    const auto sv = r.svep();
    ASSERT_GE(sv.size(), 3u);
    EXPECT_EQ(std::vector<int>(sv.begin(), sv.begin() + 3), (std::vector<int>{21, 23, 16}));
    for (std::size_t i = 0; i < sv.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(sv[i], sv[j]);
}

TEST(RinexEpochs, OffsetClocksAndEventsStillMatchEveryEpoch) {
    // epoch times up to 5 ms off the database epochs; flag-4 events with a blank time
    const std::string a = data("job-2005-092/07590920.05o"), b = data("job-2005-092/30400920.05o");
    rig::Rig r;
    r.headers({a, b});
    std::string both;
    double maxoff = 0;
    while (!r.ended()) {
        r.epoch(t2005(r.irec * 30));
        if (r.irec > 120)
            break;
        both += char('0' + r.st->ststat(1)), both += char('0' + r.st->ststat(2));
        for (int s = 1; s <= 2; ++s)
            maxoff = std::max(maxoff, std::fabs(r.st->tsta(s) - t2005((r.irec - 1) * 30)) / SEC);
    }
    EXPECT_EQ(both, std::string(240, '0'));
    EXPECT_GT(maxoff, 0.001);
    EXPECT_LT(maxoff, 0.01);
    EXPECT_EQ(r.irec, 121);
    EXPECT_TRUE(r.ended());
    EXPECT_EQ(r.warnings(), std::vector<std::string>{});
    // "G 3" is satellite 3; L1 C1 L2 P2 of the first epoch of 0759
    rig::Rig r1;
    r1.headers({a});
    r1.epoch(t2005(0));
    EXPECT_EQ(r1.st->svsta(1, 1), 3);
    EXPECT_NEAR(r1.st->phsobs(3, 1, 1), 55923622.160, 1e-6);
    EXPECT_NEAR(r1.st->rngobs(3, 1, 1), 24767686.375, 1e-6);
    EXPECT_NEAR(r1.st->phsobs(3, 1, 2), 43647388.242, 1e-6);
    EXPECT_NEAR(r1.st->rngobs(3, 1, 2), 24767684.822, 1e-6);
}

TEST(RinexEpochs, TwentyOneTypesAndNumbersOfTwoSystemsThatCoincide) {
    rig::Rig r;
    r.headers({data("rinex/kerg1700.16o")});
    r.epoch(rig::tday(2016, 6, 18));
    ASSERT_EQ(r.st->ststat(1), 0);
    EXPECT_EQ(r.st->nsvsta(1), 22);
    // R09 and E09 are both 45: listed once
    const auto sv = r.svep();
    EXPECT_EQ(sv.size(), 21u);
    EXPECT_EQ(r.st->svsta(4, 1), 45);
    EXPECT_EQ(r.st->svsta(12, 1), 45);
    // R10, types S1 D8 L8 L5 L2 D2 L1 ...: L2 is the fifth field of its first line
    EXPECT_NEAR(r.st->phsobs(46, 1, 2), 84427873.614, 1e-6);
}

TEST(RinexEpochs, SynchronisationToTheDatabaseEpochs) {
    struct Case {
        const char* what;
        std::vector<double> file; // epoch times of the file, s
        std::vector<double> db;   // database epochs, s
        const char* ststat;       // per database epoch
    } cases[] = {
        {"0.2 s off matches, 0.31 s does not", {0.2, 30.31, 59.71}, {0, 30, 60}, "010"},
        {"file of 30 s, database of 60 s", every(30, 7), every(60, 3), "000"},
        {"file starting before the database", every(30, 6), every(30, 3, 60), "000"},
        {"held epoch ahead is matched later", {60, 90}, every(30, 5), "11002"},
        {"gap in the file", {0, 30, 120, 150}, every(30, 7), "0011002"},
        {"held epoch that is passed is dropped", {0, 45, 90}, every(30, 5), "01102"},
        {"file ends: out for the rest of the run", {0, 30}, every(30, 4), "0022"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = header(T4);
        for (double t : c.file)
            text += epoch4(t, {5, 12});
        rig::Rig r;
        r.headers({r.write("sync0920.05o", text)});
        EXPECT_EQ(run(r, c.db), c.ststat);
        EXPECT_EQ(r.warnings(), std::vector<std::string>{});
    }
}

TEST(RinexEpochs, HeldEpochIsNotReadAgainAndDeliversItsOwnValues) {
    std::string text = header(T4) + epoch4(60, {5}) + epoch4(90, {7});
    rig::Rig r;
    r.headers({r.write("held0920.05o", text)});
    const long before = geodesy::ureadcount(obsmerge::LUOBS0 + 1);
    r.epoch(t2005(0));
    EXPECT_EQ(r.st->needrd(1), 0);
    EXPECT_EQ(r.st->phsobs(5, 1, 1), missval);
    const long held = geodesy::ureadcount(obsmerge::LUOBS0 + 1);
    EXPECT_EQ(held, before + 2);
    r.epoch(t2005(30));
    EXPECT_EQ(geodesy::ureadcount(obsmerge::LUOBS0 + 1), held);
    r.epoch(t2005(60));
    EXPECT_EQ(r.st->ststat(1), 0);
    EXPECT_EQ(r.st->phsobs(5, 1, 1), 5060.0);
    EXPECT_EQ(r.st->rngobs(5, 1, 2), 20060.0);
    EXPECT_EQ(r.svep(), std::vector<int>{5});
}

TEST(RinexEpochs, EndOfTheLoopWhenFewerThanTwoStationsStillRun) {
    // three stations ending after 2, 3 and 5 epochs: the loop ends when the second ends
    rig::Rig r;
    std::vector<std::string> paths;
    for (int n : {2, 3, 5}) {
        std::string text = header(T4);
        for (int i = 0; i < n; ++i)
            text += epoch4(30 * i, {5});
        paths.push_back(r.write("end" + std::to_string(n) + "0920.05o", text));
    }
    r.headers(paths);
    int records = 0;
    while (!r.ended() && records < 10) {
        r.epoch(t2005(30 * records));
        ++records;
    }
    EXPECT_EQ(records, 4); // record 4 finds the second file ended
    EXPECT_EQ(r.st->nstact, 1);
    // one station runs until its own file ends
    rig::Rig one;
    one.headers({r.path(paths[2])});
    records = 0;
    while (!one.ended() && records < 10) {
        one.epoch(t2005(30 * records));
        ++records;
    }
    EXPECT_EQ(records, 6);
}

TEST(RinexEpochs, PseudorangeOfL1FromP1UnlessZeroOrMissingElseFromC1) {
    using V = std::optional<double>;
    struct Case {
        std::vector<std::string> types;
        std::vector<V> values;
        double r1, r2, l2;
    } cases[] = {
        {{"C1", "P1", "P2"}, {V(100.5), V(200.5), V(300.5)}, 200.5, 300.5, missval},
        {{"P1", "C1", "P2"}, {V(200.5), V(100.5), V(300.5)}, 200.5, 300.5, missval},
        {{"C1", "P1", "P2"}, {V(100.5), V(0.0), V()}, 100.5, missval, missval},
        {{"P1", "C1", "P2"}, {V(0.0), V(100.5), V(300.5)}, 100.5, 300.5, missval},
        {{"C1", "P1", "L2"}, {V(100.5), V(), V(7.25)}, 100.5, missval, 7.25},
        {{"P1", "C1", "L2"}, {V(), V(), V()}, missval, missval, missval},
        {{"D1", "C1", "S1"}, {V(1.5), V(100.5), V(2.5)}, 100.5, missval, missval},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.types[0] + " " + c.types[1] + " " + c.types[2]);
        rig::Rig r;
        r.headers({r.write("p1c10920.05o", header(c.types) + epoch(0, "G09") + obs(c.values))});
        r.epoch(t2005(0));
        ASSERT_EQ(r.st->ststat(1), 0);
        EXPECT_EQ(r.st->rngobs(9, 1, 1), c.r1);
        EXPECT_EQ(r.st->rngobs(9, 1, 2), c.r2);
        EXPECT_EQ(r.st->phsobs(9, 1, 2), c.l2);
        EXPECT_EQ(r.st->phsobs(9, 1, 1), missval); // no L1 type
    }
}

TEST(RinexEpochs, SatelliteNumbersOnTheEpochLine) {
    struct Case {
        const char* sat;
        int svnum; // 0: the epoch line does not parse
    } cases[] = {{"G05", 5},  {" 05", 5},  {"G 5", 5},  {"R05", 41}, {"E05", 41},
                 {"g05", 41}, {"R01", 37}, {"R37", 37}, {"S36", 72}, {"R  ", 36},
                 {"G00", 0},  {"G73", 0},  {"G72", 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sat);
        rig::Rig r;
        const std::string text =
            header(T4) + epoch(0, c.sat) + obs({1.0, 2.0, 3.0, 4.0}) + epoch4(30, {1});
        r.headers({r.write("svno0920.05o", text)});
        r.epoch(t2005(0));
        if (c.svnum) {
            EXPECT_EQ(r.st->ststat(1), 0);
            EXPECT_EQ(r.svep(), std::vector<int>{c.svnum});
            EXPECT_EQ(r.st->phsobs(c.svnum, 1, 2), 3.0);
        } else {
            // the epoch is passed over and the next one, ahead of T, is held
            EXPECT_EQ(r.st->ststat(1), 1);
            EXPECT_EQ(r.st->needrd(1), 0);
            ASSERT_EQ(r.warnings().size(), 3u);
            EXPECT_EQ(r.warnings()[0].rfind(" WARNING: ERROR PARSING EPOCH/EVENT LINE FROM ", 0),
                      0u);
        }
    }
}

// The five warnings, each from a broken file; exactly the lines of kolvane.sum.
TEST(RinexEpochs, WarningsOfBrokenFiles) {
    struct Case {
        const char* file;
        int y, m, d, records;
        const char* ststat;
        std::vector<std::string> warnings;
    } cases[] = {
        {"epoch_line_unparsable.05o",
         2005,
         4,
         2,
         3,
         "010",
         {" WARNING: ERROR PARSING EPOCH/EVENT LINE FROM epoch_line_unparsable.05o.",
          " WARNING: LINE= 05  4  2  0  0 3O.0000000  0  8G 3G 7G 8G11G19G20G24G28.",
          " WARNING: SKIPPING EPOCH."}},
        // the rest of the skipped epoch is then met as epoch lines
        {"observation_unreadable.05o",
         2005,
         4,
         2,
         3,
         "010",
         {" WARNING: ERROR READING DATA FROM observation_unreadable.05o.",
          " WARNING: LAST LINE=  56072O48.441    24795930.671    43763044.9694   24795930.1344.",
          " WARNING: SKIPPING EPOCH.",
          " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM observation_unreadable.05o.",
          " WARNING: LINE=   -701908.445    24359892.126     -545368.5974   24359888.4314.",
          " WARNING: SKIPPING EPOCH."}},
        {"loss_of_lock_unreadable.05o",
         2005,
         4,
         2,
         3,
         "010",
         {" WARNING: ERROR READING DATA FROM loss_of_lock_unreadable.05o.",
          " WARNING: LAST LINE=  56072048.441    24795930.671    43763044.969x   24795930.1344.",
          " WARNING: SKIPPING EPOCH.",
          " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM loss_of_lock_unreadable.05o.",
          " WARNING: LINE=   -701908.445    24359892.126     -545368.5974   24359888.4314.",
          " WARNING: SKIPPING EPOCH."}},
        {"sv_continuation_unreadable.21o",
         2021,
         1,
         1,
         2,
         "10",
         {" WARNING: ERROR READING SV CONTINUATION LINE FROM sv_continuation_unreadable.21o.",
          " WARNING: LAST LINE=                                R18G1xR01R16R17G15R02R15.",
          " WARNING: SKIPPING EPOCH.",
          " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM sv_continuation_unreadable.21o.",
          " WARNING: LINE= 126298057.858 6  98414080.64743  24033720.416    24033721.351    "
          "24033719..",
          " WARNING: SKIPPING EPOCH."}},
        {"sv_continuation_gps_number_73.21o",
         2021,
         1,
         1,
         2,
         "10",
         {" WARNING: ERROR READING SV CONTINUATION LINE FROM sv_continuation_gps_number_73.21o.",
          " WARNING: LAST LINE=                                R18G73R01R16R17G15R02R15.",
          " WARNING: SKIPPING EPOCH.",
          " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM sv_continuation_gps_number_73.21o.",
          " WARNING: LINE= 126298057.858 6  98414080.64743  24033720.416    24033721.351    "
          "24033719..",
          " WARNING: SKIPPING EPOCH."}},
        // 26 satellites
        {"AJAC3550.21O",
         2021,
         12,
         21,
         1,
         "1",
         {" WARNING: MORE THAN 24 SATELLITES AT THE EPOCH, FROM AJAC3550.21O.",
          " WARNING: LAST LINE= 21 12 21  0  0  0.0000000  0 26G07G08G10G16G18G21G23G26G32R04R05R1"
          "0.",
          " WARNING: SKIPPING EPOCH."}},
        // an empty line reads as an epoch of 1999-11-30 without satellites: passed over
        {"blank_line_between_epochs.05o", 2005, 4, 2, 3, "000", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rig::Rig r;
        r.headers({data(std::string("rinex/") + c.file)});
        std::string got;
        for (int i = 0; i < c.records; ++i) {
            r.epoch(rig::tday(c.y, c.m, c.d) + i * 30 * SEC);
            got += char('0' + r.st->ststat(1));
        }
        EXPECT_EQ(got, c.ststat);
        // the file name stands in its 64 columns, cut with the line to 80
        EXPECT_EQ(r.warnings(), c.warnings);
    }
}

TEST(RinexEpochs, WarningLinesAreCutToEightyColumns) {
    // a long file name: the first line keeps the first 80 columns of text and name
    rig::Rig r;
    const std::string name = "a_station_file_with_a_name_that_is_much_longer_than_usual.05o";
    std::string text = rig::slurp(data("rinex/epoch_line_unparsable.05o"));
    r.headers({r.write(name, text)});
    r.epoch(t2005(0));
    r.epoch(t2005(30));
    const auto w = r.warnings();
    ASSERT_EQ(w.size(), 3u);
    const std::string full = "ERROR PARSING EPOCH/EVENT LINE FROM " + name;
    EXPECT_EQ(w[0], " WARNING: " + full.substr(0, 80) + ".");
}

TEST(RinexEpochs, AReadErrorOnAnEpochLineSkipsTheEpoch) {
    rig::Rig r;
    r.headers({data("rinex/good0759.05o")});
    r.epoch(t2005(0));
    geodesy::uclose(obsmerge::LUOBS0 + 1); // reads now fail
    r.epoch(t2005(30));
    r.epoch(t2005(60));
    EXPECT_EQ(r.st->ststat(1), 1);
    EXPECT_EQ(
        r.warnings(),
        (std::vector<std::string>{
            " WARNING: ERROR READING EPOCH/EVENT LINE FROM good0759.05o.",
            " WARNING: LAST LINE=  -5448227.324    21543408.487    -4238014.2094   21543403.0464.",
            " WARNING: SKIPPING EPOCH."}));
}

TEST(RinexEpochs, EachKindOfWarningOncePerRunOfFailures) {
    // epochs 30, 60 and 90 s do not parse; 120 s is good; 150 s does not parse
    auto bad = [](double sec) {
        std::string e = epoch4(sec, {5});
        e[16] = 'x';
        return e;
    };
    const std::string text = header(T4) + epoch4(0, {5}) + bad(30) + bad(60) + bad(90) +
                             epoch4(120, {5}) + bad(150) + epoch4(180, {5});
    rig::Rig r;
    r.headers({r.write("once0920.05o", text)});
    EXPECT_EQ(run(r, every(30, 7)), "0111010");
    const auto w = r.warnings();
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[1], " WARNING: LINE= 05  4  2  0  0 x0.0000000  0  1G05.");
    EXPECT_EQ(w[4], " WARNING: LINE= 05  4  2  0  2 x0.0000000  0  1G05.");
}

TEST(RinexEpochs, EventsArePassedOverAndFlag4LinesInterpreted) {
    rig::Rig r;
    r.headers({data("rinex/events_flags_3_4_7.05o")});
    EXPECT_EQ(geodesy::rtrim(obshdr.mrknam(1)), "0759");
    EXPECT_EQ(run(r, every(30, 4)), "0002");
    EXPECT_EQ(geodesy::rtrim(obshdr.mrknam(1)), "0759-MOVED");
    EXPECT_EQ(r.warnings(), std::vector<std::string>{});
}

TEST(RinexEpochs, InTheFirstRecordAnEventLineIsReadAsAnEpochLine) {
    const std::string event =
        "                            4  1\n" + geodesy::fixed("SPLICE", 60) + "COMMENT\n";
    const std::string text = header(T4) + event + epoch4(0, {5}) + event + epoch4(30, {5});
    rig::Rig r;
    r.headers({r.write("evt10920.05o", text)});
    EXPECT_EQ(run(r, every(30, 2)), "00");
    EXPECT_EQ(r.warnings(), (std::vector<std::string>{
                                " WARNING: ERROR PARSING EPOCH/EVENT LINE FROM evt10920.05o.",
                                " WARNING: LINE=                            4  1.",
                                " WARNING: SKIPPING EPOCH."}));
}

TEST(RinexEpochs, Flag1EventDropsExactlyItsCountOfLines) {
    // a flag-1 epoch of two satellites in 7 types (two lines each): two lines are dropped,
    // the other two are met as epoch lines
    const std::vector<std::string> t7 = {"L1", "L2", "C1", "P2", "P1", "S1", "S2"};
    auto ep7 = [&](double sec, int flag) {
        std::string s = epoch(sec, "G01G02", flag);
        for (int k = 0; k < 2; ++k)
            s += obs({1.5, 2.5, 3.5, 4.5, 5.5}) + obs({6.5, 7.5});
        return s;
    };
    rig::Rig r;
    r.headers({r.write("flg10920.05o", header(t7) + ep7(0, 0) + ep7(30, 1) + ep7(60, 0))});
    EXPECT_EQ(run(r, every(30, 3)), "010");
    const auto w = r.warnings();
    ASSERT_EQ(w.size(), 3u);
    // the line is cut with its label to 80 columns
    EXPECT_EQ(w[1], " WARNING: LINE=         1.500           2.500           3.500           "
                    "4.500           5..");
}

TEST(RinexEpochs, WithoutTypesOneLinePerSatelliteIsReadAndNothingKept) {
    rig::Rig r;
    std::string text = header({});
    text += epoch(0, "G01G02") + obs({1.0}) + obs({2.0}) + epoch(30, "G03") + obs({3.0});
    r.headers({r.write("ntyp0920.05o", text)});
    EXPECT_EQ(run(r, every(30, 3)), "002");
    EXPECT_EQ(r.st->phsobs(3, 1, 1), missval);
    EXPECT_EQ(r.svep(), std::vector<int>{});
}

TEST(RinexEpochs, GapCountsAndTheAuxiliaryValues) {
    rig::Rig r;
    std::string text =
        header(T4) + epoch4(0, {5, 6}) + epoch4(30, {6}) + epoch4(60, {6}) + epoch4(120, {5});
    r.headers({r.write("gaps0920.05o", text)});
    std::vector<int> g5, g6;
    for (double sec : every(30, 5)) {
        r.st->phsaux(5, 1, 2) = 1.0;
        r.epoch(t2005(sec));
        EXPECT_EQ(r.st->phsaux(5, 1, 2), missval);
        g5.push_back(r.st->gapcnt(1, 5, 1));
        g6.push_back(r.st->gapcnt(1, 6, 3));
    }
    // at 90 s the station holds its 120 s epoch: its satellites count as seen
    EXPECT_EQ(g5, (std::vector<int>{0, 1, 2, 0, 0}));
    EXPECT_EQ(g6, (std::vector<int>{0, 0, 0, 1, 2}));
    // a station whose file has ended keeps its values
    r.epoch(t2005(150));
    r.st->phsaux(5, 1, 2) = 1.0;
    r.epoch(t2005(180));
    EXPECT_EQ(r.st->ststat(1), 2);
    EXPECT_EQ(r.st->phsaux(5, 1, 2), 1.0);
}

TEST(RinexEpochs, CarriageReturnsOfShortLinesReadAsBlanks) {
    // an event line that ends with CR right after its flag still passes the column-30 test
    std::string text = header(T4) + epoch4(0, {5}) + "                            3  1\r\n" +
                       "SOME COMMENT\r\n" + epoch4(30, {5});
    rig::Rig r;
    r.headers({r.write("crev0920.05o", text)});
    EXPECT_EQ(run(r, every(30, 2)), "00");
    EXPECT_EQ(r.warnings(), std::vector<std::string>{});
    // observation text with a CR inside its 14 columns (the line's first CR is elsewhere)
    std::string line = "\r" + std::string(13, ' ') + "  " + "    123.456\r  " + "  \n";
    rig::Rig r2;
    r2.headers({r2.write("crob0920.05o", header({"C1", "L1"}) + epoch(0, "G04") + line)});
    r2.epoch(t2005(0));
    EXPECT_EQ(r2.st->ststat(1), 0);
    EXPECT_EQ(r2.st->rngobs(4, 1, 1), missval);
    EXPECT_NEAR(r2.st->phsobs(4, 1, 1), 123.456, 1e-9);
}

namespace {

// Epochs of satellites 5 and 12 at the given times, in file order.
std::string epochs(const std::vector<double>& secs) {
    std::string s;
    for (double t : secs)
        s += epoch4(t, {5, 12});
    return s;
}

// The warning of the first epoch of a file that lies before the epoch read before it, at
// line ln, with the line of that earlier epoch.
std::vector<std::string> backwards(const std::string& file, int ln, int before) {
    return {" WARNING: FILE " + file + ".",
            " WARNING: EPOCH ON LINE " + std::to_string(ln) + " LIES BEFORE THE EPOCH ON LINE " +
                std::to_string(before) + ".",
            " WARNING: EPOCHS BEHIND THE DATABASE EPOCH ARE PASSED OVER."};
}

} // namespace

// An epoch that lies before the one read before it is named once per file, with its line and
// the earlier epoch's; what the station delivers stays as it is: the epochs that lie behind
// the database epoch are passed over. Lines: a header of 5, three per epoch of 2 satellites.
TEST(RinexEpochs, TheFirstEpochThatRunsBackwardsIsNamedOncePerFile) {
    const std::vector<int> sv13 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    struct Case {
        const char* what;
        std::string text; // after the header
        int records;      // database epochs every 30 s from 0 h
        const char* ststat;
        std::vector<std::string> warnings;
    } cases[] = {
        // an epoch dated ahead (150 s for 60 s) is held; the real ones it passes are dropped
        {"an epoch dated ahead", epochs({0, 30, 150, 90, 120, 180}), 7, "0011100",
         backwards("back0920.05o", 15, 12)},
        {"a file joined to itself twice", epochs({0, 30, 60, 0, 30, 60, 0, 30}), 4, "0002",
         backwards("back0920.05o", 15, 12)},
        {"an epoch written twice", epochs({0, 30, 30, 60}), 3, "000", {}},
        {"0.2 s back", epochs({0, 30.2, 30, 60}), 3, "000", backwards("back0920.05o", 12, 9)},
        // the line of the epoch line, not of its continuation line
        {"epochs of 13 satellites", epoch4(0, {5}) + epoch4(60, sv13) + epoch4(30, sv13), 4, "0102",
         backwards("back0920.05o", 23, 8)},
        // an empty line reads as an epoch of no date: it is not compared
        {"an empty line after an epoch dated ahead", epochs({0, 60}) + "\n" + epochs({30, 90}), 4,
         "0100", backwards("back0920.05o", 13, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig::Rig r;
        r.headers({r.write("back0920.05o", header(T4) + c.text)});
        EXPECT_EQ(run(r, every(30, c.records)), c.ststat);
        EXPECT_EQ(r.warnings(), c.warnings);
    }
}

// Each file is named on its own, once, and the stations' epochs stay their own.
TEST(RinexEpochs, EachFileWhoseEpochsRunBackwardsIsNamed) {
    rig::Rig r;
    r.headers({r.write("ahed0920.05o", header(T4) + epochs({0, 30, 0, 30, 60})),
               r.write("behd0920.05o", header(T4) + epochs({0, 30, 60, 30, 0, 60, 90}))});
    std::string st1, st2;
    for (double sec : every(30, 4)) {
        r.epoch(t2005(sec));
        st1 += char('0' + r.st->ststat(1));
        st2 += char('0' + r.st->ststat(2));
    }
    EXPECT_EQ(st1, "0002");
    EXPECT_EQ(st2, "0000");
    std::vector<std::string> want = backwards("ahed0920.05o", 12, 9);
    for (const auto& w : backwards("behd0920.05o", 15, 12))
        want.push_back(w);
    EXPECT_EQ(r.warnings(), want);
}

namespace {

// The rest of the files of the rig read on at the end of the run, as the main routine does.
void readRest(rig::Rig& r) {
    obsmerge::RunState& st = *r.st;
    obsmerge::rdrest(r.nsta, st.rnxnam, obsmerge::LUOBS0, st.ststat, st.tsta, st.phsrd, st.rngrd,
                     st.svsta, st.nsvsta);
}

// A one-line header record of an event with flag 4.
std::string event4(double sec, const std::string& data60, const std::string& label) {
    return epoch(sec, "G01", 4) + geodesy::fixed(data60, 60) + label + "\n";
}

} // namespace

// At the end of the run a file that has not ended is read on through its epoch lines only: an
// epoch that lies before the one read before it is named as in the loop, once per file; nothing
// of the rest is taken, warned of or interpreted (a second type count in an event would end the
// run in the loop). Lines: a header of 5, three per epoch of 2 satellites.
TEST(RinexEpochs, TheRestOfAFileIsReadOnThroughItsEpochLinesAtTheEnd) {
    std::string many; // an epoch line of 25 satellites and its continuation
    for (int n = 1; n <= 25; ++n)
        many += "G" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    struct Case {
        const char* what;
        std::string text;                   // after the header
        int records;                        // database epochs every 30 s from 0 h before the end
        std::vector<std::string> loop, end; // warnings in the loop and at the end
    } cases[] = {
        {"the rest runs backwards",
         epochs({0, 30, 60, 90, 0, 30}),
         2,
         {},
         backwards("rest0920.05o", 18, 15)},
        {"the rest runs on", epochs({0, 30, 60, 90}), 2, {}, {}},
        // an epoch dated a day ahead is held past the stop; the one after it is named
        {"held past the stop",
         epochs({0, 30, 86460, 90, 120}),
         3,
         {},
         backwards("rest0920.05o", 15, 12)},
        {"the file ended in the loop", epochs({0, 30, 0}), 4, backwards("rest0920.05o", 12, 9), {}},
        {"named in the loop, once",
         epochs({0, 30, 0, 30, 60, 0}),
         3,
         backwards("rest0920.05o", 12, 9),
         {}},
        // lines after the stop that the loop would warn of, and an event whose header line
        // would end the run there: passed over without a word
        {"damaged lines and events in the rest",
         epochs({0, 30}) + "garbage\n" +
             event4(45, "     4    L1    C1    L2    P2", "# / TYPES OF OBSERV") + epoch(50, many) +
             epochs({60}).replace(std::size_t(epochs({60}).find('\n') + 1), 4, "****") +
             epochs({90, 45}),
         2,
         {},
         backwards("rest0920.05o", 23, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig::Rig r;
        r.headers({r.write("rest0920.05o", header(T4) + c.text)});
        run(r, every(30, c.records));
        EXPECT_EQ(r.warnings(), c.loop);
        const double ph = r.st->phsrd(5, 1, 1), rg = r.st->rngrd(12, 1, 2);
        const int ststat = r.st->ststat(1), nstact = r.st->nstact;
        readRest(r);
        std::vector<std::string> want = c.loop;
        want.insert(want.end(), c.end.begin(), c.end.end());
        EXPECT_EQ(r.warnings(), want);
        // no observation taken, the station's state as the loop left it
        EXPECT_EQ(r.st->phsrd(5, 1, 1), ph);
        EXPECT_EQ(r.st->rngrd(12, 1, 2), rg);
        EXPECT_EQ(r.st->ststat(1), ststat);
        EXPECT_EQ(r.st->nstact, nstact);
        EXPECT_EQ(obshdr.ntypes(1), 4);
    }
}

// Each station's file is read on by itself; a station whose file has ended is passed over.
TEST(RinexEpochs, EachFileNotEndedIsReadOnByItself) {
    rig::Rig r;
    r.headers({r.write("ends0920.05o", header(T4) + epochs({0, 30})),
               r.write("back0920.05o", header(T4) + epochs({0, 30, 60, 90, 0})),
               r.write("runs0920.05o", header(T4) + epochs({0, 30, 60, 90}))});
    run(r, every(30, 3));
    ASSERT_EQ(r.st->ststat(1), 2);
    readRest(r);
    EXPECT_EQ(r.warnings(), backwards("back0920.05o", 18, 15));
}

// The state by which an epoch that runs backwards is found belongs to the header just read:
// headers read again (the same stations of a later job in one process) start it afresh, so a
// file is named again, and its first epoch is not compared with the last one of the file read
// before it.
TEST(RinexEpochs, TheBackwardsEpochStateIsResetWithEachHeader) {
    rig::Rig r;
    r.headers({r.write("back0920.05o", header(T4) + epochs({0, 30, 60, 90, 0, 30}))});
    run(r, every(30, 5));
    const auto first = backwards("back0920.05o", 18, 15);
    ASSERT_EQ(r.warnings(), first);
    r.irec = 0;
    r.headers({r.write("agin0920.05o", header(T4) + epochs({0, 30, 0, 30}))});
    run(r, every(30, 3));
    auto want = first;
    for (const auto& w : backwards("agin0920.05o", 12, 9))
        want.push_back(w);
    EXPECT_EQ(r.warnings(), want);
}

namespace {

// An epoch of satellites sv, each with one observation line of the values given.
std::string epochOf(double sec, const std::vector<int>& sv,
                    const std::vector<std::optional<double>>& values) {
    std::string sats;
    for (int n : sv) {
        sats += 'G';
        geodesy::putintz(sats, n, 2, 2);
    }
    std::string s = epoch(sec, sats);
    for (std::size_t k = 0; k < sv.size(); ++k)
        s += obs(values);
    return s;
}

// The two warnings of a station whose types on line ln give none of what (after "THEY GIVE").
std::vector<std::string> lack(const std::string& file, int ln, const std::string& what) {
    return {" WARNING: FILE " + file + ".",
            " WARNING: NO OBSERVATION IS TAKEN FROM THE TYPES ON LINE " + std::to_string(ln) + ".",
            " WARNING: THEY GIVE" + what + "."};
}

} // namespace

// A station that gives no observation at all, where no epoch gave one of the values that the
// merge needs of it (an L1 range from P1 or C1, an L1 phase unless its types list L2 alone, an
// L2 phase unless they list L1 alone), is named at the end of the run with the line of its type
// count. Lines: the type count is line 3.
TEST(RinexEpochs, AStationWhoseTypesGiveNoneOfWhatItNeedsIsNamed) {
    using V = std::optional<double>;
    const std::string file = "typs0920.05o";
    struct Case {
        const char* what;
        std::vector<std::string> types;
        std::vector<V> values; // of each satellite at each epoch
        int excluded = 0;      // a satellite without orbit
        int nobs = 0;          // observations counted for satellite 5
        std::vector<std::string> warnings;
    } cases[] = {
        {"no C1 or P1 type",
         {"L1", "L2", "P2"},
         {V(1), V(2), V(3)},
         0,
         0,
         lack(file, 3, " NO C1 OR P1 RANGE")},
        // a range C7 for C1, and no P1 value
        {"C1 written C7",
         {"L1", "L2", "C7", "P1"},
         {V(1), V(2), V(3), V()},
         0,
         0,
         lack(file, 3, " NO C1 OR P1 RANGE")},
        // the L2 phase written as a second L1: read as a station of L2 phases alone
        {"L2 written L1",
         {"L1", "L1", "C1", "P2"},
         {V(1), V(2), V(3), V(4)},
         0,
         0,
         [&] {
             std::vector<std::string> w = {
                 " WARNING: FILE " + file + ".",
                 " WARNING: OBSERVATION TYPE 2 OF 4 ON LINE 3 IS \"L1\".",
                 " WARNING: THE SAME AS TYPE 1: BOTH ARE READ AS ONE TYPE."};
             for (const auto& x : lack(file, 3, " NO L2 PHASE"))
                 w.push_back(x);
             return w;
         }()},
        {"no phase", {"C1", "P2"}, {V(3), V(4)}, 0, 0, lack(file, 3, " NO L1 PHASE, NO L2 PHASE")},
        {"L1 phases never given",
         {"L1", "L2", "C1"},
         {V(), V(2), V(3)},
         0,
         0,
         lack(file, 3, " NO L1 PHASE")},
        {"only the satellite without orbit gives a range",
         {"L1", "L2", "C1"},
         {V(1), V(2), V()},
         5,
         0,
         lack(file, 3, " NO C1 OR P1 RANGE")},
        // no observation for another reason than its types: nothing to tell of them
        {"an L2 station", {"L2", "C1"}, {V(2), V(3)}, 0, 0, {}},
        {"L1 L2 C1", {"L1", "L2", "C1"}, {V(1), V(2), V(3)}, 0, 0, {}},
        {"observations counted", {"L1", "L2", "P2"}, {V(1), V(2), V(3)}, 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig::Rig r;
        std::string text = header(c.types);
        for (double t : {0.0, 30.0})
            text += epochOf(t, {5, 12}, c.values);
        if (c.excluded != 0) // the other satellite's range
            text += epochOf(60, {12}, {V(1), V(2), V(3)});
        r.headers({r.write(file, text)});
        run(r, every(30, 4));
        r.st->svexcl(12) = c.excluded != 0;
        r.st->nobs(5, 1) = c.nobs;
        obsmerge::typlack(r.nsta, r.st->rnxnam, r.st->svexcl, r.st->nobs);
        EXPECT_EQ(r.warnings(), c.warnings);
    }
}

// A header without a type line lists nothing to take; a file whose epochs were never read in
// the loop (a stop before the start) is not judged by them.
TEST(RinexEpochs, NoTypeLineAndNoEpochRead) {
    auto line = [](const std::string& d, const std::string& label) {
        return geodesy::fixed(d, 60) + label + "\n";
    };
    rig::Rig r;
    r.headers({r.write("notp0920.05o", line("     2.10           OBSERVATION DATA    G (GPS)",
                                            "RINEX VERSION / TYPE") +
                                           line("", "END OF HEADER") + epoch(0, "G05") + "\n"),
               r.write("unrd0920.05o", header({"L1", "P2"}) + epoch4(0, {5}))});
    r.epoch(t2005(0));
    obsmerge::typlack(r.nsta, r.st->rnxnam, r.st->svexcl, r.st->nobs);
    // the second file was read at its first epoch: named; without reading, nothing
    EXPECT_EQ(r.warnings(),
              (std::vector<std::string>{
                  " WARNING: FILE notp0920.05o.",
                  " WARNING: NO OBSERVATION IS TAKEN: THE HEADER LISTS NO OBSERVATION TYPE.",
                  " WARNING: FILE unrd0920.05o.",
                  " WARNING: NO OBSERVATION IS TAKEN FROM THE TYPES ON LINE 3.",
                  " WARNING: THEY GIVE NO C1 OR P1 RANGE."}));
    rig::Rig none;
    none.headers({none.write("unrd0920.05o", header({"L1", "P2"}) + epoch4(0, {5}))});
    obsmerge::typlack(none.nsta, none.st->rnxnam, none.st->svexcl, none.st->nobs);
    EXPECT_EQ(none.warnings(), std::vector<std::string>{});
}
