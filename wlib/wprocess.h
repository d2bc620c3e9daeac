// Child processes: started from a command line alone and waited for while window messages
// are dispatched. Also the current directory of the program.
#pragma once

#include "wevent.h"
#include "wstring.h"

#include <string>
#include <sys/types.h>
#include <vector>

class WProcess : public WObject {
  public:
    WProcess() = default;
    WProcess(const WProcess&) = delete;
    WProcess& operator=(const WProcess&) = delete;
    ~WProcess() override;

    // Splits the command line into program and arguments by the usual quoting rules and
    // starts it without a shell, in the current directory with the program's environment,
    // the program searched on PATH when it names no directory. A process held before is
    // released first (it goes on running on its own). False when nothing was started.
    bool Start(const WString& commandLine);
    // Starts the program file at this path without arguments, otherwise as Start: the path
    // is taken whole, blanks and quotes included.
    bool StartProgram(const WString& programPath);
    // Waits without time limit for the started process to end. With dispatching, window
    // messages are handled meanwhile; the wait also ends when the process is released by
    // another Start, or when the quit message arrives (it stays pending). Returns at once
    // when no process is held.
    void Wait(bool dispatchMessages = true);
    bool IsRunning() const { return pid_ > 0; }

    static WString GetCurrentDirectory(); // with a trailing '/'
    static bool SetCurrentDirectory(const WString& dir);

  private:
    bool spawn(std::vector<std::string> args);
    void release();
    void reapReleased();
    pid_t pid_ = 0;
    unsigned generation_ = 0;
    std::vector<pid_t> released_;
};

// Runs the two rename commands of the front end: "ren old new" renames old to new in the
// current directory and never overwrites; a failure is not reported.
class WCommandInterpreter {
  public:
    static void Execute(const WString& command);
};
