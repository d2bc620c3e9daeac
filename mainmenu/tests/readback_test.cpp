// Reading kolvane.big back: every control file that the merge runs comes back as the job
// that the merge runs, and the input file summary writes that job again.
#include "mainform_fixture.h"

#include "textfiles.h"

#include <map>
#include <regex>

using namespace mainmenu;

namespace {

const std::string head = "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n";
const std::string stations = "delf0010.21o\nwsra0010.21o\nbrdc0010.21n\n";
const std::string bigCaption = " WARNING: kolvane.big does not hold the lines of its job !!";
const std::string countCaption = " WARNING: The merge takes at most 150 RINEX observation files !!";

// Each line's LF made CR LF.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// What a run of the merge produced, with the clock times and the echo of its control file
// taken out: the same job gives the same text.
std::map<std::string, std::string> jobOutputs(const fs::path& dir) {
    static const std::regex clock(R"(\d\d/\d\d/\d\d \d\d:\d\d(:\d\d\.\d\d)?\r?$)",
                                  std::regex::multiline);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "kolvane.inp")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (std::size_t echo = text.find(" INPUT VALUES FROM kolvane.inp:");
            echo != std::string::npos)
            text.erase(echo, text.find("\r\n\r\n", echo) - echo);
        files[name] = std::regex_replace(text, clock, "<clock>");
    }
    return files;
}

} // namespace

class ReadBackTest : public MainFormTest {
  protected:
    // Runs the merge on control as its kolvane.inp beside the example job's files.
    std::map<std::string, std::string> runMerge(const std::string& name,
                                                const std::string& control) const {
        const fs::path run = root / name;
        fs::remove_all(run);
        fs::create_directories(run);
        for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "igs21385.sp3",
                              "delf.pom", "wsra.pom"})
            fs::copy_file(fs::path(EXAMPLES_DIR) / f, run / f);
        write(run / "kolvane.inp", control);
        const std::string command = "cd '" + run.string() + "' && timeout 60 '" + KOLVANE_PROGRAM +
                                    "' > console.txt 2>&1 < /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return jobOutputs(run);
    }
    Ids plotFlags() const { return Ids(form->PlotFlags, form->PlotFlags + 7); }
    Ids excluded() const {
        return Ids(form->ExcludedSatellites, form->ExcludedSatellites + form->ExcludedCount);
    }
};

