#include "fobrin.h"

#include "stepwindow.h"

runm::runm() = default;
runm::~runm() = default;

bool runm::Create(WWindow *parent) {
    window_ =
        suiteforms::showModeless(parent, "runm", "Run", "Choose which programs you want to run.");
    return true;
}
