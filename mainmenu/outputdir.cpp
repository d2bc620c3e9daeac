// Input Files: choosing the output directory, which loads the control values of the job
// and enables the menu by what the directory holds.
#include "mainmenu.h"

#include "controlvalues.h"
#include "soblet.h"
#include "textfiles.h"

#include "messages.h"
#include "wapplication.h"
#include "words.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace mainmenu {

namespace {

constexpr unsigned BoxA = WMBOk;
constexpr unsigned BoxB = WMBOk | WMBIconInformation | WMBTaskModal | WMBSetForeground;
constexpr unsigned YesNoPrompt = WMBYesNo | WMBIconInformation | WMBTaskModal | WMBSetForeground;

// Database and start/stop lines when no control values exist (8 + 7 x 10 blanks).
const WString blankLine(std::string(78, ' '));

bool isAntex(const std::string& firstLine) {
    return firstLine.size() >= 73 && firstLine.compare(60, 13, "ANTEX VERSION") == 0;
}

// No control values were read: the input file summary stays grayed, so that it cannot write
// the job's kolvane.big without them.
void reportDefaultMissing(mainmenu& form) {
    WMessageBox::Message(&form, "Error opening default.txt in ChooseDirectory.",
                         "this file should be in your ZEPH-NT directory", BoxA);
    form.InputFileSummaryItem->Gray();
}

// Names the excluded satellites of a file that the job leaves out, one line of the box
// each: words beside the count, entries that are not satellites, words after the first on
// entry lines, entries its count gives that it does not hold or that kolvane does not
// read, entries after those of its count, and satellites beyond the 36 that the job holds
// (the summary does not write them, so kolvane will not read them).
void reportExcluded(mainmenu& form, const WString& path, const ExcludedEntries& excluded) {
    std::string text;
    auto add = [&text](const std::string& line) { text += (text.empty() ? "" : "\n") + line; };
    const std::string count = geodesy::printable(excluded.count);
    if (excluded.countRefused())
        add(path.str() + " gives " + count +
            " as the count of excluded satellites, not a whole number of 0 or more: the job "
            "takes it as " +
            std::to_string(std::max(excluded.listed, 0)) + ".");
    if (!excluded.besideCount.empty())
        add(path.str() +
            " holds words after the count of excluded satellites on its line, the job leaves "
            "them out: " +
            satelliteList(excluded.besideCount) + ".");
    if (!excluded.refused.empty())
        add(path.str() + " names excluded satellites that are not satellite numbers from 1 to " +
            std::to_string(MaxSatelliteNumber) +
            ", the job leaves them out: " + satelliteList(excluded.refused) + ".");
    if (!excluded.besideEntry.empty())
        add(path.str() +
            " holds words after the first on lines of excluded satellites, the job leaves them "
            "out: " +
            satelliteList(excluded.besideEntry) + ".");
    if (excluded.listed > excluded.named() || !excluded.unread.empty()) {
        std::string line = path.str() + " gives " + count +
                           " as the count of excluded satellites and names " +
                           std::to_string(excluded.named()) + " of them";
        if (!excluded.unread.empty())
            line += ", of which kolvane reads " + std::to_string(excluded.read()) +
                    ": it reads only entries that end before column 132 of line 3, not " +
                    satelliteList(excluded.unread);
        add(line + ".");
    }
    if (!excluded.beyond.empty())
        add(path.str() + " holds excluded satellites beyond its count of " + count +
            ", the job leaves them out: " + satelliteList(excluded.beyond) + ".");
    const std::vector<int> unheld = excluded.unheld();
    if (!unheld.empty())
        add(std::to_string(excluded.satellites.size()) + " excluded satellites are named in " +
            path.str() + ", the job holds " + std::to_string(MaxExcludedSatellites) +
            ": kolvane will not read " + satelliteList(unheld) + ".");
    if (!text.empty())
        WMessageBox::Message(&form, UnreadSatellitesCaption, text, BoxA);
}

// Offers the rename of an older file name of the baseline step.
void offerRename(WMessageBox* prompt, WWindow* form, const WString& dir, const char* oldName,
                 const char* newName) {
    if (!filePresent(dir + oldName))
        return;
    WString caption = WString("A ") + oldName + " file was found. Do you want to rename it to \"" +
                      newName + "\" ?";
    WString text = WString("Be aware that any existing ") + newName +
                   " file will not be overwritten.  \n Click Yes to rename it, click No to "
                   "ignore it (user will enter new menu options).";
    if (prompt->Prompt(form, caption, text, YesNoPrompt) == WMBResultYes)
        WCommandInterpreter::Execute(WString("ren ") + oldName + " " + newName);
}

} // namespace

