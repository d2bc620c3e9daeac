// View Output, Utilities and Help: the programs the menu starts and waits for, the batch
// session list and the About box.
#include "mainmenu.h"

#include "textfiles.h"

namespace mainmenu {

// Blocks until the child ends and only then restores the remembered directory, so the child
// resolves relative paths against workingDirectory while the menu afterwards resolves them as
// before.
void mainmenu::launch(const WString& program, const WString& workingDirectory) {
    WString remembered = WProcess::GetCurrentDirectory();
    WProcess::SetCurrentDirectory(workingDirectory);
    ChildProcess.StartProgram(program);
    ChildProcess.Wait();
    WProcess::SetCurrentDirectory(remembered);
}

bool mainmenu::Viewafile_Click(WObject*, WEventData&) {
    // Every viewer and utility runs in DataDirectory, so it sees the output files of the run.
    launch("notepad.exe", DataDirectory);
    return true;
}

bool mainmenu::StartthePLOTprogram_Click(WObject*, WEventData&) {
    launch(programDirectory() + "gravo.exe", DataDirectory);
    return true;
}

bool mainmenu::POINT_Click(WObject*, WEventData&) {
    launch(programDirectory() + "point.exe", DataDirectory);
    return true;
}

bool mainmenu::CORVASK_Click(WObject*, WEventData&) {
    launch(programDirectory() + "corvask.exe", DataDirectory);
    return true;
}

bool mainmenu::QUORVAT_Click(WObject*, WEventData&) {
    WString remembered = WProcess::GetCurrentDirectory();
    WProcess::SetCurrentDirectory(DataDirectory);
    // The check is relative and made after the directory change, so it looks for gfile.inp in
    // DataDirectory.
    if (!filePresent("gfile.inp")) {
        WMessageBox::Message(this, "Cannot open gfile.inp for quorvat.exe",
                             "Check directory or run Step 6. Click OK to continue",
                             WMBOk | WMBIconInformation);
        return true;
    }
    ChildProcess.StartProgram(programDirectory() + "quorvat.exe");
    ChildProcess.Wait();
    WProcess::SetCurrentDirectory(remembered);
    return true;
}

// The editor stays in the output directory afterwards.
bool mainmenu::TEXTEDITOR_Click(WObject*, WEventData&) {
    std::ifstream defaults;
    if (!openForReading(programDirectory() + "default.txt", defaults)) {
        WMessageBox::Message(this, "Error opening default.txt in TEXTEDITOR_Click.",
                             "this file should be in your ZEPH-NT directory", WMBOk);
        return true;
    }
    std::string command;
    // The command is the line after the first line that starts with "C::TE"; when no such line is
    // found, command stays empty and is passed to Start as it is.
    if (findMarker(defaults, "C::TE"))
        readLine(defaults, command);
    defaults.close();
    WProcess::SetCurrentDirectory(DataDirectory);
    ChildProcess.Start(command);
    ChildProcess.Wait();
    return true;
}

bool mainmenu::HelpwithusingZEPHNT_Click(WObject*, WEventData&) {
    WString remembered = WProcess::GetCurrentDirectory();
    const WString programDir = programDirectory();
    std::ifstream defaults;
    if (!openForReading(programDir + "default.txt", defaults)) {
        WMessageBox::Message(this, "Error opening default.txt in HelpwithusingZEPHNT_Click.",
                             "this file should be in your ZEPHS-NT directory", WMBOk);
        return true;
    }
    std::string viewer, document;
    // Short-circuit order: viewer and document are the two lines that follow "C::AD", and if the
    // marker or either line is missing, found is false and an empty command is started.
    bool found =
        findMarker(defaults, "C::AD") && readLine(defaults, viewer) && readLine(defaults, document);
    defaults.close();
    // The viewer starts in the program directory, so a relative document path from default.txt
    // resolves there.
    WProcess::SetCurrentDirectory(programDir);
    ChildProcess.Start(found ? WString(viewer) + " " + document : WString());
    ChildProcess.Wait();
    WProcess::SetCurrentDirectory(remembered);
    return true;
}

bool mainmenu::TAMBRELL_Click(WObject*, WEventData&) {
    // Each click allocates a new sess_list and stores it in BatchForm, replacing the pointer that
    // BatchForm held before.
    BatchForm = new sess_list;
    BatchForm->Create(this);
    return true;
}

bool mainmenu::AboutZEPHNT_Click(WObject*, WEventData&) {
    AboutBox.Create(this);
    return true;
}

} // namespace mainmenu
