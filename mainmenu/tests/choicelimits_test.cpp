// Chosen paths that the merge program would read as another path or another line, and
// observation selections that do not fit the dialog: refused at the choice with a box, the
// job left as it was. A job as zephnt writes it runs once its first two lines are filled in.
#include "mainform_fixture.h"

#include <cstdlib>

using namespace mainmenu;
using Ids = std::vector<int>;

namespace {

// A short folder of each test's own, so that paths of an exact length can be made below it.
class ChoiceLimitsTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        base = fs::temp_directory_path() / ("zp" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        ASSERT_LT(base.string().size(), 30u);
    }
    void TearDown() override {
        fs::remove_all(base);
        MainFormTest::TearDown();
    }
    // Makes the file name and returns its path as the dialog reports it: of length
    // characters when length is above 0, in a short folder when it is 0, or relative to the
    // current directory (the output directory) when it is below 0.
    std::string makeFile(const std::string& name, int length) const {
        fs::path path;
        if (length < 0)
            path = fs::current_path() / name;
        else if (length == 0)
            path = base / "j" / name;
        else
            path = longDirectory(base / "l", std::size_t(length) - name.size() - 1) / name;
        fs::create_directories(path.parent_path());
        write(path, "x\n");
        if (length < 0)
            return name;
        if (length > 0) {
            EXPECT_EQ(path.string().size(), std::size_t(length));
        }
        return path.string();
    }
    fs::path base;
};

struct PathChoice {
    const char* name;
    int item;
    std::vector<std::pair<std::string, int>> files; // name and length as for makeFile
    int refused;                                    // index of the file the box names, or -1
    std::string caption;
};

const std::string obsLong =
    " WARNING: Observation Filename/Path must be less than 64 characters !!";
const std::string obsEnds =
    " WARNING: Observation Filename/Path must not begin or end with a blank !!";
const std::string obsName = " WARNING: Observation Filename must not hold a blank, \\ or : !!";
const std::string obsFolder =
    " WARNING: Observation Path must not hold a blank or . before the file name !!";
const std::string navLong = " WARNING: Broadcast Filename/Path must be less than 64 characters !!";
const std::string navEnds =
    " WARNING: Broadcast Filename/Path must not begin or end with a blank !!";
const std::string precLong = " WARNING: Precise Filename/Path must be less than 64 characters !!";
const std::string precBlank = " WARNING: Precise Filename/Path must not hold a blank !!";
const std::string precShort = " WARNING: Precise Filename/Path must be longer than 5 characters !!";

} // namespace