bool mainmenu::readControlValues(std::istream& in) {
    const ControlFileRead read = readControlFile(in, *this);
    const WString path = DataDirectory + "kolvane.big";
    if (!read.fault.empty())
        WMessageBox::Message(this, " WARNING: kolvane.big does not hold the lines of its job !!",
                             path + " " + read.fault +
                                 ": only its lines 1 and 2 are read, the other values are those "
                                 "of default.txt.",
                             BoxA);
    else if (read.stations > MaxMergeStations)
        WMessageBox::Message(this,
                             " WARNING: The merge takes at most 150 RINEX observation files !!",
                             std::to_string(read.stations) + " files are named in " + path.str() +
                                 ", the job holds " + std::to_string(ObservationCount) + ".",
                             BoxA);
    reportExcluded(*this, path, read.excluded);

    if (ObservationCount >= 2)
        ObservationFilesItem->Check();
    if (!PreciseFile.GetEmpty())
        PreciseEphemerisItem->Check();
    if (!BroadcastFile.GetEmpty())
        BroadcastEphemerisItem->Check();
    MergeRINEXFilesItem->Enable();
    MergeRINEXFilesItem->Check();
    return read.fault.empty();
}

void mainmenu::readDefaultValues(std::istream& in) {
    nextLine(in);
    nextLine(in);
    NumberReader(nextLine(in)) >> Interval >> ElevationCutoff;
    NumberReader flags(nextLine(in));
    for (int& flag : PlotFlags)
        flags >> flag;
    // The count alone on its line, taken as kolvane takes that of line 3, then one entry a
    // line, its first word (the words after it are named): the job holds the first 36
    // satellites, the rest are named to the user. The list ends at its count or at the
    // next block, whichever comes first, so that no line of a block (those of C::QX begin
    // with numbers) is taken for a satellite; every word of the lines between the count's
    // entries and the block is named, blank lines there are none.
    ExcludedEntries excluded;
    std::istringstream countLine(nextLine(in));
    std::string count;
    countLine >> count;
    excluded.takeCount(count);
    for (std::string word; countLine >> word;)
        excluded.besideCount.push_back(word);
    std::string line;
    for (long long i = 0; readLine(in, line) && line.compare(0, 3, "C::") != 0; ++i) {
        std::istringstream words(line);
        if (i >= excluded.listed) {
            for (std::string word; words >> word;)
                excluded.beyond.push_back(word);
            continue;
        }
        std::string word;
        words >> word;
        for (std::string more; words >> more;)
            excluded.besideEntry.push_back(more);
        double number = 0;
        if (!word.empty())
            geodesy::numtok(word, number);
        excluded.take(word, number);
    }
    excluded.hold(*this);
    reportExcluded(*this, programDirectory() + "default.txt", excluded);
}

