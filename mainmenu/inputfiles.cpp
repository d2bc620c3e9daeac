// Input Files: the three file dialogs and the input file summary, which writes the
// control values to kolvane.big.
#include "mainmenu.h"

#include "controlvalues.h"
#include "textfiles.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace mainmenu {

namespace {

struct Filter {
    const char *description, *pattern;
};

const Filter navigationFilters[] = {
    {" Rinex Files (*.??n)", "*.??n"}, {" ORB Files (*.orb)", "*.orb"},
    {" .99n Files (*.99n)", "*.99n"},  {" .00n Files (*.00n)", "*.00n"},
    {" .01n Files (*.01n)", "*.01n"},  {" .02n Files (*.02n)", "*.02n"},
    {" .03n Files (*.03n)", "*.03n"},  {" .04n Files (*.04n)", "*.04n"},
    {" All Files (*.*)", "*.*"},
};

const Filter observationFilters[] = {
    {" Rinex Files (*.??o)", "*.??o"}, {" .99o Files (*.99o)", "*.99o"},
    {" .00o Files (*.00o)", "*.00o"},  {" .01o Files (*.01o)", "*.01o"},
    {" .02o Files (*.02o)", "*.02o"},  {" .03o Files (*.03o)", "*.03o"},
    {" .04o Files (*.04o)", "*.04o"},  {" All Files (*.*)", "*.*"},
};

// Characters of the observation dialog's file-name buffer.
constexpr int ObservationBufferLength = 8000;

const Filter preciseFilters[] = {
    {" SP3 Files (*.sp3)", "*.sp3"},
    {" EPH files (*.eph)", "*.eph"},
    {" SP3c Files (*.sp3c)", "*.sp3c"},
    {" All Files (*.*)", "*.*"},
};

// Shows a file dialog starting in the output directory; true when the user chose files.
template <std::size_t N>
bool showFileDialog(WFileDialog* dialog, const WString& dir, const Filter (&filters)[N]) {
    dialog->SetInitialDirectory(dir);
    dialog->ClearFilters();
    for (const Filter& f : filters)
        dialog->AddFilter(f.description, f.pattern);
    return dialog->Prompt() && dialog->GetFileNames().GetCount() > 0;
}

} // namespace

