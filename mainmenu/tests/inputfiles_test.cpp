#include "mainform_fixture.h"

#include "controlvalues.h"

#include <cstdlib>

using namespace mainmenu;

namespace {

// The database and start/stop lines the summary writes when no earlier kolvane.big gave them.
const std::string blanks78(78, ' ');

// Builds a default.txt: line3 gives the interval and cut-off, followed by the plot flags. excluded
// is the count of excluded satellites and then one satellite per line. The remaining lines are
// fixed.
std::string defaults(const std::string& line3, const std::string& excluded) {
    return "defaults\n\n" + line3 + "\n  1  0  1  1  1  1  1\n" + excluded +
           "C::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n";
}

// Flattens the shown filters into description and pattern pairs, so a whole list compares in one
// EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> filters(const WShown& s) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const WShownFilter& f : s.filters)
        list.emplace_back(f.description, f.pattern);
    return list;
}

} // namespace

// Each field keeps its width: interval and cut-off in 6 columns, the station count in 5, the
// precise flag and the two fixed 1s in 3 each, the excluded count in 4, and each satellite in 3. A
// count of 0 prints no satellites even though the array holds two.
TEST(ControlValues, IntervalLineFollowsTheFixedColumns) {
    const int sats[] = {5, 7};
    // 30 s, 10 degrees, three stations, a precise run, satellites 5 and 7 excluded.
    EXPECT_EQ(intervalLine(30, 10, 3, 1, 2, sats), "    30    10    3  1  1  1   2  5  7");
    // Two significant digits: 120 takes exponent form, 7.5 stays.
    EXPECT_EQ(intervalLine(120, 7.5, 2, 0, 0, sats), "1.2e+02   7.5    2  0  1  1   0");
    // Seven flags, each right-aligned in 3 columns.
    const int flags[] = {1, 0, 1, 1, 0, 1, 1};
    EXPECT_EQ(plotFlagsLine(flags), "  1  0  1  1  0  1  1");
}

// Values that two digits or the columns do not hold still come out as the words the merge
// reads: more digits where two would change the value, a blank before a value that fills
// its columns.
TEST(ControlValues, ValuesBeyondTheColumnsStayWordsOfTheirOwn) {
    const int sats[] = {5, 123456};
    // 125 stays whole because two digits would turn it into 1.2e+02, a different value. 12.25
    // takes 5 of its 6 columns.
    EXPECT_EQ(intervalLine(125, 12.25, 2, 0, 0, sats), "   125 12.25    2  0  1  1   0");
    // 0.0001 fills all 6 columns, so one blank is put before it to keep it a word of its own.
    EXPECT_EQ(intervalLine(30, 0.0001, 2, 0, 0, sats), "    30 0.0001    2  0  1  1   0");
    // A third needs 16 digits to read back as the same value, so it takes far more than its
    // columns.
    EXPECT_EQ(intervalLine(0.1, 1.0 / 3, 2, 0, 0, sats),
              "   0.1 0.3333333333333333    2  0  1  1   0");
    // The last argument replaces the two fields that are otherwise 1 1. Each value wider than its
    // field (123456, 1000, -10) gets a single blank before it.
    EXPECT_EQ(intervalLine(30, 15, 123456, 1000, 0, sats, {-10, 1}),
              "    30    15 123456 1000 -10  1   0");
    EXPECT_EQ(intervalLine(30, 15, 2, 0, 2, sats), "    30    15    2  0  1  1   2  5 123456");
    const int flags[] = {1, 1000, -10, 1, 0, 1, 1};
    EXPECT_EQ(plotFlagsLine(flags), "  1 1000 -10  1  0  1  1");
}

namespace {

// excluded is passed to intervalLine with its size as the count, line is the text expected back,
// and unread lists the satellites the merge will not read from that line.
struct ExcludedLineCase {
    const char* name;
    double interval, cutoff;
    Ids excluded;
    std::string line;
    Ids unread;
};

} // namespace

