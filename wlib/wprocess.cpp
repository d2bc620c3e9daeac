/*
 * Starts programs with posix_spawnp and tracks at most one running child in pid_. Each new start
 * first releases the previous child into released_, which is reaped without blocking on later
 * starts and on destruction, so ended children leave no zombies. generation_ changes on every
 * release, letting Wait notice when a handler run from its event loop starts another program. Also
 * holds helpers for the working directory and a command interpreter that only renames.
 */
#include "wprocess.h"

#include "wapplication.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

WProcess::~WProcess() {
    release();
    reapReleased();
}

void WProcess::release() {
    if (pid_ > 0)
        released_.push_back(pid_);
    pid_ = 0;
    // A Wait still polling for the old child sees the new generation and stops.
    ++generation_;
}

// Released children are collected once they end, so that none stays a zombie.
void WProcess::reapReleased() {
    // waitpid returns 0 while the child runs, keeping it listed; a pid for an ended child or -1 on
    // error drops it.
    std::erase_if(released_, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
}

bool WProcess::Start(const WString& commandLine) {
    std::vector<std::string> args;
    for (const QString& w : QProcess::splitCommand(QString::fromStdString(commandLine.str())))
        args.push_back(w.toStdString());
    return spawn(std::move(args));
}

bool WProcess::StartProgram(const WString& programPath) {
    if (programPath.GetEmpty())
        return spawn({});
    return spawn({programPath.str()});
}

bool WProcess::spawn(std::vector<std::string> args) {
    release();
    reapReleased();
    if (args.empty())
        return false;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors from 3 up are closed in the child; standard input, output and error are
    // inherited.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3); // no inherited handles
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    pid_ = pid;
    return true;
}

void WProcess::Wait(bool dispatchMessages) {
    if (pid_ <= 0)
        return;
    const unsigned generation = generation_;
    const pid_t pid = pid_;
    auto ended = [&] {
        // After a restart or a quit request the wait ends without reaping; a released child is
        // reaped later from released_.
        if (generation != generation_ || WApplication::QuitPending())
            return true;
        pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == 0)
            return false;
        if (pid_ == pid)
            pid_ = 0;
        return true;
    };
    // Without message dispatch, or without a Qt application, the call blocks until the child ends.
    if (!dispatchMessages || !QCoreApplication::instance()) {
        waitpid(pid, nullptr, 0);
        if (pid_ == pid)
            pid_ = 0;
        return;
    }
    if (ended())
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ended())
            loop.quit();
    });
    // The child is polled every 10 ms while the local loop keeps dispatching events.
    poll.start(10);
    loop.exec();
}

WString WProcess::GetCurrentDirectory() {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    // The result always ends in '/': "/home" becomes "/home/", and a failed lookup gives "/".
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return WString(dir);
}

bool WProcess::SetCurrentDirectory(const WString& dir) {
    return !dir.GetEmpty() && chdir(dir.GetText()) == 0;
}

void WCommandInterpreter::Execute(const WString& command) {
    QStringList words = QProcess::splitCommand(QString::fromStdString(command.str()));
    // Only the form "ren from to" is handled; any other command is ignored.
    if (words.size() != 3 || words[0].compare("ren", Qt::CaseInsensitive) != 0)
        return;
    std::string from = words[1].toStdString(), to = words[2].toStdString();
    // RENAME_NOREPLACE makes the rename fail rather than replace an existing target.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // File systems without the no-replace rename: test first, then rename.
    if (errno == EINVAL || errno == ENOSYS) {
        // Here the no-overwrite rule is kept by checking for the target first; errors are dropped.
        std::error_code ec;
        if (!std::filesystem::exists(to, ec))
            std::filesystem::rename(from, to, ec);
    }
}
