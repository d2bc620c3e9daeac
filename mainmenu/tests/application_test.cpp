#include "application.h"
#include "mainmenu.h"
#include "resources.h"

#include "wtestseam.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace mainmenu;

namespace {

// Runs the program with a user who acts once the message loop runs.
int runWith(std::function<void()> user) {
    QTimer timer; // gone with the run, should the loop never start
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, user);
    timer.start(50);
    return Application.Run(0, nullptr);
}

namespace fs = std::filesystem;

enum class Choose { Key, Mouse };
enum class End { Exit, CloseWindow };

// A whole run of the program in this process: the user chooses an output directory, opens
// View Output and starts View a file by a key or a click on the popup, and ends the program
// while notepad.exe (a stand-in on PATH that goes on until the file stop exists) still
// runs. Returns the run's exit code, or 90 when the program was not ended during the wait.
int endDuringWait(Choose choose, End end) {
    const fs::path root = fs::temp_directory_path() / ("zephnt-wait-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prog");
    fs::create_directories(root / "out");
    fs::create_directories(root / "bin");
    for (const char* f : {"default.txt", "igs05.atx"})
        fs::copy_file(fs::path(MAINMENU_INSTALL_DIR) / f, root / "prog" / f);
    const fs::path notepad = root / "bin" / "notepad.exe", started = root / "started",
                   stop = root / "stop";
    std::ofstream(notepad) << "#!/bin/sh\n: > " << started << "\ni=0\nwhile [ ! -f " << stop
                           << " ] && [ $i -lt 250 ]; do sleep 0.02; i=$((i+1)); done\n";
    fs::permissions(notepad, fs::perms::owner_all);
    setenv("PATH", ((root / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
    WTestSeam::SetProgramFilePath((root / "prog" / "zephnt").string());
    WTestSeam::Install();
    WTestSeam::QueueDirectoryDialog(WAnswer{true, {(root / "out").string()}});

    bool waiting = false, endedDuringWait = false;
    // Ends the program once notepad.exe runs.
    QTimer ender;
    ender.setInterval(20);
    QObject::connect(&ender, &QTimer::timeout, [&] {
        if (!fs::exists(started))
            return;
        ender.stop();
        endedDuringWait = waiting;
        if (end == End::CloseWindow) {
            MainForm->GetWidget()->close();
            return;
        }
        QMenuBar* bar = MainForm->MenuBar->GetQMenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(MainForm->ExitItem->GetQAction()).center());
    });
    int code = runWith([&] {
        MainForm->ChooseOutputDirectoryItem->Click();
        QMenuBar* bar = MainForm->MenuBar->GetQMenuBar();
        QMenu* view = MainForm->ViewOutputPopup->GetQMenu();
        QAction* viewAFile = MainForm->ViewafileItem->GetQAction();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(view->menuAction()).center());
        if (QTest::qWaitFor([&] { return view->isVisible(); }, 5000)) {
            waiting = true;
            ender.start();
            if (choose == Choose::Key)
                QTest::keyClick(view, Qt::Key_V); // the access key of "&View a file"
            else
                QTest::mouseClick(view, Qt::LeftButton, {},
                                  view->actionGeometry(viewAFile).center());
            waiting = false;
        }
        if (!endedDuringWait) { // nothing waited: end the run all the same
            ender.stop();
            MainForm->ExitItem->Click();
        }
    });
    std::ofstream(stop).put('x');
    WTestSeam::Remove();
    fs::remove_all(root);
    return endedDuringWait ? code : 90;
}

} // namespace

// A crash shows as a failure of the child, not of this test program.
TEST(ApplicationClass, EndingTheProgramWhileAStartedProgramRunsEndsWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<Choose, End> cases[] = {
        {Choose::Key, End::Exit},
        {Choose::Mouse, End::Exit},
        {Choose::Key, End::CloseWindow},
        {Choose::Mouse, End::CloseWindow},
    };
    for (auto [choose, end] : cases) {
        SCOPED_TRACE(testing::Message() << "mouse " << (choose == Choose::Mouse) << ", close "
                                        << (end == End::CloseWindow));
        EXPECT_EXIT(std::exit(endDuringWait(choose, end)), testing::ExitedWithCode(0), "");
    }
}

TEST(ApplicationClass, ExitAndClosingTheWindowEndWithExitCodeZero) {
    WTestSeam::Install();
    EXPECT_EQ(runWith([] { MainForm->ExitItem->Click(); }), 0);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(runWith([] { MainForm->GetWidget()->close(); }), 0);
    EXPECT_EQ(MainForm, nullptr);
    WTestSeam::Remove();
}

TEST(ApplicationClass, MissingDialogResourceEndsAtOnceWithMinusOne) {
    WModule& module = ProgramModule();
    WDialogTemplate saved = *module.FindDialog("ID_mainmenu");
    module.Remove("ID_mainmenu");
    bool loopRan = false;
    EXPECT_EQ(runWith([&] { loopRan = true; }), -1);
    EXPECT_EQ(MainForm, nullptr);
    module.AddDialog("ID_mainmenu", saved);
    EXPECT_FALSE(loopRan);
}