// The merge reads 64 characters of a path line as they stand and opens the name without
// trailing blanks; it takes the station identifier from after the last "/", "\", ":" or
// inner blank; a precise line must be one word, and is taken as one only with the precise
// flag, which the summary sets for paths longer than 5 characters.
TEST_F(ChoiceLimitsTest, PathsTheMergeWouldReadOtherwiseAreRefused) {
    const int obs = ID_ObservationFiles, nav = ID_BroadcastEphemeris, prec = ID_PreciseEphemeris;
    const PathChoice cases[] = {
        {"observation of 64", obs, {{"abcd1210.97o", 64}, {"efgh1210.97o", 0}}, -1, ""},
        {"observation of 65", obs, {{"abcd1210.97o", 0}, {"efgh1210.97o", 65}}, 1, obsLong},
        {"observation of 300", obs, {{"abcd1210.97o", 300}, {"efgh1210.97o", 0}}, 0, obsLong},
        {"observation ending in a blank", obs, {{"abcd1210.97o ", 0}, {"e.97o", 0}}, 0, obsEnds},
        {"observation beginning with a blank",
         obs,
         {{" abcd1210.97o", -1}, {"e.97o", 0}},
         0,
         obsEnds},
        {"blank in an observation name", obs, {{"a.97o", 0}, {"ab cd1210.97o", 0}}, 1, obsName},
        {"colon in an observation name", obs, {{"x:abcd1210.97o", 0}, {"e.97o", 0}}, 0, obsName},
        {"backslash in an observation name",
         obs,
         {{"x\\abcd1210.97o", 0}, {"e.97o", 0}},
         0,
         obsName},
        {"blank in an observation folder",
         obs,
         {{"e.97o", 0}, {"my obs/abcd1210.97o", 0}},
         1,
         obsFolder},
        {"dot in an observation folder", obs, {{"gps.2021/abcd1210.97o", 0}}, 0, obsFolder},
        {"dot in a navigation folder", nav, {{"gps.2021/brdc1210.97n", 0}}, -1, ""},
        {"dollar and semicolon in an observation name",
         obs,
         {{"a$b;1210.97o", 0}, {"e.97o", 0}},
         -1,
         ""},
        {"navigation of 64", nav, {{"brdc1210.97n", 64}}, -1, ""},
        {"navigation of 65", nav, {{"brdc1210.97n", 65}}, 0, navLong},
        {"navigation ending in a blank", nav, {{"brdc1210.97n ", 0}}, 0, navEnds},
        {"navigation beginning with a blank", nav, {{" brdc1210.97n", -1}}, 0, navEnds},
        {"blank in a navigation folder", nav, {{"my nav/brdc1210.97n", 0}}, -1, ""},
        {"precise of 64", prec, {{"igs21385.sp3", 64}}, -1, ""},
        {"precise of 65", prec, {{"igs21385.sp3", 65}}, 0, precLong},
        {"precise beyond the line", prec, {{"igs21385.sp3", 140}}, 0, precLong},
        {"blank in a precise folder", prec, {{"my orbits/igs21385.sp3", 0}}, 0, precBlank},
        {"precise ending in a blank", prec, {{"igs21385.sp3 ", 0}}, 0, precBlank},
        {"precise of 5", prec, {{"x.sp3", -1}}, 0, precShort},
        {"precise of 6", prec, {{"xy.sp3", -1}}, -1, ""},
        {"dollar and semicolon in a precise name", prec, {{"igs$2;.sp3", 0}}, -1, ""},
    };
    for (const PathChoice& c : cases) {
        SCOPED_TRACE(c.name);
        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        WAnswer answer{true, {}};
        for (const auto& [name, length] : c.files)
            answer.paths.push_back(makeFile(name, length));
        const Ids checked = checkedItems();
        WTestSeam::ClearShown();
        WTestSeam::QueueFileDialog(answer);
        click(c.item);
        EXPECT_EQ(checkedItems(), checked);
        click(ID_InputFileSummary);
        const std::string big = slurp(out / "kolvane.big");
        if (c.refused < 0) {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{});
            for (const std::string& p : answer.paths)
                EXPECT_NE(big.find("\n" + p + "\n"), std::string::npos) << big;
        } else {
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{c.caption});
            EXPECT_EQ(lastBox().text, answer.paths[std::size_t(c.refused)]);
            EXPECT_EQ(lastBox().style, WMBOk);
            EXPECT_EQ(big, storedJob);
        }
    }
}

namespace {

// Makes count observation files in dir whose names, as the dialog reports a multiple
// selection, need exactly length characters of its buffer: the folder with its "/" and a
// terminator, each name and its terminator, and one more.
std::vector<std::string> selectionOfLength(const fs::path& dir, int count, int length) {
    // Characters of the names with their terminators, spread as evenly as they go.
    const int names = length - int(dir.string().size()) - 3;
    const int each = names / count, longer = names % count;
    std::vector<std::string> paths;
    fs::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        std::string name = "s" + std::to_string(1000 + i);
        name += std::string(std::size_t(each + (i < longer) - 1) - name.size() - 4, 'x');
        name += ".97o";
        paths.push_back((dir / name).string());
        std::ofstream(paths.back()) << "x\n";
    }
    return paths;
}

struct Selection {
    const char* name;
    int count, nameLength; // names of one length, or
    int need;              // a selection that needs exactly this many characters
    bool fits;
};

} // namespace