namespace {

struct RunCase {
    const char* name;
    std::string big;
    std::string precise;
    int preciseFlag;
    Ids flags, excluded;
    bool written; // as zephnt writes it: the summary writes it again byte for byte
    double interval = 30;
};

const Ids all1 = {1, 1, 1, 1, 1, 1, 1};

// Line 3 of the example job with the excluded satellites, one blank apart; PRN 7, which
// the example job observes, comes last.
std::string manyExcluded(const std::string& interval, const Ids& excluded) {
    return head + interval + spaced(" 15 2 0 1 1 " + std::to_string(excluded.size()), excluded) +
           "\n" + stations + "\n  1  1  1  1  1  1  1\n";
}

const RunCase runCases[] = {
    {"the example job",
     head + "30 15 2 0 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"the example job with other plot flags",
     head + "30 15 2 0 1 1 0\n" + stations + "1 0 1 0 0 1 1\n",
     "",
     0,
     {1, 0, 1, 0, 0, 1, 1},
     {},
     false},
    {"CR LF line ends",
     crlf(head + "30 15 2 0 1 1 1 23\n" + stations + "1 1 0 1 1 1 1\n"),
     "",
     0,
     {1, 1, 0, 1, 1, 1, 1},
     {23},
     false},
    {"line 3 separated by ;",
     head + "30;15;2;0;1;1;2;5;7\n" + stations + "\n1;1;1;1;1;1;1\n",
     "",
     0,
     all1,
     {5, 7},
     false},
    {"line 3 separated by $",
     head + "30$15$2$0$1$1$1$23\n" + stations + "1 $0$1$1$1$1$1\n",
     "",
     0,
     {1, 0, 1, 1, 1, 1, 1},
     {23},
     false},
    {"line 3 of mixed separators",
     head + " 30 ;15$ 2;;0 $1 1 1 ;23\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {23},
     false},
    {"broadcast run passing over a one-word precise line",
     head + "30 15 2 0 1 1 0\n" + stations + "igs21385.sp3\n1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"broadcast run with a blank precise line",
     head + "30 15 2 0 1 1 0\n" + stations + "    \n1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"broadcast run as zephnt writes it",
     head + "    30    15    2  0  1  1   1 23\n" + stations + "\n  1  0  1  1  1  1  1\n",
     "",
     0,
     {1, 0, 1, 1, 1, 1, 1},
     {23},
     true},
    {"precise run as zephnt writes it",
     head + "    30    15    2  1  1  1   2  5  7\n" + stations + "igs21385.sp3\n" +
         "  1  1  1  1  1  1  1\n",
     "igs21385.sp3",
     1,
     all1,
     {5, 7},
     true},
    {"precise run, CR LF",
     crlf(head + "30 15 2 1 1 1 0\n" + stations + "igs21385.sp3\n" + "1 1 1 1 1 1 1\n"),
     "igs21385.sp3",
     1,
     all1,
     {},
     false},
    {"precise flag 0.6 rounds to a precise run",
     head + "30 15 2 0.6 1 1 0\n" + stations + "igs21385.sp3\n1 1 1 1 1 1 1\n",
     "igs21385.sp3",
     1,
     all1,
     {},
     false},
    {"precise flag 0.4 rounds to a broadcast run",
     head + "30 15 2 0.4 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"negative precise flag: no precise line",
     head + "30 15 2 -1 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"station count 2.4, interval 30.0",
     head + "30.0 15 2.4 0 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"no observation database",
     head + "30 15 2 0 0 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"line 3 ends after the station count",
     head + "30 15 2\n" + stations + "1 1 1 1 1 1 1\n",
     "",
     0,
     all1,
     {},
     false},
    {"plot flags cut towards zero",
     head + "30 15 2 0 1 1 0\n" + stations + "1.9 -0.5 1 1 1 1 1\n",
     "",
     0,
     {1, 0, 1, 1, 1, 1, 1},
     {},
     false},
    {"lines after the plot flags",
     head + "30 15 2 0 1 1 0\n" + stations + "1 1 1 1 1 1 1\nmore\n2 2 2\n",
     "",
     0,
     all1,
     {},
     false},
    {"last line without a line end",
     head + "30 15 2 0 1 1 0\n" + stations + "1 0 1 1 1 1 1",
     "",
     0,
     {1, 0, 1, 1, 1, 1, 1},
     {},
     false},
    // In the fixed columns the last of these would end in column 132 or beyond.
    {"34 excluded satellites", manyExcluded("30", satellites(33, 65, {7})), "", 0, all1,
     satellites(33, 65, {7}), true},
    {"35 excluded satellites", manyExcluded("30", satellites(33, 66, {7})), "", 0, all1,
     satellites(33, 66, {7}), true},
    {"36 excluded satellites", manyExcluded("30", satellites(33, 67, {7})), "", 0, all1,
     satellites(33, 67, {7}), true},
    {"a wide interval and 30 excluded satellites",
     manyExcluded("29.999999999999996", satellites(33, 61, {7})), "", 0, all1,
     satellites(33, 61, {7}), true, 29.999999999999996},
};

} // namespace

// An interval and a cut-off that two significant digits do not hold are written back whole:
// the merge runs the written file as the job read back, not at 120 s and 12 degrees.
TEST_F(ReadBackTest, IntervalAndCutoffOfMoreDigitsAreWrittenBackWhole) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    const fs::path dir = root / "job";
    fs::create_directories(dir);
    const std::string big = head + "125 12.25 2 0 1 1 0\n" + stations + "1 1 1 1 1 1 1\n";
    write(dir / "kolvane.big", big);
    chooseDirectory(dir);
    EXPECT_EQ(form->Interval, 125);
    EXPECT_EQ(form->ElevationCutoff, 12.25);
    click(ID_InputFileSummary);
    const std::string written = slurp(dir / "kolvane.big");
    EXPECT_NE(written.find("\n   125 12.25    2  0  1  1   0\n"), std::string::npos) << written;
    const auto asRead = runMerge("as-read", big), asWritten = runMerge("as-written", written);
    EXPECT_NE(asRead.at("console.txt").find("NORMAL TERMINATION"), std::string::npos);
    EXPECT_EQ(asWritten, asRead);
}

