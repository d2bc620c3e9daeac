#include "kolvane.h"

#include "stepwindow.h"

merge::merge() = default;
merge::~merge() = default;

bool merge::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "merge", "Merge RINEX Files",
                                 "Options of the KOLVANE program.");
}
