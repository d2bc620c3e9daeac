// Form library clendor: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <QPointer>

class PomForm {
  public:
    PomForm();
    ~PomForm();
    PomForm(const PomForm&) = delete;
    PomForm& operator=(const PomForm&) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow* parent);

  private:
    // Null once its parent, the main form, has taken it down.
    QPointer<QDialog> window_;
};

class PomSummary {
  public:
    PomSummary();
    ~PomSummary();
    PomSummary(const PomSummary&) = delete;
    PomSummary& operator=(const PomSummary&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