// Line 3 keeps its columns while the merge reads every number of it (a number that ends in
// column 132 it does not read). A longer line holds the same numbers one blank apart, and a
// number that still would not end before column 132 starts after it: the merge reads no
// part of it, and the satellites from there on are those it will not read.
TEST(ControlValues, ManyExcludedSatellitesComeCloserWithinTheColumnsTheMergeReads) {
    // The head of the last case: 18 + 1 + 18 + 11 = 48 characters before the first satellite.
    const double third = 1.0 / 3;
    const std::string thirds = "0.3333333333333333 0.3333333333333333 2 0 1 1 36";
    // 30 columns of fixed fields plus 33 satellites at 3 columns each gives 129, so the last one
    // ends before column 132. With 34 satellites the last would end in column 132, and the line
    // switches to one blank between numbers.
    std::string columns33 = "    30    15    2  0  1  1  33";
    for (int s = 33; s <= 65; ++s)
        columns33 += " " + std::to_string(s);
    // In the last case, 48 characters plus 27 satellites (33 to 59) at 3 each reach column 129. "
    // 60" would end in column 132, so three blanks push 60 past it: 60 to 68 are unread and 27 are
    // read.
    const ExcludedLineCase cases[] = {
        {"33 keep their columns", 30, 15, satellites(33, 65), columns33, {}},
        {"34: the last would end in column 132",
         30,
         15,
         satellites(33, 65, {7}),
         spaced("30 15 2 0 1 1 34", satellites(33, 65, {7})),
         {}},
        {"36", 30, 15, satellites(33, 68), spaced("30 15 2 0 1 1 36", satellites(33, 68)), {}},
        {"a wide interval and 30",
         29.999999999999996,
         15,
         satellites(33, 61, {7}),
         spaced("29.999999999999996 15 2 0 1 1 30", satellites(33, 61, {7})),
         {}},
        {"a wide interval and cut-off and 36", third, third, satellites(33, 68),
         spaced(thirds, satellites(33, 59)) + "   " + spaced("60", satellites(61, 68)),
         satellites(60, 68)},
    };
    // Checks both the text of the line and which of its satellites the merge would not reach.
    for (const ExcludedLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.excluded.size());
        const std::string line = intervalLine(c.interval, c.cutoff, 2, 0, n, c.excluded.data());
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(unreadSatellites(line, n, c.excluded.data()), c.unread);
    }
}

namespace {

// read is a string because it is spliced into the box text as well as parsed for ExcludedCount.
struct UnreadCase {
    const char* name;
    std::string line3;
    Ids excluded;
    std::string unread; // named by the box, none when empty
    std::string read;   // the count kolvane reads of them
};

} // namespace

// Excluded satellites from default.txt that kolvane will not read from the summary's
// kolvane.big are named when it is written, and again when the file is read back.
TEST_F(MainFormTest, SummaryNamesTheExcludedSatellitesKolvaneWillNotRead) {
    // With "30 15" the one-blank line is 16 + 36 × 3 = 124 characters, so all 36 are read. The
    // case with a third in both fields is the 27-read case traced above.
    const UnreadCase cases[] = {
        {"36 within the columns", "30 15", satellites(33, 68), "", "36"},
        {"a wide interval and cut-off", "0.3333333333333333 0.3333333333333333", satellites(33, 68),
         "60 61 62 63 64 65 66 67 68", "27"},
    };
    for (const UnreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The excluded list as default.txt holds it: the count, then one satellite per line.
        std::string list = std::to_string(c.excluded.size()) + "\n";
        for (int s : c.excluded)
            list += std::to_string(s) + "\n";
        write(program / "default.txt", defaults(c.line3, list));
        // Without an earlier kolvane.big, chooseDirectory starts the job from default.txt, so the
        // whole list of 36 is loaded.
        fs::remove(out / "kolvane.big");
        chooseDirectory(out);
        ASSERT_EQ(form->ExcludedCount, int(c.excluded.size()));
        WTestSeam::QueueFileDialog(WAnswer{true, {"/d/brdc1210.97n"}});
        click(ID_BroadcastEphemeris);
        WTestSeam::QueueFileDialog(WAnswer{true, {"/d/abcd1210.97o", "/d/efgh1210.97o"}});
        click(ID_ObservationFiles);
        // Clears earlier records so that only boxes from the summary are compared below.
        WTestSeam::ClearShown();
        click(ID_InputFileSummary);
        if (c.unread.empty()) {
            EXPECT_TRUE(boxCaptions().empty());
        } else {
            EXPECT_EQ(boxCaptions(),
                      std::vector<std::string>{
                          " WARNING: kolvane will not read every excluded satellite !!"});
            EXPECT_EQ(lastBox().text, (out / "kolvane.big").string() +
                                          ": kolvane reads the first 132 characters of line 3, "
                                          "which do not hold the excluded satellites " +
                                          c.unread + ".");
            EXPECT_EQ(lastBox().style, WMBOk);
        }
        // The box does not stop the summary: its form is still shown.
        EXPECT_EQ(formsShown(), std::vector<std::string>{"Input File Summary"});
        WTestSeam::ClearShown();
        // Choosing the directory again reads back the kolvane.big just written and names the
        // unread satellites a second time, in a box of its own.
        chooseDirectory(out);
        expectExcludedBox(c.unread.empty()
                              ? ""
                              : (out / "kolvane.big").string() +
                                    " gives 36 as the count of excluded satellites and names 36 "
                                    "of them, of which kolvane reads " +
                                    c.read +
                                    ": it reads only entries that end before column 132 of "
                                    "line 3, not " +
                                    c.unread + ".");
        // Once read back, ExcludedCount holds only the satellites the merge reads, for example 27
        // rather than 36.
        EXPECT_EQ(form->ExcludedCount, std::stoi(c.read));
    }
}