TEST_F(ReadBackTest, ControlFilesTheMergeRunsComeBackAsItsJob) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.name);
        // The previous job, a precise run, leaves nothing behind.
        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        const fs::path dir = root / "job";
        fs::create_directories(dir);
        write(dir / "kolvane.big", c.big);
        WTestSeam::ClearShown();
        chooseDirectory(dir);
        EXPECT_TRUE(boxCaptions().empty());
        EXPECT_EQ(form->DatabaseLine.str(), "exampl");
        EXPECT_EQ(form->StartStopLine.str(), "2021 1 1 0 0 0 2021 1 1 1 59 30");
        EXPECT_EQ(form->Interval, c.interval);
        EXPECT_EQ(form->ElevationCutoff, 15);
        ASSERT_EQ(form->ObservationCount, 2);
        EXPECT_EQ(form->ObservationFiles[0].str(), "delf0010.21o");
        EXPECT_EQ(form->ObservationFiles[1].str(), "wsra0010.21o");
        EXPECT_EQ(form->BroadcastFile.str(), "brdc0010.21n");
        EXPECT_EQ(form->PreciseFile.str(), c.precise);
        EXPECT_EQ(form->PreciseFlag, c.preciseFlag);
        EXPECT_EQ(plotFlags(), c.flags);
        EXPECT_EQ(excluded(), c.excluded);
        Ids checked = {1001, 1003, 1005, 1015};
        if (!c.precise.empty())
            checked = {1001, 1003, 1005, 1007, 1015};
        EXPECT_EQ(checkedItems(), checked);

        click(ID_InputFileSummary);
        EXPECT_TRUE(boxCaptions().empty());
        const std::string written = slurp(dir / "kolvane.big");
        if (c.written) {
            EXPECT_EQ(written, c.big);
        }
        // The merge runs the written file as the same job as the file read back.
        const auto asRead = runMerge("as-read", c.big), asWritten = runMerge("as-written", written);
        EXPECT_NE(asRead.at("console.txt").find("NORMAL TERMINATION"), std::string::npos)
            << asRead.at("console.txt");
        EXPECT_EQ(asRead.at("kolvane.sum").find("PRECISE EPHEMERIS FLAG IS OFF") ==
                      std::string::npos,
                  c.preciseFlag > 0);
        EXPECT_EQ(asWritten, asRead) << written;
        fs::remove_all(dir);
    }
}

