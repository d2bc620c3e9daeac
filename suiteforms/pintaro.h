// Form library pintaro: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"

class kav_form {
  public:
    kav_form();
    ~kav_form();
    kav_form(const kav_form&) = delete;
    kav_form& operator=(const kav_form&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
