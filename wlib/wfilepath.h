// A file path split into its directory and file-name parts; '/' separates directories.
#pragma once

#include "wstring.h"

class WFilePath {
  public:
    explicit WFilePath(const WString& path) : path_(path) {}

    const WString& GetPath() const { return path_; }
    // The directory part with its trailing '/', or empty for a bare file name.
    WString GetDirectory() const {
        auto slash = path_.str().rfind('/');
        return slash == std::string::npos ? WString() : WString(path_.str().substr(0, slash + 1));
    }
    WString GetFileName() const {
        auto slash = path_.str().rfind('/');
        return slash == std::string::npos ? path_ : WString(path_.str().substr(slash + 1));
    }

  private:
    WString path_;
};