// No answer is queued, so each of the three dialogs is cancelled; only the settings they were
// shown with are checked.
TEST_F(MainFormTest, FileDialogsStartInTheOutputDirectoryWithTheirFilters) {
    chooseDirectory(out);
    WTestSeam::ClearShown();
    click(ID_BroadcastEphemeris);
    click(ID_ObservationFiles);
    click(ID_PreciseEphemeris);
    const auto& shown = WTestSeam::Shown();
    ASSERT_EQ(shown.size(), 3u);
    for (const WShown& s : shown) {
        EXPECT_EQ(s.kind, WShownKind::FileDialog);
        // The start directory is the output directory with a trailing "/".
        EXPECT_EQ(s.initialDirectory, out.string() + "/");
        EXPECT_EQ(s.acceptText, "Load");
        EXPECT_EQ(s.filterIndex, 0);
        EXPECT_TRUE(s.hasParent);
    }
    EXPECT_EQ(shown[0].caption, "Choose a Directory and one RINEX navigation file (*.97n)");
    EXPECT_FALSE(shown[0].multiple);
    EXPECT_EQ(filters(shown[0]),
              (std::vector<std::pair<std::string, std::string>>{{" Rinex Files (*.??n)", "*.??n"},
                                                                {" ORB Files (*.orb)", "*.orb"},
                                                                {" .99n Files (*.99n)", "*.99n"},
                                                                {" .00n Files (*.00n)", "*.00n"},
                                                                {" .01n Files (*.01n)", "*.01n"},
                                                                {" .02n Files (*.02n)", "*.02n"},
                                                                {" .03n Files (*.03n)", "*.03n"},
                                                                {" .04n Files (*.04n)", "*.04n"},
                                                                {" All Files (*.*)", "*.*"}}));
    EXPECT_EQ(shown[1].caption, "Choose two or more RINEX observation files (*.97o)");
    EXPECT_TRUE(shown[1].multiple);
    // The observation dialog's buffer of 8000 characters is the limit its selections are measured
    // against.
    EXPECT_EQ(shown[1].bufferLength, 8000);
    EXPECT_EQ(filters(shown[1]),
              (std::vector<std::pair<std::string, std::string>>{{" Rinex Files (*.??o)", "*.??o"},
                                                                {" .99o Files (*.99o)", "*.99o"},
                                                                {" .00o Files (*.00o)", "*.00o"},
                                                                {" .01o Files (*.01o)", "*.01o"},
                                                                {" .02o Files (*.02o)", "*.02o"},
                                                                {" .03o Files (*.03o)", "*.03o"},
                                                                {" .04o Files (*.04o)", "*.04o"},
                                                                {" All Files (*.*)", "*.*"}}));
    EXPECT_EQ(shown[2].caption, "Choose one Precise Ephemeris (in SP3 format)");
    EXPECT_FALSE(shown[2].multiple);
    EXPECT_EQ(filters(shown[2]),
              (std::vector<std::pair<std::string, std::string>>{{" SP3 Files (*.sp3)", "*.sp3"},
                                                                {" EPH files (*.eph)", "*.eph"},
                                                                {" SP3c Files (*.sp3c)", "*.sp3c"},
                                                                {" All Files (*.*)", "*.*"}}));
    // All three were cancelled: nothing chosen, nothing checked.
    EXPECT_EQ(checkedItems(), Ids({1001, 1011}));
}