// Excluded entries that are not satellites are left out of the job, from kolvane.big and
// from default.txt alike: the merge runs what the summary writes as the job of the
// satellites alone.
TEST_F(ReadBackTest, ExcludedEntriesThatAreNotSatellitesAreLeftOutOfTheWrittenJob) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    const std::string unreadCaption = " WARNING: kolvane will not read every excluded satellite !!";
    const std::string reference = head + "30 15 2 0 1 1 3 8 72 7\n" + stations + "1 1 1 1 1 1 1\n";
    const fs::path dir = root / "job";
    for (const bool big : {true, false}) {
        SCOPED_TRACE(big ? "kolvane.big" : "default.txt");
        fs::create_directories(dir);
        if (big) {
            write(dir / "kolvane.big", head + "30 15 2 0 1 1 10 G07 99 0 -5 13.6 8.0 72 73 7\n" +
                                           stations + "1 1 1 1 1 1 1\n");
        } else {
            write(program / "default.txt",
                  "a\nb\n30 15\n 1 1 1 1 1 1 1\n10\nG07\n99\n0\n-5\n13.6\n8.0\n\n72\n73\n7\n"
                  "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n");
            write(dir / "kolvane.big", head);
        }
        WTestSeam::ClearShown();
        chooseDirectory(dir);
        if (big) {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{unreadCaption});
            EXPECT_EQ(lastBox().text,
                      (dir / "kolvane.big").string() +
                          " names excluded satellites that are not satellite numbers from 1 to "
                          "72, the job leaves them out: G07 99 0 -5 13.6 73.\n" +
                          (dir / "kolvane.big").string() +
                          " gives 10 as the count of excluded satellites and names 9 of them.");
        } else {
            EXPECT_EQ(boxCaptions(), (std::vector<std::string>{bigCaption, unreadCaption}));
            EXPECT_EQ(lastBox().text,
                      (program / "default.txt").string() +
                          " names excluded satellites that are not satellite numbers from 1 to "
                          "72, the job leaves them out: G07 99 0 -5 13.6 (blank) 73.");
            WTestSeam::QueueFileDialog(WAnswer{true, {"delf0010.21o", "wsra0010.21o"}});
            click(ID_ObservationFiles);
            WTestSeam::QueueFileDialog(WAnswer{true, {"brdc0010.21n"}});
            click(ID_BroadcastEphemeris);
        }
        EXPECT_EQ(excluded(), Ids({8, 72, 7}));
        click(ID_InputFileSummary);
        const std::string written = slurp(dir / "kolvane.big");
        EXPECT_EQ(written, head + "    30    15    2  0  1  1   3  8 72  7\n" + stations +
                               "\n  1  1  1  1  1  1  1\n");
        const auto asWritten = runMerge("as-written", written);
        EXPECT_NE(asWritten.at("console.txt").find("NORMAL TERMINATION"), std::string::npos)
            << asWritten.at("console.txt");
        // PRN 7 and 8 are out of the database; 14, which 13.6 would round to, is in it.
        EXPECT_NE(asWritten.at("examplhd.dat").find("TOTAL # SATELLITES: 18\r\n 1\r\n10\r\n"),
                  std::string::npos);
        EXPECT_NE(asWritten.at("examplhd.dat").find("\r\n14\r\n"), std::string::npos);
        EXPECT_EQ(asWritten, runMerge("reference", reference));
        fs::remove_all(dir);
    }
}

