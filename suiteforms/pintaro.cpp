#include "pintaro.h"

#include "stepwindow.h"

kav_form::kav_form() = default;
kav_form::~kav_form() = default;

bool kav_form::Create(WWindow* parent) {
    return suiteforms::showModal(parent, "kav_form", "Reference Stations/Satellites",
                                 "Options of the VUNTER program.");
}
