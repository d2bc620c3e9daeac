// Menus loaded from a menu template: the menu bar (WMenu), its popups (WPopupMenu) and
// their command items (WMenuItem). An item's enabled state and check mark are set by its
// position within its popup, or within the menu bar for a top-level item.
#pragma once

#include "wevent.h"
#include "wmodule.h"
#include "wstring.h"

#include <QPointer>
#include <memory>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
class WMenuItemList;

class WMenuItem : public WObject {
  public:
    WMenuItem(WMenuItemList* owner, int position, int id, QAction* action);
    ~WMenuItem() override;

    // Fired when the user chooses an enabled item.
    WEvent<WEventData> ClickEvent;

    int GetID() const { return id_; }
    WString GetText() const;
    void SetHint(const WString& hint);
    const WString& GetHint() const { return hint_; }

    void Enable();
    void Gray();
    void Disable(); // disabled without gray
    void Check();
    void Uncheck();
    WMenuState GetState() const { return state_; }
    bool IsChecked() const { return checked_; }

    // Chooses the item as the user would: nothing happens unless it is enabled.
    void Click();
    QAction* GetQAction() const { return action_; }

  private:
    friend class WMenuItemList;
    void apply();
    void chosen();
    WMenuItemList* owner_;
    int position_;
    int id_;
    QPointer<QAction> action_;
    QMetaObject::Connection chosenConnection_;
    WMenuState state_ = WMenuState::Enabled;
    bool checked_ = false;
    WString hint_;
};

// Entries addressed by position; separators hold positions too.
class WMenuItemList {
  public:
    virtual ~WMenuItemList() = default;
    void SetItemState(int position, WMenuState state);
    void SetItemCheck(int position, bool checked);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    WMenuItem* GetItemAt(int position) const;

  protected:
    friend class WMenu;
    WMenuItem* add(int id, QAction* action);
    std::vector<std::unique_ptr<WMenuItem>> items_;
};

class WPopupMenu : public WObject, public WMenuItemList {
  public:
    explicit WPopupMenu(QMenu* menu);
    void SetHint(const WString& hint);
    const WString& GetHint() const { return hint_; }
    WString GetText() const;
    // The command item with this id, or null.
    WMenuItem* GetItem(int id) const;
    QMenu* GetQMenu() const { return menu_; }

  private:
    friend class WMenu;
    QPointer<QMenu> menu_;
    WString hint_;
};

class WMenu : public WObject, public WMenuItemList {
  public:
    WMenu();
    // The menu's widgets go later, as a window's do: a handler of the menu may still be
    // running on the stack.
    ~WMenu() override;

    // Fired before a popup of the menu opens.
    WEvent<WEventData> InitMenuEvent;

    bool Load(const WResourceID& id, const WModule& module);
    // The popup at a top-level position, or null.
    WPopupMenu* GetPopup(int position) const;
    // The command item with this id anywhere in the menu, or null.
    WMenuItem* GetItem(int id) const;
    QMenuBar* GetQMenuBar() const { return bar_.data(); }

  private:
    QPointer<QMenuBar> bar_;
    std::vector<std::unique_ptr<WPopupMenu>> popups_; // by top-level position
    std::vector<QMetaObject::Connection> showConnections_;
};
