// The application object: its run sequence fires StartEvent, then RunEvent unless a Start
// handler set the abort flag, then EndEvent in every case, and returns the exit code of
// the event data as the process exit code.
#pragma once

#include "wevent.h"
#include "wfilepath.h"

struct WApplicationEventData {
    bool abort = false;
    int exitCode = 0;
};

class WApplication : public WObject {
  public:
    WEvent<WApplicationEventData> StartEvent;
    WEvent<WApplicationEventData> RunEvent;
    WEvent<WApplicationEventData> EndEvent;

    // The run sequence; makes the Qt application object unless one exists.
    int Run(int argc, char** argv);

    // The message loop: dispatches until the quit message; returns its exit code.
    static int ProcessMessages();
    static void PostQuitMessage(int exitCode);
    static bool QuitPending();

    // The running program's file.
    static WFilePath GetProgramFilePath();
};

class WExeApplication : public WApplication {};
