// Form library marvik: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <QPointer>

class FileSummary {
  public:
    FileSummary();
    ~FileSummary();
    FileSummary(const FileSummary&) = delete;
    FileSummary& operator=(const FileSummary&) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow* parent);

  private:
    // Null once its parent, the main form, has taken it down.
    QPointer<QDialog> window_;
};

class verdat {
  public:
    verdat();
    ~verdat();
    verdat(const verdat&) = delete;
    verdat& operator=(const verdat&) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow* parent);
};
