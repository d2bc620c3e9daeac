// Form library fobrin: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <QPointer>

class runm {
  public:
    runm();
    ~runm();
    runm(const runm&) = delete;
    runm& operator=(const runm&) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow* parent);

  private:
    // Null once its parent, the main form, has taken it down.
    QPointer<QDialog> window_;
};