bool mainmenu::ChooseDirectoryClick(WObject*, WEventData&) {
    DirectoryDialog chooser;
    // A cancelled chooser, a directory whose path cannot stand as a line of kolvane.big, or
    // one that cannot take data.dir, leaves the job as it was: its control values are still
    // those of its own kolvane.big.
    if (!chooser.Create(this) || refusePath(chooser.GetSelectedDirectory()))
        return true;
    const WString chosen = chooser.GetSelectedDirectory() + "/";
    WString mfile = chosen + "data.dir";

    std::ofstream dataDir(mfile.str(), std::ios::trunc);
    if (!dataDir) {
        WMessageBox::Message(this, "Error opening data.dir in ChooseDirectoryClick.",
                             "this file should be in your output directory", BoxA);
        return true;
    }
    dataDir << chosen.str() << '\n';
    dataDir.close();
    DataDirectory = chosen;
    WProcess::SetCurrentDirectory(DataDirectory);
    ObservationFiles.SetCount(MaxObservationFiles);
    // A new job: no file of the previous one is kept.
    ObservationCount = 0;
    BroadcastFile = WString();
    PreciseFile = WString();
    PreciseFlag = 0;
    std::fill(std::begin(DatabaseFlags), std::end(DatabaseFlags), 1);
    ExcludedCount = 0;
    std::fill(std::begin(ExcludedSatellites), std::end(ExcludedSatellites), 0);

    for (WMenuItem* item : {BroadcastEphemerisItem, ObservationFilesItem, PreciseEphemerisItem,
                            InputFileSummaryItem}) {
        item->Enable();
        item->Uncheck();
    }
    for (WMenuItem* item : {EditPOMFileInformationItem, POMFileSummaryItem, MergeRINEXFilesItem,
                            TripleDifferenceSolutionItem, ReferenceStationsSatellitesItem,
                            CycleSlipEditingItem, BaselineProcessingItem}) {
        item->Gray();
        item->Uncheck();
    }
    RunItem->Gray();

    const WString programDir = programDirectory();
    std::ifstream defaults;
    if (!openForReading(programDir + "default.txt", defaults)) {
        reportDefaultMissing(*this);
        return true;
    }
    // The antenna file is named on the 14th line after the marker.
    std::string antennaName;
    if (findMarker(defaults, "C::QX")) {
        int after = 0;
        std::string line;
        while (after < 14 && readLine(defaults, line))
            ++after;
        if (after == 14)
            antennaName = line;
    }
    defaults.close();

    WString antennaPath = programDir + antennaName;
    std::ifstream antenna;
    std::string firstLine;
    if (antennaName.empty() || !openForReading(antennaPath, antenna))
        WMessageBox::Message(this, " Error: Cannot open antenna file:", antennaPath, BoxB);
    else
        readLine(antenna, firstLine);
    antenna.close();
    if (!isAntex(firstLine)) {
        WMessageBox::Message(this, "Error: You must specify an ANTEX file in default.txt!",
                             "Please exit ZEPH-NT now and correct your default.txt file!", BoxA);
        deleteLatestForms();
        PostClose();
        return true;
    }

    std::ifstream big;
    const bool bigOpened = openForReading(DataDirectory + "kolvane.big", big);
    if (!bigOpened) {
        DatabaseLine = blankLine;
        StartStopLine = blankLine;
    }
    // A kolvane.big that is refused gives the job the defaults, as a missing one does.
    if (!bigOpened || !readControlValues(big)) {
        if (!openForReading(programDir + "default.txt", defaults)) {
            reportDefaultMissing(*this);
            return true;
        }
        readDefaultValues(defaults);
    }
    ChooseOutputDirectoryItem->Check();

    int stationFiles = 0;
    for (int i = 0; i < ObservationCount; ++i)
        stationFiles += filePresent(stationFilePath(ObservationFiles[i]));
    if (stationFiles == ObservationCount) {
        EditPOMFileInformationItem->Enable();
        EditPOMFileInformationItem->Check();
    }
    auto present = [&](const char* name) { return filePresent(DataDirectory + name); };
    auto enableAndCheck = [](WMenuItem* item) {
        item->Enable();
        item->Check();
    };
    if (present("raspide.inp"))
        enableAndCheck(TripleDifferenceSolutionItem);
    if (present("hubsite.inp") && present("stree.inp") && present("refprn.big"))
        enableAndCheck(ReferenceStationsSatellitesItem);
    if (present("wiskel.hdr"))
        enableAndCheck(CycleSlipEditingItem);
    offerRename(PromptBox, this, DataDirectory, "zeph4.hdr", "zephs.hdr");
    bool header = present("zephs.hdr");
    offerRename(PromptBox, this, DataDirectory, "zeph4skl.big", "zephsskl.big");
    if (header && present("zephsskl.big"))
        enableAndCheck(BaselineProcessingItem);
    return true;
}

} // namespace mainmenu
