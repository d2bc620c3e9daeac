// Form library kossle: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"

class rp_options {
  public:
    rp_options();
    ~rp_options();
    rp_options(const rp_options&) = delete;
    rp_options& operator=(const rp_options&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
