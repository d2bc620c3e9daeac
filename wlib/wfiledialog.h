// The open-file dialog: title, initial directory, filters, single or multiple selection,
// a file-name buffer, and a default button whose text the dialog keeps.
#pragma once

#include "warray.h"
#include "wevent.h"
#include "wstring.h"

class WWindow;

enum : unsigned {
    WFDFileMustExist = 0x1000,
    WFDHideReadOnly = 0x4,
    WFDNoChangeDir = 0x8,
    WFDAllowMultiSelect = 0x200,
};

class WFileDialog : public WObject {
  public:
    void SetParent(WWindow* parent) { parent_ = parent; }
    void SetTitle(const WString& title) { title_ = title; }
    const WString& GetTitle() const { return title_; }
    void SetInitialDirectory(const WString& dir) { initialDir_ = dir; }
    // Filters as description and pattern pairs; the first is selected when shown.
    void ClearFilters() { filters_.clear(); }
    void AddFilter(const WString& description, const WString& pattern) {
        filters_.push_back({description.str(), pattern.str()});
    }
    void SetOptions(unsigned options) { options_ = options; }
    unsigned GetOptions() const { return options_; }
    void SetMultipleSelection(bool multiple);
    void SetFileNameBufferLength(int length) { bufferLength_ = length; }
    void SetAcceptButtonText(const WString& text) { acceptText_ = text; }

    // Shows the dialog; true when the user ends it with the default button.
    bool Prompt();
    // The chosen full paths, in the order the dialog reports them.
    const WArray<WString>& GetFileNames() const { return chosen_; }
    // After a Prompt that failed because the multiple selection did not fit the file-name
    // buffer: how many files were chosen and how many characters their names need; 0
    // after any other Prompt.
    int GetOverflowCount() const { return overflowCount_; }
    int GetOverflowLength() const { return overflowLength_; }

  private:
    struct Filter {
        std::string description, pattern;
    };
    int selectionLength(const WArray<WString>& paths) const;
    WWindow* parent_ = nullptr;
    WString title_, initialDir_, acceptText_;
    std::vector<Filter> filters_;
    unsigned options_ = 0;
    int bufferLength_ = 260;
    int overflowCount_ = 0, overflowLength_ = 0;
    WArray<WString> chosen_;
};
