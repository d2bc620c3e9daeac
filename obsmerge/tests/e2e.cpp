/*
 * Test helpers that run the kolvane program in a fresh temporary directory and read what it leaves
 * there. A Job makes the directory; tests write or copy input files into it, then call run() or
 * shell(), and both go through start(). start() forks a child that moves into the directory,
 * resets its signals, optionally caps file size and execs the program. The parent collects the
 * child's standard output through a pipe until end of file or a deadline. The free functions split
 * and mask text so that console and summary output can be compared line by line.
 */
#include "e2e.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

Job::Job() {
    std::string tmpl = (fs::temp_directory_path() / "kolvane-e2e-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; on failure dir_ stays empty and the destructor removes
    // nothing.
    char* d = mkdtemp(tmpl.data());
    if (d)
        dir_ = d;
}

Job::~Job() {
    std::error_code ec;
    // Setting KOLVANE_KEEP_E2E to any value keeps the directory for inspection after the test.
    if (!dir_.empty() && !std::getenv("KOLVANE_KEEP_E2E"))
        fs::remove_all(dir_, ec);
}

void Job::write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
}

void Job::copy(const std::string& from, const std::string& name) const {
    fs::copy_file(from, dir_ + "/" + name, fs::copy_options::overwrite_existing);
}

std::string Job::read(const std::string& name) const {
    std::ifstream f(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Job::exists(const std::string& name) const {
    return fs::exists(dir_ + "/" + name);
}

Result Job::run(int timeout_s, long long fsize) const {
    const char* const argv[] = {"kolvane", nullptr};
    return start(KOLVANE_EXE, argv, timeout_s, fsize);
}

Result Job::shell(const std::string& cmd, int timeout_s) const {
    const char* const argv[] = {"sh", "-c", cmd.c_str(), nullptr};
    // Set in the test process itself before the fork, so the child and every later child inherit
    // it.
    setenv("KOLVANE", KOLVANE_EXE, 1);
    return start("/bin/sh", argv, timeout_s, 0);
}

Result Job::start(const char* path, const char* const* argv, int timeout_s, long long fsize) const {
    Result r;
    int fd[2];
    if (pipe(fd) != 0)
        return r;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output goes into the pipe; standard error stays with the test runner and
        // is not part of console.
        dup2(fd[1], 1);
        close(fd[0]);
        close(fd[1]);
        if (chdir(dir_.c_str()) != 0)
            _exit(127);
        // The program starts as from a user's shell: default signal dispositions, none
        // blocked, whatever the test runner set for itself.
        for (const int sig : {SIGXFSZ, SIGPIPE, SIGINT, SIGTERM, SIGHUP})
            signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (fsize > 0) {
            const rlimit rl{rlim_t(fsize), rlim_t(fsize)};
            if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
                _exit(127);
        }
        execv(path, const_cast<char* const*>(argv));
        _exit(127);
    }
    // The parent must close its write end, or read() never returns 0 and the loop runs until the
    // deadline.
    close(fd[1]);
    // The deadline has whole-second resolution: with timeout_s = 300, poll waits at most 300000
    // ms, and each wake-up recomputes what is left.
    const time_t end = time(nullptr) + timeout_s;
    char buf[65536];
    for (;;) {
        pollfd p{fd[0], POLLIN, 0};
        const int left = int(end - time(nullptr));
        if (left <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        // A poll error or timeout just loops back, so the deadline check decides whether to kill
        // the child.
        if (poll(&p, 1, left * 1000) <= 0)
            continue;
        const ssize_t n = ::read(fd[0], buf, sizeof buf);
        if (n <= 0)
            break;
        r.console.append(buf, std::size_t(n));
    }
    close(fd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // A killed child maps to 128 plus the signal, so a SIGKILL after the timeout gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t e = text.find('\n', p);
        std::size_t stop = e == std::string::npos ? text.size() : e;
        std::size_t len = stop - p;
        // Only a CR directly before an LF is dropped: "a\r\nb\r" gives "a" and "b\r". Text ending
        // in LF adds no empty last line.
        if (e != std::string::npos && len > 0 && text[stop - 1] == '\r')
            --len;
        out.push_back(text.substr(p, len));
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return out;
}

std::vector<std::string> masked(const std::string& text) {
    std::vector<std::string> out = lines(text);
    for (auto& l : out) {
        // A 79-character progress line has " @ " at columns 56 to 58, and its 20-character stamp
        // fills columns 59 to 78.
        if (l.size() == 79 && l.compare(56, 3, " @ ") == 0)
            l.replace(59, 20, "MM/DD/YY HH:MM:SS.hh");
        for (const char* head : {" NORMAL TERMINATION AT ", " TERMINATION WITH IOS="}) {
            // The last 14 characters are taken as the stamp of a termination line.
            if (l.rfind(head, 0) == 0 && l.size() >= 14)
                l.replace(l.size() - 14, 14, "MM/DD/YY HH:MM");
        }
    }
    return out;
}

std::vector<std::string> counterLines(const std::string& console) {
    std::vector<std::string> out;
    for (const auto& l : lines(console))
        if (l.rfind(" kolvane(", 0) == 0)
            out.push_back(l);
    return out;
}

std::size_t indexOf(const std::vector<std::string>& v, const std::string& prefix) {
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].rfind(prefix, 0) == 0)
            return i;
    return v.size();
}

std::string testdata(const std::string& name) {
    return std::string(OBSMERGE_TEST_DATA) + "/" + name;
}
std::string example(const std::string& name) {
    return std::string(SHARED_EXAMPLES) + "/" + name;
}

void copyExample(const Job& job) {
    for (const char* f : {"delf0010.21o", "wsra0010.21o", "brdc0010.21n", "delf.pom", "wsra.pom"})
        job.copy(example(f), f);
}

} // namespace e2e
