/*
 * Keeps at most one modeless session-list window per sess_list. Each Create deletes the previous
 * window first, and the destructor deletes the last one.
 */
#include "dellum.h"

#include "stepwindow.h"

sess_list::sess_list() = default;
sess_list::~sess_list() {
    delete window_.data();
}

bool sess_list::Create(WWindow* parent) {
    delete window_.data(); // a form created again shows one window
    window_ = suiteforms::showModeless(parent, "sess_list", "TAMBRELL",
                                       "Batch session list of the TAMBRELL utility.");
    return true;
}
