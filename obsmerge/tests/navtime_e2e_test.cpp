// A navigation file of another time than the job, through the real kolvane: a daily file of
// another year, and one that ends hours before the database begins. The run names the file
// and the span of its sets; in a broadcast run each satellite that has no set within 4 hours
// of an epoch is named once with the first such epoch and gives nothing there; the run ends
// normally.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dbreader.h"
#include "e2e.h"

namespace {

struct Case {
    const char* what;
    int iprec;
    std::string startstop, nav;
    std::vector<std::string> stations;      // observation files of the job
    std::string navspan;                    // the span the warning gives of the file's sets
    std::map<std::string, std::string> obs; // "# Obs" of each station
    std::string firstfar; // the epoch of the first satellite named; none in a precise run
};

std::string control(const Case& c) {
    std::string inp = "navt\n" + c.startstop + "\n30 15 " + std::to_string(c.stations.size()) +
                      " " + std::to_string(c.iprec) + " 1 1 0\n";
    for (const auto& s : c.stations)
        inp += s + "\n";
    inp += c.nav + "\n";
    if (c.iprec)
        inp += "igs21385.sp3\n";
    return inp + "1 1 1 1 1 1 1\n";
}

} // namespace

TEST(NavigationTime, AFileOfAnotherTimeIsNamedAndGivesNoOrbitHoursAway) {
    const Case cases[] = {
        {"the example job with the daily file of 2010-07-01",
         0,
         "2021 1 1 0 0 0 2021 1 1 1 59 30",
         "brdc1820.10n",
         {"delf0010.21o", "wsra0010.21o"},
         "2010-07-01 00:00:00 TO 2010-07-01 23:59:44",
         {{"delf", "0"}, {"wsra", "0"}},
         "2021-01-01 00:00:00"},
        // the orbits come from the precise file, the satellite clocks from the other day
        {"the example job as a precise run with that file",
         1,
         "2021 1 1 0 0 0 2021 1 1 1 59 30",
         "brdc1820.10n",
         {"delf0010.21o", "wsra0010.21o"},
         "2010-07-01 00:00:00 TO 2010-07-01 23:59:44",
         {{"delf", "2100"}, {"wsra", "1950"}},
         ""},
        {"22:00 to 23:59:30 with the sets up to 02:59 of the day",
         0,
         "2021 1 1 22 0 0 2021 1 1 23 59 30",
         "brdc0010_to_0259.21n",
         {"delf0010.21o", "wsra0010.21o"},
         "2020-12-31 22:00:00 TO 2021-01-01 02:00:00",
         {{"delf", "0"}, {"wsra", "0"}},
         "2021-01-01 22:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Job job;
        if (c.startstop.rfind("2021 1 1 0 0 0", 0) == 0) { // the example's span
            e2e::copyExample(job);
            job.copy(e2e::testdata(c.nav), c.nav);
        } else {
            for (const auto& f : {"delf0010.21o", "wsra0010.21o", "delf.pom", "wsra.pom"})
                job.copy(e2e::testdata(std::string("job-2021-001/") + f), f);
            job.copy(e2e::testdata("job-2021-001/" + c.nav), c.nav);
        }
        job.copy(e2e::testdata("igs21385.sp3"), "igs21385.sp3");
        job.copy(e2e::example("leapsec.dat"), "leapsec.dat");
        job.write("kolvane.inp", control(c));
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::masked(r.console);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        ASSERT_FALSE(sum.empty());
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");

        const std::vector<std::string> span = {
            " WARNING: FILE " + c.nav + ".",
            " WARNING: THE NAVIGATION FILE HOLDS NO SET WITHIN 4 HOURS OF THE DATABASE SPAN.",
            " WARNING: ITS REFERENCE TIMES SPAN " + c.navspan + "."};
        const std::size_t at = e2e::indexOf(con, " READING BROADCAST FILE");
        ASSERT_LT(at + 3, con.size());
        EXPECT_EQ(std::vector<std::string>(con.begin() + long(at) + 1, con.begin() + long(at) + 4),
                  span);

        // One pair per satellite: the file, then the satellite and its first epoch beyond.
        const std::string head = " WARNING: PRN";
        for (const auto* text : {&con, &sum}) {
            std::map<int, int> told;
            for (std::size_t k = 0; k < text->size(); ++k) {
                const std::string& l = (*text)[k];
                if (l.rfind(" WARNING: ", 0) == 0) {
                    EXPECT_LE(l.size(), 80u) << l;
                }
                if (l.rfind(head, 0) != 0)
                    continue;
                ASSERT_GT(k, 0u);
                EXPECT_EQ((*text)[k - 1], span[0]);
                EXPECT_EQ(l.substr(head.size() + 2, 42),
                          " HAS NO BROADCAST SET WITHIN 4 HOURS OF 20")
                    << l;
                ++told[std::stoi(l.substr(head.size(), 2))];
            }
            if (c.iprec)
                EXPECT_TRUE(told.empty());
            else
                EXPECT_GE(told.size(), 8u);
            for (const auto& [prn, n] : told) {
                EXPECT_LE(prn, 32);
                EXPECT_EQ(n, 1) << prn;
            }
        }
        if (!c.iprec) {
            const std::size_t k = e2e::indexOf(con, head);
            ASSERT_LT(k, con.size());
            EXPECT_EQ(con[k].substr(con[k].size() - 20), c.firstfar + ".");
        }

        const std::size_t table = e2e::indexOf(sum, " Name       # Obs");
        ASSERT_LT(table + 2, sum.size());
        for (std::size_t k = 1; k <= 2; ++k) {
            const std::string& l = sum[table + k];
            const std::string& n = c.obs.at(l.substr(2, 4));
            EXPECT_EQ(l.substr(18 - n.size(), n.size() + 1), n + " ") << l;
        }
        // No satellite has an orbit in the orbit database of a broadcast run.
        if (!c.iprec) {
            for (const Rec& rec : records(job.read("navtor.dat"))) {
                EXPECT_LE(rec.size(), 4u);
            }
        }
    }
}

// A navigation file of a header alone is named as one that holds no set; each satellite is
// then one without any broadcast set, named as before, and the run ends normally.
TEST(NavigationTime, AFileWithoutSetsIsNamed) {
    e2e::Job job;
    e2e::copyExample(job);
    const std::string nav = job.read("brdc0010.21n");
    const std::size_t end = nav.find("END OF HEADER");
    ASSERT_NE(end, std::string::npos);
    job.write("brdc0010.21n", nav.substr(0, nav.find('\n', end) + 1));
    job.write("kolvane.inp", "navt\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 1 1 0\n"
                             "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n");
    const e2e::Result r = job.run();
    EXPECT_EQ(r.status, 0);
    const auto con = e2e::masked(r.console);
    const std::size_t at = e2e::indexOf(con, " READING BROADCAST FILE");
    ASSERT_LT(at + 3, con.size());
    EXPECT_EQ(std::vector<std::string>(con.begin() + long(at) + 1, con.begin() + long(at) + 4),
              (std::vector<std::string>{" WARNING: FILE brdc0010.21n.",
                                        " WARNING: THE NAVIGATION FILE HOLDS NO SET.",
                                        " PRECISE EPHEMERIS FLAG IS OFF (= 0)                     "
                                        "@ MM/DD/YY HH:MM:SS.hh"}));
    EXPECT_LT(e2e::indexOf(con, " WARNING: NO ORBIT DATA FOR PRN07 IN BROADCAST EPHEMERIS."),
              con.size());
    EXPECT_EQ(e2e::indexOf(con, " WARNING: PRN"), con.size());
    EXPECT_EQ(con[con.size() - 2], " NORMAL TERMINATION AT MM/DD/YY HH:MM");
}

namespace {

// Every file of a finished job by name, with the clock stamps of the summary masked.
std::map<std::string, std::string> outputs(const e2e::Job& job) {
    std::map<std::string, std::string> out;
    for (const char* f : {"navthd.dat", "navtdt.dat", "navtor.dat", "eclipse", "elv.plt", "cov.plt",
                          "phs.plt", "clk.plt", "pmr.plt", "ion.plt", "wln.plt", "elv.lim",
                          "cov.lim", "phs.lim", "clk.lim", "pmr.lim", "ion.lim", "wln.lim"})
        out[f] = job.read(f);
    std::string sum;
    for (const auto& l : e2e::masked(job.read("kolvane.sum")))
        sum += l + "\n";
    out["kolvane.sum"] = sum;
    return out;
}

const char* const EXAMPLE_JOB = "navt\n2021 1 1 0 0 0 2021 1 1 1 59 30\n30 15 2 0 1 1 0\n"
                                "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n";

} // namespace

// A navigation file that holds the sets of the job's day and of another time at the same
// times of week (daily files joined into one): each epoch takes the sets of its own week, so
// the run writes every file as with the day's file alone. The other file's sets, of 2 April
// 2005, lie a day of the week after those of 1 January 2021, in either order in the file.
TEST(NavigationTime, AFileOfSeveralWeeksGivesTheOrbitsOfTheJobsWeek) {
    e2e::Job alone;
    e2e::copyExample(alone);
    alone.write("kolvane.inp", EXAMPLE_JOB);
    ASSERT_EQ(alone.run().status, 0);
    const auto want = outputs(alone);
    ASSERT_NE(want.at("kolvane.sum").find(" NORMAL TERMINATION"), std::string::npos);

    const std::string day = alone.read("brdc0010.21n");
    std::ifstream in(e2e::testdata("job-2005-092/07590920.05n"), std::ios::binary);
    const std::string o5{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(o5.empty());
    const auto records = [](const std::string& nav) {
        return nav.substr(nav.find('\n', nav.find("END OF HEADER")) + 1);
    };
    for (const std::string& nav : {day + records(o5), o5 + records(day)}) {
        e2e::Job job;
        e2e::copyExample(job);
        job.write("brdc0010.21n", nav);
        job.write("kolvane.inp", EXAMPLE_JOB);
        ASSERT_EQ(job.run().status, 0);
        const auto got = outputs(job);
        for (const auto& [name, text] : want)
            EXPECT_TRUE(got.at(name) == text) << name << " differs";
    }
}

// A start after the stop runs no epoch: one warning says so, after the echo of its line, and
// no navigation span is blamed, also for a start 10 hours after the stop, where no set would
// lie within 4 hours of the span. The run ends normally, and its databases replace those of an
// earlier run in the directory as files of no record. So do those of a span after the end of
// the observation files, which runs one epoch and writes no record.
TEST(NavigationTime, AStartAfterTheStopIsToldAndTheFileIsNotBlamed) {
    const struct {
        const char* startstop;
        bool told;
    } cases[] = {
        {"2021 1 1 1 59 30 2021 1 1 0 0 0", true},
        {"2021 1 1 12 0 0 2021 1 1 1 59 30", true},
        {"2021 1 1 3 0 0 2021 1 1 4 0 0", false},
    };
    const std::string tail =
        "\n30 15 2 0 1 1 0\ndelf0010.21o\nwsra0010.21o\nbrdc0010.21n\n1 1 1 1 1 1 1\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startstop);
        e2e::Job job;
        e2e::copyExample(job);
        job.write("kolvane.inp", "navt\n2021 1 1 0 0 0 2021 1 1 1 59 30" + tail);
        ASSERT_EQ(job.run().status, 0);
        ASSERT_FALSE(records(job.read("navtdt.dat")).empty());
        ASSERT_FALSE(job.read("navtor.dat").empty());

        job.write("kolvane.inp", "navt\n" + std::string(c.startstop) + tail);
        const e2e::Result r = job.run();
        EXPECT_EQ(r.status, 0);
        const auto con = e2e::masked(r.console);
        const auto sum = e2e::masked(job.read("kolvane.sum"));
        const std::string told =
            " WARNING: DATABASE START LIES AFTER ITS STOP, SO NO RECORD IS WRITTEN.";
        for (const auto* text : {&con, &sum}) {
            int n = 0;
            for (const auto& l : *text) {
                n += l == told;
                EXPECT_EQ(l.find("NAVIGATION FILE"), std::string::npos) << l;
                EXPECT_EQ(l.find("WARNING: FILE"), std::string::npos) << l;
            }
            EXPECT_EQ(n, c.told ? 1 : 0);
            ASSERT_GE(text->size(), 2u);
        }
        const std::size_t at = e2e::indexOf(sum, c.startstop);
        ASSERT_LT(at + 1, sum.size());
        if (c.told) {
            EXPECT_EQ(sum[at + 1], told);
        }
        EXPECT_EQ(sum.back(), " NORMAL TERMINATION AT MM/DD/YY HH:MM");
        EXPECT_TRUE(job.exists("navthd.dat"));
        for (const char* f : {"navtdt.dat", "navtor.dat"}) {
            EXPECT_TRUE(job.exists(f)) << f;
            EXPECT_EQ(job.read(f).size(), 0u) << f;
        }
    }
}
