// RINEX observation headers read into the station header table, in process.
#include <gtest/gtest.h>

#include <set>

#include "rinex_rig.h"

using obsmerge::obshdr;
using rig::data;

namespace {

std::string trimmed(const std::string& s) {
    return std::string(geodesy::rtrim(s));
}

std::vector<std::string> types(int s) {
    std::vector<std::string> v;
    for (int t = 1; t <= obshdr.ntypes(s); ++t)
        v.push_back(obshdr.obstyp(s, t));
    return v;
}

// The line after "END OF HEADER" in a file, as the epoch reader sees it.
std::string afterHeader(const std::string& path) {
    const auto l = rig::lines(rig::slurp(path));
    for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i].find("END OF HEADER") == 60)
            return geodesy::fixed(l[i + 1], 80);
    return "";
}

} // namespace

// Values read off each file's header by eye.
TEST(RinexHeader, RealHeadersFillTheTable) {
    struct Case {
        const char* file;
        std::vector<std::string> types;
        int phsfrq;
        double tfirst, obsint;
        const char* mrknam;
        const char* mrknum;
        const char* rcvtyp;
    } cases[] = {
        {"job-2021-001/zimm0010.21o",
         {"C1", "L1", "S1", "C2", "L2", "S2", "P2", "C5", "L5", "S5"},
         3,
         rig::tday(2021, 1, 1),
         30.0,
         "ZIMM",
         "14001M004",
         "5429R49141          TRIMBLE NETR9       5.45"},
        // CR LF line ends
        {"job-2021-001/cn000010.21o",
         {"L1", "L2", "C1", "P2", "P1", "S1", "S2"},
         3,
         rig::tday(2021, 1, 1),
         30.0,
         "CN00",
         "",
         "5235K51839          TRIMBLE NETR9       5.45"},
        {"job-2021-001/delf0010.21o",
         {"L1", "L2", "C1", "P2", "P1", "S1", "S2"},
         3,
         rig::tday(2021, 1, 1),
         30.0,
         "DELFT-16",
         "13502M004",
         "323-0386            TPS ODYSSEY_E       3.5 Feb,01,2019 p5"},
        // no INTERVAL line
        {"job-2021-001/wsra0010.21o",
         {"L1", "L2", "C1", "P2", "P1", "S1", "S2"},
         3,
         rig::tday(2021, 1, 1),
         0.0,
         "WSRA",
         "13506M005",
         "5302K41643          TRIMBLE NETR9       5.45"},
        {"job-2005-092/07590920.05o",
         {"L1", "C1", "L2", "P2"},
         3,
         rig::tday(2005, 4, 2),
         30.0,
         "0759",
         "",
         "00000               TRIMBLE 5700        1.24"},
        // version "2"; INTERVAL "30" without a point takes three implied decimals
        {"rinex/KOSG0010.95O",
         {"L1", "L2", "P1", "P2", "C1"},
         3,
         rig::tday(1995, 1, 1),
         0.030,
         "KOSG",
         "13504M003",
         "R117                ROGUE SNR-8         Meenix 7.8"},
        // 22 types on three lines
        {"rinex/AJAC3550.21O",
         {"L1", "L2", "C1", "C2", "P1", "P2", "D1", "D2", "S1", "S2", "L5",
          "C5", "D5", "S5", "L7", "C7", "D7", "S7", "L8", "C8", "D8", "S8"},
         3,
         rig::tday(2021, 12, 21),
         30.0,
         "AJAC",
         "10077M005",
         "2090088             LEICA GR50          4.51"},
        {"rinex/kerg1700.16o",
         {"S1", "D8", "L8", "L5", "L2", "D2", "L1", "D7", "S5", "D1", "D5",
          "P1", "C5", "C1", "S7", "L7", "C8", "C7", "P2", "S2", "S8"},
         3,
         rig::tday(2016, 6, 18),
         30.0,
         "KERG",
         "91201M002",
         "5048K71849          TRIMBLE NETR9       5.01"},
        {"rinex/mixed211.05o",
         {"P1", "L1", "L2", "P2", "L5"},
         3,
         rig::tday(2005, 3, 24, 13, 10, 36),
         18.0,
         "A 9080",
         "9080.1.34",
         "X1234A123           XX                  ZZZ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        rig::Rig r;
        r.headers({data(c.file)});
        EXPECT_EQ(obshdr.ntypes(1), int(c.types.size()));
        EXPECT_EQ(types(1), c.types);
        EXPECT_EQ(obshdr.phsfrq(1), c.phsfrq);
        EXPECT_NEAR(obshdr.tfirst(1), c.tfirst, 1e-9);
        EXPECT_NEAR(obshdr.obsint(1), c.obsint, 1e-9);
        EXPECT_EQ(trimmed(obshdr.mrknam(1)), c.mrknam);
        EXPECT_EQ(obshdr.mrknam(1).size(), 60u);
        EXPECT_EQ(trimmed(obshdr.mrknum(1)), c.mrknum);
        EXPECT_EQ(trimmed(obshdr.rcvtyp(1)), c.rcvtyp);
        // the file is left at its first epoch line
        std::string line(80, ' ');
        ASSERT_EQ(obsmerge::rdline(obsmerge::LUOBS0 + 1, line), 0);
        std::string want = afterHeader(data(c.file));
        if (auto cr = want.find('\r'); cr != std::string::npos)
            want[cr] = ' ';
        EXPECT_EQ(line, want);
        EXPECT_EQ(r.warnings(), std::vector<std::string>{});
    }
}

TEST(RinexHeader, SatelliteListCountsAndLastObservation) {
    rig::Rig r;
    r.headers({data("rinex/KOSG0010.95O")});
    EXPECT_NEAR(obshdr.tlast(1), rig::tday(1995, 1, 1, 23, 59, 30), 1e-9);
    EXPECT_EQ(obshdr.nsvhdr(1), 25);
    EXPECT_EQ(obshdr.nprn, 25);
    const int first[] = {1, 2, 4, 5, 6, 7, 9, 12, 14, 15};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(obshdr.prnlst(1, i + 1), first[i]);
    // "    12   926   926   926   926     0"
    const int c12[] = {926, 926, 926, 926, 0};
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(obshdr.nobsprn(1, 12, t), c12[t - 1]);
    EXPECT_EQ(obshdr.nobsprn(1, 3, 1), 0); // not listed
    // "     1     1     0": both factors for every satellite
    for (int n : {1, 37, 72}) {
        EXPECT_EQ(obshdr.wlfact(1, 1, n), 1);
        EXPECT_EQ(obshdr.wlfact(1, 2, n), 1);
    }
}

TEST(RinexHeader, TenTypesCountsContinueOnTheNextLineAndFactorsByList) {
    rig::Rig r;
    r.headers({data("rinex/test_input_rinex2_obs_RinexObsFile.06o")});
    EXPECT_EQ(obshdr.ntypes(1), 10);
    EXPECT_EQ(obshdr.obstyp(1, 10), "C2");
    EXPECT_EQ(obshdr.nsvhdr(1), 9);
    EXPECT_EQ(obshdr.nprn, 9); // continuation lines add no satellite
    const int sv[] = {1, 5, 11, 14, 15, 18, 22, 25, 30};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(obshdr.prnlst(1, i + 1), sv[i]);
    EXPECT_EQ(obshdr.prnlst(1, 10), 0);
    for (int t = 1; t <= 10; ++t)
        EXPECT_EQ(obshdr.nobsprn(1, 1, t), 6);
    EXPECT_NEAR(obshdr.tlast(1), rig::tday(2006, 4, 12, 0, 2, 30), 1e-9);
}

TEST(RinexHeader, WavelengthFactorsOfListedSatellitesOnly) {
    // "     1     1" for all, then "     1     2     6   G14 ... G19"
    rig::Rig r;
    r.headers({data("rinex/mixed211.05o")});
    for (int n = 14; n <= 19; ++n) {
        EXPECT_EQ(obshdr.wlfact(1, 1, n), 1);
        EXPECT_EQ(obshdr.wlfact(1, 2, n), 2);
    }
    for (int n : {1, 13, 20, 72})
        EXPECT_EQ(obshdr.wlfact(1, 2, n), 1);
}

TEST(RinexHeader, SummaryNamesEachFileFromColumnSixBeforeItsHeader) {
    rig::Rig r;
    const std::string a = data("job-2005-092/07590920.05o"), b = data("job-2005-092/30400920.05o");
    r.headers({a, b});
    const auto sum = r.summary();
    ASSERT_EQ(sum.size(), 2u);
    EXPECT_EQ(sum[0], "     " + geodesy::fixed("07590920.05o", 64));
    EXPECT_EQ(sum[1], "     " + geodesy::fixed("30400920.05o", 64));
    EXPECT_EQ(trimmed(obshdr.mrknam(2)), "3040");
}

TEST(RinexHeader, ClearsTheStationRowsOfCoordinatesAndOffsets) {
    rig::Rig r;
    for (int k = 1; k <= 3; ++k)
        r.st->staxyz(1, k) = r.st->antneu(1, k) = r.st->staxyz(2, k) = 7.0;
    r.headers({data("rinex/good0759.05o")});
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(r.st->staxyz(1, k), 0.0);
        EXPECT_EQ(r.st->antneu(1, k), 0.0);
        EXPECT_EQ(r.st->staxyz(2, k), 7.0);
    }
}

