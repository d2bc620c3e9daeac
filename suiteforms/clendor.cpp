#include "clendor.h"

#include "stepwindow.h"

PomForm::PomForm() = default;
PomForm::~PomForm() {
    // data() is null once the parent has already deleted the window, and deleting null does
    // nothing, so the window is never freed twice.
    delete window_.data();
}

bool PomForm::Create(WWindow* parent) {
    delete window_.data(); // a form created again shows one window
    window_ = suiteforms::showModeless(parent, "PomForm", "Edit POM File Information",
                                       "Position, offset and meteorological data of the stations.");
    return true;
}

PomSummary::PomSummary() = default;
PomSummary::~PomSummary() = default;

bool PomSummary::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "PomSummary", "POM File Summary",
                                 "Summary of the station information.");
}
