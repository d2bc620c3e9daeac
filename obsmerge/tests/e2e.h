// Runs the real kolvane program in a fresh temporary directory and reads what it wrote.
#pragma once
#include <string>
#include <vector>

namespace e2e {

struct Result {
    int status = -1;     // exit status of the process
    std::string console; // everything written to standard output
};

class Job {
  public:
    Job();  // makes a fresh directory
    ~Job(); // removes it
    const std::string& dir() const { return dir_; }
    void write(const std::string& name, const std::string& text) const;
    void copy(const std::string& from, const std::string& name) const;
    std::string read(const std::string& name) const; // "" when missing
    bool exists(const std::string& name) const;
    // kolvane in dir(), started as from a shell (default signal dispositions), killed
    // after timeout_s. fsize > 0: no file of the run may grow beyond fsize bytes
    // (RLIMIT_FSIZE, as a shell's ulimit -f sets it).
    Result run(int timeout_s = 300, long long fsize = 0) const;
    // The shell command line cmd run by /bin/sh in dir(), as run() starts kolvane, with
    // KOLVANE in its environment naming the program; its standard output is the console.
    Result shell(const std::string& cmd, int timeout_s = 300) const;

  private:
    Result start(const char* path, const char* const* argv, int timeout_s, long long fsize) const;
    std::string dir_;
};

// Splits text at LF, dropping one CR before each LF; a final line without LF counts.
std::vector<std::string> lines(const std::string& text);

// Lines with the clock time stamps of progress and termination lines masked as
// "@ MM/DD/YY HH:MM:SS.hh" and "AT MM/DD/YY HH:MM", so runs can be compared exactly.
std::vector<std::string> masked(const std::string& text);

// The record counter lines of a console text.
std::vector<std::string> counterLines(const std::string& console);

// Index of the first line that begins with prefix; lines.size() when none does.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& prefix);

// Copies the example job's observation, navigation and station files into the job.
void copyExample(const Job& job);

// Path of a file of the repository's test data or examples.
std::string testdata(const std::string& name);
std::string example(const std::string& name);

} // namespace e2e
