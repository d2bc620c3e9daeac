// The main form of zephnt: the menu with its step-by-step enabling, the control values of
// the current job, and the outside forms it keeps.
#pragma once

#include "mainmenu_base.h"

#include "clendor.h"
#include "dellum.h"
#include "fobrin.h"
#include "marvik.h"
#include "zeph4m.h"

#include "warray.h"
#include "wprocess.h"
#include "wstring.h"

namespace mainmenu {

inline constexpr int MaxObservationFiles = 200;
// Most stations the merge program takes.
inline constexpr int MaxMergeStations = 150;
// Characters of a file path line that the merge program reads.
inline constexpr int MaxMergePathLength = 64;
inline constexpr int MaxExcludedSatellites = 36;
// Highest satellite number the merge program takes.
inline constexpr int MaxSatelliteNumber = 72;

class mainmenu : public mainmenu_Base {
  public:
    mainmenu();
    ~mainmenu() override;

    // Input Files
    bool ChooseDirectoryClick(WObject* source, WEventData& event);
    bool BroadcastEphemeris_Click(WObject* source, WEventData& event);
    bool ObservationFiles_Click(WObject* source, WEventData& event);
    bool PreciseEphemeris_Click(WObject* source, WEventData& event);
    bool InputFileSummary_Click(WObject* source, WEventData& event);
    // Station Information
    bool EditPOMFileInformation_Click(WObject* source, WEventData& event);
    bool POMSummary_Click(WObject* source, WEventData& event);
    // Setup Options and Run
    bool MergeRINEXFiles_Click(WObject* source, WEventData& event);
    bool TripleDifferenceSolution_Click(WObject* source, WEventData& event);
    bool ReferenceStationsSatellites_Click(WObject* source, WEventData& event);
    bool CycleSlipEditing_Click(WObject* source, WEventData& event);
    bool BaselineProcessing_Click(WObject* source, WEventData& event);
    bool Run_Click(WObject* source, WEventData& event);
    // View Output
    bool Viewafile_Click(WObject* source, WEventData& event);
    bool StartthePLOTprogram_Click(WObject* source, WEventData& event);
    // Utilities
    bool TAMBRELL_Click(WObject* source, WEventData& event);
    bool TEXTEDITOR_Click(WObject* source, WEventData& event);
    bool POINT_Click(WObject* source, WEventData& event);
    bool QUORVAT_Click(WObject* source, WEventData& event);
    bool CORVASK_Click(WObject* source, WEventData& event);
    // Exit and Help
    bool Exit_Click(WObject* source, WEventData& event);
    bool HelpwithusingZEPHNT_Click(WObject* source, WEventData& event);
    bool AboutZEPHNT_Click(WObject* source, WEventData& event);

    verdat AboutBox;
    zephform BaselineForm;
    runm* RunForm = nullptr;
    sess_list* BatchForm = nullptr;
    FileSummary* SummaryForm = nullptr;
    PomForm* PomEditForm = nullptr;
    WString DataDirectory;
    WProcess ChildProcess;
    WString DatabaseLine;
    WString StartStopLine;
    WArray<WString> ObservationFiles;
    WString BroadcastFile;
    WString PreciseFile;
    int ObservationCount = 0;
    double Interval = 0;
    double ElevationCutoff = 0;
    int ExcludedCount = 0;
    int ExcludedSatellites[MaxExcludedSatellites] = {};
    int PlotFlags[7] = {};
    int PreciseFlag = 0;
    // The observation and orbit database flags of line 3 (1 writes that database); a new
    // job writes both.
    int DatabaseFlags[2] = {1, 1};

  protected:
    bool mainmenu_Create(WObject* source, WEventData& event) override;
    bool mainmenu_Close(WObject* source, WEventData& event) override;
    bool mainmenu_Destroy(WObject* source, WEventData& event) override;

  private:
    int initMenuId_ = 0;
    // Deletes the latest input file summary, station-information, run and batch forms.
    void deleteLatestForms();
    // Enables the option items and Run, once the steps before them are done.
    void enableOptionsAndRun();
    // What a chosen path becomes: a line of kolvane.big (observation, navigation or
    // precise) or the output directory.
    enum class PathKind { Directory, Observation, Broadcast, Precise };
    // Refuses, in a box naming it and saying why, a chosen path that cannot stand as one
    // line of kolvane.big (a line break or another control character), or one that the
    // merge program would read as another path or another line.
    bool refusePath(const WString& path, PathKind kind = PathKind::Directory);
    // Reads the control values of a kolvane.big that is open as the merge reads it, reports
    // a file without the lines of its job, with more stations than the merge takes or more
    // excluded satellites than the job holds, and checks its menu items. False when the
    // file does not hold the lines of its job: only its lines 1 and 2 were read.
    bool readControlValues(std::istream& in);
    // Reads the default control values from an open default.txt, and reports the excluded
    // satellites it names beyond those the job holds.
    void readDefaultValues(std::istream& in);
    // Starts a program file (its path one argument, blanks included) in a working directory
    // and waits for it, then makes the current directory what it was.
    void launch(const WString& program, const WString& workingDirectory);
};

// The main form, null before it is created and after it is deleted.
extern mainmenu* MainForm;

mainmenu* CreateMainForm();
void DestroyMainForm();

} // namespace mainmenu
