#include "mainform_fixture.h"

#include <QTimer>

#include <cstdlib>

using namespace mainmenu;

namespace {

// Stand-in programs write their name, arguments and working directory to one log line;
// those started with "wait" go on until a file named stop exists in the root, or the root
// is gone (at most about 5 s).
class LauncherTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        bin = root / "bin";
        fs::create_directories(bin);
        for (const char* name : {"gravo.exe", "point.exe", "quorvat.exe", "corvask.exe"})
            standIn(program / name);
        for (const char* name : {"notepad.exe", "editor.sh", "viewer.sh"})
            standIn(bin / name);
        oldPath = std::getenv("PATH");
        setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
        // The line after C::TE is the editor command with its arguments, and the two lines after
        // C::AD are the help viewer and its document. The test with long lines relies on this same
        // layout.
        write(program / "default.txt",
              "defaults\n\n30 15\n1 1 1 1 1 1 1\n0\nC::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\nigs05.atx\n"
              "C::TE\n" +
                  (bin / "editor.sh").string() + " -n kolvane.sum\nC::AD\n" +
                  (bin / "viewer.sh").string() + "\nhelp/zephnt.html\n");
    }
    void TearDown() override {
        write(root / "stop", "");
        setenv("PATH", oldPath.c_str(), 1);
        MainFormTest::TearDown();
    }
    // Each run appends "$0|$*|pwd", for example ".../bin/editor.sh|-n kolvane.sum|.../out". The
    // loop runs only when the first argument is wait, and gives up after 250 rounds of 0.02 s,
    // about 5 s.
    void standIn(const fs::path& path) {
        write(path, "#!/bin/sh\necho \"$0|$*|$(pwd)\" >> " + (root / "launch.log").string() +
                        "\ni=0\nwhile [ \"$1\" = wait ] && [ ! -f " + (root / "stop").string() +
                        " ] && [ -d " + root.string() +
                        " ] && [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); done\n");
        // owner_all includes execute, so the script runs directly through its #! line.
        fs::permissions(path, fs::perms::owner_all);
    }
    std::string log() const { return slurp(root / "launch.log"); }

    fs::path bin;
    std::string oldPath;
};

} // namespace