TEST(RinexHeader, CrLfLineEndsReadLikeLfLineEnds) {
    rig::Rig r;
    std::string text = rig::slurp(data("rinex/good0759.05o")), crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    r.headers({data("rinex/good0759.05o"), r.write("crlf.05o", crlf)});
    EXPECT_EQ(types(2), types(1));
    EXPECT_EQ(obshdr.tfirst(2), obshdr.tfirst(1));
    EXPECT_EQ(obshdr.obsint(2), obshdr.obsint(1));
    EXPECT_EQ(obshdr.mrknam(2), obshdr.mrknam(1));
    EXPECT_EQ(obshdr.phsfrq(2), 3);
}

TEST(RinexHeader, WithoutEndOfHeaderTheFirstBlankLabelEndsIt) {
    // The first epoch line has blank columns 61-80: it ends the header and is used up.
    rig::Rig r;
    r.headers({data("rinex/no_end_of_header.05o")});
    EXPECT_EQ(obshdr.ntypes(1), 4);
    std::string line(80, ' ');
    ASSERT_EQ(obsmerge::rdline(obsmerge::LUOBS0 + 1, line), 0);
    EXPECT_EQ(line, geodesy::fixed(
                        "  55923622.160    24767686.375    43647388.2424   24767684.8224", 80));
}

