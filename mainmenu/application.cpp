/*
 * Handlers for the application's Start, Run and End events: starting creates the main form and
 * aborts with exit code -1 when none results, running stores the message loop's result as the exit
 * code, and ending destroys the form.
 */
#include "application.h"

#include "mainmenu.h"

namespace mainmenu {

ApplicationClass Application;

// Connected second to each event, so that it runs first.
ApplicationClass::ApplicationClass() {
    StartEvent.Connect(WHandler(this, &ApplicationClass::App_Start));
    StartEvent.Connect(WHandler(this, &ApplicationClass::ResetStart));
    RunEvent.Connect(WHandler(this, &ApplicationClass::App_Run));
    RunEvent.Connect(WHandler(this, &ApplicationClass::Pass));
    EndEvent.Connect(WHandler(this, &ApplicationClass::App_End));
    EndEvent.Connect(WHandler(this, &ApplicationClass::Pass));
}

bool ApplicationClass::ResetStart(WObject*, WApplicationEventData& event) {
    // Clears the exit code and abort flag before App_Start runs, since App_Start sets them only
    // when no main form is created.
    event.exitCode = 0;
    event.abort = false;
    return false;
}

bool ApplicationClass::Pass(WObject*, WApplicationEventData&) {
    return false;
}

bool ApplicationClass::App_Start(WObject*, WApplicationEventData& event) {
    CreateMainForm();
    if (!MainForm) {
        event.exitCode = -1;
        event.abort = true;
    }
    return true;
}

bool ApplicationClass::App_Run(WObject*, WApplicationEventData& event) {
    event.exitCode = ProcessMessages();
    return true;
}

bool ApplicationClass::App_End(WObject*, WApplicationEventData&) {
    DestroyMainForm();
    return true;
}

} // namespace mainmenu