TEST_F(MainFormTest, ChosenFilesAreKeptAndCheckTheirItems) {
    chooseDirectory(out);
    // Two names answer a single-choice dialog: only the last one is kept.
    WTestSeam::QueueFileDialog(WAnswer{true, {"/Nav/A.97n", "/Nav/BRDC1210.97N"}});
    click(ID_BroadcastEphemeris);
    EXPECT_EQ(form->BroadcastFile.str(), "/Nav/BRDC1210.97N"); // the last, case kept
    click(ID_BroadcastEphemeris);                              // cancelled
    EXPECT_EQ(form->BroadcastFile.str(), "/Nav/BRDC1210.97N");
    EXPECT_TRUE(item(ID_BroadcastEphemeris)->IsChecked());

    WTestSeam::QueueFileDialog(WAnswer{true, {"/obs/abcd1210.97o"}});
    click(ID_ObservationFiles);
    EXPECT_EQ(form->ObservationCount, 1);
    // A single observation file is stored, but the item is checked only from two files on.
    EXPECT_FALSE(item(ID_ObservationFiles)->IsChecked()); // fewer than two
    WTestSeam::QueueFileDialog(WAnswer{true, {"/obs/abcd1210.97o", "/Obs/EFGH1210.97O"}});
    click(ID_ObservationFiles);
    EXPECT_EQ(form->ObservationCount, 2);
    EXPECT_EQ(form->ObservationFiles[1].str(), "/Obs/EFGH1210.97O");
    EXPECT_TRUE(item(ID_ObservationFiles)->IsChecked());
    // No answer is queued here, so this dialog is cancelled.
    click(ID_ObservationFiles); // cancelled: the list and the mark stay
    EXPECT_EQ(form->ObservationCount, 2);
    EXPECT_EQ(form->ObservationFiles[0].str(), "/obs/abcd1210.97o");
    EXPECT_EQ(form->ObservationFiles[1].str(), "/Obs/EFGH1210.97O");
    EXPECT_TRUE(item(ID_ObservationFiles)->IsChecked());

    WTestSeam::QueueFileDialog(WAnswer{true, {"/eph/IGS21385.sp3"}});
    click(ID_PreciseEphemeris);
    EXPECT_EQ(form->PreciseFile.str(), "/eph/IGS21385.sp3");
    EXPECT_TRUE(item(ID_PreciseEphemeris)->IsChecked());
    // Unanswered counts the dialogs that were shown with no queued answer.
    EXPECT_EQ(WTestSeam::Unanswered(), 2); // the two cancelled dialogs
}

namespace {

// ok false answers the dialog as cancelled, though the files are still made and named in the
// answer.
struct UnmadeChoice {
    const char* name;
    int item;
    bool ok;
    std::vector<std::string> files; // made in a folder of their own
    std::string refused;            // the one named by the box, or none
};

} // namespace