TEST(RinexHeader, EndOfFileInsideTheHeaderEndsItSilently) {
    rig::Rig r;
    const auto l = rig::lines(rig::slurp(data("rinex/good0759.05o")));
    std::string cut;
    for (int i = 0; i < 12; ++i)
        cut += l[std::size_t(i)] + "\n";
    r.headers({r.write("cut.05o", cut)});
    EXPECT_EQ(obshdr.ntypes(1), 4);
    std::string line(80, ' ');
    EXPECT_LT(obsmerge::rdline(obsmerge::LUOBS0 + 1, line), 0);
    EXPECT_EQ(r.summary().size(), 1u);
}

// One header line at a time.
TEST(RinexHeader, LineInterpreter) {
    auto hdr = [](const std::string& data60, const std::string& label) {
        return geodesy::fixed(data60, 60) + label;
    };
    rig::Rig r;
    obsmerge::hdrinit(1);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("", "END OF HEADER")), -1);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("data", "")), -1);
    EXPECT_EQ(obsmerge::hdrline(1, "short line"), -1);
    // labels match only as written
    EXPECT_EQ(obsmerge::hdrline(1, hdr("XX", "MARKER  NAME")), 0);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("XX", "marker name")), 0);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("XX", " MARKER NAME")), 0);
    EXPECT_EQ(trimmed(obshdr.mrknam(1)), "");
    EXPECT_EQ(obsmerge::hdrline(1, hdr("  NEW NAME", "MARKER NAME")), 0);
    EXPECT_EQ(obshdr.mrknam(1), geodesy::fixed("  NEW NAME", 60));

    // 12 types: the second line (count blank) fills types 10-12
    EXPECT_EQ(
        obsmerge::hdrline(1, hdr("    12    C1    P2    D1    D2    S1    S2    C2    C5    D5",
                                 "# / TYPES OF OBSERV")),
        0);
    EXPECT_EQ(obshdr.phsfrq(1), 0);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("          L1    L2    S5", "# / TYPES OF OBSERV")), 0);
    EXPECT_EQ(obshdr.ntypes(1), 12);
    EXPECT_EQ(obshdr.obstyp(1, 10), "L1");
    EXPECT_EQ(obshdr.obstyp(1, 12), "S5");
    EXPECT_EQ(obshdr.phsfrq(1), 3);

    // a field that does not read gives its status
    EXPECT_EQ(obsmerge::hdrline(1, hdr("    3x", "# OF SATELLITES")), geodesy::IOS_BADVALUE);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("    31", "# OF SATELLITES")), 0);
    EXPECT_EQ(obshdr.nsvhdr(1), 31);
    // a bad TIME OF FIRST OBS leaves the time as it was
    EXPECT_EQ(obsmerge::hdrline(1, hdr("  2005     4     2     x     0    0.0000000     GPS",
                                       "TIME OF FIRST OBS")),
              geodesy::IOS_BADVALUE);
    EXPECT_EQ(obshdr.tfirst(1), 0.0);
    // blank and lower-case time systems pass
    EXPECT_EQ(obsmerge::hdrline(1, hdr("  2005     4     2     1     2    3.5000000     gps",
                                       "TIME OF FIRST OBS")),
              0);
    EXPECT_NEAR(obshdr.tfirst(1), rig::tday(2005, 4, 2, 1, 2, 3.5), 1e-12);
    EXPECT_EQ(obsmerge::hdrline(
                  1, hdr("  2005     4     2     1     2    3.5000000", "TIME OF LAST OBS")),
              0);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("   30.5", "INTERVAL")), 0);
    EXPECT_EQ(obshdr.obsint(1), 30.5);

    // wavelength factors: count 0 sets all, count 2 only those two
    EXPECT_EQ(obsmerge::hdrline(1, hdr("     1     1     0", "WAVELENGTH FACT L1/2")), 0);
    EXPECT_EQ(obsmerge::hdrline(1, hdr("     2     2     2   G05   G40", "WAVELENGTH FACT L1/2")),
              0);
    EXPECT_EQ(obshdr.wlfact(1, 1, 5), 2);
    EXPECT_EQ(obshdr.wlfact(1, 2, 40), 2);
    EXPECT_EQ(obshdr.wlfact(1, 2, 41), 1);
    // more than the seven a line holds: the seven are taken
    EXPECT_EQ(
        obsmerge::hdrline(1, hdr("     1     2     9   G01   G02   G03   G04   G06   G07   G08",
                                 "WAVELENGTH FACT L1/2")),
        0);
    EXPECT_EQ(obshdr.wlfact(1, 2, 8), 2);
    EXPECT_EQ(obshdr.wlfact(1, 2, 9), 1);
}