// The merge runs what the summary writes as the job of the satellites the menu kept: none
// of the lines of default.txt's C::QX block, the first word of each entry line, as many
// entries of a count that is not whole as kolvane itself takes, and of line 3 only the
// entries that kolvane reads, which it names as the box does.
TEST_F(ReadBackTest, ExcludedListTakesWhatTheMergeTakes) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    const struct {
        const char* name;
        std::string list; // line 5 of the shipped default.txt and the lines after it
        std::string big;  // kolvane.big, when list is empty
        Ids excluded;
        std::string line3;           // of the job the merge is to run
        std::string warning = {};    // of the merge on kolvane.big, in its summary
        std::string satellites = {}; // the head of the database's satellites, from default.txt
    } cases[] = {
        {"default.txt count above the lines before its block",
         "4\n7\n8\n",
         "",
         {7, 8},
         "30 15 2 0 1 1 2 7 8",
         "",
         "TOTAL # SATELLITES: 18\r\n 1\r\n10\r\n"},
        // 8, which the example job observes, stays in the database.
        {"default.txt entry line of two satellites",
         "2\n7 8\n9\n",
         "",
         {7, 9},
         "30 15 2 0 1 1 2 7 9",
         "",
         "TOTAL # SATELLITES: 19\r\n 1\r\n 8\r\n10\r\n"},
        {"kolvane.big count 2.5",
         "",
         head + "30 15 2 0 1 1 2.5 8 72 7\n" + stations + "1 0 1 1 1 1 1\n",
         {8, 72, 7},
         "30 15 2 0 1 1 3 8 72 7",
         "NOT A WHOLE NUMBER OF 0 OR MORE: TAKEN AS 3"},
        {"kolvane.big count +",
         "",
         head + "30 15 2 0 1 1 + 8 72 7\n" + stations + "1 0 1 1 1 1 1\n",
         {},
         "30 15 2 0 1 1 0",
         " WARNING: COUNT OF EXCLUDED SATELLITES ON LINE 3 IS \"+\".\r\n"
         " WARNING: NOT A WHOLE NUMBER OF 0 OR MORE: TAKEN AS 0."},
        {"kolvane.big entry ending in column 132",
         "",
         head + "30 15 2 0 1 1 2 5" + std::string(114, ' ') + "7\n" + stations + "1 0 1 1 1 1 1\n",
         {5},
         "30 15 2 0 1 1 1 5",
         " WARNING: EXCLUDED SATELLITE 2 OF 2 ON LINE 3 IS \"7\".\r\n"
         " WARNING: NOT ENDING BEFORE COLUMN 132: NOT READ."},
    };
    const fs::path dir = root / "job";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir);
        if (!c.list.empty()) {
            write(program / "default.txt", shippedDefaults(c.list));
            write(dir / "kolvane.big", head);
        } else {
            write(dir / "kolvane.big", c.big);
        }
        chooseDirectory(dir);
        if (!c.list.empty()) {
            WTestSeam::QueueFileDialog(WAnswer{true, {"delf0010.21o", "wsra0010.21o"}});
            click(ID_ObservationFiles);
            WTestSeam::QueueFileDialog(WAnswer{true, {"brdc0010.21n"}});
            click(ID_BroadcastEphemeris);
        }
        EXPECT_EQ(excluded(), c.excluded);
        click(ID_InputFileSummary);
        const auto asWritten = runMerge("as-written", slurp(dir / "kolvane.big"));
        EXPECT_NE(asWritten.at("console.txt").find("NORMAL TERMINATION"), std::string::npos)
            << asWritten.at("console.txt");
        EXPECT_EQ(asWritten,
                  runMerge("reference", head + c.line3 + "\n" + stations + "1 0 1 1 1 1 1\n"));
        if (c.list.empty()) {
            // The warning stands within the echo of the control file, which runMerge drops.
            const auto asRead = runMerge("as-read", c.big);
            EXPECT_NE(slurp(root / "as-read" / "kolvane.sum").find(c.warning), std::string::npos);
            EXPECT_EQ(asRead.at("examplhd.dat"), asWritten.at("examplhd.dat"));
        } else {
            // PRN 1 of the run stays in: the block's line " 1" is no satellite of the list.
            EXPECT_NE(asWritten.at("examplhd.dat").find(c.satellites), std::string::npos);
        }
        fs::remove_all(dir);
    }
}

namespace {

struct BrokenCase {
    const char* name;
    std::string big;
    std::string fault;
};

std::string observationLines(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i)
        lines += "/obs/s" + std::to_string(1000 + i) + ".21o\n";
    return lines;
}

