// Form library brodix: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"

class editform {
  public:
    editform();
    ~editform();
    editform(const editform&) = delete;
    editform& operator=(const editform&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
