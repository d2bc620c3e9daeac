// Names a resource of a module, by text ("ID_mainmenu") or by number (icon group 100).
#pragma once

#include <string>

class WResourceID {
  public:
    WResourceID(const char* name) : name_(name), number_(-1) {}
    WResourceID(int number) : number_(number) {}

    bool IsNumber() const { return number_ >= 0; }
    const std::string& GetName() const { return name_; }
    int GetNumber() const { return number_; }
    friend bool operator==(const WResourceID& a, const WResourceID& b) {
        return a.number_ == b.number_ && a.name_ == b.name_;
    }

  private:
    std::string name_;
    int number_;
};
