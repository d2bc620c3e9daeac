// Form library zeph4m: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"

// The baseline-processing values; the main menu passes none.
struct Zeph4Data;

class zephform {
  public:
    zephform();
    ~zephform();
    zephform(const zephform&) = delete;
    zephform& operator=(const zephform&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent, Zeph4Data* data);
};