// A selection that overflows the observation dialog's 8000 characters is not taken, and
// the user is told; one that fills them exactly is taken.
TEST_F(ChoiceLimitsTest, ObservationSelectionBeyondTheNameBufferIsReported) {
    const Selection cases[] = {
        {"180 names of 45", 180, 45, 0, false},
        {"140 names of 58", 140, 58, 0, false},
        {"180 names filling the buffer", 180, 0, 8000, true},
        {"180 names one beyond it", 180, 0, 8001, false},
    };
    int n = 0;
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = base / ("s" + std::to_string(n++));
        std::vector<std::string> paths;
        if (c.need == 0)
            paths = selectionOfLength(dir, c.count,
                                      int(dir.string().size()) + 3 + c.count * (c.nameLength + 1));
        else
            paths = selectionOfLength(dir, c.count, c.need);
        const int need = int(dir.string().size()) + 3 + [&] {
            int sum = 0;
            for (const std::string& p : paths)
                sum += int(fs::path(p).filename().string().size()) + 1;
            return sum;
        }();
        if (c.nameLength)
            EXPECT_EQ(fs::path(paths[0]).filename().string().size(), std::size_t(c.nameLength));
        else
            EXPECT_EQ(need, c.need);

        write(out / "kolvane.big", storedJob);
        chooseDirectory(out);
        const Ids checked = checkedItems();
        WTestSeam::ClearShown();
        WTestSeam::QueueFileDialog(WAnswer{true, paths});
        click(ID_ObservationFiles);
        if (c.fits) {
            EXPECT_EQ(form->ObservationCount, c.count);
            EXPECT_EQ(boxCaptions(), std::vector<std::string>{" WARNING: The merge takes at most "
                                                              "150 RINEX observation files !!"});
            continue;
        }
        EXPECT_EQ(
            boxCaptions(),
            std::vector<std::string>{
                " WARNING: The chosen RINEX observation file names do not fit the dialog !!"});
        EXPECT_EQ(lastBox().text, std::to_string(c.count) +
                                      " files were chosen, their names take " +
                                      std::to_string(need) +
                                      " characters and the dialog holds 8000. The job keeps "
                                      "its observation files.");
        EXPECT_EQ(lastBox().style, WMBOk);
        EXPECT_EQ(checkedItems(), checked);
        EXPECT_EQ(form->ObservationCount, 3);
        click(ID_InputFileSummary);
        EXPECT_EQ(slurp(out / "kolvane.big"), storedJob);
    }
}

// The summary writes the database and start/stop lines blank when no earlier kolvane.big
// gave them: the merge refuses that job, and runs it once the two lines are filled in as
// the README shows, the station files named as the merge looks for them beside
// the observation files.
TEST_F(ChoiceLimitsTest, KolvaneRunsTheWrittenJobOnceItsFirstTwoLinesAreFilledIn) {
    if (std::string(KOLVANE_PROGRAM).empty())
        GTEST_SKIP() << "the merge program is not part of this build";
    const fs::path data = base / "data", examples = EXAMPLES_DIR;
    fs::create_directories(data);
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n"})
        fs::copy_file(examples / f, data / f);
    fs::copy_file(examples / "delf.pom", data / "delf0010.pom");
    fs::copy_file(examples / "wsra.pom", data / "wsra0010.21p");
    chooseDirectory(out);
    WTestSeam::QueueFileDialog(
        WAnswer{true, {(data / "delf0010.21o").string(), (data / "wsra0010.21o").string()}});
    click(ID_ObservationFiles);
    WTestSeam::QueueFileDialog(WAnswer{true, {(data / "brdc0010.21n").string()}});
    click(ID_BroadcastEphemeris);
    click(ID_InputFileSummary);
    const std::string big = slurp(out / "kolvane.big");
    const std::string blank = std::string(78, ' ') + "\n";
    ASSERT_EQ(big.substr(0, 2 * blank.size()), blank + blank);

    const std::string filled[] = {big, "exampl\n2021 1 1 0 0 0 2021 1 1 1 59 30\n" +
                                           big.substr(2 * blank.size())};
    const std::string ends[] = {" TERMINATION WITH IOS=    1 AT ", " NORMAL TERMINATION AT "};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const fs::path run = root / ("run" + std::to_string(i));
        fs::create_directories(run);
        write(run / "kolvane.inp", filled[i]);
        const std::string command = "cd '" + run.string() + "' && timeout 120 '" + KOLVANE_PROGRAM +
                                    "' > console.txt 2>&1 < /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string console = slurp(run / "console.txt");
        EXPECT_NE(console.find(ends[i]), std::string::npos) << console;
        EXPECT_EQ(fs::exists(run / "examplhd.dat"), i == 1);
    }
}
