// Test seam of the window layer. While it is installed, every modal box, prompt, file
// dialog and directory dialog is recorded instead of shown and answered from the queues a
// test fills; outside forms record themselves too. Without it, everything is shown to the
// user.
#pragma once

#include <string>
#include <vector>

enum class WShownKind { MessageBox, FileDialog, DirectoryDialog, Form };

struct WShownFilter {
    std::string description, pattern;
};

struct WShown {
    WShownKind kind = WShownKind::MessageBox;
    std::string caption; // box caption, dialog or form title
    std::string text;    // box text
    unsigned style = 0;  // message box style flags
    bool hasParent = false;
    // File dialogs.
    std::string initialDirectory;
    std::vector<WShownFilter> filters;
    int filterIndex = 0;
    bool multiple = false;
    std::string acceptText;
    int bufferLength = 0;
};

// The answer to a prompt (ok = Yes) or a dialog (ok = its default button, with the chosen
// paths; a directory dialog takes the first).
struct WAnswer {
    bool ok = false;
    std::vector<std::string> paths;
};

namespace WTestSeam {

void Install();
void Remove();
bool Active();

void QueuePrompt(bool yes);
void QueueFileDialog(WAnswer answer);
void QueueDirectoryDialog(WAnswer answer);

// Called by the layer and the form libraries: records what is shown and takes its answer
// (cancel or No when none is queued; that is counted as unanswered).
WAnswer Respond(const WShown& shown);

const std::vector<WShown>& Shown();
void ClearShown();
int Unanswered();

// Makes the running program appear to lie at this path (its directory is where default.txt
// and the programs it starts are looked for).
void SetProgramFilePath(const std::string& path);
const std::string& ProgramFilePath(); // empty when not set

} // namespace WTestSeam