// A choice that does not happen leaves every value of the job, so the next summary writes
// its kolvane.big as it was. A name holding a line break or another control character is
// legal here, but would stand as more than one line.
TEST_F(MainFormTest, ChoiceThatDoesNotHappenKeepsTheJobsKolvaneBig) {
    // The single caption expected for every name holding a control character.
    const std::string refusal =
        " WARNING: Filename/Path must not hold a line break or control character !!";
    const UnmadeChoice cases[] = {
        {"navigation cancelled", ID_BroadcastEphemeris, false, {"x.97n"}, ""},
        {"observations cancelled", ID_ObservationFiles, false, {"x.97o", "y.97o"}, ""},
        {"precise cancelled", ID_PreciseEphemeris, false, {"x.sp3"}, ""},
        {"line break in the navigation name",
         ID_BroadcastEphemeris,
         true,
         {"brdc\n1210.97n"},
         "brdc\n1210.97n"},
        {"carriage return in the last navigation name",
         ID_BroadcastEphemeris,
         true,
         {"a.97n", "b.97n\r"},
         "b.97n\r"},
        {"line break in one observation name",
         ID_ObservationFiles,
         true,
         {"a1210.97o", "b1\n210.97o", "c1210.97o"},
         "b1\n210.97o"},
        {"tab in the first observation name",
         ID_ObservationFiles,
         true,
         {"\ta1210.97o", "b1210.97o"},
         "\ta1210.97o"},
        {"line break in the precise name", ID_PreciseEphemeris, true, {"igs\n.sp3"}, "igs\n.sp3"},
        {"escape and delete in the precise name",
         ID_PreciseEphemeris,
         true,
         {"ig\x1bs\x7f.sp3"},
         "ig\x1bs\x7f.sp3"},
    };
    // A short folder: the paths must not be refused for their length first.
    const fs::path chosen = fs::temp_directory_path() / ("zc" + std::to_string(::getpid()));
    // Starts the folder empty, so each run makes its own names.
    fs::remove_all(chosen);
    fs::create_directories(chosen);
    for (const UnmadeChoice& c : cases) {
        SCOPED_TRACE(c.name);
        WAnswer answer{c.ok, {}};
        for (const std::string& f : c.files) {
            write(chosen / f, "x\n");
            ASSERT_TRUE(fs::exists(chosen / f));
            answer.paths.push_back((chosen / f).string());
        }
        // Each case starts from the same stored job, and the summary must write it back unchanged.
        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        // The checked items before the choice; a refused or cancelled choice must leave them as
        // they were.
        const Ids checked = checkedItems();
        WTestSeam::ClearShown();
        WTestSeam::QueueFileDialog(answer);
        click(c.item);
        EXPECT_EQ(checkedItems(), checked);
        if (c.refused.empty()) {
            EXPECT_TRUE(boxCaptions().empty());
        } else {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{refusal});
            EXPECT_EQ(lastBox().text, (chosen / c.refused).string());
            EXPECT_EQ(lastBox().style, WMBOk);
        }
        click(ID_InputFileSummary);
        EXPECT_EQ(slurp(out / "kolvane.big"), storedJob);
    }
    fs::remove_all(chosen);
}

// The job holds 200 paths and the merge takes 150 stations: beyond that the user is told
// how many were chosen and how many the job holds.
TEST_F(MainFormTest, MoreObservationFilesThanTheMergeTakesAreReported) {
    // Pairs of files chosen and files held: the job keeps at most 200, and a box appears from 151
    // on.
    const std::pair<int, int> cases[] = {{2, 2},     {150, 150}, {151, 151},
                                         {200, 200}, {201, 200}, {250, 200}};
    for (auto [chosen, held] : cases) {
        SCOPED_TRACE(chosen);
        chooseDirectory(out);
        WAnswer answer{true, {}};
        for (int i = 0; i < chosen; ++i)
            answer.paths.push_back("/o/s" + std::to_string(1000 + i) + ".97o");
        WTestSeam::ClearShown();
        WTestSeam::QueueFileDialog(answer);
        click(ID_ObservationFiles);
        // The first held paths are kept in the order chosen; the rest are dropped.
        ASSERT_EQ(form->ObservationCount, held);
        for (int i = 0; i < held; ++i)
            EXPECT_EQ(form->ObservationFiles[i].str(), answer.paths[i]);
        EXPECT_TRUE(item(ID_ObservationFiles)->IsChecked());
        if (chosen <= 150) {
            EXPECT_TRUE(boxCaptions().empty());
        } else {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{" WARNING: The merge takes at most "
                                                              "150 RINEX observation files !!"});
            EXPECT_EQ(lastBox().text, std::to_string(chosen) +
                                          " files were chosen, the job holds " +
                                          std::to_string(held) + ".");
            EXPECT_EQ(lastBox().style, WMBOk);
        }
    }
}

