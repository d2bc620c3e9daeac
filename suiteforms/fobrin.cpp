#include "fobrin.h"

#include "stepwindow.h"

runm::runm() = default;
runm::~runm() {
    delete window_.data();
}

bool runm::Create(WWindow* parent) {
    delete window_.data(); // a form created again shows one window
    window_ =
        suiteforms::showModeless(parent, "runm", "Run", "Choose which programs you want to run.");
    return true;
}
