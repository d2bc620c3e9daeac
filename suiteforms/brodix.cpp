#include "brodix.h"

#include "stepwindow.h"

editform::editform() = default;
editform::~editform() = default;

bool editform::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "editform", "Cycle Slip Editing",
                                 "Options of the WISKEL program.");
}