const BrokenCase brokenCases[] = {
    {"empty file", "", "ends before line 1 (DATABASE NAME)"},
    {"ends after the start and stop", head, "ends before line 3 (INTERVAL,ETC.)"},
    {"ends within the observation lines", head + "30 15 2 0 1 1 0\ndelf0010.21o\n",
     "ends before line 5 (RINEX FILES)"},
    {"ends before the navigation line", head + "30 15 2 0 1 1 0\ndelf0010.21o\nwsra0010.21o\n",
     "ends before line 6 (BROADCAST FILE)"},
    {"broadcast run ending after the navigation line", head + "30 15 2 0 1 1 0\n" + stations,
     "ends before line 7 (PLOT FLAGS)"},
    {"the same with CR LF", crlf(head + "30 15 2 0 1 1 0\n" + stations),
     "ends before line 7 (PLOT FLAGS)"},
    {"broadcast run ending after a one-word line",
     head + "30 15 2 0 1 1 0\n" + stations + "igs21385.sp3\n", "ends before line 8 (PLOT FLAGS)"},
    {"station count one above the lines", head + "30 15 3 0 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "ends before line 8 (PLOT FLAGS)"},
    {"station count far above the lines", head + "30 15 1e9 0 1 1 0\n" + stations,
     "ends before line 7 (RINEX FILES)"},
    {"203 stations named, 200 lines",
     head + "30 15 203 0 1 1 0\n" + observationLines(200) + "brdc0010.21n\n1 1 1 1 1 1 1\n",
     "ends before line 206 (RINEX FILES)"},
    {"precise run without a precise line",
     head + "30 15 2 1 1 1 0\n" + stations + "1 1 1 1 1 1 1\n",
     "holds more than one word on line 7 (PRECISE EPHEMERIS)"},
    {"precise run ending after the precise line",
     head + "30 15 2 1 1 1 0\n" + stations + "igs21385.sp3\n", "ends before line 8 (PLOT FLAGS)"},
    {"station count one below the lines in a precise run",
     head + "30 15 1 1 1 1 0\n" + stations + "igs21385.sp3\n1 1 1 1 1 1 1\n",
     "holds fewer than seven numbers on line 7 (PLOT FLAGS)"},
    {"six plot flags", head + "30 15 2 0 1 1 0\n" + stations + "1 1 1 1 1 1\n",
     "holds fewer than seven numbers on line 7 (PLOT FLAGS)"},
    // A line without a blank is one word: the merge takes it for the optional precise line.
    {"plot flags separated by ; after the navigation line",
     head + "30 15 2 0 1 1 0\n" + stations + "1;1;1;1;1;1;1\n", "ends before line 8 (PLOT FLAGS)"},
    {"plot flags separated by tabs", head + "30 15 2 0 1 1 0\n" + stations + "1\t1\t1\t1\n",
     "ends before line 8 (PLOT FLAGS)"},
    // An older precise job with one station too many: its line 3 would keep the precise
    // flag while the menu shows no precise file.
    {"precise run without databases, station count one above the lines",
     head + "60 5 3 1 0 0 2 9 11\n" + stations + "igs21385.sp3\n1 1 1 1 1 1 1\n",
     "holds more than one word on line 8 (PRECISE EPHEMERIS)"},
    {"precise run without databases ending within the observation lines",
     head + "60 5 2 1 0 0 1 9\ndelf0010.21o\n", "ends before line 5 (RINEX FILES)"},
};

// The first two lines of a file as the read-back takes them: whole, the second only when
// the first is there.
std::pair<std::string, std::string> firstTwoLines(const std::string& text) {
    std::istringstream in(text);
    std::string first, second;
    if (readLine(in, first) && !readLine(in, second))
        second.clear();
    return {first, second};
}

// default.txt of values that no broken file holds.
const std::string ownDefaults = "own defaults\n\n  7.5 10\n 0 1 0 1 0 1 0\n  2\n 13\n 31\n"
                                "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n";

} // namespace

// A refused file gives the job nothing but its lines 1 and 2: the rest is that of a new job
// from default.txt, so the menu shows what the input file summary writes.
TEST_F(ReadBackTest, FileWithoutTheLinesOfItsJobIsReportedAndTakesTheDefaults) {
    write(program / "default.txt", ownDefaults);
    for (const BrokenCase& c : brokenCases) {
        SCOPED_TRACE(c.name);
        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        const fs::path dir = root / "job";
        fs::create_directories(dir);
        write(dir / "kolvane.big", c.big);
        WTestSeam::ClearShown();
        chooseDirectory(dir);
        EXPECT_EQ(boxCaptions(), std::vector<std::string>{bigCaption});
        EXPECT_EQ(lastBox().text, (dir / "kolvane.big").string() + " " + c.fault +
                                      ": only its lines 1 and 2 are read, the other values are "
                                      "those of default.txt.");
        EXPECT_EQ(lastBox().style, WMBOk);
        const auto [line1, line2] = firstTwoLines(c.big);
        EXPECT_EQ(form->DatabaseLine.str(), line1);
        EXPECT_EQ(form->StartStopLine.str(), line2);
        EXPECT_EQ(form->Interval, 7.5);
        EXPECT_EQ(form->ElevationCutoff, 10);
        EXPECT_EQ(form->PreciseFlag, 0);
        EXPECT_EQ(Ids(form->DatabaseFlags, form->DatabaseFlags + 2), Ids({1, 1}));
        EXPECT_EQ(excluded(), Ids({13, 31}));
        EXPECT_EQ(plotFlags(), Ids({0, 1, 0, 1, 0, 1, 0}));
        EXPECT_EQ(form->ObservationCount, 0);
        EXPECT_EQ(form->BroadcastFile.str(), "");
        EXPECT_EQ(form->PreciseFile.str(), "");
        EXPECT_EQ(checkedItems(), Ids({1001, 1011, 1015}));
        click(ID_InputFileSummary);
        EXPECT_EQ(slurp(dir / "kolvane.big"), line1 + "\n" + line2 +
                                                  "\n   7.5    10    0  0  1  1   2 13 31\n\n\n"
                                                  "  0  1  0  1  0  1  0\n");
        if (!std::string(KOLVANE_PROGRAM).empty()) {
            // The merge does not run it either.
            const auto run = runMerge("as-read", c.big);
            EXPECT_EQ(run.at("console.txt").find("NORMAL TERMINATION"), std::string::npos);
        }
        fs::remove_all(dir);
    }
}

