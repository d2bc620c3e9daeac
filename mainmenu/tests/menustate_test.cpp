/*
 * Checks the main form's state right after the fixture builds it: every menu item's text, state,
 * check mark and hint; each popup's text and hint at its place on the menu bar; the bar's two
 * direct items; and the window's title, name, icon, menu bar and file dialog options. Two tables
 * hold the expected values and one test walks them, so a new menu entry needs a new row.
 */
#include "mainform_fixture.h"

#include <QMenuBar>

using namespace mainmenu;

namespace {

// One row of the expected initial menu: the item's id, its text with the ampersand before the
// access letter, its starting state and its status hint.
struct ItemCase {
    int id;
    const char* text;
    WMenuState state;
    const char* hint; // null: none
};

// Only Choose Output Directory and the view, utility, exit and help items start Enabled. The job
// steps start Grayed, and Run starts Disabled, a state that later tests see turn into Grayed or
// Enabled.
const ItemCase initialItems[] = {
    {ID_ChooseOutputDirectory, "&Choose Output Directory", WMenuState::Enabled, nullptr},
    {ID_BroadcastEphemeris, "&Broadcast Ephemeris", WMenuState::Grayed,
     "Choose a Directory & one *.??n file to use"},
    {ID_ObservationFiles, "&Observation Files", WMenuState::Grayed,
     "Choose which *.??o files to use"},
    {ID_PreciseEphemeris, "&Precise Ephemeris", WMenuState::Grayed,
     "Choose one SP3 precise ephemeris"},
    {ID_InputFileSummary, "Input File Summary", WMenuState::Grayed, nullptr},
    {ID_EditPOMFileInformation, "Edit &POM File Information", WMenuState::Grayed,
     "Enter the Position, Offset, amd Meteorological data"},
    {ID_POMFileSummary, "POM File &Summary", WMenuState::Grayed, nullptr},
    {ID_MergeRINEXFiles, "&Merge RINEX Files", WMenuState::Grayed,
     "Choose options for the KOLVANE program"},
    {ID_TripleDifferenceSolution, "&Triple Difference Solution", WMenuState::Grayed,
     "Choose options for the RASPIDE program"},
    {ID_ReferenceStationsSatellites, "&Reference Stations/Satellites", WMenuState::Grayed,
     "Choose options for the VUNTER program"},
    {ID_CycleSlipEditing, "&Cycle Slip Editing", WMenuState::Grayed,
     "Choose options for the WISKEL program"},
    {ID_BaselineProcessing, "&Baseline Processing", WMenuState::Grayed,
     "Choose options for the ZEPH4.INP file"},
    {ID_Run, "&Run", WMenuState::Disabled, "Choose which programs you want to run"},
    {ID_Viewafile, "&View a file", WMenuState::Enabled, "Most output files end in .SUM"},
    {ID_StartthePLOTprogram, "Start the &PLOT program", WMenuState::Enabled,
     "The plot program will list all *.PLT files"},
    {ID_TAMBRELL, "&TAMBRELL", WMenuState::Enabled, nullptr},
    {ID_TEXTEDITOR, "&TEXT EDITOR", WMenuState::Enabled, nullptr},
    {ID_POINT, "&POINT", WMenuState::Enabled, "Does a single point position"},
    {ID_QUORVAT, "QUORVA&T", WMenuState::Enabled, nullptr},
    {ID_CORVASK, "COR&VASK", WMenuState::Enabled, "Fix intgers after editing data by hand."},
    {ID_Exit, "&Exit", WMenuState::Enabled, "Exit the ZEPH-NT software"},
    {ID_HelpwithusingZEPHNT, "Help with using &ZEPH-NT", WMenuState::Enabled,
     "Instructions for the first time user"},
    {ID_AboutZEPHNT, "&About ZEPH-NT", WMenuState::Enabled, "Version and Author"},
};

// A popup's expected place on the menu bar, counted from 0 over popups and direct items alike,
// with its text and hint.
struct PopupCase {
    int position;
    const char* text;
    const char* hint;
};

// Positions 3 and 6 are absent because the bar holds the Run and Exit items there, as the end of
// the test checks.
const PopupCase popups[] = {
    {0, "Input &Files", "Choose which RINEX files to process"},
    {1, "Station &Information", "Enter the *.POM and greyleaf data"},
    {2, "&Setup Options", "Choose options for baseline processing"},
    {4, "&View Output", "View output files or Plot residuals"},
    {5, "&Utilities", "Various useful utility programs included here"},
    {7, "&Help", nullptr},
};

} // namespace

TEST_F(MainFormTest, StartsWithEveryItemInItsInitialStateAndNoCheckMark) {
    for (const ItemCase& c : initialItems) {
        // The id is added to any failure report, since rows of the table otherwise fail alike.
        SCOPED_TRACE(c.id);
        WMenuItem* it = item(c.id);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->GetText().str(), c.text);
        EXPECT_EQ(it->GetState(), c.state);
        EXPECT_FALSE(it->IsChecked());
        // A null hint in the table stands for an empty hint string on the item.
        EXPECT_EQ(it->GetHint().str(), c.hint ? c.hint : "");
    }
    for (const PopupCase& c : popups) {
        SCOPED_TRACE(c.position);
        WPopupMenu* popup = form->MenuBar->GetPopup(c.position);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetText().str(), c.text);
        EXPECT_EQ(popup->GetHint().str(), c.hint ? c.hint : "");
    }
    // Separators stand between the items of a popup.
    EXPECT_EQ(form->InputFilesPopup->GetItemAt(8), item(ID_InputFileSummary));
    EXPECT_EQ(form->MenuBar->GetItemAt(3), form->RunItem);
    EXPECT_EQ(form->MenuBar->GetItemAt(6), form->ExitItem);
}

TEST_F(MainFormTest, WindowIsTheZephNtFormWithItsMenuBar) {
    QWidget* w = form->GetWidget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "ZEPH-NT");
    EXPECT_EQ(w->objectName().toStdString(), "mainmenu");
    // The form must already be shown once the fixture has built it, without the test calling
    // anything on it.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowIcon().isNull());
    // The first QMenuBar under the window must be the one the form's menu bar object wraps.
    EXPECT_EQ(w->findChild<QMenuBar*>(), form->MenuBar->GetQMenuBar());
    // Masking with the three flags lets each dialog carry other options as well; the check only
    // requires all three on the observation, navigation and precise dialogs.
    for (WFileDialog* d : {form->ObservationDialog, form->NavigationDialog, form->PreciseDialog})
        EXPECT_EQ(d->GetOptions() & (WFDFileMustExist | WFDHideReadOnly | WFDNoChangeDir),
                  WFDFileMustExist | WFDHideReadOnly | WFDNoChangeDir);
}