TEST(RinexHeader, SatelliteNumbersOfOtherSystemsAreMapped) {
    struct Case {
        const char* sat;
        int svnum;
    } cases[] = {{"G05", 5},  {"g05", 5},  {" 05", 5},  {"R05", 41}, {"E05", 41},
                 {"R01", 37}, {"R36", 72}, {"E37", 37}, {"S20", 56}};
    rig::Rig r;
    obsmerge::hdrinit(1);
    obsmerge::hdrline(1, geodesy::fixed("     2    L1    L2", 60) + "# / TYPES OF OBSERV");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sat);
        const int before = obshdr.nprn;
        EXPECT_EQ(
            obsmerge::hdrline(1, geodesy::fixed(std::string("   ") + c.sat + "   100   200", 60) +
                                     "PRN / # OF OBS"),
            0);
        ASSERT_EQ(obshdr.nprn, before + 1);
        EXPECT_EQ(obshdr.prnlst(1, obshdr.nprn), c.svnum);
        EXPECT_EQ(obshdr.nobsprn(1, c.svnum, 2), 200);
    }
    // a number the table has no place for is left out
    EXPECT_EQ(obsmerge::hdrline(1, geodesy::fixed("   G80   100   200", 60) + "PRN / # OF OBS"), 0);
    EXPECT_EQ(obshdr.nprn, int(std::size(cases)));
}