TEST_F(MainFormTest, InputFileSummaryWritesKolvaneBigLineByLine) {
    // No excluded satellites and an interval of 120, which two significant digits write as
    // 1.2e+02.
    write(program / "default.txt", defaults("120 7.5", "  0\n"));
    chooseDirectory(out);
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/brdc1210.97n"}});
    click(ID_BroadcastEphemeris);
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/abcd1210.97o", "/d/efgh1210.97o"}});
    click(ID_ObservationFiles);
    click(ID_InputFileSummary);
    // Two observation files make the station count 2. With no precise file the flag is 0, and its
    // path line is empty.
    EXPECT_EQ(slurp(out / "kolvane.big"), blanks78 + "\n" + blanks78 +
                                              "\n"
                                              "1.2e+02   7.5    2  0  1  1   0\n"
                                              "/d/abcd1210.97o\n"
                                              "/d/efgh1210.97o\n"
                                              "/d/brdc1210.97n\n"
                                              "\n"
                                              "  1  0  1  1  1  1  1\n");
    EXPECT_EQ(form->PreciseFlag, 0);
    EXPECT_EQ(formsShown(), std::vector<std::string>{"Input File Summary"});
    EXPECT_TRUE(item(ID_InputFileSummary)->IsChecked());
    EXPECT_EQ(item(ID_EditPOMFileInformation)->GetState(), WMenuState::Enabled);
    EXPECT_EQ(item(ID_POMFileSummary)->GetState(), WMenuState::Enabled);
    EXPECT_EQ(item(ID_Run)->GetState(), WMenuState::Grayed); // no raspide.sum

    // A precise path of more than 5 characters makes it a precise run from now on.
    write(program / "default.txt", defaults("30 10", "  2\n 5\n 7\n"));
    chooseDirectory(out);
    std::string readBack = slurp(out / "kolvane.big");
    // With the file removed, the next choice builds a new job from the new defaults.
    fs::remove(out / "kolvane.big");
    chooseDirectory(out); // a new job from the defaults: 30 s, 10 degrees, 5 and 7 excluded
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/brdc1210.97n"}});
    click(ID_BroadcastEphemeris);
    WTestSeam::QueueFileDialog(WAnswer{true, {"/d/a.97o", "/d/b.97o", "/d/c.97o"}});
    click(ID_ObservationFiles);
    WTestSeam::QueueFileDialog(WAnswer{true, {"/e/igs.sp3"}});
    click(ID_PreciseEphemeris);
    click(ID_InputFileSummary);
    EXPECT_EQ(slurp(out / "kolvane.big"), blanks78 + "\n" + blanks78 +
                                              "\n"
                                              "    30    10    3  1  1  1   2  5  7\n"
                                              "/d/a.97o\n/d/b.97o\n/d/c.97o\n"
                                              "/d/brdc1210.97n\n"
                                              "/e/igs.sp3\n"
                                              "  1  0  1  1  1  1  1\n");
    // "/e/igs.sp3" has 10 characters, more than 5, so the summary sets the flag.
    EXPECT_EQ(form->PreciseFlag, 1);
    // Read back, the earlier file gave back its own values.
    EXPECT_NE(readBack.find("1.2e+02   7.5    2  0"), std::string::npos);
}