bool mainmenu::refusePath(const WString& path, PathKind kind) {
    static const char* const kindNames[] = {"", "Observation", "Broadcast", "Precise"};
    const std::string& p = path.str();
    const std::string kindName = kindNames[int(kind)];
    const bool line = kind != PathKind::Directory;
    // The merge program reads a path line as the first 64 characters as they stand and
    // opens the name without its trailing blanks. It cuts the station identifier out of
    // an observation line after the last "/", "\" or ":" or an inner blank, and takes the
    // line after the navigation line as the precise line only when it is one word and the
    // precise flag is set, which the summary sets for a path longer than 5 characters.
    // It also names the station files after the observation path up to its first "." or
    // blank, so neither may stand in the folders before the file name.
    const std::size_t slash = p.find_last_of('/');
    const std::string fileName = p.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "" : p.substr(0, slash);
    struct Refusal {
        bool refused;
        std::string caption;
    };
    const Refusal refusals[] = {
        {std::any_of(p.begin(), p.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
         " WARNING: Filename/Path must not hold a line break or control character !!"},
        {line && p.size() > std::size_t(MaxMergePathLength),
         " WARNING: " + kindName + " Filename/Path must be less than 64 characters !!"},
        {kind == PathKind::Precise && p.size() <= 5,
         " WARNING: Precise Filename/Path must be longer than 5 characters !!"},
        {kind == PathKind::Precise && p.find(' ') != std::string::npos,
         " WARNING: Precise Filename/Path must not hold a blank !!"},
        {line && !p.empty() && (p.front() == ' ' || p.back() == ' '),
         " WARNING: " + kindName + " Filename/Path must not begin or end with a blank !!"},
        {kind == PathKind::Observation && fileName.find_first_of(" \\:") != std::string::npos,
         " WARNING: Observation Filename must not hold a blank, \\ or : !!"},
        {kind == PathKind::Observation && folder.find_first_of(" .") != std::string::npos,
         " WARNING: Observation Path must not hold a blank or . before the file name !!"},
    };
    for (const Refusal& r : refusals)
        if (r.refused) {
            WMessageBox::Message(this, r.caption, path, WMBOk);
            return true;
        }
    return false;
}

bool mainmenu::BroadcastEphemeris_Click(WObject*, WEventData&) {
    if (showFileDialog(NavigationDialog, DataDirectory, navigationFilters)) {
        const WArray<WString>& names = NavigationDialog->GetFileNames();
        if (!refusePath(names[names.GetCount() - 1], PathKind::Broadcast))
            BroadcastFile = names[names.GetCount() - 1];
    }
    if (!BroadcastFile.GetEmpty())
        BroadcastEphemerisItem->Check();
    return true;
}

bool mainmenu::ObservationFiles_Click(WObject*, WEventData&) {
    ObservationDialog->SetFileNameBufferLength(ObservationBufferLength);
    ObservationDialog->SetMultipleSelection(true);
    // A cancelled dialog keeps the list: the next summary writes the job's stations.
    if (showFileDialog(ObservationDialog, DataDirectory, observationFilters)) {
        const WArray<WString>& names = ObservationDialog->GetFileNames();
        // One name that cannot stand as a line refuses the whole selection.
        bool refused = false;
        for (int i = 0; i < names.GetCount() && !refused; ++i)
            refused = refusePath(names[i], PathKind::Observation);
        if (!refused) {
            if (ObservationFiles.GetCount() < MaxObservationFiles)
                ObservationFiles.SetCount(MaxObservationFiles);
            ObservationCount = 0;
            // Paths keep their case: on this file system another case names another file.
            for (int i = 0; i < names.GetCount() && ObservationCount < MaxObservationFiles; ++i)
                ObservationFiles[ObservationCount++] = names[i];
            if (names.GetCount() > MaxMergeStations)
                WMessageBox::Message(
                    this, " WARNING: The merge takes at most 150 RINEX observation files !!",
                    std::to_string(names.GetCount()) + " files were chosen, the job holds " +
                        std::to_string(ObservationCount) + ".",
                    WMBOk);
        }
    } else if (ObservationDialog->GetOverflowCount() > 0) {
        // The names did not fit the dialog's buffer: nothing was chosen.
        WMessageBox::Message(
            this, " WARNING: The chosen RINEX observation file names do not fit the dialog !!",
            std::to_string(ObservationDialog->GetOverflowCount()) +
                " files were chosen, their names take " +
                std::to_string(ObservationDialog->GetOverflowLength()) +
                " characters and the dialog holds " + std::to_string(ObservationBufferLength) +
                ". The job keeps its observation files.",
            WMBOk);
    }
    if (ObservationCount >= 2)
        ObservationFilesItem->Check();
    return true;
}

bool mainmenu::PreciseEphemeris_Click(WObject*, WEventData&) {
    if (showFileDialog(PreciseDialog, DataDirectory, preciseFilters) &&
        !refusePath(PreciseDialog->GetFileNames()[0], PathKind::Precise))
        PreciseFile = PreciseDialog->GetFileNames()[0];
    if (!PreciseFile.GetEmpty())
        PreciseEphemerisItem->Check();
    return true;
}

bool mainmenu::InputFileSummary_Click(WObject*, WEventData&) {
    SummaryForm = new FileSummary;
    WString path = DataDirectory + "kolvane.big";
    if (PreciseFile.GetLength() > 5)
        PreciseFlag = 1;
    std::ofstream out(path.str(), std::ios::trunc);
    std::vector<int> unread;
    if (!out)
        WMessageBox::Message(this, " Error opening file:", path, WMBOk);
    else
        unread = writeControlValues(out, *this);
    out.close();
    if (!unread.empty())
        WMessageBox::Message(this, UnreadSatellitesCaption,
                             path +
                                 ": kolvane reads the first 132 characters of line 3, which do "
                                 "not hold the excluded satellites " +
                                 satelliteList(unread) + ".",
                             WMBOk);
    SummaryForm->Create(this);
    InputFileSummaryItem->Check();
    EditPOMFileInformationItem->Enable();
    POMFileSummaryItem->Enable();
    if (filePresent(DataDirectory + "raspide.sum"))
        enableOptionsAndRun();
    return true;
}

} // namespace mainmenu
