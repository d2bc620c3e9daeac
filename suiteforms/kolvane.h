// Form library kolvane: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"

class merge {
  public:
    merge();
    ~merge();
    merge(const merge&) = delete;
    merge& operator=(const merge&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