// A job in a deep directory, with the user's own long database and start/stop lines and
// paths longer than the merge reads (as a file written by hand may hold): every line read
// back is taken whole, so the summary writes the same file again.
TEST_F(MainFormTest, LongLinesOfKolvaneBigAreReadBackWhole) {
    // A 314-character directory makes every path far longer than the 64 characters the merge
    // reads.
    const fs::path dir = longDirectory(root, 314);
    ASSERT_EQ(dir.string().size(), 314u);
    const std::string nav = (dir / "brdc1210.97n").string(), obs1 = (dir / "abcd1210.97o").string(),
                      obs2 = (dir / "efgh1210.97o").string();
    for (const std::string& f : {nav, obs1, obs2})
        write(f, "x\n");
    // 179 characters, well beyond the 78 blanks the summary writes by default.
    const std::string line1 = "testdb" + std::string(170, ' ') + "end";
    // The line ends in a visible character, so its 150 blanks must be kept for the rewritten file
    // to match.
    const std::string line2 = " 97 5 1 0 0 0 97 5 1 23 59 30" + std::string(150, ' ') + "#";
    const std::string job = line1 + "\n" + line2 + "\n    30    10    2  0  1  1   0\n" + obs1 +
                            "\n" + obs2 + "\n" + nav + "\n\n  1  0  1  1  1  1  1\n";
    write(dir / "kolvane.big", job);
    chooseDirectory(dir);
    ASSERT_EQ(form->ObservationCount, 2);
    EXPECT_EQ(form->ObservationFiles[0].str(), obs1);
    EXPECT_EQ(form->ObservationFiles[1].str(), obs2);
    EXPECT_EQ(form->BroadcastFile.str(), nav);
    EXPECT_EQ(form->DatabaseLine.str(), line1);
    EXPECT_EQ(form->StartStopLine.str(), line2);
    click(ID_InputFileSummary);
    EXPECT_EQ(slurp(dir / "kolvane.big"), job);
}

// "/a.sp" and "x.sp3" have 5 characters and leave the flag at 0; "/a.sp3" has 6 and sets it.
TEST_F(MainFormTest, ShortPreciseNameDoesNotSetThePreciseFlag) {
    for (auto [path, flag] :
         {std::pair{"/a.sp", 0}, std::pair{"x.sp3", 0}, std::pair{"/a.sp3", 1}}) {
        // Choosing, removing the file and choosing again makes each run a new job from the
        // defaults, since the previous run's summary wrote a kolvane.big.
        chooseDirectory(out);
        fs::remove(out / "kolvane.big");
        chooseDirectory(out);
        // The flag carries over from the previous run unless it is reset here.
        form->PreciseFlag = 0;
        WTestSeam::QueueFileDialog(WAnswer{true, {path}});
        click(ID_PreciseEphemeris);
        click(ID_InputFileSummary);
        EXPECT_EQ(form->PreciseFlag, flag) << path;
    }
}

TEST_F(MainFormTest, KolvaneBigCarriesItsDatabaseAndStartStopLinesOver) {
    // One excluded satellite, 23; every line is in the form the summary writes, so the file must
    // come back byte for byte.
    const std::string big = "testdb\n 97 5 1 0 0 0 97 5 1 23 59 30\n"
                            "    30    15    2  0  1  1   1 23\n"
                            "/obs/abcd1210.97o\n/obs/efgh1210.97o\n/nav/brdc1210.97n\n\n"
                            "  1  0  1  1  1  1  1\n";
    write(out / "kolvane.big", big);
    chooseDirectory(out);
    click(ID_InputFileSummary);
    EXPECT_EQ(slurp(out / "kolvane.big"), big);
}

TEST_F(MainFormTest, TriplDifferenceSummaryEnablesOptionsAndRun) {
    // Only the presence of raspide.sum matters here, not its content.
    write(out / "raspide.sum", "x");
    chooseDirectory(out);
    click(ID_InputFileSummary);
    // The six items from Merge RINEX Files to Run.
    for (int id : {1015, 1017, 1019, 1021, 1023, 1024})
        EXPECT_EQ(item(id)->GetState(), WMenuState::Enabled) << id;
}

TEST_F(MainFormTest, SummaryIntoAnUnwritableDirectoryReportsAndGoesOn) {
    chooseDirectory(out);
    // A directory that does not exist, so kolvane.big cannot be opened for writing.
    form->DataDirectory = (root / "gone").string() + "/";
    click(ID_InputFileSummary);
    EXPECT_EQ(boxCaptions(), std::vector<std::string>{" Error opening file:"});
    EXPECT_EQ(lastBox().text, (root / "gone").string() + "/kolvane.big");
    EXPECT_EQ(lastBox().style, WMBOk);
    // The failure is reported, and the summary still shows and the following items are still
    // updated.
    EXPECT_EQ(formsShown(), std::vector<std::string>{"Input File Summary"});
    EXPECT_TRUE(item(ID_InputFileSummary)->IsChecked());
    EXPECT_EQ(item(ID_POMFileSummary)->GetState(), WMenuState::Enabled);
}

