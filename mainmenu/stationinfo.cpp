// Station Information: the station-information form with its checks, and the station
// summary.
#include "mainmenu.h"

#include "textfiles.h"

namespace mainmenu {

// Refuses to open the station-information form while the input choices are incomplete or too long.
// Otherwise it opens the form and checks the item only when a station file is present for every
// observation file. With three observation files and two station files found, the form still opens
// but the item stays unchecked.
bool mainmenu::EditPOMFileInformation_Click(WObject*, WEventData&) {
    PomEditForm = new PomForm;
    struct Refusal {
        bool refused;
        WString caption, text;
    };
    // Only the first refusal that holds is shown and then the handler ends, so the order sets
    // which box the user sees. A missing precise file refuses only when PreciseFlag is 1.
    const Refusal refusals[] = {
        {BroadcastFile.GetEmpty(), " No Navigation Message File !!",
         "Please choose a *.97n file in Input Files"},
        {BroadcastFile.GetLength() > MaxMergePathLength,
         " WARNING: Broadcast Filename/Path must be less than 64 characters !!", BroadcastFile},
        {PreciseFile.GetEmpty() && PreciseFlag == 1, " No Precise Ephemeris File !!",
         "Please choose a precise orbit in Input Files"},
        {PreciseFile.GetLength() > MaxMergePathLength,
         " WARNING: Precise Filename/Path must be less than 64 characters !!", PreciseFile},
        {ObservationCount < 2, " You need at least two RINEX observation files !!",
         " Please choose 2 or more *.??o files in Input Files"},
    };
    for (const Refusal& r : refusals)
        if (r.refused) {
            WMessageBox::Message(this, r.caption, r.text, WMBOk);
            return true;
        }
    PomEditForm->Create(this);
    // Adds filePresent's result for each observation file's station path; the sum is compared with
    // ObservationCount below.
    int stationFiles = 0;
    for (int i = 0; i < ObservationCount; ++i)
        stationFiles += filePresent(stationFilePath(ObservationFiles[i]));
    if (stationFiles == ObservationCount)
        EditPOMFileInformationItem->Check();
    return true;
}

// The summary lives only for this handler. Checking its item and enabling the option and run items
// happen after Create returns.
bool mainmenu::POMSummary_Click(WObject*, WEventData&) {
    PomSummary summary;
    summary.Create(this);
    POMFileSummaryItem->Check();
    enableOptionsAndRun();
    return true;
}

} // namespace mainmenu
