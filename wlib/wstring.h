// Text value of the window layer: a growable string with the few operations the front end
// needs (joining, cutting, lower case, comparison).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

class WString {
  public:
    WString() = default;
    WString(const char* text) : text_(text ? text : "") {}
    WString(std::string text) : text_(std::move(text)) {}

    const char* GetText() const { return text_.c_str(); }
    const std::string& str() const { return text_; }
    int GetLength() const { return static_cast<int>(text_.size()); }
    bool GetEmpty() const { return text_.empty(); }

    // The characters from position start (0-based), at most count of them.
    WString Substring(int start, int count) const {
        if (start < 0 || start >= GetLength() || count <= 0)
            return WString();
        return WString(text_.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
    }
    WString ToLowercase() const {
        std::string out = text_;
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return WString(std::move(out));
    }

    WString& operator+=(const WString& more) {
        text_ += more.text_;
        return *this;
    }
    friend WString operator+(WString a, const WString& b) { return a += b; }
    friend bool operator==(const WString& a, const WString& b) { return a.text_ == b.text_; }

  private:
    std::string text_;
};
