/*
 * FileSummary owns a modeless window, which a new Create or the destructor deletes. Its QPointer
 * goes null if the parent deletes the window first. verdat shows its version text modally.
 */
#include "marvik.h"

#include "stepwindow.h"

FileSummary::FileSummary() = default;
FileSummary::~FileSummary() {
    delete window_.data();
}

bool FileSummary::Create(WWindow* parent) {
    delete window_.data(); // a form created again shows one window
    window_ = suiteforms::showModeless(parent, "FileSummary", "Input File Summary",
                                       "The input files of the job.");
    return true;
}

verdat::verdat() = default;
verdat::~verdat() = default;

bool verdat::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "verdat", "About ZEPH-NT", "Version and author.");
}
