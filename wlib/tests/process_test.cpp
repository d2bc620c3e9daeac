/*
 * Tests WProcess and WCommandInterpreter, each inside a fresh temporary directory. ProcessTest
 * makes that directory current before a test, then restores the old directory and removes it
 * afterwards. Files written there are read back with slurp, and the file stop ends the shell
 * waiter early.
 */
#include "wapplication.h"
#include "wprocess.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class ProcessTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep directories apart between runs and tests.
        dir_ = fs::temp_directory_path() /
               ("wlib-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_, old_;
};

// Waits for a file named stop in the current directory, at most about 5 s.
const char* waiter =
    "sh -c \"i=0; while [ ! -f stop ] && [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); done\"";

} // namespace

TEST_F(ProcessTest, CommandLineIsSplitByQuotingAndStartedWithoutShell) {
    std::ofstream("args.sh") << "printf '%s|' \"$@\" > out\n";
    WProcess p;
    // The script writes each argument followed by '|'. The quoted "a b" arrives as one argument,
    // and c* arrives as written.
    ASSERT_TRUE(p.Start("sh args.sh \"a b\" c*"));
    p.Wait();
    EXPECT_FALSE(p.IsRunning());
    EXPECT_EQ(slurp("out"), "a b|c*|"); // no shell expands c*
    EXPECT_FALSE(p.Start("/no/such/program"));
    EXPECT_FALSE(p.Start(""));
    p.Wait(); // nothing held: returns at once
}

TEST_F(ProcessTest, ProgramPathIsOneArgumentBlanksAndQuotesIncluded) {
    const fs::path program = dir_ / "my suite" / "it's \"a\" tool";
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\necho \"$#|$0\" > out\n";
    fs::permissions(program, fs::perms::owner_all);
    WProcess p;
    ASSERT_TRUE(p.StartProgram(program.string()));
    p.Wait();
    // "$#" of 0 shows the whole path went as the program alone, not split at its blanks or quotes.
    EXPECT_EQ(slurp("out"), "0|" + program.string() + "\n");
    EXPECT_FALSE(p.StartProgram(""));
    // A directory is not started even though it exists.
    EXPECT_FALSE(p.StartProgram((dir_ / "my suite").string())); // not a program file
}

TEST_F(ProcessTest, WaitDispatchesMessagesAndEndsWhenAnotherStartReleasesTheProcess) {
    WProcess p;
    ASSERT_TRUE(p.Start(waiter));
    bool dispatched = false;
    QTimer::singleShot(50, [&] {
        dispatched = true;
        // Starting another program from the timer releases the held waiter. So the first Wait
        // returns in well under 3 s, not after the waiter's 5 s.
        p.Start("true");
    });
    auto t0 = std::chrono::steady_clock::now();
    p.Wait();
    EXPECT_TRUE(dispatched);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
    std::ofstream("stop").put('x'); // the released waiter goes on until now
    p.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // let it see the file
}

TEST_F(ProcessTest, QuitMessageEndsTheWaitAndStaysPending) {
    WProcess p;
    ASSERT_TRUE(p.Start(waiter));
    QTimer::singleShot(50, [] { WApplication::PostQuitMessage(0); });
    p.Wait();
    // The quit message ends Wait without ending the program, and its pending flag stays set.
    EXPECT_TRUE(WApplication::QuitPending());
    EXPECT_TRUE(p.IsRunning());
    std::ofstream("stop").put('x');
    // Once stop exists, this Wait returns only after the waiter has exited.
    p.Wait(false);
    EXPECT_FALSE(p.IsRunning());
}

TEST_F(ProcessTest, RenameNeverOverwritesAndFailsSilently) {
    std::ofstream("old").put('1');
    std::ofstream("taken").put('2');
    // Renaming onto an existing name leaves both files unchanged.
    WCommandInterpreter::Execute("ren old taken");
    EXPECT_EQ(slurp("old"), "1");
    EXPECT_EQ(slurp("taken"), "2");
    WCommandInterpreter::Execute("ren old new");
    EXPECT_FALSE(fs::exists("old"));
    EXPECT_EQ(slurp("new"), "1");
    // A missing source creates nothing and reports no error.
    WCommandInterpreter::Execute("ren missing other");
    EXPECT_FALSE(fs::exists("other"));
}

TEST_F(ProcessTest, CurrentDirectoryEndsInSlash) {
    EXPECT_EQ(WProcess::GetCurrentDirectory().str(), fs::current_path().string() + "/");
    EXPECT_FALSE(WProcess::SetCurrentDirectory(""));
    EXPECT_TRUE(WProcess::SetCurrentDirectory("/"));
    // At the root the trailing slash is not doubled, so the result is "/".
    EXPECT_EQ(WProcess::GetCurrentDirectory().str(), "/");
}
