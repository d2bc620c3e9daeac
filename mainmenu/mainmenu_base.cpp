/*
 * Connects the form's create, close and destroy events to the handlers that the form class writes,
 * and disconnects them on destruction. The destructor destroys a window that is still open, then
 * frees the owned menu, dialogs and prompt box through deleteOwned, which also clears the
 * pointers.
 */
#include "mainmenu_base.h"

namespace mainmenu {

mainmenu_Base::mainmenu_Base() {
    createId_ = CreateEvent.Connect(WHandler(this, &mainmenu_Base::mainmenu_Create));
    closeId_ = CloseEvent.Connect(WHandler(this, &mainmenu_Base::mainmenu_Close));
    destroyId_ = DestroyEvent.Connect(WHandler(this, &mainmenu_Base::mainmenu_Destroy));
}

mainmenu_Base::~mainmenu_Base() {
    CreateEvent.Disconnect(createId_);
    CloseEvent.Disconnect(closeId_);
    DestroyEvent.Disconnect(destroyId_);
    // A form deleted with its window still open never saw its Destroy handler.
    if (IsCreated()) {
        SetMenu(nullptr);
        Destroy();
    }
    // Pointers are already null if the destroy handler ran deleteOwned, so nothing is deleted
    // twice.
    deleteOwned();
}

void mainmenu_Base::deleteOwned() {
    delete MenuBar;
    delete ObservationDialog;
    delete NavigationDialog;
    delete PreciseDialog;
    delete PromptBox;
    MenuBar = nullptr;
    ObservationDialog = NavigationDialog = PreciseDialog = nullptr;
    PromptBox = nullptr;
    InputFilesPopup = StationInformationPopup = SetupOptionsPopup = nullptr;
    ViewOutputPopup = UtilitiesPopup = HelpPopup = nullptr;
    RunItem = ExitItem = nullptr;
}

} // namespace mainmenu
