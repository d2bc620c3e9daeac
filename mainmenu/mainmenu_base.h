// The generated part of the main form: one member per menu entry in menu order, and the
// file dialogs and prompt box the form owns.
#pragma once

#include "wfiledialog.h"
#include "wform.h"
#include "wmenu.h"
#include "wmessagebox.h"

namespace mainmenu {

class mainmenu_Base : public WModelessDialog {
  public:
    mainmenu_Base();
    ~mainmenu_Base() override;

    WMenu* MenuBar = nullptr;
    WPopupMenu* InputFilesPopup = nullptr; // position 0
    WMenuItem* ChooseOutputDirectoryItem = nullptr;
    WMenuItem* BroadcastEphemerisItem = nullptr;
    WMenuItem* ObservationFilesItem = nullptr;
    WMenuItem* PreciseEphemerisItem = nullptr;
    WMenuItem* InputFileSummaryItem = nullptr;
    WPopupMenu* StationInformationPopup = nullptr; // position 1
    WMenuItem* EditPOMFileInformationItem = nullptr;
    WMenuItem* POMFileSummaryItem = nullptr;
    WPopupMenu* SetupOptionsPopup = nullptr; // position 2
    WMenuItem* MergeRINEXFilesItem = nullptr;
    WMenuItem* TripleDifferenceSolutionItem = nullptr;
    WMenuItem* ReferenceStationsSatellitesItem = nullptr;
    WMenuItem* CycleSlipEditingItem = nullptr;
    WMenuItem* BaselineProcessingItem = nullptr;
    WMenuItem* RunItem = nullptr;          // position 3
    WPopupMenu* ViewOutputPopup = nullptr; // position 4
    WMenuItem* ViewafileItem = nullptr;
    WMenuItem* StartthePLOTprogramItem = nullptr;
    WPopupMenu* UtilitiesPopup = nullptr; // position 5
    WMenuItem* TAMBRELLItem = nullptr;
    WMenuItem* TEXTEDITORItem = nullptr;
    WMenuItem* POINTItem = nullptr;
    WMenuItem* QUORVATItem = nullptr;
    WMenuItem* CORVASKItem = nullptr;
    WMenuItem* ExitItem = nullptr;   // position 6
    WPopupMenu* HelpPopup = nullptr; // position 7
    WMenuItem* HelpwithusingZEPHNTItem = nullptr;
    WMenuItem* AboutZEPHNTItem = nullptr;

    WFileDialog* ObservationDialog = nullptr;
    WFileDialog* NavigationDialog = nullptr;
    WFileDialog* PreciseDialog = nullptr;
    WMessageBox* PromptBox = nullptr;

  protected:
    // The form's event handlers, written in the form class.
    virtual bool mainmenu_Create(WObject* source, WEventData& event) = 0;
    virtual bool mainmenu_Close(WObject* source, WEventData& event) = 0;
    virtual bool mainmenu_Destroy(WObject* source, WEventData& event) = 0;

    // Deletes what the form owns and clears the pointers of the owned objects and of the
    // top-level entries.
    void deleteOwned();

  private:
    int createId_ = 0, closeId_ = 0, destroyId_ = 0;
};

} // namespace mainmenu
