/*
 * Keeps all seam state in one function-local static: three answer queues, the record of what was
 * shown, the count of unanswered requests and the program path. Respond records each request
 * first, then answers it from the front of the matching queue. An empty queue yields a default
 * WAnswer (ok false) and counts as unanswered.
 */
#include "wtestseam.h"

#include "wmessagebox.h"

#include <deque>

namespace {

struct SeamState {
    bool active = false;
    std::deque<WAnswer> prompts, files, directories;
    std::vector<WShown> shown;
    int unanswered = 0;
    std::string programPath;
};

SeamState& state() {
    static SeamState s;
    return s;
}

WAnswer take(std::deque<WAnswer>& queue) {
    if (queue.empty()) {
        ++state().unanswered;
        return WAnswer{};
    }
    WAnswer a = queue.front();
    queue.pop_front();
    return a;
}

} // namespace

namespace WTestSeam {

// Resets everything but the program path, so a path set before Install survives it.
void Install() {
    std::string path = state().programPath;
    state() = SeamState{};
    state().active = true;
    state().programPath = path;
}

void Remove() {
    state().active = false;
}
bool Active() {
    return state().active;
}

void QueuePrompt(bool yes) {
    state().prompts.push_back(WAnswer{yes, {}});
}
void QueueFileDialog(WAnswer answer) {
    state().files.push_back(std::move(answer));
}
void QueueDirectoryDialog(WAnswer answer) {
    state().directories.push_back(std::move(answer));
}

WAnswer Respond(const WShown& shown) {
    state().shown.push_back(shown);
    switch (shown.kind) {
    case WShownKind::MessageBox:
        // Only boxes with the Yes/No flag use up a queued prompt; other boxes count as
        // acknowledged.
        if (shown.style & WMBYesNo)
            return take(state().prompts);
        return WAnswer{true, {}};
    case WShownKind::FileDialog:
        return take(state().files);
    case WShownKind::DirectoryDialog:
        return take(state().directories);
    // Forms are only recorded and always answered ok.
    case WShownKind::Form:
        break;
    }
    return WAnswer{true, {}};
}

const std::vector<WShown>& Shown() {
    return state().shown;
}
void ClearShown() {
    state().shown.clear();
}
int Unanswered() {
    return state().unanswered;
}

void SetProgramFilePath(const std::string& path) {
    state().programPath = path;
}
const std::string& ProgramFilePath() {
    return state().programPath;
}

} // namespace WTestSeam
