/*
 * Shows the baseline processing step modally; data is ignored, so a null pointer does no harm.
 */
#include "zeph4m.h"

#include "stepwindow.h"

zephform::zephform() = default;
zephform::~zephform() = default;

bool zephform::Create(WWindow* parent, Zeph4Data* data) {
    (void)data;
    return suiteforms::showModal(parent, "zephform", "Baseline Processing",
                                 "Options of the ZEPH4.INP file.");
}
