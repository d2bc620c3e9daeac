// Form library soblet: the directory chooser of the suite.
#pragma once

#include "wstring.h"
#include "wwindow.h"

class DirectoryDialog {
  public:
    DirectoryDialog();
    ~DirectoryDialog();
    DirectoryDialog(const DirectoryDialog&) = delete;
    DirectoryDialog& operator=(const DirectoryDialog&) = delete;
    // Lets the user choose a directory; false when the user cancels.
    bool Create(WWindow* parent);
    // The chosen directory, without a trailing '/'.
    const WString& GetSelectedDirectory() const { return selected_; }

  private:
    WString selected_;
};