TEST_F(LauncherTest, EveryLauncherStartsItsProgramInItsDirectoryAndWaits) {
    chooseDirectory(out);
    write(out / "gfile.inp", "x");
    struct Case {
        int id;
        fs::path programFile;
        std::string arguments;
        // afterwards is the current directory expected once the handler returns: the text editor
        // leaves it in out, and every other case leaves it in root.
        fs::path workingDirectory, afterwards;
    };
    const Case cases[] = {
        {ID_Viewafile, bin / "notepad.exe", "", out, root},
        {ID_StartthePLOTprogram, program / "gravo.exe", "", out, root},
        {ID_POINT, program / "point.exe", "", out, root},
        {ID_QUORVAT, program / "quorvat.exe", "", out, root},
        {ID_CORVASK, program / "corvask.exe", "", out, root},
        {ID_TEXTEDITOR, bin / "editor.sh", "-n kolvane.sum", out, out},
        {ID_HelpwithusingZEPHNT, bin / "viewer.sh", "help/zephnt.html", program, root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Removing the log before each click makes the check see only this case's line.
        fs::remove(root / "launch.log");
        // Resetting to root each round shows which directory the handler itself leaves behind.
        fs::current_path(root);
        click(c.id);
        // The handler returned after the program ended: its line is there.
        EXPECT_EQ(log(), c.programFile.string() + "|" + c.arguments + "|" +
                             c.workingDirectory.string() + "\n");
        EXPECT_EQ(fs::current_path(), c.afterwards);
    }
    EXPECT_TRUE(boxCaptions().empty());
}

// The program file sits in "my suite", so each program path contains a blank. The log's $0 shows
// the whole path, so the command was not split at the blank.
TEST_F(LauncherTest, ProgramFolderWithABlankStartsItsPrograms) {
    chooseDirectory(out);
    write(out / "gfile.inp", "x");
    const fs::path suite = root / "my suite";
    fs::create_directories(suite);
    WTestSeam::SetProgramFilePath((suite / "zephnt").string());
    const std::pair<int, const char*> cases[] = {
        {ID_StartthePLOTprogram, "gravo.exe"},
        {ID_POINT, "point.exe"},
        {ID_QUORVAT, "quorvat.exe"},
        {ID_CORVASK, "corvask.exe"},
    };
    for (auto [id, name] : cases) {
        SCOPED_TRACE(name);
        standIn(suite / name);
        fs::remove(root / "launch.log");
        click(id);
        EXPECT_EQ(log(), (suite / name).string() + "||" + out.string() + "\n");
    }
}

// With no output directory chosen, the program logs root, the directory set just before the click.
TEST_F(LauncherTest, WithoutOutputDirectoryTheProgramInheritsTheCurrentDirectory) {
    fs::current_path(root);
    click(ID_StartthePLOTprogram);
    EXPECT_EQ(log(), (program / "gravo.exe").string() + "||" + root.string() + "\n");
}

// gfile.inp is never written, so nothing starts and one information box appears. The current
// directory still ends up in out.
TEST_F(LauncherTest, QuorvatNeedsGfileInTheOutputDirectory) {
    chooseDirectory(out);
    fs::current_path(root);
    click(ID_QUORVAT);
    EXPECT_FALSE(fs::exists(root / "launch.log"));
    EXPECT_EQ(boxCaptions(), std::vector<std::string>{"Cannot open gfile.inp for quorvat.exe"});
    EXPECT_EQ(lastBox().text, "Check directory or run Step 6. Click OK to continue");
    EXPECT_EQ(lastBox().style, WMBOk | WMBIconInformation);
    EXPECT_EQ(fs::current_path(), out);
}

TEST_F(LauncherTest, EditorAndHelpNeedDefaultTxt) {
    chooseDirectory(out);
    fs::remove(program / "default.txt");
    click(ID_TEXTEDITOR);
    click(ID_HelpwithusingZEPHNT);
    EXPECT_FALSE(fs::exists(root / "launch.log"));
    EXPECT_EQ(boxCaptions(), (std::vector<std::string>{
                                 "Error opening default.txt in TEXTEDITOR_Click.",
                                 "Error opening default.txt in HelpwithusingZEPHNT_Click."}));
    // The editor's box and the help box word the directory differently; each text is checked as
    // its handler shows it.
    EXPECT_EQ(WTestSeam::Shown()[1].text, "this file should be in your ZEPH-NT directory");
    EXPECT_EQ(lastBox().text, "this file should be in your ZEPHS-NT directory");
}

// There is no C::TE line, and the C::AD block has no document line after the viewer. Both items
// then start nothing and show no box.
TEST_F(LauncherTest, DefaultTxtWithoutTheCommandLinesStartsNothing) {
    chooseDirectory(out);
    write(program / "default.txt", "x\n\nC::AD\n" + (bin / "viewer.sh").string() + "\n");
    click(ID_TEXTEDITOR);
    click(ID_HelpwithusingZEPHNT);
    EXPECT_FALSE(fs::exists(root / "launch.log"));
    EXPECT_TRUE(boxCaptions().empty());
}

// Lines of default.txt name the antenna file, the editor and the help viewer with its
// document: each is taken whole, however long.
TEST_F(LauncherTest, LongDefaultTxtLinesAreTakenWhole) {
    const fs::path suite = longDirectory(program, 300);
    fs::copy_file(program / "igs05.atx", suite / "igs05.atx");
    standIn(suite / "editor.sh");
    standIn(suite / "viewer.sh");
    // The antenna file is named relative to the program directory, so that line grows with the
    // long folder too.
    const std::string antenna = fs::relative(suite / "igs05.atx", program).string();
    const std::string document = "help/" + std::string(180, 'h') + ".html";
    write(program / "default.txt",
          "defaults\n\n30 15\n1 1 1 1 1 1 1\n0\nC::QX\n\n\n\n\n\n\n\n\n\n\n\n\n\n" + antenna +
              "\nC::TE\n" + (suite / "editor.sh").string() + " -n kolvane.sum\nC::AD\n" +
              (suite / "viewer.sh").string() + "\n" + document + "\n");
    chooseDirectory(out);
    // Choosing the output directory reads the long default.txt without a box and checks the item.
    EXPECT_TRUE(boxCaptions().empty());
    EXPECT_TRUE(item(ID_ChooseOutputDirectory)->IsChecked());
    click(ID_TEXTEDITOR);
    click(ID_HelpwithusingZEPHNT);
    EXPECT_EQ(log(), (suite / "editor.sh").string() + "|-n kolvane.sum|" + out.string() + "\n" +
                         (suite / "viewer.sh").string() + "|" + document + "|" + program.string() +
                         "\n");
}

TEST_F(LauncherTest, MenuRespondsWhileAProgramRuns) {
    chooseDirectory(out);
    write(program / "default.txt", "x\nC::TE\n" + (program / "gravo.exe").string() + " wait\n");
    // The timer fires while click(ID_TEXTEDITOR) is still waiting on gravo, which shows that the
    // wait keeps dispatching events.
    QTimer::singleShot(100, [this] {
        click(ID_AboutZEPHNT);
        click(ID_POINT); // shares the process object: the editor's wait ends here
        // The stop file ends gravo's loop if it is still running.
        write(root / "stop", "");
    });
    click(ID_TEXTEDITOR);
    // Only the About form was shown; the POINT click opened no form of its own.
    EXPECT_EQ(formsShown(), std::vector<std::string>{"About ZEPH-NT"});
    EXPECT_EQ(log(), (program / "gravo.exe").string() + "|wait|" + out.string() + "\n" +
                         (program / "point.exe").string() + "||" + out.string() + "\n");
}

TEST_F(LauncherTest, ExitWhileAProgramRunsEndsTheWaitThroughTheQuitMessage) {
    chooseDirectory(out);
    write(program / "default.txt", "x\nC::TE\n" + (program / "gravo.exe").string() + " wait\n");
    QTimer::singleShot(100, [this] { click(ID_Exit); });
    click(ID_TEXTEDITOR);
    // The Exit click inside the wait leaves a quit pending and the form destroyed.
    EXPECT_TRUE(WApplication::QuitPending());
    EXPECT_FALSE(form->IsCreated());
    EXPECT_FALSE(fs::exists(root / "stop")); // the program was still running
}

// Each of the five option items starts unchecked, becomes checked after one click, and shows
// exactly its own form with a parent.
TEST_F(MainFormTest, OptionFormsCheckTheirItemsWhateverTheUserDid) {
    const std::pair<int, const char*> cases[] = {
        {ID_MergeRINEXFiles, "Merge RINEX Files"},
        {ID_TripleDifferenceSolution, "Triple Difference Solution"},
        {ID_ReferenceStationsSatellites, "Reference Stations/Satellites"},
        {ID_CycleSlipEditing, "Cycle Slip Editing"},
        {ID_BaselineProcessing, "Baseline Processing"},
    };
    chooseDirectory(out);
    click(ID_InputFileSummary);
    click(ID_POMFileSummary);
    for (auto [id, title] : cases) {
        // Clearing the shown list keeps formsShown to the form opened by this case alone.
        WTestSeam::ClearShown();
        EXPECT_FALSE(item(id)->IsChecked());
        click(id);
        EXPECT_TRUE(item(id)->IsChecked()) << id;
        EXPECT_EQ(formsShown(), std::vector<std::string>{title});
        EXPECT_TRUE(WTestSeam::Shown()[0].hasParent);
    }
}

// A second Run opens a second runm window and makes it RunForm. Exit then closes only the latest
// one and the batch form.
TEST_F(MainFormTest, RunTwiceOpensTwoRunFormsAndExitDeletesTheLatest) {
    chooseDirectory(out);
    click(ID_InputFileSummary);
    click(ID_POMFileSummary);
    click(ID_Run);
    runm* first = form->RunForm;
    click(ID_Run);
    click(ID_TAMBRELL);
    EXPECT_EQ(openWindows("runm"), 2);
    EXPECT_EQ(openWindows("sess_list"), 1);
    EXPECT_NE(form->RunForm, first);
    click(ID_Exit);
    EXPECT_EQ(form->RunForm, nullptr);
    EXPECT_EQ(form->BatchForm, nullptr);
    EXPECT_EQ(openWindows("runm"), 1);
    EXPECT_EQ(openWindows("sess_list"), 0);
    // IsCreated stays true until processEvents delivers the close request.
    EXPECT_TRUE(form->IsCreated()); // the close request is still on its way
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->IsCreated());
    EXPECT_EQ(form->MenuBar, nullptr);
    EXPECT_TRUE(WApplication::QuitPending());
    // The first runm window is not removed by Exit, as the count of 1 shows, so the test deletes
    // it.
    delete first;
}

// Without the two summaries Run stays disabled, so clicking it opens no window and RunForm stays
// null.
TEST_F(MainFormTest, RunStartsDisabledAndStaysSoUntilEnabled) {
    int before = openWindows("runm");
    click(ID_Run);
    EXPECT_EQ(openWindows("runm"), before);
    EXPECT_EQ(form->RunForm, nullptr);
}
