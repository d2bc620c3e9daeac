// Resources compiled into a program: dialog templates, menu templates and icon groups,
// looked up by resource id.
#pragma once

#include "wresourceid.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WDialogTemplate {
    std::string caption;
    std::string font;                 // "size.family"
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    bool visible = true;
};

enum class WMenuState { Enabled, Grayed, Disabled };

// One entry of a popup; id 0 is a separator.
struct WMenuTemplateItem {
    int id = 0;
    std::string text;
    WMenuState state = WMenuState::Enabled;
};

// One entry of the menu bar: a popup with its items, or a command item of its own.
struct WMenuTemplateEntry {
    std::string text;
    bool popup = true;
    int id = 0;
    WMenuState state = WMenuState::Enabled;
    std::vector<WMenuTemplateItem> items;
};

struct WMenuTemplate {
    std::vector<WMenuTemplateEntry> entries;
};

// A square icon in 16 colours: one hexadecimal digit per pixel, rows top to bottom.
struct WIconTemplate {
    int size = 32;
    std::array<std::uint32_t, 16> palette{};
    std::vector<std::string> rows;
};

class WModule {
  public:
    void AddDialog(const WResourceID& id, WDialogTemplate t) { dialogs_[key(id)] = std::move(t); }
    void AddMenu(const WResourceID& id, WMenuTemplate t) { menus_[key(id)] = std::move(t); }
    void AddIcon(const WResourceID& id, WIconTemplate t) { icons_[key(id)] = std::move(t); }
    void Remove(const WResourceID& id) {
        dialogs_.erase(key(id));
        menus_.erase(key(id));
        icons_.erase(key(id));
    }

    const WDialogTemplate* FindDialog(const WResourceID& id) const { return find(dialogs_, id); }
    const WMenuTemplate* FindMenu(const WResourceID& id) const { return find(menus_, id); }
    const WIconTemplate* FindIcon(const WResourceID& id) const { return find(icons_, id); }

  private:
    static std::string key(const WResourceID& id) {
        return id.IsNumber() ? "#" + std::to_string(id.GetNumber()) : id.GetName();
    }
    template <class T>
    static const T* find(const std::map<std::string, T>& table, const WResourceID& id) {
        auto it = table.find(key(id));
        return it == table.end() ? nullptr : &it->second;
    }
    std::map<std::string, WDialogTemplate> dialogs_;
    std::map<std::string, WMenuTemplate> menus_;
    std::map<std::string, WIconTemplate> icons_;
};
