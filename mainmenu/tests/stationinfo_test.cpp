/*
 * Exercises the station-information and station-summary menu items of the main form through the
 * MainFormTest fixture. Each test sets the form's input fields, clicks an item, and checks what
 * the seam recorded: box captions, text and style, forms shown, item check and enable states, and
 * open window counts. The refusal test runs its table row by row, and each row expects a single
 * box whose caption names the check that refused.
 */
#include "mainform_fixture.h"

using namespace mainmenu;

namespace {

// One refusal: the four form fields set before the click and the one box expected; an empty text
// stands for the refused path itself.
struct RefusalCase {
    std::string broadcast, precise;
    int preciseFlag, observations;
    const char* caption;
    std::string text; // empty: the path concerned
};

// path64 is '/' plus 59 'n' plus ".97n", 64 characters in all; path65 is one longer and so is the
// first length that is refused.
const std::string path64 = "/" + std::string(59, 'n') + ".97n";
const std::string path65 = "/" + std::string(60, 'n') + ".97n";

} // namespace

TEST_F(MainFormTest, StationInformationRefusesIncompleteInputFiles) {
    const RefusalCase cases[] = {
        {"", "", 0, 2, " No Navigation Message File !!",
         "Please choose a *.97n file in Input Files"},
        {path65, "", 0, 2, " WARNING: Broadcast Filename/Path must be less than 64 characters !!",
         ""},
        {path64, "", 1, 2, " No Precise Ephemeris File !!",
         "Please choose a precise orbit in Input Files"},
        {path64, path65, 1, 2, " WARNING: Precise Filename/Path must be less than 64 characters !!",
         ""},
        {path64, path64, 1, 1, " You need at least two RINEX observation files !!",
         " Please choose 2 or more *.??o files in Input Files"},
    };
    chooseDirectory(out);
    item(ID_EditPOMFileInformation)->Enable();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.caption);
        form->BroadcastFile = c.broadcast;
        form->PreciseFile = c.precise;
        form->PreciseFlag = c.preciseFlag;
        form->ObservationCount = c.observations;
        WTestSeam::ClearShown();
        PomForm* before = form->PomEditForm;
        click(ID_EditPOMFileInformation);
        EXPECT_NE(form->PomEditForm, before); // made before the checks
        // The click replaces PomEditForm before any check can refuse, so each round deletes the
        // form the previous round left behind.
        delete before;
        EXPECT_EQ(boxCaptions(), std::vector<std::string>{c.caption});
        EXPECT_EQ(lastBox().text,
                  c.text.empty() ? (c.caption[10] == 'B' ? c.broadcast : c.precise) : c.text);
        EXPECT_EQ(lastBox().style, WMBOk);
        EXPECT_TRUE(formsShown().empty());
    }
}

TEST_F(MainFormTest, StationInformationChecksItsItemOnceEveryStationFileExists) {
    chooseDirectory(out);
    item(ID_EditPOMFileInformation)->Enable();
    item(ID_EditPOMFileInformation)->Uncheck();
    form->BroadcastFile = path64; // exactly 64 characters pass
    form->ObservationCount = 2;
    form->ObservationFiles[0] = (out / "abcd1210.97o").string();
    form->ObservationFiles[1] = (out / "efgh1210.97o").string();
    // stationFilePath turns "abcd1210.97o" into "abcd1210.rin", so only the first station file
    // exists here: the form opens but the item stays unchecked until efgh1210.rin is written too.
    write(out / "abcd1210.rin", "x");
    click(ID_EditPOMFileInformation);
    EXPECT_TRUE(boxCaptions().empty());
    EXPECT_EQ(formsShown(), std::vector<std::string>{"Edit POM File Information"});
    EXPECT_FALSE(item(ID_EditPOMFileInformation)->IsChecked());
    write(out / "efgh1210.rin", "x");
    click(ID_EditPOMFileInformation);
    EXPECT_TRUE(item(ID_EditPOMFileInformation)->IsChecked());
    EXPECT_EQ(openWindows("PomForm"), 2); // the first form stays open on its own
}

TEST_F(MainFormTest, StationSummaryEnablesOptionsAndRun) {
    chooseDirectory(out);
    click(ID_InputFileSummary);
    WTestSeam::ClearShown();
    // The input summary is clicked first and its shown forms are then cleared, so only the POM
    // summary is counted.
    click(ID_POMFileSummary);
    EXPECT_EQ(formsShown(), std::vector<std::string>{"POM File Summary"});
    EXPECT_TRUE(item(ID_POMFileSummary)->IsChecked());
    for (int id : {1015, 1017, 1019, 1021, 1023, 1024})
        EXPECT_EQ(item(id)->GetState(), WMenuState::Enabled) << id;
    EXPECT_EQ(openWindows("PomSummary"), 0); // lived for the handler only
}