// A kolvane.big of only the two lines that the menu cannot fill in, as the README suggests
// keeping them: the files chosen in the menu then make a job the merge runs to its end.
TEST_F(ReadBackTest, FirstTwoLinesAloneMakeARunningJobOnceTheFilesAreChosen) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    write(out / "kolvane.big", head);
    chooseDirectory(out);
    EXPECT_EQ(boxCaptions(), std::vector<std::string>{bigCaption});
    WTestSeam::QueueFileDialog(WAnswer{true, {"delf0010.21o", "wsra0010.21o"}});
    click(ID_ObservationFiles);
    WTestSeam::QueueFileDialog(WAnswer{true, {"brdc0010.21n"}});
    click(ID_BroadcastEphemeris);
    click(ID_InputFileSummary);
    const std::string written = slurp(out / "kolvane.big");
    EXPECT_EQ(written,
              head + "    30    15    2  0  1  1   0\n" + stations + "\n  1  0  1  1  1  1  1\n");
    const auto run = runMerge("as-written", written);
    EXPECT_NE(run.at("console.txt").find("NORMAL TERMINATION"), std::string::npos)
        << run.at("console.txt");
}

// The job holds 200 paths and the merge takes 150 stations: a file naming more is read
// with its later lines in their places, and the user is told how many it names.
TEST_F(ReadBackTest, MoreObservationLinesThanTheMergeTakesAreReported) {
    for (int named : {150, 151, 200, 201, 203, 260}) {
        SCOPED_TRACE(named);
        const int held = std::min(named, 200);
        write(out / "kolvane.big", head + "30 15 " + std::to_string(named) + " 1 1 1 1 23\n" +
                                       observationLines(named) +
                                       "/nav/brdc0010.21n\n/eph/igs21385.sp3\n1 0 1 1 0 1 1\n");
        WTestSeam::ClearShown();
        chooseDirectory(out);
        ASSERT_EQ(form->ObservationCount, held);
        for (int i = 0; i < held; ++i)
            ASSERT_EQ(form->ObservationFiles[i].str(),
                      "/obs/s" + std::to_string(1000 + i) + ".21o");
        EXPECT_EQ(form->BroadcastFile.str(), "/nav/brdc0010.21n");
        EXPECT_EQ(form->PreciseFile.str(), "/eph/igs21385.sp3");
        EXPECT_EQ(form->PreciseFlag, 1);
        EXPECT_EQ(plotFlags(), Ids({1, 0, 1, 1, 0, 1, 1}));
        EXPECT_EQ(excluded(), Ids({23}));
        EXPECT_EQ(checkedItems(), Ids({1001, 1003, 1005, 1007, 1015}));
        if (named <= 150) {
            EXPECT_TRUE(boxCaptions().empty());
        } else {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{countCaption});
            EXPECT_EQ(lastBox().text, std::to_string(named) + " files are named in " +
                                          (out / "kolvane.big").string() + ", the job holds " +
                                          std::to_string(held) + ".");
            EXPECT_EQ(lastBox().style, WMBOk);
        }
        click(ID_InputFileSummary);
        EXPECT_EQ(slurp(out / "kolvane.big"),
                  head + "    30    15  " + std::to_string(held) + "  1  1  1   1 23\n" +
                      observationLines(held) +
                      "/nav/brdc0010.21n\n/eph/igs21385.sp3\n  1  0  1  1  0  1  1\n");
    }
}
