#include "dellum.h"

#include "stepwindow.h"

sess_list::sess_list() = default;
sess_list::~sess_list() = default;

bool sess_list::Create(WWindow *parent) {
    window_ = suiteforms::showModeless(parent, "sess_list", "TAMBRELL",
                                       "Batch session list of the TAMBRELL utility.");
    return true;
}
