// Start-up reading of the navigation file: a failed open ends the run with its status; the
// end of the file inside the header and a record that cannot be read do not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e.h"

namespace {

struct NavCase {
    const char* what;
    const char* content; // nullptr: the file is missing
    const char* error;   // expected error line, nullptr: the run goes on
    int status;
};

} // namespace

TEST(NavStep, StatusOfTheNavigationFile) {
    const std::string badrecord =
        "     2.11           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
        "                                                            END OF HEADER\n"
        " 1 21  1  1 xx  0  0.0 0.1D-03 0.0D+00 0.0D+00\n";
    const NavCase cases[] = {
        {"missing", nullptr, " ERROR: IOSTAT=    2 READING LU= 10, \"nav.21n\".", 2},
        {"bad record line: left out, the run goes on", badrecord.c_str(), nullptr, 0},
        {"empty", "", nullptr, 0},
    };
    for (const NavCase& c : cases) {
        e2e::Job job;
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "delf.pom", "wsra.pom"})
            job.copy(e2e::example(f), f);
        if (c.content)
            job.write("nav.21n", c.content);
        job.write("kolvane.inp", "navstep\n2021 1 1 0 0 0 2021 1 1 0 1 0\n30 15 2 0 0 0 0\n"
                                 "delf0010.21o\nwsra0010.21o\nnav.21n\n0 0 0 0 0 0 0\n");
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0) << c.what;
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const bool haserror =
            std::find(sum.begin(), sum.end(), c.error ? c.error : "") != sum.end();
        const bool goeson = std::any_of(sum.begin(), sum.end(), [](const std::string& l) {
            return l.rfind(" PRECISE EPHEMERIS FLAG IS OFF", 0) == 0;
        });
        ASSERT_FALSE(sum.empty()) << c.what;
        if (c.error) {
            EXPECT_TRUE(haserror) << c.what;
            EXPECT_FALSE(goeson) << c.what;
            std::string term = " TERMINATION WITH IOS=";
            const std::string st = std::to_string(c.status);
            term += std::string(5 - st.size(), ' ') + st + " AT MM/DD/YY HH:MM";
            EXPECT_EQ(sum.back(), term) << c.what;
            EXPECT_NE(r.console.find(c.error), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(goeson) << c.what;
            EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM") << c.what;
        }
    }
}