TEST_F(MainFormTest, SecondSummaryLeavesTheFirstOpenAndExitDeletesOnlyTheSecond) {
    chooseDirectory(out);
    click(ID_InputFileSummary);
    // The first summary is kept open, and the form points only at the newest one.
    FileSummary* first = form->SummaryForm;
    click(ID_InputFileSummary);
    EXPECT_NE(form->SummaryForm, first);
    EXPECT_EQ(openWindows("FileSummary"), 2);
    // Exit deletes only the summary the form points to; the test deletes the first itself.
    click(ID_Exit);
    EXPECT_EQ(form->SummaryForm, nullptr);
    EXPECT_EQ(openWindows("FileSummary"), 1);
    delete first;
}

// The merge program reads a kolvane.big written here as its kolvane.inp.
TEST_F(MainFormTest, KolvaneReadsTheControlValuesAsItsControlFile) {
    // The merge program is optional in the build; without it the test has nothing to run.
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    // The interval line as zephnt writes it, in plain and in exponent form.
    for (const std::string line3 :
         {"    30    15    2  0  1  1   0", "1.2e+02   7.5    2  0  1  1   1 23"}) {
        SCOPED_TRACE(line3);
        // The path lines are left empty here; the clicks below fill them.
        write(out / "kolvane.big", "testdb\n 97 5 1 0 0 0 97 5 1 23 59 30\n" + line3 +
                                       "\n\n\n\n\n  1  1  1  1  1  1  1\n");
        chooseDirectory(out);
        // Relative names, so the run directory's own empty files are the ones opened.
        WTestSeam::QueueFileDialog(WAnswer{true, {"abcd1210.97o", "efgh1210.97o"}});
        click(ID_ObservationFiles);
        WTestSeam::QueueFileDialog(WAnswer{true, {"brdc1210.97n"}});
        click(ID_BroadcastEphemeris);
        click(ID_InputFileSummary);
        fs::path run = root / "run";
        fs::remove_all(run);
        fs::create_directories(run);
        // The merge reads its control file under the name kolvane.inp.
        fs::copy_file(out / "kolvane.big", run / "kolvane.inp");
        // Observation files that open: the run goes on past the control file and stops
        // later, for lack of real observations.
        for (const char* name : {"abcd1210.97o", "efgh1210.97o"})
            write(run / name, "");
        std::string command = "cd '" + run.string() + "' && timeout 60 '" + KOLVANE_PROGRAM +
                              "' > console.txt 2>&1 < /dev/null";
        // The run is limited to 60 seconds and must end with status 0, even though it stops for
        // lack of real observations.
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The control-file echo, then the first progress line after it, no error between.
        std::string summary = slurp(run / "kolvane.sum");
        // The echo shows each path line padded to 64 characters, the width the merge reads.
        auto pad = [](std::string name) { return name + std::string(64 - name.size(), ' '); };
        const std::string echo =
            " INPUT VALUES FROM kolvane.inp:\r\n ------------------------------"
            "\r\ntestdb  \r\n 97 5 1 0 0 0 97 5 1 23 59 30\r\n" +
            line3 + "\r\n" + pad("abcd1210.97o") + "\r\n" + pad("efgh1210.97o") + "\r\n" +
            pad("brdc1210.97n") +
            "\r\n  1  1  1  1  1  1  1\r\n\r\n"
            " READING RINEX OBSERVATION FILE HEADERS";
        EXPECT_NE(summary.find(echo), std::string::npos) << summary;
        // No ERROR may appear anywhere before the header-reading line.
        EXPECT_EQ(summary.substr(0, summary.find("READING RINEX")).find("ERROR"),
                  std::string::npos);
    }
}
