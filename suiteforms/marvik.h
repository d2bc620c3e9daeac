// Form library marvik: stand-in forms that name their step and do no processing.
#pragma once

#include "wwindow.h"
#include <QDialog>
#include <memory>

class FileSummary {
  public:
    FileSummary();
    ~FileSummary();
    FileSummary(const FileSummary &) = delete;
    FileSummary &operator=(const FileSummary &) = delete;
    // Shows the form on its own; true when it was created.
    bool Create(WWindow *parent);

  private:
    std::unique_ptr<QDialog> window_;
};

class verdat {
  public:
    verdat();
    ~verdat();
    verdat(const verdat &) = delete;
    verdat &operator=(const verdat &) = delete;
    // Shows the form until the user closes it; true when it was created.
    bool Create(WWindow *parent);
};
