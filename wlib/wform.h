// A form: a top-level window created from a dialog template, with its create, close and
// destroy events, an attached menu bar and its icons.
#pragma once

#include "wresourceid.h"
#include "wwindow.h"

class WMenu;
class WModule;

class WForm : public WWindow {
  public:
    ~WForm() override;

    // Fired while the window is being created, before it is shown.
    WEvent<WEventData> CreateEvent;
    // Fired by a close request; when no handler handles it the window is destroyed.
    WEvent<WEventData> CloseEvent;
    // Fired while the window is destroyed, before its widget goes.
    WEvent<WEventData> DestroyEvent;

    // Creates the window from the dialog template id of module; false when the template
    // is missing or the pre-creation check refuses.
    bool Create(WWindow* parent, const WResourceID& id, const WModule& module);
    virtual bool PreCreateCheck() { return true; }

    // Attaches menu as the form's menu bar; null detaches the current one.
    void SetMenu(WMenu* menu);
    WMenu* GetMenu() const { return menu_; }
    // Sets the large and small window icons from an icon group of module.
    bool SetIcons(const WModule& module, const WResourceID& id);

    // Queues a close request; it is handled by the message loop.
    void PostClose();
    // Handles a close request now.
    void Close();
    // Destroys the window; false when it does not exist.
    bool Destroy();

  private:
    WMenu* menu_ = nullptr;
};

class WModelessDialog : public WForm {};
