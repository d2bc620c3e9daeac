/*
 * Gets an output directory from the test seam's queued answer when the seam is active, or
 * otherwise from Qt's chooser starting at the root. It stores the directory without trailing
 * slashes.
 */
#include "soblet.h"

#include "wtestseam.h"

#include <QFileDialog>

DirectoryDialog::DirectoryDialog() = default;
DirectoryDialog::~DirectoryDialog() = default;

namespace {

const char* title = "Choose the output directory";

std::string withoutTrailingSlash(std::string dir) {
    // Keeps at least one character, so "/" stays "/" and "/d//" becomes "/d".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

} // namespace

bool DirectoryDialog::Create(WWindow* parent) {
    std::string chosen;
    if (WTestSeam::Active()) {
        WShown shown;
        shown.kind = WShownKind::DirectoryDialog;
        shown.caption = title;
        shown.hasParent = parent != nullptr;
        WAnswer a = WTestSeam::Respond(shown);
        // A cancelled or empty answer fails and leaves selected_ as it was; only the first path is
        // used.
        if (!a.ok || a.paths.empty())
            return false;
        chosen = a.paths.front();
    } else {
        chosen =
            QFileDialog::getExistingDirectory(parent ? parent->GetWidget() : nullptr, title, "/")
                .toStdString();
        if (chosen.empty())
            return false;
    }
    selected_ = WString(withoutTrailingSlash(chosen));
    return true;
}
