#include "kossle.h"

#include "stepwindow.h"

rp_options::rp_options() = default;
rp_options::~rp_options() = default;

bool rp_options::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "rp_options", "Triple Difference Solution",
                                 "Options of the RASPIDE program.");
}
