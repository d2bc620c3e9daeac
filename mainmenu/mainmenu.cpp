/*
 * Builds and tears down the main form. Its create handler makes the three file dialogs and the
 * prompt box, then loads the menu bar from the program module. It walks a table of pointers to
 * base class members to store each popup and item, connect each item's click handler and set
 * hints, and it sets up the file dialogs from a second table. The close handler destroys the
 * window and, for the main form only, asks the application to quit. The destroy handler detaches
 * the menu and frees what the base class owns. CreateMainForm and DestroyMainForm keep MainForm in
 * step with the form's lifetime.
 */
#include "mainmenu.h"

#include "resources.h"

#include "wapplication.h"
#include "wfont.h"

namespace mainmenu {

// Set by CreateMainForm and reset by DestroyMainForm; mainmenu_Close compares against it to decide
// whether closing ends the application.
mainmenu* MainForm = nullptr;

namespace {

using Handler = bool (mainmenu::*)(WObject*, WEventData&);

// One step of building the menu: a popup by its top-level position (item null), or a
// command item by id with its click handler. Hints are null where the menu has none.
struct MenuStep {
    // Non-null marks a popup step: position is then used, and item, id and handler are ignored.
    WPopupMenu* mainmenu_Base::*popup;
    int position;
    // Receives the item that GetItem finds by id; it stays null when the menu has no such id.
    WMenuItem* mainmenu_Base::*item;
    int id;
    Handler handler;
    const char* hint;
};

using B = mainmenu_Base;
using M = mainmenu;

// Popup positions must match the top-level order built in resources.cpp. Positions 3 (Run) and 6
// (Exit) are plain items, so they are fetched by id rather than as popups.
const MenuStep menuSteps[] = {
    {&B::InputFilesPopup, 0, nullptr, 0, nullptr, "Choose which RINEX files to process"},
    {nullptr, 0, &B::ChooseOutputDirectoryItem, ID_ChooseOutputDirectory, &M::ChooseDirectoryClick,
     nullptr},
    {nullptr, 0, &B::BroadcastEphemerisItem, ID_BroadcastEphemeris, &M::BroadcastEphemeris_Click,
     "Choose a Directory & one *.??n file to use"},
    {nullptr, 0, &B::ObservationFilesItem, ID_ObservationFiles, &M::ObservationFiles_Click,
     "Choose which *.??o files to use"},
    {nullptr, 0, &B::PreciseEphemerisItem, ID_PreciseEphemeris, &M::PreciseEphemeris_Click,
     "Choose one SP3 precise ephemeris"},
    {nullptr, 0, &B::InputFileSummaryItem, ID_InputFileSummary, &M::InputFileSummary_Click,
     nullptr},
    {&B::StationInformationPopup, 1, nullptr, 0, nullptr, "Enter the *.POM and greyleaf data"},
    {nullptr, 0, &B::EditPOMFileInformationItem, ID_EditPOMFileInformation,
     &M::EditPOMFileInformation_Click, "Enter the Position, Offset, amd Meteorological data"},
    {nullptr, 0, &B::POMFileSummaryItem, ID_POMFileSummary, &M::POMSummary_Click, nullptr},
    {&B::SetupOptionsPopup, 2, nullptr, 0, nullptr, "Choose options for baseline processing"},
    {nullptr, 0, &B::MergeRINEXFilesItem, ID_MergeRINEXFiles, &M::MergeRINEXFiles_Click,
     "Choose options for the KOLVANE program"},
    {nullptr, 0, &B::TripleDifferenceSolutionItem, ID_TripleDifferenceSolution,
     &M::TripleDifferenceSolution_Click, "Choose options for the RASPIDE program"},
    {nullptr, 0, &B::ReferenceStationsSatellitesItem, ID_ReferenceStationsSatellites,
     &M::ReferenceStationsSatellites_Click, "Choose options for the VUNTER program"},
    {nullptr, 0, &B::CycleSlipEditingItem, ID_CycleSlipEditing, &M::CycleSlipEditing_Click,
     "Choose options for the WISKEL program"},
    {nullptr, 0, &B::BaselineProcessingItem, ID_BaselineProcessing, &M::BaselineProcessing_Click,
     "Choose options for the ZEPH4.INP file"},
    {nullptr, 0, &B::RunItem, ID_Run, &M::Run_Click, "Choose which programs you want to run"},
    {&B::ViewOutputPopup, 4, nullptr, 0, nullptr, "View output files or Plot residuals"},
    {nullptr, 0, &B::ViewafileItem, ID_Viewafile, &M::Viewafile_Click,
     "Most output files end in .SUM"},
    {nullptr, 0, &B::StartthePLOTprogramItem, ID_StartthePLOTprogram, &M::StartthePLOTprogram_Click,
     "The plot program will list all *.PLT files"},
    {&B::UtilitiesPopup, 5, nullptr, 0, nullptr, "Various useful utility programs included here"},
    {nullptr, 0, &B::TAMBRELLItem, ID_TAMBRELL, &M::TAMBRELL_Click, nullptr},
    {nullptr, 0, &B::TEXTEDITORItem, ID_TEXTEDITOR, &M::TEXTEDITOR_Click, nullptr},
    {nullptr, 0, &B::POINTItem, ID_POINT, &M::POINT_Click, "Does a single point position"},
    {nullptr, 0, &B::QUORVATItem, ID_QUORVAT, &M::QUORVAT_Click, nullptr},
    {nullptr, 0, &B::CORVASKItem, ID_CORVASK, &M::CORVASK_Click,
     "Fix intgers after editing data by hand."},
    {nullptr, 0, &B::ExitItem, ID_Exit, &M::Exit_Click, "Exit the ZEPH-NT software"},
    {&B::HelpPopup, 7, nullptr, 0, nullptr, nullptr},
    {nullptr, 0, &B::HelpwithusingZEPHNTItem, ID_HelpwithusingZEPHNT, &M::HelpwithusingZEPHNT_Click,
     "Instructions for the first time user"},
    {nullptr, 0, &B::AboutZEPHNTItem, ID_AboutZEPHNT, &M::AboutZEPHNT_Click, "Version and Author"},
};

// Settings for one of the three file dialogs that the create handler applies.
struct DialogSetup {
    WFileDialog* mainmenu_Base::*dialog;
    bool multiple;
    const char* title;
};

// Only the observation dialog allows several files to be selected at once.
const DialogSetup dialogSetups[] = {
    {&B::ObservationDialog, true, "Choose two or more RINEX observation files (*.97o)"},
    {&B::NavigationDialog, false, "Choose a Directory and one RINEX navigation file (*.97n)"},
    {&B::PreciseDialog, false, "Choose one Precise Ephemeris (in SP3 format)"},
};

} // namespace

// The base constructor connects the event handlers, and the base destructor destroys a still-open
// window and frees the owned objects.
mainmenu::mainmenu() = default;
mainmenu::~mainmenu() = default;

// Runs on the create event that the base constructor connected. The dialogs must be created here,
// before the dialogSetups loop below dereferences them.
bool mainmenu::mainmenu_Create(WObject*, WEventData&) {
    CenterWindow();
    ObservationDialog = new WFileDialog;
    NavigationDialog = new WFileDialog;
    PreciseDialog = new WFileDialog;
    PromptBox = new WMessageBox;
    SetIcons(ProgramModule(), ID_mainmenu_icon);
    WFont font;
    // If the font cannot be created, the form keeps its default font.
    if (font.Create("8.MS Sans Serif"))
        SetFont(font, true);
    SetName("mainmenu");

    MenuBar = new WMenu;
    // The name must match the one that ProgramModule registers the menu template under.
    MenuBar->Load("ID_mainmenu_menu_1", ProgramModule());
    WPopupMenu* popup = nullptr;
    for (const MenuStep& step : menuSteps) {
        if (step.popup) {
            // Stores the popup into the base member through the member pointer and keeps it for
            // the hint. A missing popup leaves the member null and gets no hint.
            popup = this->*step.popup = MenuBar->GetPopup(step.position);
            if (popup && step.hint)
                popup->SetHint(step.hint);
            continue;
        }
        WMenuItem* item = this->*step.item = MenuBar->GetItem(step.id);
        // A missing item is skipped, so it gets no handler and no hint.
        if (!item)
            continue;
        item->ClickEvent.Connect(WHandler(this, step.handler));
        if (step.hint)
            item->SetHint(step.hint);
    }
    SetMenu(MenuBar);

    // Each entry's member is one of the dialogs created above, so none is null here.
    for (const DialogSetup& setup : dialogSetups) {
        WFileDialog* dialog = this->*setup.dialog;
        dialog->SetParent(this);
        dialog->SetAcceptButtonText("Load");
        dialog->SetInitialDirectory("/");
        dialog->SetTitle(setup.title);
        dialog->SetOptions(WFDFileMustExist | WFDHideReadOnly | WFDNoChangeDir);
        dialog->SetMultipleSelection(setup.multiple);
    }
    // The connection id is kept so that the destroy handler can disconnect this handler before the
    // menu is deleted.
    initMenuId_ = MenuBar->InitMenuEvent.Connect([](WObject*, WEventData&) { return false; });
    Show();
    return false;
}

// The application quits only when this is the main form and Destroy succeeds; the close is
// reported as handled either way.
bool mainmenu::mainmenu_Close(WObject*, WEventData&) {
    if (Destroy() && this == MainForm)
        WApplication::PostQuitMessage(0);
    return true;
}

bool mainmenu::mainmenu_Destroy(WObject*, WEventData&) {
    // Disconnects first, because deleteOwned deletes MenuBar and clears it.
    if (MenuBar)
        MenuBar->InitMenuEvent.Disconnect(initMenuId_);
    // Detaches the menu from the window before deleteOwned deletes it.
    SetMenu(nullptr);
    deleteOwned();
    return false;
}

// Each pointer is nulled after deletion, so a later call deletes nothing twice; deleting null does
// nothing.
void mainmenu::deleteLatestForms() {
    delete SummaryForm;
    SummaryForm = nullptr;
    delete PomEditForm;
    PomEditForm = nullptr;
    delete RunForm;
    RunForm = nullptr;
    delete BatchForm;
    BatchForm = nullptr;
}

// Frees the outside forms first, then requests the close that leads to mainmenu_Close.
bool mainmenu::Exit_Click(WObject*, WEventData&) {
    deleteLatestForms();
    PostClose();
    return true;
}

// Returns null when the window cannot be created from the "ID_mainmenu" template, and leaves
// MainForm null in that case.
mainmenu* CreateMainForm() {
    MainForm = new mainmenu;
    if (!MainForm->Create(nullptr, "ID_mainmenu", ProgramModule())) {
        delete MainForm;
        MainForm = nullptr;
    }
    return MainForm;
}

// Deleting runs the base destructor, which destroys the window if it is still created.
void DestroyMainForm() {
    delete MainForm;
    MainForm = nullptr;
}

} // namespace mainmenu