TEST(RinexHeader, SystemLetterOtherThanGpsOrMixedWarnsFiveTimesAndGoesOn) {
    rig::Rig r;
    r.headers({data("rinex/test_input_rinex2_obs_RinexObsFile.06o"), data("rinex/good_delf.21o")});
    const std::vector<std::string> want = {
        " WARNING: Satellite System code is not blank or G or M.",
        " WARNING: 2.10           Observation         S (Geosync)         RINEX VERSION / TYPE.",
        " WARNING: KOLVANE can only interpret GPS type Observation files.",
        " WARNING: All non-GPS satellite ID's willbe incremented by 36.",
        " WARNING: All non-GPS observations will be ignored.",
    };
    EXPECT_EQ(r.warnings(), want); // "M" of the second file passes silently
    EXPECT_EQ(obshdr.ntypes(2), 7);
}

// The observation types of RINEX 2.10 and 2.11: phase, range (C/A and P) and Doppler by band,
// signal strength, and the integrated Doppler of Transit.
TEST(RinexHeader, TheTypesThatCanBeRinex2Types) {
    const std::set<std::string> rinex2 = {
        "L1", "L2", "L5", "L6", "L7", "L8", "C1", "C2", "C5", "C6", "C7", "C8", "P1", "P2",
        "D1", "D2", "D5", "D6", "D7", "D8", "S1", "S2", "S5", "S6", "S7", "S8", "T1", "T2"};
    int known = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string code{char(a), char(b)};
            EXPECT_EQ(obsmerge::rnxtype(code), rinex2.count(code) == 1) << a << " " << b;
            known += obsmerge::rnxtype(code);
        }
    EXPECT_EQ(known, int(rinex2.size()));
    for (const char* code : {"", "L", "L1 ", " L1"})
        EXPECT_FALSE(obsmerge::rnxtype(code)) << code;
}

