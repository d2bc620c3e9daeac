// Whole-day runs of the four stations of 1 January 2021 in broadcast and in precise mode:
// the satellites without an orbit (GLONASS, carried under 37 to 72) are warned about once
// each and excluded, and the run ends normally.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "e2e.h"

namespace {

const char* const DAY[] = {"zimm0010.21o", "cn000010.21o", "delf0010.21o", "wsra0010.21o"};

// Satellite numbers of other systems in the epoch lines of a file, as the run carries
// them: ((n - 1) mod 36) + 37. A plain scan of the satellite fields, columns 33 onward of
// epoch and continuation lines.
std::set<int> othersystems(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string l;
    bool header = true;
    std::set<int> out;
    while (std::getline(f, l)) {
        if (header) {
            header = l.find("END OF HEADER") == std::string::npos;
            continue;
        }
        const bool epoch = l.size() > 32 && l[0] == ' ' && l[3] == ' ' && l[28] == '0' &&
                           l[6] == ' ' && l[9] == ' ';
        const bool cont = l.size() > 32 && l.compare(0, 32, std::string(32, ' ')) == 0 &&
                          (l[32] == 'G' || l[32] == 'R');
        if (!epoch && !cont)
            continue;
        for (std::size_t p = 32; p + 3 <= l.size() && p < 68; p += 3) {
            const char sys = l[p];
            if (sys == 'R' || sys == 'E' || sys == 'S') {
                const int n = std::stoi(l.substr(p + 1, 2));
                out.insert((n - 1) % 36 + 37);
            }
        }
    }
    return out;
}

std::set<int> warned(const std::vector<std::string>& sum, const std::string& source,
                     int& lines) {
    std::set<int> out;
    lines = 0;
    const std::string head = " WARNING: NO ORBIT DATA FOR PRN";
    for (const auto& l : sum) {
        if (l.rfind(head, 0) != 0)
            continue;
        ++lines;
        EXPECT_EQ(l.substr(head.size() + 2), " IN " + source + " EPHEMERIS.") << l;
        out.insert(std::stoi(l.substr(head.size(), 2)));
    }
    return out;
}

} // namespace

TEST(OrbitRuns, WholeDayInBroadcastAndPreciseMode) {
    std::set<int> glonass;
    for (const char* f : DAY) {
        const auto s = othersystems(e2e::testdata(std::string("job-2021-001/") + f));
        glonass.insert(s.begin(), s.end());
    }
    ASSERT_GE(glonass.size(), 15u); // DELF and WSRA track GLONASS all day
    for (int precise : {0, 1}) {
        SCOPED_TRACE(precise ? "precise" : "broadcast");
        e2e::Job j;
        std::string inp = "orbits\n2021 1 1 0 0 0 2021 1 1 23 59 30\n30 15 4 " +
                          std::to_string(precise) + " 0 0 0\n";
        for (const char* f : DAY) {
            const std::string obs(f), pom = obs.substr(0, 4) + ".pom";
            j.copy(e2e::testdata("job-2021-001/" + obs), obs);
            j.copy(e2e::testdata("job-2021-001/" + pom), pom);
            inp += obs + "\n";
        }
        j.copy(e2e::testdata("job-2021-001/brdc0010.21n"), "brdc0010.21n");
        inp += "brdc0010.21n\n";
        if (precise) {
            j.copy(e2e::testdata("igs21385.sp3"), "igs21385.sp3");
            j.write("leapsec.dat", "1981 7 1\n1982 7 1\n1983 7 1\n1985 7 1\n1988 1 1\n"
                                   "1990 1 1\n1991 1 1\n1992 7 1\n1993 7 1\n1994 7 1\n"
                                   "1996 1 1\n1997 7 1\n1999 1 1\n2006 1 1\n2009 1 1\n"
                                   "2012 7 1\n2015 7 1\n2017 1 1\n");
            inp += "igs21385.sp3\n";
        }
        j.write("kolvane.inp", inp + "0 0 0 0 0 0 0\n");
        const e2e::Result r = j.run();
        EXPECT_EQ(r.status, 0);
        const auto sum = e2e::masked(j.read("kolvane.sum"));
        ASSERT_FALSE(sum.empty());
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        EXPECT_EQ(e2e::counterLines(r.console).size(), 115u);
        int lines = 0;
        EXPECT_EQ(warned(sum, precise ? "PRECISE" : "BROADCAST", lines), glonass);
        EXPECT_EQ(lines, int(glonass.size())); // once each
        for (const auto& l : sum)
            EXPECT_EQ(l.find("LEAP SECOND"), std::string::npos) << l;
        if (precise) {
            EXPECT_LT(e2e::indexOf(sum, "     igs21385.sp3: IOS=   0  NWEPH="), sum.size());
        }
    }
}
