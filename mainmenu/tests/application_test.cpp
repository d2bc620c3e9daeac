#include "application.h"
#include "mainmenu.h"
#include "resources.h"

#include "wtestseam.h"

#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace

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
