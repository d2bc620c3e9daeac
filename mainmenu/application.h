// The application object of zephnt: its Start event creates the main form, its Run event
// runs the message loop, its End event destroys the form.
#pragma once

#include "wapplication.h"

namespace mainmenu {

class ApplicationClass : public WExeApplication {
  public:
    ApplicationClass();

  private:
    bool App_Start(WObject* source, WApplicationEventData& event);
    bool App_Run(WObject* source, WApplicationEventData& event);
    bool App_End(WObject* source, WApplicationEventData& event);
    bool ResetStart(WObject* source, WApplicationEventData& event);
    bool Pass(WObject* source, WApplicationEventData& event);
};

extern ApplicationClass Application;

} // namespace mainmenu
