// Message boxes: a caption, a text, buttons and an icon chosen by style flags.
#pragma once

#include "wevent.h"
#include "wstring.h"

class WWindow;

enum : unsigned {
    WMBOk = 0x0,
    WMBYesNo = 0x4,
    WMBIconInformation = 0x40,
    WMBTaskModal = 0x2000,
    WMBSetForeground = 0x10000,
};

enum WMessageBoxResult { WMBResultOk = 1, WMBResultYes = 6, WMBResultNo = 7 };

class WMessageBox : public WObject {
  public:
    // Shows the box modally and returns the button chosen.
    int Prompt(WWindow* parent, const WString& caption, const WString& text, unsigned style);
    static int Message(WWindow* parent, const WString& caption, const WString& text,
                       unsigned style);
};
