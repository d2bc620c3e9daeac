// Form library fobrin: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <memory>

class runm {
  public:
    runm();
    ~runm();
    runm(const runm &) = delete;
    runm &operator=(const runm &) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow *parent);

  private:
    std::unique_ptr<QDialog> window_;
};
