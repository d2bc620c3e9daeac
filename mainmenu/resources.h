// The resources compiled into zephnt: the main dialog "ID_mainmenu", the menu
// "ID_mainmenu_menu_1" and icon group 100.
#pragma once

#include "wmodule.h"

namespace mainmenu {

// Command ids of the menu.
enum MenuId : int {
    ID_ChooseOutputDirectory = 1001,
    ID_BroadcastEphemeris = 1003,
    ID_ObservationFiles = 1005,
    ID_PreciseEphemeris = 1007,
    ID_InputFileSummary = 1009,
    ID_EditPOMFileInformation = 1011,
    ID_POMFileSummary = 1013,
    ID_MergeRINEXFiles = 1015,
    ID_TripleDifferenceSolution = 1017,
    ID_ReferenceStationsSatellites = 1019,
    ID_CycleSlipEditing = 1021,
    ID_BaselineProcessing = 1023,
    ID_Run = 1024,
    ID_Viewafile = 1026,
    ID_StartthePLOTprogram = 1028,
    ID_TAMBRELL = 1030,
    ID_TEXTEDITOR = 1032,
    ID_POINT = 1034,
    ID_QUORVAT = 1036,
    ID_CORVASK = 1038,
    ID_Exit = 1039,
    ID_HelpwithusingZEPHNT = 1041,
    ID_AboutZEPHNT = 1043,
};

inline constexpr int ID_mainmenu_icon = 100;

// The program's own resource module.
WModule& ProgramModule();

} // namespace mainmenu