namespace {

std::string hdrtext(const std::vector<std::string>& typelines) {
    auto line = [](const std::string& d, const std::string& label) {
        return geodesy::fixed(d, 60) + label + "\n";
    };
    std::string s =
        line("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
        line("TEST", "MARKER NAME");
    for (const auto& t : typelines)
        s += line(t, "# / TYPES OF OBSERV");
    return s + line("", "END OF HEADER");
}

const std::string FILEW = " WARNING: FILE typs0920.05o.";

// The two warnings of type t of n on line ln, quoted as written; same: the earlier type that
// it repeats, 0 for a code that cannot be a RINEX 2 type.
std::vector<std::string> badtype(int t, int n, int ln, const std::string& code, int same = 0) {
    return {" WARNING: OBSERVATION TYPE " + std::to_string(t) + " OF " + std::to_string(n) +
                " ON LINE " + std::to_string(ln) + " IS \"" + code + "\".",
            same == 0 ? " WARNING: NOT A RINEX 2 OBSERVATION TYPE: ITS VALUES ARE NOT TAKEN."
                      : " WARNING: THE SAME AS TYPE " + std::to_string(same) +
                            ": BOTH ARE READ AS ONE TYPE."};
}

// The warnings of a count of n types on line ln with codes listed.
std::vector<std::string> badcount(int n, int ln, int codes) {
    return {FILEW,
            " WARNING: THE COUNT OF " + std::to_string(n) + (n == 1 ? " TYPE" : " TYPES") +
                " ON LINE " + std::to_string(ln) + " IS NOT THE " + std::to_string(codes) +
                (codes == 1 ? " CODE" : " CODES") + " LISTED.",
            " WARNING: EACH SATELLITE'S OBSERVATIONS ARE READ AS " + std::to_string(n) +
                (n == 1 ? " TYPE." : " TYPES.")};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

} // namespace

// A type code that cannot be a RINEX 2 type, or that an earlier type already is, is named with
// the file and the header line; it is kept as written, so the reading stays as it is: no value
// of a code that cannot be a type is taken, and the fields of a type listed twice are read as
// one type. A count that is not the number of codes listed is named with its line at the end
// of the header; the observation lines are read by the count.
TEST(RinexHeader, TypesThatCannotBeRinex2TypesAreNamedWithTheirLine) {
    const std::string two = "    12    C1    P2    D1    D2    S1    S2    C2    C5    D5";
    struct Case {
        const char* what;
        std::vector<std::string> typelines;
        std::vector<std::string> codes; // as stored
        std::vector<std::string> warnings;
    } cases[] = {
        {"C1 damaged",
         {"     4    L1    **    L2    P2"},
         {"L1", "**", "L2", "P2"},
         joined({{FILEW}, badtype(2, 4, 3, "**")})},
        {"two on one line, one file line",
         {"     5    l1    L2    C1    P9    ?\x1b"},
         {"l1", "L2", "C1", "P9", "?\x1b"},
         joined({{FILEW}, badtype(1, 5, 3, "l1"), badtype(4, 5, 3, "P9"), badtype(5, 5, 3, "??")})},
        {"on the second line of twelve",
         {two, "          L1    L3    S5"},
         {"C1", "P2", "D1", "D2", "S1", "S2", "C2", "C5", "D5", "L1", "L3", "S5"},
         joined({{FILEW}, badtype(11, 12, 4, "L3")})},
        // the L2 phase written L1: the station is read as one of L2 phases alone
        {"L2 written L1",
         {"     4    L1    L1    C1    P2"},
         {"L1", "L1", "C1", "P2"},
         joined({{FILEW}, badtype(2, 4, 3, "L1", 1)})},
        {"the second line repeats a type of the first",
         {two, "          L1    S2    L2"},
         {"C1", "P2", "D1", "D2", "S1", "S2", "C2", "C5", "D5", "L1", "S2", "L2"},
         joined({{FILEW}, badtype(11, 12, 4, "S2", 6)})},
        // a blank code with codes after it on its line is a type that cannot be read
        {"a blank code before the last",
         {"     4    L1          L2    P2    C1"},
         {"L1", "  ", "L2", "P2"},
         joined({{FILEW}, badtype(2, 4, 3, "  ")})},
        {"a count of five with four codes",
         {"     5    L1    L2    C1    P2"},
         {"L1", "L2", "C1", "P2", "  "},
         badcount(5, 3, 4)},
        {"a count of two with seven codes",
         {"     2    L1    L2    C1    P2    P1    S1    S2"},
         {"L1", "L2"},
         badcount(2, 3, 7)},
        {"a count of one with one code too many",
         {"     1    L1    C1"},
         {"L1"},
         badcount(1, 3, 2)},
        {"the second line of twelve missing",
         {two},
         {"C1", "P2", "D1", "D2", "S1", "S2", "C2", "C5", "D5", "  ", "  ", "  "},
         badcount(12, 3, 9)},
        // the reading is right, and the header is not what it says
        {"the second line of twelve doubled",
         {two, "          L1    L2    S5", "          L1    L2    S5"},
         {"C1", "P2", "D1", "D2", "S1", "S2", "C2", "C5", "D5", "L1", "L2", "S5"},
         badcount(12, 3, 15)},
        {"a code that cannot be a type and a count too high",
         {"     6    L1    **    L2    P2    C1"},
         {"L1", "**", "L2", "P2", "C1", "  "},
         joined({{FILEW}, badtype(2, 6, 3, "**"), badcount(6, 3, 5)})},
        {"good types", {"     4    L1    C1    L2    P2"}, {"L1", "C1", "L2", "P2"}, {}},
        {"no type", {"     0"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rig::Rig r;
        r.headers({r.write("typs0920.05o", hdrtext(c.typelines))});
        EXPECT_EQ(types(1), c.codes);
        EXPECT_EQ(r.warnings(), c.warnings);
    }
}
