#include "clendor.h"

#include "stepwindow.h"

PomForm::PomForm() = default;
PomForm::~PomForm() = default;

bool PomForm::Create(WWindow *parent) {
    window_ = suiteforms::showModeless(parent, "PomForm", "Edit POM File Information",
                                       "Position, offset and meteorological data of the stations.");
    return true;
}

PomSummary::PomSummary() = default;
PomSummary::~PomSummary() = default;

bool PomSummary::Create(WWindow *parent) {
    return suiteforms::showModal(parent, "PomSummary", "POM File Summary",
                                 "Summary of the station information.");
}
